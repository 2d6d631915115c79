// The parked-aircraft list through the real window: moving a slot to the top, removing aircraft
// from the last count, restoring, the deletion mode of an arrival over sixteen types, and the
// reconnaissance list that changes nothing.
#include "command/tyuki.h"
#include "command_fixture.h"
#include "data/ac_loads.h"
#include "data/d_loss.h"
#include "data/unit_arrays.h"
#include "map/warstat.h"
#include "map/weapon.h"

namespace {

// Builds a parked-aircraft entry from a type and its leading counts; counts not given stay 0. The
// list must not exceed the seven counts of an entry. Type -1 makes an empty slot.
ac_load slot(int type, std::initializer_list<int> n)
{
    ac_load a{};
    a.type = int8_t(type);
    int k = 0;
    for (int v : n) a.num[k++] = int16_t(v);
    return a;
}

std::vector<int> counts(const ac_load& a)
{
    std::vector<int> v;
    for (int c = 0; c < 7; ++c) v.push_back(a.num[c]);
    return v;
}

int aircraft_lost()
{
    int n = 0;
    // Negative results count as 0. The range 0 to 12 matches the kinds SetUp gives its types, t %
    // 13.
    for (int k = 0; k <= 12; ++k) n += std::max(0, loss_get_ac(0, 1, k));
    return n;
}

std::vector<int> types_of(const ac_load* l, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(l[i].type);
    return out;
}

// Fixture with 39 named types on both sides and three types parked at base 1. As in the other
// window tests, input is queued before the call that opens the list.
class Tyuki : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        std::memset(actype_data, 0, sizeof actype_data);
        for (int s = 0; s < 2; ++s)
            for (int t = 1; t < 40; ++t) {
                actype& a = actype_data[s][t];
                // Bit 0 is set and the kind goes in from bit 4: type 30 has kind 30 % 13 = 4, so
                // its flags are 1 + 64 = 65.
                a.flags = uint16_t(1 | (t % 13) << 4);
                std::snprintf(a.name, sizeof a.name, "%s%d", s ? "米" : "機", t);
            }
        base& b = gm->bs[1];
        // Seven aircraft in the first and last count, ten in a single count and three over two
        // counts, so that both partial and complete removal can be seen.
        b.ac[0] = slot(5, {3, 0, 0, 0, 0, 0, 4});
        b.ac[1] = slot(6, {10});
        b.ac[2] = slot(7, {1, 2});
        set_tyuki_del_answer(nullptr);
        const ScreenLayout& l = screen_layout();
        // The own list is 680 wide and the reconnaissance list 455, both 624 high and centred in
        // the inner screen area. They share py, but clicks in the reconnaissance list must start
        // from rx.
        px = l.inner_left + (l.inner_width - 680) / 2;
        py = l.inner_top + (l.inner_height - 624) / 2;
        rx = l.inner_left + (l.inner_width - 455) / 2;
    }
    void TearDown() override
    {
        std::memset(actype_data, 0, sizeof actype_data);
        CommandWindow::TearDown();
    }
    void row(int r) { click(px + 106 + 55, py + 96 + 24 * r + 12); }
    void button(int x) { click(px + x + 52, py + 580 + 14); }
    void remove() { button(248); }
    void restore() { button(364); }
    void ok() { button(480); }
    void ch(const std::string& s)
    {
        // Going through unsigned char keeps bytes above 127 from being sign-extended into negative
        // message values.
        for (unsigned char c : s) post(WM_CHAR, c, 1);
    }
    // A control's number holds the row in its low byte and the column above it, so row 0, column 2
    // is 0x200.
    std::string cell(int r, int c) { return text_of(ctrl(tyuki_panel(), r | c << 8)); }
    std::string shown = "none";  // a member: a step may run after the test body
    int px = 0, py = 0, rx = 0;
};

