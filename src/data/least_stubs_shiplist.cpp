#include "data/least_stubs_shiplist.h"

#include "data/accessors.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "ui/msgbox.h"

#include <deque>

namespace {

std::vector<least_popup> g_popups;
std::vector<std::string> g_questions;
std::deque<int> g_answers;

// Answers message boxes for tests: yes/no questions from the script (then 0, consent), every
// other box recorded as a popup and confirmed.
int least_answer(int style, const char* text)
{
    if (style == 2) {
        g_questions.push_back(text ? text : "");
        int a = 0;
        if (!g_answers.empty()) {
            a = g_answers.front();
            g_answers.pop_front();
        }
        return a == 0 ? 1 : a == 6 ? 2 : 0;
    }
    g_popups.push_back({-1, text ? text : ""});
    return 1;
}

// Captions of the narrations these operations ask for; the others show their number.
const char* caption(int no)
{
    switch (no) {
    case 15: return "現在敵軍が占領中です";
    case 23: return "港に入りきりません";
    case 39: return "根拠地の重油が足りません";
    case 40: return "根拠地の物資が不足しています";
    default: return "";
    }
}

}  // namespace

std::vector<least_popup>& least_popups()
{
    msg_set_answer_hook(least_answer);
    return g_popups;
}

std::vector<std::string>& least_questions()
{
    msg_set_answer_hook(least_answer);
    return g_questions;
}

void least_yesno_script(std::vector<int> answers)
{
    msg_set_answer_hook(least_answer);
    g_answers.assign(answers.begin(), answers.end());
}

int ac_loads_num(const ac_load* loads)
{
    if (!loads) return 0;
    int sum = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (loads[i].type == -1) continue;
        for (int16_t v : loads[i].num) sum += v;
    }
    return sum;
}

int na_msg(int no, const char* text)
{
    if (no < 0 || no > 70) {
        LogPrintf("!na_msg: 無効なナレーション番号 %d\n", no);
        return 0;
    }
    g_popups.push_back({no, text ? text : caption(no)});
    return 1;
}


void tf_scout_reset(int, int) {}
