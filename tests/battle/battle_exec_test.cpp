// The battle dispatch: armies of the units, the starters' side order and kinds, the skip switch,
// unknown armies, the log lines and the flagship repair.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_exec.h"
#include "command/fleet.h"
#include "data/unit_tables.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"

namespace {

// A formation of the side in flight that lands at the base.
af& formation(int side, int no, int home)
{
    // One entry of type 1, load 0, with two crews of grade 0. air() sets landing base 0, so the
    // home base has to be written afterwards.
    af& a = battle_world::air(side, no, {{1, 0, 2, 0, 0, 0}});
    a.landing_val = static_cast<uint8_t>(home);
    return a;
}

TEST(BattleArmy, EveryUnitAndOriginKind)
{
    battle_world w(0);
    LogCapture log;
    formation(1, 2, 4);
    // A landing unit from base 1 to base 4; its army must come from the base it starts from, which
    // gives 0 below.
    cu& c = cu_data[0][3];
    c.set_use(true);
    c.set_atk_bs(1);
    c.set_tgt_bs(4);
    struct row {
        int no, orgno, okind, kind, side;
        int army;
        const char* line;
    };
    // A base answers with its own army whatever side is passed: base 4 gives 2 even for side 0. On
    // side 1 the army of a fleet depends on its number, as submarines 9 give 2 and 11 give 4.
    // Scouts take the army of the unit they came from, and an origin or kind that is not handled
    // gives -1 with a log line.
    const row rows[] = {
        {4, -1, -1, UK_BS, 0, 2, nullptr},
        {1, -1, -1, UK_BS, 0, 0, nullptr},
        {11, -1, -1, UK_TF, 1, 4, nullptr},
        {11, -1, -1, UK_TF, 0, 0, nullptr},
        {9, -1, -1, UK_SF, 1, 2, nullptr},
        {11, -1, -1, UK_SF, 1, 4, nullptr},
        {2, -1, -1, UK_AF, 1, 2, nullptr},
        {3, -1, -1, UK_CU, 0, 0, nullptr},
        {7, 4, UK_BS, UK_SCOUT, 1, 2, nullptr},
        {7, 8, UK_TF, UK_SCOUT, 1, 3, nullptr},
        {7, 12, UK_SF, UK_SCOUT, 1, 4, nullptr},
        {7, 4, UK_AF, UK_SCOUT, 1, -1, "!btl_army: scout okind 3 orgno 4!\n"},
        {7, 4, -1, UK_SCOUT, 0, -1, "!btl_army: scout okind -1 orgno 4!\n"},
        {2, 4, 0, 6, 1, -1, "!btl_army: side 1 kind 6 no 2 okind 0 orgno 4!\n"},
        {2, 4, 0, -1, 0, -1, "!btl_army: side 0 kind -1 no 2 okind 0 orgno 4!\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + " " + std::to_string(r.no));
        log.clear();
        EXPECT_EQ(btl_army(r.no, r.orgno, r.okind, r.kind, r.side), r.army);
        // Rows without a line leave the log unchecked.
        if (r.line) {
            EXPECT_EQ(log.text(), r.line);
        }
    }
}

// One call of a starter and the battle it must record. side0 and side1 are the parties in battle
// order, not in argument order; a party is side, kind, number, then the kind and number of its
// origin, with -1 for both where there is none.
struct starter_case {
    const char* name;
    int player_side;
    int (*start)();
    int kind;
    btl_party side0, side1;
    int watched;
};

TEST(BattleStarters, SideOrderAndKinds)
{
    // Japanese force 2 and submarines 3, base 1; American force 11 (British), submarines 9,
    // formation 2 landing at base 4; Japanese formation 1 landing at base 0.
    const starter_case cases[] = {
        {"computer raid on the player's base", 0, [] { return btl_af_vs_bs(1, 2, 1); }, BTL_BA,
         {0, UK_BS, 1, -1, -1}, {1, UK_AF, 2, AFP_BS, 4}, 1},
        {"player's raid", 0, [] { return btl_af_vs_bs(0, 1, 4); }, BTL_AB, {0, UK_AF, 1, AFP_BS, 0},
         {1, UK_BS, 4, -1, -1}, 1},
        {"player's formation on a force", 0, [] { return btl_af_vs_tf(0, 1, 1, 11); }, BTL_AS,
         {0, UK_AF, 1, AFP_BS, 0}, {1, UK_TF, 11, -1, -1}, 1},
        {"computer formation on the player's force", 0, [] { return btl_af_vs_tf(1, 2, 0, 2); }, BTL_SA,
         {0, UK_TF, 2, -1, -1}, {1, UK_AF, 2, AFP_BS, 4}, 1},
        {"computer force meets the player's", 0, [] { return btl_tf_vs_tf(1, 11, 0, 2); }, BTL_SS,
         {0, UK_TF, 2, -1, -1}, {1, UK_TF, 11, -1, -1}, 1},
        {"two computer forces", 1, [] { return btl_tf_vs_tf(1, 11, 0, 2); }, BTL_SS, {1, UK_TF, 11, -1, -1},
         {0, UK_TF, 2, -1, -1}, 0},
        {"computer submarines on the player's force", 0, [] { return btl_sf_vs_tf(0, 2, 1, 9); }, BTL_SD,
         {0, UK_TF, 2, -1, -1}, {1, UK_SF, 9, -1, -1}, 1},
        {"player's submarines", 0, [] { return btl_sf_vs_tf(1, 11, 0, 3); }, BTL_DS, {0, UK_SF, 3, -1, -1},
         {1, UK_TF, 11, -1, -1}, 1},
        {"player's landing", 0, [] { return btl_cu_vs_bs(0, 0); }, BTL_MM, {0, UK_CU, 0, 0, 1},
         {1, UK_BS, 4, -1, -1}, 1},
        {"computer landing", 0, [] { return btl_cu_vs_bs(1, 0); }, BTL_MM, {0, UK_BS, 1, -1, -1},
         {1, UK_CU, 0, 0, 4}, 1},
        {"player's bombardment", 0, [] { return btl_tf_vs_bs(2, 4, 0); }, BTL_SB, {0, UK_TF, 2, -1, -1},
         {1, UK_BS, 4, -1, -1}, 1},
        {"computer bombardment", 0, [] { return btl_tf_vs_bs(11, 1, 1); }, BTL_BS, {0, UK_BS, 1, -1, -1},
         {1, UK_TF, 11, -1, -1}, 1},
        {"player's scouts find submarines", 0, [] { return btl_scout_vs_sf(0, nullptr, 1, 9, UK_BS, 1, 5); },
         BTL_AD, {0, UK_SCOUT, 5, UK_BS, 1}, {1, UK_SF, 9, -1, -1}, 1},
        {"computer scouts find the player's submarines", 0,
         [] { return btl_scout_vs_sf(1, nullptr, 0, 3, UK_TF, 11, 6); }, BTL_DA, {0, UK_SF, 3, -1, -1},
         {1, UK_SCOUT, 6, UK_TF, 11}, 1},
        {"player's interceptors", 0, [] { return btl_intercept(1, 2, 0, 1, UK_BS, 0); }, BTL_AA,
         {0, UK_AF, 1, UK_BS, 0}, {1, UK_AF, 2, AFP_BS, 4}, 1},
        {"computer interceptors", 0, [] { return btl_intercept(0, 1, 1, 2, UK_BS, 4); }, BTL_AA,
         {0, UK_AF, 1, AFP_BS, 0}, {1, UK_AF, 2, UK_BS, 4}, 1},
    };
    for (const starter_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, since a battle changes the units that the next case would
        // need.
        battle_world w(c.player_side);
        battle_world::wc(0, 0, 10, 10, 10, 10, 0);
        battle_world::wc(1, 0, 10, 10, 10, 10, 0);
        battle_world::divs(0, 2, {1}, 0, 0);
        battle_world::divs(1, 11, {1}, 0, 0);
        ops_world::sclas(0, 0, 15, 10, 10000, 8000);
        ops_world::sclas(1, 0, 15, 10, 10000, 8000);
        ops_world::subs(0, 3, 5000, 5000, {10});
        ops_world::subs(1, 9, 5000, 5000, {10});
        formation(1, 2, 4);
        formation(0, 1, 0);
        // The two landing units cross: side 0 goes from base 1 to base 4, side 1 from base 4 to
        // base 1. The base each starts from is the origin number expected in the landing cases.
        for (int s = 0; s < 2; ++s) {
            cu& o = cu_data[s][0];
            o.set_use(true);
            o.set_atk_bs(s == 0 ? 1 : 4);
            o.set_tgt_bs(s == 0 ? 4 : 1);
            o.troops = o.troops0 = 5;
        }
        // With the skip switch off these starters return 0 after the battle; the next test shows
        // what comes back when it is on.
        EXPECT_EQ(c.start(), 0);
        // Stops here if nothing was recorded, because element 0 is read next.
        ASSERT_EQ(battles_fought().size(), 1u);
        const fought& f = battles_fought()[0];
        EXPECT_EQ(f.kind, c.kind);
        const btl_party* got[2] = {&f.side0, &f.side1};
        const btl_party* want[2] = {&c.side0, &c.side1};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i]->side, want[i]->side);
            EXPECT_EQ(got[i]->kind, want[i]->kind);
            EXPECT_EQ(got[i]->no, want[i]->no);
            EXPECT_EQ(got[i]->okind, want[i]->okind);
            EXPECT_EQ(got[i]->ono, want[i]->ono);
        }
        // The flag has the opposite sense of the watched column. Only the case between two
        // computer forces is expected to run unwatched.
        EXPECT_EQ(btl_w.unwatched, c.watched ? 0 : 1);
        EXPECT_EQ(btl_w.running, 0);
    }
}

