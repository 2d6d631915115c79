// Sea transports: the route estimates, the route record a decided order writes, the cargo screen
// driven by injected clicks and keypad input, stopping, dissolving at a base, and the order from a
// base whose route is cancelled.
#include "command/transm.h"

#include <string>

#include "command_fixture.h"
#include "command/rute.h"
#include "data/unit_arrays.h"
#include "tests/support/log_capture.h"

namespace {

constexpr int MX = (1024 - TRANSM_W) / 2, MY = (768 - TRANSM_H) / 2;
constexpr int TF = 16;

size_t fleet_ships_for_test() { return chain_ships(0, tf_data[0][TF].div, TF_DIV_N).size(); }

int row_of(int kind)
{
    for (int r = 0; r < TRANSM_KINDS; ++r)
        if (transm_kind_of_row[r] == kind) return r;
    return -1;
}

class SeaTransport : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        for (int i = 0; i < SL_N; ++i)
            for (int s = 0; s < 2; ++s) {
                sl& r = sl_data[s][i];
                r.bits = 0, r.load_bs = 255, r.set_dest_bs(255);
                for (auto& p : r.route) p = route_pt{-1, -1};
            }
        // Transport fleet 16 of two merchant ships and a destroyer, shuttling from base 0 to base 1.
        tf& t = add_tf(0, TF, 1500, 2500);
        to_div(0, TF, 3, mc(30, "第一丸"));
        to_div(0, TF, 3, mc(31, "第二丸"));
        to_div(0, TF, 2, add_ship(0, 32, 9, 50, "駆逐"));
        t.speed = 10;
        sl& r = sl_data[0][TF - TF_TRANS_0];
        r.bits = 1, r.load_bs = 0, r.set_dest_bs(1);
        base& b = gm->bs[0];
        b.combat = 40, b.goods[1] = 5000;
        gm->bs[1].combat = 1;
    }
    // A transport of the first merchant class (holds 2 troop units or 36000 of a good).
    static int mc(int n, const char* name)
    {
        ship_world::clas(0, 85, SK_MC, 11, 100);
        ship_world::make(0, n, SK_MC, 85, name).step = 100;
        return n;
    }
    static sl& route() { return sl_data[0][TF - TF_TRANS_0]; }
    void ship_row(int r) { click(MX + 160, MY + 52 + 24 * r + 11); }
    void cargo(int trip, int kind) { click(MX + (trip ? 708 : 616) + 42, MY + 166 + 24 * row_of(kind) + 11); }
    void btn(int b) { click(MX + 120 + 140 * b + 65, MY + 533); }
    void type(int v)
    {
        post(WM_CHAR, 127, 1);
        for (char c : std::to_string(v)) post(WM_CHAR, WPARAM(c), 1);
        post(WM_CHAR, 13, 1);
    }
    // Several peeks may wait in the queue: each answers its own message.
    void peek(std::vector<std::string>* out, std::vector<int> users)
    {
        peeks.push_back({out, users});
        uitest::g_on_user = [this](WPARAM w) {
            auto& [o, us] = peeks[size_t(w)];
            o->clear();
            for (int u : us) o->push_back(text_of(ctrl(transm().pnl, u)));
        };
        post(WM_USER, WPARAM(peeks.size() - 1), 0);
    }
    std::vector<std::pair<std::vector<std::string>*, std::vector<int>>> peeks;
};

TEST_F(SeaTransport, EstimatesFollowTheRouteFromHomeToThePort)
{
    struct row_t {
        const char* what;
        std::vector<route_pt> outbound;  // waypoints from home, the port not included
        int port_x, port_y, speed;
        int length, hours, turns;
    };
    // Ten legs of 1852 units each, alternating east and south.
    std::vector<route_pt> stairs;
    int x = 1000, y = 2000;
    for (int k = 0; k < 9; ++k) {
        (k % 2 ? y : x) += 1852;
        stairs.push_back({int16_t(x), int16_t(y)});
    }
    const row_t rows[] = {
        {"straight", {}, 2852, 2000, 10, 1852, 100, 2},
        {"in order through the points", {{1000, 3000}, {2000, 3000}}, 2000, 2000, 10, 3000, 161, 3},
        {"ten legs", stairs, x + 1852, y, 10, 18520, 1000, 14},
        {"speed 0", {}, 2852, 2000, 0, 1852, -1, 0},
    };
    for (const row_t& r : rows) {
        gm->bs[1].x = int16_t(r.port_x), gm->bs[1].y = int16_t(r.port_y);
        sl& s = route();
        const size_t n = r.outbound.size();
        for (size_t k = 0; k < ROUTE_PT_N; ++k) s.route[k] = k < n ? r.outbound[n - 1 - k] : route_pt{-1, -1};
        EXPECT_EQ(sl_route_length(&s), r.length) << r.what;
        EXPECT_EQ(sl_hours(&s, r.speed), r.hours) << r.what;
        EXPECT_EQ(get_need_turn(&s, r.speed), r.turns) << r.what;
    }
    LogCapture log;
    EXPECT_EQ(get_need_turn(nullptr, 10), 0);
    EXPECT_TRUE(log.has("!get_need_turn: slp NULL!\n"));
    // Heavy oil: class use 500 an hour at its 20 knots, the fleet at 10 for 100 hours, three ships.
    for (int c : {85, 10}) shipclas_data[0][c].hoil_use = 500, shipclas_data[0][c].speed = 20;
    EXPECT_EQ(fleet_ships_for_test(), 3u);
    EXPECT_EQ(transm_fuel(0, TF, 100), 75);
    tf_data[0][TF].speed = 0;
    EXPECT_EQ(transm_fuel(0, TF, 100), -1);
}

