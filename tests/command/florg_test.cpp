// The fleet organisation screen driven by clicks in the real window: division rules, the list
// edits, the OK checks in order, applying each mode, and Cancel leaving every record as it was.
#include "command_fixture.h"
#include "data/d_move.h"

namespace {

// Top left corners of the five division lists and the y of the four buttons, in window pixels.
// Divisions 0 to 2 stand in the left column, 3 and 4 in the right one. They repeat the screen's
// layout, so moving a list there means changing them here.
constexpr int kDx[5] = {24, 24, 24, 460, 460}, kDy[5] = {300, 444, 588, 444, 588};
constexpr int kBy[4] = {444, 500, 556, 612};

// The helpers queue their clicks before florg_open is called, and the screen works through them in
// order once it runs. Every script therefore has to end in a button that closes it. florg_open
// returns 1 when applied, 2 when cancelled and -1 for bad arguments.
class Florg : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        // Task force 0: battleship 10 (flagship), destroyer 11 in division 1, tanker 12 in 4.
        add_tf(0, 0, 1300, 2300);
        to_div(0, 0, 0, add_ship(0, 10, 4, 300));
        to_div(0, 0, 1, add_ship(0, 11, 9, 50));
        to_div(0, 0, 4, add_ship(0, 12, 12, 80));
        tf_data[0][0].flagship = 10;
    }
    void pool_row(int r) { click(64, 64 + 24 * r + 12); }
    // Rows are 20 pixels high below a 24 pixel heading, and the last 10 aims at the middle of the
    // row: division 4, row 1 is clicked at 492, 642.
    void div_row(int d, int r) { click(kDx[d] + 32, kDy[d] + 24 + 20 * r + 10); }
    void insert(int d) { click(kDx[d] + 272 + 24, kDy[d] - 2 + 11); }
    void remove(int d) { click(kDx[d] + 324 + 24, kDy[d] - 2 + 11); }
    void button(int b) { click(896 + 56, kBy[b] + 20); }
    // A ship lying at base bs in the list of its kind.
    static int at_base(int bs, int n, int type, int step = 100)
    {
        add_ship(0, n, type, step);
        bs_ins(bs, n, 0);
        return n;
    }
};

TEST(FlorgRules, WhichDivisionTakesWhichShip)
{
    // Each string is a ship type and each character a division, so "10011" for type 4 means
    // divisions 0, 3 and 4.
    ship_world w;
    // Class types 0-12, then a submarine; divisions 0-4.
    const char* accepts[14] = {"00111", "00111", "00111", "00111", "10011", "01111", "11011",
                               "11111", "01111", "01111", "00111", "00011", "00011", "10000"};
    for (int t = 0; t < 13; ++t) {
        const int kind = t <= 3 ? SK_CV : t >= 11 ? SK_MC : SK_WS;
        ship_world::clas(0, t + 1, kind, t, 100);
        // Class numbers are the type plus one, so type 0 uses class 1.
        ship_world::make(0, t, kind, t + 1);
    }
    ship_world::subclas(0, 1, 50);
    ship_world::make(0, 13, SK_SUB, 1);
    for (int t = 0; t < 14; ++t)
        for (int d = 0; d < 5; ++d) {
            // The last argument switches between task force and submarine rules: with 0 the
            // submarine is refused everywhere, with 1 it alone is accepted, and only in division
            // 0.
            EXPECT_EQ(florg_div_accepts(0, t, d, 0), t < 13 && accepts[t][d] == '1') << t << " " << d;
            EXPECT_EQ(florg_div_accepts(0, t, d, 1), t == 13 && d == 0) << t << " " << d;
        }
}

