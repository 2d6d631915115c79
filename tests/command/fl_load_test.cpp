// Loading a ship at a base: one good per ship within the hold, aircraft within capacity, kinds and
// crews; and the three loading panels driven by clicks and the keypad, Cancel restoring everything.
#include "command_fixture.h"
#include "command/fl_load.h"

namespace {

class Load : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        // Merchant rows 0-3 are classes 85-88 on side 0: two transports, two tankers.
        for (int r = 0; r < 4; ++r) ship_world::clas(0, 85 + r, SK_MC, r < 2 ? 11 : 12, 100);
        ship_world::make(0, 950, SK_MC, 85, "第一丸");
        ship_world::make(0, 951, SK_MC, 86, "第二丸");
        ship_world::make(0, 952, SK_MC, 87, "第三丸");
        // A carrier (capacity 50), a heavy cruiser (capacity 2), a submarine with one plane.
        ship_world::clas(0, 1, SK_CV, 1, 200).ac_cap = 50;
        ship_world::clas(0, 7, SK_WS, 6, 150).ac_cap = 2;
        ship_world::subclas(0, 2, 30).flags = uint16_t(1 | (1 << 13));
        ship_world::make(0, 10, SK_CV, 1, "赤城");
        ship_world::make(0, 11, SK_WS, 7, "利根");
        ship_world::make(0, 12, SK_SUB, 2, "伊九");
        // Aircraft types by kind: 0 carrier fighter, 1 floatplane, 2 small floatplane, 3 carrier bomber.
        const int kinds[4] = {2, 8, 9, 5}, roles[4] = {0, 2, 2, 1};
        for (int t = 0; t < 4; ++t) {
            actype& a = actype_data[0][t];
            std::memset(&a, 0, sizeof a);
            a.flags = uint16_t(1 | (roles[t] << 1) | (kinds[t] << 4));
            std::snprintf(a.name, sizeof a.name, "type%d", t);
        }
        base& b = gm->bs[0];
        for (int k = 0; k < 10; ++k) b.goods[k] = 100000;
        b.combat = b.constr = b.maint = 10;
        ship_world::supply(true);
    }
    static void park(int e, int type, int n)
    {
        ac_load& a = gm->bs[0].ac[e];
        std::memset(&a, 0, sizeof a);
        a.type = int8_t(type);
        a.num[0] = int16_t(n);
    }
    static void aboard(int ship, int e, int type, int n)
    {
        ac_load& a = ship_data[0][ship].ac[e];
        std::memset(&a, 0, sizeof a);
        a.type = int8_t(type);
        a.num[0] = int16_t(n);
    }
    // Only the ship and the base changed: with their records put back, the snapshot is as before.
    static void only_ship_and_base_changed(const records& before, const ship& old_ship, const base& old_base, int n)
    {
        const ship now_ship = ship_data[0][n];
        const base now_base = gm->bs[0];
        ship_data[0][n] = old_ship;
        gm->bs[0] = old_base;
        EXPECT_TRUE(records::take() == before);
        ship_data[0][n] = now_ship;
        gm->bs[0] = now_base;
    }
    // Types the keypad's digits (the field is cleared first) and confirms, or cancels with Escape.
    void keypad(const std::string& digits)
    {
        for (char c : std::string("\b\b\b\b\b\b\b") + digits) post(WM_CHAR, WPARAM(uint8_t(c)), 1);
    }
    void ok_or_cancel(int w, int h, int b)
    {
        const int x = (1024 - w) / 2, y = (768 - h) / 2;
        click(x + (b == 0 ? w / 2 - FL_BTN_W - 8 : w / 2 + 8) + 40, y + h - FL_BTN_H - 8 + 12);
    }
};