TEST_F(SeaTransport, ADecidedRouteFillsTheRecordWithThePointsBackFromThePort)
{
    tf& t = tf_data[0][TF];
    route().bits = 0;
    t.port = 0;
    t.target_bs = 1;
    const route_pt pts[3] = {{1200, 2000}, {1300, 2400}, {1100, 2100}};  // the last is base 1's position
    for (int k = 0; k < 3; ++k) t.route[k] = pts[k];
    EXPECT_EQ(trans_sea_set_route(0, TF), 1);
    const sl& s = route();
    EXPECT_EQ(s.bits, 1 | 1 << 4);
    EXPECT_EQ(s.load_bs, 0);
    EXPECT_EQ(s.route[0].x, 1300);
    EXPECT_EQ(s.route[1].x, 1200);
    EXPECT_EQ(s.route[2].x, -1);
    EXPECT_EQ(t.port, -1);
    // Ordered again while it runs with a stop order: the question lifts it, or keeps it.
    for (int answer : {6, 0}) {
        route().bits = uint16_t(1 | 8 | 4 | 1 << 4);
        least_yesno_script({answer});
        EXPECT_EQ(trans_sea_set_route(0, TF), 1);
        EXPECT_EQ(route().bits & 0xF, answer == 0 ? 5 : 13);
    }
    EXPECT_EQ(least_questions(), (std::vector<std::string>{"中止命令を解除しますか？", "中止命令を解除しますか？"}));
    // No port: nothing is written.
    t.target_bs = 255;
    const records before = records::take();
    EXPECT_EQ(trans_sea_set_route(0, TF), 0);
    EXPECT_TRUE(records::take() == before);
}

TEST_F(SeaTransport, CargoCellsSetEachShipsOrdersWithinHoldAndStock)
{
    std::vector<std::string> all, one, off;
    cargo(0, 10), type(1);  // no ship chosen: no keypad
    ship_row(0);
    cargo(0, 10), type(4);  // above the hold of 2 troop units: refused by the keypad
    cargo(0, 10), post(WM_CHAR, '~', 1), post(WM_CHAR, 13, 1);  // the keypad's top is the hold
    cargo(1, 10), post(WM_CHAR, '~', 1), post(WM_CHAR, 13, 1);  // the return trip loads at base 1, which has 1
    ship_row(1);
    cargo(0, 10), type(2);
    cargo(0, 1), type(7);  // goods need the supply rule
    peek(&one, {TM_CARGO + row_of(10), TM_CARGO + 20 + row_of(10), TM_CARGO + row_of(1), TM_STOCK + row_of(10),
                TM_STOCK + 20 + row_of(10), TM_STOCK + row_of(1), TM_TURNS, TM_FUEL, TM_NAME, TM_HOME, TM_DEST});
    btn(TMB_ALL);
    peek(&all, {TM_CARGO + row_of(10), TM_CARGO + 20 + row_of(10)});
    btn(TMB_OK);
    EXPECT_EQ(transm_open(200, 0, TF), 1);
    EXPECT_EQ(transm().ships, (std::vector<int>{30, 31}));
    EXPECT_EQ(one, (std::vector<std::string>{"2", "0", "", "40", "1", "----", "1", "----", "TF0-16", "base0", "base1"}));
    EXPECT_EQ(all, (std::vector<std::string>{"4", "1"}));
    const ship& a = ship_data[0][30];
    const ship& b = ship_data[0][31];
    EXPECT_EQ(a.cargo2_kind, 10);
    EXPECT_EQ(int(a.cargo2), 2);
    EXPECT_EQ(a.cargo1_kind, 10);
    EXPECT_EQ(int(a.cargo1), 1);
    EXPECT_EQ(int(b.cargo2), 2);
    EXPECT_EQ(b.cargo1_kind, CARGO_EMPTY);
    // No stock moves here.
    EXPECT_EQ(gm->bs[0].combat, 40);
    // Under the supply rule goods can be ordered, up to the stock at home.
    ship_world::supply(true);
    ship_row(0);
    cargo(0, 1), post(WM_CHAR, '~', 1), post(WM_CHAR, 13, 1);
    btn(TMB_CLOSE);
    EXPECT_EQ(transm_open(200, 0, TF), 3);
    EXPECT_EQ(a.cargo2_kind, 1);
    EXPECT_EQ(int(a.cargo2), 5000);
    drain();
}

