// The toolbar, the command menu with its popups, the advance-time panel and the quit question,
// driven by clicks posted to a real window.
#include "command/acdv.h"
#include "command/dock.h"
#include "map/debug_panel.h"
#include "map/env.h"
#include "map/weapon.h"
#include "map/gaijyou.h"
#include "map/infolist.h"
#include "map/listwin.h"
#include "map/shlist.h"
#include "ui/msgbox.h"
#include "map/hqmap.h"
#include "tests/map/turnui_fixture.h"

#include "data/dt.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "data/slot_dlg.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
#include "ui/msgbox.h"

namespace {

class Menu : public TurnUi {
protected:
    void SetUp() override
    {
        TurnUi::SetUp();
        mainscr_open();
    }
    void open_sousin()
    {
        menu_click(SM_ADVANCE);
        ASSERT_NE(sousin_panel(), nullptr);
    }
};

TEST_F(Menu, MainScreenOpensTheStoredStatesAtTheirPlaces)
{
    // 800 x 600 with no margin: toolbar at (800 - 499, 4), menu at (800 - 173, 64).
    ASSERT_NE(toolbar_panel(), nullptr);
    EXPECT_EQ(toolbar_panel()->x, 301);
    EXPECT_EQ(toolbar_panel()->y, 4);
    ASSERT_NE(soumenu_panel(), nullptr);
    EXPECT_EQ(soumenu_panel()->x, 627);
    EXPECT_EQ(soumenu_panel()->y, 64);
    EXPECT_EQ(soumenu_panel()->priority, SOUMENU_PRIORITY);
    ASSERT_NE(tmpie_panel(0), nullptr);
    mainscr_close();
    EXPECT_EQ(toolbar_panel(), nullptr);
    EXPECT_EQ(soumenu_panel(), nullptr);
    EXPECT_EQ(tmpie_panel(0), nullptr);

    // Hidden states stay hidden when the game is opened again.
    gm->h.cmd_menu = 0;
    gm->h.date_ind = 0;
    mainscr_open();
    EXPECT_EQ(soumenu_panel(), nullptr);
    EXPECT_EQ(tmpie_panel(0), nullptr);
    EXPECT_NE(toolbar_panel(), nullptr);
}

TEST_F(Menu, DeveloperPanelReopensWithItsSavedPlaceOnlyInRange)
{
    mainscr_close();
    struct Case {
        int x, y, want_x, want_y;
    } cases[] = {{-300, -200, -300, -200}, {-1024, -768, -1024, -768}, {0, -10, -270, -270}, {-10, -769, -270, -270}};
    for (const Case& c : cases) {
        debug_panel_x = debug_panel_y = -270;
        gm->h.dev_panel = 1;
        gm->h.dev_x = c.x;
        gm->h.dev_y = c.y;
        mainscr_open();
        EXPECT_EQ(debug_panel_x, c.want_x) << c.x;
        EXPECT_EQ(debug_panel_y, c.want_y) << c.y;
        ASSERT_NE(debug_panel(), nullptr);
        EXPECT_EQ(int(debug_panel()->x), 800 + c.want_x);
        EXPECT_EQ(int(debug_panel()->y), 600 + c.want_y);
        mainscr_close();
        EXPECT_EQ(debug_panel(), nullptr);
    }
}

TEST_F(Menu, ToolbarButtonsToggleTheirScreensAndTheLockedMenuButtonDoesNothing)
{
    panel* tb = toolbar_panel();
    click_in(tb, toolbar_btn_place(1));
    EXPECT_EQ(soumenu_panel(), nullptr);
    EXPECT_EQ(gm->h.cmd_menu, 0);
    // The button shows the state: cell (0, 25) off, (156, 25) on.
    EXPECT_EQ(tb->table[1].sprite->src.left, 0);
    click_in(tb, toolbar_btn_place(1));
    EXPECT_NE(soumenu_panel(), nullptr);
    EXPECT_EQ(gm->h.cmd_menu, 1);
    EXPECT_EQ(tb->table[1].sprite->src.left, 156);
    EXPECT_EQ(tb->table[1].sprite->src.top, 25);

    click_in(tb, toolbar_btn_place(2));
    EXPECT_EQ(tmpie_panel(0), nullptr);
    EXPECT_EQ(gm->h.date_ind, 0);
    click_in(tb, toolbar_btn_place(2));
    EXPECT_NE(tmpie_panel(0), nullptr);

    gm->h.hq_mode = 0;
    click_in(tb, toolbar_btn_place(0));
    EXPECT_EQ(gm->h.hq_mode, 1);
    EXPECT_NE(hqmap_panel, nullptr);
    click_in(tb, toolbar_btn_place(0));
    EXPECT_EQ(gm->h.hq_mode, 0);
    EXPECT_EQ(hqmap_panel, nullptr);

    // A run locks and hides the menu; the toolbar cannot bring it back until it ends.
    const int saved = soumenu_suspend();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(soumenu_panel(), nullptr);
    click_in(tb, toolbar_btn_place(1));
    EXPECT_EQ(soumenu_panel(), nullptr);
    EXPECT_EQ(gm->h.cmd_menu, 0);
    soumenu_restore(saved);
    EXPECT_EQ(soumenu_lock, 0);
    EXPECT_NE(soumenu_panel(), nullptr);
}

TEST_F(Menu, MenuStateWithoutGameRecordReadsHiddenAndStoresNothing)
{
    mainscr_close();
    gmdata* g = gm;
    gm = nullptr;
    EXPECT_EQ(soumenu_disp(1), 0);
    EXPECT_NE(soumenu_panel(), nullptr);
    EXPECT_EQ(soumenu_disp(0), 0);
    EXPECT_EQ(soumenu_panel(), nullptr);
    EXPECT_EQ(tmpie_disp(1), 0);
    EXPECT_EQ(text_of(tmpie_text(0)), "1941年12月31日");  // without a game nothing is drawn
    tmpie_disp(0);
    gm = g;
}

TEST_F(Menu, AdvancePanelOpensBelowItsButtonAndClosesOnASecondClick)
{
    open_sousin();
    // Top-right corner at the row's bottom-right corner: (627 + 7 + 155 - 255, 64 + 127 + 26).
    EXPECT_EQ(sousin_panel()->x, 627 + 7 + 155 - 255);
    EXPECT_EQ(sousin_panel()->y, 64 + 127 + 26);
    EXPECT_EQ(sousin_panel()->priority, SOUSIN_PRIORITY);
    menu_click(SM_ADVANCE);
    EXPECT_EQ(sousin_panel(), nullptr);
    // The close row hides the menu and the panel and stores the state.
    open_sousin();
    menu_click(SM_CLOSE);
    EXPECT_EQ(soumenu_panel(), nullptr);
    EXPECT_EQ(sousin_panel(), nullptr);
    EXPECT_EQ(gm->h.cmd_menu, 0);
}

TEST_F(Menu, AdvancePanelStepsStayInRangeAndShowTheCounts)
{
    struct Case {
        int t, p, row, want_t, want_p;
    } cases[] = {
        {995, 0, SS_T_10, 999, 0}, {0, 0, SS_T_DEC, 0, 0},   {998, 0, SS_T_INC, 999, 0}, {999, 0, SS_T_INC, 999, 0},
        {3, 0, SS_T_5, 8, 0},      {996, 0, SS_T_5, 999, 0}, {0, 5, SS_P_INC, 0, 5},     {0, 0, SS_P_DEC, 0, 0},
        {0, 2, SS_P_INC, 0, 3},    {7, 2, SS_P_DEC, 7, 1},   {12, 0, SS_T_DEC, 11, 0},   {4, 0, SS_T_10, 14, 0},
    };
    open_sousin();
    for (const Case& c : cases) {
        gm->h.adv_turn = c.t;
        gm->h.adv_phase = c.p;
        sousin_click(c.row);
        EXPECT_EQ(gm->h.adv_turn, c.want_t) << c.t << " row " << c.row;
        EXPECT_EQ(gm->h.adv_phase, c.want_p) << c.p << " row " << c.row;
        EXPECT_EQ(text_of(sousin_panel()->table[SS_T].sprite), std::to_string(c.want_t));
        EXPECT_EQ(text_of(sousin_panel()->table[SS_P].sprite), std::to_string(c.want_p));
    }
}

TEST_F(Menu, ExecuteAsksForPhasesPlusSixTimesTurns)
{
    struct Case {
        int t, p, steps;
    } cases[] = {{0, 0, 0}, {1, 0, 6}, {0, 5, 5}, {999, 5, 5999}, {2, 3, 15}};
    for (const Case& c : cases) {
        turn_run_req = -1;
        gm->h.adv_turn = c.t;
        gm->h.adv_phase = c.p;
        open_sousin();
        sousin_click(SS_EXEC);
        EXPECT_EQ(sousin_panel(), nullptr);
        EXPECT_EQ(turn_run_req, c.steps) << c.t << " " << c.p;
        // The request stays for the next opening.
        EXPECT_EQ(gm->h.adv_turn, c.t);
    }
    turn_run_req = 0;

    // While a step runs the request is left alone.
    LogCapture log;
    gm->h.adv_turn = 1;
    gm->h.adv_phase = 2;
    turn_run_req = 7;
    open_sousin();
    turn_timer_step = 1;
    sousin_click(SS_EXEC);
    turn_timer_step = 0;
    EXPECT_EQ(turn_run_req, 7);
    EXPECT_TRUE(log.has("!prog_inc: turn 1 phase 2 now running!\n"));
    EXPECT_EQ(sousin_panel(), nullptr);
    turn_run_req = 0;

    open_sousin();
    sousin_click(SS_CANCEL);
    EXPECT_EQ(sousin_panel(), nullptr);
    EXPECT_EQ(turn_run_req, 0);
}

TEST_F(Menu, CountClickOpensTheKeypadWithinItsRange)
{
    gm->h.adv_turn = 12;
    open_sousin();
    // The keypad answers with 7 typed over the start value, then Enter.
    uitest::g_on_user = [&](WPARAM) {
        for (int k = 0; k < 3; ++k) post(WM_CHAR, 8, 0);
        post(WM_CHAR, '7', 0);
        post(WM_CHAR, 13, 0);
    };
    const soumenu_place r = sousin_row_place(SS_T);
    const int x = int(sousin_panel()->x) + r.x + r.w / 2, y = int(sousin_panel()->y) + r.y + r.h / 2;
    move(x, y);
    down(x, y);
    up(x, y);
    post(WM_USER, 0, 0);
    drain();
    EXPECT_EQ(gm->h.adv_turn, 7);
    EXPECT_EQ(text_of(sousin_panel()->table[SS_T].sprite), "7");
}

TEST_F(Menu, PopupsOpenBelowTheirRowAndCarryOutTheChoice)
{
    // Information: right-aligned to the row, entries by number.
    menu_click(SM_INFO);
    popup* p = soumenu_popup();
    ASSERT_NE(p, nullptr);
    const soumenu_place info = soumenu_row_place(SM_INFO);
    EXPECT_EQ(p->pnl->x, 627 + info.x + info.w - SOUMENU_POP_W);
    EXPECT_EQ(p->pnl->y, 64 + info.y + info.h);
    EXPECT_EQ(p->pnl->h, 227);
    EXPECT_EQ(p->rows, 7);
    // The row shows its pressed face (x 169 × 2 + 87) while its popup is open.
    EXPECT_EQ(soumenu_panel()->table[SM_INFO].sprite->src.left, 2 * 169 + 87);
    click_in(p->pnl, soumenu_place{11, 11 + 30 * 2, 136, 24});
    EXPECT_EQ(soumenu_popup(), nullptr);
    EXPECT_EQ(soumenu_panel()->table[SM_INFO].sprite->src.left, 87);
    // Each list opens one above the row and is closed before the next choice (its border takes
    // every click outside it).
    ASSERT_NE(bslist_win(), nullptr);
    EXPECT_EQ(bslist_win()->pnl->priority, 121);
    infolist_close_all();
    gm->h.side = 1;
    choose(SM_INFO, 4);
    ASSERT_NE(shlist_win(), nullptr);
    EXPECT_EQ(shlist_side, 1);
    lw_close(shlist_win());
    choose(SM_INFO, 1);
    ASSERT_NE(objlist_win(), nullptr);
    infolist_close_all();
    choose(SM_INFO, 6);
    ASSERT_NE(weapon_list_win(), nullptr);
    EXPECT_EQ(weapon_list_win()->pnl->priority, 121);
    weapon_list_close();

    // Map: left-aligned; each choice redraws the map.
    menu_click(SM_MAP);
    ASSERT_NE(soumenu_popup(), nullptr);
    EXPECT_EQ(soumenu_popup()->pnl->x, 627 + 7);
    // Layers and labels: the HQ panel's own toggles.
    gm->h.option[9] = 1;
    gm->h.option[10] = 0;
    gm->h.weat_disp = 0;
    gm->h.srch_disp = 1;
    gm->h.name_mode = 1;
    click_in(soumenu_popup()->pnl, soumenu_place{11, 11 + 30 * 1, 136, 24});
    EXPECT_EQ(gm->h.weat_disp, 1);
    EXPECT_EQ(gm->h.srch_disp, 0) << "the search option is off";
    choose(SM_MAP, 2);
    EXPECT_EQ(gm->h.name_mode, 2);
    gm->h.map_disp_mode = 3;
    choose(SM_MAP, 0);
    EXPECT_EQ(gm->h.map_disp_mode, 0);

    // A click outside cancels: nothing is carried out.
    menu_click(SM_MAP);
    ASSERT_NE(soumenu_popup(), nullptr);
    click(20, 580);
    drain();
    EXPECT_EQ(soumenu_popup(), nullptr);
    EXPECT_EQ(gm->h.map_disp_mode, 0);
    EXPECT_EQ(gm->h.weat_disp, 1);
    EXPECT_EQ(gm->h.name_mode, 2);
}

TEST_F(Menu, NextDisplayModeCycle)
{
    const int plain[6] = {1, 2, 3, 0, 0, 0};
    const int dev[6] = {1, 2, 3, 4, 0, 0};
    for (int m = 0; m < 6; ++m) {
        EXPECT_EQ(next_disp_mode(m, 0), plain[m]) << m;
        EXPECT_EQ(next_disp_mode(m, 1), dev[m]) << m;
    }
}

TEST_F(Menu, CommandPopupOpensTheOptionsScreen)
{
    choose(SM_COMMAND, 5);
    // Centred in the 800 x 600 view, one priority above the row.
    ASSERT_NE(options_panel(), nullptr);
    EXPECT_EQ(options_panel()->priority, 121);
    EXPECT_EQ(int(options_panel()->x), 125);
    EXPECT_EQ(int(options_panel()->y), -32);
    options_close();
}

TEST_F(Menu, CommandPopupOpensPlantsDevelopmentAndDocks)
{
    gm->h.side = 0;
    // Development: the modeless window of the navy tab.
    choose(SM_COMMAND, 2);
    ASSERT_NE(acdv_panel(), nullptr);
    EXPECT_EQ(acdv_panel()->h, 580.0f);
    acdv_close();
    // Plants and docks without a friendly base answer with their notices.
    for (acplant& p : gm->ac_pnt) p.bs = 255;
    for (ship_doc& d : gm->doc_jap) d.bs = 255;
    least_popups().clear();
    choose(SM_COMMAND, 1);
    choose(SM_COMMAND, 3);
    ASSERT_EQ(least_popups().size(), 2u);
    EXPECT_EQ(least_popups()[0].no, 42);
    EXPECT_EQ(least_popups()[1].no, 41);
    EXPECT_EQ(dock_panel(), nullptr);
}

TEST_F(Menu, OverviewRowRemembersItsEntryUntilPressed)
{
    // The remembered entry is bound to the row: it opens its screen at the moment of the choice.
    choose(SM_OVERVIEW, 1);
    dlg_frame* d = warend_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->pnl->priority, 112);
    // "No" closes the dialog and nothing more happens.
    const gj_place no = warend_button(2);
    click_in(d->pnl, soumenu_place{no.x, no.y, no.w, no.h});
    EXPECT_EQ(warend_dialog(), nullptr);
    ASSERT_NE(gm, nullptr);
    choose(SM_OVERVIEW, 0);
    ASSERT_NE(gaijyou_panel(), nullptr);
    EXPECT_EQ(gaijyou_panel()->priority, 121);
    const gj_place close = gaijyou_close_place();
    click_in(gaijyou_panel(), soumenu_place{close.x, close.y, close.w, close.h});
    EXPECT_EQ(gaijyou_panel(), nullptr);
    // Popup left-aligned, 77 high; a cancelled popup opens nothing.
    menu_click(SM_OVERVIEW);
    ASSERT_NE(soumenu_popup(), nullptr);
    EXPECT_EQ(soumenu_popup()->pnl->x, 627 + 7);
    EXPECT_EQ(soumenu_popup()->pnl->h, 77);
    click(20, 580);
    drain();
    EXPECT_EQ(soumenu_popup(), nullptr);
    EXPECT_EQ(gaijyou_panel(), nullptr);
    EXPECT_EQ(warend_dialog(), nullptr);
}

