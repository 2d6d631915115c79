// The developer display names the units of a watched battle over their models.
#include <gtest/gtest.h>

#include "tests/view3d/battle_forces.h"
#include "tests/view3d/watched_window.h"
#include "view3d/d3grp.h"
#include "view3d/d3side.h"

namespace {

class D3grpLabels : public WatchedWindow {
protected:
    void SetUp() override
    {
        WatchedWindow::SetUp();
        if (HasFatalFailure()) return;
        forces();
        for (int side = 0; side < 2; ++side) scdd_data[side][0].model = 3;   // the warships' model
    }
    static void start() { btl_start(BTL_SS, desc(BU_FLEET, 0), desc(BU_FLEET, 1)); }
};

TEST_F(D3grpLabels, UnitsAreNamedOverTheirModelsOnlyWithTheDeveloperDisplay)
{
    gm->h.dev_panel = 1;
    start();
    d3grp* g = d3side_group(0, 0);
    ASSERT_NE(g, nullptr);
    ASSERT_GT(g->unit_count(), 0);
    ASSERT_EQ(g->labels().size(), size_t(g->unit_count()));
    for (int i = 0; i < g->unit_count(); ++i) {
        const spr* l = g->labels()[size_t(i)];
        ASSERT_NE(l, nullptr) << i;
        EXPECT_STREQ(l->get_text(), g->names()[size_t(i)].c_str());
        EXPECT_EQ(l->priority, 50);
        EXPECT_TRUE(l->flags & SPR_F_NOHIT);   // the battle screen below stays clickable
    }
    // In the battle phase each label stands where its unit is seen.
    play_round_start();
    btl_cam_time_add(20.0f);
    timer();
    d3side_update(0, btl_w.cam_time);   // once more under the camera the director left
    float m[16];
    g->world_matrix(m, 0);
    // The band's viewport, as the frame draws it: 1024 x 512 from y 128.
    const RECT band = d3btl_band();
    D3DVIEWPORT8 vp{DWORD(band.left), DWORD(band.top), DWORD(band.right - band.left), DWORD(band.bottom - band.top), 0, 1};
    EXPECT_EQ(vp.Height, 512u);
    dev_->GetDevice()->SetViewport(&vp);
    Vector3 at;
    d3obj::project(&at, Vector3{m[12], m[13], m[14]});
    const spr* l = g->labels()[0];
    EXPECT_GT(l->colors[0].a, 0.0f);   // shown once placed
    EXPECT_NEAR(l->x, at.x, 0.01);
    EXPECT_NEAR(l->y, at.y, 0.01);
    EXPECT_EQ(l->w, 1000.0f);
    EXPECT_EQ(l->h, 1000.0f);
    run_out();
    // Without the developer display there are none.
    gm->h.dev_panel = 0;
    start();
    g = d3side_group(0, 0);
    ASSERT_NE(g, nullptr);
    for (const spr* s : g->labels()) EXPECT_EQ(s, nullptr);
    run_out();
}

}  // namespace
