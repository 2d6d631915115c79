// Message boxes and narrations asked for by code under test: every request is recorded and
// answered at once, yes/no questions from a script (then 0, consent), so no test waits for a
// player. Reading any of these installs the answer for the test program.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/msgbox.h"
#include "ui/na_msg.h"

struct popup_request {
    int no;            // narration number, -1 for a message box
    std::string text;  // what it shows: the given text, else the narration's caption
};

namespace popup_answer_detail {
inline std::vector<popup_request> popups;
inline std::vector<std::string> questions;
inline std::deque<int> answers;
inline std::deque<int> choices;

// msg_dlg's results: 1 the left button (yes, msg_yesno 0), 2 the right one (no, 6), 0 quit (-1).
inline int answer(const msg_request& req)
{
    if (req.content == na_msg_cb) {
        const na_state& na = na_msg_state();
        popups.push_back({na.no, na.caption ? na.caption : ""});
        return 1;
    }
    if (req.style == 2) {
        questions.push_back(req.text ? req.text : "");
        int a = 0;
        if (!answers.empty()) {
            a = answers.front();
            answers.pop_front();
        }
        return a == 0 ? 1 : a == 6 ? 2 : 0;
    }
    popups.push_back({-1, req.text ? req.text : ""});
    if (req.style >= 3 && !choices.empty()) {
        const int c = choices.front();
        choices.pop_front();
        return c;
    }
    return 1;
}

inline void install() { set_msg_dlg_hook(answer); }
}  // namespace popup_answer_detail

inline std::vector<popup_request>& least_popups()
{
    popup_answer_detail::install();
    return popup_answer_detail::popups;
}
inline std::vector<popup_request>& test_popups() { return least_popups(); }

inline std::vector<std::string>& least_questions()
{
    popup_answer_detail::install();
    return popup_answer_detail::questions;
}

// Answers of the next yes/no questions as msg_yesno returns them.
inline void least_yesno_script(std::vector<int> answers)
{
    popup_answer_detail::install();
    popup_answer_detail::answers.assign(answers.begin(), answers.end());
}

// Buttons chosen in the next boxes of three or more buttons (their values), then the first.
inline void least_choice_script(std::vector<int> values)
{
    popup_answer_detail::install();
    popup_answer_detail::choices.assign(values.begin(), values.end());
}
