// The save-slot dialog: slots 0-99 listed from their heads, ten a page, chosen by a click.
#pragma once

#include <cstddef>

constexpr int SLOT_DLG_W = 560, SLOT_DLG_H = 440;
constexpr int SLOT_PAGE_N = 10;
constexpr int SLOT_ROW_X = 16, SLOT_ROW_Y = 44, SLOT_ROW_W = 528, SLOT_ROW_H = 34;
constexpr int SLOT_BTN_Y = 396, SLOT_BTN_W = 104, SLOT_BTN_H = 32;
constexpr int SLOT_PREV_X = 16, SLOT_NEXT_X = 128, SLOT_CANCEL_X = 440;

enum slot_state { SLOT_EMPTY = 0, SLOT_USED = 1, SLOT_DAMAGED = 2 };

// The slot's line in the list and its state.
slot_state slot_line(int slot, char* out, size_t size);

// Modal choice of a slot: mode 1 to save (a used slot asks before it is overwritten), mode 0 to
// load (empty and damaged slots cannot be chosen). The slot 0-99, or -1 for none.
int select_save_slot(int priority, int mode);
// The dialog while it is open (null otherwise) and the first slot of its page.
struct panel;
panel* slot_dlg_panel();
int slot_dlg_page_first();

// Test seam: while a hook is set, select_save_slot hands the request to it and returns its answer,
// opening nothing. Returns the previous hook; null restores the dialog.
using slot_dlg_hook = int (*)(int priority, int mode);
slot_dlg_hook set_slot_dlg_hook(slot_dlg_hook hook);