class Quit : public Menu {
protected:
    void SetUp() override
    {
        Menu::SetUp();
        asked.clear();
        slot_answer = -1;
        old_hook_ = set_slot_dlg_hook([](int priority, int mode) {
            asked.push_back({priority, mode});
            return slot_answer;
        });
        // Saves land in a folder of this test's own.
        home_ = fs::current_path();
        dir_ = home_ / ("quit_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(home_);
        std::error_code ec;
        fs::permissions(dir_ / "save", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
        set_slot_dlg_hook(old_hook_);
        Menu::TearDown();
    }
    // The quit question's text and its yes (left) and no (right) buttons of style 2.
    void answer(bool yes)
    {
        dlg_frame* d = env_abort_dialog();
        ASSERT_NE(d, nullptr);
        click(d->pnl->x + (yes ? 8 : 280) + 52, d->pnl->y + 64 + 16);
        drain();
    }
    struct request {
        int priority, mode;
    };
    static inline std::vector<request> asked;
    static inline int slot_answer = -1;
    fs::path home_, dir_;
    slot_dlg_hook old_hook_ = nullptr;
};

TEST_F(Quit, AsksAndNoChangesNothing)
{
    choose(SM_COMMAND, 0);
    dlg_frame* d = env_abort_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->text, "中断しますか？");
    EXPECT_EQ(d->priority, soumenu_panel()->table[SM_COMMAND].sprite->priority + 20);
    answer(false);
    EXPECT_EQ(env_abort_dialog(), nullptr);
    EXPECT_EQ(turn_calls("scenario_ending"), 0);
    EXPECT_NE(soumenu_panel(), nullptr);
}

TEST_F(Quit, UnchangedGameAsksForNoSlot)
{
    choose(SM_COMMAND, 0);
    answer(true);
    EXPECT_EQ(env_abort_dialog(), nullptr);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(turn_calls("scenario_ending"), 1);
    EXPECT_EQ(ending_no, -1);
}

TEST_F(Quit, ChangedGameAsksForASlot)
{
    gm->h.turn += 1;
    ASSERT_NE(gm_change_hash(gm), gm_start_hash);
    choose(SM_COMMAND, 0);
    answer(true);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].priority, 200);
    EXPECT_EQ(asked[0].mode, 1);
    // No slot chosen: nothing is saved, the ending still runs.
    EXPECT_FALSE(fs::exists("save"));
    EXPECT_EQ(turn_calls("scenario_ending"), 1);
}

