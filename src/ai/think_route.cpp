/*
 * Builds the waypoint lists that task forces and submarine fleets sail, written straight into the
 * fleet's fixed-size route array, where an x of -1 marks the end. The offshore tables are put
 * together at compile time from one point list and several cell lists; table_in_use selects one by
 * scenario, variant and player side, and the lookups and route builders go through it. Outward
 * task force routes try fixed special cases first, then opening legs plus the target's approach.
 * Homeward ones replay the approach backwards, and outside the fixed cases each leg is tested
 * against the map.
 */
#include "ai/think_route.h"

#include <initializer_list>

#include "ai/think_turn.h"
#include "data/accessors.h"
#include "data/geom.h"
#include "data/map_line_check.h"
#include "engine/dlog.h"
#include "gmdata.h"

namespace {

struct pt {
    int16_t x, y;
};

// Sea points by a target base: where a fleet stands off it, then up to four points farther out,
// each a clear sea leg from the one before.
struct ofs_points {
    int16_t bs;
    pt off;
    // Ordered from the nearest to the offshore point to the farthest out. A cell uses the first n
    // of them, so n may not exceed 4; a larger n would index past the array during constant
    // evaluation and stop the build.
    pt out[4];
};

// Coordinates are kept once per base, and the tables differ only in which bases they list and how
// many points they use. Base 67, for instance, has one waypoint in k_other0 and two in k_v2_0,
// both read from the same row here.
constexpr ofs_points k_points[] = {
    {1, {18379, 2151}, {{18309, 1757}, {17933, 1620}, {17586, 1820}, {17192, 1889}}},
    {3, {17676, 2183}, {{17539, 2558}, {17914, 2694}, {18307, 2763}, {18653, 2963}}},
    {4, {21343, 1299}, {{21689, 1499}, {21825, 1874}, {22218, 1943}, {22593, 2079}}},
    {6, {8845, 9649}, {{9191, 9449}, {9537, 9249}, {9673, 8873}, {9979, 8615}}},
    {10, {10060, 9556}, {{9753, 9298}, {9446, 9040}, {9046, 9040}, {8788, 9346}}},
    {11, {13885, 7838}, {{14260, 7974}, {14460, 8320}, {14853, 8389}, {15159, 8131}}},
    {14, {14679, 10891}, {{14879, 10544}, {15185, 10286}, {15254, 9892}, {15654, 9892}}},
    {16, {13316, 3779}, {{13622, 4036}, {14022, 4036}, {14368, 4236}, {14768, 4236}}},
    {17, {9547, 8376}, {{9947, 8376}, {10253, 8118}, {10183, 7724}, {10183, 7324}}},
    {20, {15102, 2469}, {{15408, 2726}, {15754, 2926}, {16154, 2926}, {16554, 2926}}},
    {23, {17914, 2243}, {{17777, 2618}, {18083, 2875}, {18283, 3221}, {18683, 3221}}},
    {25, {14063, 11712}, {{13716, 11912}, {13322, 11842}, {12946, 11978}, {12746, 11631}}},
    {27, {14580, 9064}, {{14580, 9464}, {14926, 9664}, {15319, 9733}, {15665, 9933}}},
    {28, {12642, 4694}, {{12384, 4387}, {12453, 3993}, {12828, 3856}, {12452, 3719}}},
    {31, {28244, 5689}, {{28380, 6064}, {28580, 6410}, {28973, 6340}, {29373, 6340}}},
    {36, {15594, 11662}, {{15794, 11315}, {16100, 11057}, {16300, 10710}, {16042, 10403}}},
    {39, {19259, 7656}, {{19659, 7656}, {20034, 7792}, {20427, 7861}, {20773, 8061}}},
    {40, {13335, 6417}, {{13681, 6617}, {14081, 6617}, {14481, 6617}, {14856, 6753}}},
    {43, {24877, 4391}, {{24619, 4697}, {24361, 5003}, {24291, 5396}, {24597, 5653}}},
    {44, {25522, 5191}, {{25215, 5448}, {25078, 5823}, {24941, 6198}, {25077, 6573}}},
    {45, {24718, 3187}, {{24318, 3187}, {24248, 3580}, {23854, 3649}, {23654, 3995}}},
    {49, {16403, 7273}, {{16803, 7273}, {17203, 7273}, {17603, 7273}, {18003, 7273}}},
    {57, {10995, 4209}, {{11301, 4466}, {11231, 4859}, {11431, 5205}, {11500, 5598}}},
    {59, {13853, 8021}, {{14253, 8021}, {14389, 8396}, {14189, 8742}, {14582, 8672}}},
    {61, {9261, 8636}, {{9567, 8893}, {9703, 9268}, {10078, 9131}, {10384, 8873}}},
    {62, {11896, 4806}, {{11638, 5112}, {11568, 5505}, {11704, 5880}, {11704, 6280}}},
    {63, {10858, 8018}, {{10458, 8018}, {10082, 7881}, {9882, 8227}, {9682, 8573}}},
    {64, {18999, 10649}, {{19345, 10849}, {19745, 10849}, {20138, 10918}, {20531, 10987}}},
    {65, {10119, 6792}, {{10376, 7098}, {10376, 7498}, {10239, 7873}, {10439, 8219}}},
    {67, {19627, 1842}, {{19320, 1584}, {18944, 1447}, {18597, 1647}, {18221, 1783}}},
    {68, {11438, 8520}, {{11838, 8520}, {12213, 8656}, {12613, 8656}, {13013, 8656}}},
    {69, {16557, 8885}, {{16210, 9085}, {16410, 9431}, {16546, 9806}, {16239, 10063}}},
    {71, {8686, 9270}, {{9061, 9133}, {9454, 9202}, {9590, 8826}, {9847, 9132}}},
    {78, {13153, 4756}, {{13222, 5149}, {13622, 5149}, {13968, 5349}, {14368, 5349}}},
    {79, {13368, 3857}, {{13714, 4057}, {13971, 4363}, {14371, 4363}, {14771, 4363}}},
    {80, {16793, 9325}, {{16723, 9718}, {16723, 10118}, {16923, 10464}, {17229, 10721}}},
    {81, {12296, 4936}, {{12269, 5083}, {12469, 5429}, {12605, 5804}, {12911, 6061}}},
    {82, {13179, 4729}, {{13248, 5122}, {13648, 5122}, {13994, 5322}, {14394, 5322}}},
    {85, {12630, 4887}, {{12430, 5233}, {12687, 5539}, {12887, 5885}, {13144, 6191}}},
    {87, {20123, 9328}, {{20523, 9328}, {20923, 9328}, {21323, 9328}, {21723, 9328}}},
    {90, {10865, 8002}, {{10489, 7865}, {10289, 8211}, {9942, 8011}, {9872, 7617}}},
    {92, {30072, 8843}, {{30072, 9243}, {29872, 9589}, {29614, 9895}, {29356, 10201}}},
    {95, {14515, 10633}, {{14584, 10239}, {14326, 9932}, {13926, 9932}, {13619, 9674}}},
    {98, {19685, 6532}, {{19885, 6878}, {19885, 7278}, {20260, 7414}, {20606, 7614}}},
    {100, {20614, 6937}, {{20683, 6543}, {20683, 6143}, {20289, 6073}, {19895, 6142}}},
    {104, {13490, 6053}, {{13883, 6122}, {14276, 6191}, {14676, 6191}, {15076, 6191}}},
    {105, {18401, 10124}, {{18801, 10124}, {19201, 10124}, {19594, 10193}, {19994, 10193}}},
    {106, {17104, 9768}, {{17361, 10074}, {17667, 9816}, {18067, 9816}, {18467, 9816}}},
    {109, {11957, 5170}, {{11650, 5427}, {11450, 5773}, {11250, 6119}, {11386, 6494}}},
    {111, {13904, 7458}, {{14297, 7527}, {14697, 7527}, {15097, 7527}, {15497, 7527}}},
    {112, {11288, 8194}, {{11688, 8194}, {12081, 8263}, {12474, 8332}, {12610, 7956}}},
    {114, {13592, 2601}, {{13938, 2801}, {14338, 2801}, {14538, 3147}, {14913, 3283}}},
    {116, {15106, 11302}, {{15175, 10908}, {15175, 10508}, {15575, 10508}, {15975, 10508}}},
    {119, {17934, 11528}, {{17934, 11128}, {17934, 10728}, {17627, 10470}, {17557, 10076}}},
    {120, {16451, 10313}, {{16826, 10449}, {16962, 10824}, {17355, 10893}, {17748, 10823}}},
    {122, {13801, 8125}, {{14107, 8382}, {14507, 8382}, {14853, 8582}, {15253, 8582}}},
    {124, {14118, 3296}, {{14464, 3496}, {14864, 3496}, {15264, 3496}, {15664, 3496}}},
    {125, {13541, 2990}, {{13741, 3336}, {14087, 3136}, {14287, 2789}, {14287, 2389}}},
    {127, {17203, 2029}, {{17203, 2429}, {17460, 2735}, {17766, 2992}, {18166, 2992}}},
    {128, {13153, 4780}, {{13499, 4980}, {13845, 5180}, {14245, 5180}, {14645, 5180}}},
    {132, {10999, 7364}, {{11305, 7106}, {11698, 7175}, {12098, 7175}, {12491, 7244}}},
    {134, {18353, 5871}, {{18753, 5871}, {19010, 6177}, {19410, 6177}, {19810, 6177}}},
    {135, {13419, 3638}, {{13765, 3838}, {14022, 4144}, {14397, 4280}, {14797, 4280}}},
    {137, {15422, 9155}, {{15622, 9501}, {16022, 9501}, {16158, 9876}, {16504, 10076}}},
    {140, {11886, 4818}, {{11539, 5018}, {11469, 5411}, {11469, 5811}, {11538, 6204}}},
    {141, {11934, 5120}, {{11627, 5377}, {11427, 5723}, {11496, 6116}, {11565, 6509}}},
    {144, {15624, 11622}, {{15760, 11246}, {16066, 10988}, {16066, 10588}, {16466, 10588}}},
    {147, {17130, 10027}, {{16783, 10227}, {16983, 10573}, {16846, 10948}, {16470, 11084}}},
    {148, {11441, 8724}, {{11094, 8924}, {10894, 9270}, {10547, 9070}, {10153, 9139}}},
    {149, {24874, 2779}, {{24677, 2744}, {24330, 2544}, {24130, 2890}, {24130, 3290}}},
    {150, {30473, 4480}, {{30873, 4480}, {30942, 4873}, {31078, 5248}, {30941, 5623}}},
    {152, {30753, 3975}, {{31099, 4175}, {31099, 4575}, {30962, 4950}, {31098, 5325}}},
    {163, {29779, 6441}, {{29379, 6441}, {28985, 6371}, {28591, 6301}, {28284, 6558}}},
    {195, {31121, 3683}, {{31467, 3883}, {31467, 4283}, {31467, 4683}, {31467, 5083}}},
    {196, {30589, 4157}, {{30935, 4357}, {31071, 4732}, {31471, 4732}, {31471, 5132}}},
};

// A table is a flat list of these in reading order: the cell at row r and column c is number r *
// cols + c. The grid shape is not stored here but in table_in_use.
struct ofs_cell {
    int16_t bs;
    int8_t n;   // approach waypoints
};

constexpr ofs_cell k_scn18[] = {{125, 2}, {114, 3}, {135, 2}, {85, 1}, {128, 1}, {140, 1}, {109, 1}, {81, 1}, {28, 2}, {16, 3}, {82, 3}, {141, 3}, {78, 3}, {57, 3}, {17, 2}, {61, 2}, {65, 3}, {71, 2}};
constexpr ofs_cell k_other0[] = {{67, 1}, {100, 0}, {39, 0}, {87, 0}, {64, 2}, {119, 4}, {1, 1}, {134, 0}, {49, 0}, {98, 0}, {105, 1}, {120, 2}, {69, 0}, {80, 0}, {147, 0}, {106, 0}, {137, 0}, {27, 0}, {11, 1}, {122, 1}, {40, 1}, {104, 1}, {59, 1}, {111, 2}, {127, 0}, {3, 0}, {23, 0}, {79, 0}, {124, 0}, {20, 2}, {14, 1}, {95, 1}, {116, 2}, {36, 1}, {25, 1}, {144, 2}, {68, 1}, {148, 1}, {90, 3}, {132, 3}, {112, 2}, {63, 3}, {65, 2}, {61, 2}, {17, 1}, {71, 0}, {6, 0}, {10, 0}, {78, 1}, {81, 2}, {135, 1}, {28, 2}, {82, 1}, {141, 0}};
// Holds the rows of six of k_other0 in reverse order, with the same waypoint counts. Row numbers
// feed the target scores in think_target_list, so moving a row changes which bases are preferred.
constexpr ofs_cell k_other1[] = {{78, 1}, {81, 2}, {135, 1}, {28, 2}, {82, 1}, {141, 0}, {65, 2}, {61, 2}, {17, 1}, {71, 0}, {6, 0}, {10, 0}, {68, 1}, {148, 1}, {90, 3}, {132, 3}, {112, 2}, {63, 3}, {14, 1}, {95, 1}, {116, 2}, {36, 1}, {25, 1}, {144, 2}, {127, 0}, {3, 0}, {23, 0}, {79, 0}, {124, 0}, {20, 2}, {11, 1}, {122, 1}, {40, 1}, {104, 1}, {59, 1}, {111, 2}, {69, 0}, {80, 0}, {147, 0}, {106, 0}, {137, 0}, {27, 0}, {1, 1}, {134, 0}, {49, 0}, {98, 0}, {105, 1}, {120, 2}, {67, 1}, {100, 0}, {39, 0}, {87, 0}, {64, 2}, {119, 4}};
constexpr ofs_cell k_v2_0[] = {{195, 4}, {196, 4}, {152, 4}, {150, 4}, {31, 0}, {92, 1}, {44, 0}, {149, 0}, {134, 0}, {100, 1}, {4, 2}, {67, 2}, {163, 3}, {43, 0}, {49, 0}, {98, 0}, {1, 0}, {23, 0}, {3, 0}, {10, 0}, {39, 0}, {105, 1}, {87, 0}, {80, 0}};
constexpr ofs_cell k_v2_1[] = {{134, 0}, {100, 1}, {4, 2}, {67, 2}, {1, 0}, {23, 0}, {3, 0}, {10, 0}, {69, 0}, {137, 0}, {27, 0}, {49, 0}, {39, 0}, {105, 1}, {87, 0}, {80, 0}, {163, 3}, {149, 0}, {98, 0}, {44, 0}, {31, 0}, {92, 1}, {43, 0}, {45, 1}};
// Some bases occur twice, at times with different counts: 100 comes first with no waypoints and
// later with one. A search by base number stops at the first, so the later count is reached only
// by row and column.
constexpr ofs_cell k_v3_0[] = {{67, 1}, {100, 0}, {39, 0}, {87, 0}, {64, 2}, {119, 4}, {31, 0}, {92, 1}, {44, 0}, {150, 4}, {1, 1}, {134, 0}, {49, 0}, {98, 0}, {105, 1}, {120, 2}, {195, 4}, {196, 4}, {152, 4}, {150, 4}, {69, 0}, {80, 0}, {147, 0}, {106, 0}, {137, 0}, {27, 0}, {31, 0}, {92, 1}, {44, 0}, {149, 0}, {11, 1}, {122, 1}, {40, 1}, {104, 1}, {59, 1}, {111, 2}, {134, 0}, {100, 1}, {4, 2}, {67, 2}, {127, 0}, {3, 0}, {23, 0}, {79, 0}, {124, 0}, {20, 2}, {163, 3}, {43, 0}, {49, 0}, {98, 0}};
constexpr ofs_cell k_v3_1[] = {{78, 1}, {81, 2}, {135, 1}, {28, 2}, {82, 1}, {141, 0}, {57, 1}, {16, 1}, {62, 3}, {128, 4}, {65, 2}, {61, 2}, {17, 1}, {71, 0}, {6, 0}, {10, 0}, {69, 0}, {137, 0}, {27, 0}, {109, 2}, {68, 1}, {148, 2}, {90, 3}, {132, 3}, {112, 2}, {63, 3}, {39, 1}, {105, 1}, {87, 0}, {80, 0}, {14, 1}, {95, 1}, {116, 2}, {36, 1}, {25, 1}, {144, 2}, {1, 0}, {23, 0}, {3, 0}, {10, 0}, {11, 1}, {122, 1}, {40, 1}, {104, 1}, {59, 1}, {111, 2}, {134, 0}, {100, 1}, {4, 2}, {67, 2}};

// Joins a cell with its base's points into a full entry. Being constexpr, it lets the tables below
// be finished constants, with nothing to set up at run time.
constexpr ai_offshore_ent make_ent(ofs_cell c)
{
    ai_offshore_ent e{};
    e.bs = c.bs;
    // Each waypoint starts as the end mark, so whatever the cell does not fill ends the list for
    // ai_offshore_wp_num.
    for (route_pt& p : e.wp) p = {-1, -1};
    for (const ofs_points& p : k_points) {
        if (p.bs != c.bs) continue;
        e.x = p.off.x;
        // The cell {65, 3} gives wp[0] = {10239, 7873}, wp[1] = {10376, 7498} and wp[2] = {10376,
        // 7098}, after which the fleet reaches the offshore point {10119, 6792}.
        e.y = p.off.y;
        // Sailed toward the base: the farthest point first.
        for (int i = 0; i < c.n; ++i) e.wp[i] = {p.out[c.n - 1 - i].x, p.out[c.n - 1 - i].y};
        return e;
    }
    // A base with no row in k_points still gets an entry, with -1 for its position and no
    // waypoints.
    e.x = e.y = -1;
    return e;
}

template <int N>
struct ofs_table {
    ai_offshore_ent e[N];
    constexpr explicit ofs_table(const ofs_cell (&cells)[N]) : e{}
    {
        for (int i = 0; i < N; ++i) e[i] = make_ent(cells[i]);
    }
};

// The entry count is deduced from the cell list, while rows and columns are typed by hand in
// table_in_use. Their product has to match the length of the list, because ai_offshore_rec checks
// only against rows and columns.
constexpr ofs_table t_scn18(k_scn18);
constexpr ofs_table t_other0(k_other0);
constexpr ofs_table t_other1(k_other1);
constexpr ofs_table t_v2_0(k_v2_0);
constexpr ofs_table t_v2_1(k_v2_1);
constexpr ofs_table t_v3_0(k_v3_0);
constexpr ofs_table t_v3_1(k_v3_1);

struct table_ref {
    const ai_offshore_ent* e;
    int rows, cols;
};

// The choice is made afresh on each call, so a row and column found earlier are only meaningful
// while scenario, variant and player side stay the same. Scenario 18 is tested first and has one
// table for both sides; without game data the side counts as 0.
table_ref table_in_use()
{
    if (think_scn18()) return {t_scn18.e, 6, 3};
    const int side = gm ? gm->h.side : 0;
    switch (think_variant()) {
    case 2: return side == 0 ? table_ref{t_v2_0.e, 6, 4} : table_ref{t_v2_1.e, 6, 4};
    case 3: return side == 0 ? table_ref{t_v3_0.e, 5, 10} : table_ref{t_v3_1.e, 5, 10};
    default: return side == 0 ? table_ref{t_other0.e, 9, 6} : table_ref{t_other1.e, 9, 6};
    }
}

// Finds an entry by base number alone, giving null when the table in use does not list the base.
// Callers treat that case differently: some leave out the approach, others fail.
const ai_offshore_ent* entry_of(int bs)
{
    int r = -1, c = -1;
    return ai_offshore_pos(bs, &r, &c) ? ai_offshore_rec(r, c) : nullptr;
}

// Writes points after the ones already in the route; points past ten are dropped.
struct route_writer {
    route_pt* r;
    // Writing starts at the front of the array whatever it holds. Callers run route_clear first,
    // so the element after the last point added reads as the end; otherwise old waypoints would
    // follow the new ones.
    int n = 0;
    void add(int x, int y)
    {
        if (n < ROUTE_PT_N) r[n++] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
};

// 65535 stands both for no route and for one too long to express, so 65534 is the longest length
// that can be told apart from failure.
int cap_len(long long len) { return len > 65534 ? AI_ROUTE_NONE : static_cast<int>(len); }

bool in_list(int v, std::initializer_list<int> l)
{
    for (int x : l)
        if (x == v) return true;
    return false;
}

int fleet_side(int army) { return army == 0 ? 0 : 1; }

}  // namespace

void ai_offshore_dims(int* rows, int* cols)
{
    const table_ref t = table_in_use();
    if (rows) *rows = t.rows;
    if (cols) *cols = t.cols;
}

// The pointer leads into a constant table that lives as long as the program, so callers may hold
// it but never free it. Positions outside the grid give null.
const ai_offshore_ent* ai_offshore_rec(int row, int col)
{
    const table_ref t = table_in_use();
    if (row < 0 || row >= t.rows || col < 0 || col >= t.cols) return nullptr;
    return &t.e[row * t.cols + col];
}

int ai_offshore_base(int row, int col)
{
    const ai_offshore_ent* e = ai_offshore_rec(row, col);
    return e ? e->bs : -1;
}

bool ai_offshore_pos(int bs, int* row, int* col)
{
    const table_ref t = table_in_use();
    for (int i = 0; i < t.rows * t.cols; ++i)
        if (t.e[i].bs == bs) {
            // The flat index is split by the column count: in k_other0, six wide, base 49 is entry
            // 8, which gives row 1 and column 2.
            if (row) *row = i / t.cols;
            if (col) *col = i % t.cols;
            return true;
        }
    if (row) *row = -1;
    if (col) *col = -1;
    return false;
}

int ai_offshore_wp_num(const ai_offshore_ent* e)
{
    if (!e) return 0;
    // The bound matters as much as the end mark, since an array filled to the last waypoint has no
    // -1 in it.
    int n = 0;
    while (n < ROUTE_PT_N && e->wp[n].x != -1) ++n;
    return n;
}

bool ai_leg_passes(int x1, int y1, int x2, int y2)
{
    // Only the lowest bit of the result blocks a leg; the other bits are ignored.
    return (map_line_check(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                           static_cast<int16_t>(y2)) &
            1) == 0;
}

int route_len(const route_pt* r)
{
    int n = 0;
    while (n < ROUTE_PT_N && r[n].x != -1) ++n;
    return n;
}

void route_clear(route_pt* r)
{
    for (int i = 0; i < ROUTE_PT_N; ++i) r[i] = {-1, -1};
}

// Works in three stages: a followed fleet, then fixed special routes, then the general route. The
// length is measured from the staging base and not from where the fleet lies, and tf_plan_fleet
// uses it for its fuel sums.
int tf_route_approach(int side, int slot, int target, int staging, int mode, int* length)
{
    tf* t = get_tf(side, slot);
    const base* s = get_bs(staging);
    // Set before the first check so that each early return already reports failure. The route is
    // cleared next, so a call that fails after this point leaves the fleet without waypoints.
    if (length) *length = AI_ROUTE_NONE;
    if (!t) return AI_ROUTE_NONE;
    route_clear(t->route);
    route_writer w{t->route};

    if (mode == 2) {
        // Here target is a fleet slot and the side comes from the fleet's own tgt_side, which must
        // therefore be set before the call, as tf_form does.
        const tf* f = get_tf(t->tgt_side, target);
        if (!f || !s) return AI_ROUTE_NONE;
        w.add(f->x, f->y);
        const int len = cap_len(calc_dist(s->x, s->y, f->x, f->y));
        if (length) *length = len;
        return len;
    }
    const base* tb = get_bs(target);
    if (!s || !tb) return AI_ROUTE_NONE;

    // Fixed special routes: each point's distance is taken from the staging base.
    auto special = [&](std::initializer_list<pt> pts) {
        long long len = 0;
        for (pt p : pts) {
            w.add(p.x, p.y);
            // Points 100 and 250 away from the staging base add up to 350 however close they lie
            // to each other. The landing point added below for mode 1 goes into the route but not
            // into the length.
            len += calc_dist(s->x, s->y, p.x, p.y);
        }
        if (mode == 1) w.add(tb->x, tb->y);
        const int l = cap_len(len);
        if (length) *length = l;
        return l;
    };
    auto rel = [](int bs, int dx, int dy) {
        const base* b = get_bs(bs);
        // A missing base gives {-1, -1}, which reads as the end of the route once it is stored.
        return b ? pt{static_cast<int16_t>(b->x + dx), static_cast<int16_t>(b->y + dy)} : pt{-1, -1};
    };
    // These four targets have routes from base 92 only; another staging base fails with the route
    // left empty.
    if (in_list(target, {31, 150, 152, 163})) {
        if (staging != 92) return AI_ROUTE_NONE;
        switch (target) {
        case 31: return special({{29371, 6495}, rel(31, 100, 100)});
        case 150: return special({{30740, 6735}, {30839, 4404}});
        case 152: return special({{30740, 6735}, {30831, 4212}});
        default: return special({{29802, 6457}});
        }
    }
    if (target == 92 && staging == 31) return special({{29371, 6495}, rel(92, 0, -150)});
    // From base 44 these two go on to the general route below, from 92 they use fixed points, and
    // other staging bases fail.
    if (target == 195 || target == 196) {
        if (staging == 92) return special({{30740, 6735}, {30831, 4212}});
        if (staging != 44) return AI_ROUTE_NONE;
    }
    // Targets not listed here fall through to the general route, where base 42 has its own opening
    // legs for side 0.
    if (staging == 42) {
        switch (target) {
        case 63: return special({rel(42, -100, -100)});
        case 68: return special({{10995, 8486}, {11933, 8792}, {11853, 8551}});
        case 90: return special({rel(42, -150, 0)});
        case 112: return special({{10949, 8558}});
        case 132: return special({{11559, 7966}, {11131, 7524}});
        case 148: return special({{10995, 8486}, {11573, 8259}, {11625, 8057}});
        default: break;
        }
    }

    // General route: the first legs out of the staging base, the approach, the offshore point.
    auto first = [&](std::initializer_list<pt> pts) {
        // At most three opening points, four waypoints, the offshore point and the landing base
        // come to nine, so the general route fits in the ten places and drops nothing.
        for (pt p : pts) w.add(p.x, p.y);
    };
    if (side == 1 && think_variant() >= 2) {
        if (staging == 4) first({{21513, 1094}, {21686, 1435}, {21686, 1777}});
        else if (staging == 92) first({{29782, 8745}, {25615, 8547}});
    } else if (side == 0) {
        switch (staging) {
        case 28: first({{12643, 4744}, {12552, 4803}, {12695, 5056}}); break;
        case 42: first({{10446, 7969}, {11330, 6630}}); break;
        case 67: first({{20102, 1661}, {20271, 1908}}); break;
        case 81: first({{12291, 5171}, {12519, 5236}}); break;
        case 82: first({{13137, 4589}, {13137, 4589}}); break;
        case 100:
            if (target == 92) first({{20839, 7358}});
            else first({{20838, 6638}, {20982, 6468}});
            break;
        default: break;
        }
    }
    // A target missing from the table adds no approach, leaving just the opening legs and, for a
    // landing, the base itself. With neither, the route is empty and the length is 0.
    if (const ai_offshore_ent* e = entry_of(target)) {
        for (int i = 0; i < ai_offshore_wp_num(e); ++i) w.add(e->wp[i].x, e->wp[i].y);
        w.add(e->x, e->y);
    }
    // A strike ends at the offshore point, while a landing sails on into the base, and this last
    // leg counts toward the length here.
    if (mode == 1) w.add(tb->x, tb->y);
    long long len = 0;
    int px = s->x, py = s->y;
    for (int i = 0; i < w.n; ++i) {
        // Unlike the special routes, this sums leg after leg, each measured from the point before.
        len += calc_dist(px, py, t->route[i].x, t->route[i].y);
        px = t->route[i].x;
        py = t->route[i].y;
    }
    const int l = cap_len(len);
    if (length) *length = l;
    return l;
}

// target is the base the fleet was sent against: it selects the approach to run backwards. When
// the fleet or the return base is missing, the old route is left as it was; later failures leave
// it cleared.
int tf_route_home(int slot, int return_bs, int target, int army)
{
    tf* t = get_tf(fleet_side(army), slot);
    const base* rb = get_bs(return_bs);
    if (!t || !rb) return -1;
    route_clear(t->route);
    route_writer w{t->route};
    // Fixed ways home return at once and skip the land test at the end, so their points must form
    // clear legs by themselves.
    auto fixed = [&](std::initializer_list<pt> pts) {
        for (pt p : pts) w.add(p.x, p.y);
        w.add(rb->x, rb->y);
        return 0;
    };
    if (army == 0 && target == 53 && return_bs == 42) return fixed({{9586, 8526}});
    if (army == 2 || army == 3) {
        if (return_bs == 4) {
            if (target == 1 || target == 67) return fixed({{21730, 1675}, {21496, 1130}});
            if (target == 3) return fixed({{18292, 1914}, {20040, 2410}, {21730, 1675}, {21496, 1130}});
            if (target == 23) return fixed({{19214, 2592}, {21600, 1561}, {21502, 1123}});
            if (target == 134) return fixed({{21744, 1452}, {21496, 1130}});
        }
        if (target == 92 && return_bs == 31) return fixed({{30006, 7076}, {28114, 5675}});
    }
    // Outside scenario 18 these armies sail straight home or not at all. In scenario 18 army 5
    // uses the approach table instead, and army 4 gets no route.
    if ((army == 4 || army == 5) && !think_scn18()) {
        if (!ai_leg_passes(t->x, t->y, rb->x, rb->y)) return -1;
        w.add(rb->x, rb->y);
    } else if (army == 0 || army == 2 || army == 3 || army == 5) {
        const ai_offshore_ent* e = entry_of(target);
        if (!e) return -1;
        int n = ai_offshore_wp_num(e);
        // Keeps the tenth place free for the return base, which the writer would otherwise drop
        // without notice.
        if (n > 9) n = 9;
        // With three waypoints the order becomes wp[2], wp[1], wp[0], leading away from the
        // target. The offshore point itself is left out.
        for (int i = n - 1; i >= 0; --i) w.add(e->wp[i].x, e->wp[i].y);
        // Tests the leg from the outermost waypoint to the return base before that base is added.
        // Without waypoints there is nothing to test yet, and the loop below covers the direct
        // leg.
        if (w.n > 0 && !ai_leg_passes(t->route[w.n - 1].x, t->route[w.n - 1].y, rb->x, rb->y)) {
            route_clear(t->route);
            return -1;
        }
        w.add(rb->x, rb->y);
    } else {
        return -1;
    }
    // Every leg from the fleet on must keep to the sea.
    int px = t->x, py = t->y;
    // Starting from the fleet's present position also covers the leg to the first waypoint, which
    // depends on where the fleet is now. One blocked leg discards the whole route.
    for (int i = 0; i < w.n; ++i) {
        if (!ai_leg_passes(px, py, t->route[i].x, t->route[i].y)) {
            route_clear(t->route);
            return -1;
        }
        px = t->route[i].x;
        py = t->route[i].y;
    }
    if (w.n == 0) return -1;
    return 0;
}

// In mode 1 the route is the followed fleet's position at this moment, or empty if there is none.
// A raid takes the approach and offshore point when the table has them and ends on the base
// itself, with no opening legs and no land test.
void sf_route_raid(int side, int slot, int mode, int target, int follow_side)
{
    sf* f = get_sf(side, slot);
    if (!f) return;
    route_clear(f->route);
    route_writer w{f->route};
    if (mode == 1) {
        if (const tf* t = get_tf(follow_side, target)) w.add(t->x, t->y);
        return;
    }
    const base* tb = get_bs(target);
    if (const ai_offshore_ent* e = entry_of(target)) {
        for (int i = 0; i < ai_offshore_wp_num(e); ++i) w.add(e->wp[i].x, e->wp[i].y);
        w.add(e->x, e->y);
    }
    if (tb) w.add(tb->x, tb->y);
}

// The offshore entry is required even for army 4, which sails straight home and takes nothing from
// it. Armies other than 2, 3 and 4 get 0 back with the route unchanged.
int sf_route_home(int slot, int return_bs, int target, int army)
{
    sf* f = get_sf(fleet_side(army), slot);
    const base* rb = get_bs(return_bs);
    const ai_offshore_ent* e = entry_of(target);
    if (!e) {
        LogPrintf("!sf_route_home: 目標根拠地[%d] 沖合データなし\n", target);
        return -1;
    }
    if (!f || !rb) return -1;
    if (army == 2 || army == 3) {
        // Counts the waypoints still ahead, so it has to be read before the route is cleared.
        int i = route_len(f->route);
        int j = ai_offshore_wp_num(e);
        if (i > 9) i = 9;
        if (j > 9) j = 9;
        route_clear(f->route);
        route_writer w{f->route};
        // The part of the approach already sailed, backwards.
        for (int k = j - i - 1; k >= 0; --k) w.add(e->wp[k].x, e->wp[k].y);
        w.add(rb->x, rb->y);
    } else if (army == 4) {
        route_clear(f->route);
        f->route[0] = {rb->x, rb->y};
    }
    return 0;
}

void tf_route_follow(int side, int slot, int target_side, int target_slot)
{
    tf* t = get_tf(side, slot);
    const tf* o = get_tf(target_side, target_slot);
    if (!t) return;
    // Ending the list at the second element is enough, since readers stop at the first -1,
    // whatever lies beyond. With no target fleet the route is simply empty. The position is a
    // copy, so it must be set again as the target moves.
    t->route[0] = t->route[1] = {-1, -1};
    if (o) t->route[0] = {o->x, o->y};
}

void sf_route_follow(int side, int slot, int target_side, int target_slot)
{
    sf* f = get_sf(side, slot);
    const tf* o = get_tf(target_side, target_slot);
    if (!f) return;
    f->route[0] = f->route[1] = {-1, -1};
    if (o) f->route[0] = {o->x, o->y};
}
