// The options, technology and developer screens drawn on the OpenGL device of the real window
// and read back: the pressed option buttons, the red offered row and the magenta guide box.
#include <gtest/gtest.h>

#include <vector>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "map/debug_panel.h"
#include "map/env.h"
#include "data/scn_event.h"
#include "map/tech_select.h"
#include "platform/d3d8_gl.h"
#include "tests/map/info_fixture.h"

namespace {

constexpr int W = 800, H = 600;

// Adds a real device and the sprite system to the InfoUi window, so that a test can draw a frame
// and inspect its pixels.
class Info2Frame : public InfoUi {
protected:
    void SetUp() override
    {
        InfoUi::SetUp();
        // A failed assertion here skips the rest of SetUp, but TearDown still runs, which is why
        // it checks dev_ before releasing it.
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(wnd, W, H, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        d3d_ = dev_->GetDevice();
        d3d_->SetRenderState(D3DRS_LIGHTING, 0);
        d3d_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d3d_->SetRenderState(D3DRS_ZENABLE, 0);
        set_main_device(dev_);
        SetMainWindow(wnd);
        calc_screen_layout();
        spr::init();
    }
    void TearDown() override
    {
        // Undoes SetUp from the top down: the screens close while their sprites exist, and the
        // device is unregistered before its release.
        options_close();
        debug_panel_close();
        g_developer_mode = g_debug_outline = 0;
        spr::uninit();
        SetMainWindow(nullptr);
        set_main_device(nullptr);
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        InfoUi::TearDown();
    }
    // Draws one picture over opaque black and copies it to px_. The buffer is zeroed first, so a
    // failed read cannot leave the previous picture to be counted.
    void frame()
    {
        px_.assign(size_t(W) * H, 0);
        EXPECT_EQ(d3d_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
        EXPECT_EQ(d3d_->BeginScene(), D3D_OK);
        change_rs();
        d3d_->EndScene();
        EXPECT_EQ(d3d8_gl_read_back(d3d_, 0, 0, W, H, px_.data()), D3D_OK);
    }
    // Counts the pixels of a rectangle that satisfy f, skipping those off the screen. It needs a
    // frame() call first, because px_ is empty until then. A pixel 0xFFC8B414 reaches f as (200,
    // 180, 20).
    template <class F>
    int count(int x, int y, int w, int h, F f) const
    {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                if (i < 0 || j < 0 || i >= W || j >= H) continue;
                const uint32_t c = px_[size_t(j) * W + size_t(i)];
                n += f(int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255));
            }
        return n;
    }

    C3D* dev_ = nullptr;
    // Borrowed from dev_ and not released separately.
    IDirect3DDevice8* d3d_ = nullptr;
    std::vector<uint32_t> px_;
};

auto yellow = [](int r, int g, int b) { return r > 200 && g > 180 && b < 60; };
auto reddish = [](int r, int g, int b) { return r > 100 && g < 60 && b < 60; };

}  // namespace

TEST_F(Info2Frame, PressedOptionButtonsCarryTheirFrame)
{
    gm->h.option[9] = 1;  // weather: the first button
    options_open(200, 125, -32);
    frame();
    int row9 = -1;
    // Rows are not in option order, so the row showing option 9 has to be looked up.
    for (int r = 0; r < OPT_ROWS; ++r)
        if (options_row_option(r) == 9) row9 = r;
    const opt_place on = options_button_place(row9, 0), off = options_button_place(row9, 1);
    // The thick yellow rim of the pressed face along the button's top edge.
    EXPECT_GT(count(125 + on.x + 8, -32 + on.y + 1, 88, 2, yellow), 100);
    EXPECT_EQ(count(125 + off.x + 8, -32 + off.y + 1, 88, 2, yellow), 0);
}

TEST_F(Info2Frame, OfferedTechnologyRowIsRed)
{
    event_rec ev{};
    ev.val = 2;
    ev.tec[2] = 1;
    int on = 0, other = 0;
    // tech_select_run returns only after a choice, so the frame is taken and the button clicked
    // from this hook, which the WM_USER posted beforehand triggers.
    uitest::g_on_user = [&](WPARAM) {
        if (!tech_panel()) return;
        frame();
        const int x = (W - TECH_W) / 2, y = (H - TECH_H) / 2;
        const tech_place r2 = tech_row_place(2), r4 = tech_row_place(4);
        on = count(x + r2.x + 70, y + r2.y + 4, 20, 16, reddish);
        other = count(x + r4.x + 70, y + r4.y + 4, 20, 16, reddish);
        const tech_place c = tech_button_place(1);
        click(x + c.x + c.w / 2, y + c.y + c.h / 2);
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(tech_select_run(200, &ev), -1);
    // The hook holds references to this test's locals and must not outlive them.
    uitest::g_on_user = nullptr;
    EXPECT_GT(on, 100);
    EXPECT_EQ(other, 0);
}

TEST_F(Info2Frame, GuideBoxTurnsMagentaWhenDeveloperModeIsOn)
{
    debug_panel_open();
    const dp_place g = debug_ctrl_place(DP_GUIDE);
    panel* p = debug_panel();
    auto magenta = [](int r, int gr, int b) { return r > 200 && gr < 60 && b > 200; };
    frame();
    EXPECT_EQ(count(int(p->x) + g.x, int(p->y) + g.y, g.w, g.h, magenta), 0);
    click(int(p->x) + g.x + g.w / 2, int(p->y) + g.y + g.h / 2);
    drain();
    ASSERT_EQ(g_developer_mode, 1);
    // px_ still holds the picture from before the click, so a new one is drawn.
    frame();
    EXPECT_GT(count(int(p->x) + g.x, int(p->y) + g.y, g.w, g.h, magenta), 10);
}