TEST_F(Load, CargoRules)
{
    base& b = gm->bs[0];
    ship& t = ship_data[0][950];
    // Food first, then iron ore: the food goes back to the base.
    sh_set_cargo(0, 950, 0, 4, 1000);
    EXPECT_EQ(t.cargo0_kind(), 4);
    EXPECT_EQ(b.goods[4], 99000);
    sh_set_cargo(0, 950, 0, 1, 500);
    EXPECT_EQ(t.cargo0_kind(), 1);
    EXPECT_EQ(t.cargo0, 500);
    EXPECT_EQ(b.goods[4], 100000);
    EXPECT_EQ(b.goods[1], 99500);
    EXPECT_EQ(sh_cargo_of(&t, 4), 0);
    // Setting the same load again, or 0 of a good it does not carry, changes nothing.
    sh_set_cargo(0, 950, 0, 1, 500);
    sh_set_cargo(0, 950, 0, 7, 0);
    EXPECT_EQ(t.cargo0, 500);
    EXPECT_EQ(b.goods[1], 99500);
    // The load is cut to the stock; 0 empties the hold.
    b.goods[5] = 300;
    sh_set_cargo(0, 950, 0, 5, 2000);
    EXPECT_EQ(t.cargo0, 300);
    EXPECT_EQ(b.goods[1], 100000);
    sh_set_cargo(0, 950, 0, 5, 0);
    EXPECT_EQ(t.cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(b.goods[5], 300);

    struct row {
        const char* what;
        int ship, kind, reserved, stock;
        int can, hold, most;
    };
    const std::vector<row> rows = {
        {"row 0 goods", 950, 1, 0, 100000, 1, 36000, 36000},
        {"row 1 goods", 951, 1, 0, 100000, 1, 45000, 45000},
        {"row 1 troops", 951, 10, 0, 10, 1, 3, 3},
        {"short stock", 951, 2, 0, 700, 1, 45000, 700},
        {"reserve above the stock", 951, 2, 900, 700, 1, 45000, 0},
        {"tanker and food", 952, 4, 0, 100000, 0, 0, 0},
        {"tanker and heavy oil", 952, 8, 400, 1000, 1, 36000, 600},
        {"warship", 11, 1, 0, 100000, 0, 0, 0},
    };
    for (const row& c : rows) {
        if (c.kind < 10) b.goods[c.kind] = c.stock;
        else b.combat = uint8_t(c.stock);
        EXPECT_EQ(sh_can_carry(0, c.ship, c.kind), c.can != 0) << c.what;
        EXPECT_EQ(sh_hold_cap(0, c.ship, c.kind), c.hold) << c.what;
        EXPECT_EQ(sh_cargo_max(0, c.ship, 0, c.kind, c.reserved), c.most) << c.what;
    }
}

TEST_F(Load, AircraftBoardingAndCrews)
{
    // Which kind boards which ship.
    const bool boards[4][3] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, false, false}};
    for (int t = 0; t < 4; ++t)
        for (int s = 0; s < 3; ++s) EXPECT_EQ(ac_can_board(0, t, 10 + s), boards[t][s]) << t << " " << s;

    base& b = gm->bs[0];
    gm->h.option[7] = 1;
    b.fcrew[3] = 20;
    b.bcrew[3] = 5;
    park(0, 0, 30);
    park(1, 3, 8);
    EXPECT_EQ(get_ac_sh_num(0, 0, 0, 10), 20);
    EXPECT_EQ(move_ac_sh(0, 0, 0, 10, 30), 20);
    EXPECT_EQ(b.fcrew[3], 0);
    EXPECT_EQ(b.ac[0].num[0], 10);
    EXPECT_EQ(ship_data[0][10].ac[0].num[0], 20);
    EXPECT_EQ(get_ac_sh_num(0, 0, 0, 10), 0);   // no fighter crews left
    EXPECT_EQ(get_ac_sh_num(0, 0, 1, 10), 5);   // bomber crews
    // Back to the base: the crews return.
    EXPECT_EQ(get_ac_bs_num(10, 0, 0, 0), 20);
    EXPECT_EQ(move_ac_bs(10, 0, 0, 0, 20), 20);
    EXPECT_EQ(b.fcrew[3], 20);
    EXPECT_EQ(b.ac[0].num[0], 30);
    EXPECT_EQ(ship_data[0][10].ac[0].type, -1);  // the emptied entry is tidied away
    // Counts below 1 move nothing.
    const records before = records::take();
    EXPECT_EQ(move_ac_sh(0, 0, 0, 10, 0), 0);
    EXPECT_EQ(move_ac_sh(0, 0, 0, 10, -5), 0);
    EXPECT_EQ(move_ac_bs(10, 0, 0, 0, 0), 0);
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Load, FullListsAndCapacityOnlyLog)
{
    base& b = gm->bs[0];
    park(0, 0, 30);
    for (int e = 0; e < AC_LOAD_N; ++e) aboard(10, e, 20 + e, 1);
    LogCapture log;
    EXPECT_EQ(get_ac_sh_num(0, 0, 0, 10), 0);  // a seventeenth type
    EXPECT_EQ(move_ac_sh(0, 0, 0, 10, 5), 0);
    EXPECT_TRUE(log.has("!move_ac_sh: 赤城 機種数超過\n")) << log.text();
    // The cruiser takes two floatplanes: a larger count is cut, then nothing fits.
    park(1, 1, 9);
    EXPECT_EQ(move_ac_sh(0, 0, 1, 11, 5), 2);
    EXPECT_TRUE(log.has("!move_ac_sh: 利根 搭載能力制限 5 -> 2\n"));
    EXPECT_EQ(move_ac_sh(0, 0, 1, 11, 1), 0);
    EXPECT_TRUE(log.has("!move_ac_sh: 利根 搭載能力なし\n"));
    // Empty entries only log.
    EXPECT_EQ(get_ac_sh_num(0, 0, 5, 11), 0);
    EXPECT_EQ(get_ac_bs_num(11, 5, 0, 0), 0);
    EXPECT_TRUE(log.has("!get_ac_sh_num: an NG!\n"));
    EXPECT_TRUE(log.has("!get_ac_bs_num: an NG!\n"));
    // A base with sixteen other types takes none back.
    for (int e = 0; e < AC_LOAD_N; ++e) park(e, 40 + e, 1);
    EXPECT_EQ(get_ac_bs_num(11, 0, 0, 0), 0);
    EXPECT_EQ(move_ac_bs(11, 0, 0, 0, 1), 0);
    EXPECT_TRUE(log.has("!move_ac_bs: base0 機種数超過\n"));
    EXPECT_EQ(b.ac[0].type, 40);
}