TEST_F(SeaTransport, StopSetsTheStopOrderOrDissolvesAWaitingFleet)
{
    struct row_t {
        const char* what;
        int bits;
        std::vector<int> answers;
        bool dissolved;
        int at;  // base the ships end at
        std::vector<std::string> questions, popups;
    };
    const row_t rows[] = {
        {"under way", 1, {}, false, -1, {}, {"現在の輸送で打ち切ります。"}},
        {"waiting at home", 1 | 2, {0}, true, 0, {"現在物資積み込み待機中です。解散しますか？"}, {}},
        {"waiting at home, declined", 1 | 2, {6}, false, -1, {"現在物資積み込み待機中です。解散しますか？"},
         {"現在の輸送で打ち切ります。"}},
        {"waiting at the port", 1 | 4, {0}, true, 1, {"現在復路の物資積み込み待機中です。\nこの根拠地で解散しますか？"}, {}},
        {"inactive", 0, {}, false, -1, {}, {}},
    };
    for (const row_t& r : rows) {
        SetUp();
        route().bits = uint16_t((route().bits & ~0xFu) | unsigned(r.bits));
        least_yesno_script(r.answers);
        btn(TMB_STOP);
        EXPECT_EQ(transm_open(200, 0, TF), 4) << r.what;
        EXPECT_EQ(least_questions(), r.questions) << r.what;
        EXPECT_EQ(popup_texts(), r.popups) << r.what;
        EXPECT_EQ(tf_data[0][TF].use, r.dissolved ? 0 : 1) << r.what;
        if (r.dissolved) {
            EXPECT_EQ(ship_data[0][30].bel_val, r.at) << r.what;
            EXPECT_FALSE(route().active()) << r.what;
        } else {
            EXPECT_EQ(route().one_way(), r.bits & 1 ? true : false) << r.what;
        }
        drain();
        TearDown();
    }
    SetUp();
}

