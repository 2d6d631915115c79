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
void ac_move() { rec("ac_move"); }
void cu_exec_all(int first, int side) { rec("cu_exec_all " + std::to_string(first) + " " + std::to_string(side)); }
void trans_think_entry() { rec("trans_think_entry"); }

void phase_base_step() { rec("phase_base_step"); }
void bs_sighting_pass() { rec("bs_sighting_pass"); }



int think_skip = 0;


