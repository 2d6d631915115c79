// The game options screen over the sample scenario: shown from the command menu and dismissed by
// any click, editable before a new game, and the officer block as the save file carries it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/main_wnd.h"
#include "map/env.h"
#include "officer.h"
#include "tests/map/info_fixture.h"
#include "tests/support/log_capture.h"

namespace {

class Options : public InfoUi {
protected:
    // The editable form runs only in the game's window.
    void SetUp() override
    {
        InfoUi::SetUp();
        SetMainWindow(wnd);
    }
    void TearDown() override
    {
        options_close();
        SetMainWindow(nullptr);
        InfoUi::TearDown();
    }
    // The button sprite of row r, value k.
    static spr* button(int row, int k)
    {
        for (ctrl_rec* r = options_panel()->table; r && r->order; ++r)
            if (r->callback && r->kind == IMG && r->user == (row | k << 8) && r->w == 104) return r->sprite;
        return nullptr;
    }
    static spr* field(int k)
    {
        for (ctrl_rec* r = options_panel()->table; r && r->order; ++r)
            if (r->kind == STR && r->user == (0x10000 | k)) return r->sprite;
        return nullptr;
    }
    // A click on a place of the options panel as it stands at (x, y) on the screen.
    void press(int x, int y, opt_place p) { click(x + p.x + p.w / 2, y + p.y + p.h / 2); }
    // The row that shows an option.
    static int row_of(int option)
    {
        for (int r = 0; r < OPT_ROWS; ++r)
            if (options_row_option(r) == option) return r;
        return -1;
    }
};

}  // namespace

TEST_F(Options, NewGameDefaultsHaveWeatherSearchAndSupplyOff)
{
    gmdata* g = new gmdata;
    env_default(g);
    const int32_t want[GM_OPTION_N] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(g->h.option, want, sizeof want), 0);
    EXPECT_EQ(g->h.option[5], 0);
    EXPECT_EQ(g->h.option[9], 0);
    EXPECT_EQ(g->h.option[10], 0);
    delete g;
}

TEST_F(Options, CommandMenuShowsTheOptionsAndAnyClickClosesWithoutAChange)
{
    gm->h.option[9] = 1;
    gm->h.option[13] = 6;
    gm->h.option[15] = 12;
    const info_snapshot before = info_snapshot::take();
    choose(SM_COMMAND, 5);
    panel* p = options_panel();
    ASSERT_NE(p, nullptr);
    // Centred in the 800 x 600 view, one priority above the popup's row.
    EXPECT_EQ(p->priority, 121);
    EXPECT_EQ(int(p->x), 125);
    EXPECT_EQ(int(p->y), -32);
    // The side-0 picture from its row 86.
    EXPECT_STREQ(p->bg->image_path, "gra/start/kankyo01.bmp");
    EXPECT_EQ(p->bg->src.top, 86);
    EXPECT_EQ(p->bg->src.bottom, 86 + OPTIONS_H);
    // The pressed face (x 208) on the buttons of the game's values only.
    struct Case {
        int option, pressed;
    } const cases[] = {{0, 0}, {1, 0}, {2, 2}, {4, 2}, {5, 1}, {9, 0}, {10, 1}, {11, 0}, {13, 1}};
    for (const Case& c : cases) {
        const int r = row_of(c.option);
        int v[3];
        const int n = options_row_values(r, 0, v);
        for (int k = 0; k < n; ++k) {
            spr* b = button(r, k);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->src.left, k == c.pressed ? 208 : 0) << c.option << " " << k;
        }
    }
    EXPECT_EQ(text_of(field(1)), "+12");
    EXPECT_EQ(text_of(field(0)), "+0");
    // A click on a button reaches the catcher: the screen closes and nothing is stored.
    const int x = int(p->x), y = int(p->y);
    press(x, y, options_button_place(row_of(9), 1));
    drain();
    EXPECT_EQ(options_panel(), nullptr);
    EXPECT_EQ(options_is_open(), 0);
    EXPECT_TRUE(info_snapshot::take() == before);
    // A second opening and a click in an empty corner.
    choose(SM_COMMAND, 5);
    ASSERT_NE(options_panel(), nullptr);
    click(x + 540, y + 600);
    drain();
    EXPECT_EQ(options_panel(), nullptr);
    EXPECT_TRUE(info_snapshot::take() == before);
}

