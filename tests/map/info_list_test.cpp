// The information lists over the sample scenario: opened from the command menu's 情報 popup,
// sorted, clicked and closed with messages posted to the real window.
#include <gtest/gtest.h>

#include <cstring>

#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/dt.h"
#include "data/scn_event.h"
#include "tests/map/info_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Item numbers in the command menu's popup, passed to choose() together with SM_INFO.
enum { INFO_OBJECTIVES = 1, INFO_BASES = 2, INFO_FLEETS = 3, INFO_SHIPS = 4, INFO_TRANSPORTS = 5 };

// Compares bytes as unsigned, so a double-byte lead such as 0x82 sorts after 'A' (0x41) even where
// char is signed. It stops at a common NUL or after n bytes, so a name filling its whole field
// needs no terminator.
int bytes_cmp(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
    return 0;
}

// Adds nothing to InfoUi; gtest names the suite after the fixture class, so the list tests get a
// suite of their own.
class InfoList : public InfoUi {};

}  // namespace

TEST_F(InfoList, EachListOpenedAndClosedLeavesTheRecordsAlone)
{
    // close_x and close_y give the spot inside each list's panel where close_list() clicks.
    struct Case {
        int choice;
        listwin* (*win)();
        int close_x, close_y;
    } const cases[] = {
        {INFO_OBJECTIVES, objlist_win, 312, 368},  {INFO_BASES, bslist_win, 102, 368},
        {INFO_FLEETS, fleetpos_win, 292, 380},     {INFO_SHIPS, shlist_win, 252, 282},
        {INFO_TRANSPORTS, translist_win, 272, 248},
    };
    // One snapshot serves all five lists, so a change made by an earlier list would still show in
    // the later rounds.
    const info_snapshot before = info_snapshot::take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        choose(SM_INFO, c.choice);
        listwin* w = c.win();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pnl->priority, 121);
        // Centred on the 800 x 600 screen.
        EXPECT_EQ(int(w->pnl->x), (800 - int(w->pnl->w)) / 2);
        // Sorting by a header changes no record.
        if (c.choice == INFO_BASES) click_row(w, bslist_header(1));
        close_list(w, c.close_x, c.close_y);
        EXPECT_EQ(c.win(), nullptr);
        EXPECT_TRUE(info_snapshot::take() == before);
    }
}

TEST_F(InfoList, BaseListSortsByNameThenByHeaderKeepingThePreviousOrderAmongEquals)
{
    choose(SM_INFO, INFO_BASES);
    listwin* w = bslist_win();
    ASSERT_NE(w, nullptr);
    // A reference and not a copy: every header click below sorts these same entries again, and e
    // shows the new order.
    const auto& e = bslist_entries();
    ASSERT_GT(e.size(), 20u);
    for (size_t i = 0; i < e.size(); ++i) {
        const base& b = gm->bs[e[i].bs];
        EXPECT_TRUE(b.is_valid() && b.kind <= BK_APPEAR);
        // Right after opening, an entry's rank equals its position in name order.
        EXPECT_EQ(e[i].rank, int(i));
        if (i) EXPECT_LE(bytes_cmp(gm->bs[e[i - 1].bs].name2, b.name2, 21), 0) << i;
    }
    // Plant kind twice: descending, equal plants still in name order.
    for (int clicks = 1; clicks <= 2; ++clicks) {
        click_row(w, bslist_header(1));
        for (size_t i = 1; i < e.size(); ++i) {
            const base& a = gm->bs[e[i - 1].bs];
            const base& b = gm->bs[e[i].bs];
            const int c = std::strcmp(a.get_pt_name(), b.get_pt_name());
            if (clicks == 1) EXPECT_LE(c, 0) << i;
            if (clicks == 2) EXPECT_GE(c, 0) << i;
            // The sort has to be stable in both directions. With bases A and B of plant P and C of
            // plant Q, the first click gives A B C and the second C A B, not the plain reversal C
            // B A.
            if (c == 0) EXPECT_LE(bytes_cmp(a.name2, b.name2, 21), 0) << i;
        }
    }
    // The ID header works only in developer mode.
    const std::vector<bs_entry> by_plant = e;
    // The first click on this header comes outside developer mode and must leave the order as it
    // was, which the copy in by_plant proves.
    click_row(w, bslist_header(3));
    EXPECT_EQ(e.size(), by_plant.size());
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i].bs, by_plant[i].bs);
    g_developer_mode = 1;
    click_row(w, bslist_header(3));
    // Strictly less, as each base is listed only once.
    for (size_t i = 1; i < e.size(); ++i) EXPECT_LT(e[i - 1].bs, e[i].bs);
    // Past the entries the cells show "---".
    w->page[0].first = int(e.size()) - 1;
    lw_refresh(w);
    // A cell number packs row, column << 8 and page << 16, so this is row 1, column 1 of page 0.
    // The last entry stands in row 0, which puts row 1 past the end.
    EXPECT_EQ(cell_text(w, 1 | 1 << 8), "---");
}

