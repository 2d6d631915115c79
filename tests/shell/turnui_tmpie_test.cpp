// The date and phase panels and the war statistics screen in a real window.
#include "tests/map/turnui_fixture.h"
#include "shell/app.h"
#include "shell/wndproc.h"

#include <cstdio>

#include "data/dt.h"
#include "data/unit_arrays.h"
#include "map/warstat.h"
#include "tests/shell/turn_driver.h"

namespace {

class Tmpie : public TurnUi {};

TEST_F(Tmpie, PanelsSitAtTheBottomRightOfTheView)
{
    tmpie_disp(1);
    // The positions are offsets from the edges of the 800 x 600 screen. The date panel ends at 796
    // and 596, 4 pixels short of each edge; the phase panel and the pie both end at y 574, where
    // the date panel begins.
    struct Want {
        int x, y, w, h;
    } want[3] = {{800 - 136, 600 - 26, 132, 22}, {800 - 136, 600 - 48, 71, 22}, {800 - 68, 600 - 90, 64, 64}};
    for (int i = 0; i < 3; ++i) {
        panel* p = tmpie_panel(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(int(p->x), want[i].x) << i;
        EXPECT_EQ(int(p->y), want[i].y) << i;
        EXPECT_EQ(int(p->w), want[i].w) << i;
        EXPECT_EQ(p->priority, TMPIE_PRIORITY);
    }
    EXPECT_EQ(text_of(tmpie_text(1)), "1フェイズ");
    // Opening again makes nothing twice.
    panel* first = tmpie_panel(0);
    EXPECT_EQ(tmpie_disp(1), 1);
    EXPECT_EQ(tmpie_panel(0), first);
    EXPECT_EQ(tmpie_disp(0), 1);
    EXPECT_EQ(tmpie_panel(0), nullptr);
    EXPECT_EQ(gm->h.date_ind, 0);
    // The stored hidden state is re-applied as hidden.
    EXPECT_EQ(tmpie_disp(-1), 0);
    EXPECT_EQ(tmpie_panel(2), nullptr);
}

TEST_F(Tmpie, PhaseTextAndPieCellFollowThePhaseOnRefresh)
{
    tmpie_disp(1);
    // The phase counts from 0 and the text from 1: phase 2 must read 3フェイズ and show the pie cell
    // at x 128. The cells are 64 pixels wide in a single row, so top stays 0.
    for (int phase = 0; phase < 6; ++phase) {
        gm->h.phase = int8_t(phase);
        tmpie_refresh();
        char want[32];
        std::snprintf(want, sizeof want, "%dフェイズ", phase + 1);
        EXPECT_EQ(text_of(tmpie_text(1)), want);
        EXPECT_EQ(tmpie_text(2)->src.left, 64 * phase);
        EXPECT_EQ(tmpie_text(2)->src.top, 0);
    }
    EXPECT_EQ(text_of(tmpie_text(1)), "6フェイズ");
    EXPECT_EQ(tmpie_text(2)->src.left, 320);
    // Phases out of range are held to the first and last cell: -1 gives 0 and 9 gives 5 * 64 =
    // 320.
    EXPECT_EQ(tmpie_cell_x(-1), 0);
    EXPECT_EQ(tmpie_cell_x(9), 320);
}

TEST_F(Tmpie, DateInEachStyleWithItsFontAndDeveloperRightClickCycles)
{
    tmpie_disp(1);
    spr* date = tmpie_text(0);
    // The expected text comes from DT itself, so the test pins the date and style the panel uses,
    // not the wording of the format.
    auto want = [](int style) {
        char buf[64];
        DT(1941, 12, 8).get_str(buf, style);
        return std::string(buf);
    };
    EXPECT_EQ(text_of(date), want(1));
    EXPECT_EQ(date->font, 3);
    const int x = int(tmpie_panel(0)->x) + 60, y = int(tmpie_panel(0)->y) + 10;
    auto right_click = [&] {
        move(x, y);
        post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        post(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        drain();
    };
    right_click();
    EXPECT_EQ(tmpie_style, 1) << "only in developer mode";
    g_developer_mode = 1;
    const int fonts[3] = {4, 3, 2};
    // From style 1 the clicks must give 2, 0 and 1, wrapping after 2. fonts is indexed by style,
    // so style 0 needs font 4. The date pointer was taken before the clicks, so the same sprite
    // must carry each new text.
    for (int style : {2, 0, 1}) {
        right_click();
        EXPECT_EQ(tmpie_style, style);
        EXPECT_EQ(text_of(date), want(style));
        EXPECT_EQ(date->font, fonts[style]);
    }
    // A new day shows at the next refresh.
    gm->h.day = 9;
    tmpie_refresh();
    char buf[64];
    DT(1941, 12, 9).get_str(buf, 1);
    EXPECT_EQ(text_of(date), buf);
}

// Tests write losses into the global loss_data, open the screen through the menu with open_and,
// and read single cells with cell.
class WarStat : public TurnUi {
protected:
    void SetUp() override
    {
        TurnUi::SetUp();
        ASSERT_TRUE(turntest::sample_game(1));
        gm->h.cmd_menu = 1;
        // loss_data outlives a test, so it is zeroed here and again in TearDown; totals left over
        // would change the expected figures.
        std::memset(&loss_data, 0, sizeof loss_data);
        mainscr_open();
    }
    void TearDown() override
    {
        std::memset(&loss_data, 0, sizeof loss_data);
        TurnUi::TearDown();
    }
    // The text of the cell with block and user value on the open screen.
    static std::string cell(int block, int user)
    {
        panel* p = warstat_panel();
        // The row with order 0 ends the table. A cell that is not found gives "(none)", so the
        // comparison fails with a readable value.
        for (ctrl_rec* r = p ? p->table : nullptr; r && r->order; ++r)
            if (r->kind == STR && r->fill == block && r->user == user) return text_of(r->sprite);
        return "(none)";
    }
    // Opens the screen from the information popup; `look` runs while it is open, then the
    // close button is clicked.
    void open_and(const std::function<void()>& look)
    {
        // The screen runs its own message loop, so the checks cannot simply follow the opening
        // click. This callback runs on the WM_USER posted behind that click, while the inner loop
        // is active, and its closing click lets that loop end.
        uitest::g_on_user = [&](WPARAM) {
            panel* p = warstat_panel();
            EXPECT_NE(p, nullptr);
            if (p) look();
            // The close button, where the centred window puts it, also when the screen is missing.
            click(p ? int(p->x) + 464 + 48 : -112 + 464 + 48, p ? int(p->y) + 684 + 12 : -84 + 684 + 12);
        };
        menu_click(SM_INFO);
        ASSERT_NE(soumenu_popup(), nullptr);
        panel* pop = soumenu_popup()->pnl;
        click(int(pop->x) + 11 + 68, int(pop->y) + 11 + 12);
        // Handled inside the screen's own message loop.
        post(WM_USER, 0, 0);
        drain();
        EXPECT_EQ(warstat_panel(), nullptr);
    }
};

TEST_F(WarStat, CellsCompareLossesWithWhatExists)
{
    loss_data.player_total.ship[2] = 3;
    loss_data.enemy_total.ship[13] = 4;
    loss_data.player_total.ac[5] = 11;
    loss_data.enemy_total.fcrew[3] = 6;
    loss_data.player_total.bcrew[0] = 2;
    loss_data.player_total.constr = 9;
    loss_data.enemy_total.maint = 8;
    loss_data.player_month.ship[2] = 50;  // this month's counters are not shown
    gm->h.option[OPT_CREW] = 1;
    const int have_ships = count_ships(0, 2), have_subs = count_ships(1, 13), have_ac = count_ac(0, 5);
    const int have_crew = count_crew(1, 0, 3), have_works = count_units(0, 11);
    ASSERT_GT(have_ships + have_ac, 0) << "the sample world has ships and aircraft";
    // Set inside the callback: if the screen's loop never ran it, the checks in it would be
    // skipped without a failure.
    bool seen = false;
    open_and([&] {
        seen = true;
        panel* p = warstat_panel();
        ASSERT_NE(p, nullptr);
        // Centred in the 800 x 600 screen.
        EXPECT_EQ(int(p->x), -112);
        EXPECT_EQ(int(p->y), -84);
        // Ships: user type × 16 + n, who n / 3, column n % 3 (strength, existing, lost).
        EXPECT_EQ(cell(0, 2 * 16 + 0), std::to_string(3 + have_ships));
        EXPECT_EQ(cell(0, 2 * 16 + 1), std::to_string(have_ships));
        EXPECT_EQ(cell(0, 2 * 16 + 2), "3");
        // 5 is who 1, column 2, the enemy's losses; 3 in the next check is who 1, column 0, where
        // losses and existing ships are added.
        EXPECT_EQ(cell(0, 13 * 16 + 5), "4");
        EXPECT_EQ(cell(0, 13 * 16 + 3), std::to_string(4 + have_subs));
        EXPECT_EQ(cell(1, 5 * 16 + 0), std::to_string(11 + have_ac));
        EXPECT_EQ(cell(1, 5 * 16 + 2), "11");
        // Crews: grade + 8 × bomber + 16 × lost + 32 × who.
        EXPECT_EQ(cell(2, 3 + 16 + 32), "6");
        EXPECT_EQ(cell(2, 3 + 32), std::to_string(have_crew));
        EXPECT_EQ(cell(2, 0 + 8 + 16), "2");
        // Ground units: kind + 16 × lost + 32 × who.
        EXPECT_EQ(cell(3, 11 + 16), "9");
        EXPECT_EQ(cell(3, 11), std::to_string(have_works));
        EXPECT_EQ(cell(3, 12 + 16 + 32), "8");
    });
    EXPECT_TRUE(seen);
}

TEST_F(WarStat, CrewRuleOffHidesExistingCrewsOnly)
{
    loss_data.player_total.fcrew[1] = 5;
    gm->h.option[OPT_CREW] = 0;
    open_and([&] {
        // These user values lack the 16 that marks losses, so they are existing crews: 8 + 2 is a
        // bomber crew of grade 2, and 32 selects the enemy.
        for (int u : {0, 1, 3, 8 + 2, 32 + 1, 32 + 8 + 3}) EXPECT_EQ(cell(2, u), "-----") << u;
        EXPECT_EQ(cell(2, 1 + 16), "5");
        EXPECT_EQ(cell(2, 8 + 16 + 32), "0");
    });
}

TEST_F(WarStat, RowOrdersAndCellCount)
{
    const int ships[14] = {1, 2, 3, 0, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13};
    const int ac[13] = {2, 0, 1, 12, 5, 3, 4, 7, 6, 8, 9, 10, 11};
    EXPECT_TRUE(std::equal(ships, ships + 14, warstat_ship_rows));
    EXPECT_TRUE(std::equal(ac, ac + 13, warstat_ac_rows));
    open_and([&] {
        int n[4] = {0, 0, 0, 0};
        for (ctrl_rec* r = warstat_panel()->table; r->order; ++r)
            if (r->kind == STR) ++n[r->fill];
        // Two sides with three columns make 6 cells a row, so 14 ship types give 84. Crews and
        // ground units have only existing and lost for each side, hence 4.
        EXPECT_EQ(n[0], 14 * 6);
        EXPECT_EQ(n[1], 13 * 6);
        EXPECT_EQ(n[2], 8 * 4);
        EXPECT_EQ(n[3], 3 * 4);
    });
}

}  // namespace