TEST(FlorgRules, ListEditsAndTheirErrors)
{
    // No screen is opened here, so the shared state has to be emptied by hand or the lists would
    // depend on what ran before.
    florg() = florg_state{};
    add_pool(5);
    add_pool(6);
    // Position 0 puts 4 in front of 5 and 6, and -1 appends 7. For del_list, -1 takes the last
    // entry.
    ins_list(FO_POOL, 0, 4);
    ins_list(FO_POOL, -1, 7);
    ins_list(2, -1, 9);
    EXPECT_EQ(florg().pool, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(del_list(FO_POOL, -1), 7);
    EXPECT_EQ(del_list(FO_POOL, 1), 5);
    EXPECT_EQ(florg().pool, (std::vector<int>{4, 6}));
    LogCapture log;
    ins_list(6, 0, 1);
    // Division 2 holds one ship. Inserting allows positions 0 to 1, the end included, but deleting
    // only 0, hence "<= 1" in one message and "< 1" in the other. A refused edit leaves the list
    // as it was.
    ins_list(2, 3, 1);
    EXPECT_EQ(del_list(2, 1), -1);
    EXPECT_EQ(florg().div[2], std::vector<int>{9});
    EXPECT_TRUE(log.has("): ins_list fldv 6!\n")) << log.text();
    EXPECT_TRUE(log.has("): ins_list pos NOT 0 <= 3 <= 1!\n"));
    EXPECT_TRUE(log.has("): del_list pos NOT 0 <= 1 < 1!\n"));
    EXPECT_EQ(log.text().rfind("!florg(", 0), 0u);
}

// Nothing is queued to close a screen, so these calls have to return by themselves. Fleet 30 and
// submarine fleet 15 are each one past their table.
TEST_F(Florg, BadArgumentsLogAndOpenNothing)
{
    LogCapture log;
    EXPECT_EQ(florg_open(7, 0, 0, -1, -1), -1);
    EXPECT_EQ(florg_open(FO_TF, 30, 0, -1, -1), -1);
    EXPECT_EQ(florg_open(FO_SF, 15, 0, -1, -1), -1);
    EXPECT_EQ(florg_open(FO_NEW_TF, 1, 0, 204, -1), -1);
    EXPECT_TRUE(log.has("!florg_open: 7,0,0,-1,-1!\n")) << log.text();
    EXPECT_TRUE(log.has("!florg_open: 0,30,0,-1!\n"));
    EXPECT_TRUE(log.has("!florg_open: 1,15,0,-1!\n"));
    EXPECT_TRUE(log.has("!florg_open: 2,1,0,204!\n"));
}

TEST_F(Florg, CancelAfterManyMovesLeavesEveryRecordUntouched)
{
    // Edits stay in the screen's own lists until OK, so even with the flagship changed and ships
    // moved the records must compare equal. The sprite count shows that closing also removed
    // everything drawn.
    const records before = records::take();
    div_row(1, 0);
    remove(1);   // destroyer to the pool
    pool_row(0);
    insert(3);   // and into division 3
    div_row(4, 0);
    button(FOB_FLAGSHIP);
    div_row(0, 0);
    remove(0);
    button(FOB_CANCEL);
    EXPECT_EQ(florg_open(FO_TF, 0, 0, -1, -1), 2);
    EXPECT_TRUE(records::take() == before);
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

TEST_F(Florg, ReorganiseAsksForEveryShipThenRebuildsTheDivisions)
{
    div_row(1, 0);
    remove(1);
    button(FOB_OK);   // a ship left in the pool
    pool_row(0);
    // The refusal leaves ship 11 in the pool and still selected, which is why the next insert
    // needs no new click on its row.
    insert(0);        // a destroyer may not go to division 0
    insert(3);
    div_row(4, 0);
    button(FOB_FLAGSHIP);
    button(FOB_OK);
    button(FOB_CANCEL);  // reached only when OK refused
    EXPECT_EQ(florg_open(FO_TF, 0, 0, -1, -1), 1);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"1隻が未配属です\nどれかの部隊に編入してください",
                                                       "この部隊には編入できません"}));
    const tf& t = tf_data[0][0];
    EXPECT_EQ(chain_ships(0, &t.div[0], 1), std::vector<int>{10});
    EXPECT_EQ(t.div[1], -1);
    EXPECT_EQ(chain_ships(0, &t.div[3], 1), std::vector<int>{11});
    EXPECT_EQ(ship_data[0][11].fldv, 3);
    EXPECT_EQ(t.sh_num, 3);
    EXPECT_EQ(t.flagship, 12);
}

