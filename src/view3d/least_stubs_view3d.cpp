#include "view3d/least_stubs_view3d.h"

#include <algorithm>

#include "battle/btl.h"
#include "engine/dlog.h"
#include "view3d/d3ai.h"
#include "view3d/d3btl.h"
#include "view3d/d3obj.h"
#include "view3d/d3side.h"
#include "battle/btl_land.h"


bool least_battle_screens = false;

// No order window: side 0's groups take the battle AI's commands and targets at once.
void d3hud_round_start() {}
int d3hud_current_group() { return 0; }
void d3hud_open_orders()
{
    if (btl_w.cam_lock) return;   // a rebuild shows the window again, it gives no orders
    const int kind = d3btl_kind(nullptr);
    int* t = d3ai_targets(kind, 0);
    int* c = d3ai_commands(kind, t, 0);
    btl_cam_set_mode(1);
    d3btl_round(c, t);
    delete[] t;
    delete[] c;
}
void d3hud_close_orders() {}
void d3hud_draw() {}
void d3hud_close() {}

// No report windows: the report shows for one tick, then its OK judges the round. Land combat
// has no retreat list yet: after its rounds both sides settle it as an unseen battle does.
namespace {
bool g_report_open = false;
}
void d3rep_open()
{
    if (btl_w.cam_lock) return;
    if (btl_w.cam_mode == 0) {
        btl_cam_set_flag(0);
        return;
    }
    if (!g_report_open) {
        g_report_open = true;
        d3btl_redraw();
        return;
    }
    g_report_open = false;
    bool over = d3btl_judge(0, 0);
    if (btl_w.kind == BTL_MM && (over || btl_w.round >= std::max<int>(1, btl_w.rounds))) {
        btl_cu_retreat(0, nullptr, 1);
        btl_cu_retreat(1, nullptr, 1);
        over = true;
    }
    btl_cam_set_mode(over ? 3 : 0);
}
void d3rep_close() { g_report_open = false; }
void d3rep_forget() { g_report_open = false; }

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
