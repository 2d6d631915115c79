/*
 * Builds LightWave objects in memory, saves them as LWO2 files and loads them back through
 * CreateLwoModel to check the resulting meshes, bones, weights, bounds and log lines. The fixture
 * supplies a four-quad object and remembers the path it was saved under, so that TearDown can
 * delete the file. Two tests load that object: one inspects the converted layer directly, the
 * other passes it on through the OMO writer and loader. The remaining two work on their own data,
 * a small vertex array for welding and a grid large enough to reach the 16-bit limit.
 */
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "engine/cbuffers.h"
#include "lwobject/clwo.h"
#include "engine/cmaterial.h"
#include "lwobject/lwo.h"
#include "lwobject/lwo_model.h"
#include "model_device_fixture.h"
#include "model_geom_fixture.h"
#include "tools/omo/omo_writer.h"

namespace {

class LwoModel : public ModelDevice {
protected:
    void TearDown() override
    {
        for (const std::string& f : files) std::remove(f.c_str());
        ModelDevice::TearDown();
    }
    // Two unit quads side by side (surfaces A and B) and two more further on (A and B again),
    // the first half weighted to "root", the second to "tip"; point 0 in no weight map.
    std::string write_object(const char* stem)
    {
        LwoObject* o = LwoNewObject(0);
        o->format = LWO_FMT_LWO2;
        LwoAddLayer(o);
        // Holds the index of each added point, four per quad, so corner k of quad q is p[q * 4 +
        // k]. The weight loops below use the plain numbers 0 to 15 for the same points.
        std::vector<int> p;
        for (int q = 0; q < 4; ++q) {
            const double x = q * 2.0;
            for (auto [dx, dy] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{1.0, 1.0}, std::pair{0.0, 1.0}})
                p.push_back(LwoAddPoint(o, x + dx, dy, 0));
        }
        LwoAddSurface(o, "A");
        LwoAddSurface(o, "B");
        for (int q = 0; q < 4; ++q) {
            const int32_t c[4] = {p[size_t(q * 4)], p[size_t(q * 4 + 1)], p[size_t(q * 4 + 2)], p[size_t(q * 4 + 3)]};
            // Quads 0 and 2 get A, quads 1 and 3 get B. The surfaces alternate in file order, so
            // the loader has to regroup the polygons to end up with one mesh per surface.
            LwoAddPolygon(o, 4, c, q % 2 ? "B" : "A");
        }
        LwoAddVmap(o, LwoMakeId("WGHT"), "root", 1);
        LwoAddVmap(o, LwoMakeId("WGHT"), "tip", 1);
        LwoVmap* root = LwoFindVmap(o, LwoMakeId("WGHT"), "root");
        LwoVmap* tip = LwoFindVmap(o, LwoMakeId("WGHT"), "tip");
        const float one = 1.0f, half = 0.5f;
        for (int i = 1; i < 8; ++i) LwoSetVmapValue(o, root, i, &one);
        for (int i = 8; i < 16; ++i) LwoSetVmapValue(o, tip, i, &one);
        // The loop above already gave this point tip 1, so its weights add up to 1.5 and the
        // loader has to scale them to 1/3 and 2/3.
        LwoSetVmapValue(o, root, 9, &half);  // point 9 in both maps
        SubBytes a;
        a.sub("COLR", SubBytes().f4(1).f4(0).f4(0).u2(0)).sub("SMAN", SubBytes().f4(0.5f));
        LwoSetSurfaceData(o, "A", int(a.b.size()), a.b.data());
        const double pivot[3] = {1, 0, 0};
        LwoSetPivot(o, pivot);
        LwoComputeBoundingBox(o);
        std::string path = temp(stem) + ".lwo";
        // ASSERT macros need a function returning void, so a failed save is recorded here and the
        // path is returned all the same.
        EXPECT_EQ(LwoSave(o, path.c_str(), LWO_FMT_LWO2, 0), 0);
        LwoFreeObject(&o);
        files.push_back(path);
        return path;
    }
    static std::vector<MeshVertex> vertices(const CLwoMesh& m)
    {
        void* p = nullptr;
        m.vb->Lock(&p, 0);
        const auto* v = static_cast<const MeshVertex*>(p);
        // The vertices are copied while the buffer is locked, because the pointer must not be used
        // after Unlock.
        std::vector<MeshVertex> out(v, v + m.vb->GetCount());
        m.vb->Unlock();
        return out;
    }
    std::vector<std::string> files;
};

