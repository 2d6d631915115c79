// A fleet's aircraft launch (the checks in their order, the mission question, the route, the
// formation window) and the search-sector panel, in the real window.
#include "command/acform.h"
#include "command_fixture.h"
#include "command/fl_air.h"
#include "map/scout_sel.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"

namespace {

// Runs the launch and the sector panel against a small world in which carrier 11 of task force 0
// holds the aircraft a test puts aboard. The dialogs run inside the call under test, so clicks,
// keys and WM_USER messages are queued beforehand, and a g_on_user hook reads state while a window
// is still open. Tests that expect no effect take a records snapshot just before the call and
// compare it afterwards. The order of the queued input is therefore part of each test.
class Air : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        // Every air group slot of both sides is emptied, because the tests read the launched group
        // directly from slot 0.
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) af_clear(i, s);
        // Task force 0 at sea with carrier 11; types: 0 carrier fighter, 1 carrier bomber, 2 transport.
        add_tf(0, 0, 1300, 2300);
        to_div(0, 0, 2, add_ship(0, 11, 1, 200, "赤城"));
        // The ship was added with 1 as its third argument, which goes with class row 2; the
        // capacity must be set in that row to reach the carrier.
        shipclas_data[0][2].ac_cap = 30;
        const int kinds[3] = {2, 5, 11}, roles[3] = {0, 1, 2};
        for (int t = 0; t < 3; ++t) {
            actype& a = actype_data[0][t];
            std::memset(&a, 0, sizeof a);
            // Bit 0 is set, the role starts at bit 1 and the kind at bit 4. For type 1 that is 1 +
            // (1 << 1) + (5 << 4) = 83.
            a.flags = uint16_t(1 | (roles[t] << 1) | (kinds[t] << 4));
            a.load[0].range = 600;
        }
        actype_data[0][1].load[2].range = 400;
    }
    static void aboard(int e, int type, int n)
    {
        ac_load& a = ship_data[0][11].ac[e];
        // The whole entry is zeroed first, so only num[0] holds aircraft and nothing of an earlier
        // load is counted.
        std::memset(&a, 0, sizeof a);
        a.type = int8_t(type);
        a.num[0] = int16_t(n);
    }
};

TEST_F(Air, MissionsCountTheirAircraft)
{
    aboard(0, 0, 5);
    aboard(1, 1, 7);
    aboard(2, 2, 2);
    // With 5 fighters, 7 bombers and 2 transports aboard, moving counts all 14, and reconnaissance
    // counts 7 + 2 = 9, leaving out the fighters.
    const int want[5] = {14, 7, 9, 0, 7};  // move, bombing, reconnaissance, search, interception
    for (int m = 0; m < AM_N; ++m) EXPECT_EQ(fl_ac_for(1, 0, 0, m), want[m]) << m;
    // Only this range changes and the search count goes from 0 to 7, so a type counts for search
    // once its load 4 has a range.
    actype_data[0][1].load[4].range = 100;  // the bomber can search
    EXPECT_EQ(fl_ac_for(1, 0, 0, AM_SEARCH), 7);
}

