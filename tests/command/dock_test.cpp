// The dock screen driven through the real window: the berths and cells, the refusals, repair,
// refit, new construction of planned ships, merchant hulls and mass-produced hulls, scrapping,
// and every cancel leaving the records as they were.
#include "command/dock.h"
#include "command_fixture.h"
#include "data/unit_arrays.h"

namespace {

// Works the dock screen and the panels it opens by queued clicks, then checks the berths, the
// ships and the base stock. Clicks take effect when drain pumps them, so scripted answers must be
// set before it. A command acts on the berth chosen before it and may open the job list, from
// which the class chooser and then the name box open. Refusal and cancel tests compare a snapshot
// of the records taken just before the screen opens.
class Dock : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        std::memset(scdd_data, 0, sizeof scdd_data);
        for (auto& d : gm->doc_jap) clear(d);
        for (auto& d : gm->doc_af) clear(d);
        gm->doc_jap[0].bs = 1;  // large dock
        gm->doc_jap[1].bs = 2;  // small dock
        // Only this dock has last set. The tests expect it to offer four berths and to refuse
        // heavy damage.
        gm->doc_jap[1].last = 1;
        gm->doc_af[0].bs = 3;
        // Merchant classes 20-23, size 30.
        gm->mc_off[0] = 20;
        for (int c = 20; c < 24; ++c) ship_world::clas(0, c, SK_MC, 11, 30);
        // A heavily damaged cruiser at each dock base, a planned destroyer.
        damaged1 = add_ship(0, 10, 5, 100, "青葉");
        // The class keeps its full 100, so the ship's cells read 40 of 100.
        ship_data[0][10].step = 40;
        ship_data[0][10].set_state(SS_HEAVY);
        bs_ins(1, 10, 0);
        damaged2 = add_ship(0, 11, 5, 100, "衣笠");
        ship_data[0][11].step = 70;
        ship_data[0][11].set_state(SS_HEAVY);
        bs_ins(2, 11, 0);
        planned = add_ship(0, 12, 9, 50, "島風");
        ship_data[0][12].set_state(SS_PLAN);
        ship_data[0][12].step = 0;
        // Comes after the classes are defined, so that it covers them all.
        no_refits();
        const ScreenLayout& l = screen_layout();
        // The four corner pairs belong to the dock screen, the job list, the class chooser and the
        // name box. Each is centred in the inner screen area, so the layout must already be
        // calculated, which the base SetUp does.
        dx = l.inner_left + (l.inner_width - 712) / 2;
        dy = l.inner_top + (l.inner_height - 272) / 2;
        jx = l.inner_left + (l.inner_width - 600) / 2;
        jy = l.inner_top + (l.inner_height - 312) / 2;
        cx = l.inner_left + (l.inner_width - 376) / 2;
        cy = l.inner_top + (l.inner_height - 474) / 2;
        nx = l.inner_left + (l.inner_width - 240) / 2;
        ny = l.inner_top + (l.inner_height - 72) / 2;
    }
    void TearDown() override
    {
        // Closed first, while the world that the base TearDown destroys still exists.
        dock_close();
        // The snapshot does not cover this table, and mass_class writes to it, so it is zeroed
        // both before and after a test.
        std::memset(scdd_data, 0, sizeof scdd_data);
        CommandWindow::TearDown();
    }
    static void clear(ship_doc& d)
    {
        std::memset(&d, 0, sizeof d);
        // Zero would be a real base and a real ship number, so an empty dock needs 255 here and -1
        // in each berth.
        d.bs = 255;
        for (int k = 0; k < 8; ++k) d.ship[k] = -1;
    }
    // Aims at the middle of a 22-high row: berth 3 is clicked at dy + 60 + 66 + 11 = dy + 137.
    void berth(int r) { click(dx + 12 + 40, dy + 60 + 22 * r + 11); }
    // The command code doubles as the button's place from the top, 40 apart.
    void cmd(int k) { click(dx + 596 + 52, dy + 56 + 40 * k + 14); }
    void job_row(int r) { click(jx + 16 + 40, jy + 48 + 20 * r + 10); }
    void job_ok() { click(jx + 360 + 52, jy + 272 + 14); }
    void job_cancel() { click(jx + 476 + 52, jy + 272 + 14); }
    void job_mass() { click(jx + 16 + 52, jy + 272 + 14); }
    void cls_row(int r) { click(cx + 16 + 50, cy + 48 + 20 * r + 10); }
    void cls_ok() { click(cx + 140 + 52, cy + 434 + 14); }
    void cls_cancel() { click(cx + 256 + 52, cy + 434 + 14); }
    void name_ok() { click(nx + 8 + 52, ny + 40 + 16); }
    void name_cancel() { click(nx + 128 + 52, ny + 40 + 16); }
    // Berth cells are coded as row | column << 8, so row 2, column 3 is 0x302. Codes from 0x1000
    // up are the cells about the dock itself. A missing cell and a blank one both give an empty
    // string.
    std::string cell(int code) { return text_of(ctrl(dock_panel(), code)); }
    // Runs f when the pump reaches this point in the queue, after the clicks posted before it and
    // before those posted later. There is one handler, so a second call before the first is
    // delivered would replace it.
    void inside_job(std::function<void()> f)
    {
        uitest::g_on_user = [f](WPARAM) { f(); };
        post(WM_USER, 0, 0);
    }
    std::string job_cell(int r, int c)
    {
        static const int xs[5] = {16, 100, 240, 400, 480};
        // Finds the text by its exact position. Whole coordinates of this size are exact in a
        // float, so == works.
        for (spr* s : uitest::sprites_of(STR))
            if (s->x == float(jx + xs[c]) && s->y == float(jy + 48 + 20 * r)) return text_of(s);
        // Tells a cell with no sprite from a blank one, which gives an empty string.
        return "?";
    }
    static void no_refits()
    {
        // 0xFF in the first entry leaves a class with nothing to refit into.
        for (auto& c : shipclas_data[0]) c.b28[0] = 0xFF;
    }
    // Class 30, a mass-producible destroyer class; the classes before it defined so the walk reaches it.
    static void mass_class()
    {
        gm->h.option[OPT_MASS_PROD] = 1;
        gm->h.option[OPT_CLASS_YEAR] = 0;
        for (int c = 0; c < 30; ++c)
            if (!(shipclas_data[0][c].flags & 1)) ship_world::clas(0, c, SK_WS, 9, 10);
        ship_world::clas(0, 30, SK_WS, 9, 50).build = 1;
        std::snprintf(scdd_data[0][30].name, sizeof scdd_data[0][30].name, "%s", "陽炎型駆逐艦");
        // Repeated because classes have been defined since SetUp ran it.
        no_refits();
    }
    int damaged1 = 0, damaged2 = 0, planned = 0;
    int dx = 0, dy = 0, jx = 0, jy = 0, cx = 0, cy = 0, nx = 0, ny = 0;
};