TEST_F(LwoModel, ObjectBecomesMeshesBySurfaceRunWithBonesAndBounds)
{
    const std::string path = write_object("obj");
    CLwo* m = CreateLwoModel(c3d, path.c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(log.has("---- Create LwoModel (0x"));
    ASSERT_EQ(m->surface_count, 2);
    EXPECT_STREQ(m->surfaces[0].name, "A");
    ColorF d;
    m->surfaces[0].material->GetDiffuse(&d);
    EXPECT_EQ(d.r, 1.0f);
    EXPECT_EQ(d.g, 0.0f);
    ASSERT_EQ(m->layer_count, 1);
    const CLwoLayers& l = m->layers[0];
    // Sorted strips bring the two A quads and the two B quads together: two meshes.
    ASSERT_EQ(l.mesh_count, 2);
    EXPECT_EQ(l.meshes[0].surface, 0);
    EXPECT_EQ(l.meshes[1].surface, 1);
    EXPECT_EQ(l.meshes[0].triangle_count, 4);
    EXPECT_EQ(l.meshes[0].vertex_count, 8);  // welded: shared corners of each quad's triangles
    ASSERT_EQ(l.bone_count, 3);
    // Bone 0 has an empty name and takes the points that no weight map covers; the named maps
    // follow from index 1.
    EXPECT_STREQ(l.bone_names[0], "");
    EXPECT_STREQ(l.bone_names[1], "root");
    EXPECT_STREQ(l.bone_names[2], "tip");
    EXPECT_EQ(m->FindBone(0, "tip"), 2);
    // The loader stores the pivot negated: 1 in the file becomes -1 here.
    EXPECT_EQ(l.pivot.x, -1.0f);
    Vector3 mx, mn;
    m->GetPlacement(&mx, &mn, -1);
    // The last quad starts at x = 6 and is one unit wide, which gives 7. The pivot does not shift
    // the bounds.
    EXPECT_EQ(mx.x, 7.0f);
    EXPECT_EQ(mx.y, 1.0f);
    EXPECT_EQ(mn.x, 0.0f);
    // These flags prove that the two special points were found; without them the checks inside the
    // ifs could be skipped unnoticed.
    bool unweighted = false, shared = false;
    for (int k = 0; k < 2; ++k)
        for (const MeshVertex& v : vertices(l.meshes[k])) {
            if (v.x == 0 && v.y == 0) {
                unweighted = true;
                EXPECT_EQ(v.weight[0], 1.0f);
                EXPECT_EQ(v.index[0], 0);
            }
            if (v.x == 5 && v.y == 0) {  // point 9: root 0.5 and tip 1
                shared = true;
                EXPECT_NEAR(v.weight[0], 1.0f / 3.0f, 1e-6f);
                EXPECT_NEAR(v.weight[1], 2.0f / 3.0f, 1e-6f);
                EXPECT_EQ(v.index[0], 1);
                EXPECT_EQ(v.index[1], 2);
            }
            EXPECT_EQ(v.color, 0xFFFFFFFFu);
            EXPECT_NEAR(v.nz, 1.0f, 1e-6f);
        }
    EXPECT_TRUE(unweighted);
    EXPECT_TRUE(shared);
    // Mesh 0 contains quad 2 and therefore point 9 with its two weights. Mesh 1 consists of quads
    // 1 and 3, whose points carry one weight each.
    EXPECT_EQ(l.meshes[0].skinned, 2);
    EXPECT_EQ(l.meshes[1].skinned, 1);
    EXPECT_NEAR(l.radius, std::sqrt(65.0f), 1e-5f);  // farthest point (7, 1, 0) from the pivot (-1, 0, 0)
    EXPECT_EQ(m->radius, l.radius);

    CLwo* again = CreateLwoModel(c3d, path.c_str());
    EXPECT_EQ(again, m);
    EXPECT_EQ(m->RefCount(), 2);
    again->Release();
    m->Release();
    EXPECT_EQ(FindLwoModel(path.c_str()), nullptr);
    log.clear();
    EXPECT_EQ(CreateLwoModel(c3d, "missing.lwo"), nullptr);
    EXPECT_TRUE(log.has("!!モデルファイル読み込みに失敗 (missing.lwo)\n"));
}

TEST_F(LwoModel, WeldingMergesEqualVerticesAndRenumbers)
{
    MeshVertex a{}, b{};
    b.x = 1;
    std::vector<MeshVertex> v = {a, a, a, b, a};
    std::vector<uint16_t> ix = {0, 1, 2, 3, 4, 3};
    int32_t n = int32_t(v.size());
    WeldMeshVertices(v.data(), &n, ix.data(), int32_t(ix.size()));
    // Four of the five vertices are equal, so two remain. The count is updated through the pointer
    // and the indices are rewritten in place: 3 becomes 1, and 4 becomes 0.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ix, (std::vector<uint16_t>{0, 0, 0, 1, 0, 1}));
}

TEST_F(LwoModel, MeshBeyondSixteenBitsStopsAtTheLimitAndSaysSo)
{
    // A grid of 105 x 105 cells, two triangles each: 66150 corners for one mesh of surface S.
    char dir[] = "/tmp/model_big_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/big.lwo";
    LwoObject* o = LwoNewObject(0);
    o->format = LWO_FMT_LWO2;
    LwoAddLayer(o);
    LwoAddSurface(o, "S");
    constexpr int side = 106;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) LwoAddPoint(o, x, 0, y);
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int32_t p = y * side + x;
            // The two triangles of a cell share the edge from p + 1 to p + side. For p = 0 they
            // are 0, 106, 1 and 1, 106, 107.
            const int32_t t1[3] = {p, p + side, p + 1}, t2[3] = {p + 1, p + side, p + side + 1};
            LwoAddPolygon(o, 3, t1, "S");
            LwoAddPolygon(o, 3, t2, "S");
        }
    LwoComputeBoundingBox(o);
    ASSERT_EQ(LwoSave(o, path.c_str(), LWO_FMT_LWO2, 0), 0);
    LwoFreeObject(&o);
    CLwo* m = CreateLwoModel(c3d, path.c_str());
    // File and folder go before the first check on m, so a failed load leaves nothing behind in
    // /tmp.
    std::remove(path.c_str());
    rmdir(dir);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->layers[0].mesh_count, 1);
    const CLwoMesh& mesh = m->layers[0].meshes[0];
    EXPECT_EQ(mesh.index_count, 65535);
    // 65535 / 3 = 21845 whole triangles fit. The grid has 105 * 105 * 2 = 22050, which leaves the
    // 205 named in the log line.
    EXPECT_EQ(mesh.triangle_count, 21845);
    // The limit counts corners before welding; afterwards at most the 106 * 106 = 11236 grid
    // points are left.
    EXPECT_LE(mesh.vertex_count, side * side);
    void* ib = nullptr;
    ASSERT_EQ(mesh.ib->Lock(&ib, 0), 0);
    const auto* ix = static_cast<const uint16_t*>(ib);
    int beyond = 0;
    for (int i = 0; i < mesh.index_count; ++i) beyond += ix[i] >= mesh.vertex_count;
    mesh.ib->Unlock();
    EXPECT_EQ(beyond, 0);
    EXPECT_TRUE(log.has("!ConvertLwoLayer: layer 0 surface 0: 205 triangles beyond 65535 vertices left out\n"));
    m->Release();
}

TEST_F(LwoModel, ConvertedObjectWrittenAsOmoLoadsTheSame)
{
    const std::string path = write_object("conv");
    CLwo* m = CreateLwoModel(c3d, path.c_str());
    ASSERT_NE(m, nullptr);
    OmoDesc d;
    ASSERT_TRUE(OmoFromModel(*m, &d));
    const std::string omo = temp("conv") + ".omo";
    files.push_back(omo);
    ASSERT_TRUE(OmoWriteFile(omo.c_str(), d));
    CLwo* o = CreateOmoModel(c3d, omo.c_str(), 0);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->layers[0].mesh_count, 2);
    // Compares the second mesh, the one of surface B, byte for byte, so the trip through the file
    // may not even round a float.
    const auto a = vertices(m->layers[0].meshes[1]), b = vertices(o->layers[0].meshes[1]);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(MeshVertex)), 0);
    EXPECT_EQ(o->layers[0].palette_count, 4);  // skinned: bone names plus one
    o->Release();
    m->Release();
}

}  // namespace
