// Message boxes and narrations asked for by the data operations under test: every request is
// recorded and answered at once (OK), so no test waits for a player.
#pragma once

#include <string>
#include <vector>

struct popup_request {
    int no;            // narration number, -1 for a message box
    std::string text;  // what it shows: the given text, else the narration's caption
};
std::vector<popup_request>& test_popups();