TEST_F(Air, LaunchRefusalsInTheirOrderChangeNothing)
{
    struct row {
        const char* what;
        std::function<void()> setup;
        int choice;
        popup_request said;
    };
    // A row puts fighters aboard where the lack of aircraft would otherwise answer first, so the
    // text shows which check refused.
    const std::vector<row> rows = {
        {"an empty fleet", [] { tf_clear(0, 0), tf_data[0][0].use = 1; }, 1, {-1, "発艦可能な航空機はありません。"}},
        {"no aircraft at all", [] {}, 1, {-1, "発艦可能な航空機はありません。"}},
        {"a typhoon", [] {
             aboard(0, 0, 5);
             gm->h.option[9] = 1;
             // The whole map gets code 7, stored from bit 3 up, so the fleet's position does not
             // matter. Option 9 must be on for the weather to count.
             for (size_t i = 0; i < sizeof gm->weat_map / sizeof gm->weat_map[0]; ++i) gm->weat_map[i] = int16_t(7 << 3);
         }, 1, {19, "悪天候のため艦船からの発艦はできません。"}},
        {"already issued", [] { aboard(0, 0, 5), tf_data[0][0].af_flag = 1; }, 1,
         {-1, "TF0-0には発令ずみです。次のフェイズまで編成できません。"}},
        {"every air group in use", [] {
             aboard(0, 0, 5);
             for (int i = 0; i < AF_N; ++i) af_data[0][i].use = 1;
         }, 1, {-1, "航空機編隊の数が多すぎます。次のフェイズまで編成できません。"}},
        {"transports cannot bomb", [] { aboard(0, 2, 5); }, 2, {-1, "爆撃可能な航空機はありません。"}},
    };
    for (const row& c : rows) {
        // Each row gets a fresh world, so the flags and filled slots of one row cannot cause the
        // refusal expected in the next.
        SetUp();
        c.setup();
        least_choice_script({c.choice});
        const records before = records::take();
        // A guard: if a check let the launch through, the route dialog would be cancelled instead
        // of waiting for input, and routes_seen would show it.
        cancel_route_when_open();
        fl_launch(1, 0, 0);
        drain();
        EXPECT_TRUE(routes_seen.empty()) << c.what;
        ASSERT_FALSE(least_popups().empty()) << c.what;
        const popup_request& last = least_popups().back();
        EXPECT_EQ(last.no, c.said.no) << c.what;
        EXPECT_EQ(last.text, c.said.text) << c.what;
        EXPECT_TRUE(records::take() == before) << c.what;
        TearDown();
    }
    // The loop ends with a TearDown and the test framework runs another after the body, so a world
    // is set up again for it.
    SetUp();
}

TEST_F(Air, TheMissionQuestionOffersReconnaissanceOnlyWhileScouting)
{
    aboard(0, 1, 5);
    for (int scouting = 0; scouting < 2; ++scouting) {
        gm->h.option[10] = scouting;
        least_choice_script({3});
        cancel_route_when_open();
        fl_launch(1, 0, 0);
        drain();
        // The same third choice is scripted both times. With option 10 off it must not reach the
        // route dialog at all.
        EXPECT_EQ(routes_seen, scouting ? std::vector<std::string>{"0 0 0 1 0 2"} : std::vector<std::string>{})
            << scouting;
        routes_seen.clear();
    }
}

TEST_F(Air, CancelledRouteFreesTheAirGroupAndTheFleetCanLaunchAgain)
{
    aboard(0, 0, 5);
    const records before = records::take();
    // The second round starts from what the first one left, so an air group still in use or a
    // fleet still marked as issued would show up here.
    for (int round = 0; round < 2; ++round) {
        cancel_route_when_open();
        fl_launch(1, 0, 0);
        drain();
        // routes_seen is not cleared between the rounds, so it grows by one with each dialog
        // opened.
        EXPECT_EQ(routes_seen.size(), size_t(round + 1));
        EXPECT_TRUE(records::take() == before) << round;
    }
    EXPECT_EQ(fl_menu().index, 0);  // the fleet's menu is open again
}

