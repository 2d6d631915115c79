// Least forms of services these data-control operations call whose own modules are not built yet:
// the narration popup, the map centring wait, scout recall, port space and the
// aircraft-load sum. Each popup request is recorded so that tests can see what was asked.
#pragma once

#include <string>
#include <vector>

#include "ac_load.h"

int ac_loads_num(const ac_load* loads);
int na_msg(int no, const char* text);
void map_center_wait(int x, int y);
void tf_scout_reset(int side, int tf);
int get_tf_anchor_size(int tf, int side);
int get_sf_anchor_size(int sf, int side);
int get_bs_anchor_use(int bs, int side);

struct least_popup {
    int no;            // narration number
    std::string text;  // the caption shown (the given text, else the table's caption)
};
std::vector<least_popup>& least_popups();
int least_center_waits();
