// Land-combat orders in the real window: the attack force window filled by injected clicks and
// keypad input, its checks, what OK writes into the attack-order slot and what Cancel leaves, the
// landing from a task force in an enemy port, and the base's unit window.
#include "command/cuwin.h"

#include <string>

#include "command_fixture.h"
#include "tests/support/log_capture.h"
#include "command/rute.h"

namespace {

// The centred 256 x 176 window's corner on the 1024 x 768 screen.
constexpr int X0 = (1024 - CUFM_W) / 2, Y0 = (768 - CUFM_H) / 2;

class LandCombat : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < CU_N; ++i) cu_clear(i, s);
        base& b = gm->bs[0];
        b.combat = 10, b.constr = 4, b.maint = 2;
        b.goods[7] = 50, b.goods[4] = 80;
    }
    void row(int r) { click(X0 + 140, Y0 + 67 + 28 * r); }
    void type(int v)
    {
        post(WM_CHAR, 127, 1);
        for (char c : std::to_string(v)) post(WM_CHAR, WPARAM(c), 1);
        post(WM_CHAR, 13, 1);
    }
    void keypad_cancel() { post(WM_CHAR, 27, 1); }
    void ok() { click(X0 + 80, Y0 + 152); }
    void cancel() { click(X0 + 176, Y0 + 152); }
    // The texts of the open window's cells when the queue reaches this point.
    void peek(std::vector<std::string>* out, std::vector<int> users)
    {
        uitest::g_on_user = [out, users](WPARAM) {
            panel* p = cufm().pnl ? cufm().pnl : cu_unit().pnl;
            out->clear();
            for (int u : users) out->push_back(text_of(ctrl(p, u)));
        };
        post(WM_USER, 0, 0);
    }
    static int base_order(rute_set_st& r, int src, int tgt)
    {
        r.reset();
        r.organize_kind = 0, r.issuer_no = src, r.src_kind = 1, r.src_no = tgt;
        return cufm_open(200, &r, 0);
    }
};