TEST_F(SeaTransport, DissolvingNeedsAnOwnBaseWithRoomAndLandsEverything)
{
    tf& t = tf_data[0][TF];
    t.route[0] = {1200, 2000};
    // Refusals: an enemy base, a full anchorage.
    const records before = records::take();
    EXPECT_EQ(tf_trans_dissolve(0, TF, 3), -1);
    gm->bs[0].anchorage = 250;  // the fleet needs 100 + 100 + 50
    ship_world::make(0, 40, SK_MC, 85);
    bs_ins(0, 40, 0);
    EXPECT_EQ(tf_trans_dissolve(0, TF, 0), -1);
    EXPECT_EQ(least_popups().size(), 2u);
    EXPECT_EQ(least_popups()[0].no, 15);
    EXPECT_EQ(least_popups()[1].no, 23);
    EXPECT_EQ(t.route[0].x, -1);  // its waypoints are cleared
    EXPECT_EQ(t.use, 1);
    // With room: fuel under the supply rule, cargo (troops capped at 255) and every ship land.
    gm->bs[0].anchorage = 65535;
    ship_world::supply(true);
    ship& a = ship_data[0][30];
    a.set_cargo0_kind(10), a.cargo0 = 250, a.cargo1_kind = 4, a.cargo1 = 9, a.cargo2_kind = 10, a.cargo2 = 3;
    a.hoil = 7000, a.gas = 30;
    EXPECT_EQ(tf_trans_dissolve(0, TF, 0), 0);
    EXPECT_EQ(gm->bs[0].combat, 255);
    EXPECT_EQ(int(gm->bs[0].goods[8]), 7);
    EXPECT_EQ(int(gm->bs[0].goods[9]), 30);
    EXPECT_EQ(a.cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(a.cargo1_kind, CARGO_EMPTY);
    EXPECT_EQ(a.cargo2_kind, CARGO_EMPTY);
    EXPECT_EQ(int(a.hoil), 0);
    for (int n : {30, 31, 32}) {
        EXPECT_EQ(ship_data[0][n].belong(), SB_BS) << n;
        EXPECT_EQ(ship_data[0][n].bel_val, 0) << n;
    }
    EXPECT_EQ(chain_ships(0, &gm->bs[0].shlist[BL_MC], 1), (std::vector<int>{30, 31, 40}));
    EXPECT_EQ(t.use, 0);
    EXPECT_FALSE(route().active());
    (void)before;
}

TEST_F(SeaTransport, BadFleetsAndRoutesOpenSafely)
{
    LogCapture log;
    EXPECT_EQ(transm_open(200, 0, 14), -1);
    EXPECT_TRUE(log.has("!transm_open 200 0 14!\n"));
    // A route record naming no base: no route, and cargo clicks write nothing.
    route().load_bs = 210;
    const records before = records::take();
    ship_row(0);
    cargo(0, 10), type(2);
    btn(TMB_CLOSE2);
    EXPECT_EQ(transm_open(200, 0, TF), 5);
    EXPECT_TRUE(log.has("!transm_open: base 210!\n")) << log.text();
    EXPECT_TRUE(records::take() == before);
    // A fleet without merchant ships: an empty list, and Stop still works.
    route().load_bs = 0;
    tf_data[0][20].use = 1;
    tf_data[0][20].x = 1000, tf_data[0][20].y = 2000;
    to_div(0, 20, 2, add_ship(0, 33, 9, 50));
    sl_data[0][5].bits = 1 | 2, sl_data[0][5].load_bs = 0, sl_data[0][5].set_dest_bs(1);
    least_yesno_script({0});
    btn(TMB_STOP);
    EXPECT_EQ(transm_open(200, 0, 20), 4);
    EXPECT_TRUE(transm().ships.empty());
    EXPECT_EQ(tf_data[0][20].use, 0);
    EXPECT_EQ(ship_data[0][33].bel_val, 0);
    drain();
}

}  // namespace

namespace {

// The organisation screen's controls (full screen).
constexpr int kDx[5] = {24, 24, 24, 460, 460}, kDy[5] = {300, 444, 588, 444, 588};
constexpr int kBy[4] = {444, 500, 556, 612};

class SeaOrder : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        sl& r = sl_data[0][1];
        r.bits = 0, r.load_bs = 255, r.set_dest_bs(255);
        for (auto& p : r.route) p = route_pt{-1, -1};
        add_ship(0, 30, 12, 100, "第一丸");  // a tanker: no loading panel without the supply rule
        bs_ins(0, 30, 0);
        gm->bs[0].set_ship_num();
    }
    void pool_row(int r) { click(64, 64 + 24 * r + 12); }
    void div_row(int d, int r) { click(kDx[d] + 32, kDy[d] + 24 + 20 * r + 10); }
    void insert(int d) { click(kDx[d] + 272 + 24, kDy[d] - 2 + 11); }
    void button(int b) { click(896 + 56, kBy[b] + 20); }
};

TEST_F(SeaOrder, CancellingTheOrganisationOrTheRouteLeavesTheShipsAtTheBase)
{
    // The organisation cancelled: nothing changes.
    const records before = records::take();
    button(FOB_CANCEL);
    EXPECT_EQ(trans_sea_order(0, 0, 16), 2);
    EXPECT_TRUE(records::take() == before);
    // Organised, then the route cancelled: the new fleet dissolves into the base.
    pool_row(0);
    insert(3);
    div_row(3, 0);
    button(FOB_FLAGSHIP);
    button(FOB_OK);
    bool routed = false;
    uitest::g_on_user = [&routed](WPARAM) {
        if (!rute_state().pnl) return;
        routed = rute_state().rec->src_kind == RU_TF && rute_state().rec->src_no == 16;
        rute_button(RB_CANCEL);
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(trans_sea_order(0, 0, 16), 2);
    EXPECT_TRUE(routed);
    EXPECT_EQ(tf_data[0][16].use, 0);
    EXPECT_EQ(ship_data[0][30].belong(), SB_BS);
    EXPECT_EQ(ship_data[0][30].bel_val, 0);
    EXPECT_EQ(chain_ships(0, &gm->bs[0].shlist[BL_MC], 1), std::vector<int>{30});
    const sl& r = sl_data[0][1];
    EXPECT_EQ(r.bits, 255 << 4);
    EXPECT_EQ(r.load_bs, 255);
    EXPECT_NE(g_map.info, nullptr);  // the base's window is open again
    drain();
}

}  // namespace
