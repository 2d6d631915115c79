// The information lists drawn on the OpenGL device under the offscreen driver and read back: the
// selection box on the clicked row, the base names' colours and a ship's state colour.
#include <cstring>
#include <vector>

#include "data/scn_load.h"
#include "data/unit_arrays.h"
#include "engine/main_wnd.h"
#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "map/infolist.h"
#include "map/listwin.h"
#include "map/shlist.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"
#include "tests/map/map_fixture.h"
#include "ui/panel.h"

namespace {

// The window, the device and px_ share this size, so window pixel (x, y) is px_[y * W + x]; the
// read-back and count() both rely on it.
constexpr int W = 800, H = 600;

// A test opens a list, draws and reads back one picture with frame(), then counts matching colours
// in boxes placed relative to the list's panel.
class InfoFrame : public MapTest {
protected:
    // A failed ASSERT here ends SetUp at once and skips the test body, but gtest still runs
    // TearDown, so dev_ and hwnd_ may be null there.
    void SetUp() override
    {
        MapTest::SetUp();
        hwnd_ = gl_test_window_create(W, H);
        ASSERT_NE(hwnd_, nullptr);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(hwnd_, W, H, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        d3d_ = dev_->GetDevice();
        // With lighting, culling and the depth test off, neither lights, winding nor depth can
        // change a pixel, and later drawing covers earlier.
        d3d_->SetRenderState(D3DRS_LIGHTING, 0);
        d3d_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d3d_->SetRenderState(D3DRS_ZENABLE, 0);
        set_main_device(dev_);
        SetMainWindow(hwnd_);
        spr::init();
        calc_screen_layout();
        gm->h.side = 0;
        gm->h.scn_no = 1;
        gm->bd_n = base::load(gm->bs, 1);
        ASSERT_GT(gm->bd_n, 0);
        ASSERT_EQ(scn_load(gm, 1), 1);
    }
    // Undoes SetUp from the top down: list windows and sprites go while the device still exists,
    // and the device goes before the window it was made for.
    void TearDown() override
    {
        infolist_close_all();
        if (listwin* w = shlist_win()) lw_close(w);
        map_uninit();
        while (spr* s = spr::head()) delete s;
        spr::uninit();
        SetMainWindow(nullptr);
        set_main_device(nullptr);
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        if (hwnd_) gl_test_window_destroy(hwnd_);
        MapTest::TearDown();
    }
    // px_ is zeroed first so that a failed read-back cannot leave the last picture to be counted.
    // The clear colour is opaque black, which fails each colour test used here.
    void frame()
    {
        px_.assign(size_t(W) * H, 0);
        EXPECT_EQ(d3d_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
        EXPECT_EQ(d3d_->BeginScene(), D3D_OK);
        change_rs();
        d3d_->EndScene();
        EXPECT_EQ(d3d8_gl_read_back(d3d_, 0, 0, W, H, px_.data()), D3D_OK);
    }
    // Pixels of a box of the window whose colour passes the test.
    template <class F>
    int count(const panel* p, int x, int y, int w, int h, F f) const
    {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                // Box coordinates count from the panel's corner: for a panel at (100, 50), i = 14
                // and j = 30 give pixel (114, 80), index 80 * 800 + 114 = 64114. The index is not
                // clamped, so the box must lie inside the window.
                const uint32_t c = px_[size_t(int(p->y) + j) * W + size_t(int(p->x) + i)];
                // Pixels are 0xAARRGGBB: 0xFFFF0000 gives f(255, 0, 0). The bool result adds 1 or
                // 0.
                n += f(int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255));
            }
        return n;
    }
    void click_at(const panel* p, int x, int y)
    {
        const int sx = int(p->x) + x, sy = int(p->y) + y;
        mouse(WM_MOUSEMOVE, sx, sy);
        mouse(WM_LBUTTONDOWN, sx, sy, MK_LBUTTON);
        mouse(WM_LBUTTONUP, sx, sy);
    }