TEST_F(Load, SuppliesPanelCancelRestoresAndOKKeepsTheLoad)
{
    const int x = (1024 - FLS_W) / 2, y = (768 - FLS_H) / 2;
    auto load_cell = [&](int row) { click(x + FLS_LOAD_X + 20, y + FLS_ROW_Y + FL_ROW_H * row + 8); };
    sh_set_cargo(0, 950, 0, 4, 1000);  // food aboard
    const records before = records::take();
    load_cell(0);  // iron ore
    keypad("5000\r");
    load_cell(7);  // combat troops
    keypad("2\r");
    ok_or_cancel(FLS_W, FLS_H, 1);
    EXPECT_EQ(fl_load_supplies(210, 0, 950, 0), 2);
    EXPECT_TRUE(records::take() == before);
    // OK: the last load set stays, everything else as it was.
    const ship old_ship = ship_data[0][950];
    const base old_base = gm->bs[0];
    load_cell(0);
    keypad("5000\r");
    load_cell(1);  // bauxite, but Escape
    keypad("77\x1b");
    ok_or_cancel(FLS_W, FLS_H, 0);
    EXPECT_EQ(fl_load_supplies(210, 0, 950, 0), 1);
    const ship& t = ship_data[0][950];
    EXPECT_EQ(t.cargo0_kind(), 1);
    EXPECT_EQ(t.cargo0, 5000);
    EXPECT_EQ(gm->bs[0].goods[1], 95000);
    EXPECT_EQ(gm->bs[0].goods[4], 100000);
    EXPECT_EQ(gm->bs[0].goods[3], 100000);
    only_ship_and_base_changed(before, old_ship, old_base, 950);
}

TEST_F(Load, FuelPanelCancelUndoesItsLoads)
{
    const int x = (1024 - FLF_W) / 2, y = (768 - FLF_H) / 2;
    const records before = records::take();
    click(x + FLF_LOAD_X + 20, y + FLF_ROW_Y + FL_ROW_H * 2 + 8);  // heavy oil
    keypad("36000\r");
    ok_or_cancel(FLF_W, FLF_H, 1);
    EXPECT_EQ(fl_load_fuel(210, 0, 952, 0, 70000, 0), 2);
    EXPECT_TRUE(records::take() == before);
    // With 70000 reserved of 100000, at most 30000 can go aboard ('~' takes the keypad's maximum).
    click(x + FLF_LOAD_X + 20, y + FLF_ROW_Y + FL_ROW_H * 2 + 8);
    keypad("~\r");
    ok_or_cancel(FLF_W, FLF_H, 0);
    EXPECT_EQ(fl_load_fuel(210, 0, 952, 0, 70000, 0), 1);
    EXPECT_EQ(ship_data[0][952].cargo0_kind(), 8);
    EXPECT_EQ(ship_data[0][952].cargo0, 30000);
}

TEST_F(Load, AircraftPanelMovesByClicksAndCancelRestoresListsAndCrews)
{
    gm->h.option[7] = 1;
    gm->bs[0].fcrew[3] = 20;
    park(0, 0, 30);
    park(1, 1, 4);  // floatplanes cannot board a carrier
    const int x = (1024 - FLA_W) / 2, y = (768 - FLA_H) / 2;
    auto bs_count = [&](int row) { click(x + FLA_BS_CNT_X + 20, y + FLA_ROW_Y + FL_ROW_H * row + 8); };
    auto sh_count = [&](int row) { click(x + FLA_SH_CNT_X + 20, y + FLA_ROW_Y + FL_ROW_H * row + 8); };
    const records before = records::take();
    bs_count(0);
    keypad("25\r");  // the keypad stops at the 20 crews
    bs_count(1);
    sh_count(0);
    keypad("5\r");
    ok_or_cancel(FLA_W, FLA_H, 1);
    EXPECT_EQ(fl_load_aircraft(210, 0, 10, 0), 2);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"赤城には搭載できません。"});
    EXPECT_TRUE(records::take() == before);
    const ship old_ship = ship_data[0][10];
    const base old_base = gm->bs[0];
    bs_count(0);
    keypad("12\r");
    ok_or_cancel(FLA_W, FLA_H, 0);
    EXPECT_EQ(fl_load_aircraft(210, 0, 10, 0), 1);
    EXPECT_EQ(ship_data[0][10].ac[0].type, 0);
    EXPECT_EQ(ship_data[0][10].ac[0].num[0], 12);
    EXPECT_EQ(gm->bs[0].ac[0].num[0], 18);
    EXPECT_EQ(gm->bs[0].fcrew[3], 8);
    only_ship_and_base_changed(before, old_ship, old_base, 10);
}

}  // namespace
