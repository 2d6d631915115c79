#include "view3d/least_stubs_view3d.h"

#include <algorithm>

#include "battle/btl.h"
#include "engine/dlog.h"
#include "view3d/d3ai.h"
#include "view3d/d3btl.h"
#include "view3d/d3obj.h"
#include "view3d/d3side.h"
#include "battle/btl_land.h"


// No land-combat answers yet for the reports: a side holds its strength, nothing retreats.
int rep_road_class(int) { return -1; }
int rep_retreat_choice(spr*) { return -1; }
void rep_retreat_close(spr** list) { *list = nullptr; }
bool rep_land_settled()
{
    if (btl_w.kind != BTL_MM || btl_w.round < std::max<int>(1, btl_w.rounds)) return false;
    btl_cu_retreat(0, nullptr, 1);
    btl_cu_retreat(1, nullptr, 1);
    return true;
}
