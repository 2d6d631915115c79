#include <string>
#include <unistd.h>

#include "lwobject/clwo.h"
#include "lwobject/lwo_model.h"
#include "tests/engine/res_fixture.h"
#include "tools/omo/omo_writer.h"

namespace {

// The bar drawn on the OpenGL device in two poses: the tip half moves as the pose says.
class SkinnedGl : public GlEngine {};

TEST_F(SkinnedGl, TipFollowsItsBone)
{
    const std::string path = "model_skinned_" + std::to_string(::getpid()) + ".omo";
    ASSERT_TRUE(OmoWriteFile(path.c_str(), OmoMakeSkinnedBar(1.5707964f)));
    CLwo* m = CreateOmoModel(dev_, path.c_str(), 0);
    std::remove(path.c_str());
    ASSERT_NE(m, nullptr);
    m->PlayMotion("bend", 0, 0);
    Matrix proj, view;
    Matrix::Ortho(&proj, 0, 4, 4, -10, 10);
    Matrix::Translation(&view, -1, -0.5f, 0);
    dev_->SetProjectionMatrix(proj);
    dev_->SetViewMatrix(view);
    d3d_->SetVertexShader(kFvfMesh);
    auto draw = [&](float t) {
        m->UpdateLayerMotion(t, 0);
        int32_t n = 0;
        Matrix* pal = m->GetBonePalette(0, &n);
        for (int i = 0; i < n; ++i) dev_->SetWorldMatrix(uint32_t(i), pal[i]);
        Begin();
        EXPECT_EQ(m->DrawMesh(0, 0, 0), 0);
        return End();
    };
    const auto straight = draw(0.0f);
    const auto bent = draw(1.0f);
    // Straight: the tip lies right of x = 1 along y = 0; bent: it stands up from x = 1.
    EXPECT_GT(Ink(straight, 170, 76, 188, 84), 100);
    EXPECT_EQ(Ink(bent, 170, 76, 188, 84), 0);
    EXPECT_EQ(Ink(straight, 122, 50, 134, 62), 0);
    EXPECT_GT(Ink(bent, 122, 50, 134, 62), 100);
    // The root half stays where it was.
    EXPECT_GT(Ink(straight, 70, 76, 120, 84), 300);
    EXPECT_GT(Ink(bent, 70, 76, 120, 84), 300);
    m->Release();
}

}  // namespace
