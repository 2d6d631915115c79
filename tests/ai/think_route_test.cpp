/*
 * Checks the offshore approach tables and the route builders for task forces and submarines
 * against literal points and counts. The table tests pick a table through the globals in gm->h and
 * compare the ai_offshore_ queries with the cells parsed from k_specs. The route tests place bases
 * and forces, call a tf_route_ or sf_route_ function, and read back what it left in the force's
 * route array, turned into text by points and show. The lookup follows gm->h at the moment of the
 * query, so the scenario, variant and side have to be set before an entry is fetched.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ai/think_route.h"
#include "data/geom.h"
#include "data/map_line_check.h"
#include "map/landmap.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"

namespace {

// The tables' base numbers with their approach waypoint counts, row by row ("/" between rows).
struct table_spec {
    const char* name;
    int rows, cols;
    const char* cells;
};
// The list holds no other1: expected builds it from index 1, so other0 has to stay the second
// entry.
const table_spec k_specs[] = {
    {"scn18", 6, 3, "125(2) 114(3) 135(2) / 85(1) 128(1) 140(1) / 109(1) 81(1) 28(2) / 16(3) 82(3) 141(3) / 78(3) 57(3) 17(2) / 61(2) 65(3) 71(2)"},
    {"other0", 9, 6, "67(1) 100(0) 39(0) 87(0) 64(2) 119(4) / 1(1) 134(0) 49(0) 98(0) 105(1) 120(2) / 69(0) 80(0) 147(0) 106(0) 137(0) 27(0) / 11(1) 122(1) 40(1) 104(1) 59(1) 111(2) / 127(0) 3(0) 23(0) 79(0) 124(0) 20(2) / 14(1) 95(1) 116(2) 36(1) 25(1) 144(2) / 68(1) 148(1) 90(3) 132(3) 112(2) 63(3) / 65(2) 61(2) 17(1) 71(0) 6(0) 10(0) / 78(1) 81(2) 135(1) 28(2) 82(1) 141(0)"},
    {"v2_0", 6, 4, "195(4) 196(4) 152(4) 150(4) / 31(0) 92(1) 44(0) 149(0) / 134(0) 100(1) 4(2) 67(2) / 163(3) 43(0) 49(0) 98(0) / 1(0) 23(0) 3(0) 10(0) / 39(0) 105(1) 87(0) 80(0)"},
    {"v2_1", 6, 4, "134(0) 100(1) 4(2) 67(2) / 1(0) 23(0) 3(0) 10(0) / 69(0) 137(0) 27(0) 49(0) / 39(0) 105(1) 87(0) 80(0) / 163(3) 149(0) 98(0) 44(0) / 31(0) 92(1) 43(0) 45(1)"},
    {"v3_0", 5, 10, "67(1) 100(0) 39(0) 87(0) 64(2) 119(4) 31(0) 92(1) 44(0) 150(4) / 1(1) 134(0) 49(0) 98(0) 105(1) 120(2) 195(4) 196(4) 152(4) 150(4) / 69(0) 80(0) 147(0) 106(0) 137(0) 27(0) 31(0) 92(1) 44(0) 149(0) / 11(1) 122(1) 40(1) 104(1) 59(1) 111(2) 134(0) 100(1) 4(2) 67(2) / 127(0) 3(0) 23(0) 79(0) 124(0) 20(2) 163(3) 43(0) 49(0) 98(0)"},
    {"v3_1", 5, 10, "78(1) 81(2) 135(1) 28(2) 82(1) 141(0) 57(1) 16(1) 62(3) 128(4) / 65(2) 61(2) 17(1) 71(0) 6(0) 10(0) 69(0) 137(0) 27(0) 109(2) / 68(1) 148(2) 90(3) 132(3) 112(2) 63(3) 39(1) 105(1) 87(0) 80(0) / 14(1) 95(1) 116(2) 36(1) 25(1) 144(2) 1(0) 23(0) 3(0) 10(0) / 11(1) 122(1) 40(1) 104(1) 59(1) 111(2) 134(0) 100(1) 4(2) 67(2)"},
};

struct cell {
    int bs, n;
};
std::vector<std::vector<cell>> parse(const char* text)
{
    std::vector<std::vector<cell>> rows(1);
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        if (w == "/") {
            rows.emplace_back();
            continue;
        }
        // For 125(2) the bracket is at 3: the first part gives 125, the rest is 2) and stoi stops
        // at the bracket, giving 2.
        const size_t p = w.find('(');
        rows.back().push_back({std::stoi(w.substr(0, p)), std::stoi(w.substr(p + 1))});
    }
    return rows;
}

// Selects the table: scenario, variant, player side.
void select(const std::string& name)
{
    gm->h.scn_no = name == "scn18" ? 18 : 1;
    gm->h.scn_mode = static_cast<uint8_t>(name[0] == 'v' ? name[1] - '0' : 0);
    gm->h.side = name.back() == '1' ? 1 : 0;
}

std::vector<std::string> table_names() { return {"scn18", "other0", "other1", "v2_0", "v2_1", "v3_0", "v3_1"}; }

std::vector<std::vector<cell>> expected(const std::string& name)
{
    if (name == "other1") {
        // other1 is other0 with its rows in reverse order and the columns unchanged: its row 0
        // starts with 78(1) 81(2).
        auto rows = parse(k_specs[1].cells);
        return {rows.rbegin(), rows.rend()};
    }
    for (const table_spec& s : k_specs)
        if (name == s.name) return parse(s.cells);
    return {};
}

std::vector<route_pt> points(const route_pt* r)
{
    std::vector<route_pt> v;
    // The index is tested before the entry is read, so a route that fills all ROUTE_PT_N entries
    // without a -1 does not run past the array.
    for (int i = 0; i < ROUTE_PT_N && r[i].x != -1; ++i) v.push_back(r[i]);
    return v;
}

std::string show(const std::vector<route_pt>& v)
{
    std::string s;
    for (route_pt p : v) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

bool sea_leg(int x1, int y1, int x2, int y2)
{
    return map_line_check(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                          static_cast<int16_t>(y2)) == 2;
}

}  // namespace

TEST(OffshoreTables, ShapesBasesAndWaypointCounts)
{
    ai_world w;
    for (const std::string& name : table_names()) {
        select(name);
        const auto want = expected(name);
        int rows = 0, cols = 0;
        ai_offshore_dims(&rows, &cols);
        ASSERT_EQ(rows, int(want.size())) << name;
        for (int r = 0; r < rows; ++r) {
            ASSERT_EQ(cols, int(want[r].size())) << name << " row " << r;
            for (int c = 0; c < cols; ++c) {
                EXPECT_EQ(ai_offshore_base(r, c), want[r][c].bs) << name << " " << r << "," << c;
                EXPECT_EQ(ai_offshore_wp_num(ai_offshore_rec(r, c)), want[r][c].n) << name << " " << r << "," << c;
            }
        }
        // One step past the last row or column gives a null record and base -1 instead of a
        // neighbouring cell.
        EXPECT_EQ(ai_offshore_rec(rows, 0), nullptr);
        EXPECT_EQ(ai_offshore_base(0, cols), -1);
    }
}

TEST(OffshoreTables, PositionIsTheFirstEntryRowByRow)
{
    ai_world w;
    select("v3_0");
    int r = 0, c = 0;
    ASSERT_TRUE(ai_offshore_pos(150, &r, &c));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 9);
    ASSERT_TRUE(ai_offshore_pos(4, &r, &c));
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 8);
    // 203 is in no cell of this table. Both outputs become -1, so the position of the previous
    // lookup does not linger.
    EXPECT_FALSE(ai_offshore_pos(203, &r, &c));
    EXPECT_EQ(r, -1);
    EXPECT_EQ(c, -1);
}

// On the sample's bases and land mask every entry stands off its base at sea: the approach
// keeps to the sea leg by leg down to the offshore point, which lies near the base.
TEST(OffshoreTables, EntriesLieAtSeaByTheSampleBases)
{
    ai_world w;
    ASSERT_GT(base::load(gm->bs, 1), 0);
    ASSERT_NE(landmap_create(), nullptr);
    for (const std::string& name : table_names()) {
        select(name);
        int rows = 0, cols = 0;
        ai_offshore_dims(&rows, &cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const ai_offshore_ent* e = ai_offshore_rec(r, c);
                const base& b = gm->bs[e->bs];
                const std::string at = name + " base " + std::to_string(e->bs);
                EXPECT_LE(calc_dist(e->x, e->y, b.x, b.y), 800) << at;
                // An entry without waypoints has no legs to test, so its offshore point is checked
                // by itself, as a leg of no length.
                EXPECT_TRUE(sea_leg(e->x, e->y, e->x, e->y)) << at;
                const int n = ai_offshore_wp_num(e);
                for (int i = 0; i < n; ++i) {
                    // The last waypoint leads to the offshore point, so n waypoints make n legs.
                    const route_pt next = i + 1 < n ? e->wp[i + 1] : route_pt{e->x, e->y};
                    EXPECT_TRUE(sea_leg(e->wp[i].x, e->wp[i].y, next.x, next.y)) << at << " leg " << i;
                }
            }
    }
    landmap_delete();
}

// Shared scene for the route tests. The expected points are worked out from these base and force
// positions, so moving one changes the literals in the tests.
class Routes : public ::testing::Test {
protected:
    Routes() : w(0)
    {
        w.place(92, 3, 29000, 8000);
        w.place(31, 3, 30000, 7000);
        w.place(150, 0, 30900, 4300);
        w.place(42, 0, 11000, 7900);
        w.place(28, 0, 12500, 4700);
        w.place(4, 2, 21500, 1200);
        w.place(67, 3, 20200, 1700);
        w.place(3, 0, 17700, 2200);
        w.fleet(0, 0, 12500, 4700, {0}, ai_world::C_DD);
        w.fleet(1, 0, 18000, 2500, {0}, ai_world::C_DD);
    }
    ai_world w;
    // Looks a base up in the table selected at the time of the call; null means that the table has
    // no cell for it.
    static const ai_offshore_ent* entry(int bs)
    {
        int r = 0, c = 0;
        return ai_offshore_pos(bs, &r, &c) ? ai_offshore_rec(r, c) : nullptr;
    }
};

TEST_F(Routes, FixedSpecialRoutesAndTheirLength)
{
    int len = 0;
    // A Japanese strike on 150 staged at Panama sails two fixed points and nothing else.
    const int want = calc_dist(29000, 8000, 30740, 6735) + calc_dist(29000, 8000, 30839, 4404);
    EXPECT_EQ(tf_route_approach(0, 0, 150, 92, 0, &len), want);
    EXPECT_EQ(len, want);
    EXPECT_EQ(show(points(tf_data[0][0].route)), "(30740,6735)(30839,4404)");
    // A landing adds the target itself; relative points follow the named base.
    tf_route_approach(0, 0, 150, 92, 1, &len);
    EXPECT_EQ(show(points(tf_data[0][0].route)), "(30740,6735)(30839,4404)(30900,4300)");
    // (29000,7850) is base 92 with 150 taken off y; in the next case (30100,7100) is base 31 with
    // 100 added to both coordinates.
    tf_route_approach(1, 0, 92, 31, 0, &len);
    EXPECT_EQ(show(points(tf_data[1][0].route)), "(29371,6495)(29000,7850)");
    tf_route_approach(0, 0, 31, 92, 0, &len);
    EXPECT_EQ(show(points(tf_data[0][0].route)), "(29371,6495)(30100,7100)");
    tf_route_approach(0, 0, 63, 42, 0, &len);
    EXPECT_EQ(show(points(tf_data[0][0].route)), "(10900,7800)");
    // The fixture does not place 68, so the target point that a landing appends reads (0,0).
    tf_route_approach(0, 0, 68, 42, 1, &len);
    EXPECT_EQ(show(points(tf_data[0][0].route)), "(10995,8486)(11933,8792)(11853,8551)(0,0)");
    // Targets that need Panama fail from anywhere else.
    for (int t : {31, 150, 152, 163, 195, 196}) {
        EXPECT_EQ(tf_route_approach(0, 0, t, 42, 0, &len), AI_ROUTE_NONE) << t;
        EXPECT_EQ(len, AI_ROUTE_NONE);
    }
}

TEST_F(Routes, GeneralRouteFirstLegsThenTheApproach)
{
    select("v2_1");
    // The side has to be put back to 0 after select: 195 has a cell in v2_0 but none in v2_1, so
    // entry would find nothing.
    gm->h.side = 0;   // the computer's side 1 in variant 2
    gm->h.scn_mode = 2;
    const ai_offshore_ent* e = entry(195);
    ASSERT_NE(e, nullptr);
    int len = 0;
    tf_route_approach(1, 0, 195, 44, 1, &len);
    std::vector<route_pt> want;
    for (int i = 0; i < ai_offshore_wp_num(e); ++i) want.push_back(e->wp[i]);
    want.push_back({e->x, e->y});
    want.push_back({gm->bs[195].x, gm->bs[195].y});
    EXPECT_EQ(show(points(tf_data[1][0].route)), show(want)) << "from 44: no first legs";
    // From base 4 the three first legs come before the approach; the length runs leg by leg.
    tf_route_approach(1, 0, 67, 4, 0, &len);
    const ai_offshore_ent* e67 = entry(67);
    std::vector<route_pt> w4 = {{21513, 1094}, {21686, 1435}, {21686, 1777}};
    for (int i = 0; i < ai_offshore_wp_num(e67); ++i) w4.push_back(e67->wp[i]);
    w4.push_back({e67->x, e67->y});
    EXPECT_EQ(show(points(tf_data[1][0].route)), show(w4));
    // The sum starts at base 4, not at the force's own position (18000,2500).
    int sum = 0, px = 21500, py = 1200;
    for (route_pt p : w4) {
        sum += calc_dist(px, py, p.x, p.y);
        px = p.x;
        py = p.y;
    }
    EXPECT_EQ(len, sum);
}

TEST_F(Routes, JapaneseFirstLegsAndTheFollowRoute)
{
    int len = 0;
    tf_route_approach(0, 0, 67, 28, 1, &len);
    const std::vector<route_pt> r = points(tf_data[0][0].route);
    ASSERT_GE(r.size(), 5u);
    EXPECT_EQ(show({r[0], r[1], r[2]}), "(12643,4744)(12552,4803)(12695,5056)");
    EXPECT_EQ(r.back().x, 20200);
    EXPECT_EQ(r.back().y, 1700);
    // Interception: the followed force's position, measured from the base.
    tf_data[0][0].tgt_side = 1;
    EXPECT_EQ(tf_route_approach(0, 0, 0, 28, 2, &len), calc_dist(12500, 4700, 18000, 2500));
    EXPECT_EQ(show(points(tf_data[0][0].route)), "(18000,2500)");
    // Three old points make visible how much is overwritten: the new point goes into entry 0, the
    // end mark into entry 1, and entry 2 keeps its 5.
    tf_data[1][0].route[0] = {1, 2};
    tf_data[1][0].route[1] = {3, 4};
    tf_data[1][0].route[2] = {5, 6};
    tf_route_follow(1, 0, 0, 0);
    EXPECT_EQ(show(points(tf_data[1][0].route)), "(12500,4700)");
    EXPECT_EQ(tf_data[1][0].route[2].x, 5);
}

TEST_F(Routes, HomewardRoutes)
{
    // A fixed homeward leg for the US.
    EXPECT_EQ(tf_route_home(0, 4, 3, 2), 0);
    EXPECT_EQ(show(points(tf_data[1][0].route)), "(18292,1914)(20040,2410)(21730,1675)(21496,1130)(21500,1200)");
    // The approach reversed, then the base.
    const ai_offshore_ent* e = entry(3);
    ASSERT_EQ(ai_offshore_wp_num(e), 0);
    EXPECT_EQ(tf_route_home(0, 67, 3, 3), 0);
    EXPECT_EQ(show(points(tf_data[1][0].route)), "(20200,1700)");
    const ai_offshore_ent* e1 = entry(1);
    ASSERT_EQ(ai_offshore_wp_num(e1), 1);
    EXPECT_EQ(tf_route_home(0, 67, 1, 3), 0);
    EXPECT_EQ(show(points(tf_data[1][0].route)), show({e1->wp[0], {20200, 1700}}));
    // Land across the last leg: the route fails and is cleared.
    least_land_box(20000, 1500, 20100, 1900);
    EXPECT_EQ(tf_route_home(0, 67, 3, 3), -1);
    EXPECT_EQ(tf_data[1][0].route[0].x, -1);
    // Force 10 below sails from (20000,2000) to (20200,1700) and would be at y 1850 by x 20100,
    // still inside the old box.
    land_boxes_clear();
    // A base in no table, China and Britain.
    EXPECT_EQ(tf_route_home(0, 67, 203, 3), -1);
    EXPECT_EQ(tf_route_home(0, 67, 3, 6), -1);
    w.fleet(1, 10, 20000, 2000, {1}, ai_world::C_DD);
    // Army 4 needs no table entry: 203, refused for army 3, is accepted here as long as the
    // straight line home is clear of land.
    EXPECT_EQ(tf_route_home(10, 67, 203, 4), 0);
    EXPECT_EQ(show(points(tf_data[1][10].route)), "(20200,1700)");
    least_land_box(20050, 1500, 20100, 2100);
    EXPECT_EQ(tf_route_home(10, 67, 203, 4), -1);
}

TEST_F(Routes, SubmarineRaidAndHomewardRoutes)
{
    w.subs(1, 0, 18000, 2500, {100});
    const ai_offshore_ent* e = entry(1);   // one approach waypoint
    ASSERT_EQ(ai_offshore_wp_num(e), 1);
    w.place(1, 0, 18391, 2168);
    sf_route_raid(1, 0, 0, 1, -1);
    EXPECT_EQ(show(points(sf_data[1][0].route)), show({e->wp[0], {e->x, e->y}, {18391, 2168}}));
    sf_route_raid(1, 0, 1, 0, 0);
    EXPECT_EQ(show(points(sf_data[1][0].route)), "(12500,4700)");
    // Armies 2 and 3: the part of the approach already sailed, backwards, then the base.
    struct Case {
        // left is how many points of the outward route are still unsailed. Entry 1 has one
        // waypoint, so with 0 left army 2 goes back through it, with 1 or 3 left the force sails
        // straight home, and army 4 does so even with 0 left.
        int left, army;
        std::string want;
    } cases[] = {
        {0, 2, show({e->wp[0], {20200, 1700}})},
        {1, 3, "(20200,1700)"},
        {3, 2, "(20200,1700)"},
        {0, 4, "(20200,1700)"},
    };
    for (const Case& c : cases) {
        ops_world::route(sf_data[1][0].route, {});
        for (int i = 0; i < c.left; ++i) sf_data[1][0].route[i] = {static_cast<int16_t>(100 + i), 5};
        EXPECT_EQ(sf_route_home(0, 67, 1, c.army), 0);
        EXPECT_EQ(show(points(sf_data[1][0].route)), c.want) << c.left << " " << c.army;
    }
    // Japan keeps its route; a target without an entry is refused with a warning.
    w.subs(0, 2, 1, 1, {101});
    sf_data[0][2].route[0] = {7, 8};
    // Army 0 returns 0 as well, so success does not mean that a route was written.
    EXPECT_EQ(sf_route_home(2, 67, 1, 0), 0);
    EXPECT_EQ(show(points(sf_data[0][2].route)), "(7,8)");
    LogCapture log;
    EXPECT_EQ(sf_route_home(0, 67, 203, 2), -1);
    EXPECT_TRUE(log.has("!sf_route_home: "));
}
