/*
 * Checks the computer's dock planners for Japan, the two Allied navies and the Soviets, which fill
 * eight-berth dock records with new hulls, planned ships, repairs and merchants, and also the
 * carrier reload and the port lists. A DockWorld starts with empty berths and a handful of
 * buildable classes; a test adds ships, runs a planner and reads the result from the globals. A
 * docked ship is recorded twice, in the berth and in the ship itself, and the two must agree. The
 * nation in a class's display record decides which Allied planner deals with it, so tests rewrite
 * that field to switch navies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_dock.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"

namespace {

// The class display records name the nations; every dock berth is empty; the dock bases exist.
// Classes 10-12 of both sides are extra battleship classes: 10 buildable, 11 from turn 999, 12
// without its build flag.
struct DockWorld : ai_world {
    // The player defaults to side 1, which leaves Japan to the computer; tests of the Allied
    // planners pass 0.
    explicit DockWorld(int player_side = 1) : ai_world(player_side)
    {
        std::memset(scdd_data, 0, sizeof scdd_data);
        std::memset(sbcdd_data, 0, sizeof sbcdd_data);
        for (int s = 0; s < 2; ++s) {
            scdd_num[s] = 13;
            sbcdd_num[s] = 1;
            for (int c = 0; c < SHIPCLAS_N; ++c) {
                std::snprintf(scdd_data[s][c].name, sizeof scdd_data[s][c].name, "Class%d", c);
                // Nation 8 is the one ai_dock_af builds for. Tests of the British and Soviet
                // planners overwrite it with 4 and 5.
                scdd_data[s][c].nation = s == 0 ? 0 : 8;
            }
            std::snprintf(sbcdd_data[s][0].name, sizeof sbcdd_data[s][0].name, "Sub");
            sbcdd_data[s][0].nation = s == 0 ? 0 : 8;
            for (int c : {C_CV, C_CVE, C_BB, C_CA, C_CL, C_DD}) shipclas_data[s][c].build = 1;
            for (int c = 10; c <= 12; ++c) wclas(s, c, 25, 100, 80000, 16000, SK_WS, 4, 300).build = 1;
            // The world starts on turn 30, so a class that first appears on turn 999 can't be
            // chosen.
            shipclas_data[s][11].first_turn = 999;
            shipclas_data[s][12].build = 0;
        }
        for (ship_doc& d : gm->doc_jap) empty(d);
        for (ship_doc& d : gm->doc_af) empty(d);
        // The armies are 2 for base 198, 4 for 199, 5 for 200 and 0 for 203. Only 198 and 203 are
        // then given a home kind.
        for (int b : {198, 199, 200, 203}) place(b, b == 203 ? 0 : b == 198 ? 2 : b == 199 ? 4 : 5, 100 * (b - 190), 500);
        gm->bs[198].kind = BK_AF_HOME;
        gm->bs[203].kind = BK_JP_HOME;
    }
    static void empty(ship_doc& d)
    {
        std::memset(&d, 0, sizeof d);
        // Ship 0 and base 0 are valid numbers, so a free berth needs -1 and an unused dock 255;
        // zeroing alone would show ship 0 in all eight berths.
        d.bs = 255;
        for (int k = 0; k < 8; ++k) d.ship[k] = -1;
    }
    // In-service (or other state) ships of a class, not at any base.
    static void ships(int side, int clas_no, int first, int count, int state = SS_NORMAL)
    {
        // Callers number these ships from 100 or higher when the low slots must stay free for the
        // hulls that the planner lays down.
        for (int n = first; n < first + count; ++n) {
            ship& sh = make(side, n, shipclas_data[side][clas_no].kind(), clas_no);
            sh.set_state(state);
        }
    }
    static int filled(const ship_doc& d)
    {
        int n = 0;
        for (int k = 0; k < 8; ++k) n += d.ship[k] != -1;
        return n;
    }
};

// Checks both records of a docked ship. The ship keeps its place as category * 8 + berth, so berth
// 0 of category 2 is 16. Berth state 1 is a hull being built and 3 a repair.
void expect_in_berth(int side, int no, int cat, int berth, int berth_state)
{
    const ship_doc& d = side == 0 ? gm->doc_jap[cat] : gm->doc_af[cat];
    const ship& sh = ship_data[side][no];
    EXPECT_EQ(d.ship[berth], no) << cat << " " << berth;
    EXPECT_EQ(d.state[berth], berth_state) << cat << " " << berth;
    EXPECT_EQ(sh.state(), SS_DOCK) << no;
    EXPECT_EQ(sh.loc_code(), 5) << no;
    EXPECT_EQ(sh.bel_val, cat * 8 + berth) << no;
}

}  // namespace

TEST(AiDock, BattleshipLimitAndTheClassChosen)
{
    // The limit is tested once for the category, not for each hull: with 35 in service all eight
    // berths are still filled, which makes 43, while 36 stops building altogether.
    struct Case {
        int in_service, want_hulls;
    } cases[] = {{35, 8}, {36, 0}};
    for (const Case& c : cases) {
        DockWorld w;
        DockWorld::ships(0, ai_world::C_BB, 100, c.in_service);
        scdd_data[0][10].hull_cnt = 3;
        ai_dock_jap();
        EXPECT_EQ(DockWorld::filled(gm->doc_jap[0]), c.want_hulls) << c.in_service;
        if (!c.want_hulls) continue;
        // The first free slots, class 10 (11 is too new, 12 has no build flag), named from the counter.
        for (int b = 0; b < 8; ++b) {
            expect_in_berth(0, b, 0, b, 1);
            const ship& sh = ship_data[0][b];
            EXPECT_EQ(sh.clas_no(), 10);
            EXPECT_EQ(sh.kind(), SK_WS);
            EXPECT_EQ(sh.step, 0);
            EXPECT_EQ(gm->doc_jap[0].val[b], 0);
            // The counter is raised before it is used, so 3 gives 004 to 009 for berths 0 to 5 and
            // 010 and 011 for the last two, and it ends at 11.
            EXPECT_EQ(std::string(sh.name), "Class10" + std::string(b < 6 ? "00" : "01") + std::to_string((4 + b) % 10));
        }
        EXPECT_EQ(scdd_data[0][10].hull_cnt, 11);
    }
}

TEST(AiDock, HullCounterWrapsAndTheNameKeepsWholeCharacters)
{
    DockWorld w;
    // The counter is one byte, so the next hull after 255 is 000.
    scdd_data[0][10].hull_cnt = 255;
    // 9 bytes of ASCII and a two-byte character across the 10-byte cut.
    std::snprintf(scdd_data[0][10].name, sizeof scdd_data[0][10].name, "ABCDEFGHI%s", "大和");
    ai_dock_jap();
    EXPECT_STREQ(ship_data[0][0].name, "ABCDEFGHI000");
    EXPECT_STREQ(ship_data[0][1].name, "ABCDEFGHI001");
    std::snprintf(scdd_data[0][10].name, sizeof scdd_data[0][10].name, "%s", "大和型戦艦です");
    scdd_data[0][10].hull_cnt = 3;
    DockWorld::empty(gm->doc_jap[0]);
    // Frees the slots of the first eight hulls, so the second run puts its first hull in slot 0
    // again and the name can be read there.
    for (int n = 0; n < 8; ++n) ship_data[0][n].set_kind(SK_FREE);
    ai_dock_jap();
    // Five two-byte characters fill the ten bytes exactly, so none is dropped and the number
    // follows directly.
    EXPECT_STREQ(ship_data[0][0].name, "大和型戦艦004");
}

TEST(AiDock, CruiserCategoryAndPlannedShips)
{
    {
        // 39 light cruisers: category 1 builds the heavy cruiser class.
        DockWorld w;
        // 39 and 38 lie on either side of the point where the category changes from light to heavy
        // cruisers.
        DockWorld::ships(0, ai_world::C_CL, 100, 39);
        ai_dock_jap();
        // Category 0 took slots 0-7 first.
        EXPECT_EQ(gm->doc_jap[1].ship[0], 8);
        EXPECT_EQ(ship_data[0][8].clas_no(), ai_world::C_CA);
    }
    {
        // 38: light cruisers still.
        DockWorld w;
        DockWorld::ships(0, ai_world::C_CL, 100, 38);
        ai_dock_jap();
        // Finds the hull through its berth, since the slot number isn't what this case is about.
        EXPECT_EQ(ship_data[0][gm->doc_jap[1].ship[0]].clas_no(), ai_world::C_CL);
    }
    {
        // A planned destroyer goes into berth 0; the rest of the category then builds.
        DockWorld w;
        DockWorld::ships(0, ai_world::C_DD, 500, 1, SS_PLAN);
        ai_dock_jap();
        expect_in_berth(0, 500, 2, 0, 1);
        // The planned ship and seven new hulls make eight.
        EXPECT_EQ(DockWorld::filled(gm->doc_jap[2]), 8);
    }
    {
        // A planned type-10 destroyer fits no berth: no destroyer is laid down while it waits.
        DockWorld w;
        ai_world::wclas(0, 13, 35, 100, 10000, 8000, SK_WS, 10, 20);
        DockWorld::ships(0, 13, 500, 1, SS_PLAN);
        ai_dock_jap();
        EXPECT_EQ(DockWorld::filled(gm->doc_jap[2]), 0);
        EXPECT_EQ(ship_data[0][500].state(), SS_PLAN);
    }
}

TEST(AiDock, RepairsFromTheDockBase)
{
    struct Case {
        const char* name;
        int side, bs, clas_no, state, want_cat;
    } cases[] = {
        {"US battleship", 1, 198, ai_world::C_BB, SS_MEDIUM, 0},
        {"US cruiser", 1, 198, ai_world::C_CA, SS_LIGHT, 2},
        {"Japanese cruiser", 0, 203, ai_world::C_CL, SS_HEAVY, 1},
        {"British carrier", 1, 199, ai_world::C_CV, SS_LIGHT, 8},
    };
    for (const Case& c : cases) {
        // The player gets the side opposite the ship's, so the planner under test runs for the
        // computer.
        DockWorld w(c.side == 0 ? 1 : 0);
        if (c.bs == 199)
            for (int k = 0; k < SHIPCLAS_N; ++k) scdd_data[1][k].nation = 4;
        ai_world::moor(c.side, c.bs, c.clas_no, 700, 1, c.state);
        // An odd value that moor() wouldn't give, so val[0] below shows that the berth took over
        // the ship's remaining step.
        ship_data[c.side][700].step = 7;
        if (c.side == 0) ai_dock_jap();
        else if (c.bs == 198) ai_dock_af();
        else ai_dock_af2();
        expect_in_berth(c.side, 700, c.want_cat, 0, 3);
        const ship_doc& d = c.side == 0 ? gm->doc_jap[c.want_cat] : gm->doc_af[c.want_cat];
        EXPECT_EQ(d.val[0], 7) << c.name;
        // A ship in dock must be off the base's lists, or it would be in two places. Carriers and
        // other warships have separate lists, so both are searched.
        EXPECT_FALSE(ship_in_list(gm->bs[c.bs].shlist[BL_WS], 700, c.side)) << c.name;
        EXPECT_FALSE(ship_in_list(gm->bs[c.bs].shlist[BL_CV], 700, c.side)) << c.name;
        // An undamaged ship stays where it is.
    }
}

TEST(AiDock, PlannedShip949ByNation)
{
    for (int army : {8, 4}) {
        DockWorld w(0);
        for (int k = 0; k < SHIPCLAS_N; ++k) scdd_data[1][k].nation = static_cast<uint8_t>(army);
        DockWorld::ships(1, ai_world::C_BB, 949, 1, SS_PLAN);
        if (army == 8) ai_dock_af();
        else ai_dock_af2();
        const int cat = army == 8 ? 0 : 9;
        // The planner for nation 8 lays this ship in berth 0; the one for nation 4 passes it over
        // and leaves that berth empty.
        EXPECT_EQ(gm->doc_af[cat].ship[0], army == 8 ? 949 : -1) << army;
    }
}

TEST(AiDock, MerchantsScrappedKeptAndOrdered)
{
    DockWorld w;
    // Base 78 is on Japan's port list, base 5 is not.
    ai_world::place(78, 0, 10, 10);
    ai_world::place(5, 0, 20, 10);
    ai_world::moor(0, 78, ai_world::C_AP, 960, 1);
    ai_world::moor(0, 5, ai_world::C_AP, 961, 1);
    // A damaged tanker at the dock base is lost; 49 tankers at sea count.
    ai_world::moor(0, 203, ai_world::C_AO, 962, 1, SS_LIGHT);
    // The homeland is no port to scrap at: an undamaged merchant there stays.
    ai_world::moor(0, 203, ai_world::C_AP, 963, 1);
    ai_world::fleet(0, 15, 3000, 3000, {}, ai_world::C_AO);
    // A ship in a task force needs both its own belong fields and an entry in the force's list, so
    // the loop sets the two together.
    for (int n = 1000; n < 1048; ++n) {
        ship& sh = ai_world::make(0, n, SK_MC, ai_world::C_AO);
        sh.set_belong(SB_TR);
        sh.bel_val = 15;
        tf_ins(15, 0, n, 0);
    }
    // The 48 tankers of task force 15 and the damaged 962, which is still afloat until the planner
    // runs.
    EXPECT_EQ(army_tanker_count(0), 49);
    ai_dock_jap();
    EXPECT_TRUE(ship_in_list(gm->bs[78].shlist[BL_MC], 960, 0));
    EXPECT_EQ(ship_data[0][961].state(), SS_SUNK);
    EXPECT_EQ(ship_data[0][962].state(), SS_SUNK);
    EXPECT_TRUE(ship_in_list(gm->bs[203].shlist[BL_MC], 963, 0));
    const ship_doc& d = gm->doc_jap[6];
    for (int b = 0; b < 8; ++b) {
        // Stops at an empty berth, because -1 would index before the ship table.
        ASSERT_NE(d.ship[b], -1) << b;
        const ship& sh = ship_data[0][d.ship[b]];
        // Berths 0 to 3 hold tankers, type 12, and berths 4 to 7 transports, type 11.
        EXPECT_EQ(ai_ship_class_type(0, &sh), b < 4 ? 12 : 11) << b;
        EXPECT_EQ(sh.bel_val, 6 * 8 + b) << b;
        EXPECT_EQ(sh.loc_code(), 5) << b;
    }
}

TEST(AiDock, PortListsOfJapan)
{
    DockWorld w;
    LogCapture log;
    EXPECT_TRUE(is_app_base(42, 0, 0));
    EXPECT_FALSE(is_app_base(100, 0, 0));
    EXPECT_TRUE(is_app_base(129, 0, 1));
    EXPECT_FALSE(is_app_base(78, 0, 2));
    // Variant 2 has port lists of its own, so the same function is asked again after the switch.
    gm->h.scn_mode = 2;
    EXPECT_TRUE(is_app_base(134, 0, 0));
    EXPECT_TRUE(is_app_base(39, 0, 1));
    EXPECT_FALSE(is_app_base(39, 4, 1));
    // Only the nation 4 question logs; a plain no for a Japanese base is silent.
    EXPECT_EQ(log.text(), "!is_app_base: nation 英国 not ready.\n");
}

TEST(AiDock, CarrierReloadSharesAndGathering)
{
    DockWorld w(0);
    ai_world::moor(1, 198, ai_world::C_CV, 10, 1);
    ai_world::moor(1, 198, ai_world::C_CV, 11, 1, SS_LIGHT);
    ai_world::moor(1, 199, ai_world::C_CV, 12, 1);
    gm->ac_pnt[2].line[0].type = 20;
    gm->ac_pnt[2].line[3].type = 21;
    gm->ac_pnt[2].line[4].type = -1;
    gm->ac_pnt[6].line[0].type = 30;
    gm->ac_pnt[6].line[3].type = 31;
    // The world starts on turn 30, when ships are gathered as tested below, so the reload is
    // checked a turn later.
    gm->h.turn = 31;
    ai_carrier_reload();
    const ship& us = ship_data[1][10];
    EXPECT_EQ(us.ac[0].type, 20);
    EXPECT_EQ(us.ac[0].num[0], 4);
    EXPECT_EQ(us.ac[1].type, 21);
    // The carrier holds 10 but gets 4 + 3. What the empty third line would have supplied isn't
    // passed on to the other two.
    EXPECT_EQ(us.ac[1].num[0], 3);
    // A line at development work leaves its entry empty.
    EXPECT_EQ(us.ac[2].type, -1);
    // A damaged carrier isn't reloaded and keeps the type 0 aircraft that moor() gave it.
    EXPECT_EQ(ship_data[1][11].ac[0].type, 0);
    EXPECT_EQ(ship_data[1][12].ac[0].type, 30);
    EXPECT_EQ(ship_data[1][12].ac[0].num[0], 5);
    EXPECT_EQ(ship_data[1][12].ac[1].num[0], 5);
    // Turn 30 of variant 3: 67 is visited twice, the second time empty.
    gm->h.turn = 30;
    gm->h.scn_mode = 3;
    ai_world::place(67, 2, 0, 0);
    ai_world::moor(1, 67, ai_world::C_DD, 20, 2);
    ai_world::moor(1, 67, ai_world::C_AP, 960, 1);
    ai_carrier_reload();
    for (int n : {20, 21, 960}) {
        EXPECT_EQ(ship_data[1][n].bel_val, 198) << n;
        EXPECT_EQ(ship_data[1][n].belong(), SB_BS) << n;
    }
    // Both lists must end empty, as the second visit to 67 walks them again.
    EXPECT_EQ(gm->bs[67].shlist[BL_WS], -1);
    EXPECT_EQ(gm->bs[67].shlist[BL_MC], -1);
}

TEST(AiDock, SovietPlannerWithoutFreeSlots)
{
    DockWorld w(0);
    LogCapture log;
    for (int k = 0; k < SHIPCLAS_N; ++k) scdd_data[1][k].nation = 5;
    // The Soviet planner ignores the build flag: class 12 (flag 0) is its highest battleship,
    // but berth 4 takes heavy cruisers and berths 5-6 destroyers.
    shipclas_data[1][ai_world::C_DD].build = 0;
    ai_dock_ussr();
    const ship_doc& d = gm->doc_af[12];
    // Berths have fixed uses here: 0 to 3 merchants, 4 a heavy cruiser, 5 and 6 destroyers, while
    // 7 stays empty. The destroyers appear although their build flag was cleared above.
    EXPECT_EQ(ship_data[1][d.ship[4]].clas_no(), ai_world::C_CA);
    EXPECT_EQ(ship_data[1][d.ship[5]].clas_no(), ai_world::C_DD);
    EXPECT_EQ(ship_data[1][d.ship[6]].clas_no(), ai_world::C_DD);
    EXPECT_EQ(d.ship[7], -1);
    // Merchant berths 0-3: two tankers, two transports.
    EXPECT_EQ(ai_ship_class_type(1, &ship_data[1][d.ship[0]]), 12);
    EXPECT_EQ(ai_ship_class_type(1, &ship_data[1][d.ship[2]]), 11);
    // No free warship slot: nothing more, and a line.
    DockWorld w2(0);
    // Constructing the second world reset the nations to 8, so they have to be set to 5 again.
    for (int k = 0; k < SHIPCLAS_N; ++k) scdd_data[1][k].nation = 5;
    // Occupies all warship slots, from 0 up to the first merchant slot. The class is a transport,
    // so the ships take up room without counting as warships.
    DockWorld::ships(1, ai_world::C_AP, 0, SHIP_MERCHANT_0, SS_UNSET);
    log.clear();
    ai_dock_ussr();
    EXPECT_EQ(gm->doc_af[12].ship[4], -1);
    EXPECT_TRUE(log.has("!ソ連量産 No ship space!\n"));
    EXPECT_FALSE(log.has("variant"));
    gm->h.scn_mode = 2;
    // Cleared first, so that a count of 0 comes from the planner's doing nothing in variant 2 and
    // not from what the last run left.
    DockWorld::empty(gm->doc_af[12]);
    ai_dock_ussr();
    EXPECT_EQ(DockWorld::filled(gm->doc_af[12]), 0);
}