TEST_F(Dock, ACountryWithoutDocksGetsTheNotice)
{
    // Takes both dock bases away from side 0.
    gm->bs[1].army = 8;
    gm->bs[2].army = 8;
    EXPECT_EQ(dock_open(0, 200), -1);
    EXPECT_EQ(dock_panel(), nullptr);
    ASSERT_EQ(least_popups().size(), 1u);
    EXPECT_EQ(least_popups()[0].no, 41);
}

TEST_F(Dock, CellsShowTheDockAndItsBerths)
{
    gm->bs[1].anchorage = 300;
    ship_world::supply(true);
    gm->bs[1].goods[5] = 1234;
    // The third argument is the berth, so the ship shows up in row 2.
    dock_start_job(0, 0, 2, damaged1, DJ_REPAIR);
    ASSERT_EQ(dock_open(0, 200), 0);
    EXPECT_EQ(cell(0x1000), "base1");
    EXPECT_EQ(cell(0x1001), "1234");
    EXPECT_EQ(cell(0x1002), "300");
    // Free anchorage is the 300 less what the base's ships use.
    EXPECT_EQ(cell(0x1003), std::to_string(300 - get_bs_anchor_use(1, 0)));
    EXPECT_EQ(cell(2 | 2 << 8), "青葉");
    EXPECT_EQ(cell(2 | 3 << 8), "40");
    EXPECT_EQ(cell(2 | 4 << 8), "100");
    EXPECT_EQ(cell(7 | 0 << 8), "");
    // The base list switches to the small dock: rows 4-7 show dashes.
    click(dx + 84 + 80, dy + 12 + 12);
    // The first click opens the list of bases, and this one hits its second row: the list starts
    // at dy + 36 and its rows are 24 high.
    click(dx + 84 + 80, dy + 36 + 24 + 12);
    drain();
    EXPECT_EQ(cell(0x1000), "base2");
    EXPECT_EQ(cell(0x1002), "無制限");
    EXPECT_EQ(cell(3 | 0 << 8), "");
    EXPECT_EQ(cell(4 | 0 << 8), "－");
    cmd(DC_CLOSE);
    drain();
    EXPECT_EQ(dock_panel(), nullptr);
}

