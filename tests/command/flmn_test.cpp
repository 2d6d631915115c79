// The ship management screen in the real window: the buttons and pages of each unit, the view
// columns by the enemy-information setting, refuelling, loading and aircraft through the keypad,
// scuttling, and closing after edits that were given up leaving every record byte-identical.
#include "command_fixture.h"
#include "command/fl_load.h"
#include "command/flmn.h"
#include "turn/fl_supply.h"

namespace {

class Flmn : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        ship_world::supply(true);
        // Task force 0 in port at base 0: battleship 10 (flagship), transport 950.
        shipclas& bb = ship_world::clas(0, 5, SK_WS, 4, 300);
        bb.hoil_cap = 50000, bb.gas_cap = 100, bb.hoil_use = 10, bb.full_range = 9000, bb.aa = 7, bb.gun = 9;
        ship_world::clas(0, 85, SK_MC, 11, 80).hoil_cap = 20000;
        add_tf(0, 0, 1000, 2000, 0);
        ship_world::make(0, 10, SK_WS, 5, "長門").step = 300;
        ship_world::make(0, 950, SK_MC, 85, "第一丸").step = 80;
        to_div(0, 0, 0, 10);
        to_div(0, 0, 3, 950);
        ship_data[0][10].hoil = 12345;
        ship_data[0][950].hoil = 20000;
        tf_data[0][0].flagship = 10;
        for (int k = 0; k < 10; ++k) gm->bs[0].goods[k] = 1000;
    }
    // Runs the screen; step runs once it is open, then Close ends it.
    int run(int side, int kind, int no, int view, std::function<void()> step)
    {
        uitest::g_on_user = [this, step](WPARAM w) {
            if (w == 0) {
                if (step) step();
                post(WM_USER, 1, 0);
            } else {
                click(flmn_button_x(FB_CLOSE) + 48, FLMN_BTN_Y + 12);
            }
        };
        post(WM_USER, 0, 0);
        return flmn_open(side, kind, no, view);
    }
    void row(int r) { click(flmn_col_x(FC_NAME) + 10, FLMN_LIST_Y + FLMN_ROW_H * r + 10); }
    void button(int b) { click(flmn_button_x(b) + 48, FLMN_BTN_Y + 12); }
    void keypad(const std::string& keys)
    {
        for (char c : std::string("\b\b\b\b\b\b\b") + keys) post(WM_CHAR, WPARAM(uint8_t(c)), 1);
    }
    static std::vector<int> buttons()
    {
        std::vector<int> v;
        for (int b = 0; b < 16; ++b)
            if (flmn_has_button(b)) v.push_back(b);
        return v;
    }
};

TEST_F(Flmn, ButtonsAndBackgroundsByUnitAndPage)
{
    struct row {
        const char* what;
        int kind, no, port, supply, developer, view;
        std::vector<int> btns;
        const char* bg;
    };
    const std::vector<row> rows = {
        {"fleet at sea", 1, 0, -1, 1, 0, 0, {0, 1, 2, 15}, "gra/main/flt/kanunei.bmp"},
        {"fleet in port", 1, 0, 0, 1, 0, 0, {0, 1, 2, 4, 5, 6, 7, 8, 15}, "gra/main/flt/kanunei_kon1.bmp"},
        {"in port, supply rule off", 1, 0, 0, 0, 0, 0, {0, 1, 2, 4, 5, 8, 15}, "gra/main/flt/kanunei_kon1.bmp"},
        {"base", 0, 0, 0, 1, 0, 0, {0, 2, 5, 8, 15}, "gra/main/flt/flstatav.bmp"},
        {"base in debug mode", 0, 0, 0, 1, 1, 0, {0, 2, 5, 6, 7, 8, 15}, "gra/main/flt/flstatav.bmp"},
        {"foreign base view", 0, 3, 0, 1, 0, 1, {0, 15}, "gra/main/flt/flstat_e.bmp"},
    };
    for (const row& c : rows) {
        SetUp();
        tf_data[0][0].port = int16_t(c.port);
        ship_world::supply(c.supply != 0);
        g_developer_mode = c.developer;
        std::vector<int> got;
        std::string bg;
        EXPECT_EQ(run(0, c.kind, c.no, c.view, [&] {
                      got = buttons();
                      bg = flmn().pnl->bg->image_path;
                  }),
                  1);
        EXPECT_EQ(got, c.btns) << c.what;
        EXPECT_EQ(bg, c.bg) << c.what;
        TearDown();
    }
    SetUp();
    // The loading page of a fleet in port and of a base.
    std::vector<std::string> bgs;
    for (int kind : {1, 0})
        run(0, kind, 0, 0, [&] {
            flmn_page(2);
            bgs.push_back(flmn().pnl->bg->image_path);
        });
    EXPECT_EQ(bgs, (std::vector<std::string>{"gra/main/flt/kanunei_kon2.bmp", "gra/main/flt/flstatld.bmp"}));
}