TEST_F(Options, SideOneOffersFiveToThreeTechnologiesOnItsOwnPicture)
{
    gm->h.side = 1;
    gm->h.option[4] = 4;
    options_open(200, 0, 0);
    ASSERT_NE(options_panel(), nullptr);
    EXPECT_STREQ(options_panel()->bg->image_path, "gra/start/kankyo01us.bmp");
    const int r = row_of(4);
    int v[3];
    ASSERT_EQ(options_row_values(r, 1, v), 3);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 4);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(button(r, 1)->src.left, 208);
    ASSERT_EQ(options_row_values(r, 0, v), 3);
    EXPECT_EQ(v[0], 3);
    // Rows in their places; option 6 is not shown.
    const int ys[OPT_ROWS] = {42, 74, 106, 138, 170, 202, 234, 266, 298, 330, 362, 394, 490};
    for (int k = 0; k < OPT_ROWS; ++k) {
        EXPECT_EQ(options_row_y(k), ys[k]);
        EXPECT_NE(options_row_option(k), 6);
    }
}

TEST_F(Options, EditableFormStoresTheChosenValuesOnOk)
{
    // Centred on the screen: (125, -32).
    const int x = 125, y = -32;
    press(x, y, options_button_place(row_of(9), 0));   // weather on
    press(x, y, options_button_place(row_of(10), 0));  // search on
    press(x, y, options_button_place(row_of(5), 0));   // supply on
    press(x, y, options_button_place(row_of(13), 2));  // 3
    press(x, y, options_field_place(2));               // fighters: the keypad
    post(WM_CHAR, '4', 0);
    post(WM_CHAR, '2', 0);
    post(WM_CHAR, 13, 0);
    press(x, y, options_exit_place(0));
    int32_t want[GM_OPTION_N];
    std::memcpy(want, gm->h.option, sizeof want);
    want[9] = want[10] = want[5] = 1;
    want[13] = 3;
    want[16] = 42;
    EXPECT_EQ(options_edit(200), 1);
    EXPECT_EQ(options_panel(), nullptr);
    EXPECT_EQ(std::memcmp(gm->h.option, want, sizeof want), 0);
}

TEST_F(Options, EditableFormCancelledKeepsTheGameRecord)
{
    const int x = 125, y = -32;
    const info_snapshot before = info_snapshot::take();
    press(x, y, options_button_place(row_of(9), 0));
    press(x, y, options_button_place(row_of(0), 1));
    press(x, y, options_exit_place(1));
    EXPECT_EQ(options_edit(200), 2);
    EXPECT_EQ(options_panel(), nullptr);
    EXPECT_TRUE(info_snapshot::take() == before);
}

TEST_F(Options, OfficerBlockRoundTripsPoolFirstIn2452Bytes)
{
    officer_blk b{};
    b.pool = 12345;
    for (int i = 0; i < BS_N; ++i) {
        b.bs[i].w0 = i;
        b.bs[i].num = 1000 + i;
        b.bs[i].max = 2000 + i;
    }
    std::vector<uint8_t> out = {0xAB};
    WriteOfficer(out, b);
    ASSERT_EQ(out.size(), 1u + 2452u);
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, out.data() + 1 + at, 4);
        return v;
    };
    EXPECT_EQ(i32(0), 12345);
    EXPECT_EQ(i32(4 + 12 * 7 + 4), 1007);   // count at +4
    EXPECT_EQ(i32(4 + 12 * 203 + 8), 2203); // maximum at +8
    officer_blk back{};
    EXPECT_EQ(ReadOfficer(out.data() + 1, out.size() - 1, &back), 1);
    EXPECT_EQ(std::memcmp(&back, &b, sizeof b), 0);
    // A short block reads nothing and says so.
    LogCapture log;
    officer_blk kept{};
    kept.pool = 7;
    EXPECT_EQ(ReadOfficer(out.data() + 1, 2451, &kept), 0);
    EXPECT_EQ(kept.pool, 7);
    EXPECT_EQ(kept.bs[0].num, 0);
    EXPECT_TRUE(log.has("!ReadOfficer: 2451 of 2452 bytes\n"));
    officer.pool = 9;
    officer.bs[3].num = 4;
    officer_clear();
    EXPECT_EQ(officer.pool, 0);
    EXPECT_EQ(officer.bs[3].num, 0);
}