TEST_F(Dock, RefusalsAndCancelsLeaveEveryRecordAsItWas)
{
    mass_class();
    ship_world::supply(true);
    dock_start_job(0, 0, 1, planned, DJ_NEW);
    // Taken after the job is started, since that changes records itself, and before the screen
    // opens, so opening must not write either.
    const records before = records::take();
    ASSERT_EQ(dock_open(0, 200), 0);
    cmd(DC_NEW);     // no berth chosen
    berth(1);
    cmd(DC_REPAIR);  // taken
    least_yesno_script({6});
    cmd(DC_SCRAP);   // no
    // Berth 1 is taken, so the remaining commands need an empty one to get as far as their panels.
    berth(0);
    cmd(DC_NEW);
    job_row(0);
    job_cancel();
    cmd(DC_REPAIR);
    job_cancel();
    cmd(DC_REFIT);   // nothing to refit
    cmd(DC_NEW);
    job_mass();
    cls_cancel();    // the panel stays
    job_mass();
    cls_row(0);
    cls_ok();
    name_cancel();   // the chooser stays
    // Each cancel closes only the innermost panel, so the chooser and then the job list need their
    // own.
    cls_cancel();
    job_cancel();
    drain();
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"ドックを選択してください", "ドックは使用中です",
                                                       "改装可能な艦船はありません。"}));
    EXPECT_EQ(least_questions(), std::vector<std::string>{"「島風」を廃棄しますか？"});
    EXPECT_TRUE(records::take() == before);
    dock_close();
}

TEST_F(Dock, RepairTakesTheShipOutOfTheBaseButNotHeavyDamageInASmallDock)
{
    ASSERT_EQ(dock_open(0, 200), 0);
    berth(3);
    cmd(DC_REPAIR);
    job_row(0);
    job_ok();
    drain();
    const ship_doc& d = gm->doc_jap[0];
    EXPECT_EQ(d.ship[3], damaged1);
    EXPECT_EQ(d.state[3], DJ_REPAIR);
    // The berth's value starts from the ship's step, here 40.
    EXPECT_EQ(d.val[3], 40);
    const ship& sh = ship_data[0][damaged1];
    EXPECT_EQ(sh.state(), SS_DOCK);
    EXPECT_EQ(sh.loc_code(), 5);
    // While a ship is in dock, bel_val holds its berth.
    EXPECT_EQ(sh.bel_val, 3);
    EXPECT_FALSE(ship_in_list(gm->bs[1].shlist[BL_WS], damaged1, 0));
    // The small dock at base 2 refuses the heavily damaged 衣笠.
    click(dx + 84 + 80, dy + 12 + 12);
    click(dx + 84 + 80, dy + 36 + 24 + 12);
    berth(0);
    cmd(DC_REPAIR);
    job_row(0);
    job_ok();
    drain();
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"base2では大破した艦船は修理できません。"});
    EXPECT_EQ(gm->doc_jap[1].ship[0], -1);
    // A refused repair leaves the ship in the base's list.
    EXPECT_TRUE(ship_in_list(gm->bs[2].shlist[BL_WS], damaged2, 0));
    dock_close();
}

