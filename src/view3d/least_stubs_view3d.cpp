#include "view3d/least_stubs_view3d.h"

#include "view3d/d3obj.h"

LRESULT d3btl_wndproc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void d3btl_end() {}

// No ground scene yet: a land battle has bare surroundings.
d3obj* ground_scene_make() { return nullptr; }

// No weapon models yet: a bomb or torpedo of the type and size is not made.
d3obj* arms_bomb(int, float, uint32_t) { return nullptr; }
