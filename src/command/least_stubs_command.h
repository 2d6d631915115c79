// Services of other components that the fleet and base windows call, in their least form until
// their own code takes their place: each screen records its call and answers "cancelled", the
// loading panels answer OK with nothing loaded.
#pragma once

#include <string>

#include "ac_load.h"
#include "srch_slot.h"
#include "ui/panel.h"
#include <vector>

// The calls made so far, each as its name and arguments.
std::vector<std::string>& least_command_calls();

// Crew transport of a group that can carry crews: 1 go ahead.
int afld_trans_pilot(int side, int af, int bs);
#include "data/air_group.h"

// The search-sector window over twelve search slots, owned by a control that gets the refresh
// event when a sector is chosen (state 1, its number in sector) or the window is cancelled (2).
struct scout_sel {
    panel* pnl = nullptr;
    spr* owner = nullptr;
    const srch_slot* slots = nullptr;
    int state = 0;
    int sector = -1;
    std::vector<ctrl_rec> rows;
    scout_sel(int priority, spr* owner, const srch_slot* slots);
    ~scout_sel();
    scout_sel(const scout_sel&) = delete;
    scout_sel& operator=(const scout_sel&) = delete;
    void set_state(int s);
    int get_sel_state() const { return state; }
};
void scout_sel_delete(scout_sel** holder);
