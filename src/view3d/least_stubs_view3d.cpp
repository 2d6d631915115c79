#include "view3d/least_stubs_view3d.h"

#include "view3d/d3obj.h"

// No weather primitive or render targets exist yet: nothing to set up or release.
void weatherfx_init() {}
void weatherfx_uninit() {}
void weatherfx_draw(d3obj*, float) {}
void create_rtset(uint32_t) {}
void free_rtset() {}
LRESULT d3btl_wndproc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void d3btl_end() {}

// Fixed-function drawing only: the shaders' constants are never loaded.
void d3obj::vsc_basic(void*) {}
void d3obj::vsc_skinned(void*) {}
void d3obj::vsc_wave(void*) {}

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

// The passes of the frame are not built: the layers are drawn in the draw order, one plain pass.
void d3obj::draw_all(uint32_t passes, int)
{
    const int* order = get_draw_order();
    for (int i = 0; i < 256 && order[i]; ++i) {
        int l = order[i];
        if (l == D3OBJ_PICK_LAYER || l < 0 || l >= D3OBJ_LAYERS) continue;
        for (d3obj* o = layer_head(l); o; o = o->next) draw(o, passes);
    }
}
