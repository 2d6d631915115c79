// The developer panel over the sample scenario: opened and closed, its switches clicked in the
// real window, dragged and reopened at its place, and its two dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/think_route.h"
#include "battle/battle_exec.h"
#include "map/debug_panel.h"
#include "map/map_tiles.h"
#include "tests/map/info_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Runs the panel over the scenario that InfoUi sets up. The panel's offset, the skip mode and the
// overlay flags are globals that outlive a test, so they are put back around each one.
class DebugPanel : public InfoUi {
protected:
    void SetUp() override
    {
        InfoUi::SetUp();
        // The offsets count from the right and bottom edges of the 800 x 600 screen: -270 puts the
        // panel at (530, 330).
        debug_panel_x = debug_panel_y = -270;
        debug_set_skip_mode(0);
    }
    void TearDown() override
    {
        // The panel goes first, while the window and game record under it still stand. The
        // developer mode flag is missing here because InfoUi::TearDown clears it.
        debug_panel_close();
        debug_set_skip_mode(0);
        map_landmap_overlay = 0;
        weather_edit_flag = 0;
        g_debug_outline = 0;
        InfoUi::TearDown();
    }
    // The panel must be open. Control places are relative to its corner, and click_in gets the
    // panel along with the place for that reason.
    void press_ctrl(int c)
    {
        const dp_place p = debug_ctrl_place(c);
        click_in(debug_panel(), soumenu_place{p.x, p.y, p.w, p.h});
    }
    // Finds the control's drawn record and returns its sprite's first colour. A user value alone
    // is not enough: the record must also have a callback and a sprite and start at the control's
    // x. The table ends at a record whose order is 0. With no match the result is a default
    // ColorF, so a colour check should not rely on that value.
    static ColorF colour_of(int c)
    {
        for (ctrl_rec* r = debug_panel()->table; r && r->order; ++r)
            if (r->user == c && r->callback && r->sprite && int(r->x) == debug_ctrl_place(c).x) return r->sprite->colors[0];
        return ColorF{};
    }
};

// Adding 0.5 rounds to the nearest step, so a channel stored as 128 / 255 still reads 128 if the
// product falls just below it. Alpha is not compared.
bool same(ColorF c, int r, int g, int b)
{
    return int(c.r * 255 + 0.5f) == r && int(c.g * 255 + 0.5f) == g && int(c.b * 255 + 0.5f) == b;
}

}  // namespace

TEST_F(DebugPanel, ToggleOpensAtTheSavedOffsetAndTheCloseControlShutsIt)
{
    EXPECT_EQ(debug_panel_toggle(), 0);
    panel* p = debug_panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(gm->h.dev_panel, 1);
    EXPECT_EQ(p->priority, 300);
    EXPECT_EQ(int(p->x), 800 - 270);
    EXPECT_EQ(int(p->y), 600 - 270);
    EXPECT_EQ(debug_ctrl_text(DP_CLOSE), "Press M to open/close");
    EXPECT_EQ(debug_ctrl_text(DP_TEXT), "文字列");
    EXPECT_EQ(debug_ctrl_text(DP_COORD), "mapx 16000 mapy 6000");
    debug_panel_toggle();
    EXPECT_EQ(debug_panel(), nullptr);
    EXPECT_EQ(gm->h.dev_panel, 0);
    debug_panel_toggle();
    // The close control has to leave the same state as the toggle: no panel, and the open mark in
    // the game record cleared.
    press_ctrl(DP_CLOSE);
    EXPECT_EQ(debug_panel(), nullptr);
    EXPECT_EQ(gm->h.dev_panel, 0);
}

TEST_F(DebugPanel, SkipModeStepsThroughBattlesAndPlanningAndBackToNone)
{
    debug_panel_open();
    struct Case {
        const char* text;
        int r, g, b, battles, planning;
    } const cases[] = {
        {"戦闘省略", 0, 255, 0, 1, 0},
        {"思考省略", 255, 0, 0, 0, 1},
        {"思考戦闘", 255, 255, 0, 1, 1},
        {"省略なし", 128, 128, 128, 0, 0},
    };
    EXPECT_EQ(debug_ctrl_text(DP_SKIP), "省略なし");
    // The order of the cases matters, since each click starts from the mode the last one left. The
    // fourth click returns to the starting label with both skip flags at 0.
    for (const Case& c : cases) {
        press_ctrl(DP_SKIP);
        EXPECT_EQ(debug_ctrl_text(DP_SKIP), c.text);
        EXPECT_TRUE(same(colour_of(DP_SKIP), c.r, c.g, c.b)) << c.text;
        EXPECT_EQ(btl_skip, c.battles) << c.text;
        EXPECT_EQ(think_skip, c.planning) << c.text;
    }
}