TEST_F(LandCombat, OkChecksTheForceByTheSupplyRuleAndIssuesTheSlot)
{
    struct row_t {
        bool supply;
        int troops, ammo;
        int result;
        std::vector<std::string> popups;
    };
    const row_t rows[] = {
        {false, 5, -1, 1, {}},
        {true, 5, -1, 2, {"攻撃部隊は不完全です。"}},
        {true, 5, 30, 1, {}},
        {true, 0, 30, 2, {"攻撃部隊は不完全です。"}},
    };
    for (const row_t& r : rows) {
        SetUp();
        ship_world::supply(r.supply);
        const records before = records::take();
        if (r.troops) row(0), type(r.troops);
        if (r.ammo >= 0) row(1), type(r.ammo);
        ok();
        cancel();  // ends the window when OK was refused
        rute_set_st rec;
        EXPECT_EQ(base_order(rec, 0, 3), r.result) << r.supply << r.ammo;
        drain();
        EXPECT_EQ(popup_texts(), r.popups);
        const cu& c = cu_data[0][0];
        if (r.result == 1) {
            EXPECT_TRUE(c.use());
            EXPECT_TRUE(c.done());
            EXPECT_FALSE(c.ovf());
            EXPECT_EQ(c.atk_bs(), 0);
            EXPECT_EQ(c.tgt_bs(), 3);
            EXPECT_EQ(c.troops, 5);
            EXPECT_EQ(int(c.ammo), r.supply ? r.ammo : 0);
            EXPECT_EQ(int(c.food), 0);
            // No stock moves when the order is given.
            EXPECT_EQ(gm->bs[0].combat, 10);
            EXPECT_EQ(gm->bs[0].goods[7], 50);
        } else {
            EXPECT_TRUE(records::take() == before);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(LandCombat, CellsShowWeatherTargetAmountsAndWhatIsLeft)
{
    std::vector<std::string> seen, off;
    ship_world::supply(true);
    row(0), type(6);
    row(2), type(20);
    peek(&seen, {CUC_WEATHER, CUC_TARGET, CUC_ROW, CUC_LEFT, CUC_ROW + 1, CUC_LEFT + 1, CUC_ROW + 2, CUC_LEFT + 2});
    cancel();
    rute_set_st rec;
    EXPECT_EQ(base_order(rec, 0, 3), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"晴天", "base3", "6", "4", "0", "50", "20", "60"}));
    // Without the supply rule the ammunition and food rows are blank and take no clicks.
    ship_world::supply(false);
    row(1), type(9);
    peek(&off, {CUC_ROW + 1, CUC_LEFT + 1, CUC_ROW + 2, CUC_LEFT + 2, CUC_ROW});
    cancel();
    EXPECT_EQ(base_order(rec, 0, 3), 2);
    EXPECT_EQ(off, (std::vector<std::string>{"", "", "", "", "0"}));
    drain();
}

TEST_F(LandCombat, CancelFreesANewSlotAndKeepsAnIssuedOne)
{
    rute_set_st rec;
    // A new order: Cancel and the keypad's Cancel leave every record as it was.
    const records before = records::take();
    row(0), keypad_cancel();
    row(0), type(3);
    cancel();
    EXPECT_EQ(base_order(rec, 0, 3), 2);
    EXPECT_TRUE(records::take() == before);
    // An order issued earlier against the same target is handed back by the allocation and
    // stays issued, with its amounts, when the change is cancelled.
    cu& c = cu_data[0][4];
    c.set_use(true), c.set_done(true), c.set_atk_bs(0), c.set_tgt_bs(3), c.troops = 4, c.ammo = 12;
    const records issued = records::take();
    row(0), type(8);
    cancel();
    EXPECT_EQ(base_order(rec, 0, 3), 2);
    EXPECT_TRUE(records::take() == issued);
    // OK on it changes only the amounts (ammunition is dropped without the supply rule).
    row(0), type(8);
    ok();
    EXPECT_EQ(base_order(rec, 0, 3), 1);
    EXPECT_EQ(c.troops, 8);
    EXPECT_EQ(int(c.ammo), 0);
    c.troops = 4, c.ammo = 12;
    EXPECT_TRUE(records::take() == issued);
    drain();
}

TEST_F(LandCombat, NoFreeSlotLogsAndOpensNothing)
{
    for (int i = 0; i < CU_N; ++i) cu_data[0][i].set_use(true), cu_data[0][i].set_atk_bs(100 + i);
    const records before = records::take();
    LogCapture log;
    rute_set_st rec;
    EXPECT_EQ(base_order(rec, 0, 3), 0);
    EXPECT_TRUE(log.has("!cufm_open: cupos -1!\n")) << log.text();
    EXPECT_TRUE(records::take() == before);
}

TEST_F(LandCombat, LandingFromATaskForceTakesItsCargoAndSetsTheLandingBit)
{
    // Task force 0 lies in the port of American base 3 with 20 combat units and 7 ammunition aboard.
    add_tf(0, 0, 1300, 2300);
    to_div(0, 0, 0, add_ship(0, 960, 11, 100, "丸"));
    ship_data[0][960].set_cargo0_kind(10);
    ship_data[0][960].cargo0 = 20;
    ship_world::supply(false);
    std::vector<std::string> seen;
    row(0), type(25);  // above the cargo: the keypad keeps it
    row(0), type(12);
    peek(&seen, {CUC_TARGET, CUC_ROW, CUC_LEFT});
    ok();
    EXPECT_EQ(cuwin_open(0, 0, 1, 0), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"base3", "12", "8"}));
    const cu& c = cu_data[0][0];
    EXPECT_TRUE(c.use());
    EXPECT_TRUE(c.ovf());
    EXPECT_EQ(c.atk_bs(), 0);
    EXPECT_EQ(c.tgt_bs(), 3);
    EXPECT_EQ(c.troops, 12);
    // A fleet at sea has no port base.
    tf_data[0][0].x = 1;
    LogCapture log;
    const records before = records::take();
    EXPECT_EQ(cuwin_open(0, 0, 1, 0), 0);
    EXPECT_TRUE(log.has("!cuwin_open: target_base -1!\n")) << log.text();
    EXPECT_TRUE(records::take() == before);
    drain();
}

TEST_F(LandCombat, UnitWindowReducesTheBaseOnOkOnly)
{
    std::vector<std::string> seen;
    row(0), type(3);
    row(2), type(2);
    peek(&seen, {CUC_ROW, CUC_LEFT, CUC_ROW + 1, CUC_LEFT + 1, CUC_ROW + 2, CUC_LEFT + 2});
    row(1), keypad_cancel();
    ok();
    EXPECT_EQ(cu_unit_open(200, 0), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"10", "7", "4", "4", "2", "0"}));
    EXPECT_EQ(gm->bs[0].combat, 7);
    EXPECT_EQ(gm->bs[0].constr, 4);
    EXPECT_EQ(gm->bs[0].maint, 0);
    const records before = records::take();
    row(0), type(5);
    row(1), keypad_cancel();
    cancel();
    EXPECT_EQ(cu_unit_open(200, 0), 2);
    EXPECT_TRUE(records::take() == before);
    drain();
}

}  // namespace