TEST_F(Flmn, ViewColumnsFollowTheEnemyInformationSetting)
{
    // Base 3 is American with an anchored ship; the player is Japan.
    shipclas& c = ship_world::clas(1, 5, SK_WS, 4, 300);
    c.ac_cap = 3;
    ship_world::make(1, 20, SK_WS, 5, "Iowa");
    bs_ins(3, 20, 1);
    const char* shown[3] = {"110010001100000", "111010011111111", "111111111111111"};
    for (int setting = 0; setting < 3; ++setting) {
        gm->h.option[11] = setting;
        std::string got;
        g_developer_mode = 1;  // the list of an unseen base is kept for the developer
        run(1, 0, 3, 1, [&] {
            ASSERT_EQ(flmn().ships, std::vector<int>{20});
            char t[64];
            for (int col = 0; col < FLMN_COLS; ++col) got += flmn_cell(20, col, t, sizeof t) ? '1' : '0';
        });
        EXPECT_EQ(got, shown[setting]) << setting;
    }
    // Without the developer an unseen foreign base lists nothing.
    g_developer_mode = 0;
    gm->h.option[10] = 1;  // scouting on: base 3 is not sighted
    size_t n = 9;
    run(1, 0, 3, 1, [&] { n = flmn().ships.size(); });
    EXPECT_EQ(n, 0u);
}

TEST_F(Flmn, CellsOfAShipRow)
{
    ship_data[0][950].set_cargo0_kind(4);
    ship_data[0][950].cargo0 = 700;
    std::vector<std::string> cells;
    run(0, 1, 0, 0, [&] {
        char t[64];
        for (int col = 0; col < FLMN_COLS; ++col) {
            flmn_cell(950, col, t, sizeof t);
            cells.push_back(t);
        }
    });
    EXPECT_EQ(cells[FC_NAME], "第一丸");
    EXPECT_EQ(cells[FC_STATE], "通常");
    EXPECT_EQ(cells[FC_AMOUNT], "700");
    EXPECT_EQ(cells[FC_SIZE], "80");
    EXPECT_EQ(cells[FC_HOIL], "20");
    // The supply rule off: no fuel and no merchant cargo.
    ship_world::supply(false);
    run(0, 1, 0, 0, [&] {
        char t[64];
        flmn_cell(950, FC_HOIL, t, sizeof t);
        cells[FC_HOIL] = t;
        flmn_cell(950, FC_CARGO, t, sizeof t);
        cells[FC_CARGO] = t;
    });
    EXPECT_EQ(cells[FC_HOIL], "");
    EXPECT_EQ(cells[FC_CARGO], "");
}

TEST_F(Flmn, RefuellingTheWholeFleetNeedsTheWholeNeed)
{
    const int need = tf_need_hoil(0, 0);
    ASSERT_EQ(need, 38);  // 50000 - 12345, in thousands rounded up
    gm->bs[0].goods[8] = need - 1;
    const records before = records::take();
    run(0, 1, 0, 0, [&] { button(FB_HOIL); });
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"根拠地の重油が不足しているので全艦に補充できません。「情報」コマンドで個別に補給して下さい。"});
    EXPECT_TRUE(records::take() == before);
    gm->bs[0].goods[8] = need;
    run(0, 1, 0, 0, [&] { button(FB_HOIL); });
    EXPECT_EQ(ship_data[0][10].hoil, 50000);
    EXPECT_EQ(gm->bs[0].goods[8], 0);
}

TEST_F(Flmn, OneShipsFuelByTheKeypad)
{
    base& b = gm->bs[0];
    // Confirming the value shown writes nothing: the part below a thousand stays.
    const records before = records::take();
    run(0, 1, 0, 0, [&] {
        row(0);
        button(FB_HOIL);
        keypad("12\r");
        button(FB_GAS);
        keypad("5\x1b");
    });
    EXPECT_TRUE(records::take() == before);
    // Lowering it puts the difference back into the base.
    run(0, 1, 0, 0, [&] {
        row(0);
        button(FB_HOIL);
        keypad("5\r");
    });
    EXPECT_EQ(ship_data[0][10].hoil, 5000);
    EXPECT_EQ(b.goods[8], 1007);
    // Raising it: at most the class capacity.
    run(0, 1, 0, 0, [&] {
        row(0);
        button(FB_HOIL);
        keypad("~\r");
    });
    EXPECT_EQ(ship_data[0][10].hoil, 50000);
    EXPECT_EQ(b.goods[8], 962);
    EXPECT_EQ(uint16_t(ship_data[0][10].range), 65500);  // the range follows the oil
}

