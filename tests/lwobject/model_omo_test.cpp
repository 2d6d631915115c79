/*
 * Tests the OMO model format by writing described models to files, loading them with
 * CreateOmoModel and comparing the result with the description. The Omo fixture writes, patches
 * and rereads such files, copies buffer contents out of meshes and deletes the files afterwards.
 * On top of that the tests cover motions, sharing by path, damaged input, textures and the device
 * calls made while drawing. The last part needs no device: it generates relief models from a land
 * mask and checks their heights, normals and index ranges.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/cani.h"
#include "engine/cbuffers.h"
#include "lwobject/clwo.h"
#include "engine/cmaterial.h"
#include "engine/ctex.h"
#include "lwobject/lwo.h"
#include "lwobject/lwo_clip.h"
#include "model_geom_fixture.h"
#include "platform/d3dx8.h"
#include "lwobject/lwo_model.h"
#include "lwobject/lws_scene.h"
#include "lwobject/omo_format.h"
#include "model_device_fixture.h"
#include "tools/omo/omo_writer.h"

namespace {

class Omo : public ModelDevice {
protected:
    void TearDown() override
    {
        // A path can be listed more than once, as when the damaged-file test rewrites one name for
        // each case. The later removals fail and their result is ignored.
        for (const std::string& f : files) std::remove(f.c_str());
        ModelDevice::TearDown();
    }
    std::string write(const OmoDesc& d, const char* stem)
    {
        std::string path = temp(stem) + ".omo";
        // A failed write is recorded without ending the test, since ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(OmoWriteFile(path.c_str(), d));
        files.push_back(path);
        return path;
    }
    static std::vector<uint8_t> bytes(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    std::string write_bytes(const std::vector<uint8_t>& b, const char* stem)
    {
        std::string path = temp(stem) + ".omo";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone opens the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        files.push_back(path);
        return path;
    }
    static std::vector<MeshVertex> vertices(const CLwoMesh& m)
    {
        void* p = nullptr;
        m.vb->Lock(&p, 0);
        const auto* v = static_cast<const MeshVertex*>(p);
        std::vector<MeshVertex> out(v, v + m.vb->GetCount());
        m.vb->Unlock();
        return out;
    }
    static std::vector<uint16_t> indices(const CLwoMesh& m)
    {
        void* p = nullptr;
        m.ib->Lock(&p, 0);
        const auto* v = static_cast<const uint16_t*>(p);
        std::vector<uint16_t> out(v, v + m.ib->GetCount());
        m.ib->Unlock();
        return out;
    }
    std::vector<std::string> files;
};

TEST_F(Omo, WrittenSkinnedModelReadsBackAsWritten)
{
    OmoDesc d = OmoMakeSkinnedBar(1.0f);
    // These values are set to differ from one another, so that a swapped or skipped field shows up
    // after loading.
    d.surfaces[0].specular = ColorF{0.5f, 0.25f, 0.125f, 1};
    d.surfaces[0].power = 12;
    d.surfaces[0].name2 = "second";
    const std::string path = write(d, "bar");
    CLwo* m = CreateOmoModel(c3d, path.c_str(), 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->layer_count, 1);
    EXPECT_EQ(m->surface_count, 1);
    EXPECT_STREQ(m->surfaces[0].name, "bar");
    EXPECT_STREQ(m->surfaces[0].name2, "second");
    EXPECT_EQ(m->surfaces[0].texture, nullptr);
    ASSERT_NE(m->surfaces[0].material, nullptr);
    EXPECT_EQ(m->surfaces[0].material->Specular().g, 0.25f);
    EXPECT_EQ(m->surfaces[0].material->Power(), 12.0f);
    const CLwoLayers& l = m->layers[0];
    ASSERT_EQ(l.mesh_count, 1);
    EXPECT_EQ(l.bone_count, 3);
    // The palette has one matrix more than there are bones, and the extra one at index 3 is the
    // identity.
    EXPECT_EQ(l.palette_count, 4);
    EXPECT_TRUE(l.palette[3].IsIdentity());
    EXPECT_EQ(m->FindBone(0, "tip"), 2);
    // Bone names are matched with regard to letter case, unlike motion names, where "BEND" finds
    // "bend".
    EXPECT_EQ(m->FindBone(0, "TIP"), -1);
    EXPECT_EQ(m->GetBoneCount(0), 3);
    const auto v = vertices(l.meshes[0]);
    ASSERT_EQ(v.size(), d.layers[0].meshes[0].vertices.size());
    // A bytewise comparison: the loader must hand the vertices on exactly as they were written.
    EXPECT_EQ(std::memcmp(v.data(), d.layers[0].meshes[0].vertices.data(), v.size() * sizeof(MeshVertex)), 0);
    EXPECT_EQ(indices(l.meshes[0]), d.layers[0].meshes[0].indices);
    EXPECT_EQ(l.meshes[0].triangle_count, 4);
    EXPECT_EQ(l.meshes[0].skinned, 1);

    // Bounding-box meaning of the placement values.
    Vector3 mx, mn;
    // Layer -1 asks for the whole model and layer 0 for that layer alone; the return value is the
    // matching radius.
    EXPECT_FLOAT_EQ(m->GetPlacement(&mx, &mn, -1), d.radius);
    EXPECT_EQ(mx.x, 2.0f);
    EXPECT_EQ(mn.y, -0.25f);
    EXPECT_FLOAT_EQ(m->GetPlacement(&mx, &mn, 0), d.layers[0].radius);

    ASSERT_EQ(m->motion_count, 1);
    ASSERT_NE(m->motions[0], nullptr);
    EXPECT_STREQ(m->motions[0]->GetName(), "bend");
    // The single motion has a name, so there is no default scene.
    EXPECT_EQ(m->base_scene, nullptr);
    EXPECT_TRUE(log.has("---- Create MotionData\n"));
    EXPECT_TRUE(log.has("---- Create OmoModel (0x"));
    m->Release();
    EXPECT_TRUE(log.has("---- Release Lwo(Omo)Model (0x"));
}

TEST_F(Omo, MotionPosesTheBonePalette)
{
    // The argument is a quarter turn in radians, which the tip bone has completed at time 1.
    const std::string path = write(OmoMakeSkinnedBar(1.5707964f), "pose");
    CLwo* m = CreateOmoModel(c3d, path.c_str(), 0);
    ASSERT_NE(m, nullptr);
    // "STOP" is the name reported while no motion plays.
    EXPECT_STREQ(m->GetMotionName(nullptr), "STOP");
    m->PlayMotion("BEND", 0, 0);
    float start = -1;
    EXPECT_STREQ(m->GetMotionName(&start), "bend");
    EXPECT_EQ(start, 0.0f);
    m->UpdateLayerMotion(1.0f, 0);
    int32_t n = 0;
    Matrix* pal = m->GetBonePalette(0, &n);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(n, 4);
    // The root bone stays at rest during the motion; the tip alone turns.
    EXPECT_TRUE(pal[1].IsIdentity());
    // The tip turns a quarter about z at x = 1: (2, 0, 0) goes to (1, 1, 0).
    Vector3 p{2, 0, 0}, q;
    p.TransformCoord(&q, pal[2]);
    EXPECT_NEAR(q.x, 1.0f, 1e-5f);
    EXPECT_NEAR(q.y, 1.0f, 1e-5f);
    // Going back to time 0 must give the rest pose again, so the pose depends on the time passed
    // in and does not build up from call to call.
    m->UpdateLayerMotion(0.0f, 0);
    p.TransformCoord(&q, m->GetBonePalette(0, &n)[2]);
    EXPECT_NEAR(q.x, 2.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-5f);

    // A matrix list holds its own pose and motion.
    CMatList* list = m->CreateMatList(nullptr);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(list->items[0]->count, 4);
    // From here on the model's motion calls work on the list. That is why the name reads "STOP"
    // again although "bend" was started on the model before.
    m->BindSceneItem(list);
    EXPECT_STREQ(m->GetMotionName(nullptr), "STOP");
    m->PlayMotion("bend", 0, 0);
    m->UpdateLayerMotion(1.0f, 0);
    p.TransformCoord(&q, list->items[0]->palette[2]);
    EXPECT_NEAR(q.y, 1.0f, 1e-5f);
    m->ResetPose(0);
    EXPECT_TRUE(list->items[0]->palette[2].IsIdentity());
    // The model is detached first so that it no longer points at the list when the list is
    // released.
    m->matlist = nullptr;
    list->Release();
    m->Release();
}

TEST_F(Omo, MotionSelectionRules)
{
    OmoDesc d = OmoMakeSkinnedBar(1.0f);
    ScnDesc second = d.motions[0];
    // Copies of the first motion under other names are enough here, as the test looks at which
    // motion is selected and not at the pose.
    second.name = "wave";
    d.motions.push_back(second);
    ScnDesc def = d.motions[0];
    def.name = "";
    d.motions.push_back(def);
    const std::string path = write(d, "motions");
    CLwo* m = CreateOmoModel(c3d, path.c_str(), 0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->motion_count, 3);
    EXPECT_NE(m->base_scene, nullptr);  // the unnamed scene is the default motion
    // The unnamed scene still counts towards motion_count, but its slot is null because base_scene
    // holds it. Code walking the motions has to expect such a gap.
    EXPECT_EQ(m->motions[2], nullptr);
    m->PlayMotion("bend", 0, 0);
    // With 0 as the last argument, a request made while another motion plays is ignored, so "bend"
    // stays.
    m->PlayMotion("wave", 0, 0);
    EXPECT_STREQ(m->GetMotionName(nullptr), "bend");
    m->PlayMotion("stop", 0, 0);
    // An unknown name starts nothing, and the state remains stopped.
    m->PlayMotion("nothing", 0, 0);
    EXPECT_STREQ(m->GetMotionName(nullptr), "STOP");
    // Playing from the stopped state works again, and the start time of 2.5 can be read back
    // through GetMotionName.
    m->PlayMotion("wave", 2.5f, 1);
    float s = 0;
    EXPECT_STREQ(m->GetMotionName(&s), "wave");
    EXPECT_EQ(s, 2.5f);
    m->Release();
}

TEST_F(Omo, SharingByPathIgnoresLetterCase)
{
    const std::string path = write(OmoMakeBox(1, ColorF{1, 0, 0, 1}), "Share");
    // The last argument chooses the sharing: 1 looks the path up among the shared models, 0 makes
    // a private model, and -1 returns a separate copy with buffers and materials of its own.
    CLwo* a = CreateOmoModel(c3d, path.c_str(), 1);
    ASSERT_NE(a, nullptr);
    std::string upper = path;
    // The cast matters because toupper is undefined for negative char values, which bytes outside
    // ASCII can have.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    CLwo* b = CreateOmoModel(c3d, upper.c_str(), 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    EXPECT_EQ(FindOmoModel(upper.c_str()), a);
    CLwo* priv = CreateOmoModel(c3d, path.c_str(), 0);
    EXPECT_NE(priv, a);
    CLwo* copy = CreateOmoModel(c3d, path.c_str(), -1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->RefCount(), 1);
    EXPECT_NE(copy->layers[0].meshes[0].vb, a->layers[0].meshes[0].vb);
    EXPECT_EQ(vertices(copy->layers[0].meshes[0]).size(), 24u);
    EXPECT_NE(copy->surfaces[0].material, a->surfaces[0].material);
    a->Release();
    // One of the two references is gone and the model can still be found; it leaves the lookup
    // with the last Release.
    EXPECT_EQ(FindOmoModel(path.c_str()), a);
    b->Release();
    // priv and copy are still alive at this point, so a null result also shows that neither of
    // them was entered for sharing.
    EXPECT_EQ(FindOmoModel(path.c_str()), nullptr);
    copy->Release();
    priv->Release();
}

TEST_F(Omo, UnskinnedModelIgnoresMotionBytesAndOddIndexCountsPackTightly)
{
    OmoDesc d = OmoMakeBox(1, ColorF{1, 1, 1, 1});
    // A second mesh of one triangle plus a dangling index: an odd count.
    OmoMeshDesc extra;
    extra.vertices = {d.layers[0].meshes[0].vertices[0], d.layers[0].meshes[0].vertices[1],
                      d.layers[0].meshes[0].vertices[2]};
    // Five 16-bit indices take 10 bytes, which is not a multiple of four. The mesh is added twice
    // because the second copy reads back correctly only if no padding follows the first.
    extra.indices = {0, 1, 2, 1, 2};
    d.layers[0].meshes.push_back(extra);
    d.layers[0].meshes.push_back(extra);
    d.layers[0].bones = {"a", "b"};
    const std::string path = write(d, "odd");
    // Three motion scenes named in the header, flag bit 0 clear: never read.
    std::vector<uint8_t> b = bytes(path);
    b[4] = 3;
    // The appended bytes are no valid motion data; a loader that tried to read scenes from them
    // would not come out with a motion count of 0.
    b.insert(b.end(), 100, 0xEE);
    const std::string patched = write_bytes(b, "odd2");
    CLwo* m = CreateOmoModel(c3d, patched.c_str(), 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->motion_count, 0);
    // An unskinned layer gets no matrix palette, yet its bone names are kept.
    EXPECT_EQ(m->layers[0].palette_count, 0);
    ASSERT_EQ(m->layers[0].mesh_count, 3);
    EXPECT_EQ(indices(m->layers[0].meshes[2]), (std::vector<uint16_t>{0, 1, 2, 1, 2}));
    EXPECT_STREQ(m->layers[0].bone_names[1], "b");
    m->Release();
}

TEST_F(Omo, SkinnedLayerWithoutBonesGetsOneMatrix)
{
    OmoDesc d = OmoMakeBox(1, ColorF{1, 1, 1, 1});
    d.skinned = true;
    const std::string path = write(d, "nobones");
    CLwo* m = CreateOmoModel(c3d, path.c_str(), 0);
    ASSERT_NE(m, nullptr);
    // Bones plus one holds here too: zero bones give a palette of one matrix.
    EXPECT_EQ(m->layers[0].palette_count, 1);
    m->Release();
}

TEST_F(Omo, BadFilesAreRefusedWithALogLine)
{
    const std::string good = write(OmoMakeSkinnedBar(1.0f), "good");
    const std::vector<uint8_t> b = bytes(good);
    // The file starts with the header, one surface record, one layer record and then the mesh.
    // These sums hold because the bar has exactly one surface and one layer.
    const size_t layer = sizeof(OmoHeader) + sizeof(OmoSurface);
    const size_t mesh = layer + sizeof(OmoLayer);
    // Each case overwrites the bytes at offset at with put, then shortens the file to cut bytes; a
    // cut of 0 keeps the full length. logged tells whether a "!CreateOmoModel" line is expected.
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> put;
        size_t cut;
        bool logged;
    } cases[] = {
        {"magic", 0, {'X'}, 0, false},
        {"truncated header", 0, {}, 20, true},
        {"truncated mesh", 0, {}, mesh + 40, true},
        {"mesh count", layer + 16, {0xff, 0xff, 0, 0}, 0, true},
        {"negative bone count", layer + 20, {0xff, 0xff, 0xff, 0xff}, 0, true},
        {"vertex count", mesh, {0, 0, 0, 1}, 0, true},
        {"surface index", mesh + 12, {5}, 0, true},
        {"vertex index", mesh + 16 + 8 * 60, {99, 0}, 0, true},
        {"motion items", b.size() - 1, {}, b.size() - 1, true},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> x = b;
        for (size_t i = 0; i < c.put.size(); ++i) x[c.at + i] = c.put[i];
        if (c.cut) x.resize(c.cut);
        const std::string path = write_bytes(x, "bad");
        log.clear();
        EXPECT_EQ(CreateOmoModel(c3d, path.c_str(), 1), nullptr) << c.what;
        EXPECT_EQ(log.has("!CreateOmoModel"), c.logged) << c.what << "\n" << log.text();
        // The load asked for sharing, so this makes sure that a refused file leaves no entry for
        // its path.
        EXPECT_EQ(FindOmoModel(path.c_str()), nullptr) << c.what;
    }
    log.clear();
    EXPECT_EQ(CreateOmoModel(c3d, "no/such/model.omo", 0), nullptr);
    EXPECT_TRUE(log.has("!!モデルファイル読み込みに失敗 (no/such/model.omo)\n"));
    // The file itself is valid, so the null device is what makes this call fail.
    EXPECT_EQ(CreateOmoModel(nullptr, good.c_str(), 0), nullptr);
}

TEST(ModelPath, FolderAndFileSplit)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    } cases[] = {
        {"arms/s001.omo", "arms", "s001.omo"},
        {"a/b/c.omo", "a/b", "c.omo"},
        {"/x.omo", "", "/x.omo"},
        {"a/x.omo", "", "a/x.omo"},  // a slash at index 1 does not split
        {"plain.omo", "", "plain.omo"},
    };
    for (const auto& c : cases) {
        char folder[256], file[256];
        SplitModelPath(c.path, folder, file);
        EXPECT_STREQ(folder, c.folder) << c.path;
        EXPECT_STREQ(file, c.file) << c.path;
    }
    char* last = PathLastPart("dir/sub/name");
    EXPECT_STREQ(last, "name");
    // The returned part is an array the caller owns and frees with delete[]; an empty path gives
    // null and there is nothing to free.
    delete[] last;
    EXPECT_EQ(PathLastPart(""), nullptr);
}

}  // namespace

namespace {

// Makes a one-colour 32-bit image. Width and height are written as one byte each with a zero after
// it, so they must stay below 256.
std::vector<uint8_t> tga(int w, int h, uint32_t argb)
{
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), 0, uint8_t(h), 0, 32, 0x28};
    for (int i = 0; i < w * h; ++i)
        for (int s : {0, 8, 16, 24}) b.push_back(uint8_t(argb >> s));
    return b;
}

TEST_F(Omo, TexturesAreRequestedBesideTheModelAndShared)
{
    const std::string dir = temp("texdir");
    ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
    {
        const auto img = tga(4, 4, 0xFFFF00FFu);
        std::ofstream(dir + "/skin.tga", std::ios::binary).write(reinterpret_cast<const char*>(img.data()),
                                                                   std::streamsize(img.size()));
    }
    OmoDesc d = OmoMakeBox(1, ColorF{1, 1, 1, 1});
    // The model names the bare file; the loader has to look for it in the model's own folder, as
    // the working directory has no such file.
    d.surfaces[0].texture = "skin.tga";
    d.surfaces.push_back(d.surfaces[0]);
    d.surfaces[1].name = "other";
    const std::string path = dir + "/tex.omo";
    ASSERT_TRUE(OmoWriteFile(path.c_str(), d));
    CLwo* m = CreateOmoModel(c3d, path.c_str(), 0);
    ASSERT_NE(m, nullptr);
    CTex* t = m->surfaces[0].texture;
    ASSERT_NE(t, nullptr);
    // Besides the path, the request must carry this pixel format, the point filter and magenta as
    // the colour key.
    EXPECT_TRUE(t->Matches((dir + "/skin.tga").c_str(), 0, D3DFMT_A4R4G4B4, D3DX_FILTER_POINT, ColorF{1, 0, 1, 1}));
    // Both surfaces name the same image and must end up with the same texture object.
    EXPECT_EQ(m->surfaces[1].texture, t);
    // The surface keeps the name as the file gave it, without the folder that was added for the
    // request.
    EXPECT_STREQ(m->surfaces[0].texture_path, "skin.tga");
    EXPECT_EQ(m->GetMeshTexture(0, 0), t);
    EXPECT_EQ(m->GetMeshMaterial(0, 0), m->surfaces[0].material);
    EXPECT_STREQ(m->GetFullPath(), path.c_str());
    m->Release();
    ASSERT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

TEST_F(Omo, DrawingSwitchesBlendingForSkinnedMeshesAndTweensWithACompanion)
{
    const std::string path = write(OmoMakeSkinnedBar(1.0f), "draw");
    CLwo* m = CreateOmoModel(c3d, path.c_str(), 0);
    ASSERT_NE(m, nullptr);
    // Calls recorded during loading are dropped, so the counts below belong to drawing alone.
    dev->calls.clear();
    EXPECT_EQ(m->DrawMesh(0, 0, 0), 0);
    const auto rs = dev->calls_starting("SetRenderState");
    ASSERT_EQ(rs.size(), 4u);
    // In Direct3D 8, state 167 enables indexed vertex blending and 151 sets the number of blend
    // weights. Both are switched on before the mesh and off again in reverse order, so later draws
    // are not blended by accident.
    EXPECT_EQ(rs[0], "SetRenderState(167,1)");
    EXPECT_EQ(rs[1], "SetRenderState(151,3)");
    EXPECT_EQ(rs[2], "SetRenderState(151,0)");
    EXPECT_EQ(rs[3], "SetRenderState(167,0)");
    EXPECT_EQ(dev->calls_starting("DrawIndexedPrimitive").size(), 1u);
    // The bar has one mesh, so mesh 5 does not exist and the call returns -1.
    EXPECT_EQ(m->DrawMesh(0, 5, 0), -1);

    CLwo* other = CreateOmoModel(c3d, path.c_str(), 0);
    m->companion = other;
    dev->calls.clear();
    EXPECT_EQ(m->DrawMesh(0, 0, 0.5f), 0);
    // With a companion and a factor of 0.5, a second vertex stream is bound for tweening between
    // the two models.
    EXPECT_EQ(dev->calls_starting("SetStreamSource(1").size(), 1u);
    CLwo* copy = CLwo::CLwoCopy(*m);
    ASSERT_NE(copy->companion, nullptr);
    // Copying a model copies its companion as well, so the copy does not share it with the
    // original. The test releases the two copies with separate calls.
    EXPECT_NE(copy->companion, other);
    copy->companion->Release();
    copy->Release();
    // Clears the link before other is released, so m is not left pointing at it.
    m->companion = nullptr;
    other->Release();
    m->Release();
}

TEST_F(Omo, LayerWithoutAnItemKeepsTheBaseScenePose)
{
    OmoDesc d = OmoMakeSkinnedBar(1.0f);
    d.layers.push_back(d.layers[0]);
    d.layers[1].name = "second";
    // Default motion: item for layer 1 moved to x = 4; the named motion drives layer 0 only.
    ScnDesc def;
    ScnItemDesc a, b;
    a.name = "l0";
    b.name = "l1";
    b.layer = 1;
    // The x channel has the value 4 at time 0 and at time 1, so it is 4 at any time between.
    b.channels = {OmoLinearChannel(4, 0, 4, 1), OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1)};
    a.channels = {OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1)};
    def.objects = {a, b};
    d.motions.push_back(def);
    const std::string path = write(d, "base");
    CLwo* m = CreateOmoModel(c3d, path.c_str(), 0);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->base_scene, nullptr);
    m->PlayMotion("bend", 0, 0);
    m->UpdateLayerMotion(0.5f, 1);
    Matrix lm;
    m->GetLayerMatrix(&lm, 1);
    // _41 is the x translation of the layer matrix. The playing motion has no item for layer 1, so
    // the 4 can only come from the default scene.
    EXPECT_FLOAT_EQ(lm._41, 4.0f);
    m->Release();
}

TEST_F(Omo, PsdImagesAreLookedForAsBmpThenJpg)
{
    // A LightWave object whose colour block refers to an image clip.
    LwoObject* o = LwoNewObject(0);
    o->format = LWO_FMT_LWO2;
    LwoAddLayer(o);
    // The points are (0, 0), (1, 0) and (2, 1); raising the last one keeps the triangle from
    // collapsing into a line.
    for (int i = 0; i < 3; ++i) LwoAddPoint(o, i, i == 2, 0);
    LwoAddSurface(o, "S");
    LwoAddSurface(o, "T");
    const int32_t tri[3] = {0, 1, 2};
    LwoAddPolygon(o, 3, tri, "S");
    // The second triangle reuses the same points, so that surface T is used by a polygon too.
    LwoAddPolygon(o, 3, tri, "T");
    const int lower = LwoAddImageClip(o, "images/paint.psd");
    const int upper = LwoAddImageClip(o, "images/OTHER.PSD");
    // Builds the surface data for one image block: the header naming the colour channel, the
    // mapping, and the clip index that links the block to its image.
    auto block = [&](int clip) {
        SubBytes head;
        head.b = {0x80, 0};
        head.sub("CHAN", SubBytes().id("COLR"));
        SubBytes tmap;
        tmap.sub("SIZE", SubBytes().f4(1).f4(1).f4(1).u2(0));
        SubBytes blok;
        blok.sub("IMAP", head).sub("TMAP", tmap).sub("PROJ", SubBytes().u2(0)).sub("AXIS", SubBytes().u2(2));
        blok.sub("IMAG", SubBytes().u2(unsigned(clip)));
        return SubBytes().sub("BLOK", blok);
    };
    const SubBytes s1 = block(lower), s2 = block(upper);
    LwoSetSurfaceData(o, "S", int(s1.b.size()), s1.b.data());
    LwoSetSurfaceData(o, "T", int(s2.b.size()), s2.b.data());
    const std::string path = temp("psd") + ".lwo";
    files.push_back(path);
    ASSERT_EQ(LwoSave(o, path.c_str(), LWO_FMT_LWO2, 0), 0);
    LwoFreeObject(&o);
    log.clear();
    CLwo* m = CreateLwoModel(c3d, path.c_str());
    ASSERT_NE(m, nullptr);
    // The "images/" folder is dropped from the lookup, and a missing picture does not stop the
    // model from loading.
    EXPECT_TRUE(log.has("(paint.jpg)")) << log.text();  // neither bmp nor jpg exists: the last tried
    // The extension is compared with regard to case: "PSD" in capitals is not replaced, so the
    // original name is the one requested.
    EXPECT_TRUE(log.has("(OTHER.PSD)")) << log.text();
    EXPECT_STREQ(m->surfaces[0].texture_path, "paint.psd");
    m->Release();
}

}  // namespace

namespace {
// The relief of a mask: one mask cell a world unit, one world unit a model unit.
struct Relief {
    std::vector<uint8_t> land;
    int w, h;
    OmoDesc d;
    // land is declared before w and h and so is initialised first; its size has to come from the
    // parameters. The rectangle from (x0, y0) up to but not including (x1, y1) becomes land.
    Relief(int w_, int h_, int x0, int y0, int x1, int y1) : land(size_t(w_) * h_, 0), w(w_), h(h_)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) land[size_t(y) * w + x] = 1;
        d = OmoMakeRelief(land, w, h, float(w), float(h), 0, 0, 1);
    }
    // Whether the cells within r of the model point are all sea.
    bool sea_near(const MeshVertex& v, int r) const
    {
        // Mask rows run towards negative z, so the row is -z. Cells outside the mask count as sea.
        const int cx = int(std::lround(v.x)), cy = int(std::lround(-v.z));
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h && land[size_t(y) * w + x]) return false;
        return true;
    }
};
}  // namespace

TEST(OmoRelief, RisesInlandFromAClearCoastAndKeepsEveryMeshWithinItsIndexRange)
{
    const Relief r(120, 80, 20, 15, 100, 65);  // an island of 80 x 50 cells
    ASSERT_EQ(r.d.layers.size(), 1u);
    ASSERT_FALSE(r.d.layers[0].meshes.empty());
    float peak = 0, coast = 0;
    MeshVertex top{};
    for (const OmoMeshDesc& m : r.d.layers[0].meshes) {
        // The indices are 16 bits wide, so a mesh with more vertices could not address them all.
        ASSERT_LE(m.vertices.size(), 65535u);
        ASSERT_LT(m.surface, r.d.surfaces.size());
        for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const MeshVertex& v : m.vertices) {
            EXPECT_GE(v.y, 0.0f);
            EXPECT_GT(v.ny, 0.0f) << "normals face up";
            // The squared length is compared with 1, so the normals must be of unit length.
            EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0f, 1e-4f);
            // A radius of 1 tests the 3 x 3 cells around the vertex; vertices touching the shore
            // are left out of the flat-sea check.
            if (r.sea_near(v, 1)) {
                EXPECT_EQ(v.y, 0.0f) << "the sea stays flat at " << v.x << "," << v.z;
                EXPECT_EQ(v.color >> 24, 0u) << "and clear";
            }
            const int cx = int(std::lround(v.x)), cy = int(std::lround(-v.z));
            // Land covers columns 20 to 99 and rows 15 to 64, so this takes in the outer two or
            // three cells on each side, plus the sea beyond.
            if (cx <= 22 || cx >= 98 || cy <= 17 || cy >= 63) coast = std::max(coast, v.y);
            if (v.y > peak) peak = v.y, top = v;
        }
    }
    // This works out to about 49.9, so the peak must lie between about 25 and 49.9.
    const float top_3d = 0.06f / 0.0012016601f;  // the highest point, in model units here
    EXPECT_GT(peak, 0.5f * top_3d);
    EXPECT_LE(peak, top_3d);
    EXPECT_LT(coast, 0.25f * peak) << "the coastal band stays low";
    EXPECT_GT(top.color >> 24, 0u) << "the heights are tinted";
    // The island's centre is at (60, 40); the peak may lie up to 25 cells from it in x and 15 in
    // y.
    EXPECT_TRUE(top.x > 35 && top.x < 85 && -top.z > 25 && -top.z < 55) << "the peak stands inland";
}

TEST(OmoRelief, IsTheSameEachTimeAndSplitsALargeLandIntoMeshesOfAtMost65535Vertices)
{
    const Relief a(120, 80, 20, 15, 100, 65), b(120, 80, 20, 15, 100, 65);
    ASSERT_EQ(a.d.layers[0].meshes.size(), b.d.layers[0].meshes.size());
    for (size_t i = 0; i < a.d.layers[0].meshes.size(); ++i) {
        const auto &ma = a.d.layers[0].meshes[i], &mb = b.d.layers[0].meshes[i];
        ASSERT_EQ(ma.vertices.size(), mb.vertices.size());
        // Two separate runs must agree to the last bit, so the height variation cannot depend on
        // anything that changes between calls.
        EXPECT_EQ(std::memcmp(ma.vertices.data(), mb.vertices.data(), ma.vertices.size() * sizeof(MeshVertex)), 0);
        EXPECT_EQ(ma.indices, mb.indices);
    }
    const Relief big(1231, 462, 1, 1, 1230, 461);  // the map's mask size, nearly all land
    size_t total = 0;
    for (const OmoMeshDesc& m : big.d.layers[0].meshes) {
        ASSERT_LE(m.vertices.size(), 65535u);
        // ASSERT ends the test at the first bad index instead of reporting hundreds of thousands
        // of them.
        for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        total += m.indices.size();
    }
    // Six indices draw one square, so this asks for more than 100000 squares. The land has 1229 *
    // 460 = 565340 cells, which leaves room for squares larger than a cell.
    EXPECT_GT(total, 6u * 100000) << "the interior is drawn";
}
