// The weapon data screens over the sample scenario's unit tables: the list opened from the 情報
// popup, filtered, sorted and stepped through, and the detail window's cells read while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/unit_arrays.h"
#include "map/weapon.h"
#include "ui/slider.h"
#include "tests/map/info_fixture.h"
#include "turn/game.h"
#include "tests/support/log_capture.h"

namespace {

class Weapon : public InfoUi {
protected:
    void TearDown() override
    {
        // Runs after every test, including those that have closed the list themselves, and before
        // the base fixture takes down what the list stands on.
        weapon_list_close();
        InfoUi::TearDown();
    }
    listwin* open_list()
    {
        // A failed opening is recorded and null is returned, so callers assert the pointer again
        // before they use it.
        choose(SM_INFO, 6);
        listwin* w = weapon_list_win();
        EXPECT_NE(w, nullptr);
        return w;
    }
    void click_list(listwin* w, wp_place p) { click_place(w->pnl, p.x, p.y, p.w, p.h); }
    // A click on row r's bar; with look, a look at the detail window follows it in the queue.
    void click_row_at(listwin* w, int r, bool look = false)
    {
        const wp_place p = weapon_list_row(r);
        click(int(w->pnl->x) + p.x + p.w / 2, int(w->pnl->y) + p.y + p.h / 2);
        // The detail window runs its own message loop inside the handling of the click, so the
        // look has to be in the queue before drain. Without a look, a detail window that opened
        // would have no one to close it.
        if (look) post(WM_USER, 0, 0);
        drain();
    }
    // Posts a click on a detail button of the open detail window.
    void detail_click(int which)
    {
        // Buttons are 0 for previous, 1 for next and 2 for close.
        panel* d = weapon_detail_panel();
        ASSERT_NE(d, nullptr);
        const wp_place b = weapon_detail_btn(which);
        // Posted without a drain: the callers run inside the detail window's loop, which takes the
        // click once they return.
        click(int(d->x) + b.x + b.w / 2, int(d->y) + b.y + b.h / 2);
    }
    // Runs the detail window; look() is called while it is open, then it is closed.
    int run_detail(int kind, int side, int no, int flags, int ship, const std::function<void()>& look)
    {
        // The handler does nothing when no detail window is open, so a message that arrives early
        // or late does not call look on a missing panel.
        uitest::g_on_user = [&](WPARAM) {
            if (!weapon_detail_panel()) return;
            look();
            detail_click(2);
        };
        // Posted first, because weapon_detail_open returns only after the window has closed; the
        // message waits in the queue until its loop runs.
        post(WM_USER, 0, 0);
        const int r = weapon_detail_open(200, kind, side, no, flags, ship);
        // The handler refers to look, a parameter of this call, and must not stay installed after
        // the return.
        uitest::g_on_user = nullptr;
        return r;
    }
    static std::string cell(int x, int y) { return weapon_detail_text(x, y); }
    static spr* detail_btn_sprite(int which)
    {
        const wp_place b = weapon_detail_btn(which);
        // The control table ends at a record with order 0. A button is recognised by its place
        // together with its image kind, since other controls may share the place.
        for (ctrl_rec* r = weapon_detail_panel()->table; r && r->order; ++r)
            if (int(r->x) == b.x && int(r->y) == b.y && r->kind == IMG) return r->sprite;
        return nullptr;
    }
    static int first_valid_class(int side)
    {
        // Bit 0 of the flags marks a filled entry. The result is -1 if the side has none, which
        // the tests assert against before indexing.
        for (int c = 0; c < SHIPCLAS_N; ++c)
            if (shipclas_data[side][c].flags & 1) return c;
        return -1;
    }
    static int first_valid_ac(int side)
    {
        for (int c = 0; c < ACTYPE_N; ++c)
            if (actype_data[side][c].flags & 1) return c;
        return -1;
    }
};

std::string name_of(const weapon_entry& e)
{
    const char* p = e.category == 0 ? acdd_data[e.side][e.number].name : scdd_data[e.side][e.number].name;
    // A name that fills its field has no terminator, so the length is bounded by the field of the
    // table it comes from.
    const size_t n = e.category == 0 ? sizeof(acdd::name) : sizeof(scdd::name);
    return std::string(p, strnlen(p, n));
}

int bytes_cmp(const std::string& a, const std::string& b)
{
    // Compared as unsigned bytes: with a signed char, 0x82 would be -126 and sort before 'a' (97)
    // instead of after it. When one name begins the other, the shorter comes first.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return uint8_t(a[i]) < uint8_t(b[i]) ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

TEST_F(Weapon, ListOpensOnAircraftOfBothSidesAndClosesLeavingTheRecordsAlone)
{
    // Taken before the list opens and compared after it closes, so opening, switching the category
    // and closing are all covered.
    const info_snapshot before = info_snapshot::take();
    listwin* w = open_list();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pnl->priority, 121);
    EXPECT_EQ(int(w->pnl->x), (800 - WEAPON_LIST_W) / 2);
    EXPECT_STREQ(w->pnl->bg->image_path, "gra/main/jyo/Jyo_kouseino.bmp");
    const auto& e = weapon_list_entries();
    // Every valid type, side 0 first, numbers in order, ranked by place.
    std::vector<std::pair<int, int>> want;
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < ACTYPE_N; ++n)
            if (actype_data[s][n].flags & 1) want.emplace_back(s, n);
    ASSERT_EQ(e.size(), want.size());
    ASSERT_GT(e.size(), 2u);
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].rank, int(i));
        EXPECT_EQ(e[i].category, 0);
        // With ranks in table order this shows that a freshly opened list is unsorted, side before
        // number.
        EXPECT_EQ(std::make_pair(int(e[i].side), int(e[i].number)), want[i]);
    }
    EXPECT_EQ(cell_text(w, lw_user(0, 1)), name_of(e[0]));
    ASSERT_NE(w->page[0].slider, nullptr);
    EXPECT_EQ(w->page[0].slider->page, WEAPON_LIST_ROWS);
    EXPECT_EQ(w->page[0].slider->wheel, -296);
    // The warship button: classes, the other picture, the captions.
    click_list(w, weapon_list_category_btn(1));
    EXPECT_EQ(weapon_list_category, 1);
    ASSERT_FALSE(weapon_list_entries().empty());
    EXPECT_EQ(weapon_list_entries()[0].category, 1);
    EXPECT_STREQ(w->pnl->bg->image_path, "gra/main/jyo/Jyo_kanseino.bmp");
    click_list(w, weapon_list_close_place());
    EXPECT_EQ(weapon_list_win(), nullptr);
    EXPECT_TRUE(info_snapshot::take() == before);
}

