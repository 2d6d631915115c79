// The technology exchange in the real window: points chosen on the keypad within their limit,
// OK turning them into gains, Cancel restoring the levels; and the gain rules themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "data/rnd.h"
#include "data/scn_event.h"
#include "engine/main_wnd.h"
#include "map/tech_select.h"
#include "tests/map/info_fixture.h"

namespace {

class Tech : public InfoUi {
protected:
    void SetUp() override
    {
        InfoUi::SetUp();
        SetMainWindow(wnd);
        rnd_script_clear();
        gDiploEvent.last_change = gDiploEvent.last_tech = 0;
    }
    void TearDown() override
    {
        rnd_script_clear();
        SetMainWindow(nullptr);
        InfoUi::TearDown();
    }
    static event_rec mission(int offered, std::initializer_list<std::pair<int, int>> gains)
    {
        event_rec r{};
        r.val = uint16_t(offered);
        for (const auto& g : gains) r.tec[g.first] = int16_t(g.second);
        std::snprintf(r.text, sizeof r.text, "技術交換");
        return r;
    }
    // Clicks at a place of the dialog, centred on the 800 x 600 screen.
    void press(tech_place p)
    {
        click((800 - TECH_W) / 2 + p.x + p.w / 2, (600 - TECH_H) / 2 + p.y + p.h / 2);
    }
    // The row, then the keypad's Max and Enter.
    void choose_max(int t)
    {
        press(tech_row_place(t));
        post(WM_CHAR, '~', 0);
        post(WM_CHAR, 13, 0);
    }
    // Runs the dialog; look() is called while it is open after the queued input, then the
    // remaining clicks (finish) are posted.
    int run(const event_rec& ev, const std::function<void()>& look, const std::function<void()>& finish)
    {
        uitest::g_on_user = [&](WPARAM) {
            if (!tech_panel()) return;
            look();
            finish();
        };
        post(WM_USER, 0, 0);
        const int r = tech_select_run(200, &ev);
        uitest::g_on_user = nullptr;
        return r;
    }
};

}  // namespace

TEST_F(Tech, PointsAreLimitedToTheLevelAndTenAndCancelRestoresEverything)
{
    struct Case {
        int level, want;
    } const cases[] = {{3, 3}, {25, 10}, {10, 10}, {0, 0}};
    for (const Case& c : cases) {
        gm->tec.level[0][2] = int16_t(c.level);
        gm->tec.flag[0][2] = 1;
        const info_snapshot before = info_snapshot::take();
        const event_rec ev = mission(2, {{2, 5}});
        choose_max(2);
        int points = -1, level = -1;
        const int r = run(
            ev, [&] { points = tech_points(), level = gm->tec.level[0][2]; }, [&] { press(tech_button_place(1)); });
        EXPECT_EQ(points, c.want) << c.level;
        EXPECT_EQ(level, c.level - c.want) << c.level;
        EXPECT_EQ(r, -1);
        EXPECT_EQ(tech_panel(), nullptr);
        EXPECT_TRUE(info_snapshot::take() == before) << c.level;
    }
}

TEST_F(Tech, OkIsIgnoredAtZeroPointsAndOnlyTheOfferedRowCanBeChosen)
{
    gm->tec.level[0][0] = 50;
    gm->tec.level[0][6] = 50;
    gm->tec.level[0][3] = 50;
    struct Case {
        int side, offered, row;
        bool choosable;
    } const cases[] = {
        {0, 0, 1, false},  // not the offered row
        {0, 6, 6, false},  // 核 is never given by side 0
        {1, 3, 3, false},  // nor 人造石油 by side 1
        {0, 9, 0, false},  // an offer outside 0-6: no row at all
        {0, 3, 3, true},
    };
    for (const Case& c : cases) {
        gm->h.side = c.side;
        gm->tec.level[1][3] = gm->tec.level[0][3];
        const event_rec ev = mission(c.offered, {{0, 1}});
        press(tech_button_place(0));  // OK: refused at 0 points
        choose_max(c.row);
        bool still_open = false;
        int points = -1;
        const int r = run(
            ev, [&] { still_open = tech_panel() != nullptr, points = tech_points(); },
            [&] { press(tech_button_place(1)); });
        EXPECT_TRUE(still_open) << c.offered;
        EXPECT_EQ(points, c.choosable ? 10 : 0) << c.offered;
        EXPECT_EQ(r, -1);
    }
    EXPECT_EQ(gm->tec.level[0][3], 50);
}