TEST(BattleStarters, TheSkipSwitchStopsEveryStarter)
{
    battle_world w(0);
    battle_world::divs(0, 2, {1}, 0, 0);
    battle_world::divs(1, 11, {1}, 0, 0);
    af& raider = formation(1, 2, 4);
    formation(0, 1, 0);
    // A byte copy of the raiding formation, compared after all the starters have run, so that a
    // change to any field shows.
    const af before = raider;
    btl_skip = 1;
    EXPECT_EQ(btl_af_vs_bs(1, 2, 1), 0);
    // A skipped attack on a force returns the battle kind instead of 0, and the kind still follows
    // the player's side: BTL_SA when the player's force is the target, BTL_AS when the player
    // attacks. A skipped raid on a base returns 0.
    EXPECT_EQ(btl_af_vs_tf(1, 2, 0, 2), BTL_SA);
    EXPECT_EQ(btl_af_vs_tf(0, 1, 1, 11), BTL_AS);
    // The results of the remaining starters are not checked, only that no battle gets recorded.
    btl_intercept(1, 2, 0, 1, UK_BS, 0);
    btl_tf_vs_tf(0, 2, 1, 11);
    btl_sf_vs_tf(0, 2, 1, 9);
    btl_cu_vs_bs(0, 0);
    btl_tf_vs_bs(2, 4, 0);
    btl_scout_vs_sf(0, nullptr, 1, 9, UK_BS, 1, 5);
    // The switch is a global that outlives this test, so it is put back before the checks.
    btl_skip = 0;
    EXPECT_TRUE(battles_fought().empty());
    EXPECT_EQ(std::memcmp(&before, &raider, sizeof before), 0);
    EXPECT_EQ(raider.use, 1);
}

