// The search-sector window: the 12 sectors of a base's or task force's search slots round a
// circle, each with its radius; the player picks one (result 1) or cancels (result 2). The owner
// control gets the refresh event and reads the result; the map shows every search sector while
// a window is open.
#pragma once

#include <vector>

#include "srch_slot.h"
#include "ui/panel.h"

constexpr int SCOUT_SEL_W = 380, SCOUT_SEL_H = 240;

struct scout_sel_place {
    int x, y, w, h;
};
// Sector k's button and its text, and the cancel button, within the window.
scout_sel_place scout_sel_button(int k);
scout_sel_place scout_sel_text(int k);
scout_sel_place scout_sel_cancel();

struct scout_sel {
    panel* pnl = nullptr;
    int state = 0;
    int sector = -1;   // the chosen sector, -1 none

    // Opens centred in the view (the screen's inner frame) with no sector chosen (-1) and result 0.
    scout_sel(int priority, spr* owner, const srch_slot* slots);
    ~scout_sel();
    scout_sel(const scout_sel&) = delete;
    scout_sel& operator=(const scout_sel&) = delete;

    // Sets the result and sends the owner the refresh event.
    void set_state(int st);
    int get_sel_state() const { return state; }
    int get_sel_sector() const { return sector; }
    panel* get_panel() const { return pnl; }

    // Control callbacks.
    static int sector_proc(spr* s, int event);
    static int text_proc(spr* s, int event);
    static int cancel_proc(spr* s, int event);

private:
    spr* owner_ = nullptr;
    srch_slot slots_[SRCH_SLOT_N]{};
    std::vector<ctrl_rec> rows_;
};

// Deletes the held window and clears the holder (null: nothing).
void scout_sel_delete(scout_sel** holder);

// Non-zero while a search-sector window is open: the map then shows all search sectors.
extern int srchwin_sector_on;
