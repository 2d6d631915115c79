// Land transports in the real window: the bases reachable by road, the route list's entries and
// texts, and the order dialog driven by injected clicks and keypad input storing one-time and
// regular orders, moving them between the stores, deleting them and refusing what it must.
#include "command/trrsel.h"

#include <string>

#include "command_fixture.h"
#include "data/ac_loads.h"
#include "data/ground_trans_list.h"
#include "turn/ground_trans.h"
#include "tests/support/log_capture.h"

namespace {

// Both windows are taken to sit centred on a 1024 by 768 screen. LX and LY are the corner of the
// route list, DX and DY that of the order dialog; the click helpers below add fixed offsets to
// them, so a change in either layout has to be followed there.
constexpr int LX = (1024 - TRRSEL_W) / 2, LY = (768 - TRRSEL_H) / 2;
constexpr int DX = (1024 - TRORD_W) / 2, DY = (768 - TRORD_H) / 2;

// Every record the transport screens may change, with the list under way.
records snapshot()
{
    records r = records::take();
    trans t{};
    // Reads by position until GetDataAt reports no more. The data number is recorded beside the
    // contents, so a transport that was removed and added again under another number still shows
    // as a difference.
    for (int p = 0; gGroundTransList.GetDataAt(p, &t); ++p) {
        const int no = gGroundTransList.GetDataNo(p);
        records::add(r.bytes, &no, sizeof no);
        records::add(r.bytes, &t, sizeof t);
    }
    return r;
}

// Adds a one-way road in the first neighbour entry holding 255, the mark of a free one. When no
// entry is free, nothing is added and nothing is reported.
void link(int from, int to)
{
    base& x = gm->bs[from];
    for (int k = 0; k < BS_NEIGH_N; ++k)
        if (x.neigh[k] == 255) {
            x.neigh[k] = uint8_t(to);
            return;
        }
}
void road(int a, int b) { link(a, b), link(b, a); }

// Fixture with a small road net around base 0. The helpers only queue input, so a test posts its
// clicks first and then opens the window that consumes them.
class LandTransport : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        ground_trans_list_clear();
        // One-time orders and regular routes are separate stores, and both are emptied so that
        // slot numbers in the tests start from a known state.
        for (int i = 0; i < TRANS_N; ++i) trans_clear(i);
        for (int b = 0; b < BS_N; ++b)
            for (int k = 0; k < ROUTE_DATA_N; ++k) ClsGroundTransProgram::SetData(&gm->route_data[b][k]);
        // Japanese 0, 1, 2 and 4; American 3. Base 4 lies beyond the American base.
        gm->bs[4].army = 0;
        // Two branches leave base 0: 0-1-2 and 0-3-4. With base 3 foreign, the second branch is
        // closed although base 4 beyond it is Japanese.
        road(0, 1), road(1, 2), road(0, 3), road(3, 4);
        base& b = gm->bs[0];
        // The stocks later checks count from: 40 combat troops and 500 of goods 0.
        b.combat = 40, b.constr = 9, b.maint = 3;
        b.goods[0] = 500, b.goods[7] = 80;
        b.fcrew[0] = 12, b.bcrew[3] = 6;
        gm->bs[1].goods[0] = 11;
    }
    void TearDown() override
    {
        ground_trans_list_clear();
        CommandWindow::TearDown();
    }
    // Rows 0 to 12 start at 80 with a pitch of 18, later ones in a second block at 320. Row 10,
    // the combat troops, is clicked at 80 + 180 + 9 = 269 below DY; row 13, the first crew row, at
    // 329.
    void item(int i) { click(DX + 304, DY + (i < 13 ? 80 + 18 * i : 320 + 18 * (i - 13)) + 9); }
    void type(int v)
    {
        post(WM_CHAR, 127, 1);
        for (char c : std::to_string(v)) post(WM_CHAR, WPARAM(c), 1);
        post(WM_CHAR, 13, 1);
    }
    // The TB_ constants serve as column numbers: buttons stand 130 apart and the click lands 65
    // in, at the middle.
    void button(int b) { click(DX + 4 + 130 * b + 65, DY + 513); }
    void list_row(int r) { click(LX + 116, LY + 40 + 22 * r + 10); }
    void list_close() { click(LX + 196, LY + 228); }
    // Reads control texts while the dialog is open. The posted message keeps its place among the
    // queued clicks, so the texts show the state after the input posted before it. The vector
    // behind out must outlive the dialog, and a second peek replaces the first one's handler.
    void peek(std::vector<std::string>* out, std::vector<int> users)
    {
        uitest::g_on_user = [out, users](WPARAM) {
            out->clear();
            for (int u : users) out->push_back(text_of(ctrl(trord().pnl, u)));
        };
        post(WM_USER, 0, 0);
    }
    // Puts a transport straight into the list, still standing at its origin. Nothing is taken from
    // the origin's stock. The returned number is what the list entries and trans_order_open use as
    // index.
    static int add_under_way(int src, int dst, int combat, int goods0)
    {
        trans t{};
        t.state = 1, t.src_bs = uint8_t(src), t.dst_bs = uint8_t(dst), t.cur_bs = uint8_t(src);
        t.combat = uint8_t(combat), t.goods[0] = goods0;
        return gGroundTransList.AddData(&t);
    }
};