TEST_F(Weapon, NationFiltersTakeTheirArmies)
{
    struct Case {
        int filter;
        const char* name;
        std::vector<int> armies;
    } const cases[] = {
        {0, "全兵器", {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {1, "日本軍", {0}}, {2, "米国軍", {2, 3, 8}},
        {3, "英国軍", {4}},                        {4, "ソビエト軍", {5}}, {5, "その他", {6, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(weapon_filter_name(c.filter), c.name);
        // Runs one past both ends, so even the filter for everything must refuse armies -1 and 9.
        for (int a = -1; a <= 9; ++a) {
            const bool in = std::find(c.armies.begin(), c.armies.end(), a) != c.armies.end();
            EXPECT_EQ(weapon_filter_has(c.filter, a), in) << c.filter << " " << a;
        }
    }
    // Over the tables: army 1 only under all; others only under their filter.
    const int s = 1, no = first_valid_ac(1);
    ASSERT_GE(no, 0);
    // Category 0 makes the entry numbers index the aircraft tables, which is where the nation is
    // changed below.
    weapon_list_category = 0;
    for (int army : {1, 6, 7}) {
        acdd_data[s][no].nation = uint8_t(army);
        for (int f = 0; f < 6; ++f) {
            weapon_list_filter = f;
            // The list is rebuilt without a window; the build reads the filter and category
            // variables set here.
            weapon_list_build();
            bool listed = false;
            for (const weapon_entry& e : weapon_list_entries()) listed |= e.side == s && e.number == no;
            // Army 6 is expected under filters 0 and 5, army 1 under 0 alone, as it belongs to
            // none of the named groups.
            EXPECT_EQ(listed, f == 0 || (f == 5 && army != 1)) << army << " " << f;
        }
    }
}

TEST_F(Weapon, FilterPopupRebuildsAndAnEmptyFilterListsNothing)
{
    // No Soviet aircraft: an empty list whose rows stay dark and open nothing.
    for (auto& side : acdd_data)
        for (acdd& d : side)
            if (d.nation == 5) d.nation = 0;
    listwin* w = open_list();
    ASSERT_NE(w, nullptr);
    const wp_place f = weapon_list_filter_place();
    // Opens the popup for the click that follows. Row 4 starts 22 * 4 = 88 below the first row,
    // and the click lands 10 further down, inside it.
    click_list(w, f);
    // The popup below the filter, its rows 22 high: ソビエト軍 is row 4.
    click(int(w->pnl->x) + f.x + 20, int(w->pnl->y) + f.y + f.h + 4 + 22 * 4 + 10);
    drain();
    EXPECT_EQ(weapon_list_filter, 4);
    EXPECT_TRUE(weapon_list_entries().empty());
    for (int r = 0; r < WEAPON_LIST_ROWS; ++r) {
        EXPECT_EQ(cell_text(w, lw_user(r, 0)), "");
        EXPECT_EQ(cell_text(w, lw_user(r, 1)), "");
    }
    // Sent without a look, since no window may open; the selection stays at -1, meaning no row.
    click_row_at(w, 0);
    EXPECT_EQ(weapon_detail_panel(), nullptr);
    EXPECT_EQ(w->sel, -1);
}

TEST_F(Weapon, SortsByNameBothWaysAndKeepsThePreviousOrderAmongEqualKinds)
{
    listwin* w = open_list();
    ASSERT_NE(w, nullptr);
    // Held across all the sorts below, so it has to refer to the list's own entries and show their
    // new order after a click on a header.
    const auto& e = weapon_list_entries();
    click_list(w, weapon_list_header(1));
    for (size_t i = 1; i < e.size(); ++i) EXPECT_LE(bytes_cmp(name_of(e[i - 1]), name_of(e[i])), 0) << i;
    // A second click on the same header turns the order round; equal names satisfy both
    // comparisons.
    click_list(w, weapon_list_header(1));
    for (size_t i = 1; i < e.size(); ++i) EXPECT_GE(bytes_cmp(name_of(e[i - 1]), name_of(e[i])), 0) << i;
    // By kind ascending: equal kinds stay in descending name order.
    click_list(w, weapon_list_header(0));
    for (size_t i = 1; i < e.size(); ++i) {
        const int ka = actype_data[e[i - 1].side][e[i - 1].number].kind();
        const int kb = actype_data[e[i].side][e[i].number].kind();
        if (ka == kb) EXPECT_GE(bytes_cmp(name_of(e[i - 1]), name_of(e[i])), 0) << i;
        // Ranks are numbered anew after a sort and do not travel with the entries.
        EXPECT_EQ(e[i].rank, int(i));
    }
}

TEST_F(Weapon, NextWalksFromTheSelectionToTheEndWithoutButtonsPastTheEnds)
{
    const info_snapshot before = info_snapshot::take();
    listwin* w = open_list();
    ASSERT_NE(w, nullptr);
    const int count = int(weapon_list_entries().size());
    // Leaves three entries to walk: with 40 in the list the walk visits 37, 38 and 39.
    const int start = count - 3;
    ASSERT_GE(start, 0);
    // Scrolls by hand so that row 0 shows entry start; the refresh brings the rows in line before
    // the click.
    w->page[0].first = start;
    lw_refresh(w);
    struct seen {
        int number, prev, next;
    };
    std::vector<seen> walk;
    uitest::g_on_user = [&](WPARAM) {
        if (!weapon_detail_panel()) return;
        // A button that is not offered stays in the table with its colour at alpha 0, so
        // visibility is read from the alpha.
        const bool prev = detail_btn_sprite(0)->colors[0].a > 0, next = detail_btn_sprite(1)->colors[0].a > 0;
        walk.push_back({w->sel, prev, next});
        detail_click(next ? 1 : 2);
        // The next look is queued behind the click on next, so it runs when the following entry is
        // showing. At the last entry the window is closed and no further look is posted.
        if (next) post(WM_USER, 0, 0);
    };
    click_row_at(w, 0, true);
    uitest::g_on_user = nullptr;
    ASSERT_EQ(walk.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(walk[size_t(k)].number, start + k);
        EXPECT_TRUE(walk[size_t(k)].prev);
        EXPECT_EQ(walk[size_t(k)].next, k < 2);
    }
    // The selection in the list follows the detail window and stays on the entry shown last.
    EXPECT_EQ(w->sel, count - 1);
    EXPECT_EQ(weapon_detail_panel(), nullptr);
    EXPECT_TRUE(info_snapshot::take() == before);
    // The first entry has no previous button.
    bool prev = true;
    // Flags 2 leaves out the previous button. The 1 returned is the answer to the close button.
    EXPECT_EQ(run_detail(0, 0, first_valid_ac(0), 2, -1, [&] { prev = detail_btn_sprite(0)->colors[0].a > 0; }), 1);
    EXPECT_FALSE(prev);
}

TEST_F(Weapon, WarshipClassCellsShowTheirFieldsAndCutBadTexts)
{
    const int c = first_valid_class(0);
    ASSERT_GE(c, 0);
    shipclas& k = shipclas_data[0][c];
    scdd& d = scdd_data[0][c];
    k.hoil_cap = 123456;
    k.speed = 33;
    // The mask 0xF1 clears bits 1-3 and keeps the rest, then 2 << 1 = 4 puts the new value there.
    k.flags = uint8_t((k.flags & 0xF1) | (2 << 1));  // a merchant
    k.b1 = uint8_t((k.b1 & 0xF0) | 7);                // refit type 7: beyond the table
    d.val[0] = 1250;
    d.val[1] = 1200;
    d.bval[2] = 77;
    // A description line of 52 bytes without terminator whose last byte leads a character, and
    // a name filling its field.
    std::memset(d.b50, 'x', sizeof d.b50);
    // The text may not end in half a character, so of the 52 bytes the last is dropped and 51 are
    // shown.
    d.b50[51] = char(0x82);
    std::memset(d.name, 'N', sizeof d.name);
    const int r = run_detail(1, 0, c, 0, -1, [&] {
        EXPECT_EQ(cell(530, 312), "123");          // heavy oil / 1000
        EXPECT_EQ(cell(530, 408), "33");           // speed
        // Stored in hundredths: 1250 is 12.5 and 1200 is 12, both padded to a width of five.
        EXPECT_EQ(cell(104, 336), " 12.5");
        EXPECT_EQ(cell(104, 360), "   12");
        EXPECT_EQ(cell(164, 384), "77");
        EXPECT_EQ(cell(648, 92), "");              // no read past the refit names
        EXPECT_EQ(cell(708, 20), "---");           // merchant
        EXPECT_EQ(cell(40, 490), std::string(51, 'x'));
        EXPECT_EQ(cell(310, 211), std::string(25, 'N'));
        EXPECT_EQ(cell(648, 116), "");             // developer only
        EXPECT_EQ(weapon_detail_panel()->priority, 200);
        EXPECT_STREQ(weapon_detail_panel()->bg->image_path, "gra/main/jyo/jyo_kansensyou.bmp");
    });
    EXPECT_EQ(r, 1);
    k.b1 = uint8_t((k.b1 & 0xF0) | 2);
    g_developer_mode = 1;
    run_detail(1, 0, c, 0, -1, [&] {
        EXPECT_EQ(cell(648, 92), "航空戦艦");
        char want[32];
        // Two byte fields form one signed 16-bit number, build low and b31 high: 44 and 1 give 44
        // + 256 = 300. The cast to int16_t makes it negative when the top bit is set.
        std::snprintf(want, sizeof want, "mass %d", int(int16_t(k.build | k.b31 << 8)));
        EXPECT_EQ(cell(648, 116), want);
    });
}

TEST_F(Weapon, AircraftCellsShowMakerLoadOutsAndFixedFigures)
{
    const int t = first_valid_ac(0);
    ASSERT_GE(t, 0);
    actype& a = actype_data[0][t];
    acdd& d = acdd_data[0][t];
    a.maker = 1;
    a.flags = uint16_t(a.flags & ~0xE);  // role 0
    a.load[2].range = 0;                 // first row of the table: no such load-out
    // The six values stand in the order of the columns they are expected in below, and -1 is shown
    // as a number, not as a blank.
    a.load[3] = ac_loadout{250, 2, 60, 900, 5, -1};
    d.w47 = 1234;
    d.perf[0] = 1250;
    d.perf[1] = 1200;
    run_detail(0, 0, t, 0, -1, [&] {
        EXPECT_EQ(cell(13, 184), "中島");
        EXPECT_EQ(cell(51, 212), "戦闘機");
        // Also in hundredths, but with both decimals: 1234 reads 12.34.
        EXPECT_EQ(cell(705, 20), "12.34");
        EXPECT_EQ(cell(62, 335), " 12.5");
        EXPECT_EQ(cell(62, 359), "   12");
        // Row 0 (load-out 2) empty; row 1 (load-out 3) in its six columns.
        for (int col = 0; col < 6; ++col) EXPECT_EQ(cell(79 + 40 * col + 40, 460), "") << col;
        // The columns are 40 apart, from x 119 to 319, and the load-out rows 20 apart, so load-out
        // 3 is at y 460 + 20 = 480.
        const char* row1[6] = {"250", "2", "60", "900", "5", "-1"};
        for (int col = 0; col < 6; ++col) EXPECT_EQ(cell(79 + 40 * col + 40, 480), row1[col]) << col;
        EXPECT_STREQ(weapon_detail_panel()->bg->image_path, "gra/main/jyo/jyo_koukusyou.bmp");
    });
    // A maker index outside its table shows nothing.
    for (int m : {-1, 31, 400}) {
        // Below the table, one past entry 30, and far beyond: the cell must stay blank without the
        // index being used.
        a.maker = int16_t(m);
        run_detail(0, 0, t, 0, -1, [&] { EXPECT_EQ(cell(13, 184), "") << m; });
    }
    // The maker names depend on the side as well as on the index.
    EXPECT_STREQ(acd_maker_name(1, 0), "ブリュスター");
    EXPECT_STREQ(acd_maker_name(1, 30), "ペトリャコフ");
    EXPECT_STREQ(acd_maker_name(0, 9), "航廠");
}

TEST_F(Weapon, OutOfRangeDetailLogsAndOpensNothing)
{
    // Kind, side and number are each taken past both ends, with number limits that differ by kind:
    // 100, 90 and 30 are refused for kinds 0, 1 and 2.
    struct Case {
        int kind, side, number;
    } const cases[] = {{3, 0, 0}, {-1, 0, 0}, {0, 2, 0}, {0, -1, 0}, {0, 0, 100}, {1, 0, 90}, {2, 1, 30}, {1, 0, -1}};
    for (const Case& c : cases) {
        // A fresh capture per case, so a line logged for an earlier case cannot satisfy this one.
        LogCapture log;
        // Returns at once without running a message loop, so unlike the other tests this one posts
        // nothing to close the window.
        EXPECT_EQ(weapon_detail_open(200, c.kind, c.side, c.number, 3, -1), 1);
        EXPECT_EQ(weapon_detail_panel(), nullptr);
        EXPECT_TRUE(log.has("!weapon_detail_open")) << c.kind << " " << c.side << " " << c.number;
    }
}

TEST_F(Weapon, HundredthsShowAsTheirFormats)
{
    struct Case {
        int v;
        // Five wide, at most three significant digits and no trailing zeros: 12345 is 123.45 and
        // shows as 123 after two blanks.
        const char* want;
    } const cases[] = {{1250, " 12.5"}, {1200, "   12"}, {0, "    0"}, {5, " 0.05"}, {-150, " -1.5"}, {12345, "  123"}};
    for (const Case& c : cases) EXPECT_EQ(hundredths_text(c.v), c.want) << c.v;
    // Refit names by type, nothing above 5.
    EXPECT_STREQ(refit_name(0), "なし");
    EXPECT_STREQ(refit_name(5), "高速型");
    EXPECT_STREQ(refit_name(6), "");
    // A description stops before a lead byte whose trail is cut off.
    const char line[4] = {'a', char(0x82), char(0xA0), char(0x82)};
    EXPECT_EQ(desc_line(line, 4), std::string("a\x82\xA0"));
    // Cut to two bytes, the first 0x82 loses its trail 0xA0 and is dropped as well, which leaves
    // the letter.
    EXPECT_EQ(desc_line(line, 2), "a");
}

TEST_F(Weapon, DeveloperRowOfAShipShowsAndEditsItsOwnValues)
{
    int n = -1;
    // Takes the first ship in use whose kind is neither 2 nor 3; the loop stops as soon as n is
    // set.
    for (int i = 0; i < SHIP_N && n < 0; ++i)
        if (!ship_data[0][i].is_free() && ship_data[0][i].kind() != 3 && ship_data[0][i].kind() != 2) n = i;
    ASSERT_GE(n, 0);
    ship& sh = ship_data[0][n];
    // The class can hold more than the 123 typed below.
    shipclas_data[0][sh.clas_no()].gas_cap = 500;
    sh.gas = 40;
    sh.step = 77;
    // Without developer mode the row stays empty.
    run_detail(1, 0, sh.clas_no(), 0, n, [&] { EXPECT_EQ(cell(208, 260), ""); });
    g_developer_mode = 1;
    std::string step, gas_after;
    // Works in two steps told apart by the message's parameter: 0 reads the row and starts the
    // edit, 1 reads the result and closes the window.
    uitest::g_on_user = [&](WPARAM wp) {
        panel* d = weapon_detail_panel();
        if (!d) return;
        if (wp == 0) {
            step = cell(208, 260);
            EXPECT_EQ(cell(308, 260), "gas40");
            // The gas cell: the keypad, 123 typed over the value.
            click(int(d->x) + 308 + 40, int(d->y) + 260 + 10);
            // Three backspaces clear the start value 40 with one to spare. The keys wait behind
            // the click and are taken by the keypad it opens.
            for (int k = 0; k < 3; ++k) post(WM_CHAR, 8, 0);
            for (char c : std::string("123")) post(WM_CHAR, WPARAM(c), 0);
            post(WM_CHAR, 13, 0);
            // Queued behind Enter, so the second step runs after the keypad has taken the number.
            post(WM_USER, 1, 0);
        } else {
            gas_after = cell(308, 260);
            detail_click(2);
        }
    };
    post(WM_USER, 0, 0);
    // Opens the same window from a ship's number; the class is found through the ship.
    EXPECT_EQ(sh_detail_open(200, 0, n, 0), 1);
    uitest::g_on_user = nullptr;
    EXPECT_EQ(step, "step77");
    EXPECT_EQ(gas_after, "gas123");
    // The edit reaches the ship's record, not just the text in the cell.
    EXPECT_EQ(sh.gas, 123);
}

TEST_F(Weapon, TitleEntryReloadsTheTablesAndOpensTheListOverTheMenu)
{
    mainscr_close();
    const int t = first_valid_ac(0);
    ASSERT_GE(t, 0);
    // A copy of the whole record, compared byte for byte after the reload; clearing the flags
    // makes the entry invalid in the meantime.
    const actype kept = actype_data[0][t];
    actype_data[0][t].flags = 0;  // the file's table comes back
    title_menu_open();
    ASSERT_NE(title_panel(), nullptr);
    // The third entry: weapon data.
    // A detail window opened by the same click would be closed and counted.
    int details = 0;
    // Closes a detail window if one opens, since drain would otherwise not come back from its
    // loop; the count then tells that it happened.
    uitest::g_on_user = [&](WPARAM) {
        if (!weapon_detail_panel()) return;
        ++details;
        detail_click(2);
    };
    // The middle of the third button: two full button heights and a half below the top of the
    // centred menu.
    const int x = (800 - TITLE_W) / 2 + TITLE_W / 2, y = (600 - TITLE_H) / 2 + 2 * TITLE_BTN_H + TITLE_BTN_H / 2;
    click(x, y);
    up(x, y);  // a stray release over the new list's row
    post(WM_USER, 0, 0);
    drain();
    uitest::g_on_user = nullptr;
    EXPECT_EQ(details, 0);
    listwin* w = weapon_list_win();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pnl->priority, TITLE_PANEL_NO + 10);
    EXPECT_EQ(std::memcmp(&actype_data[0][t], &kept, sizeof kept), 0);
    // The menu stays open beneath the list, so both have to be closed here.
    EXPECT_NE(title_panel(), nullptr);
    weapon_list_close();
    title_close();
}