TEST_F(InfoList, BaseRowClickSelectsCentresAndOpensTheBaseWindow)
{
    choose(SM_INFO, INFO_BASES);
    listwin* w = bslist_win();
    ASSERT_NE(w, nullptr);
    click_row(w, bslist_row(2));
    EXPECT_EQ(w->sel, 2);
    ASSERT_NE(w->hl, nullptr);
    EXPECT_FLOAT_EQ(w->hl->colors[0].r, 1.0f);
    EXPECT_FLOAT_EQ(w->hl->colors[0].g, 0.0f);
    EXPECT_NEAR(w->hl->colors[0].a, 127 / 255.0f, 1e-3);
    // The highlight is a sprite in screen coordinates, while bslist_row() counts from the panel,
    // so the panel's y is added.
    EXPECT_EQ(w->hl->y, w->pnl->y + bslist_row(2).y);
    base* b = &gm->bs[bslist_entries()[2].bs];
    // Compares addresses: the map must select the record inside gm->bs itself and not a copy.
    EXPECT_EQ(g_map.sel_rec, b);
    EXPECT_EQ(g_map.sel_kind, MU_BS);
    EXPECT_NE(g_map.info, nullptr);
    // Name colours: own bases of side 0 red (magenta for kinds 1 and 2), the enemy's blue or cyan.
    for (int r = 0; r < BSLIST_ROWS; ++r) {
        const base& x = gm->bs[bslist_entries()[size_t(r)].bs];
        // Column 0 of page 0 has cell number r, so this is the name cell. The channels are 0, 0.5
        // or 1, which float holds exactly, so == is reliable here.
        const ColorF c = cell(w, r)->colors[0];
        const bool k = x.kind == BK_KEY || x.kind == BK_APPEAR;
        if (!x.isenemy())
            EXPECT_TRUE(c.r == 1 && c.g == 0 && c.b == (k ? 1.0f : 0.0f)) << r;
        else
            EXPECT_TRUE(c.r == 0 && c.g == (k ? 1.0f : 0.5f) && c.b == 1) << r;
    }
}

TEST_F(InfoList, OpeningAListAgainRebuildsItsSingleWindow)
{
    bslist_open(121);
    fleetpos_open(121, 0);
    translist_open(121);
    objlist_open(121);
    shlist_open(121, 0);
    // Counted with all five lists open. Each is then opened again without being closed, and an
    // equal count shows that the old window's sprites went when the new one was built.
    const int sprites = uitest::sprite_count();
    bslist_open(121);
    fleetpos_open(121, 0);
    translist_open(121);
    objlist_open(121);
    shlist_open(121, 0);
    EXPECT_EQ(uitest::sprite_count(), sprites);
    ASSERT_NE(bslist_win(), nullptr);
    // The rebuilt window starts with no row selected.
    EXPECT_EQ(bslist_win()->sel, -1);
}

TEST_F(InfoList, BaseListWithoutAGameIsEmptyAndLogs)
{
    LogCapture log;
    // gm is null only during make_bslist() and is restored before the checks, so the fixture's
    // clean-up finds the game again.
    gmdata* keep = gm;
    gm = nullptr;
    make_bslist();
    gm = keep;
    EXPECT_TRUE(log.has("make_bslist: gm NULL!\n"));
    EXPECT_TRUE(bslist_entries().empty());
}

