#include "map/least_stubs_mapui.h"

#include "engine/main_wnd.h"
#include "gmdata.h"

namespace {
std::vector<std::string> g_calls;

void rec(std::string s) { g_calls.push_back(std::move(s)); }
}  // namespace

std::vector<std::string>& least_mapui_calls() { return g_calls; }

int debug_panel_x = -270, debug_panel_y = -270;
void debug_panel_open() { rec("debug_panel_open"); }
void debug_panel_close() { rec("debug_panel_close"); }

int weapon_open(int priority) { rec("weapon_open " + std::to_string(priority)); return 0; }
int env_open(int priority, int x, int y)
{
    rec("env_open " + std::to_string(priority) + " " + std::to_string(x) + " " + std::to_string(y));
    return 0;
}
