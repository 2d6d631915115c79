/*
 * Checks what cameras and lights hand to the device. A camera collects world, view and projection
 * matrices, and Apply sends them and returns their product; a light keeps its settings in its own
 * record until Enable copies them to a device slot. The cases set values through CCam or CLight,
 * then look at the recording device's calls, transforms and lights, at the engine's light table
 * and at the captured log. The last case runs without a fixture, since it needs no device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/ccam.h"
#include "engine/clight.h"
#include "res_fixture.h"

namespace {

class CamLight : public RecEngine {
protected:
    void SetUp() override
    {
        log_set_verbose(1);
        RecEngine::SetUp();
        c3d = dev_;
    }
    void TearDown() override
    {
        RecEngine::TearDown();
        log_set_verbose(0);
    }
    RecDevice* start() { return rd_; }
    std::string log_text() const { return log.Text(); }
    // Declared before log, whose initialiser reads it.
    std::string log_name = "model_camlight_" + std::to_string(::getpid()) + ".txt";
    LogCapture log{log_name.c_str()};
    C3D* c3d = nullptr;
};

// Compares bytes, so the match must be exact: even a -0.0 in place of 0.0 counts as different.
bool is_identity(const D3DMATRIX& m)
{
    Matrix id;
    id.SetIdentity();
    return std::memcmp(&m, &id, sizeof m) == 0;
}

TEST_F(CamLight, NewCameraAppliesIdentityTransformsInOrder)
{
    RecDevice* dev = start();
    CCam* cam = CreateCamera(c3d);
    ASSERT_NE(cam, nullptr);
    // Creating the camera may already have touched the device; clearing leaves just the calls that
    // Apply makes.
    dev->calls.clear();
    Matrix out;
    // Starts from zeros so that the identity found afterwards must have been written by Apply.
    out.Zero();
    cam->Apply(&out);
    EXPECT_TRUE(out.IsIdentity());
    auto sets = dev->calls_starting("SetTransform");
    ASSERT_EQ(sets.size(), 3u);
    // rfind with position 0 tests for a prefix. The numbers are Direct3D's transform states:
    // projection is 3, view is 2 and world is 256, so projection goes first.
    EXPECT_EQ(sets[0].rfind("SetTransform(3", 0), 0u);
    EXPECT_EQ(sets[1].rfind("SetTransform(2", 0), 0u);
    EXPECT_EQ(sets[2].rfind("SetTransform(256", 0), 0u);
    for (uint32_t s : {2u, 3u, 256u})
        EXPECT_TRUE(is_identity(dev->transforms[s])) << s;
    EXPECT_EQ(cam->Release(), 0);
    EXPECT_NE(log_text().find("---- Release Camera (0x"), std::string::npos);
}

TEST_F(CamLight, ApplyGivesWorldViewProjectionAndKeptValuesSurviveDirectMatrices)
{
    start();
    CCam* cam = CreateCamera(c3d);
    Vector3 eye{0, 5, -10}, target{0, 0, 0}, up{0, 1, 0};
    cam->SetLookAt(eye, target, up, 0);
    cam->SetPerspective(0.8f, 4.0f / 3.0f, 1.0f, 100.0f, 0);
    Matrix w;
    Matrix::Translation(&w, 1, 2, 3);
    cam->SetWorldMatrix(w);
    Matrix got, view, proj, want, wv;
    cam->Apply(&got);
    Matrix::LookAt(&view, 0, eye, target, up);
    Matrix::PerspectiveFov(&proj, 0, 0.8f, 4.0f / 3.0f, 1.0f, 100.0f);
    // Row-vector order: world times view, then times projection. Swapping the factors would give
    // another matrix.
    w.Multiply(&wv, view);
    wv.Multiply(&want, proj);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ((&got._11)[i], (&want._11)[i]) << i;

    Matrix other;
    Matrix::Translation(&other, 9, 9, 9);
    // A view matrix set directly replaces the one built from the look-at values, but the stored
    // eye stays, so GetEye still gives z = -10.
    cam->SetViewMatrix(other);
    Vector3 e;
    cam->GetEye(&e);
    EXPECT_EQ(e.z, -10.0f);
    Matrix v;
    cam->GetViewMatrix(&v);
    EXPECT_EQ(v._41, 9.0f);
    cam->Release();
}

TEST_F(CamLight, LightReachesTheDeviceOnlyWhenEnabled)
{
    RecDevice* dev = start();
    CLight* l = CreateLight(c3d);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Record().Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(l->Record().Falloff, 1.0f);
    EXPECT_EQ(l->Record().Attenuation1, 1.0f);
    EXPECT_EQ(l->Record().Attenuation0, 0.0f);
    ColorF red{1, 0, 0, 1}, green{0, 1, 0, 1};
    l->SetDiffuse(red);
    l->SetDirection(Vector3{0, -1, 0});
    l->Enable(2);
    EXPECT_EQ(dev->light_enabled[2], 1);
    EXPECT_EQ(dev->lights[2].Diffuse.r, 1.0f);
    EXPECT_EQ(dev->lights[2].Direction.y, -1.0f);
    EXPECT_EQ(c3d->GetLightTable()[2], l);

    // The setter changes the light's record alone, so GetDiffuse sees green at once while the
    // device keeps red until the second Enable.
    l->SetDiffuse(green);
    EXPECT_EQ(dev->lights[2].Diffuse.r, 1.0f);  // old colour until enabled again
    ColorF back;
    l->GetDiffuse(&back);
    EXPECT_EQ(back.g, 1.0f);
    l->Enable(2);
    EXPECT_EQ(dev->lights[2].Diffuse.g, 1.0f);

    l->Disable(2);
    EXPECT_EQ(dev->light_enabled[2], 0);
    // Disable also empties the table slot, so the table no longer points at the light when it is
    // released below.
    EXPECT_EQ(c3d->GetLightTable()[2], nullptr);
    l->Release();
    const std::string log = log_text();
    EXPECT_NE(log.find("---- Create Light (0x"), std::string::npos);
    EXPECT_NE(log.find("---- Release Light (0x"), std::string::npos);
}

TEST(CamLightNoDevice, FactoriesRefuseANullDevice)
{
    // There is no RecEngine::SetUp here to make this call.
    SetGuiApp(1);
    EXPECT_EQ(CreateCamera(nullptr), nullptr);
    EXPECT_EQ(CreateLight(nullptr), nullptr);
}

}  // namespace
