// The watched battle on the OpenGL device of a hidden window: the phase machine, automatic
// rounds, the camera director, the band frame read back, device loss and the teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "data/rnd.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"
#include "tests/battle/battle_world.h"
#include "tests/view3d/d3obj_fixture.h"
#include "tests/view3d/battle_forces.h"
#include "view3d/btl_weat.h"
#include "view3d/d3btl.h"
#include "view3d/d3cam.h"
#include "view3d/d3grp.h"
#include "view3d/d3hud.h"
#include "view3d/d3rep.h"
#include "tests/support/popup_answer.h"
#include "ui/spr.h"
#include "view3d/d3obj.h"
#include "view3d/d3side.h"

namespace {

class D3btl : public ::testing::Test {
protected:
    void open(int w, int h)
    {
        w_ = w, h_ = h;
        SetGuiApp(1);
        wnd_ = gl_test_window_create(w, h);
        ASSERT_NE(wnd_, nullptr);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(wnd_, w, h, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        set_main_device(dev_);
        SetMainWindow(wnd_);
        SetScreenWidth(w);
        SetScreenHeight(h);
        d3obj::init();
        world_.emplace();
        forces();
        seed_random(7);
    }
    void SetUp() override
    {
        least_popups().clear();
        open(1024, 768);
    }
    void TearDown() override
    {
        d3obj::uninit();
        set_main_device(nullptr);
        SetMainWindow(nullptr);
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        if (wnd_) gl_test_window_destroy(wnd_);
        SetScreenWidth(1024);
        SetScreenHeight(768);
        world_.reset();
    }
    // A battle of the kind between the sample forces, the player's nation on side 0.
    static void start(int kind)
    {
        const btl_kind_rec& k = btl_kind_tab[kind];
        btl_start(kind, desc(k.unit[0], 0), desc(k.unit[1], 1));
    }
    static void timer()
    {
        spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
        d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
    }
    // A left click on the sprite's middle, through the sprite layer's window-message input.
    static void click(const spr* s)
    {
        ASSERT_NE(s, nullptr);
        const LPARAM at = MAKELPARAM(int(s->x + s->w / 2), int(s->y + s->h / 2));
        spr_dispatch_msg(nullptr, WM_MOUSEMOVE, 0, at);
        spr_dispatch_msg(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, at);
        spr_dispatch_msg(nullptr, WM_LBUTTONUP, 0, at);
    }
    static void key(WPARAM k, int x = 512, int y = 40)
    {
        spr_dispatch_msg(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        spr_dispatch_msg(nullptr, WM_KEYDOWN, k, 0);
    }
    // The order window's start button, or the lower report's OK.
    static void press_start() { click(d3hud_control(HUD_START)); }
    static void press_ok() { click(d3rep_ok_button()); }
    // One frame as the window draws it; the answer of the battle frame.
    int paint()
    {
        dev_->BeginScene(3, ColorF(0, 0, 0, 1), 1.0f, 0);
        const int r = d3btl_render();
        dev_->EndScene();
        return r;
    }
    std::vector<uint32_t> pixels()
    {
        std::vector<uint32_t> px(size_t(w_) * h_);
        EXPECT_EQ(d3d8_gl_read_back(dev_->GetDevice(), 0, 0, w_, h_, px.data()), D3D_OK);
        return px;
    }
    uint32_t at(const std::vector<uint32_t>& px, int x, int y) const { return px[size_t(y) * w_ + x] & 0xFFFFFFu; }
    // Ticks and frames until the view is torn down; the phase clock runs a quarter second a tick.
    int run_out(int limit = 20000)
    {
        for (int i = 0; i < limit; ++i) {
            if (btl_w.cam_mode == 1) btl_cam_time_add(btl_w.cam_time + 0.25f);
            timer();
            if (paint() == 1) return i;
            if (btl_w.cam_mode == 0 && d3hud_order_shown()) press_start();
            else if (btl_w.cam_mode == 2 && d3rep_ok_button()) press_ok();
        }
        return -1;
    }
    static int objects()
    {
        int n = 0;
        for (int l = 1; l < D3OBJ_LAYERS; ++l) n += d3obj::layer_count(l);
        return n;
    }

    std::optional<battle_world> world_;
    HWND wnd_ = nullptr;
    C3D* dev_ = nullptr;
    int w_ = 0, h_ = 0;
};

TEST_F(D3btl, ThePhaseClockEndsTheBattlePhaseAtFiftySeconds)
{
    start(BTL_SS);
    ASSERT_EQ(btl_w.running, 1);
    EXPECT_EQ(d3obj::get_mode(), D3OBJ_MODE_BATTLE);
    EXPECT_NE(d3btl_camera(), nullptr);
    ASSERT_EQ(btl_w.cam_mode, 0);   // the order window asks for the orders
    ASSERT_TRUE(d3hud_order_shown());
    EXPECT_EQ(d3btl_result(), nullptr);
    press_start();
    ASSERT_EQ(btl_w.cam_mode, 1);   // the orders are given: the round is resolved
    EXPECT_FALSE(d3hud_order_shown());
    ASSERT_NE(d3btl_result(), nullptr);
    d3obj::pause(1);                // no frame interval: the clock stays where it is put
    btl_cam_time_add(49.99f);
    EXPECT_FALSE(d3btl_phase_update());
    EXPECT_EQ(btl_w.cam_mode, 1);
    EXPECT_FLOAT_EQ(btl_w.cam_time, 49.99f);
    btl_cam_time_add(50.0f);
    EXPECT_FALSE(d3btl_phase_update());
    EXPECT_EQ(btl_w.cam_mode, 2);
    EXPECT_EQ(btl_w.cam_time, 0.0f);
    EXPECT_TRUE(d3rep_shown());
    press_ok();                            // the report's OK judges the round
    EXPECT_TRUE(btl_w.cam_mode == 0 || btl_w.cam_mode == 3);
}

TEST_F(D3btl, BaseBattlesStartInTheBattlePhaseWithCommandOne)
{
    for (int kind : {BTL_BS, BTL_BA}) {
        start(kind);
        EXPECT_EQ(btl_w.cam_mode, 1) << kind;
        EXPECT_NE(d3btl_result(), nullptr) << kind;
        const int n = d3side_slots(0);
        for (int i = 0; i < n && i < 5; ++i)
            if (d3grp* g = d3side_group(0, i)) EXPECT_EQ(g->command(), 1) << kind << " slot " << i;
        EXPECT_GE(run_out(), 0) << kind;
    }
}

TEST_F(D3btl, TheEndPhaseTearsDownAtTheNextPaint)
{
    start(BTL_SS);
    btl_cam_set_mode(3);
    EXPECT_EQ(paint(), 0);   // still running: the frame is drawn
    EXPECT_FALSE(d3btl_finished());
    timer();
    EXPECT_TRUE(d3btl_finished());
    EXPECT_EQ(paint(), 1);
    EXPECT_EQ(d3obj::get_mode(), 0);
    EXPECT_EQ(d3obj::pause(-1), 0);   // the map's clock runs again
    EXPECT_EQ(btl_w.running, 0);
    EXPECT_EQ(d3btl_camera(), nullptr);
    EXPECT_FALSE(d3side_ready());
    EXPECT_EQ(objects(), 0);
    EXPECT_EQ(paint(), 0);   // nothing left to tear down
}

TEST_F(D3btl, TheDirectorJumpsToTheFirstShotAndEndsTheRoundAfterTheResultShots)
{
    start(BTL_SS);
    press_start();
    ASSERT_EQ(btl_w.cam_mode, 1);
    d3side* s = d3side_get(0);
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->engagements(), 0);
    const cmn_rec* r = d3side_group_cmd(0, s->engage_slot(0));
    ASSERT_NE(r, nullptr);
    const float first = r->cmd[s->engage_cmd(0)].cam_start;
    d3obj::pause(0);
    d3btl_tick(0);
    EXPECT_FLOAT_EQ(btl_w.cam_time, std::max(first, 0.0f));
    EXPECT_EQ(d3cam_step(), 0);
    // The clock run through: engagements, the result shots, the end.
    std::vector<int> steps;
    for (int i = 0; i < 4000 && btl_w.cam_mode == 1; ++i) {
        btl_cam_time_add(btl_w.cam_time + 0.25f);
        timer();
        if (steps.empty() || steps.back() != d3cam_step()) steps.push_back(d3cam_step());
    }
    EXPECT_EQ(btl_w.cam_mode, 2);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 0);
    if (!d3btl_quiet()) EXPECT_NE(std::find(steps.begin(), steps.end(), 2), steps.end());
}

TEST_F(D3btl, SkippingFadesOutAndLeavesTheRoundAsItWas)
{
    start(BTL_SS);
    press_start();
    ASSERT_EQ(btl_w.cam_mode, 1);
    int32_t before[8];
    std::memcpy(before, btl_w.result, sizeof before);
    d3obj::pause(0);
    d3btl_tick(0);
    const float t = btl_w.cam_time;
    d3cam_skip();
    d3btl_tick(0);
    EXPECT_FLOAT_EQ(d3cam_short_ramp(), 0.0f);   // the fade starts now
    btl_cam_time_add(t + 0.5f);
    d3btl_tick(0);
    EXPECT_EQ(d3cam_step(), -1);
    d3btl_tick(0);                                 // the end step puts the clock at the phase end
    EXPECT_EQ(btl_w.cam_time, 50.0f);
    timer();
    EXPECT_EQ(btl_w.cam_mode, 2);
    EXPECT_EQ(std::memcmp(before, btl_w.result, sizeof before), 0);
}

TEST_F(D3btl, LandCombatNeverShowsTheSecondResultShot)
{
    start(BTL_MM);
    for (int i = 0; i < 4000 && btl_w.running; ++i) {
        if (btl_w.cam_mode == 1) btl_cam_time_add(btl_w.cam_time + 0.25f);
        timer();
        EXPECT_NE(d3cam_step(), 2);
        paint();
        if (btl_w.cam_mode == 0 && d3hud_order_shown()) press_start();
        else if (btl_w.cam_mode == 2 && d3rep_ok_button()) press_ok();
    }
    EXPECT_EQ(btl_w.running, 0);
}

TEST_F(D3btl, AnEngagementWithoutACommandIsLoggedOnceAndTheRoundStillReports)
{
    start(BTL_SS);
    press_start();
    ASSERT_EQ(btl_w.cam_mode, 1);
    // Every group answers a command beyond its record.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < d3side_slots(side); ++i)
            if (d3grp* g = d3side_group(side, i)) {
                cmn_rec* r = g->record();
                if (r) r->count = 0;
            }
    ObjLog log;
    d3obj::pause(0);
    d3btl_tick(0);
    d3btl_tick(0);
    EXPECT_FALSE(d3btl_finished());
    EXPECT_EQ(btl_w.cam_time, 50.0f);
    size_t n = 0;
    for (size_t p = log.Text().find("!d3cam_update: "); p != std::string::npos; p = log.Text().find("!d3cam_update: ", p + 1))
        ++n;
    EXPECT_EQ(n, 1u);
    timer();   // 50 s: the report opens
    EXPECT_EQ(btl_w.cam_mode, 2);
    press_ok();   // its OK judges the round
    EXPECT_TRUE(btl_w.cam_mode == 0 || btl_w.cam_mode == 3);
}

TEST_F(D3btl, DeviceLossInTheBattlePhaseRebuildsAndEndsThePhaseAtTheFirstTick)
{
    start(BTL_SS);
    press_start();
    ASSERT_EQ(btl_w.cam_mode, 1);
    btl_cam_time_add(12.0f);
    btl_view_reset(1);
    EXPECT_EQ(btl_w.cam_time, 50.0f);
    btl_view_reset(0);   // rebuilt under the lock: the phase and its clock stay
    EXPECT_EQ(btl_w.cam_mode, 1);
    EXPECT_EQ(btl_w.cam_time, 50.0f);
    EXPECT_TRUE(d3side_ready());
    EXPECT_EQ(d3obj::get_mode(), D3OBJ_MODE_BATTLE);
    timer();
    EXPECT_EQ(btl_w.cam_mode, 2);
    // A second loss while the report shows recovers the same way.
    btl_view_reset(1);
    btl_view_reset(0);
    EXPECT_EQ(btl_w.cam_mode, 2);
    EXPECT_GE(run_out(), 0);
    EXPECT_EQ(objects(), 0);
}

TEST_F(D3btl, DeviceLossInTheOrdersPhaseShowsTheOrderWindowAgain)
{
    start(BTL_SS);
    ASSERT_TRUE(d3hud_order_shown());
    paint();
    btl_view_reset(1);
    btl_view_reset(0);
    timer();
    EXPECT_EQ(btl_w.cam_mode, 0);
    EXPECT_EQ(d3btl_result(), nullptr);   // no round was fought by the rebuild
    EXPECT_TRUE(d3hud_order_shown());
    EXPECT_FALSE(d3rep_shown());
    EXPECT_GE(run_out(), 0);
    EXPECT_EQ(spr::head(), nullptr) << "sprites left behind";
}

TEST_F(D3btl, ARebuildOfAnAutomaticRoundDoesNotFightItAgain)
{
    start(BTL_BS);
    ASSERT_EQ(btl_w.cam_mode, 1);
    const int16_t round = btl_w.round;
    int32_t before[8];
    std::memcpy(before, btl_w.result, sizeof before);
    btl_view_reset(1);
    btl_view_reset(0);
    EXPECT_EQ(btl_w.round, round);
    EXPECT_EQ(std::memcmp(before, btl_w.result, sizeof before), 0);
    EXPECT_EQ(btl_w.cam_mode, 1);
    EXPECT_GE(run_out(), 0);
}

// The band is cleared to the fog colour; in the report phase the screen goes black around it and,
// after the one redrawn frame, black everywhere.
TEST_F(D3btl, TheBandIsDrawnAndTheReportPhaseIsBlack)
{
    struct Size { int w, h, top, bottom; };
    for (const Size z : {Size{1024, 768, 128, 640}, Size{800, 600, 100, 500}}) {
        if (z.w != w_) {
            TearDown();
            open(z.w, z.h);
        }
        start(BTL_SS);
        press_start();
        // Past the fade from black that opens the round's first shot; the weather's fog set
        // by the tick gives way to a plain blue.
        d3obj::pause(0);
        d3btl_tick(0);
        btl_cam_time_add(btl_w.cam_time + 0.6f);
        d3obj::set_fog(10, 100, 0.0f, 0.0f, 1.0f, 1.0f);
        ASSERT_EQ(paint(), 0);
        auto px = pixels();
        // The band's corners are drawn: the fog colour, or the sky where it reaches them.
        EXPECT_NE(at(px, 5, z.top + 2), 0u) << z.w;
        EXPECT_EQ(at(px, 5, z.bottom - 3), 0x0000FFu) << z.w;
        btl_cam_time_add(50.0f);
        timer();
        ASSERT_EQ(btl_w.cam_mode, 2);
        ASSERT_EQ(paint(), 0);
        px = pixels();
        // Behind the reports the screen is black, in the band and around it.
        EXPECT_EQ(at(px, z.w / 2, z.h / 2), 0u) << z.w;
        EXPECT_EQ(at(px, 5, z.top - 2), 0u) << z.w;
        EXPECT_EQ(at(px, 5, z.h - z.top + 1), 0u) << z.w;
        EXPECT_EQ(at(px, 5, z.top + 2), 0u) << z.w;
        EXPECT_EQ(at(px, 5, z.bottom - 3), 0u) << z.w;
        ASSERT_EQ(paint(), 0);
        px = pixels();
        EXPECT_EQ(at(px, z.w / 2, z.h / 2), 0u) << z.w;
        EXPECT_GE(run_out(), 0);
    }
}

// An air raid on a submarine division follows the boats under the sea: the band shows the sea
// from below through the blue veil, not a white sheet.
TEST_F(D3btl, AnAirRaidOnASubmarineDivisionSeenFromUnderTheSeaIsBlue)
{
    start(BTL_AD);
    press_start();
    ASSERT_EQ(btl_w.cam_mode, 1);
    for (int i = 0; i < 200 && btl_weat_position() != 1; ++i) {
        btl_cam_time_add(btl_w.cam_time + 0.25f);
        timer();
    }
    ASSERT_EQ(btl_weat_position(), 1) << "the camera never went under the sea";
    btl_cam_time_add(btl_w.cam_time + 0.6f);   // past the fade from black that opens the shot
    ASSERT_EQ(paint(), 0);
    const auto px = pixels();
    int white = 0, blue = 0, n = 0;
    for (int y = 132; y < 636; y += 8)
        for (int x = 4; x < 1020; x += 8) {
            const uint32_t c = at(px, x, y);
            const int r = int(c >> 16), g = int((c >> 8) & 255), b = int(c & 255);
            ++n;
            white += r > 200 && g > 200 && b > 200;
            blue += b > r + 20;
        }
    EXPECT_EQ(white, 0);
    EXPECT_GT(blue, n * 9 / 10);
    EXPECT_GE(run_out(), 0);
}

// The orders phase dims the whole screen by half through its own quad, whatever the scene drew
// last: under the sea the weather's bubbles once left a state that drew it as a white quarter.
TEST_F(D3btl, TheOrdersPhaseDimsTheScreenByHalfUnderTheSeaToo)
{
    const int weather = g_config[CFG_3DWEAT];
    g_config[CFG_3DWEAT] = 1;
    for (int kind : {BTL_DA, BTL_DD, BTL_SD}) {
        start(kind);
        for (int i = 0; i < 20; ++i) timer();
        ASSERT_EQ(btl_w.cam_mode, 0) << kind;
        ASSERT_EQ(paint(), 0);
        ColorF fog;
        d3obj::get_fog_color(&fog);
        const auto px = pixels();
        const uint32_t c = at(px, 5, 40);   // above the band: the cleared frame, then the fade
        const float want[3] = {fog.r * 127.5f, fog.g * 127.5f, fog.b * 127.5f};
        EXPECT_NEAR(float(c >> 16), want[0], 2.0f) << kind;
        EXPECT_NEAR(float((c >> 8) & 255), want[1], 2.0f) << kind;
        EXPECT_NEAR(float(c & 255), want[2], 2.0f) << kind;
        int white = 0;
        for (int y = 0; y < 768; y += 8)
            for (int x = 0; x < 1024; x += 8) {
                const uint32_t p = at(px, x, y);
                white += (p >> 16) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200;
            }
        EXPECT_EQ(white, 0) << kind;
        EXPECT_GE(run_out(), 0);
    }
    g_config[CFG_3DWEAT] = weather;
}

TEST_F(D3btl, FiftySeededWatchedBattlesEndWithNothingLeft)
{
    const int kinds[] = {BTL_SS, BTL_SA, BTL_AS, BTL_AA, BTL_BS, BTL_BA, BTL_MM, BTL_SB, BTL_AB, BTL_DD};
    for (int n = 0; n < 50; ++n) {
        const int kind = kinds[n % 10];
        world_.reset();
        world_.emplace();
        forces();
        seed_random(100 + n);
        start(kind);
        ASSERT_EQ(btl_w.running, 1) << n;
        ASSERT_GE(run_out(), 0) << n << " kind " << kind;
        EXPECT_EQ(btl_w.running, 0) << n;
        EXPECT_EQ(d3obj::get_mode(), 0) << n;
        EXPECT_EQ(objects(), 0) << n;
        EXPECT_EQ(spr::head(), nullptr) << n << " sprites left behind";
        EXPECT_GE(btl_w.round, 0) << n;
        for (int s = 0; s < 2; ++s) {
            EXPECT_GE(btl_get_side(s).loss_ratio, 0.0f) << n;
            EXPECT_LE(btl_get_side(s).loss_ratio, 1.0f) << n;
        }
    }
}

TEST_F(D3btl, TheOrderWindowGivesTheCurrentGroupItsCommandAndStartsTheRound)
{
    start(BTL_SS);
    ASSERT_TRUE(d3hud_order_shown());
    int groups = 0;
    for (int i = 0; i < d3side_slots(0); ++i) groups += d3side_group(0, i) != nullptr;
    ASSERT_GT(groups, 1);
    spr* next = d3hud_control(HUD_NEXT);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->flags & SPR_F_NOHIT);
    EXPECT_EQ(d3hud_group(), 0);
    click(next);
    const int second = d3hud_group();
    EXPECT_GT(second, 0);
    EXPECT_NE(d3side_group(0, second), nullptr);
    click(d3hud_control(HUD_PREV));
    EXPECT_EQ(d3hud_group(), 0);
    click(d3hud_control(HUD_PREV));   // below the first: the last group
    int last = 0;
    for (int i = 0; i < d3side_slots(0); ++i)
        if (d3side_group(0, i)) last = i;
    EXPECT_EQ(d3hud_group(), last);
    click(d3hud_control(HUD_NEXT));
    ASSERT_EQ(d3hud_group(), 0);
    // The wheel over the window: up the next group, down the previous.
    spr_dispatch_msg(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(160, 270));
    spr_dispatch_msg(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(d3hud_group(), second);
    spr_dispatch_msg(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    ASSERT_EQ(d3hud_group(), 0);
    // Command 1 for the first group only; the label is the record's.
    const cmn_rec* r = d3side_group_cmd(0, 0);
    ASSERT_NE(r, nullptr);
    ASSERT_GT(r->count, 1);
    EXPECT_STREQ(d3hud_control(HUD_CMD_TEXT0 + 1)->get_text(), r->cmd[1].label);
    spr* hidden = d3hud_control(HUD_CMD0 + r->count);
    if (r->count < CMN_CMD_MAX) EXPECT_TRUE(hidden->flags & SPR_F_NOHIT);
    click(d3hud_control(HUD_CMD0 + 1));
    EXPECT_EQ(d3hud_order(0), 1);
    EXPECT_EQ(d3hud_order(second), 0);
    // Fleet targets: every group aims at the opposing lead group, or its first group.
    EXPECT_EQ(d3hud_target_mode(BTL_SS), 1);
    const int t = d3hud_target(0);
    EXPECT_EQ(t, d3side_lead_group(1) >= 0 ? -1 : 0);
    press_start();
    EXPECT_EQ(btl_w.cam_mode, 1);
    EXPECT_FALSE(d3hud_order_shown());
    EXPECT_EQ(d3side_group(0, 0)->command(), 1);
    EXPECT_EQ(d3hud_order(0), -1);   // the arrays go with the window
    EXPECT_GE(run_out(), 0);
    EXPECT_EQ(spr::head(), nullptr) << "sprites left behind";
}

TEST_F(D3btl, AFleetOfOneDivisionHasNoPreviousOrNextAndTheWheelKeepsItsGroup)
{
    battle_world::divs(0, 1, {3}, 0, 40);
    btl_start(BTL_SS, btl_desc{0, 1, nullptr, BSRC_TF}, desc(BU_FLEET, 1));
    ASSERT_TRUE(d3hud_order_shown());
    int groups = 0;
    for (int i = 0; i < d3side_slots(0); ++i) groups += d3side_group(0, i) != nullptr;
    ASSERT_EQ(groups, 1);
    EXPECT_TRUE(d3hud_control(HUD_PREV)->flags & SPR_F_NOHIT);
    EXPECT_TRUE(d3hud_control(HUD_NEXT)->flags & SPR_F_NOHIT);
    const int g = d3hud_group();
    const spr* start_btn = d3hud_control(HUD_START);
    spr_dispatch_msg(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(int(start_btn->x) + 10, int(start_btn->y) - 40));
    spr_dispatch_msg(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    spr_dispatch_msg(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(d3hud_group(), g);
    EXPECT_EQ(d3hud_next_group(1), g);
    EXPECT_GE(run_out(), 0);
}

TEST_F(D3btl, LandCombatOrdersAllEightGroupsAtOnce)
{
    start(BTL_MM);
    if (btl_w.cam_mode != 0) GTEST_SKIP() << "a side at zero strength fights automatically";
    ASSERT_TRUE(d3hud_order_shown());
    EXPECT_TRUE(d3hud_control(HUD_NEXT)->flags & SPR_F_NOHIT);
    EXPECT_TRUE(d3hud_control(HUD_SEL_FRAME)->flags & SPR_F_NOHIT);
    const cmn_rec* r = d3side_group_cmd(0, 0);
    ASSERT_NE(r, nullptr);
    ASSERT_GT(r->count, 1);
    click(d3hud_control(HUD_CMD0 + 1));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d3hud_order(i), 1) << i;
    EXPECT_EQ(d3hud_order(8), 0);
    EXPECT_GE(run_out(), 0);
}

TEST_F(D3btl, TheTopBarKeysToggleTheOverviewAndSkipTheAnimation)
{
    start(BTL_SS);
    ASSERT_EQ(paint(), 0);   // the first frame builds the bars
    ASSERT_NE(d3hud_view_button(), nullptr);
    EXPECT_TRUE(d3hud_overview());
    key(9);
    EXPECT_FALSE(d3hud_overview());
    click(d3hud_view_button());
    EXPECT_TRUE(d3hud_overview());
    press_start();
    ASSERT_EQ(btl_w.cam_mode, 1);
    d3obj::pause(0);
    d3btl_tick(0);
    ASSERT_FALSE(d3cam_skipping());
    key(27);
    EXPECT_TRUE(d3cam_skipping());
    EXPECT_FLOAT_EQ(d3cam_short_ramp(), 0.0f);   // the fade to black starts
    EXPECT_GE(run_out(), 0);
}

TEST_F(D3btl, TheOverviewAlwaysShowsInTheOrdersPhaseAndFollowsTheToggleInTheBattlePhase)
{
    start(BTL_SS);
    paint();
    EXPECT_TRUE(d3hud_overview_shown());
    ASSERT_NE(d3hud_marker(0, 0), nullptr);
    EXPECT_FALSE(d3hud_marker(0, 0)->flags & SPR_F_NOHIT);   // clickable while ordering
    d3hud_toggle_view();
    paint();
    EXPECT_TRUE(d3hud_overview_shown());
    press_start();
    paint();
    EXPECT_FALSE(d3hud_overview_shown());
    d3hud_toggle_view();
    paint();
    EXPECT_TRUE(d3hud_overview_shown());
    EXPECT_TRUE(d3hud_marker(0, 0)->flags & SPR_F_NOHIT);
    // Base battles have no markers: the base is seen from above in the overview's rectangle.
    EXPECT_GE(run_out(), 0);
    start(BTL_SB);
    ASSERT_EQ(btl_w.cam_mode, 0);
    d3obj::set_fog(10, 100, 0.0f, 0.0f, 1.0f, 1.0f);
    const int before = d3hud_base_view_draws();
    paint();
    EXPECT_FALSE(d3hud_overview_shown());
    EXPECT_EQ(d3hud_base_view_draws(), before + 1);
    const auto px = pixels();
    EXPECT_NE(at(px, 700, 384), at(px, 1010, 384));   // the view from above lies over the band
    EXPECT_EQ(at(px, 1010, 384), at(px, 20, 384));    // the band on either side of it, at one height
    EXPECT_GE(run_out(), 0);
}

TEST_F(D3btl, TheLastReportSeenFromTheOrderWindowReturnsToItWithoutJudging)
{
    start(BTL_SS);
    EXPECT_TRUE(d3hud_control(HUD_REPORT)->flags & SPR_F_NOHIT);   // no round yet
    press_start();
    btl_cam_time_add(50.0f);
    timer();
    ASSERT_EQ(btl_w.cam_mode, 2);
    press_ok();
    if (btl_w.cam_mode == 3) GTEST_SKIP() << "the battle ended in one round";
    ASSERT_EQ(btl_w.cam_mode, 0);
    timer();   // the reports close, the order window opens
    EXPECT_FALSE(d3rep_shown());
    ASSERT_TRUE(d3hud_order_shown());
    const int16_t round = btl_w.round;
    click(d3hud_control(HUD_REPORT));
    EXPECT_EQ(btl_w.cam_flag, 1);
    EXPECT_FALSE(d3hud_order_shown());
    EXPECT_TRUE(d3rep_shown());
    press_ok();
    EXPECT_EQ(btl_w.cam_flag, 0);
    EXPECT_EQ(btl_w.cam_mode, 0);
    EXPECT_EQ(btl_w.round, round);
    EXPECT_TRUE(d3hud_order_shown());
    EXPECT_GE(run_out(), 0);
}

// Report cells by group * 10000 + column * 100 + row.
TEST_F(D3btl, TheFleetReportsListTheSidesAndTheirPagesAndWaveTheirFlags)
{
    start(BTL_SS);
    press_start();
    btl_cam_time_add(50.0f);
    timer();
    ASSERT_TRUE(d3rep_shown());
    EXPECT_EQ(d3rep_kind_of(0), REP_SEA);
    for (int side = 0; side < 2; ++side) {
        btl& b = btl_get_side(side);
        EXPECT_STREQ(d3rep_cell_text(side, 10000), b.get_name()) << side;
        // The grid's last row and column: every ship of the page in every state.
        char all[16];
        std::snprintf(all, sizeof all, "%d", b.cnt_ship(BTL_ALL));
        EXPECT_STREQ(d3rep_cell_text(side, 50513), all) << side;
        const ship* first = get_ship(side, b.get_ship(-1, 0, nullptr));
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(d3rep_cell_text(side, 30300), first->name) << side;
    }
    // The second division's page.
    spr* page = d3rep_cell(0, 20002);
    ASSERT_NE(page, nullptr);
    click(page);
    char div1[16];
    std::snprintf(div1, sizeof div1, "%d", btl_get_side(0).cnt_ship(1));
    EXPECT_STREQ(d3rep_cell_text(0, 50513), div1);
    EXPECT_STREQ(d3rep_cell(0, 50513)->get_text(), div1);   // the cell was refreshed
    // The header flag: 64 x 64 cells, frame 0-7, two rows a nation (Japan row 0, the Allies row 1).
    spr* f0 = d3rep_cell(0, 80000);
    spr* f1 = d3rep_cell(1, 80000);
    ASSERT_NE(f0, nullptr);
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->src.top, 128);
    for (int i = 0; i < 5; ++i) spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
    EXPECT_EQ(f0->src.left, 64);
    EXPECT_EQ(f0->src.top, 64);
    for (int i = 0; i < 3; ++i) spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
    EXPECT_EQ(f0->src.left, 0);
    EXPECT_EQ(f0->src.top, 0);
    EXPECT_GE(run_out(), 0);
}

TEST_F(D3btl, GroupNamesTargetModesAndReportPlaces)
{
    start(BTL_SS);
    struct Name { int slot; const char* text; };
    for (const Name n : {Name{0, "第戦隊だ"}, Name{1, "第支援隊だ"}, Name{2, "第航空戦隊だ"}, Name{3, "第輸送隊だ"},
                         Name{4, "第補給隊だ"}})
        EXPECT_STREQ(d3btl_group_name(0, n.slot, "第", "だ"), n.text);
    EXPECT_EQ(d3btl_group_name(0, 5, "", ""), nullptr);
    const int modes[BTL_KIND_N] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 0, 0, 0};
    for (int k = 0; k < BTL_KIND_N; ++k) EXPECT_EQ(d3hud_target_mode(k), modes[k]) << k;
    press_start();
    EXPECT_GE(run_out(), 0);
    // Land and submarine groups are numbered from 1.
    start(BTL_DD);
    EXPECT_STREQ(d3btl_group_name(0, 2, "", ""), "集団3");
    EXPECT_GE(run_out(), 0);
    // Bombarding the factories: the fleet report moves down 92, the small factory report sits
    // at x 300, y 476.
    start(BTL_SB);
    d3btl_set_base_target(0);
    int x = -1, y = -1;
    d3rep_place(0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 92);
    d3rep_place(1, &x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 476);
    EXPECT_EQ(d3rep_kind_of(1), REP_BASE_FA);
    d3btl_set_base_target(-1);
    d3rep_place(1, &x, &y);
    EXPECT_EQ(y, 384);
    EXPECT_EQ(d3rep_kind_of(1), REP_BASE_A);
    EXPECT_GE(run_out(), 0);
    // The weather names; a code outside 0-8 shows an empty cell.
    EXPECT_STREQ(d3rep_weather_name(0), "晴天");
    EXPECT_STREQ(d3rep_weather_name(8), "しけ");
    EXPECT_STREQ(d3rep_weather_name(9), "");
    EXPECT_STREQ(d3rep_weather_name(-1), "");
}

}  // namespace