TEST_F(InfoList, FleetListShowsTheSidesFleetsAndARowOpensTheFleet)
{
    choose(SM_INFO, INFO_FLEETS);
    listwin* w = fleetpos_win();
    ASSERT_NE(w, nullptr);
    // The expected rows come straight from the records: slots in use and of the same country, in
    // rising index order. Task forces form page 0 and submarine fleets page 1.
    std::vector<int> tfs, sfs;
    for (int i = 0; i < TF_N; ++i)
        if (tf_data[0][i].use && aytf_is_same_country(0, i, 0)) tfs.push_back(i);
    for (int i = 0; i < SF_N; ++i)
        if (sf_data[0][i].use && aysf_is_same_country(0, i, 0)) sfs.push_back(i);
    ASSERT_FALSE(tfs.empty());
    ASSERT_FALSE(sfs.empty());
    EXPECT_EQ(fleetpos_entries(0), tfs);
    EXPECT_EQ(fleetpos_entries(1), sfs);
    EXPECT_EQ(cell_text(w, 0), tf_data[0][tfs[0]].name);
    // A negative flagship means there is no ship to look up, so the class name is compared only
    // when there is one.
    const int fs = tf_data[0][tfs[0]].flagship;
    if (fs >= 0) EXPECT_EQ(cell_text(w, 2 << 8), sh_class_name(0, fs));
    EXPECT_NE(cell_text(w, 1 << 8), "");
    // A submarine row: its fleet is chosen and its window opens over the centred map.
    click_row(w, fleetpos_row(1, 0));
    // Rows are numbered within their page, so the selection needs both sel_page and sel.
    EXPECT_EQ(w->sel_page, 1);
    EXPECT_EQ(w->sel, 0);
    EXPECT_EQ(g_map.sel_rec, &sf_data[0][sfs[0]]);
    EXPECT_EQ(g_map.sel_kind, MU_SF);
    ASSERT_NE(w->hl, nullptr);
    // This list's highlight has a red of 200, unlike the base list's full 255.
    EXPECT_NEAR(w->hl->colors[0].r, 200 / 255.0f, 1e-3);
}

TEST_F(InfoList, SideWithoutSubmarineFleetsShowsRowsThatNeverLight)
{
    // Marks every submarine fleet of side 0 as unused before the list is opened, since the rows
    // are taken from the records then.
    for (sf& f : sf_data[0]) f.use = 0;
    choose(SM_INFO, INFO_FLEETS);
    listwin* w = fleetpos_win();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->page[1].count, 0);
    const lw_place r = fleetpos_row(1, 0);
    move(int(w->pnl->x) + r.x + 20, int(w->pnl->y) + r.y + 5);
    // The move is only queued until drain() handles it, so the bar must not be read earlier.
    drain();
    EXPECT_EQ(bar(w, 1, 0)->colors[0].a, 0.0f);
    click_row(w, r);
    EXPECT_EQ(w->sel, -1);
    EXPECT_EQ(cell_text(w, 0 | 0 << 8 | 1 << 16), "");
    // A row with a task force lights under the pointer.
    const lw_place t = fleetpos_row(0, 0);
    move(int(w->pnl->x) + t.x + 20, int(w->pnl->y) + t.y + 5);
    drain();
    // The same move over a filled row lights it, which shows that the zero alpha above was not a
    // pointer that missed.
    EXPECT_EQ(bar(w, 0, 0)->colors[0].a, 1.0f);
}

