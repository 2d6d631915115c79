// The movement and target dialog in the real window: waypoints clicked on the map, right click
// undoing, OK and Cancel, the route rules, arrival at a base, and the bombardment and land-battle
// target checks.
#include <cmath>

#include "command_fixture.h"
#include "data/d_move.h"
#include "map/map_marker.h"
#include "tests/support/land_boxes.h"

namespace {

// The dialog is driven in two ways. Some tests queue mouse input and then call fl_rute_open or
// rute_open_wait, which handle that input and return 1 for OK or 2 for Cancel. Others open it
// modelessly with open() and call rute_click, rute_add_point or rute_button directly, reading the
// shared rute_state() and their own rute_set_st between calls. Either way the fleet records are
// compared with a snapshot to show what was written.
class Rute : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        land_boxes_clear();
        // Task force 0 at the world point under screen (100, 400), range 30000, one warship.
        const route_pt p = world(100, 400);
        add_tf(0, 0, p.x, p.y);
        to_div(0, 0, 0, add_ship(0, 10, 4, 300, "長門"));
        tf_data[0][0].range = 30000;
    }
    void TearDown() override
    {
        // A test may end with its modeless dialog still open, so it is cancelled here before the
        // map it draws on is deleted.
        if (rute_state().pnl) rute_button(RB_CANCEL);
        landmap_delete();
        CommandWindow::TearDown();
    }
    // Converts in floats and then cuts to int16_t, so an expected waypoint is a whole-number map
    // position like the stored ones.
    static route_pt world(int sx, int sy)
    {
        float x = float(sx), y = float(sy);
        map_scr2world(&x, &y);
        return route_pt{int16_t(x), int16_t(y)};
    }
    static std::vector<std::pair<int, int>> route_of(const route_pt* r)
    {
        std::vector<std::pair<int, int>> v;
        for (int i = 0; i < ROUTE_PT_N; ++i) v.push_back({r[i].x, r[i].y});
        return v;
    }
    // Pads the list with (-1, -1) up to ROUTE_PT_N, so a comparison with route_of also proves that
    // the slots after the last waypoint are empty.
    static std::vector<std::pair<int, int>> expect_route(std::vector<route_pt> pts)
    {
        std::vector<std::pair<int, int>> v;
        for (const route_pt p : pts) v.push_back({p.x, p.y});
        while (v.size() < ROUTE_PT_N) v.push_back({-1, -1});
        return v;
    }
    void right_click(int x, int y)
    {
        move(x, y);
        post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        post(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // The dialog's buttons: OK, Clear, Cancel along the bottom of the route panel.
    void button(int b, bool target = false)
    {
        const int left = 1024 - RUTE_W - 4, top = 48;
        if (target)
            click(left + 291 + 56, top + 92 + 20);
        else
            click(left + 16 + 137 * b + 56, top + 134 + 20);
    }
    // Opens the dialog modelessly on a record of the given kind.
    void open(rute_set_st& r, int mode, int kind, int no, int ikind = -1, int ino = -1, int tag = -1)
    {
        r.mode = mode, r.src_kind = kind, r.src_no = no, r.organize_kind = ikind, r.issuer_no = ino, r.tag = tag;
        rute_open(0, &r);
        ASSERT_NE(rute_state().pnl, nullptr);
    }
    // Hands the dialog a single hit directly, so the base's place on the screen does not matter
    // and no pick list is needed.
    static void click_base(int bs)
    {
        map_hit h{MU_BS, &gm->bs[bs]};
        rute_click(&h, 1, 0, 0);
    }
};

TEST_F(Rute, WaypointsByClicksRightClickUndoesAndOKWritesTheRoute)
{
    tf_data[0][0].tgt_side = 1, tf_data[0][0].tgt_no = 4;
    click(200, 400);
    click(300, 500);
    // Takes back the second waypoint, so the click at (250, 450) becomes the second point instead
    // of the third.
    right_click(300, 500);
    click(250, 450);
    button(RB_OK);
    // Kept as raw bytes so that the route of fleet 0 can be patched in after the call. The offset
    // skips the ship and list arrays that come first in the snapshot; a change to the order of the
    // records must be followed there, or the patch lands in the wrong place.
    std::vector<uint8_t> before = records::take().bytes;
    EXPECT_EQ(fl_rute_open(&tf_data[0][0], nullptr), 1);
    EXPECT_EQ(route_of(tf_data[0][0].route), expect_route({world(200, 400), world(250, 450)}));
    EXPECT_EQ(g_map_route.x[0], -1.0f);  // the drawing is cleared
    // Nothing else changed: the follow target stays.
    std::memcpy(&before[sizeof ship_data + sizeof j_list_data + offsetof(tf, route)], tf_data[0][0].route,
                sizeof tf_data[0][0].route);
    EXPECT_TRUE(records::take().bytes == before);
}

TEST_F(Rute, CancelAndClearLeaveEveryRecordByteIdentical)
{
    tf& t = tf_data[0][0];
    t.route[0] = world(400, 300);
    t.route[1] = world(500, 300);
    t.tgt_side = 1, t.tgt_no = 2, t.target_bs = 4;
    const records before = records::take();
    click(200, 600);
    click(220, 620);
    right_click(220, 620);
    button(RB_CLEAR);
    click(300, 650);
    button(RB_CANCEL);
    EXPECT_EQ(fl_rute_open(&t, nullptr), 2);
    EXPECT_TRUE(records::take() == before);
    // The target panel of a bombardment: Cancel is its one button.
    rute_set_st r;
    // The record names just the issuer, fleet 0, and the order tag. After Cancel src_kind is -1,
    // which tells the caller that no target was chosen.
    r.mode = RM_TARGET, r.organize_kind = RI_TF, r.issuer_no = 0, r.tag = AM_BOMB;
    click(300, 300);
    button(RB_CANCEL, true);
    EXPECT_EQ(rute_open_wait(&r, 0), 2);
    EXPECT_TRUE(records::take() == before);
    EXPECT_EQ(r.src_kind, -1);
}

TEST_F(Rute, StoredRouteIsTakenUpToItsFirstGapAndItsLengthCounts)
{
    tf& t = tf_data[0][0];
    t.route[0] = route_pt{int16_t(t.x + 300), t.y};
    t.route[1] = route_pt{int16_t(t.x + 300), int16_t(t.y + 400)};
    // An x of -1 ends the route even though y is 5, so the valid point in slot 3 is ignored. The
    // two points before it give legs of 300 and 400, hence a length of 700 and 29300 of range
    // left.
    t.route[2] = route_pt{-1, 5};
    t.route[3] = route_pt{int16_t(t.x), t.y};
    rute_set_st r;
    open(r, RM_ROUTE, RU_TF, 0);
    EXPECT_EQ(r.wp_num, 2);
    EXPECT_DOUBLE_EQ(rute_length(), 700.0);
    EXPECT_EQ(r.length, 30000 - 700);
    EXPECT_EQ(g_map_route.ring[0], 30000 - 700);
}

TEST_F(Rute, RouteRules)
{
    struct row {
        const char* what;
        int range, developer, land;
        std::vector<int> dx;       // legs east of the last point
        int added;                 // waypoints kept
        std::vector<popup_request> said;
    };
    // The eleventh point is refused without a message, while range and land refusals each bring a
    // popup. In the second row a leg of 101 fails against a range of 100, and the following leg of
    // 100 is accepted because it uses the range exactly and leaves 0.
    const std::vector<row> rows = {
        {"ten waypoints at most", 30000, 0, 0, std::vector<int>(11, 100), 10, {}},
        {"range short by one", 100, 0, 0, {101, 100}, 1, {{10, "航続距離が足りません。"}}},
        {"no range at all", 0, 0, 0, {50}, 0, {{10, "航続距離が足りません。"}}},
        {"a leg across land", 30000, 0, 1, {400}, 0, {{16, "陸上につき通過不可。"}}},
        {"across land in debug mode", 30000, 1, 1, {400}, 1, {}},
    };
    for (const row& c : rows) {
        // Each row gets a fresh world, since popups and records would otherwise carry over from
        // the row before. The SetUp after the loop gives the framework's own closing TearDown
        // something to undo.
        SetUp();
        tf& t = tf_data[0][0];
        t.range = int16_t(c.range);
        g_developer_mode = c.developer;
        // The box spans 150 to 250 east of the fleet and 50 to either side of its line, so a leg
        // of 400 runs right through it though both ends are at sea.
        if (c.land) least_land_box(t.x + 150, t.y - 50, t.x + 250, t.y + 50);
        rute_set_st r;
        open(r, RM_ROUTE, RU_TF, 0);
        int x = t.x;
        for (int d : c.dx)
            if (rute_add_point(float(x + d), float(t.y))) x += d;
        EXPECT_EQ(r.wp_num, c.added) << c.what;
        ASSERT_EQ(least_popups().size(), c.said.size()) << c.what;
        for (size_t i = 0; i < c.said.size(); ++i) {
            EXPECT_EQ(least_popups()[i].no, c.said[i].no) << c.what;
            EXPECT_EQ(least_popups()[i].text, c.said[i].text) << c.what;
        }
        if (c.added > 0) EXPECT_EQ(r.length, c.range - (x - t.x)) << c.what;
        if (c.developer) EXPECT_EQ(g_map_route.flag[0] & 1, 1) << "the leg is drawn as crossing land";
        TearDown();
    }
    SetUp();
}

TEST_F(Rute, PickListCancelledChangesNothing)
{
    rute_set_st r;
    open(r, RM_ROUTE, RU_TF, 0);
    const records before = records::take();
    map_hit hits[3] = {{MU_TF, &tf_data[0][0]}, {MU_BS, &gm->bs[0]}, {MU_BS, &gm->bs[1]}};
    EXPECT_EQ(rute_filter(hits, 3), 2);  // the fleet itself drops out
    // Must be queued before rute_click: with two choices left that call opens the pick list, which
    // takes this click as its cancel.
    click(900, 700);                     // outside the pick list
    map_hit again[3] = {{MU_TF, &tf_data[0][0]}, {MU_BS, &gm->bs[0]}, {MU_BS, &gm->bs[1]}};
    rute_click(again, 3, 10, 10);
    EXPECT_EQ(r.wp_num, 0);
    EXPECT_TRUE(least_questions().empty());
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Rute, EnteringABaseAsksAndSetsTheDestination)
{
    tf& t = tf_data[0][0];
    t.tgt_side = 0, t.tgt_no = 3;
    rute_set_st r;
    open(r, RM_ROUTE, RU_TF, 0);
    // 6 answers no to the first question. With the script used up, the second question is answered
    // yes, which sets the destination and closes the dialog.
    least_yesno_script({6});
    click_base(1);  // "no" keeps the waypoint
    EXPECT_EQ(r.wp_num, 1);
    click_base(2);
    EXPECT_EQ(least_questions(), (std::vector<std::string>{"base1に入港しますか？", "base2に入港しますか？"}));
    EXPECT_EQ(rute_state().result, 1);
    EXPECT_EQ(t.target_bs, 2);
    EXPECT_EQ(t.tgt_side, -1);
    EXPECT_EQ(t.tgt_no, -1);
    // Base 1 stays in the route as a plain waypoint, since refusing to enter it did not remove its
    // point.
    EXPECT_EQ(route_of(t.route), expect_route({{1100, 2100}, {1200, 2200}}));
    EXPECT_EQ(rute_state().pnl, nullptr);
}

TEST_F(Rute, PortsThatCannotTakeTheFleet)
{
    // Transport fleet 16 with its loading base 0; base 1 has no anchorage, base 2 too little.
    add_tf(0, 16, 1000, 1900);
    to_div(0, 16, 3, add_ship(0, 40, 11, 500));
    tf_data[0][16].range = 30000;
    gm->bs[1].anchorage = 0;
    // One less than the 500 the fleet's single ship needs, so this base fails by the smallest
    // margin.
    gm->bs[2].anchorage = 499;
    rute_set_st r;
    open(r, RM_ROUTE, RU_TF, 16, RI_BS, 0);
    EXPECT_EQ(rute_state().ok_enabled, 0);
    const records before = records::take();
    click_base(0);
    EXPECT_EQ(r.wp_num, 0);  // taken back
    click_base(1);
    click_base(2);
    // Unlike the loading base, a port that cannot take the fleet keeps its waypoint; the popup
    // merely replaces the question about entering.
    EXPECT_EQ(r.wp_num, 2);
    // A transport fleet follows no fleet.
    map_hit h{MU_TF, &tf_data[0][0]};
    rute_click(&h, 1, 0, 0);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"輸送元根拠地です。他の根拠地を指定してください。",
                                                       "base1には泊地がありません。",
                                                       "艦隊が大きすぎてbase2には入港できません。"}));
    EXPECT_TRUE(least_questions().empty());
    rute_button(RB_CANCEL);
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Rute, FollowingAnotherFleet)
{
    add_tf(0, 5, 1500, 2500);
    rute_set_st r;
    open(r, RM_ROUTE, RU_TF, 0);
    map_hit h{MU_TF, &tf_data[0][5]};
    rute_click(&h, 1, 0, 0);
    EXPECT_EQ(least_questions(), std::vector<std::string>{"TF0-5に追従しますか？"});
    EXPECT_EQ(tf_data[0][0].tgt_side, 0);
    EXPECT_EQ(tf_data[0][0].tgt_no, 5);
    // 255 means no destination base, so following a fleet and heading for a port exclude each
    // other.
    EXPECT_EQ(tf_data[0][0].target_bs, 255);
}