TEST_F(Quit, ChangedGameIsSavedIntoTheChosenSlotAndKeptAsUnchanged)
{
    gm->h.turn += 1;
    slot_answer = 7;
    choose(SM_COMMAND, 0);
    answer(true);
    ASSERT_TRUE(fs::exists("save/save07.bin"));
    EXPECT_EQ(fs::file_size("save/save07.bin"), uint32_t(gm->h.file_size));
    EXPECT_EQ(gm_start_hash, gm_change_hash(gm));
    EXPECT_EQ(turn_calls("scenario_ending"), 1);
}

TEST_F(Quit, AFailedSaveIsToldAndTheEndingStillRuns)
{
    gm->h.turn += 1;
    slot_answer = 7;
    const uint32_t before = gm_start_hash;
    std::ofstream("save") << "a file where the folder goes";
    const msg_dlg_hook real = set_msg_dlg_hook(popup_answer_detail::answer);
    popup_answer_detail::popups.clear();
    LogCapture log;
    choose(SM_COMMAND, 0);
    answer(true);
    set_msg_dlg_hook(real);
    EXPECT_TRUE(log.has("!env_abort: slot 7 data save error!\n"));
    ASSERT_EQ(popup_answer_detail::popups.size(), 1u);
    EXPECT_EQ(popup_answer_detail::popups[0].text, "セーブに失敗しました。");
    EXPECT_EQ(gm_start_hash, before);
    EXPECT_EQ(turn_calls("scenario_ending"), 1);
}