// Ship 10 is both the flagship and the one taken out. Without the reset, OK would complain about
// an unassigned ship, so the empty popup list proves that both ship and flagship came back.
TEST_F(Florg, ResetBringsBackTheRecordsAndTheFirstFlagship)
{
    div_row(0, 0);
    remove(0);
    button(FOB_RESET);
    button(FOB_OK);
    button(FOB_CANCEL);
    EXPECT_EQ(florg_open(FO_TF, 0, 0, -1, -1), 1);
    EXPECT_TRUE(least_popups().empty());
    const tf& t = tf_data[0][0];
    EXPECT_EQ(t.flagship, 10);
    EXPECT_EQ(chain_ships(0, &t.div[0], 1), std::vector<int>{10});
    EXPECT_EQ(chain_ships(0, &t.div[1], 1), std::vector<int>{11});
    EXPECT_EQ(chain_ships(0, &t.div[4], 1), std::vector<int>{12});
    EXPECT_EQ(t.sh_num, 3);
}

TEST_F(Florg, SplitKeepsTheFlagshipAndOpensTheNewFleet)
{
    // The last argument of florg_open names the slot for the new fleet, which is cleared first.
    // The pool starts as 10, 11, 12, the source's own ships.
    tf_clear(3, 0);
    pool_row(0);
    insert(0);        // the source's flagship stays
    pool_row(1);
    insert(1);
    div_row(1, 0);
    button(FOB_FLAGSHIP);
    remove(1);        // sent back: no longer chosen
    // Ship 11 went back to the end of the pool, which now reads 10, 12, 11, so it is found in row
    // 2 instead of row 1.
    pool_row(2);
    insert(1);
    button(FOB_OK);
    div_row(1, 0);
    button(FOB_FLAGSHIP);
    button(FOB_OK);
    button(FOB_CANCEL);  // reached only when OK refused
    EXPECT_EQ(florg_open(FO_TF, 0, 0, -1, 3), 1);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"旗艦は編入できません", "旗艦が設定されていません"}));
    const tf& n = tf_data[0][3];
    EXPECT_EQ(n.use, 1);
    // The new fleet takes its position from the source, which keeps ships 10 and 12.
    EXPECT_EQ(n.x, 1300);
    EXPECT_EQ(n.y, 2300);
    EXPECT_EQ(chain_ships(0, &n.div[1], 1), std::vector<int>{11});
    EXPECT_EQ(n.flagship, 11);
    EXPECT_EQ(tf_data[0][0].sh_num, 2);
    EXPECT_EQ(ship_data[0][11].bel_val, 3);
}

TEST_F(Florg, ATransportFleetNeedsAMerchant)
{
    at_base(0, 20, 9);
    pool_row(0);
    insert(1);
    div_row(1, 0);
    button(FOB_FLAGSHIP);
    button(FOB_OK);
    button(FOB_CANCEL);
    // Taking the snapshot after queuing the clicks is fine, since none of them is handled before
    // florg_open runs. A flagship is chosen, so the missing merchant is the only reason for OK to
    // refuse.
    const records before = records::take();
    EXPECT_EQ(florg_open(FO_NEW_TR, 16, 0, 0, -1), 2);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"商船を１隻以上編入してください"});
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Florg, NewFleetAtABaseTakesItsShips)
{
    tf_clear(4, 0);
    at_base(0, 20, 1);
    at_base(0, 21, 9);
    // Brings the base's count up to date with its two ships, so that the 0 checked at the end
    // really shows them leaving.
    gm->bs[0].set_ship_num();
    pool_row(0);
    insert(2);
    // Row 0 again: the pool closed up after ship 20 was taken, which leaves ship 21 at the top.
    pool_row(0);
    insert(1);
    div_row(2, 0);
    button(FOB_FLAGSHIP);
    button(FOB_OK);
    button(FOB_CANCEL);  // reached only when OK refused
    EXPECT_EQ(florg_open(FO_NEW_TF, 4, 0, 0, -1), 1);
    const tf& t = tf_data[0][4];
    EXPECT_EQ(t.use, 1);
    EXPECT_EQ(t.x, gm->bs[0].x);
    EXPECT_EQ(t.flagship, 20);
    EXPECT_EQ(chain_ships(0, &t.div[2], 1), std::vector<int>{20});
    EXPECT_EQ(chain_ships(0, &t.div[1], 1), std::vector<int>{21});
    EXPECT_EQ(gm->bs[0].shlist[BL_CV], -1);
    EXPECT_EQ(gm->bs[0].shlist[BL_WS], -1);
    EXPECT_EQ(gm->bs[0].sh_num, 0);
}