TEST_F(Air, DecidedRouteTakesTheAirGroupAndOpensTheFormationWindow)
{
    aboard(0, 1, 5);
    least_choice_script({2});
    // In the route dialog: landing at base 0 is answered yes.
    int ldp = -1, landing = -1, length = -1;
    bool formation = false;
    // One hook serves two moments: message 0 arrives in the route dialog and decides the route,
    // message 1 arrives in the formation window and closes it.
    uitest::g_on_user = [&](WPARAM w) {
        if (w == 1) {
            // The formation window is open: closed at once.
            formation = acform().pnl != nullptr;
            acform().result = 1;
            return;
        }
        // Queued before the route is decided, so that it is already waiting when the formation
        // window starts to take messages.
        post(WM_USER, 1, 0);
        map_hit h{MU_BS, &gm->bs[0]};
        if (rute_state().pnl) rute_click(&h, 1, 0, 0);
        ldp = af_data[0][0].ldp, landing = af_data[0][0].landing_val;
        if (rute_state().rec) length = rute_state().rec->length;
    };
    post(WM_USER, 0, 0);
    fl_launch(1, 0, 0);
    const af& a = af_data[0][0];
    EXPECT_EQ(a.use, 1);
    EXPECT_EQ(a.mission, AM_BOMB);
    EXPECT_EQ(a.fdp, AFP_TF);
    EXPECT_EQ(a.flyng_val, 0);
    EXPECT_EQ(ldp, AFP_BS);  // as the route decided it, before the formation window
    EXPECT_EQ(landing, 0);
    // Both axes differ by 300, and the root of 180000 is 424.26, kept as 424.
    EXPECT_EQ(length, 424);  // from the fleet at (1300, 2300) to the base at (1000, 2000)
    EXPECT_EQ(least_questions(), std::vector<std::string>{"base0に着陸しますか？"});
    EXPECT_TRUE(formation);
}

TEST_F(Air, FleetSearchSectorTakesFromItsShipAndAReopenedSectorCancelledGivesItBack)
{
    gm->h.option[5] = 1;  // supply rule: gasoline counts
    actype_data[0][1].load[4].range = 600;
    actype_data[0][1].load[4].fuel = 2;
    aboard(0, 1, 5);
    ship_data[0][11].gas = 100;
    const int16_t radius = tf_data[0][0].srch[3].radius;
    const records before = records::take();
    const int fx = screen_layout().inner_left + (screen_layout().inner_width - 1024) / 2;
    const int fy = screen_layout().inner_top + (screen_layout().inner_height - 448) / 2;
    const int cx = screen_layout().inner_left + (screen_layout().inner_width - 432) / 2;
    const int cy = screen_layout().inner_top + (screen_layout().inner_height - 360) / 2;
    // Queues the click on one of the formation window's buttons, 32 pixels apart and counted from
    // 0, then opens the window for sector 3. The click comes after any input queued earlier, so it
    // ends the window: button 4 executes and returns 1, button 5 cancels and returns 2.
    auto open = [&](int button) {
        rute_set_st r;
        r.mode = RM_ROUTE_FREE;
        r.src_kind = RU_AF;
        r.organize_kind = RI_TF;
        r.issuer_no = 0;
        r.tag = AM_SEARCH;
        click(fx + 896 + 56, fy + 40 + 32 * button + 14);
        return acform_open(220, &r, 0, 3, 100);
    };
    // The ship, its bomber's count cell, three at level 4, close, execute.
    click(fx + 56 + 60, fy + 48 + 10);
    click(fx + 176 + 186, fy + 48 + 10);
    click(cx + 96 + 46 * 3 + 22, cy + 232 + 10);
    for (const char* k = "3\r"; *k; ++k) post(WM_CHAR, WPARAM(*k), 1);
    click(cx + 24 + 272 + 48, cy + 316 + 12);
    EXPECT_EQ(open(4), 1);
    const srch_slot& s = tf_data[0][0].srch[3];
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.radius, 200);
    // An ASSERT, because the next lines read entry 0 of the sector's list, which is null when the
    // sector is empty.
    ASSERT_EQ(s.oad_num, 1);
    EXPECT_EQ(tf_srch_oad[0][0][3][0].ship, 11);
    EXPECT_EQ(tf_srch_oad[0][0][3][0].num, 3);
    EXPECT_EQ(ship_data[0][11].ac[0].num[0], 2);
    // Three aircraft at 2 gasoline each take 6, leaving 94 of the 100.
    EXPECT_EQ(ship_data[0][11].gas, 100 - 6);
    // Reopened and cancelled: the sector is empty and the ship has its aircraft and gasoline.
    EXPECT_EQ(open(5), 2);
    EXPECT_EQ(s.state, -1);
    EXPECT_EQ(tf_srch_oad[0][0][3], nullptr);
    // The executed sector wrote its own radius, so the old one is put back by hand; the snapshot
    // then checks everything else.
    tf_data[0][0].srch[3].radius = radius;
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Air, AnExecutedSectorShowsItsRadiusInTheSectorWindow)
{
    actype_data[0][1].load[4].range = 600;
    aboard(0, 1, 5);
    const int x = (1024 - 380) / 2, y = (768 - 240) / 2;
    const int fx = screen_layout().inner_left + (screen_layout().inner_width - 1024) / 2;
    const int fy = screen_layout().inner_top + (screen_layout().inner_height - 448) / 2;
    const int cx = screen_layout().inner_left + (screen_layout().inner_width - 432) / 2;
    const int cy = screen_layout().inner_top + (screen_layout().inner_height - 360) / 2;
    std::string label;
    click(x + 264 + 12, y + 104 + 12);  // sector 3
    click(fx + 56 + 60, fy + 48 + 10);
    click(fx + 176 + 186, fy + 48 + 10);
    click(cx + 96 + 46 * 3 + 22, cy + 232 + 10);
    for (const char* k = "3\r"; *k; ++k) post(WM_CHAR, WPARAM(*k), 1);
    click(cx + 24 + 272 + 48, cy + 316 + 12);
    click(fx + 896 + 56, fy + 40 + 32 * 4 + 14);  // execute
    // The label exists only while the panel is open, so it is read from a message queued between
    // the execute click and the click that closes the panel.
    uitest::g_on_user = [&](WPARAM) {
        if (scout_panel().win) label = text_of(ctrl(scout_panel().win->pnl, 3, scout_sel::text_proc));
    };
    post(WM_USER, 0, 0);
    click(x + 106 + 84, y + 200 + 16);
    scout_sector_open(1, 0, 0);
    EXPECT_EQ(tf_data[0][0].srch[3].state, 1);
    EXPECT_EQ(label, "200km");
}

