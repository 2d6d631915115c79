#include "view3d/least_stubs_view3d.h"

#include "engine/dlog.h"
#include "view3d/d3obj.h"

LRESULT d3btl_wndproc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void d3btl_end() {}

// No ground scene yet: a land battle has bare surroundings.
d3obj* ground_scene_make() { return nullptr; }

// No weapon models yet: the object has none (it stays invisible and keeps its slot); one line is
// logged the first time.
d3obj* arms_load(int type, int number, float scale, uint32_t flags, bool preview)
{
    static bool logged = false;
    if (!logged) LogPrintf("!arms_load: no model of type %d number %d\n", type, number);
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