TEST(BattleExec, AnUnknownArmySkipsTheBattleAndLeavesBothUnitsAlone)
{
    battle_world w(0);
    LogCapture log;
    ops_world::sclas(1, 0, 15, 10, 10000, 8000);
    sf& f = ops_world::subs(1, 2, 5000, 5000, {10, 11});
    // The scouts are passed as a list of their own, one entry of four aircraft, rather than taken
    // from a formation.
    oad entries[1] = {};
    entries[0].type = 1;
    entries[0].num = 4;
    entries[0].grade[0] = 4;
    btl_af_list list{0, 1, entries};
    // Copies of the submarine force, both boats and the scout entry, to show afterwards that a
    // skipped battle touches none of them.
    const sf sf_before = f;
    ship ships_before[2] = {ship_data[1][10], ship_data[1][11]};
    const oad entry_before = entries[0];
    // An origin of kind UK_AF has no army for scouts, so btl_army() gives -1 and the battle is
    // dropped.
    btl_scout_vs_sf(0, &list, 1, 2, UK_AF, 4, 1);
    EXPECT_TRUE(battles_fought().empty());
    char tail[64];
    // The line ends with the address of the list, which differs from run to run, so the expected
    // text is built here.
    std::snprintf(tail, sizeof tail, "  0,-1,1,5 索敵編隊[1]  %p\n", static_cast<void*>(&list));
    EXPECT_TRUE(log.has(std::string("!btl_army: scout okind 3 orgno 4!\n")));
    // The numbers are side, army, unit number and unit kind. Although side 0 is the player's, its
    // scouts have army -1 and are listed second, so the battle is named BTL_DA and not BTL_AD as
    // for scouts of a known army. The null list prints as (nil), which is how glibc writes a null
    // pointer.
    EXPECT_TRUE(log.has("!battle_exec: BTL_DA 軍隊不明のためスキップ\n  1,2,2,2 潜水艦隊[SF1-2]  (nil)\n"))
        << log.text();
    EXPECT_TRUE(log.has(tail)) << log.text();
    EXPECT_EQ(std::memcmp(&sf_before, &f, sizeof f), 0);
    EXPECT_EQ(std::memcmp(&ships_before[0], &ship_data[1][10], sizeof(ship)), 0);
    EXPECT_EQ(std::memcmp(&ships_before[1], &ship_data[1][11], sizeof(ship)), 0);
    EXPECT_EQ(std::memcmp(&entry_before, &entries[0], sizeof(oad)), 0);
}

