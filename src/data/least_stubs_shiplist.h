// Least forms of services these data-control operations call whose own modules are not built yet:
// the narration and message popups, scout recall and the aircraft-load sum.
// Each popup request is recorded so that tests can see what was asked.
#pragma once

#include <string>
#include <vector>

#include "ac_load.h"
#include "ui/msgbox.h"

int ac_loads_num(const ac_load* loads);
int na_msg(int no, const char* text);
void tf_scout_reset(int side, int tf);

struct least_popup {
    int no;            // narration number, -1 for a message box
    std::string text;  // the caption shown (the given text, else the table's caption)
};
// Reading these makes every message box answer at once (tests only).
std::vector<least_popup>& least_popups();
std::vector<std::string>& least_questions();
// Answers of the next yes/no questions as msg_yesno returns them (then 0, consent).
void least_yesno_script(std::vector<int> answers);