TEST_F(Tech, OkAppliesTheRolledGainsAndRecordsTheLastChange)
{
    gm->h.side = 0;
    gm->tec.level[0][0] = 20;
    gm->tec.level[0][2] = 10;
    const event_rec ev = mission(2, {{0, 1}, {2, 3}});
    choose_max(2);
    press(tech_button_place(0));
    // Draws of technology 0 (two for 10 points... five) and then of technology 2.
    rnd_script({0, 1, 2, 3, 4, 1, 1, 1, 1, 1});
    const int r = run(ev, [] {}, [] {});
    EXPECT_EQ(r, 10);
    // 0: 10 / 2 + evens of (0 1 2 3 4) = 3, + 1; 2: 5 + 0 + 3, from 10 - 10.
    EXPECT_EQ(gm->tec.level[0][0], 20 + 5 + 3 + 1);
    EXPECT_EQ(gm->tec.level[0][2], 0 + 5 + 0 + 3);
    EXPECT_EQ(gDiploEvent.last_tech, 2);
    EXPECT_EQ(gDiploEvent.last_change, 8);
}

TEST_F(Tech, GainRulesAndTheSyntheticOilPlant)
{
    // 5 points and a gain of 2: 2 + (0 to 3 even draws) + 2.
    std::set<int> seen;
    const event_rec two = mission(0, {{1, 2}});
    for (int seed = 0; seed < 60; ++seed) {
        seed_random(seed);
        tech_set(&two, 5);
        const int g = tech_roll(1);
        EXPECT_GE(g, 4);
        EXPECT_LE(g, 7);
        seen.insert(g);
    }
    EXPECT_TRUE(seen.count(4) && seen.count(7));
    // 995 + 10 stays at 999.
    gm->tec.level[0][4] = 995;
    const event_rec ten = mission(0, {{4, 10}});
    tech_set(&ten, 0);
    tech_apply();
    EXPECT_EQ(gm->tec.level[0][4], 999);
    // 人造石油: the plant of base 38 follows the gain, then loses the points given, unless the
    // scenario variant is 2.
    struct Case {
        int variant, gain, cap, max, want_cap, want_max;
    } const cases[] = {{0, 2, 100, 120, 102, 116}, {0, 2, 100, 100, 102, 102}, {0, 2, 997, 997, 995, 995},
                       {0, 0, 2, 3, 0, 0},         {2, 2, 100, 120, 100, 120}};
    for (const Case& c : cases) {
        gm->h.scn_mode = uint8_t(c.variant);
        gm->bs[38].plant_cap = int16_t(c.cap);
        gm->bs[38].plant_max = int16_t(c.max);
        gm->tec.level[0][3] = 100;
        const event_rec oil = mission(3, {{3, c.gain}});
        tech_set(&oil, 4);
        rnd_script({0, 0});  // both draws even: a gain of 2 + 2 + 2
        tech_apply();
        rnd_script_clear();
        EXPECT_EQ(gm->tec.level[0][3], c.gain ? 106 : 100) << c.cap;
        EXPECT_EQ(gm->bs[38].plant_cap, c.want_cap) << c.variant << " " << c.cap;
        EXPECT_EQ(gm->bs[38].plant_max, c.want_max) << c.variant << " " << c.cap;
    }
}

TEST_F(Tech, DeveloperModeEditsEitherSidesLevelOnTheKeypad)
{
    g_developer_mode = 1;
    gm->tec.level[0][1] = 5;
    gm->tec.level[1][1] = 6;
    const event_rec ev = mission(2, {{2, 1}});
    const tech_place r = tech_row_place(1);
    for (int col : {136, 200}) {
        click((800 - TECH_W) / 2 + col + 32, (600 - TECH_H) / 2 + r.y + 12);
        post(WM_CHAR, 8, 0);
        for (char c : std::string("321")) post(WM_CHAR, WPARAM(c), 0);
        post(WM_CHAR, 13, 0);
    }
    int edited0 = -1, edited1 = -1;
    const int got = run(
        ev, [&] { edited0 = gm->tec.level[0][1], edited1 = gm->tec.level[1][1]; },
        [&] { press(tech_button_place(1)); });
    EXPECT_EQ(edited0, 321);
    EXPECT_EQ(edited1, 321);
    EXPECT_EQ(got, -1);
    // Cancel restores the levels copied at the opening.
    EXPECT_EQ(gm->tec.level[0][1], 5);
    EXPECT_EQ(gm->tec.level[1][1], 6);
    g_developer_mode = 0;
    // The same without developer mode changes nothing while open.
    int seen0 = -1, seen1 = -1;
    click((800 - TECH_W) / 2 + 136 + 32, (600 - TECH_H) / 2 + r.y + 12);
    run(ev, [&] { seen0 = gm->tec.level[0][1], seen1 = gm->tec.level[1][1]; }, [&] { press(tech_button_place(1)); });
    EXPECT_EQ(seen0, 5);
    EXPECT_EQ(seen1, 6);
}