TEST_F(Air, SearchSectorPanel)
{
    LogCapture log;
    scout_sector_open(2, 0, 0);
    EXPECT_TRUE(log.has("!scout_sector_open: kind 2!\n"));
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
    // Sector 3 chosen, then the window's cancel: the formation window opened for the sector.
    const int x = (1024 - 380) / 2, y = (768 - 240) / 2;
    int on = -1;
    post(WM_USER, 0, 0);
    click(x + 264 + 12, y + 104 + 12);
    // The search formation window of the sector: its cancel (the sixth button).
    const int fx = screen_layout().inner_left + (screen_layout().inner_width - 1024) / 2;
    const int fy = screen_layout().inner_top + (screen_layout().inner_height - 448) / 2;
    int form_sector = -1;
    // Message 0 is handled with only the sector panel up, message 1 with the formation window over
    // it, so each branch reads the state of its own window.
    uitest::g_on_user = [&](WPARAM w) {
        if (w == 1) form_sector = acform().sector;
        else on = srchwin_sector_on;
    };
    post(WM_USER, 1, 0);
    click(fx + 896 + 56, fy + 40 + 32 * 5 + 14);
    click(x + 106 + 84, y + 200 + 16);
    const records before = records::take();
    scout_sector_open(1, 0, 0);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(srchwin_sector_on, 0);
    EXPECT_EQ(scout_panel().sector, 3);
    EXPECT_EQ(form_sector, 3);  // the formation window was open for sector 3
    EXPECT_TRUE(records::take() == before);
    EXPECT_EQ(tf_srch_oad[0][0][3], nullptr);
    // A click outside the window closes the panel as well.
    click(20, 20);
    // The 380 by 240 window covers x 322 to 702 and y 264 to 504, so (20, 20) lies outside. No
    // sector was chosen, hence -1.
    scout_sector_open(0, 0, 1);
    EXPECT_EQ(scout_panel().sector, -1);
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

}  // namespace