TEST(TransCargo, MainCargoIsTheLargestKindFirstOnTiesAndCrewsWhenTheyOutnumberIt)
{
    // Goods kinds are their index in goods, troops are kind 10 and crews kind 14. Goods 7 of kind
    // 0 against 7 troops is a tie and gives 0. Crews must exceed the largest load: 9 against 9
    // still gives kind 1, 10 against 9 gives 14.
    struct Case {
        const char* what;
        int goods_kind, goods;
        int combat;
        int crew;
        int want;
    } const cases[] = {
        {"nothing", -1, 0, 0, 0, -1},
        {"crew only", -1, 0, 0, 5, 14},
        {"goods", 3, 40, 0, 0, 3},
        {"tie goes to the first kind", 0, 7, 7, 0, 0},
        {"troops above goods", 2, 6, 7, 0, 10},
        {"crews equal to the largest do not count", 1, 9, 0, 9, 1},
        {"crews above the largest", 1, 9, 0, 10, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Value-initialised, so all amounts not set below are zero and a goods_kind of -1 leaves
        // the goods empty.
        trans t{};
        if (c.goods_kind >= 0) t.goods[c.goods_kind] = c.goods;
        t.combat = uint8_t(c.combat);
        t.crew1[3] = c.crew;
        EXPECT_EQ(trans_main_cargo(&t), c.want);
    }
    EXPECT_STREQ(cargo_kind_name(14), "搭乗員");
    // trans_main_cargo() returns -1 for an empty transport, and the name for that is an empty
    // string.
    EXPECT_STREQ(cargo_kind_name(-1), "");
    EXPECT_STREQ(cargo_kind_name(7), "弾薬");
}

TEST_F(InfoList, TransportListShowsLandAndSeaRoutesAndEmptyCellsForUnknownBases)
{
    // The third and fourth values are the departure and arrival bases: 2, and 250, which the
    // arrival cell must leave blank.
    gm->trans_ord[4] = trans{1, 1, 2, 250, 255, 0, 0, 0, {}, {}, {}};
    gm->trans_ord[4].crew0[0] = 3;
    gm->route_data[7][1] = trans{1, 1, 7, 8, 255, 0, 0, 0, {}, {}, {}};
    gm->route_data[7][1].goods[5] = 100;
    // A sea route of transport fleet 15 + 2 to base 9, its ships carrying oil in slot 1.
    sl& r = sl_data[0][2];
    r.bits = 1;
    r.set_dest_bs(9);
    r.load_bs = 255;
    tf& f = tf_data[0][17];
    const int sh = 990;
    // The record is reset first, so nothing the scenario put in this slot can affect the cargo.
    ship_data[0][sh] = ship{};
    ship_data[0][sh].set_kind(SK_MC);
    ship_data[0][sh].cargo1_kind = 8;
    ship_data[0][sh].cargo1 = 500;
    // Slot 2 gets a kind but its amount stays 0; the cargo cell is expected to show slot 1's kind
    // 8.
    ship_data[0][sh].cargo2_kind = 13;
    j_list_data[0][sh] = {SK_MC, -1, -1};
    f.div[0] = int16_t(sh);
    // The list is built from the records as it opens, so all of the above must be in place by now.
    choose(SM_INFO, INFO_TRANSPORTS);
    listwin* w = translist_win();
    ASSERT_NE(w, nullptr);
    const auto& e = translist_entries();
    ASSERT_EQ(e.size(), 3u);
    // The rows follow their source and not their kind number: trans_ord first, then route_data,
    // then sl_data, which gives 3, 2, 4.
    EXPECT_EQ(e[0].kind, 3);
    EXPECT_EQ(e[1].kind, 2);
    EXPECT_EQ(e[2].kind, 4);
    EXPECT_EQ(cell_text(w, 0 | 1 << 8), "陸上輸送");
    EXPECT_EQ(cell_text(w, 0 | 2 << 8), gm->bs[2].get_name());
    EXPECT_EQ(cell_text(w, 0 | 3 << 8), "");  // base 250 does not exist
    EXPECT_EQ(cell_text(w, 0 | 4 << 8), "搭乗員");
    EXPECT_EQ(cell_text(w, 1 | 1 << 8), "陸上定期");
    EXPECT_EQ(cell_text(w, 1 | 4 << 8), "鉄");
    EXPECT_EQ(cell_text(w, 2 | 1 << 8), "海上定期");
    EXPECT_EQ(cell_text(w, 2 | 2 << 8), gm->bs[9].get_name());
    EXPECT_EQ(cell_text(w, 2 | 3 << 8), "");  // load base 255: none
    EXPECT_EQ(cell_text(w, 2 | 4 << 8), "重油");
    EXPECT_EQ(cell_text(w, 0), "0");
    // A land row opens its departure base, a sea row its fleet; the selected row again does nothing.
    click_row(w, translist_row(1));
    EXPECT_EQ(g_map.sel_rec, &gm->bs[7]);
    click_row(w, translist_row(2));
    EXPECT_EQ(g_map.sel_rec, &tf_data[0][17]);
    // Closing the window clears g_map.info, so finding it still null after the second click on the
    // selected row proves that nothing was opened again.
    baseinfo_close();
    click_row(w, translist_row(2));
    EXPECT_EQ(g_map.info, nullptr);
}

TEST_F(InfoList, ObjectivesListShowsTheSamplesRequestsWithTheirDatesAndRewards)
{
    // gOccupyEvent is global; it is cleared here and again at the end so that no counter passes
    // from one test to another.
    gOccupyEvent.clear();
    const int n = gOccupyEvent.occupy_num();
    ASSERT_GE(n, 2);
    // The first request achieved: "成功" and no turns left shown.
    int slot = 0;
    for (; slot < EVENT_N; ++slot) {
        // Finds the counter behind request 0 by trial: set one slot to 2, ask for the state, and
        // put the slot back to 0 if it was the wrong one. If none fits, slot ends at EVENT_N and
        // the assertion below fails.
        gOccupyEvent.cnt[slot] = 2;
        if (gOccupyEvent.occupy_state(0) == 2) break;
        gOccupyEvent.cnt[slot] = 0;
    }
    ASSERT_LT(slot, EVENT_N);
    choose(SM_INFO, INFO_OBJECTIVES);
    listwin* w = objlist_win();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->page[0].count, n);
    EXPECT_EQ(cell_text(w, 0), "成功");
    // Cell 1 is row 1, column 0: the second request has not been achieved, so its state stays
    // blank.
    EXPECT_EQ(cell_text(w, 1), "");
    char d[64];
    DT t;
    t.set_turn(gm, gOccupyEvent.occupy_start_turn(0), 0);
    t.get_str(d, 1);
    EXPECT_EQ(cell_text(w, 0 | 1 << 8), d);
    // The start date above is made with 0 as the last argument and the limit date with 5; the
    // cells must agree with both.
    t.set_turn(gm, gOccupyEvent.occupy_limit_turn(0), 5);
    t.get_str(d, 1);
    EXPECT_EQ(cell_text(w, 0 | 2 << 8), d);
    EXPECT_EQ(cell_text(w, 0 | 3 << 8), "");
    EXPECT_EQ(cell_text(w, 1 | 3 << 8), std::to_string(gOccupyEvent.occupy_turn_left(1)));
    EXPECT_EQ(cell_text(w, 0 | 4 << 8), gOccupyEvent.occupy_base_name(0));
    const char* tech = gOccupyEvent.occupy_tech_name(0);
    // The tech name may be null, which cannot be compared with a string, so it is turned into the
    // blank that the cell shows.
    EXPECT_EQ(cell_text(w, 0 | 5 << 8), tech ? tech : "");
    EXPECT_EQ(cell_text(w, 0 | 6 << 8), std::to_string(gOccupyEvent.occupy_tech_val(0)));
    // Row n is the first one after the last request and must be blank.
    EXPECT_EQ(cell_text(w, n), "");
    // The current date at the top right: era and year, month, day.
    DT now(1941, 12, 8);
    // The date cells are recognised by their y of 10 and gathered in table order, which puts year,
    // month and day at 0, 1 and 2.
    std::vector<std::string> date;
    for (const ctrl_rec& r : w->rows)
        if (r.kind == STR && r.y == 10) date.push_back(text_of(r.sprite));
    ASSERT_EQ(date.size(), 3u);
    EXPECT_EQ(date[0], std::string(now.era) + std::to_string(now.era_year));
    EXPECT_EQ(date[1], "12");
    EXPECT_EQ(date[2], "8");
    // A row opens the target base.
    click_row(w, objlist_row(1));
    // For an occupation request, val is the index of the target base in gm->bs.
    EXPECT_EQ(g_map.sel_rec, &gm->bs[gOccupyEvent.occupy_get(1)->val]);
    gOccupyEvent.clear();
}

TEST_F(InfoList, NameWithoutTerminatorIsCutAtTheCellBetweenCharacters)
{
    choose(SM_INFO, INFO_BASES);
    listwin* w = bslist_win();
    ASSERT_NE(w, nullptr);
    spr* s = cell(w, 0);
    // 21 bytes: ten double-byte characters and the lead byte of an eleventh, then other data.
    char field[24];
    // Fills bytes 0 to 19 with ten two-byte characters, 0x82 0xA0 to 0x82 0xA9. Byte 20 is then
    // the last one inside the limit of 21, and the 'X' after it lies outside.
    for (int i = 0; i < 10; ++i) field[2 * i] = char(0x82), field[2 * i + 1] = char(0xA0 + i);
    field[20] = char(0x82);
    field[21] = 'X';
    field[22] = 0;
    lw_set_name(s, field, 21);
    // size() counts bytes: 130 / 16 leaves room for eight characters, each of two bytes.
    EXPECT_EQ(text_of(s).size(), 16u);  // 130-pixel cell, 16 pixels a character: eight fit
    // A short name stays whole.
    lw_set_name(s, "AB", 21);
    EXPECT_EQ(text_of(s), "AB");
}
