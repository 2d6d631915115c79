#include "view3d/least_stubs_view3d.h"

#include "view3d/d3obj.h"

// No weather primitive exists yet: nothing to set up or release.
void weatherfx_init() {}
void weatherfx_uninit() {}
void weatherfx_draw(d3obj*, float) {}
LRESULT d3btl_wndproc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void d3btl_end() {}

// No ground scene yet: a land battle has bare surroundings.
d3obj* ground_scene_make() { return nullptr; }

// No unit actions yet.
void d3obj::run_action(d3obj*, uint32_t) {}

// Stops the model's motion; no unit actions yet.
int d3obj::set_motion(const char*, int, float, int count)
{
    if (kind != D3OBJ_OMO) return 0;
    if (ext) {
        ext->free_bombs();
        ext->sound = 0;
        ext->action_count = count;
        ext->action_code = -1;
    }
    return 0;
}