TEST_F(LandTransport, DestinationsGoByRoadOverBasesOfTheOriginsCountryOnly)
{
    // Nearest bases come first: base 1 is one road away, base 2 two. Bases 3 and 4 are missing
    // because the search does not pass through a foreign base.
    EXPECT_EQ(trans_destinations(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(trans_destinations(2), (std::vector<int>{1, 0}));
    EXPECT_EQ(trans_destinations(3), std::vector<int>{});  // its neighbours are Japanese
    gm->bs[3].army = 0;
    // Once base 3 changes sides both branches open. The direct neighbours 1 and 3 precede 2 and 4,
    // which shows a search by distance and not one branch after the other.
    EXPECT_EQ(trans_destinations(0), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(trans_destinations(250), std::vector<int>{});
    // A chain through every base: at most 195 are listed.
    gm->bd_n = BS_N;
    for (int b = 0; b < BS_N; ++b) {
        std::snprintf(gm->bs[b].name, sizeof gm->bs[b].name, "b%d", b);
        gm->bs[b].scn_mask = 7, gm->bs[b].army = 0;
        // The neighbour entries are freed first, because link only writes into free ones and the
        // roads from SetUp would otherwise remain as shortcuts.
        for (auto& n : gm->bs[b].neigh) n = 255;
    }
    for (int b = 0; b + 1 < BS_N; ++b) road(b, b + 1);
    // In a chain each step finds one new base, so the order is forced to 1, 2, 3 and on; the limit
    // of 195 entries therefore ends the list at base 195.
    const std::vector<int> far = trans_destinations(0);
    ASSERT_EQ(far.size(), 195u);
    EXPECT_EQ(far.front(), 1);
    EXPECT_EQ(far.back(), 195);
}

TEST_F(LandTransport, ListEntriesAndTheirTexts)
{
    trans& o = gm->trans_ord[5];
    o.state = 1, o.src_bs = 0, o.dst_bs = 2, o.cur_bs = 0;
    // Two transports to the same destination, so that the list has to show them as separate
    // entries.
    const int a = add_under_way(0, 1, 3, 0);
    const int b = add_under_way(0, 1, 4, 0);
    add_under_way(2, 1, 4, 0);  // from another base
    const std::vector<trr_entry> once = trrsel_build(0, 0);
    ASSERT_EQ(once.size(), 4u);
    // Columns are kind, destination and index. Kind 3 gives one entry per reachable destination,
    // with the one-time slot or -1 when there is no order; kind 1 entries for transports under way
    // from this base follow. Slot 5 thus appears in the entry for base 2.
    const int want[4][3] = {{3, 1, -1}, {3, 2, 5}, {1, 1, a}, {1, 1, b}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(once[size_t(k)].kind, want[k][0]) << k;
        EXPECT_EQ(once[size_t(k)].dest, want[k][1]) << k;
        EXPECT_EQ(once[size_t(k)].index, want[k][2]) << k;
    }
    // Starts at a value that is no colour, so the first check fails if the call leaves it unset.
    int colour = -1;
    EXPECT_STREQ(trr_state_text(0, once[0], &colour), "未実行");
    EXPECT_EQ(colour, 0);
    EXPECT_STREQ(trr_state_text(0, once[1], &colour), "実行中");
    EXPECT_EQ(colour, 1);
    EXPECT_STREQ(trr_state_text(0, once[2], &colour), "経由中");
    EXPECT_EQ(colour, 1);
    // Regular mode: the first route slot to each destination, active or stopped.
    trans& r = gm->route_data[0][1];
    // In use but with state 0 is a stopped route. It must still be listed, and only its text and
    // colour tell it from an active one.
    r.state = 0, r.use = 1, r.src_bs = 0, r.dst_bs = 2, r.cur_bs = 255;
    // Slot 0 leads to base 4, which base 0 cannot reach, so it yields no entry. The entry for base
    // 2 must then carry index 1, the slot number, and not a running count.
    gm->route_data[0][0].use = 1, gm->route_data[0][0].dst_bs = 4;
    const std::vector<trr_entry> reg = trrsel_build(0, 1);
    ASSERT_EQ(reg.size(), 2u);
    EXPECT_EQ(reg[0].index, -1);
    EXPECT_EQ(reg[1].index, 1);
    EXPECT_STREQ(trr_state_text(0, reg[1], &colour), "定期[停止]");
    EXPECT_EQ(colour, 2);
    r.state = 1;
    EXPECT_STREQ(trr_state_text(0, reg[1], &colour), "定期");
}

TEST_F(LandTransport, ListRefusalsLeaveEverythingAsItWas)
{
    struct row_t {
        const char* what;
        void (*setup)();
        int bs, regular;
        int result;
        const char* text;
    };
    const row_t rows[] = {
        {"no base by road", [] {}, 3, 0, 0, "輸送できる自軍根拠地がありません。"},
        {"every one-time slot in use",
         [] {
             // The orders belong to base 9, so base 0 has none of its own to open and the click on
             // its first row needs a free slot.
             for (int i = 0; i < TRANS_N; ++i) gm->trans_ord[i].state = 1, gm->trans_ord[i].src_bs = 9;
         },
         0, 0, 2, "輸送命令が多過ぎます。これ以上設定する事はできません。"},
        {"a sixth regular route",
         [] {
             // The routes fill the store of base 0 but go to base 4, which is not on its list. Row
             // 0 therefore has no route yet and asks for a new one.
             for (int k = 0; k < ROUTE_DATA_N; ++k) gm->route_data[0][k].use = 1, gm->route_data[0][k].dst_bs = 4;
         },
         0, 1, 2, "定期輸送命令は１根拠地につき５箇所までです。"},
    };
    for (const row_t& r : rows) {
        SetUp();
        r.setup();
        // Taken after the row's setup, so that only what the window does can make a difference.
        const records before = snapshot();
        list_row(0);
        list_close();
        EXPECT_EQ(trrsel_open(200, r.bs, r.regular), r.result) << r.what;
        drain();
        EXPECT_EQ(popup_texts(), std::vector<std::string>{r.text}) << r.what;
        EXPECT_TRUE(snapshot() == before) << r.what;
        TearDown();
    }
    // GoogleTest calls TearDown once more after the body, and the loop has already torn down its
    // last world, so one is set up for it.
    SetUp();
}

TEST_F(LandTransport, CancelAndKeypadCancelChangeNothing)
{
    gm->h.option[5] = 1;
    trans& o = gm->trans_ord[7];
    o.state = 1, o.src_bs = 0, o.dst_bs = 1, o.cur_bs = 0, o.goods[0] = 20;
    add_under_way(0, 2, 5, 0);
    const records before = snapshot();
    // From the list: the row with the one-time order, an edit, the keypad's Cancel, Cancel.
    list_row(0);
    item(0), type(300);
    item(10), post(WM_CHAR, 27, 1);
    button(TB_CANCEL);
    // The two reachable destinations fill rows 0 and 1, which puts the first transport under way
    // in row 2.
    list_row(2);  // the transport under way
    item(10), type(1);
    button(TB_CANCEL);
    list_close();
    // One call runs the whole script: both order dialogs are opened from the list and cancelled,
    // and the list stays up until its own close button, giving 2.
    EXPECT_EQ(trrsel_open(200, 0, 0), 2);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_TRUE(popup_texts().empty());
    drain();
}

TEST_F(LandTransport, OneTimeTroopsOnlyWithoutTheSupplyAndCrewRules)
{
    // The expected texts below hold only with both rules off, so the defaults are checked before
    // any input is queued.
    ASSERT_FALSE(gm_supply_rule());
    ASSERT_FALSE(gm_crew_rule());
    std::vector<std::string> seen;
    item(0), type(100);  // goods are hidden: no keypad
    item(13), type(5);   // so are crews
    item(10), type(300);  // more than the base holds: kept at its 40
    item(10), type(7);
    peek(&seen, {TRO_REC + 0, TRO_SRC + 0, TRO_REC + 10, TRO_SRC + 10, TRO_DST + 10, TRO_REC + 13, TRO_TURNS,
                 TRO_ROUTE, TRO_ROUTE + 1, TRO_ROUTE + 2, TRO_INFO, TRO_INFO + 1});
    // Refused with a popup, since only troops are loaded. The dialog stays open, which lets the
    // next click store the same load as a one-time order.
    button(TB_REGULAR);  // a regular route carries goods only
    button(TB_ONCE);
    const records before = snapshot();
    // Index -1 stands for a new order. The last argument uses the kinds of the list entries, 3
    // one-time, 2 regular, 1 under way, and a successful store returns the kind it stored.
    EXPECT_EQ(trans_order_open(200, 0, 2, -1, 3), 3);
    // In the order of the controls passed to peek. The source still shows 40 with 7 loaded, and
    // two turns match the two roads from base0 over base1 to base2.
    EXPECT_EQ(seen, (std::vector<std::string>{"----", "----", "7", "40", "0", "", "2", "base0", "base1", "base2",
                                              "base0", "base2"}));
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"輸送データが設定されていません。"});
    const trans& o = gm->trans_ord[0];
    // The record's first bytes in memory order: state, use, src_bs, dst_bs, cur_bs, combat. The
    // comparison depends on that layout.
    const uint8_t head[8] = {1, 0, 0, 2, 0, 7, 0, 0};
    EXPECT_EQ(std::memcmp(&o, head, 8), 0);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(int(o.goods[k]), 0);
    // Nothing else changed: no stock moves until the turn runs.
    trans_clear(0);
    EXPECT_TRUE(snapshot() == before) << "only slot 0 was written";
    drain();
}

TEST_F(LandTransport, OneTimeToRegularAndBackFreeTheOtherStore)
{
    gm->h.option[5] = 1;
    trans& o = gm->trans_ord[3];
    o.state = 1, o.src_bs = 0, o.dst_bs = 1, o.cur_bs = 0, o.goods[0] = 20, o.combat = 6;
    // A second regular route keeps its place ahead of the new one.
    trans& r0 = gm->route_data[0][0];
    r0.state = 1, r0.use = 1, r0.src_bs = 0, r0.dst_bs = 2, r0.cur_bs = 255, r0.goods[7] = 5;
    button(TB_REGULAR);
    EXPECT_EQ(trans_order_open(200, 0, 1, 3, 3), 2);
    // The order must live in one store only; a slot left filled would send the goods twice.
    EXPECT_EQ(gm->trans_ord[3].state, 0);
    EXPECT_EQ(gm->trans_ord[3].src_bs, 255);
    const trans& r1 = gm->route_data[0][1];
    const uint8_t head[8] = {1, 1, 0, 1, 255, 0, 0, 0};  // troops do not go by regular routes
    EXPECT_EQ(std::memcmp(&r1, head, 8), 0);
    EXPECT_EQ(int(r1.goods[0]), 20);
    // Back: the route slot closes up and a one-time slot holds the order.
    button(TB_ONCE);
    // Opened as regular slot 1. The order then lands in one-time slot 0, the first free one, and
    // not in slot 3 where it began.
    EXPECT_EQ(trans_order_open(200, 0, 1, 1, 2), 3);
    EXPECT_EQ(gm->route_data[0][1].use, 0);
    EXPECT_EQ(gm->route_data[0][0].dst_bs, 2);
    const trans& n = gm->trans_ord[0];
    const uint8_t once[5] = {1, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(&n, once, 5), 0);
    EXPECT_EQ(int(n.goods[0]), 20);
    // Deleting the first route moves the next one up.
    r0.use = 1;
    // A copy that differs only in its destination, so dst_bs alone tells which route survives the
    // deletion.
    gm->route_data[0][1] = r0;
    gm->route_data[0][1].dst_bs = 4;
    button(TB_DELETE);
    EXPECT_EQ(trans_order_open(200, 0, 2, 0, 2), 0);
    EXPECT_EQ(gm->route_data[0][0].dst_bs, 4);
    EXPECT_EQ(gm->route_data[0][1].use, 0);
    drain();
}

TEST_F(LandTransport, DeletingATransportUnderWayReturnsItsCargo)
{
    const int no = add_under_way(0, 2, 15, 70);
    button(TB_DELETE);
    EXPECT_EQ(trans_order_open(200, 0, 2, no, 1), 0);
    // 40 + 15 = 55 troops and 500 + 70 = 570 goods: more than at the start, because add_under_way
    // did not charge the base for the cargo.
    EXPECT_EQ(gm->bs[0].combat, 55);
    EXPECT_EQ(int(gm->bs[0].goods[0]), 570);
    EXPECT_EQ(gGroundTransList.Count(), 0);
    // Storing over a transport under way changes nothing.
    const int n2 = add_under_way(0, 2, 15, 70);
    const records before = snapshot();
    button(TB_ONCE);
    EXPECT_EQ(trans_order_open(200, 0, 2, n2, 1), -1);
    EXPECT_TRUE(snapshot() == before);
    drain();
}

TEST_F(LandTransport, ArgumentsOutOfRangeLogAndOpenNothing)
{
    // Origin, destination, index and kind. Each row breaks one bound: origin 250, destination 204,
    // one-time index 177, regular index 5, origin -1. The last column does not appear in the log
    // text.
    const int rows[][4] = {{250, 1, -1, 3}, {0, 204, -1, 3}, {0, 1, 177, 3}, {0, 1, 5, 2}, {-1, 1, 0, 1}};
    for (const auto& r : rows) {
        LogCapture log;
        const int before = uitest::sprite_count();
        EXPECT_EQ(trans_order_open(200, r[0], r[1], r[2], r[3]), -1);
        char want[96];
        std::snprintf(want, sizeof want, "!bid= %d\n target_bid= %d\n land_lane_val= %d\n", r[0], r[1], r[2]);
        EXPECT_TRUE(log.has(want)) << log.text();
        // An unchanged sprite count shows that no window was left behind.
        EXPECT_EQ(uitest::sprite_count(), before);
    }
}

}  // namespace
