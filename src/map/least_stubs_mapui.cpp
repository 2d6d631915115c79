#include "map/least_stubs_mapui.h"

#include "engine/main_wnd.h"
#include "gmdata.h"

namespace {
std::vector<std::string> g_calls;

void rec(std::string s) { g_calls.push_back(std::move(s)); }
}  // namespace

std::vector<std::string>& least_mapui_calls() { return g_calls; }


int weapon_open(int priority) { rec("weapon_open " + std::to_string(priority)); return 0; }