    HWND hwnd_ = nullptr;
    C3D* dev_ = nullptr;
    IDirect3DDevice8* d3d_ = nullptr;
    std::vector<uint32_t> px_;
};

// A half-blended glyph edge such as (128, 0, 0) does not count as red. blueish ignores green, so
// it takes blue and cyan alike.
auto red = [](int r, int g, int b) { return r > 180 && g < 60 && b < 60; };
auto blueish = [](int r, int, int b) { return r < 60 && b > 180; };

}  // namespace

TEST_F(InfoFrame, ClickedBaseRowShowsTheSelectionAndNamesTheirSidesColour)
{
    bslist_open(100);
    listwin* w = bslist_win();
    ASSERT_NE(w, nullptr);
    const lw_place r2 = bslist_row(2), r3 = bslist_row(3);
    click_at(w->pnl, r2.x + 200, r2.y + r2.h / 2);
    ASSERT_EQ(w->sel, 2);
    frame();
    // The magenta box behind row 2 (right of the short cell texts), none behind row 3.
    auto magenta = [](int r, int g, int b) { return r > 110 && b > 120 && g < 60; };
    // The box is inset 3 pixels at top and bottom to keep off the neighbouring rows. The highlight
    // has about half opacity, so its full red adds only some 127, hence the low red limit in
    // magenta.
    EXPECT_GT(count(w->pnl, r2.x + 250, r2.y + 3, 20, r2.h - 6, magenta), 50);
    EXPECT_EQ(count(w->pnl, r3.x + 250, r3.y + 3, 20, r3.h - 6, magenta), 0);
    // An own base of kind 0 is written in red, an enemy base in blue or cyan.
    int own = -1, enemy = -1;
    // Row 2 is passed over because the highlight behind it tints the cell. The second bound covers
    // a list shorter than the window's rows.
    for (int r = 0; r < BSLIST_ROWS && r < int(bslist_entries().size()); ++r) {
        const base& b = gm->bs[bslist_entries()[size_t(r)].bs];
        if (!b.isenemy() && b.kind == BK_NORMAL && own < 0 && r != 2) own = r;
        if (b.isenemy() && enemy < 0 && r != 2) enemy = r;
    }
    ASSERT_GE(own, 0);
    const lw_place o = bslist_row(own);
    EXPECT_GT(count(w->pnl, 14, o.y, 130, o.h, red), 10);
    EXPECT_EQ(count(w->pnl, 14, o.y, 130, o.h, blueish), 0);
    // The visible rows need not hold an enemy base, so this half runs only when one was found.
    if (enemy >= 0) {
        const lw_place e = bslist_row(enemy);
        EXPECT_GT(count(w->pnl, 14, e.y, 130, e.h, blueish), 10);
        EXPECT_EQ(count(w->pnl, 14, e.y, 130, e.h, red), 0);
    }
}

TEST_F(InfoFrame, ShipCellsTakeTheColourOfTheShipsState)
{
    shlist_open(100, 0);
    listwin* w = shlist_win();
    ASSERT_NE(w, nullptr);
    ASSERT_GE(shlist_entries().size(), 2u);
    ship_data[0][shlist_entries()[0]].set_state(SS_LIGHT);
    ship_data[0][shlist_entries()[1]].set_state(SS_DOCK);
    // The states were changed after the list was opened, so the cells must be refreshed before the
    // picture is drawn.
    lw_refresh(w);
    frame();
    auto yellow = [](int r, int g, int b) { return r > 180 && g > 180 && b < 60; };
    auto cyan = [](int r, int g, int b) { return r < 60 && g > 180 && b > 180; };
    const sl_place r0 = shlist_row(0), r1 = shlist_row(1);
    // Each row is checked for its own colour and for the absence of the other's, so swapped
    // colours fail too.
    EXPECT_GT(count(w->pnl, 14, r0.y, 92, r0.h, yellow), 10);
    EXPECT_EQ(count(w->pnl, 14, r0.y, 92, r0.h, cyan), 0);
    EXPECT_GT(count(w->pnl, 14, r1.y, 92, r1.h, cyan), 10);
    EXPECT_EQ(count(w->pnl, 14, r1.y, 92, r1.h, yellow), 0);
}
