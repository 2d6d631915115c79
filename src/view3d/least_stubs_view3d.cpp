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

// No ground scene yet: a land battle has bare surroundings.
d3obj* ground_scene_make() { return nullptr; }

// No weapon models yet: the object has none (it stays invisible and keeps its slot); one line is
// logged the first time.
d3obj* arms_load(int type, int number, float scale, uint32_t flags, bool preview)
{
    static bool logged = false;
    if (!logged) LogPrintf(" arms_load: no model of type %d number %d\n", type, number);
    logged = true;
    const int layer = preview ? 0 : d3obj::get_mode() == D3OBJ_MODE_MAP ? 6 : 7;
    auto* o = new d3obj(layer, D3OBJ_OMO, nullptr, scale, 1, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 3, 1, 1, 1,
                        1, flags | 0x2000003u | 0x80000u, 0);
    o->set_blend_mode(1);
    return o;
}

// No army colours yet: the light shade white, the others black.
ColorF* nation_color(ColorF* out, int, int shade)
{
    if (shade == 0) out->Set(1, 1, 1, 1);
    else out->Set(0, 0, 0, 1);
    return out;
}

// No weapon models yet: a bomb or torpedo of the type and size is not made.
d3obj* arms_bomb(int, float, uint32_t) { return nullptr; }
