// Least forms of what other components provide; each is replaced by the component's own.
#include "engine/least_stubs_engcore.h"

void calc_screen_layout() {}
void cursor_init() {}
void cursor_release() {}
void arms_view_release_all() {}
namespace d3obj {
void init() {}
void uninit() {}
}  // namespace d3obj
namespace spr {
void init() {}
void uninit() {}
}  // namespace spr
void btl_view_reset(int) {}

uint32_t GetScreenWidth() { return 1024; }
uint32_t GetScreenHeight() { return 768; }

int config_get(int index)
{
    switch (index) {
    case kConfigHard: return 0;
    case kConfigAdapter: return 0;
    case kConfigWindowMode: return 2;
    default: return 0;
    }
}

namespace {
C3D* g_main_device = nullptr;
}
C3D* get_main_device() { return g_main_device; }
void set_main_device(C3D* device) { g_main_device = device; }

BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM) { return 1; }