TEST_F(Dock, NewConstructionOfAPlannedShipAndAMerchantHull)
{
    gm->mc_no[0][0] = 999;
    ASSERT_EQ(dock_open(0, 200), 0);
    berth(0);
    cmd(DC_NEW);
    // Rows: 島風 (planned), then the four merchant hulls numbered 0 after 999.
    inside_job([&] {
        EXPECT_EQ(job_cell(0, 2), "島風");
        // A hundred times the class size: 50 gives 5000, and the hulls' 30 gives 3000.
        EXPECT_EQ(job_cell(0, 4), "5000");
        EXPECT_EQ(job_cell(1, 2), "0");
        EXPECT_EQ(job_cell(1, 3), "計画");
        EXPECT_EQ(job_cell(1, 4), "3000");
        EXPECT_EQ(job_cell(5, 2), "");
    });
    job_row(0);
    job_ok();
    berth(1);
    cmd(DC_NEW);
    job_row(1);  // the planned ship is in dock now: the hulls are rows 0-3
    job_ok();
    drain();
    const ship_doc& d = gm->doc_jap[0];
    EXPECT_EQ(d.ship[0], planned);
    EXPECT_EQ(d.state[0], DJ_NEW);
    EXPECT_EQ(d.val[0], 0);
    EXPECT_EQ(ship_data[0][planned].state(), SS_DOCK);
    EXPECT_EQ(d.ship[1], SHIP_MERCHANT_0);
    EXPECT_EQ(d.state[1], DJ_NEW);
    const ship& m = ship_data[0][SHIP_MERCHANT_0];
    EXPECT_EQ(m.kind(), SK_MC);
    // Row 1 of the hulls, counted from class 20.
    EXPECT_EQ(m.clas_no(), 21);
    EXPECT_STREQ(m.name, "0");
    EXPECT_EQ(m.bel_val, 1);
    dock_close();
}

TEST_F(Dock, FullMerchantSlotsRefuseANewHull)
{
    for (int n = SHIP_MERCHANT_0; n < SHIP_N; ++n) ship_world::make(0, n, SK_MC, 20);
    // The snapshot includes the hull number counter, so a refused hull must not use up a number.
    const records before = records::take();
    ASSERT_EQ(dock_open(0, 200), 0);
    berth(0);
    cmd(DC_NEW);
    // Row 0 is the planned ship, which already has a slot; row 1 is the first hull that needs a
    // new one.
    job_row(1);
    job_ok();
    drain();
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"商船は２５０隻以上建造できません。"});
    EXPECT_TRUE(records::take() == before);
    dock_close();
}

TEST_F(Dock, MassProductionTakesTheHighestFreeSlotAndWrapsTheCounter)
{
    mass_class();
    // The number after 99 is 0, written with two digits in the ship's name.
    scdd_data[0][30].hull_cnt = 99;
    ship_world::make(0, 949, SK_WS, 30);
    // A sunk ship's slot counts as free, so the new ship is expected to take it over.
    ship_data[0][949].set_state(SS_SUNK);
    ASSERT_EQ(dock_open(0, 200), 0);
    berth(4);
    cmd(DC_NEW);
    job_mass();
    cls_row(0);
    cls_ok();
    name_ok();
    drain();
    const ship& sh = ship_data[0][949];
    // The part of the class name before 型, followed by the number.
    EXPECT_STREQ(sh.name, "陽炎00");
    EXPECT_EQ(scdd_data[0][30].hull_cnt, 0);
    EXPECT_EQ(sh.kind(), SK_WS);
    EXPECT_EQ(sh.clas_no(), 30);
    EXPECT_EQ(sh.step, 0);
    // The new ship starts with empty cargo and no aircraft, whatever the slot held before.
    EXPECT_EQ(sh.cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(sh.ac[15].type, -1);
    EXPECT_EQ(gm->doc_jap[0].ship[4], 949);
    EXPECT_EQ(gm->doc_jap[0].state[4], DJ_NEW);
    EXPECT_EQ(sh.bel_val, 4);
    dock_close();
}

TEST_F(Dock, NoWarshipSlotLeft)
{
    gm->h.option[OPT_MASS_PROD] = 1;
    // Only free slots are filled, so the ships from SetUp stay as they are.
    for (int n = 0; n < SHIP_MERCHANT_0; ++n)
        if (ship_data[0][n].is_free()) ship_world::make(0, n, SK_WS, 5);
    EXPECT_EQ(dock_class_open(200, 0), -1);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"戦闘艦は950隻以上建造する事はできません。"});
}