TEST_F(Florg, UnderTheSupplyRuleTheBaseMustFuelTheNewFleet)
{
    ship_world::supply(true);
    base& b = gm->bs[0];
    at_base(0, 20, 7);
    at_base(0, 21, 9);
    shipclas_data[0][8].hoil_cap = 5000;   // light cruiser: 5 thousand
    shipclas_data[0][10].hoil_cap = 3000;  // destroyer: 3
    shipclas_data[0][10].gas_cap = 40;
    // Oil capacity is counted in thousands against goods[8]. The cruiser takes 5 of 7 and the
    // destroyer would bring the need to 8, so it is refused at the insert, before any OK.
    b.goods[8] = 7;
    b.goods[9] = 10;
    pool_row(0);
    insert(0);   // the cruiser: 5 of 7
    pool_row(0);
    insert(1);   // the destroyer would need 3 more
    div_row(0, 0);
    button(FOB_FLAGSHIP);
    button(FOB_CANCEL);
    const records before = records::take();
    EXPECT_EQ(florg_open(FO_NEW_TF, 4, 0, 0, -1), 2);
    ASSERT_EQ(least_popups().size(), 1u);
    EXPECT_EQ(least_popups()[0].no, 39);
    EXPECT_EQ(least_popups()[0].text, "根拠地の重油が足りません。");
    EXPECT_TRUE(records::take() == before);

    // With enough heavy oil, too little gasoline asks whether to sail; no stays on the screen.
    b.goods[8] = 100;
    least_popups().clear();
    // The answer has to be set before the screen opens, because the question comes up while
    // florg_open is running.
    least_yesno_script({6});
    // Row 1 is the destroyer, which sails alone this time. Its oil need of 3 is covered by 100,
    // but its gasoline capacity of 40 exceeds the 10 in the base.
    pool_row(1);
    insert(1);
    div_row(1, 0);
    button(FOB_FLAGSHIP);
    button(FOB_OK);
    button(FOB_CANCEL);
    const records before2 = records::take();
    EXPECT_EQ(florg_open(FO_NEW_TF, 4, 0, 0, -1), 2);
    EXPECT_EQ(least_questions(), std::vector<std::string>{"根拠地のガソリンが不足しています。\nこのまま出港しますか？"});
    EXPECT_TRUE(records::take() == before2);
}

TEST_F(Florg, SubmarineFleetsUseOneListOfNineteenRows)
{
    sf& f = sf_data[0][2];
    f.use = 1, f.x = 5, f.y = 5, f.flagship = -1;
    ship_world::subclas(0, 1, 50);
    for (int n = 30; n < 33; ++n) {
        ship_world::make(0, n, SK_SUB, 1);
        sf_ins(2, n, 0);
    }
    int rows = 0;
    // Runs when the posted WM_USER arrives, while the screen is still open; after closing there
    // would be no rows to count. A row is recognised as a text sprite at x 24 with height 20.
    uitest::g_on_user = [&](WPARAM) {
        for (ctrl_rec r : std::vector<ctrl_rec>()) (void)r;
        rows = 0;
        for (spr* s = spr::head(); s; s = s->next)
            if (s->kind == STR && s->x == 24 && s->h == 20) ++rows;
    };
    post(WM_USER, 0, 0);
    // Row 2 is the third submarine, 32, so the flagship check also proves that rows follow the
    // order of the chain.
    div_row(0, 2);
    button(FOB_FLAGSHIP);
    button(FOB_OK);
    button(FOB_CANCEL);  // reached only when OK refused
    EXPECT_EQ(florg_open(FO_SF, 2, 0, -1, -1), 1);
    EXPECT_EQ(rows, FO_SUB_ROWS);
    EXPECT_EQ(f.flagship, 32);
}

TEST_F(Florg, TheWheelScrollsThePool)
{
    for (int n = 0; n < 12; ++n) at_base(0, 40 + n, 9);
    int first = -1;
    uitest::g_on_user = [&](WPARAM) { first = florg().first[FO_POOL]; };
    // The pointer has to be over the pool when the wheel turns. WM_USER is posted after the wheel,
    // so the first visible row is read once the scrolling is done and before Cancel closes the
    // screen.
    move(100, 100);
    wheel(-1);
    post(WM_USER, 0, 0);
    button(FOB_CANCEL);
    EXPECT_EQ(florg_open(FO_NEW_TF, 4, 0, 0, -1), 2);
    EXPECT_GT(first, 0);
}

}  // namespace