TEST_F(DebugPanel, SwitchesActOnTheMap)
{
    debug_panel_open();
    gm->h.map_disp_mode = 0;
    map_set_disp_mode(0);
    // Map mode: 拡大 -> 広域 ... the next mode each click, and its name.
    press_ctrl(DP_MODE);
    EXPECT_EQ(gm->h.map_disp_mode, 1);
    EXPECT_EQ(debug_ctrl_text(DP_MODE), "広域");
    // Land overlay and weather edit: on in green, off again.
    press_ctrl(DP_LAND);
    EXPECT_EQ(map_landmap_overlay, 1);
    EXPECT_TRUE(same(colour_of(DP_LAND), 0, 255, 0));
    press_ctrl(DP_LAND);
    EXPECT_EQ(map_landmap_overlay, 0);
    // Counts the full-screen, half-transparent green boxes in the sprite list. Looking for the
    // sprite itself shows that switching off removes the tint as well as clearing the flag.
    auto green_boxes = [] {
        int n = 0;
        for (spr* s = spr::head(); s; s = s->next)
            n += s->kind == BOX && s->priority == 9 && s->w == 800 && s->h == 600 && same(s->colors[0], 0, 255, 0) &&
                 int(s->colors[0].a * 255 + 0.5f) == 127;
        return n;
    };
    press_ctrl(DP_WEATHER);
    EXPECT_EQ(weather_edit_flag, 1);
    EXPECT_EQ(green_boxes(), 1);
    press_ctrl(DP_WEATHER);
    EXPECT_EQ(weather_edit_flag, 0);
    EXPECT_EQ(green_boxes(), 0);
    // The guide box: developer mode and the outline flag together, shown magenta.
    press_ctrl(DP_GUIDE);
    EXPECT_EQ(g_developer_mode, 1);
    EXPECT_EQ(g_debug_outline, 1);
    EXPECT_TRUE(same(colour_of(DP_GUIDE), 255, 0, 255));
    press_ctrl(DP_GUIDE);
    EXPECT_EQ(g_developer_mode, 0);
    EXPECT_EQ(g_debug_outline, 0);
    // Coordinates follow the scroll centre.
    g_map.cx = 1234, g_map.cy = 567;
    // The centre was changed directly and not by a click, so the panel needs a tick before its
    // text is read.
    ticks(1);
    drain();
    EXPECT_EQ(debug_ctrl_text(DP_COORD), "mapx 1234 mapy 567");
}

TEST_F(DebugPanel, DraggedToTheTopLeftKeepsItsOffsetOverReopening)
{
    debug_panel_toggle();
    panel* p = debug_panel();
    ASSERT_NE(p, nullptr);
    // The grab point lies 4 pixels inside the panel's corner. Dropped at (2, 2), the corner would
    // fall on (-2, -2); the expected 0 shows that the panel stops at the screen edge. The saved
    // offsets are then 0 - 800 and 0 - 600.
    const int gx = int(p->x) + 4, gy = int(p->y) + 4;
    move(gx, gy);
    down(gx, gy);
    move(200, 100);
    move(2, 2);
    up(2, 2);
    drain();
    EXPECT_EQ(int(p->x), 0);
    EXPECT_EQ(int(p->y), 0);
    EXPECT_EQ(debug_panel_x, -800);
    EXPECT_EQ(debug_panel_y, -600);
    EXPECT_EQ(gm->h.dev_x, -800);
    EXPECT_EQ(gm->h.dev_y, -600);
    // The game record says it was open: the main screen brings it back there.
    mainscr_close();
    EXPECT_EQ(debug_panel(), nullptr);
    // Putting the globals back to their defaults leaves the game record as the source of the old
    // place when the screen reopens.
    debug_panel_x = debug_panel_y = -270;
    mainscr_open();
    ASSERT_NE(debug_panel(), nullptr);
    EXPECT_EQ(int(debug_panel()->x), 0);
    EXPECT_EQ(int(debug_panel()->y), 0);
}