TEST(BattleExec, TheDebugLogNamesBothSidesAndListsTheForces)
{
    battle_world w(0);
    LogCapture log;
    // The verbose setting is global too and is switched off again right after the battle.
    log_set_verbose(1);
    battle_world::divs(0, 2, {1, 1}, 0, 0);
    battle_world::divs(1, 11, {1}, 0, 5);
    tf_data[0][2].x = 900;
    btl_tf_vs_tf(0, 2, 1, 11);
    log_set_verbose(0);
    // Each force is listed after the two parties, one line a ship. The number in front of the name
    // is the ship's number, not its division: ship 5 is in division 0 of force 11 and prints as 5.
    const std::string want = std::string("!battle_exec: BTL_SS\n  0,0,2,1 ") + army_str(0) +
                             " 艦隊[TF0-2]  (nil)\n  1,4,11,1 " + army_str(4) +
                             " 艦隊[TF1-11]  (nil)\nTF 0:2 [TF0-2] ---\n    0:[ship0]\n    1:[ship1]\nTF 0:2 END "
                             "---\nTF 1:11 [TF1-11] ---\n    5:[ship5]\nTF 1:11 END ---\n";
    EXPECT_TRUE(log.has(want)) << log.text();
    // The map went to the first force.
    EXPECT_EQ(battles_fought().size(), 1u);
}

