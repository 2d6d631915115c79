// The controls over the strategic map while the player commands: the toolbar with its three
// toggle buttons, the command menu with its five choice popups, the advance-time panel, the quit
// question, and the opening and closing of the main-screen panels.
#pragma once

struct panel;
struct popup;
struct spr;

// At game start: the toolbar, the developer panel when it was open, the stored states of the
// command menu and of the date indicator.
void mainscr_open();
// At game end: the date indicator and the command menu hidden, the toolbar and the developer
// panel closed.
void mainscr_close();

void toolbar_create();
void toolbar_close();

// 1 shows the command menu (created if absent), 0 hides it and the advance-time panel, negative
// re-applies the stored state; returns the previous state (0 without a game record).
int soumenu_disp(int state);
// Locks and hides the menu while phases run; returns the state before.
int soumenu_suspend();
// Unlocks and applies the state.
void soumenu_restore(int state);
// Set while phases run: the toolbar does not reopen the menu.
extern int soumenu_lock;

// The quit row's bound callback: asks "中断しますか？" and ends the game on yes.
int env_abort(spr* s, int event);

// The advance-time panel opened below the given corner (its top-right corner there), or closed.
void sousin_open(float right, float top);
void sousin_close();

// The display mode after mode in the map popup's cycle.
int next_disp_mode(int mode, int developer);
// value + step kept within 0..max.
int adv_step(int value, int step, int max);
// The ending class a developer ending choice gives (-1 plain quit).
int ending_class(int choice);

// The panels while they exist (null otherwise), the open popup and the quit question's state.
panel* toolbar_panel();
panel* soumenu_panel();
panel* sousin_panel();
popup* soumenu_popup();
struct dlg_frame;
dlg_frame* env_abort_dialog();
extern int env_abort_choice;

// Row numbers (user values) of the command menu and the advance-time panel.
enum soumenu_row : int { SM_CLOSE, SM_OVERVIEW, SM_INFO, SM_MAP, SM_COMMAND, SM_NONE, SM_ADVANCE };
enum sousin_row : int { SS_T_DEC, SS_T, SS_T_INC, SS_P_DEC, SS_P, SS_P_INC, SS_T_10, SS_T_5, SS_EXEC, SS_CANCEL };
// The place of a row in its panel.
struct soumenu_place {
    int x, y, w, h;
};
soumenu_place soumenu_row_place(int row);
soumenu_place sousin_row_place(int row);
// Toolbar button n's place.
soumenu_place toolbar_btn_place(int n);

constexpr int TOOLBAR_PRIORITY = 100, SOUMENU_PRIORITY = 110, SOUSIN_PRIORITY = 200;
constexpr int TOOLBAR_W = 495, TOOLBAR_H = 40;
constexpr int SOUMENU_W = 169, SOUMENU_H = 160;
constexpr int SOUSIN_W = 255, SOUSIN_H = 175;
constexpr int SOUMENU_POP_W = 159;
constexpr int CMD_CONFIG = 32776;
