// The screens a turn opens by itself are recorded with the turn engine's other calls and answered
// at once, so that no test of the turn waits for a player.
#include <string>

#include "command/turn_screens.h"
#include "map/map_view.h"
#include "view3d/map3d.h"
#include <functional>
#include <vector>
#include "ai/think_turn.h"
#include "turn/scout.h"
#include "turn/ac_move.h"
#include "turn/fleet.h"
#include "turn/attack_orders.h"
#include "ai/trans_think.h"
#include "map/gaijyou.h"
#include "turn/phase_base.h"
#include "map/soumenu.h"
#include "map/tmpie.h"
#include "map/debug_panel.h"
#include "map/scnop.h"
#include "ui/msgpump.h"
#include "ui/msgbox.h"
#include "tests/support/call_record.h"

namespace {
int answer(const char* name, int a, int b)
{
    const std::string call = std::string(name) + " " + std::to_string(a) + " " + std::to_string(b);
    turn_calls().push_back(call);
    if (turn_call_hook) turn_call_hook(call);
    return 1;
}
const bool installed = (set_turn_screen_hook(answer), true);
}  // namespace