TEST_F(Dock, ScrapReturnsTheBerthValueAsIron)
{
    ship_world::supply(true);
    gm->bs[1].goods[5] = 100;
    dock_start_job(0, 0, 0, planned, DJ_NEW);     // value 0
    dock_start_job(0, 0, 1, damaged1, DJ_REPAIR);  // value 40
    ASSERT_EQ(dock_open(0, 200), 0);
    // 0 answers yes, once for each ship.
    least_yesno_script({0, 0});
    berth(0);
    cmd(DC_SCRAP);
    berth(1);
    cmd(DC_SCRAP);
    drain();
    // Each point of berth value returns 100 iron: the planned ship adds 0 and the cruiser 4000,
    // for 4100 in all.
    EXPECT_EQ(gm->bs[1].goods[5], 100 + 40 * 100);
    EXPECT_EQ(ship_data[0][planned].state(), SS_SUNK);
    EXPECT_EQ(ship_data[0][damaged1].state(), SS_SUNK);
    for (int b : {0, 1}) {
        EXPECT_EQ(gm->doc_jap[0].ship[b], -1);
        EXPECT_EQ(gm->doc_jap[0].val[b], 0);
        EXPECT_EQ(gm->doc_jap[0].state[b], 0);
    }
    // Scrapping also drops the chosen berth, so the next command needs a new choice.
    EXPECT_EQ(dock_state().berth, -1);
    dock_close();
}

TEST_F(Dock, ABerthWithAnUnknownShipLogsShowsNothingAndWritesNothing)
{
    gm->doc_jap[0].ship[2] = 3000;
    // A value above 0 would show up as iron in the snapshot if the scrap went through.
    gm->doc_jap[0].val[2] = 7;
    const records before = records::take();
    LogCapture log;
    ASSERT_EQ(dock_open(0, 200), 0);
    EXPECT_TRUE(log.has("!dock_open: dock 0 berth 2 ship 3000!\n")) << log.text();
    EXPECT_EQ(cell(2 | 2 << 8), "");
    EXPECT_EQ(cell(2 | 3 << 8), "");
    // A yes is ready, so the records stay unchanged only because the question is never asked.
    least_yesno_script({0});
    berth(2);
    cmd(DC_SCRAP);
    cmd(DC_REPAIR);
    drain();
    EXPECT_TRUE(least_questions().empty());
    // The message comes from DC_REPAIR: the berth still counts as taken although its ship is
    // unknown.
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"ドックは使用中です"});
    EXPECT_TRUE(records::take() == before);
    dock_close();
}

TEST_F(Dock, RefitChangesTheClassAndTheBerthValue)
{
    shipclas& c = shipclas_data[0][ship_data[0][damaged1].clas_no()];
    // The entries work as a pair: the class to refit into, then the amount taken off the berth's
    // value.
    c.b28[0] = 40;
    c.b28[1] = 50;
    ship_world::clas(0, 40, SK_WS, 5, 120);
    ASSERT_EQ(dock_open(0, 200), 0);
    berth(0);
    cmd(DC_REFIT);
    job_row(0);
    job_ok();
    drain();
    EXPECT_EQ(gm->doc_jap[0].ship[0], damaged1);
    EXPECT_EQ(gm->doc_jap[0].state[0], DJ_REFIT);
    EXPECT_EQ(gm->doc_jap[0].val[0], 0);  // 40 - 50, not below 0
    // The class changes as soon as the job starts, not when the refit is finished.
    EXPECT_EQ(ship_data[0][damaged1].clas_no(), 40);
    dock_close();
}

}  // namespace
