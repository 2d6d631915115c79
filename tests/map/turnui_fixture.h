// The main-screen controls in a real window on an 800 x 600 screen: a blank game of 1941-12-08,
// phase 0, and helpers that click controls by their place in their panel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "map/map_view.h"
#include "data/change_hash.h"
#include "gmdata.h"
#include "turn/game.h"
#include "map/soumenu.h"
#include "map/scnop.h"
#include "map/tmpie.h"
#include "tests/support/call_record.h"
#include "tests/ui/ui_window_fixture.h"
#include "map/gaijyou.h"
#include "turn/turn.h"
#include "ui/panel.h"
#include "ui/popup.h"

class TurnUi : public uitest::PumpWindow {
protected:
    void SetUp() override
    {
        PumpWindow::SetUp();
        calc_screen_layout();
        delete gm;
        gm = new gmdata;
        gm->h.year = 16, gm->h.month = 12, gm->h.day = 8;
        gm->h.phase = 0;
        gm->h.cmd_menu = 1;
        gm->h.date_ind = 1;
        turn_reset();
        soumenu_lock = 0;
        tmpie_style = 1;
        gm_start_hash = gm_change_hash(gm);
        ::mapui_calls().clear();
        ::turn_calls().clear();
        // The ending is counted here; its own tests run it.
        set_scenario_ending_hook([] { ::turn_calls().push_back("scenario_ending"); });
        set_gaijyou_modal_hook([] { ::turn_calls().push_back("gaijyou_modal"); });
    }
    void TearDown() override
    {
        set_scenario_ending_hook(nullptr);
        set_gaijyou_modal_hook(nullptr);
        mainscr_close();
        map_uninit();  // screens that restore the map on closing bring its layers back
        drain();
        delete gm;
        gm = nullptr;
        PumpWindow::TearDown();
    }

    // A click in the middle of a place of a panel.
    void click_in(const panel* p, soumenu_place r)
    {
        ASSERT_NE(p, nullptr);
        click(int(p->x) + r.x + r.w / 2, int(p->y) + r.y + r.h / 2);
        drain();
    }
    void menu_click(int row) { click_in(soumenu_panel(), soumenu_row_place(row)); }
    void sousin_click(int row) { click_in(sousin_panel(), sousin_row_place(row)); }
    // Opens a row's popup and chooses entry k of it.
    void choose(int row, int k)
    {
        menu_click(row);
        popup* p = soumenu_popup();
        ASSERT_NE(p, nullptr);
        click_in(p->pnl, soumenu_place{11, 11 + 30 * k, 136, 24});
    }
    static int mapui_calls(const std::string& name)
    {
        const auto& c = ::mapui_calls();
        return int(std::count(c.begin(), c.end(), name));
    }
    static int turn_calls(const std::string& name)
    {
        const auto& c = ::turn_calls();
        return int(std::count(c.begin(), c.end(), name));
    }
    static std::string text_of(const spr* s) { return s && s->get_text() ? s->get_text() : ""; }
    // The text control of a date-indicator panel.
    static spr* tmpie_text(int which)
    {
        panel* p = tmpie_panel(which);
        return p && p->table ? p->table[0].sprite : nullptr;
    }
};