TEST(TyukiSlots, MoveToTopAndItsErrors)
{
    ac_load l[TYUKI_WORK_N];
    for (auto& a : l) a = slot(-1, {});
    for (int i = 0; i < 5; ++i) l[i] = slot(10 + i, {i});
    // Slot 3 goes to the front and the ones before it move down by one, keeping their order; slot
    // 4 behind it is not touched. Position 0 succeeds as well and changes nothing.
    EXPECT_TRUE(move_bad_top(l, 3));
    EXPECT_EQ(types_of(l, 6), (std::vector<int>{13, 10, 11, 12, 14, -1}));
    EXPECT_EQ(l[0].num[0], 3);
    EXPECT_TRUE(move_bad_top(l, 0));
    EXPECT_EQ(types_of(l, 6), (std::vector<int>{13, 10, 11, 12, 14, -1}));
    LogCapture log;
    // Null list, a position past the end, a negative one and an empty slot: the four refusals are
    // logged and must leave the list as it was.
    EXPECT_FALSE(move_bad_top(nullptr, 0));
    EXPECT_FALSE(move_bad_top(l, 32));
    EXPECT_FALSE(move_bad_top(l, -1));
    EXPECT_FALSE(move_bad_top(l, 5));
    EXPECT_EQ(types_of(l, 6), (std::vector<int>{13, 10, 11, 12, 14, -1}));
    EXPECT_EQ(log.text(), "!move_bad_top: bad NULL!\n!move_bad_top: pos 32!\n!move_bad_top: pos -1!\n"
                          "!move_bad_top: pos 5 val NULL!\n");
}

TEST(TyukiSlots, TakingStartsWithTheLastCount)
{
    struct c {
        std::initializer_list<int> before;
        int n;
        std::vector<int> after;
    };
    // Taking 5 from 3 and 4 uses up the 4 in the last count and then one of the first, leaving 2.
    // Asking for 9 of 4 empties the entry without going below zero.
    const c cases[] = {{{3, 0, 0, 0, 0, 0, 4}, 5, {2, 0, 0, 0, 0, 0, 0}},
                       {{3, 1, 0, 0, 0, 2, 4}, 6, {3, 1, 0, 0, 0, 0, 0}},
                       {{3, 1}, 9, {0, 0, 0, 0, 0, 0, 0}},
                       {{3, 1}, 0, {3, 1, 0, 0, 0, 0, 0}}};
    for (const c& k : cases) {
        ac_load a = slot(1, k.before);
        tyuki_take(a, k.n);
        EXPECT_EQ(counts(a), k.after) << k.n;
    }
}