TEST(BattleExec, ByteOf505MarksTheFirstRaidAtBase100)
{
    struct row {
        const char* name;
        // A target_owner of -1 means that the raid goes to base 1 instead of base 100.
        int raider_side, raider_home, target_owner;
        int b505;
    };
    const row rows[] = {
        {"computer raid on base 100", 1, 4, 0, 1},
        {"player's raid on base 100", 0, 0, 2, 1},
        {"raid elsewhere", 1, 4, -1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        battle_world w(0);
        // Base 100 is given a name, a place in the scenario and an owner here, so that either side
        // can raid it as an enemy base.
        base& b = gm->bs[100];
        std::strcpy(b.name, "base100");
        b.scn_mask = 7;
        b.army = static_cast<uint8_t>(r.target_owner < 0 ? 0 : r.target_owner);
        formation(r.raider_side, 2, r.raider_home);
        btl_af_vs_bs(r.raider_side, 2, r.target_owner < 0 ? 1 : 100);
        ASSERT_EQ(battles_fought().size(), 1u);
        EXPECT_EQ(gm->h.b505, r.b505);
    }
}

TEST(Flagship, TheLargestShipInListOrderAndTheFirstBoat)
{
    struct row {
        const char* name;
        // The fourth value belongs to ship 950, which stands in for ship 3.
        int steps[4];       // ships 0-3, divisions 0, 0, 1, 3 (the last a merchant)
        int want;
    };
    // Warships compare by step and merchants by step / 256, without dropping the fraction: 255 /
    // 256 stays below a warship of 1, but 300 / 256 is about 1.17 and wins. In the first row 100 /
    // 256 loses to 30. Equal values go to the ship that comes first in the list.
    const row rows[] = {
        {"largest", {10, 30, 20, 100}, 1},
        {"first of equals", {30, 30, 30, 0}, 0},
        {"a merchant counts 1/256", {1, 0, 0, 255}, 0},
        {"a big merchant", {1, 0, 0, 300}, 950},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        battle_world w(0);
        battle_world::wc(0, 0, 1, 1, 1, 1, 1);
        battle_world::clas(0, 1, SK_MC, 11, 6);
        tf& t = battle_world::divs(0, 2, {2, 1}, 0, 0);
        ship& m = battle_world::make(0, 950, SK_MC, 1);
        // The merchant goes into division 3, leaving division 2 empty, so the search has to pass
        // over a gap.
        tf_ins(2, 3, 950, 0);
        t.sh_num = 4;
        const int nos[4] = {0, 1, 2, 950};
        // Must follow divs() and make(), since divs() sets each step to the size of the class.
        for (int i = 0; i < 4; ++i) ship_data[0][nos[i]].step = static_cast<int16_t>(r.steps[i]);
        (void)m;
        // The choice is asked for first without a check, then check_tf_flagship() must store the
        // same ship and announce it once.
        EXPECT_EQ(get_tf_flagship(0, 2), r.want);
        check_tf_flagship(0, 2);
        EXPECT_EQ(t.flagship, r.want);
        ASSERT_EQ(battle_msgs().size(), 1u);
        EXPECT_EQ(battle_msgs()[0], std::string("TF0-2の旗艦を") + ship_data[0][r.want].name + "にしました。");
        // A stored flagship stays.
        check_tf_flagship(0, 2);
        EXPECT_EQ(battle_msgs().size(), 1u);
    }
}

TEST(Flagship, ComputerFleetsQuietlyEmptyOnesLogged)
{
    battle_world w(0);
    LogCapture log;
    battle_world::wc(1, 0, 1, 1, 1, 1, 1);
    tf& t = battle_world::divs(1, 11, {1, 1}, 0, 4);
    // Side 1 is the computer's here: the flagship is set to its first ship, but no message box
    // appears.
    check_tf_flagship(1, 11);
    EXPECT_EQ(t.flagship, 4);
    EXPECT_TRUE(battle_msgs().empty());
    tf& e = tf_data[0][5];
    // In use but without ships: the flagship stays -1 and the log gets a line.
    e.use = 1;
    check_tf_flagship(0, 5);
    EXPECT_EQ(e.flagship, -1);
    EXPECT_TRUE(log.has("!check_tf_flagship: [TF0-5] NG!\n"));
    sf& f = sf_data[0][6];
    f.use = 1;
    f.flagship = -1;
    check_sf_flagship(0, 6);
    EXPECT_TRUE(log.has("!check_sf_flagship: [SF0-6] NG!\n"));
    // Numbers just outside the tables, below 0 and from 30 for task forces or 15 for submarine
    // forces, must be turned away before anything is indexed.
    for (int n : {-1, 30}) check_tf_flagship(0, n);
    for (int n : {-1, 15}) check_sf_flagship(0, n);
    EXPECT_EQ(get_tf_flagship(0, 30), -1);
    EXPECT_EQ(get_sf_flagship(0, 15), -1);
    // A number within range whose force has no ships also gives -1.
    EXPECT_EQ(get_tf_flagship(0, 7), -1);

    ops_world::sclas(0, 0, 15, 10, 10000, 8000);
    sf& s = ops_world::subs(0, 3, 5000, 5000, {20, 21});
    s.flagship = -1;
    check_sf_flagship(0, 3);
    // Submarines are not compared by size; the first boat of the list becomes the flagship.
    EXPECT_EQ(s.flagship, s.head);
    ASSERT_EQ(battle_msgs().size(), 1u);
    const std::string text = std::string("SF0-3の旗艦を") + ship_data[0][s.head].name + "にしました。";
    EXPECT_EQ(battle_msgs()[0], text);
    // The announcement goes to the log as well as to the message box.
    EXPECT_TRUE(log.has(text + "\n"));
}

TEST(BattleExec, AFleetWithoutFlagshipGetsOneAfterTheBattle)
{
    battle_world w(0);
    battle_world::wc(0, 0, 1, 1, 1, 1, 1);
    battle_world::wc(1, 0, 1, 1, 1, 1, 1);
    // Both fleets start with flagship -1, as divs() leaves it, so the battle itself must see to
    // the choice.
    tf& mine = battle_world::divs(0, 2, {2}, 0, 0);
    tf& theirs = battle_world::divs(1, 11, {1}, 0, 5);
    btl_tf_vs_tf(1, 11, 0, 2);
    EXPECT_GE(mine.flagship, 0);
    // The result of the battle is not fixed, so the computer's fleet may be gone. Its only ship is
    // 5, hence 5 while it is in use and -1 otherwise.
    EXPECT_EQ(theirs.flagship, theirs.use ? 5 : -1);
    int named = 0;
    // Counts the messages that begin with this text, as the battle may show others.
    for (const std::string& m : battle_msgs()) named += m.find("TF0-2の旗艦を") == 0;
    EXPECT_EQ(named, mine.use ? 1 : 0);
}

}  // namespace
