/*
 * Appends the name of a called service to one shared list, then passes that name to the hook if
 * one is set.
 */
#include "turn/least_stubs_turn.h"

#include "engine/dlog.h"
#include "gmdata.h"
#include "platform/win.h"

namespace {
std::vector<std::string> g_calls;

void rec(std::string name)
{
    g_calls.push_back(name);
    if (least_turn_hook) least_turn_hook(name);
}
}  // namespace

std::vector<std::string>& least_turn_calls() { return g_calls; }
std::function<void(const std::string&)> least_turn_hook;

void sf_phase() { rec("sf_phase"); }

void bs_sighting_pass() { rec("bs_sighting_pass"); }





