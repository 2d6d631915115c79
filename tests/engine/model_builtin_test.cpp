/*
 * Checks the geometry and sharing of the built-in sphere, box and plane models. The models are
 * made on the recording device, their vertex and index buffers are copied out through verts() and
 * idx(), and the copies are compared with the expected grid sizes, corners and winding. Sharing
 * shows in equal pointers, reference counts and captured log lines, which is why the fixture keeps
 * verbose logging on around the device's whole life.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/cbuffers.h"
#include "engine/cmodel.h"
#include "engine/dlog.h"
#include "engine/vertex_formats.h"
#include "res_fixture.h"

namespace {

class Builtin : public RecEngine {
protected:
    void SetUp() override
    {
        log_set_verbose(1);
        RecEngine::SetUp();
    }
    void TearDown() override
    {
        RecEngine::TearDown();
        log_set_verbose(0);
    }
    // Copies the vertices out because the locked pointer must not be used after Unlock.
    static std::vector<MeshVertex> verts(CModel* m)
    {
        void* p = nullptr;
        m->GetVertices()->Lock(&p, 0);
        auto* v = static_cast<MeshVertex*>(p);
        std::vector<MeshVertex> out(v, v + m->GetVertices()->GetCount());
        m->GetVertices()->Unlock();
        return out;
    }
    static std::vector<uint16_t> idx(CModel* m)
    {
        void* p = nullptr;
        m->GetIndices()->Lock(&p, 0);
        auto* v = static_cast<uint16_t*>(p);
        std::vector<uint16_t> out(v, v + m->GetIndices()->GetCount());
        m->GetIndices()->Unlock();
        return out;
    }
    // Must stay declared before log, whose initialiser reads this string. The process id keeps
    // test processes running side by side in one folder from sharing a file.
    std::string log_name = "model_builtin_" + std::to_string(::getpid()) + ".txt";
    LogCapture log{log_name.c_str()};
    bool logged(const char* part) const { return log.Text().find(part) != std::string::npos; }
};

TEST_F(Builtin, SpheresAreSharedByParametersAndHemispheresFaceTheirWay)
{
    const ColorF red{1, 0, 0, 1};
    CModel* a = CreateSphereModel(dev_, 12, 8, red, 1, 0, 0);
    ASSERT_NE(a, nullptr);
    // Equal parameters hand back the same model with one more reference, so a and b are both
    // released at the end although they are one pointer.
    CModel* b = CreateSphereModel(dev_, 12, 8, red, 1, 0, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    EXPECT_TRUE(logged("---- Referred Model[Sphere][2] (0x"));
    CModel* in = CreateSphereModel(dev_, 12, 8, red, 0, 0, 0);
    EXPECT_NE(in, a);
    const auto v = verts(a);
    // 8 bands need 9 rows, and 12 slices need 13 columns because the seam column is stored twice.
    // The 8 * 12 quads give 192 triangles and 576 indices.
    ASSERT_EQ(v.size(), 9u * 13u);
    EXPECT_NEAR(v[0].y, -1.0f, 1e-6f);  // from the south pole up
    EXPECT_NEAR(v.back().y, 1.0f, 1e-6f);
    EXPECT_EQ(v[5].color, red.ToArgb());
    for (const MeshVertex& x : v) EXPECT_NEAR(x.nx * x.nx + x.ny * x.ny + x.nz * x.nz, 1.0f, 1e-5f);
    EXPECT_NEAR(v[0].u1, 0.5f, 1e-6f);  // the first row maps to the centre of the image
    EXPECT_EQ(a->GetPart(0).count, 8 * 12 * 2);
    EXPECT_EQ(idx(a).size(), size_t(8 * 12 * 6));

    // A last argument of 4, half of the 8 bands, leaves a hemisphere: with 1 before it the lower
    // half, with 0 the upper.
    CModel* dome = CreateSphereModel(dev_, 12, 8, red, 1, 0, 4);
    CModel* dome_in = CreateSphereModel(dev_, 12, 8, red, 0, 0, 4);
    for (const MeshVertex& x : verts(dome)) EXPECT_LE(x.y, 1e-6f);
    for (const MeshVertex& x : verts(dome_in)) EXPECT_GE(x.y, -1e-6f);
    for (CModel* m : {a, b, in, dome, dome_in}) m->Release();
    EXPECT_TRUE(logged("---- Release Model (0x"));
}

TEST_F(Builtin, BoxFacesAndPlaneGrid)
{
    CModel* box = CreateBoxModel(dev_, ColorF{0, 1, 0, 1}, 1, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPartCount(), 6);
    const auto i = idx(box);
    ASSERT_EQ(i.size(), 36u);
    // Faces have 4 vertices and 6 indices of their own, so face 1 uses indices 6 to 11 and
    // vertices from 4 on, and part 3 starts at 3 * 6 = 18.
    EXPECT_EQ(std::vector<uint16_t>(i.begin() + 6, i.begin() + 12), (std::vector<uint16_t>{4, 7, 6, 6, 5, 4}));
    const auto v = verts(box);
    EXPECT_EQ(v[4].x, -1.0f);  // face 1 starts at corner 4 (-1, -1, 1)
    EXPECT_EQ(v[4].z, 1.0f);
    EXPECT_EQ(v[5].u1, 1.0f);
    EXPECT_EQ(v[5].v1, 0.0f);
    EXPECT_EQ(box->GetPart(3).start, 18);
    // Drops the calls recorded so far, so that the six draws counted next, one per face, come from
    // Draw alone.
    rd_->calls.clear();
    box->Draw();
    EXPECT_EQ(rd_->calls_starting("DrawIndexedPrimitive").size(), 6u);

    RandUnitSeed(1);  // the weights drawn below
    CModel* plane = CreatePlaneModel(dev_, 4, ColorF{1, 1, 1, 1});
    ASSERT_NE(plane, nullptr);
    const auto p = verts(plane);
    // 4 divisions give 5 * 5 = 25 vertices, running from corner (-1, 1) to corner (1, -1) in x and
    // z.
    ASSERT_EQ(p.size(), 25u);
    EXPECT_EQ(p[0].x, -1.0f);
    EXPECT_EQ(p[0].z, 1.0f);
    EXPECT_EQ(p[0].u1, 1.0f);
    EXPECT_EQ(p[24].x, 1.0f);
    EXPECT_EQ(p[24].z, -1.0f);
    for (const MeshVertex& x : p) {
        EXPECT_EQ(x.ny, 1.0f);
        for (float w : x.weight) {
            EXPECT_GE(w, 0.0f);
            EXPECT_LT(w, 1.0f);
        }
    }
    // The plane is shared by its parameters too, so this call adds a reference and two releases
    // follow.
    EXPECT_EQ(CreatePlaneModel(dev_, 4, ColorF{1, 1, 1, 1}), plane);
    plane->Release();
    plane->Release();
    box->Release();
    EXPECT_EQ(CreateSphereModel(nullptr, 4, 4, ColorF{1, 1, 1, 1}, 1, 0, 0), nullptr);
}

}  // namespace
