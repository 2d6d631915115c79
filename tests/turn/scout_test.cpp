/*
 * Checks how forces at sea, on land and in the air are found by the other side, and what a find
 * sets off. The tests place units through the world helpers, run one pass or search, and then read
 * the sight bits, the popups and the recorded battles. The passes for fleets, bases and formations
 * depend on position, technology and weather, while a submarine is found by a random roll. That
 * roll is fed from scripted draws, and the number of draws left tells whether it took place.
 * Units, records and script are shared globals, so rows that would disturb each other clear them
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data/rnd.h"
#include "tests/support/log_capture.h"
#include "tests/support/battle_record.h"
#include "tests/support/popup_answer.h"
#include "tests/turn/scout_world.h"
#include "turn/scout.h"

namespace {

struct Sighting : ::testing::Test {
    // The world must stay ahead of b0: members are initialised in the order they are declared, and
    // b0 refers into gm.
    scout_world w;
    const base& b0 = gm->bs[0];
};

// The values fit 20 + tech / 20 for sight, 10 + tech / 20 for submarines and 25 + tech / 4 for
// aircraft. Technology 100 gives 25, 15 and 50. 999 gives the same as 500, and a negative level
// counts as 0.
TEST_F(Sighting, RadiiFollowTechnologyCappedAt500)
{
    struct Case {
        int tech, vis, sub, air;
    } cases[] = {{0, 20, 10, 25}, {100, 25, 15, 50}, {500, 45, 35, 150}, {999, 45, 35, 150}, {-40, 20, 10, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tech);
        scout_world::tech(1, 0, c.tech);
        EXPECT_EQ(scout_visual_radius(1), c.vis);
        EXPECT_EQ(scout_sub_radius(1), c.sub);
        EXPECT_EQ(scout_air_radius(1), c.air);
    }
}

// The two limits differ at the edge. Bases and task forces still find at exactly 25, while
// submarines must be closer than 15, so 14 finds and 15 does not.
TEST_F(Sighting, FleetFoundAtTheVisualRadiusButNotAtTheSubmarineOne)
{
    // Technology 100: visual radius 25, submarine radius 15. The searchers stand far from bases.
    scout_world::tech(0, 0, 100);
    struct Case {
        const char* searcher;
        int d;
        bool found;
    } cases[] = {{"base", 25, true}, {"base", 26, false}, {"fleet", 25, true},  {"fleet", 26, false},
                 {"subs", 14, true},  {"subs", 15, false}, {"base", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.searcher) + " " + std::to_string(c.d));
        scout_world::clear_units();
        int x = 6000, y = 6000;
        if (std::string(c.searcher) == "base") {
            x = b0.x;
            y = b0.y;
        } else if (std::string(c.searcher) == "fleet") {
            ops_world::fleet(0, 2, x, y, {20});
        } else {
            ops_world::subs(0, 1, x, y, {30});
        }
        // The target lies due east of the searcher, so the offset is the distance itself.
        ops_world::fleet(1, 3, x + c.d, y, {40});
        tf_sighting_pass();
        EXPECT_EQ(is_tf_sighted(1, 3), c.found ? 1 : 0);
    }
}

// The sight bit is also the memory of what has been reported. A fleet whose bit was already set
// before the pass brings no second popup; losing the bit makes the next find news.
TEST_F(Sighting, FindIsReportedOnceWithTheSearchersName)
{
    scout_world::tech(0, 0, 100);
    ops_world::fleet(1, 3, b0.x + 20, b0.y, {40});
    const int centred = least_center_waits();
    tf_sighting_pass();
    EXPECT_EQ(ops_world::popups_with("base0 より入電、\n敵艦隊発見！"), 1);
    EXPECT_EQ(least_center_waits(), centred + 1);
    tf_sighting_pass();
    EXPECT_EQ(ops_world::popups_with("敵艦隊発見！"), 1);
    EXPECT_EQ(is_tf_sighted(1, 3), 1);
    // Out of sight the bit goes; back in sight the find is news again.
    tf_data[1][3].x = static_cast<int16_t>(b0.x + 400);
    tf_sighting_pass();
    EXPECT_EQ(is_tf_sighted(1, 3), 0);
    tf_data[1][3].x = static_cast<int16_t>(b0.x + 20);
    tf_sighting_pass();
    // The popups are not cleared in this test, so 2 means one from the first find and one from
    // this one.
    EXPECT_EQ(ops_world::popups_with("敵艦隊発見！"), 2);
}

TEST_F(Sighting, TheComputersFindsAreSilent)
{
    // An American base finds a Japanese (player's) fleet: the bit is set, nothing is shown.
    const base& b3 = gm->bs[3];
    // Ten units are within even the smallest visual radius, 20, so the base needs no search slot
    // for this find.
    ops_world::fleet(0, 4, b3.x + 10, b3.y, {20});
    tf_sighting_pass();
    EXPECT_EQ(is_tf_sighted(0, 4), 1);
    EXPECT_EQ(ops_world::popups_with("敵艦隊発見！"), 0);
}

// Each sector spans 30 degrees and slot n covers sector n + 1: slot 1 bearings 30-59, slot 2
// 60-89, slot 3 90-119. The radius is inclusive, so 300 reaches a target at 300 and 299 does not.
// A negative dy is north: (200, -200) has bearing 45 and lies about 283 units off.
TEST_F(Sighting, SlotFindsInItsSectorUpToItsRadius)
{
    // Base 0 searches sector 4 (bearings 90-119) to 300 units; the target lies due east (90).
    struct Case {
        int slot, radius, dx, dy;
        bool found;
    } cases[] = {
        {3, 300, 300, 0, true},   {3, 299, 300, 0, false}, {2, 300, 300, 0, false},
        {2, 300, 200, -200, false}, {1, 400, 200, -200, true},  // bearing 45: sector 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + std::to_string(c.radius));
        scout_world::clear_units();
        least_popups().clear();
        scout_world::bs_slot(0, c.slot, c.radius, {{7, {0, 0, 0, 2}}});
        // The nearest of these targets is still far outside any visual radius, so a find can come
        // only from the slot.
        ops_world::fleet(1, 3, b0.x + c.dx, b0.y + c.dy, {40});
        tf_sighting_pass();
        EXPECT_EQ(is_tf_sighted(1, 3), c.found ? 1 : 0);
        // Players see slots counted from 1, hence the + 1.
        const std::string text = "base0：第" + std::to_string(c.slot + 1) + "索敵編隊より入電、\n敵艦隊発見！";
        EXPECT_EQ(ops_world::popups_with(text.c_str()), c.found ? 1 : 0);
    }
}

TEST_F(Sighting, SlotSearchStopsForWeatherAndCrews)
{
    // Weather codes at the searching fleet and at the target (other cells); crews of level 2.
    ops_world::weather_on(true);
    struct Case {
        int at_searcher, at_target;
        bool found;
    } cases[] = {
        {0, 0, true}, {3, 0, true},  // clear, squall
        {1, 0, false},               // rain: a fleet's slots search only in clear or squall
        {0, 4, false},               // fog at the target: no flying
        {0, 5, false},               // snow needs crew level 3
        {0, 1, true},                // rain needs level 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at_searcher) + " " + std::to_string(c.at_target));
        scout_world::clear_units();
        // x 5900 and 6300 lie on either side of the cell border at 6000, so searcher and target
        // can have different weather. Their distance of 400 is within the slot's 500 and beyond
        // plain sight.
        ops_world::fleet(0, 2, 5900, 6000, {20});
        scout_world::tf_slot(0, 2, 3, 500, {{7, {0, 0, 2, 0}}});
        ops_world::fleet(1, 3, 6300, 6000, {40});
        ops_world::weather(5900, 6000, c.at_searcher);
        ops_world::weather(6300, 6000, c.at_target);
        tf_sighting_pass();
        EXPECT_EQ(is_tf_sighted(1, 3), c.found ? 1 : 0);
    }
}

// A limit of 1500 units stands above the slot's own radius. Even with 3000 the target at 1501 is
// missed, and at exactly 1500 it is found.
TEST_F(Sighting, SearchersBeyond1500NeverFind)
{
    scout_world::bs_slot(0, 3, 3000, {{7, {0, 0, 0, 2}}});
    ops_world::fleet(1, 3, b0.x + 1501, b0.y, {40});
    tf_sighting_pass();
    EXPECT_EQ(is_tf_sighted(1, 3), 0);
    tf_data[1][3].x = static_cast<int16_t>(b0.x + 1500);
    tf_sighting_pass();
    EXPECT_EQ(is_tf_sighted(1, 3), 1);
}

// Each row spoils one thing in a slot that would otherwise find the target at 200 units, so the
// miss can be put down to that one defect.
TEST_F(Sighting, BadSlotsCountAsEmpty)
{
    struct Case {
        const char* what;
        int state, radius;
        bool drop_array;
    } cases[] = {{"grounded", 0, 300, false}, {"unknown state", 7, 300, false}, {"negative radius", 1, -5, false},
                 {"count without array", 1, 300, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scout_world::clear_units();
        srch_slot& s = scout_world::bs_slot(0, 3, c.radius, {{7, {0, 0, 0, 2}}});
        s.state = static_cast<int16_t>(c.state);
        // Only the array goes; the slot still claims its aircraft, so the pass has to look at
        // both.
        if (c.drop_array) oad_free(&bs_srch_oad[0][3]);
        ops_world::fleet(1, 3, b0.x + 200, b0.y, {40});
        tf_sighting_pass();
        EXPECT_EQ(is_tf_sighted(1, 3), 0);
    }
}

// With the option off the passes fill the words and each unit in range reads as sighted. With it
// on, the bits decide, and a 16-bit word has room for fleets 0 to 15 only.
TEST_F(Sighting, SearchOffShowsEverythingSearchOnHidesTransports)
{
    scout_world::search(false);
    tf_sighting_pass();
    bs_sighting_pass();
    af_sighting_pass();
    EXPECT_EQ(tf_sight_w[0], 0xFFFF);
    EXPECT_EQ(tf_sight_w[1], 0xFFFF);
    for (int i = 0; i < TF_N; ++i) EXPECT_EQ(is_tf_sighted(1, i), 1) << i;
    for (int i = 0; i < SF_N; ++i) EXPECT_EQ(is_sf_sighted(1, i), 1) << i;
    for (int i = 0; i < AF_N; ++i) EXPECT_EQ(is_af_sighted(1, i), 1) << i;
    for (int b = 0; b < BS_N; ++b) EXPECT_EQ(is_bs_sighted(b), 1) << b;
    // Out of range is never found, whatever the option.
    const std::pair<int, int> outside[] = {{2, 0}, {-1, 0}, {0, -1}, {0, TF_N}};
    // Each pair is wrong in just one number, the side or the fleet, and on both ends of its range.
    for (auto [side, no] : outside) EXPECT_EQ(is_tf_sighted(side, no), 0);
    EXPECT_EQ(is_sf_sighted(0, SF_N), 0);
    EXPECT_EQ(is_af_sighted(1, AF_N), 0);
    EXPECT_EQ(is_bs_sighted(BS_N), 0);
    EXPECT_EQ(is_bs_sighted(-1), 0);
    // With the option on only the bits tell: transport fleets 16-29 have none.
    scout_world::search(true);
    // A full word is the hardest case for the fleets beyond 15: their numbers must not wrap round
    // onto the bits of others.
    tf_sight_w[1] = 0xFFFF;
    EXPECT_EQ(is_tf_sighted(1, 15), 1);
    for (int i = 16; i < TF_N; ++i) EXPECT_EQ(is_tf_sighted(1, i), 0) << i;
    // A transport fleet sitting next to a base is not among the fleets the pass computes.
    ops_world::fleet(1, 20, b0.x + 1, b0.y, {950});
    tf_sighting_pass();
    EXPECT_EQ(is_tf_sighted(1, 20), 0);
    // The pass has rebuilt the word filled by hand above. Bits 0 to 14 must be gone; bit 15 is not
    // checked here.
    EXPECT_EQ(tf_sight_w[1] & 0x7FFF, 0);
}

// A base is found from at most 5 units away, 5 included. Unlike a fleet's bit, a base's bit is not
// taken back when the finder leaves.
TEST_F(Sighting, EnemyBasesStayFoundOnceAFleetCalled)
{
    const base& b4 = gm->bs[4];
    struct Case {
        int dx;
        bool found;
    } cases[] = {{5, true}, {6, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        scout_world::clear_units();
        // Found bases stay found, so without this the second row would inherit the find of the
        // first.
        for (uint16_t& x : bs_sight_w) x = 0;
        ops_world::fleet(0, 1, b4.x + c.dx, b4.y, {20});
        bs_sighting_pass();
        EXPECT_EQ(is_bs_sighted(4), c.found ? 1 : 0);
    }
    // The fleet sails away: the base stays found. The player's own bases lose their bits.
    bs_sight_w[0] |= 1;
    // The last row left the fleet on top of base 4 with the bit set. At x 9000 it can no longer be
    // the reason for it.
    tf_data[0][1].x = 9000;
    bs_sighting_pass();
    EXPECT_EQ(is_bs_sighted(4), 1);
    EXPECT_EQ(is_bs_sighted(0), 0);
    // A submarine fleet finds one too.
    ops_world::subs(0, 2, gm->bs[5].x, gm->bs[5].y - 3, {30});
    bs_sighting_pass();
    EXPECT_EQ(is_bs_sighted(5), 1);
}

// At technology 100 the air radius is 25 + 100 / 4 = 50, and the formation must be strictly
// closer: 49 is found, 50 is not.
TEST_F(Sighting, FormationsFoundCloserThanTheAirRadius)
{
    scout_world::tech(0, 0, 100);  // radius 50
    struct Case {
        int dx;
        bool found;
    } cases[] = {{49, true}, {50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        air_ops::flying(1, 9, b0.x + c.dx, b0.y, AFP_BS, 3, {});
        af_sighting_pass();
        EXPECT_EQ(is_af_sighted(1, 9), c.found ? 1 : 0);
    }
    // A slot reaches it farther out, in its own sector only.
    air_ops::flying(1, 9, b0.x + 250, b0.y, AFP_BS, 3, {});
    // Due east is bearing 90, just past the end of slot 2's sector at 89, so this slot misses at
    // 250 units and slot 3 finds.
    scout_world::bs_slot(0, 2, 300, {{7, {0, 0, 0, 2}}});
    af_sighting_pass();
    EXPECT_EQ(is_af_sighted(1, 9), 0);
    scout_world::bs_slot(0, 3, 300, {{7, {0, 0, 0, 2}}});
    af_sighting_pass();
    EXPECT_EQ(is_af_sighted(1, 9), 1);
    // Unused formations lose their bits.
    af_data[1][9].use = 0;
    af_sighting_pass();
    EXPECT_EQ(is_af_sighted(1, 9), 0);
}

}  // namespace

namespace {

// Gives side 1 three types that differ only in which search list names them, if any. The tests can
// then tell the choice by list apart from the choice by range or number ready.
struct SubSearch : ::testing::Test {
    scout_world w;
    const base& b0 = gm->bs[0];
    const base& b3 = gm->bs[3];
    void SetUp() override
    {
        air_world::actp(0, 7, 1, 1);
        // Side 1's search type 21 (in its base list) and type 5 (in no list), range 900.
        for (int t : {21, 5, 14}) {
            actype& k = air_world::actp(1, t, 1, 1, 0, 900);
            k.load[4].power = 1;
            k.load[4].rounds = 1;
            k.load[4].accuracy = 1;
        }
    }
    // Counts popups that match in both number and full text, so a message shown under another
    // number does not count.
    static int narrations(int no, const std::string& text)
    {
        int n = 0;
        for (const popup_request& p : least_popups()) n += p.no == no && p.text == text;
        return n;
    }
};

// h is 5000 / distance in whole numbers, at most 125 and at least 1. At 41 units h is 121, and 121
// * 110 * 2000 / 10000 = 2662. Distances of 40, 39 and 0 all give 125 and so 2750. At 6000 units h
// is 1 and the threshold 22.
TEST_F(SubSearch, DetectionRollThresholds)
{
    // A slot of side s searches submarine fleet 2 of the other side; the draw just below the
    // threshold h * m * g / 10000 finds, the threshold itself does not.
    struct Case {
        const char* what;
        int d, s, type, tech_s, tech0_t, tech2_t, weather, threshold;
    } cases[] = {
        {"distance 39", 39, 1, 7, 100, 0, 0, 0, 2750},   // h 125, m 110, g 2000
        {"distance 40", 40, 1, 7, 100, 0, 0, 0, 2750},
        {"distance 41", 41, 1, 7, 100, 0, 0, 0, 2662},   // h 121
        {"distance 0", 0, 1, 7, 100, 0, 0, 0, 2750},
        {"far", 6000, 1, 7, 100, 0, 0, 0, 22},           // h 1 (5000 / 6000 is 0)
        {"side 0 without type 40", 40, 0, 7, 300, 0, 0, 0, 2550},  // e 25: m 102
        {"side 0 with type 40", 40, 0, 40, 300, 0, 0, 0, 3250},    // m 130
        {"weak searcher", 40, 1, 7, 10, 0, 0, 0, 2550},            // e below 25 counts as 25
        {"strong target", 40, 1, 7, 0, 900, 800, 0, 1200},         // m (25 - 250 - 300) / 10 + 100 = 48
        {"negative target technology", 40, 1, 7, 100, -50, -50, 0, 2750},
        {"rain", 40, 1, 7, 100, 0, 0, 1, 687},
        {"squall", 40, 1, 7, 100, 0, 0, 3, 1375},
        {"rough sea", 40, 1, 7, 100, 0, 0, 8, 1375},
        {"snow", 40, 1, 7, 100, 0, 0, 5, 343},
    };
    ops_world::weather_on(true);
    // Both sides get a fleet 2 because the rows change which side is searched. No searcher is
    // placed: the distance is handed to the roll.
    ops_world::subs(0, 2, 7000, 7000, {30});
    ops_world::subs(1, 2, 7000, 7000, {30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int t = 1 - c.s;
        // m is e / 10 + 100, with e at least 25 before the target's share is taken off. Side 0
        // gets no good of its 300 without type 40 and stays at 102; with it m is 130. Levels carry
        // over from row to row, so they are set anew for each.
        scout_world::tech(c.s, 0, c.tech_s);
        scout_world::tech(t, 0, c.tech0_t);
        scout_world::tech(t, 2, c.tech2_t);
        // Weather lowers g, and 2750 shrinks with it: to a half in squall and rough sea, a quarter
        // in rain (687) and an eighth in snow (343), fractions dropped.
        ops_world::weather(7000, 7000, c.weather);
        srch_slot slot{1, 300, 1, 0};
        oad unit{static_cast<int16_t>(c.type), 4, {0, 0, 0, 4}, 4, -1};
        for (int draw : {c.threshold - 1, c.threshold}) {
            // The bit of the draw before has to go, or the failing draw would still read as a
            // find.
            sf_sight_w[t] = 0;
            rnd_script({draw});
            EXPECT_EQ(sf_detect_roll(t, 2, c.d, c.s, &slot, &unit), draw < c.threshold ? 1 : 0) << draw;
            EXPECT_EQ((sf_sight_w[t] >> 2) & 1, draw < c.threshold ? 1 : 0);
        }
    }
}

// The draw is taken before the weather can rule the search out, so later draws in the sequence do
// not depend on the weather.
TEST_F(SubSearch, NoFlyingWeatherStillTakesItsDraw)
{
    ops_world::weather_on(true);
    ops_world::subs(1, 2, 7000, 7000, {30});
    srch_slot slot{1, 300, 1, 0};
    oad unit{7, 4, {0, 0, 0, 4}, 4, -1};
    for (int code : {2, 4, 6, 7, 9}) {
        SCOPED_TRACE(code);
        ops_world::weather(7000, 7000, code);
        // 0 would find in weather that allows flying, so only the weather can be the cause of the
        // miss. The second number is there to show that just one draw is used.
        rnd_script({0, 12345});
        EXPECT_EQ(sf_detect_roll(1, 2, 40, 1, &slot, &unit), 0);
        EXPECT_EQ(rnd_script_left(), 1);
        rnd_script_clear();
    }
    // With the weather option off the cell's fog does not count: clear weather.
    ops_world::weather_on(false);
    rnd_script({0});
    EXPECT_EQ(sf_detect_roll(1, 2, 40, 1, &slot, &unit), 1);
}

// The battle names the slot as the searcher, 3, and the base as its owner, 0, with the submarine
// fleet on the other side. A find leads to the popup and the fight; a failed roll leads to
// neither.
TEST_F(SubSearch, ThePlayersBaseSlotFindsNarratesAndAttacks)
{
    scout_world::bs_slot(0, 3, 300, {{7, {0, 0, 0, 2}}});
    ops_world::subs(1, 2, b0.x + 200, b0.y, {30});
    rnd_script({0});
    EXPECT_EQ(sf_search(1, 2), 1);
    EXPECT_EQ(narrations(7, "base0：第4索敵編隊より入電、\n敵潜水艦発見！"), 1);
    // A fatal check, because the next line reads the first entry.
    ASSERT_EQ(battles_fought().size(), 1u);
    const fought& f = battles_fought()[0];
    EXPECT_EQ(f.kind, BTL_AD);
    EXPECT_EQ(f.side0.side, 0);
    EXPECT_EQ(f.side0.kind, UK_SCOUT);
    EXPECT_EQ(f.side0.no, 3);
    EXPECT_EQ(f.side0.okind, 0);
    EXPECT_EQ(f.side0.ono, 0);
    EXPECT_EQ(f.side1.side, 1);
    EXPECT_EQ(f.side1.kind, UK_SF);
    EXPECT_EQ(f.side1.no, 2);
    // A failed roll: no find, nothing shown.
    least_popups().clear();
    battles_fought().clear();
    // 9999 is above the threshold here, so the roll fails.
    rnd_script({9999});
    EXPECT_EQ(sf_search(1, 2), 0);
    EXPECT_TRUE(least_popups().empty());
    EXPECT_TRUE(battles_fought().empty());
}

// With no distance there is no bearing to choose a sector by, so each slot in use gets its roll,
// lowest first. The first draw, 9999, fails for slot 2; the second, 0, finds for slot 5, which the
// popup calls the sixth.
TEST_F(SubSearch, AtTheSamePointEverySearchingSlotRollsInOrder)
{
    scout_world::bs_slot(0, 2, 10, {{7, {0, 0, 0, 2}}});
    scout_world::bs_slot(0, 5, 10, {{7, {0, 0, 0, 2}}});
    ops_world::subs(1, 2, b0.x, b0.y, {30});
    rnd_script({9999, 0});
    EXPECT_EQ(sf_search(1, 2), 1);
    EXPECT_EQ(narrations(7, "base0：第6索敵編隊より入電、\n敵潜水艦発見！"), 1);
    ASSERT_EQ(battles_fought().size(), 1u);
    EXPECT_EQ(battles_fought()[0].side0.no, 5);
}

// A slot out of reach or facing elsewhere costs no draw, while fog costs one and finds nothing.
// The target is 200 units due east, so slot 3 covers it and slot 4, from bearing 120, does not.
TEST_F(SubSearch, SlotsSearchOnlyTheirSectorAndRadiusAndInFogFindNothing)
{
    struct Case {
        const char* what;
        int slot, radius, weather;
        int draws_taken;
    } cases[] = {
        {"in reach", 3, 200, 0, 1}, {"one short", 3, 199, 0, 0}, {"other sector", 4, 300, 0, 0}, {"fog", 3, 300, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scout_world::clear_units();
        battles_fought().clear();
        ops_world::weather_on(c.weather != 0);
        ops_world::weather(b0.x + 200, b0.y, c.weather);
        scout_world::bs_slot(0, c.slot, c.radius, {{7, {0, 0, 0, 2}}});
        ops_world::subs(1, 2, b0.x + 200, b0.y, {30});
        rnd_script({0});
        const bool found = c.draws_taken == 1 && c.weather == 0;
        EXPECT_EQ(sf_search(1, 2), found ? 1 : 0);
        // One draw is scripted per row, so 1 minus what is left is the number taken.
        EXPECT_EQ(1 - rnd_script_left(), c.draws_taken);
        EXPECT_EQ(battles_fought().size(), found ? 1u : 0u);
        rnd_script_clear();
    }
}

// A type goes out if the base's search list names it, at least 3 are ready, and a third of its
// range is more than the distance. 900 / 3 = 300 covers 200 units, while 600 / 3 = 200 is not
// enough for 200.
TEST_F(SubSearch, AComputerBaseSendsTheFirstQualifyingType)
{
    // The player's submarine fleet 0:2 200 units from American base 3.
    struct Case {
        const char* what;
        int type, ready, range;
        bool rolls;
    } cases[] = {
        {"listed type", 21, 3, 900, true}, {"type not in the list", 5, 3, 900, false},
        {"two ready only", 21, 2, 900, false}, {"a third of the range short", 21, 3, 600, false},
        {"fleet list type", 14, 3, 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scout_world::clear_units();
        battles_fought().clear();
        least_popups().clear();
        actype_data[1][c.type].load[4].range = static_cast<int16_t>(c.range);
        air_world::set(gm->bs[3].ac[0], c.type, {c.ready});
        ops_world::subs(0, 2, b3.x + 200, b3.y, {30});
        rnd_script({0});
        EXPECT_EQ(sf_search(0, 2), c.rolls ? 1 : 0);
        // A base with no fitting type makes no roll, so the draw is still there.
        EXPECT_EQ(rnd_script_left(), c.rolls ? 0 : 1);
        rnd_script_clear();
        if (!c.rolls) continue;
        EXPECT_EQ(narrations(28, "SF0-2より入電！敵機来襲！"), 1);
        ASSERT_EQ(battles_fought().size(), 1u);
        const fought& f = battles_fought()[0];
        // The submarine is on side 0 of the battle here and the aircraft on side 1. No search slot
        // is behind them, so the number is -1 and only the owner, base 3, is named.
        EXPECT_EQ(f.kind, BTL_DA);
        EXPECT_EQ(f.side0.kind, UK_SF);
        EXPECT_EQ(f.side1.kind, UK_SCOUT);
        EXPECT_EQ(f.side1.no, -1);
        EXPECT_EQ(f.side1.okind, 0);
        EXPECT_EQ(f.side1.ono, 3);
    }
    // In developer mode the attack comes unannounced.
    scout_world::clear_units();
    least_popups().clear();
    // A row above left this type at 600, which would keep the base from sending it at all.
    actype_data[1][21].load[4].range = 900;
    air_world::set(gm->bs[3].ac[0], 21, {3});
    ops_world::subs(0, 2, b3.x + 200, b3.y, {30});
    g_developer_mode = 1;
    rnd_script({0});
    EXPECT_EQ(sf_search(0, 2), 1);
    EXPECT_EQ(narrations(28, "SF0-2より入電！敵機来襲！"), 0);
    // A global that outlives the test, so it is put back for the ones that follow.
    g_developer_mode = 0;
}

// When the fleet's bit is already set, a draw that would find brings no result, popup or battle.
// Clearing the bit is the only change needed for the same placement to do all three.
TEST_F(SubSearch, AFleetsSectorEndsSilentlyOnAFleetAlreadyFound)
{
    ops_world::fleet(0, 2, 6000, 6000, {20});
    scout_world::tf_slot(0, 2, 3, 300, {{7, {0, 0, 0, 2}}});
    ops_world::subs(1, 2, 6200, 6000, {30});
    sf_sighted_set(1, 2);
    rnd_script({0});
    EXPECT_EQ(sf_search(1, 2), 0);
    EXPECT_TRUE(least_popups().empty());
    EXPECT_TRUE(battles_fought().empty());
    // Not known before: found, narrated and attacked.
    sf_sighted_clear(1, 2);
    rnd_script({0});
    EXPECT_EQ(sf_search(1, 2), 1);
    EXPECT_EQ(narrations(7, "TF0-2：第4索敵編隊より入電、\n敵潜水艦発見！"), 1);
    EXPECT_EQ(battles_fought().size(), 1u);
}

TEST_F(SubSearch, ThePhaseClearsTheWordsAndSkipsFleetsInPort)
{
    scout_world::bs_slot(0, 3, 300, {{7, {0, 0, 0, 2}}});
    ops_world::subs(1, 2, b0.x + 200, b0.y, {30});
    // Base number 0 is a real port; a fleet at sea has -1.
    ops_world::subs(1, 4, b0.x + 100, b0.y, {31}).port = 0;
    sf_sighted_set(1, 4);
    rnd_script({0});
    sf_phase();
    EXPECT_EQ(battles_fought().size(), 1u);
    // The roll on fleet 2 led to a battle, yet no bit remains: finds made within the phase do not
    // outlast it, nor does the one set by hand for fleet 4.
    EXPECT_EQ(sf_sight_w[0], 0);
    EXPECT_EQ(sf_sight_w[1], 0);
    // One draw was scripted and used, for fleet 2. Fleet 4 is nearer the base, but being in port
    // it took no roll.
    EXPECT_EQ(rnd_script_left(), 0);
}

}  // namespace

namespace {

struct ScoutSlots : ::testing::Test {
    scout_world w;
};

TEST_F(ScoutSlots, FleetResetLandsItsScoutsAndEmptiesEverySlot)
{
    air_world::actp(0, 4, 1, 1);
    shipclas& k = ops_world::wclas(0, 0, 20, 0, 0, 0, SK_WS, 6, 100);
    // Room for 10 aircraft on the ship, so the returning scouts are not turned away for lack of
    // space.
    k.ac_cap = 10;
    tf& t = ops_world::fleet(0, 6, 5000, 5000, {14});
    air_world::scout(t.srch[2], tf_srch_oad[0][6][2], 1, {{4, {0, 0, 0, 3}, 14}});
    air_world::scout(t.srch[7], tf_srch_oad[0][6][7], 0, {{4, {0, 0, 0, 2}, 14}});
    tf_scout_reset(0, 6);
    // The flying slot's 3 come home; the grounded one's were never away.
    EXPECT_EQ(air_world::aboard(0, 14, 4, 3), 3);
    // The slots that were never used must read as empty too: state and radius -1, no aircraft and
    // no array.
    for (int s = 0; s < SRCH_SLOT_N; ++s) {
        EXPECT_EQ(t.srch[s].state, -1) << s;
        EXPECT_EQ(t.srch[s].radius, -1) << s;
        EXPECT_EQ(t.srch[s].oad_num, 0) << s;
        EXPECT_EQ(tf_srch_oad[0][6][s], nullptr) << s;
    }
}

TEST_F(ScoutSlots, ClearingBySearcherKindAndBadNumbers)
{
    scout_world::bs_slot(2, 4, 300, {{7, {0, 0, 0, 2}}});
    scout_world::tf_slot(1, 8, 4, 300, {{7, {0, 0, 0, 2}}});
    // The second number picks the kind, 0 for a base and 1 for a task force. The base's slot 4
    // must survive this call although its slot number is the same.
    scout_clear(1, 1, 8);
    EXPECT_EQ(tf_data[1][8].srch[4].state, -1);
    EXPECT_EQ(tf_srch_oad[1][8][4], nullptr);
    EXPECT_EQ(gm->bs[2].srch[4].state, 1);
    scout_clear(0, 0, 2);
    EXPECT_EQ(gm->bs[2].srch[4].state, -1);
    EXPECT_EQ(bs_srch_oad[2][4], nullptr);
    LogCapture log;
    // Each number is the first one past the end, 204 for bases and 30 for task forces. The calls
    // must log it and not index the arrays with it.
    scout_clear(0, 0, BS_N);
    scout_clear(0, 1, TF_N);
    scout_clear(0, 2, 0);
    tf_scout_reset(2, 0);
    EXPECT_TRUE(log.has("!scout_clear: base 204\n"));
    EXPECT_TRUE(log.has("!scout_clear: task force 0:30\n"));
    EXPECT_TRUE(log.has("!scout_clear: kind 2\n"));
    EXPECT_TRUE(log.has("!tf_scout_reset: task force 2:0\n"));
}

TEST_F(ScoutSlots, ReassignmentOnlyLogsThatItIsUnfinished)
{
    scout_world::bs_slot(2, 4, 300, {{7, {0, 0, 0, 2}}});
    LogCapture log;
    scout_re_set();
    const std::string text = log.text();
    // A search from position 0 backwards can match only at the very start, so this tests the
    // prefix. What stands between the parentheses is left open.
    EXPECT_EQ(text.rfind("!scout.cpp(", 0), 0u) << text;
    EXPECT_NE(text.find("):scout_re_set()は未完成 \n"), std::string::npos) << text;
    EXPECT_EQ(gm->bs[2].srch[4].state, 1);
}

}  // namespace
