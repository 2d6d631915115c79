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
void tec_proc() { rec("tec_proc"); }
void acdev_proc() { rec("acdev_proc"); }
void bs_resource_proc() { rec("bs_resource_proc"); }
void factory_proc() { rec("factory_proc"); }
void acplant_proc() { rec("acplant_proc"); }
void crew_train_proc() { rec("crew_train_proc"); }
void food_proc() { rec("food_proc"); }
void troop_proc() { rec("troop_proc"); }
void dock_proc() { rec("dock_proc"); }

int least_acplant_rest = 0;
int get_acplant_rest(int, int) { return least_acplant_rest; }
void acplant_open(int priority, int side) { rec("acplant_open " + std::to_string(priority) + " " + std::to_string(side)); }
int pilot_open(int priority, int flag)
{
    rec("pilot_open " + std::to_string(priority) + " " + std::to_string(flag));
    return 0;
}
void gaijyou_modal() { rec("gaijyou_modal"); }
void phase_base_step() { rec("phase_base_step"); }
void bs_sighting_pass() { rec("bs_sighting_pass"); }



int think_skip = 0;

void scenario_ending()
{
    rec("scenario_ending");
    LogPrintf("scenario_ending\n");
}