TEST_F(Rute, BombardmentTargets)
{
    struct row {
        const char* what;
        int bs, dx;        // target base, fleet's distance west of it
        int slots_taken;   // attack-order slots already issued to other orders
        int landing;       // the slot of (fleet, base) already carries a landing
        const char* said;  // refusal, or null when accepted
    };
    // The fleet lies due west of the base, so dx is the whole distance: 30 is in range and 31 is
    // not. The own base is refused even at distance 0, and the last two rows stay at 10 so that
    // range cannot be the reason for refusal.
    const std::vector<row> rows = {
        {"at 30", 3, 30, 0, 0, nullptr},
        {"at 31", 3, 31, 0, 0, "射程外です。"},
        {"own base", 0, 0, 0, 0, "わが国の根拠地です。"},
        {"no slot", 3, 10, 12, 0, "これ以上艦砲射撃命令は発令できません。"},
        {"landing issued", 3, 10, 0, 1, "これ以上陸戦命令は発令できません。"},
    };
    for (const row& c : rows) {
        SetUp();
        tf& t = tf_data[0][0];
        const base& b = gm->bs[c.bs];
        t.x = int16_t(b.x - c.dx), t.y = b.y;
        t.route[0] = route_pt{100, 100};
        // The attacker numbers start at 100 so that none of these orders belongs to fleet 0; the
        // refusal then comes from the 12 slots being full, not from a match.
        for (int i = 0; i < c.slots_taken; ++i) cu_data[0][i].set_use(true), cu_data[0][i].set_atk_bs(100 + i);
        if (c.landing) {
            cu& l = cu_data[0][2];
            l.set_use(true), l.set_ovf(true), l.set_atk_bs(0), l.set_tgt_bs(3);
        }
        const records before = records::take();
        rute_set_st r;
        open(r, RM_TARGET, -1, -1, RI_TF, 0, AM_BOMB);
        click_base(c.bs);
        if (c.said) {
            EXPECT_EQ(popup_texts(), std::vector<std::string>{c.said}) << c.what;
            EXPECT_EQ(rute_state().result, 0) << c.what;
            // A refusal leaves the dialog open with result 0, so it has to be closed before the
            // records are compared.
            rute_button(RB_CANCEL);
            EXPECT_TRUE(records::take() == before) << c.what;
        } else {
            ASSERT_EQ(least_popups().size(), 1u);
            EXPECT_EQ(least_popups()[0].no, 24);
            EXPECT_EQ(least_popups()[0].text, "base3に艦砲射撃を実行！");
            EXPECT_EQ(rute_state().result, 1);
            const cu& o = cu_data[0][0];
            EXPECT_TRUE(o.use() && o.cbf() && !o.ovf());
            EXPECT_EQ(o.atk_bs(), 0);
            EXPECT_EQ(o.tgt_bs(), 3);
            EXPECT_EQ(t.route[0].x, -1);  // the fleet stops
        }
        TearDown();
    }
    SetUp();
}