TEST_F(Flmn, ScuttlingTheFlagshipAppointsAnotherAndTheLastShipEndsTheFleet)
{
    run(0, 1, 0, 0, [&] {
        row(0);
        button(FB_SCUTTLE);
    });
    const tf& t = tf_data[0][0];
    EXPECT_EQ(ship_data[0][10].state(), SS_SUNK);
    EXPECT_EQ(t.flagship, 950);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"TF0-0の旗艦を第一丸にしました。"});
    run(0, 1, 0, 0, [&] {
        row(0);
        button(FB_SCUTTLE);
    });
    EXPECT_EQ(t.use, 0);
}

TEST_F(Flmn, LoadingAndAircraftPagesThroughTheKeypad)
{
    ship_world::clas(0, 2, SK_CV, 1, 200).ac_cap = 20;
    ship_world::make(0, 11, SK_CV, 2, "赤城").step = 200;
    to_div(0, 0, 2, 11);
    actype& a = actype_data[0][0];
    std::memset(&a, 0, sizeof a);
    a.flags = uint16_t(1 | (2 << 4));
    ac_load& p = gm->bs[0].ac[0];
    std::memset(&p, 0, sizeof p);
    p.type = 0, p.num[0] = 30;
    const records before = records::take();
    // Given up: Escape on every keypad, page changes, filters.
    run(0, 1, 0, 0, [&] {
        click(24 + 40 * 4 + 10, 52);  // division 4 only: the transport
        row(0);
        button(FB_LOAD);
        click(24 + 300 + 10, FLMN_GOODS_Y + FLMN_ROW_H * 9 + 10);  // food
        keypad("100\x1b");
        button(FB_AIR);
        click(24 + 10, 52);                                      // all
        row(1);                                                  // the carrier (division 2)
        click(160 + 10, FLMN_BS_AC_Y + 10);                      // parked fighters
        keypad("7\x1b");
    });
    EXPECT_TRUE(records::take() == before);
    // Applied: food aboard the transport, fighters aboard the carrier.
    run(0, 1, 0, 0, [&] {
        click(24 + 40 * 4 + 10, 52);  // the transport
        row(0);
        button(FB_LOAD);
        click(24 + 300 + 10, FLMN_GOODS_Y + FLMN_ROW_H * 9 + 10);
        keypad("100\r");
        click(24 + 40 * 3 + 10, 52);  // the carrier
        row(0);
        button(FB_AIR);
        click(160 + 10, FLMN_BS_AC_Y + 10);
        keypad("7\r");
    });
    EXPECT_EQ(ship_data[0][950].cargo0_kind(), 4);
    EXPECT_EQ(ship_data[0][950].cargo0, 100);
    EXPECT_EQ(gm->bs[0].goods[4], 900);
    EXPECT_EQ(ship_data[0][11].ac[0].num[0], 7);
    EXPECT_EQ(gm->bs[0].ac[0].num[0], 23);
    EXPECT_EQ(tf_data[0][0].ac_num, 7);
}

TEST_F(Flmn, BadShipsAreSkippedAndAnEmptyFleetListsNothing)
{
    ship_data[0][950].set_clas_no(100);
    LogCapture log;
    std::vector<int> listed;
    run(0, 1, 0, 0, [&] { listed = flmn().ships; });
    EXPECT_EQ(listed, std::vector<int>{10});
    EXPECT_TRUE(log.has("!flmn_open: ship 950!\n")) << log.text();
    add_tf(0, 4, 500, 500);
    listed = {1};
    run(0, 1, 4, 0, [&] { listed = flmn().ships; });
    EXPECT_TRUE(listed.empty());
}

TEST_F(Flmn, DissolvingInPortPutsTheShipsIntoTheBase)
{
    run(0, 1, 0, 0, [&] { button(FB_BREAKUP); });
    EXPECT_EQ(tf_data[0][0].use, 0);
    EXPECT_EQ(ship_data[0][10].belong(), SB_BS);
    EXPECT_EQ(ship_data[0][950].bel_val, 0);
}

}  // namespace