TEST_F(Tyuki, OwnListRemovesAircraftAndBooksTheLoss)
{
    const records before = records::take();
    // Remove with the keypad cancelled, then remove and restore: OK writes the base unchanged.
    row(0);
    remove();
    ch("\x1b");
    row(1);
    remove();
    // The tilde enters the full count, here all 10 of type 6, and the carriage return confirms it.
    ch("~\r");
    restore();
    ok();
    EXPECT_EQ(tyuki_bs_open(1, TY_LIST), 1);
    EXPECT_TRUE(records::take() == before);
    // 5 of (3,0,0,0,0,0,4) leave (2,0,0,0,0,0,0); all 10 of type 6 empty its slot.
    row(0);
    remove();
    ch("5\r");
    row(1);
    remove();
    ch("~\r");
    ok();
    // The loss table is compared by difference, so whatever it held before does not matter: 5 + 10
    // = 15.
    const int lost0 = aircraft_lost();
    EXPECT_EQ(tyuki_bs_open(1, TY_LIST), 1);
    const base& b = gm->bs[1];
    // The emptied slot of type 6 closes up and type 7 moves to index 1 with its counts.
    EXPECT_EQ(types_of(b.ac, 3), (std::vector<int>{5, 7, -1}));
    EXPECT_EQ(counts(b.ac[0]), (std::vector<int>{2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.ac[1].num[1], 2);
    EXPECT_EQ(aircraft_lost() - lost0, 15);
}

TEST_F(Tyuki, MoveToTopFollowsTheGameSetting)
{
    gm->h.aclist_order = 1;
    row(2);
    ok();
    EXPECT_EQ(tyuki_bs_open(1, TY_LIST), 1);
    EXPECT_EQ(types_of(gm->bs[1].ac, 4), (std::vector<int>{7, 5, 6, -1}));
    // Off: a click only selects.
    gm->h.aclist_order = 0;
    // After the first pass row 2 holds type 6. With the setting on it would go to the top, so the
    // unchanged order proves that the click only selected.
    row(2);
    ok();
    EXPECT_EQ(tyuki_bs_open(1, TY_LIST), 1);
    EXPECT_EQ(types_of(gm->bs[1].ac, 4), (std::vector<int>{7, 5, 6, -1}));
}

TEST_F(Tyuki, ClickingTheSelectedRowAgainShowsTheTypesDetail)
{
    const records before = records::take();
    row(1);
    row(1);
    // The detail panel exists only while the list is running, so its button is located at that
    // moment. The list's OK is queued after the click that closes the detail.
    inside([&] {
        panel* d = weapon_detail_panel();
        if (!d) return;
        shown = "open";
        const wp_place c = weapon_detail_btn(2);
        click(int(d->x) + c.x + c.w / 2, int(d->y) + c.y + c.h / 2);
        ok();
    });
    // Reached only when the detail did not open: the list still closes.
    inside([&] {
        // Exactly one of the two steps sends OK. Without this one a detail that failed to open
        // would leave the list waiting for input.
        if (shown == "none") ok();
    });
    EXPECT_EQ(tyuki_bs_open(1, TY_LIST), 1);
    EXPECT_EQ(shown, "open");
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Tyuki, ReconnaissanceListChangesNothingAndHidesUnsightedCounts)
{
    gm->bs[4].ac[0] = slot(8, {6, 1});
    const records before = records::take();
    std::vector<std::string> seen;
    inside([&] { seen = {cell(0, 1), cell(0, 2), cell(0, 3)}; });
    click(rx + 106 + 55, py + 96 + 12);
    click(rx + 335 + 52, py + 580 + 14);
    EXPECT_EQ(tyuki_bs_open(4, TY_RECON), 2);
    // Name, first count and total: 6 and 6 + 1 = 7. When the base is not sighted the name stays
    // and both numbers go blank.
    EXPECT_EQ(seen, (std::vector<std::string>{"米8", "6", "7"}));
    gm->h.option[10] = 1;  // scouting on: base 4 is not sighted
    inside([&] { seen = {cell(0, 1), cell(0, 2), cell(0, 3)}; });
    click(rx + 335 + 52, py + 580 + 14);
    EXPECT_EQ(tyuki_bs_open(4, TY_RECON), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"米8", "", ""}));
    // Put back before comparing, because the records were taken with the option at 0.
    gm->h.option[10] = 0;
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Tyuki, ArrivalOverSixteenTypesOpensTheDeletionMode)
{
    base& b = gm->bs[1];
    // Types 10 to 25 fill the sixteen slots of the base, so the two arriving types make eighteen.
    for (int i = 0; i < AC_LOAD_N; ++i) b.ac[i] = slot(10 + i, {1});
    ac_load arriving[AC_LOAD_N];
    for (auto& a : arriving) a = slot(-1, {});
    arriving[0] = slot(30, {2});
    arriving[1] = slot(31, {3});
    std::vector<std::string> seen;
    inside([&] {
        seen = {text_of(ctrl(tyuki_panel(), 0x1001)), text_of(ctrl(tyuki_panel(), 0x1002)), cell(17 - 16, 1)};
    });
    row(0);
    remove();  // the first type goes; OK keeps the next sixteen
    ok();
    // The base's own slots are both the second input and the place of the result. The merge opens
    // the deletion window by itself, so its clicks had to be queued beforehand.
    ac_merge_bs(arriving, b.ac, b.ac, 0, 1, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"16機種以下になるように\n削除してください", "18", "機11"}));
    // Without type 10 there are seventeen left: 11 to 25, 30 and 31. OK keeps the first sixteen,
    // so 30 stays and 31 is dropped.
    std::vector<int> want;
    for (int t = 11; t < 26; ++t) want.push_back(t);
    want.push_back(30);
    EXPECT_EQ(types_of(b.ac, AC_LOAD_N), want);
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

TEST_F(Tyuki, DeletionOKKeepsTheFirstSixteen)
{
    ac_load list[TYUKI_WORK_N], out[AC_LOAD_N];
    for (auto& a : list) a = slot(-1, {});
    for (int i = 0; i < 18; ++i) list[i] = slot(10 + i, {1});
    ok();
    // OK without any deletion: of types 10 to 27 the last two are cut off, and the other sixteen
    // are copied to out in order.
    tyuki_del_open(0, 1, list, out);
    std::vector<int> want;
    for (int t = 10; t < 26; ++t) want.push_back(t);
    EXPECT_EQ(types_of(out, AC_LOAD_N), want);
}

}  // namespace