namespace {

// The units of a watched battle's groups are weapon models placed along their command's scene
// in the group's formation; after 40 seconds a destroyed unit plays the record's break motion.
TEST_F(D3btl, GroupUnitsFollowTheirSceneAndBreakWhenDestroyed)
{
    for (int side = 0; side < 2; ++side) scdd_data[side][0].model = 3;  // the warships' model
    start(BTL_SS);
    press_start();
    ASSERT_EQ(btl_w.cam_mode, 1);
    d3grp* g = d3side_group(0, 0);
    ASSERT_NE(g, nullptr);
    int n = 0;
    d3obj* const* units = g->units(&n);
    ASSERT_NE(units, nullptr);
    ASSERT_GT(n, 0);
    int with_model = 0;
    for (int i = 0; i < n; ++i) with_model += units[i] && units[i]->get_model() ? 1 : 0;
    EXPECT_EQ(with_model, n);
    auto centre = [&](float t) {
        btl_cam_time_add(t);
        timer();
        float m[16];
        g->world_matrix(m, -1);
        return std::array<float, 3>{m[12], m[13], m[14]};
    };
    const auto a = centre(5.0f), b = centre(20.0f);
    EXPECT_NE(a, b);  // under way along the scene
    float u0[16], u1[16];
    g->world_matrix(u0, 0);
    g->world_matrix(u1, n > 1 ? 1 : 0);
    if (n > 1) EXPECT_NE(std::memcmp(u0, u1, sizeof u0), 0);  // each unit its own place
    ASSERT_LT(g->mark_unit(g->ids()[0], 1, 4), n);
    centre(41.0f);
    char brk[9] = {};
    std::memcpy(brk, g->record()->brk, sizeof g->record()->brk);
    const char* playing = d3obj::motion_name(units[0]);
    ASSERT_NE(playing, nullptr);
    EXPECT_STRCASEEQ(playing, brk);
    EXPECT_GE(run_out(), 0);
}

}  // namespace