TEST_F(Quit, DeveloperEndingChoiceGivesTheEndingClass)
{
    const int want[4] = {-1, 0, 1, 5};
    for (int c = -1; c <= 2; ++c) EXPECT_EQ(ending_class(c), want[c + 1]);
    g_developer_mode = 1;
    gm->h.turn += 1;  // a chosen ending never offers a save
    choose(SM_COMMAND, 0);
    env_abort_choice = 2;
    answer(true);
    EXPECT_EQ(ending_no, 5);
    EXPECT_TRUE(asked.empty());
    ending_no = -1;
}

TEST_F(Quit, DeveloperClickOnTheTextTypesTheEndingNumber)
{
    g_developer_mode = 1;
    choose(SM_COMMAND, 0);
    dlg_frame* d = env_abort_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(env_abort_choice, -1);
    // The keypad opened by the click gets 9 (out of 0-2, refused), then 1 and Enter.
    uitest::g_on_user = [&](WPARAM) {
        post(WM_CHAR, '9', 0);
        post(WM_CHAR, '1', 0);
        post(WM_CHAR, 13, 0);
    };
    const int x = int(d->pnl->x) + 196, y = int(d->pnl->y) + 28;
    move(x, y);
    down(x, y);
    up(x, y);
    post(WM_USER, 0, 0);
    drain();
    EXPECT_EQ(env_abort_choice, 1);
    answer(true);
    EXPECT_EQ(ending_no, 1);
    ending_no = -1;
}

TEST_F(Quit, HidingTheMenuClosesTheQuestion)
{
    choose(SM_COMMAND, 0);
    ASSERT_NE(env_abort_dialog(), nullptr);
    soumenu_suspend();
    EXPECT_EQ(env_abort_dialog(), nullptr);
    soumenu_restore(1);
    // A press forgets the bound quit entry: choosing another entry asks nothing.
    choose(SM_COMMAND, 2);
    EXPECT_EQ(env_abort_dialog(), nullptr);
    acdv_close();
}

}  // namespace
