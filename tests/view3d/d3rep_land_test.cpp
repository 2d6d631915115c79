// The land-combat report of a watched battle on the OpenGL device of a hidden window: the
// player's beaten garrison picks its refuge from the base list with clicks pushed into the real
// window, surrenders without one, and a battle in which both sides stand goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "command/bfsel.h"
#include "tests/view3d/watched_window.h"
#include "ui/popup.h"

namespace {

// Base 1 (Japanese) holds the player's garrison; side 1's order 0 attacks it from base 3.
class D3repLand : public WatchedWindow {
protected:
    void SetUp() override
    {
        WatchedWindow::SetUp();
        if (HasFatalFailure()) return;
        gm->bd_n = 8;
        base& r = gm->bs[7];
        std::snprintf(r.name, sizeof r.name, "base7");
        r.scn_mask = 7;
        r.army = 0;
        r.no = 7;
        battle_world::supply(true);
        base& t = gm->bs[1];
        t.combat = 30;
        t.goods[7] = 0;   // out of ammunition: the garrison is beaten
        // Its neighbours: the enemy's 3 and 4 are no refuge.
        const uint8_t neigh[BS_NEIGH_N] = {3, 0, 4, 2, 7};
        for (int i = 0; i < BS_NEIGH_N; ++i) t.neigh[i] = neigh[i];
        gm->bs[3].neigh[0] = 5;
        gm->bs[3].neigh[1] = 1;
        gm->bs[3].neigh[2] = 255;
        gm->bs[3].road[1] = 2;
        cu& c = cu_data[1][0];
        c.set_use(true);
        c.set_atk_bs(3);
        c.set_tgt_bs(1);
        c.troops = c.troops0 = 40;
        c.ammo = c.ammo0 = 500;
    }
    static void start() { btl_start(BTL_MM, {0, 1, nullptr, BSRC_BS}, {2, 0, nullptr, BSRC_CU}); }
    static int msgs_with(const char* text)
    {
        int n = 0;
        for (const std::string& m : battle_msgs()) n += m == text;
        return n;
    }
    static std::vector<std::string> rows(const bfsel* l)
    {
        std::vector<std::string> out;
        for (int i = 0; i < l->count; ++i) {
            const spr* s = l->rows[size_t(i)].sprite;
            out.push_back(s && s->get_text() ? s->get_text() : "");
        }
        return out;
    }
};

TEST_F(D3repLand, TheBeatenGarrisonChoosesItsRefugeFromTheListOfItsOwnNeighbours)
{
    start();
    play_round();
    // The land report's box: the road from the attackers' base 3 to base 1 has the value 2.
    EXPECT_STREQ(d3rep_cell_text(0, 70100), "3級道路");
    EXPECT_EQ(msgs_with("撤退先を選択してください"), 1);
    bfsel* l = d3rep_retreat_list();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->pop, nullptr);
    // The neighbours of its own country, in the neighbour list's order, over the OK button.
    EXPECT_EQ(rows(l), (std::vector<std::string>{"base0", "base2", "base7"}));
    EXPECT_EQ(l->pop->pnl->priority, d3rep_ok_button()->priority + 100);
    // A click beside the list does not dismiss it: the garrison must go somewhere.
    sdl_click(20, 20);
    timer();
    ASSERT_EQ(d3rep_retreat_list(), l);
    EXPECT_EQ(l->get_result(), 0);
    EXPECT_EQ(gm->bs[1].army, 0);
    // The second row: base 2 takes the troops on the next tick, and the attackers take base 1.
    gm->bs[2].combat = 5;
    gm->bs[1].goods[7] = 0;
    sdl_click(l->rows[1].sprite);
    EXPECT_EQ(gm->bs[1].army, 0);   // not before the tick
    timer();
    EXPECT_EQ(d3rep_retreat_list(), nullptr);
    EXPECT_EQ(gm->bs[2].combat, 35);
    EXPECT_EQ(gm->bs[0].combat, 0);
    EXPECT_EQ(gm->bs[1].army, 2);
    EXPECT_EQ(btl_get_side(0).occupied, 1);
    // OK ends the battle.
    sdl_click(d3rep_ok_button());
    EXPECT_EQ(btl_w.cam_mode, 3);
    run_out();
}

TEST_F(D3repLand, AGarrisonWithoutARefugeSurrenders)
{
    for (int i = 1; i < BS_NEIGH_N; ++i) gm->bs[1].neigh[i] = i == 1 ? 4 : 255;
    start();
    play_round();
    EXPECT_EQ(msgs_with("退却先がありません\n守備隊は降伏します"), 1);
    EXPECT_EQ(msgs_with("撤退先を選択してください"), 0);
    EXPECT_EQ(d3rep_retreat_list(), nullptr);
    EXPECT_EQ(gm->bs[1].army, 2);
    EXPECT_EQ(btl_get_side(0).occupied, 1);
    sdl_click(d3rep_ok_button());
    EXPECT_EQ(btl_w.cam_mode, 3);
    run_out();
}

TEST_F(D3repLand, ClosingTheReportsClosesTheList)
{
    start();
    play_round();
    ASSERT_NE(d3rep_retreat_list(), nullptr);
    d3rep_close();
    EXPECT_EQ(d3rep_retreat_list(), nullptr);
    EXPECT_EQ(gm->bs[1].army, 0);   // nothing was chosen
    EXPECT_EQ(gm->bs[1].combat, 30);
    d3btl_end();
}

TEST_F(D3repLand, ABattleInWhichBothSidesStandGoesOnAndAForceFromTheSeaHasNoRoad)
{
    battle_world::supply(false);
    cu_data[1][0].set_ovf(true);
    start();
    // Neither side can hurt the other.
    btl_get_side(0).power_rate = 0;
    btl_get_side(1).power_rate = 0;
    play_round();
    EXPECT_STREQ(d3rep_cell_text(0, 70100), "");
    EXPECT_EQ(d3rep_retreat_list(), nullptr);
    const int16_t round = btl_w.round;
    sdl_click(d3rep_ok_button());
    EXPECT_EQ(btl_w.cam_mode, 0);   // the next round's orders
    timer();
    EXPECT_TRUE(d3hud_order_shown());
    EXPECT_EQ(gm->bs[1].army, 0);
    EXPECT_EQ(gm->bs[1].combat, 30);
    EXPECT_EQ(cu_data[1][0].troops, 40);
    play_round();
    EXPECT_GT(btl_w.round, round);
    d3rep_close();
    d3btl_end();
}

}  // namespace
