/*
 * Checks what becomes of a formation's aircraft and crews when it comes home to a base, a task
 * force or a submarine fleet. Most tests call af_land directly on a prepared formation and compare
 * the stock at home with the loss counters, since an aircraft that finds no place must be booked
 * as lost. The formation and its unit array are freed at the end of a landing. The last test lands
 * through the real window, driven by a callback that runs while af_land waits for it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "command/af_shland.h"
#include "engine/config.h"
#include "engine/main_wnd.h"
#include "map/warstat.h"
#include "tests/support/log_capture.h"
#include "tests/turn/air_world_ops.h"
#include "tests/ui/ui_window_fixture.h"
#include "turn/af_land.h"

namespace {

struct Landing : ::testing::Test {
    air_ops w{0};
    af& a = af_data[0][0];
    void SetUp() override
    {
        // The maintenance class is the type number modulo 4, so types 2 and 3 have classes 2 and
        // 3. It decides the repair count a landed aircraft enters: 3 plus the class.
        for (int t = 0; t < 20; ++t) air_world::actp(0, t, 0, 0, t % 4);
        air_world::actp(1, 1, 0, 0);
        air_world::actp(0, 20, 5, 1, 1);   // carrier bomber
        air_world::actp(0, 21, 9, 1, 0);   // small floatplane
    }
};

TEST_F(Landing, AtTheHomeBaseIntoRepairCountsCutTo4000)
{
    air_world::crew_rule(true);
    base& b = gm->bs[1];
    air_world::set(b.ac[3], 2, {3990});
    air_ops::flying(0, 0, 1100, 2100, AFP_BS, 1, {});
    air_world::unit(0, 0, 2, 0, {0, 0, 1, 19});   // maintenance class 2: count 5
    air_world::unit(0, 0, 3, 0, {0, 0, 0, 4});    // class 3: count 6
    a.crew[1] = 2;
    a.crew[6] = 3;
    af_land(0, 0);
    // Type 2 was stocked in slot 3 and is found in slot 0 afterwards: landing also closes the gaps
    // in the base's list.
    EXPECT_EQ(b.ac[0].type, 2);
    EXPECT_EQ(b.ac[0].num[0], 3990);
    EXPECT_EQ(b.ac[0].num[5], 10);   // 20 landed, 10 over 4000 cut
    EXPECT_EQ(air_world::parked(1, 3, 6), 4);
    // 19 crews of type 2 and 4 of type 3. The ten aircraft cut above the limit do not take their
    // crews with them.
    EXPECT_EQ(b.fcrew[3], 23);
    EXPECT_EQ(b.fcrew[2], 1);
    EXPECT_EQ(b.fcrew[1], 2);
    // The formation's crew array holds fighter crews by grade in 0 to 3 and bomber crews from 4
    // on, so crew[6] arrives as bomber grade 2.
    EXPECT_EQ(b.bcrew[2], 3);
    EXPECT_EQ(a.use, 0);
    EXPECT_EQ(af_oad[0][0], nullptr);
}

// A base holds 16 types, so one of the 17 has to give way.
TEST_F(Landing, SeventeenTypesAtAnEmptyBaseGoThroughTheMerge)
{
    base& b = gm->bs[1];
    b.army = 2;   // a computer base: the merge keeps what the computer picks
    af_data[1][0] = af_data[0][0];
    air_ops::flying(1, 0, 1100, 2100, AFP_BS, 1, {});
    for (int t = 0; t < 17; ++t) {
        air_world::actp(1, t, 0, 0);
        air_world::unit(1, 0, t, 0, {0, 0, 0, 2 + t});
    }
    af_land(1, 0);
    int types = 0, aircraft = 0;
    for (const ac_load& e : b.ac) {
        types += e.type != -1;
        aircraft += ac_load_num(&e);
    }
    EXPECT_EQ(types, 16);
    // The 17 types held 2 + ... + 18 aircraft; what was not kept is booked as lost.
    const int all = (2 + 18) * 17 / 2;
    // Every type here is of kind 0, so one loss counter covers them all, and kept plus lost must
    // come to 170.
    EXPECT_EQ(aircraft + loss_get_ac(1, 0, 0), all);
    EXPECT_GT(loss_get_ac(1, 0, 0), 0);
}

TEST_F(Landing, ADamagedCarrierTakesWhatItHasRoomFor)
{
    air_world::clas(0, 0, SK_CV, 1, 100).ac_cap = 60;
    ship& cv = air_world::make(0, 5, SK_CV, 0);
    cv.set_state(SS_LIGHT);
    air_world::set(cv.ac[0], 7, {45});
    air_ops::flying(0, 0, 0, 0, AFP_TF, 2, {});
    air_world::unit(0, 0, 20, 2, {0, 0, 0, 20}, 5);
    EXPECT_NE(af_land_tf(0, 0), 0);
    // Light damage leaves the full capacity: 60 less the 45 aboard gives room for 15 of the 20.
    // The other 5 stay in the formation, and the result is non-zero while any remain.
    EXPECT_EQ(air_world::aboard(0, 5, 20, 4), 15);
    ASSERT_EQ(a.oad_num, 1);
    EXPECT_EQ(af_oad[0][0][0].num, 5);
    // A ship in state 中破 takes nothing.
    cv.set_state(SS_MEDIUM);
    // Clears the deck first, so that the refusal can only come from the ship's state and not from
    // a lack of room.
    cv.ac[0].num[0] = 0;
    EXPECT_NE(af_land_tf(0, 0), 0);
    EXPECT_EQ(af_oad[0][0][0].num, 5);
    cv.set_state(SS_NORMAL);
    EXPECT_EQ(af_land_tf(0, 0), 0);
    EXPECT_EQ(air_world::aboard(0, 5, 20, 4), 20);
}

// Fleet 4 is never set up. The aircraft are booked by kind, and their crews by grade under bombers
// or fighters.
TEST_F(Landing, AVanishedHomeFleetBooksTheLosses)
{
    air_ops::flying(0, 0, 3000, 3000, AFP_TF, 4, {});
    air_world::unit(0, 0, 20, 2, {0, 0, 0, 6}, 8);
    air_world::unit(0, 0, 1, 2, {0, 0, 0, 2}, 8);
    af_land(0, 0);
    EXPECT_EQ(ops_world::popups_with("艦隊が存在しません。航空機は全て失われます。"), 1);
    EXPECT_EQ(loss_get_ac(0, 0, 5), 6);
    EXPECT_EQ(loss_get_ac(0, 0, 0), 2);
    EXPECT_EQ(loss_get_crew_bmr(0, 0, 3), 6);
    EXPECT_EQ(loss_get_crew_ftr(0, 0, 3), 2);
    EXPECT_EQ(a.use, 0);
}

TEST_F(Landing, AComputerFormationLandsOnItsSubmarinesWithoutTheScreen)
{
    air_world::subclas(1, 0, 30).flags = 1 | (1 << 13);
    ops_world::subs(1, 2, 4000, 4000, {30});
    air_world::actp(1, 21, 9, 1, 0);
    air_ops::flying(1, 0, 4000, 4000, AFP_SF, 2, {});
    air_world::unit(1, 0, 21, 0, {0, 0, 0, 2}, 30);
    // Remembered because the count is global; an unchanged value proves that a computer landing
    // does not centre the map.
    const int centred = least_center_waits();
    af_land(1, 0);
    EXPECT_EQ(least_center_waits(), centred);
    EXPECT_EQ(air_world::aboard(1, 30, 21, 3), 1);
    EXPECT_EQ(af_data[1][0].use, 0);
    // The one that found no room is lost.
    EXPECT_EQ(loss_get_ac(1, 0, 9), 1);
}

// The sighting comes with the landing, not with the flight: base 4 is still unsighted while the
// formation is in the air.
TEST_F(Landing, TheTargetBaseOfAFriendlyFormationBecomesSighted)
{
    gm->h.option[10] = 1;
    air_ops::flying(0, 0, 1100, 2100, AFP_BS, 1, {});
    a.target_bs = 4;
    air_world::unit(0, 0, 1, 0, {0, 0, 0, 1});
    EXPECT_EQ(is_bs_sighted(4), 0);
    af_land(0, 0);
    EXPECT_EQ(is_bs_sighted(4), 1);
}

// The carrier landing window really opens over a window of its own; `inside` runs while it is open.
struct ShipLanding : uitest::PumpWindow {
    // Held by pointer so that it can be built after the window's SetUp and destroyed before its
    // TearDown.
    std::unique_ptr<air_ops> w;
    shland_answer_fn kept = nullptr;
    void SetUp() override
    {
        map_uninit();   // the centring on the fleet then draws no map left by another test
        PumpWindow::SetUp();
        g_config[CFG_SCREEN] = 1;
        calc_screen_layout();
        w = std::make_unique<air_ops>(0);
        // With no answer function set, the landing opens its real window instead of being answered
        // by code. The previous function is kept and put back in TearDown.
        kept = set_shland_answer(nullptr);
        air_world::actp(0, 20, 5, 1, 1);   // carrier bomber
        air_world::actp(0, 21, 9, 1, 0);   // small floatplane
    }
    void TearDown() override
    {
        set_shland_answer(kept);
        w.reset();
        g_config[CFG_SCREEN] = 0;
        calc_screen_layout();
        PumpWindow::TearDown();
    }
};

TEST_F(ShipLanding, AReturningFormationIsLandedThroughTheWindowOverItsFleet)
{
    // A task force with room for all, a submarine fleet with room for one of two.
    air_world::clas(0, 0, SK_CV, 1, 100).ac_cap = 60;
    ops_world::fleet(0, 4, 3000, 3000, {5});
    air_world::subclas(0, 1, 30).flags = 1 | (1 << 13);
    ops_world::subs(0, 2, 4000, 4000, {30}, 1);
    // The last three fields balance: sent equals aboard plus lost. The count field is 3 plus the
    // type's maintenance class, as at a base.
    struct Case {
        int home, fleet, ship, type, count, kind, sent, aboard, lost;
    } cases[] = {{AFP_TF, 4, 5, 20, 4, 5, 12, 12, 0}, {AFP_SF, 2, 30, 21, 3, 9, 2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        air_ops::flying(0, 0, 3000, 3000, c.home, c.fleet, {});
        air_world::unit(0, 0, c.type, 0, {0, 0, 0, c.sent}, c.ship);
        least_popups().clear();
        least_questions().clear();
        least_yesno_script({0});   // yes: what is still in the air is lost
        const int centred = least_center_waits();
        bool opened = false;
        // Has to be registered before af_land, which does not return until the window has closed.
        inside([&] {
            const af_shland_state& st = af_shland();
            opened = true;
            EXPECT_EQ(st.side, 0);
            EXPECT_EQ(st.af, 0);
            EXPECT_EQ(st.kind, c.home == AFP_TF ? 1 : 2);
            EXPECT_EQ(st.fleet, c.fleet);
            ASSERT_EQ(st.ships.size(), 1u);
            EXPECT_EQ(st.ships[0].ship, c.ship);
            af_shland_button(SLB_ALL);
            // When all are aboard the window is already done. Otherwise it must be closed by hand,
            // which raises the question answered above and gives up the aircraft still flying.
            if (!af_shland().done) af_shland_button(SLB_CLOSE);
        });
        af_land(0, 0);
        EXPECT_TRUE(opened);
        EXPECT_EQ(least_center_waits(), centred + 1);
        EXPECT_EQ(air_world::aboard(0, c.ship, c.type, c.count), c.aboard);
        EXPECT_EQ(loss_get_ac(0, 0, c.kind), c.lost);
        EXPECT_EQ(loss_get_crew_bmr(0, 0, 3), c.lost);
        EXPECT_EQ(ops_world::popups_with("全機着艦しました。"), c.lost == 0 ? 1 : 0);
        EXPECT_EQ(least_questions().size(), c.lost == 0 ? 0u : 1u);
        EXPECT_EQ(af_data[0][0].use, 0);
        EXPECT_EQ(af_oad[0][0], nullptr);
        // The window must give back every sprite it made, or the count would grow from case to
        // case.
        EXPECT_EQ(uitest::sprite_count(), base_sprites_);
    }
}

}  // namespace