TEST_F(DebugPanel, FleetOrderDumpNamesBasesOnlyForBaseActionsAndValidNumbers)
{
    // Everything is zeroed so that unused slots give a known line, "(0)/(0) : none[0]".
    std::memset(gm->tf_think_flg, 0, sizeof gm->tf_think_flg);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i) std::memset(static_cast<void*>(&tf_data[s][i]), 0, sizeof(tf));
    std::snprintf(tf_data[0][0].name, sizeof tf_data[0][0].name, "第一艦隊");
    tf_data[0][0].use = 1;
    std::memset(tf_data[1][0].name, 'A', sizeof tf_data[1][0].name);  // no terminator
    tf_data[1][0].use = 0;
    gm->tf_think_flg[0] = think_flg{TA_AIRATK, 5, 0};
    gm->tf_think_flg[1] = think_flg{TA_AIRATK, 250, 0};   // not a base
    gm->tf_think_flg[2] = think_flg{TA_FLYNG, 7, 0};       // a number for this action
    gm->tf_think_flg[3] = think_flg{TA_RETBS, 203, 0};
    // One byte more than is copied, so the zero fill always ends the string. The 21 bytes match
    // the length at which the dump cuts names, as the unterminated row of A shows.
    char b5[22] = {}, b203[22] = {};
    std::memcpy(b5, gm->bs[5].get_name(), 21);
    std::memcpy(b203, gm->bs[203].get_name(), 21);
    LogCapture log;
    const std::string t = think_flag_dump();
    std::vector<std::string> lines;
    // Only text that ends in a newline becomes a line; a tail without one would not be counted.
    for (size_t a = 0, b; (b = t.find('\n', a)) != std::string::npos; a = b + 1) lines.push_back(t.substr(a, b - a));
    ASSERT_EQ(lines.size(), 15u);
    const std::string a21(21, 'A');
    EXPECT_EQ(lines[0], "第一艦隊(1)/" + a21 + "(0) : AIRATK[" + b5 + "]");
    EXPECT_EQ(lines[1], "(0)/(0) : AIRATK[250]");
    EXPECT_EQ(lines[2], "(0)/(0) : FLYNG[7]");
    EXPECT_EQ(lines[3], std::string("(0)/(0) : RETBS[") + b203 + "]");
    EXPECT_EQ(lines[4], "(0)/(0) : none[0]");
    EXPECT_TRUE(log.has("!" + t.substr(0, 20)));
}

TEST_F(DebugPanel, OffshoreCheckTitlesItsMapAndWalksEveryStep)
{
    struct Case {
        int variant;
        const char* title;
    } const cases[] = {{2, "[西海岸マップ：問題のある沖合い座標]\n"},
                       {3, "[統合マップ：問題のある沖合い座標]\n"},
                       {0, "[その他マップ：問題のある沖合い座標]\n"}};
    for (const Case& c : cases) {
        gm->h.scn_mode = uint8_t(c.variant);
        const std::string t = offshore_check();
        EXPECT_EQ(t.rfind(c.title, 0), 0u) << c.variant;
        int rows = 0, cols = 0;
        ai_offshore_dims(&rows, &cols);
        int steps = 0;
        // Steps one byte past each hit, so the same marker is not found twice. The count must
        // equal the number of rows in the offshore table.
        for (size_t at = 0; (at = t.find("●step", at)) != std::string::npos; ++at) ++steps;
        EXPECT_EQ(steps, rows) << c.variant;
        // Every other line names a far offshore point or a leg over land.
        size_t a = t.find('\n') + 1;
        for (size_t b; (b = t.find('\n', a)) != std::string::npos; a = b + 1) {
            const std::string l = t.substr(a, b - a);
            // The prefix test comes before back(), so back() is not called on an empty line.
            const bool ok = l.rfind("●step", 0) == 0 || (l.rfind("  ", 0) == 0 && l.back() == 'm') ||
                            (l.rfind("陸!", 0) == 0 && l.find("番目") != std::string::npos);
            EXPECT_TRUE(ok) << l;
        }
    }
}

TEST_F(DebugPanel, ShipbuildingFactorIsTypedOnTheKeypad)
{
    debug_panel_open();
    EXPECT_EQ(debug_ctrl_text(DP_LIST0), "造船x1");
    EXPECT_EQ(debug_ctrl_text(DP_LIST1), "命令ﾁｪｷ");
    EXPECT_EQ(debug_ctrl_text(DP_LIST2), "list2");
    // The keys are posted from the WM_USER hook, and that message is queued behind the click, so
    // they come after it. Backspace removes the present 1, then 3 and Enter give the new factor.
    uitest::g_on_user = [&](WPARAM) {
        post(WM_CHAR, 8, 0);
        post(WM_CHAR, '3', 0);
        post(WM_CHAR, 13, 0);
    };
    const dp_place r = debug_ctrl_place(DP_LIST0);
    const int x = int(debug_panel()->x) + r.x + r.w / 2, y = int(debug_panel()->y) + r.y + r.h / 2;
    move(x, y);
    down(x, y);
    up(x, y);
    post(WM_USER, 0, 0);
    drain();
    EXPECT_EQ(debug_ship_factor, 3);
    EXPECT_EQ(debug_ctrl_text(DP_LIST0), "造船x3");
    // The fixture does not restore this factor, so the test does it itself.
    debug_ship_factor = 1;
}
