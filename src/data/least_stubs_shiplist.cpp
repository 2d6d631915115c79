#include "data/least_stubs_shiplist.h"

#include "data/accessors.h"
#include "data/shiplist.h"
#include "engine/dlog.h"

namespace {

std::vector<least_popup> g_popups;
int g_center_waits = 0;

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

std::vector<least_popup>& least_popups() { return g_popups; }
int least_center_waits() { return g_center_waits; }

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

int msg_ok(const char* text)
{
    g_popups.push_back({-1, text ? text : ""});
    return 1;
}

void map_center_wait(int, int) { ++g_center_waits; }

void tf_scout_reset(int, int) {}
