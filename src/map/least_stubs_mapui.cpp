/*
 * Keeps one shared call log and returns it by reference.
 */
#include "map/least_stubs_mapui.h"

#include "engine/main_wnd.h"
#include "gmdata.h"

namespace {
std::vector<std::string> g_calls;
}  // namespace

std::vector<std::string>& least_mapui_calls() { return g_calls; }