TEST_F(Rute, LandBattleTargets)
{
    struct row {
        const char* what;
        int bs, road, scn, slots_taken, developer;
        const char* said;
    };
    // The issuer row uses a base that is also the player's own, and expects the issuer message, so
    // that check comes first. The own-country row has a road, so ownership alone can refuse it. In
    // scenario 18 eight orders still leave room for a ninth, while nine do not.
    const std::vector<row> rows = {
        {"accepted", 3, 1, 0, 0, 0, nullptr},
        {"the issuer itself", 0, 1, 0, 0, 0, "発令元の根拠地です。"},
        {"own country", 1, 1, 0, 0, 0, "我が軍の根拠地です。"},
        {"no road", 3, 0, 0, 0, 0, "base3とは道路が通じていません。"},
        {"scenario 18 slot 9", 3, 1, 18, 9, 0, "次のフェイズまでこれ以上の陸戦命令は発令できません。"},
        {"scenario 18 slot 8", 3, 1, 18, 8, 0, nullptr},
    };
    for (const row& c : rows) {
        SetUp();
        g_developer_mode = c.developer;
        gm->h.scn_no = c.scn;
        // The road is entered on the issuing base, in its first neighbour slot; without it both
        // neighbour and road stay as the world set them.
        if (c.road) gm->bs[0].neigh[0] = uint8_t(c.bs), gm->bs[0].road[0] = 1;
        for (int i = 0; i < c.slots_taken; ++i) cu_data[0][i].set_use(true), cu_data[0][i].set_atk_bs(100 + i);
        const records before = records::take();
        rute_set_st r;
        open(r, RM_TARGET, -1, -1, RI_BS, 0);
        click_base(c.bs);
        if (c.said) {
            EXPECT_EQ(popup_texts(), std::vector<std::string>{c.said}) << c.what;
            rute_button(RB_CANCEL);
            EXPECT_TRUE(records::take() == before) << c.what;
        } else {
            EXPECT_TRUE(least_popups().empty()) << c.what;
            EXPECT_EQ(rute_state().result, 1) << c.what;
            EXPECT_EQ(r.src_kind, 1);
            EXPECT_EQ(r.src_no, 3);
            EXPECT_EQ(r.tgt_side, 1);
            EXPECT_FALSE(cu_data[0][c.slots_taken].use()) << "the caller issues the order";
            // The dialog notes the target in the first free slot but leaves the slot unused, in
            // contrast to a bombardment, which it issues itself. With eight slots taken this is
            // index 8.
            EXPECT_EQ(cu_data[0][c.slots_taken].tgt_bs(), 3);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(Rute, AirFormationLandsOnACarrierFleetOrABase)
{
    // Air group 0 flying from base 0; task force 0 has a carrier that takes aircraft.
    to_div(0, 0, 2, add_ship(0, 11, 1, 200, "赤城"));
    shipclas_data[0][2].ac_cap = 30;
    af_clear(0, 0);
    rute_set_st r;
    open(r, RM_ROUTE, RU_AF, 0, RI_BS, 0, AM_MOVE);
    // OK stays disabled while the formation has no place to land.
    EXPECT_EQ(rute_state().ok_enabled, 0);
    EXPECT_EQ(g_map_route.ring[3], 2000);
    map_hit h{MU_TF, &tf_data[0][0]};
    rute_click(&h, 1, 0, 0);
    EXPECT_EQ(least_questions(), std::vector<std::string>{"TF0-0に着艦しますか？"});
    const af& a = af_data[0][0];
    EXPECT_EQ(a.ldp, AFP_TF);
    EXPECT_EQ(a.landing_val, 0);
    EXPECT_EQ(a.land_caps, 1);
    EXPECT_EQ(a.wp[0].x, tf_data[0][0].x);
    const double dx = tf_data[0][0].x - 1000, dy = tf_data[0][0].y - 2000;
    // For an air formation length is the distance flown from base 0 at (1000, 2000), cut to a
    // whole number, whereas for a fleet it is the range left.
    EXPECT_EQ(r.length, int(std::sqrt(dx * dx + dy * dy)));
    EXPECT_EQ(a.rest, r.length);
}

}  // namespace
