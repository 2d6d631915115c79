#include "engine/least_stubs.h"

#include "engine/dlog.h"

int InitDirectGraphics()
{
    LogPrintf("==============================================\n[[InitDirectGraphics]]\n\n");
    return 0;
}

void UninitDirectGraphics()
{
    LogPrintf("==============================================\n[[UninitDirectGraphics]]\n\n");
}

float GetFps() { return 0.0f; }

// The defaults: 1024 x 768, full screen by the device, the device's cursor.
int g_config[CFG_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 1, 0, 1, 2, 1};

namespace {
void (*g_reset_hook)(int) = nullptr;
int g_timer_step = 0;
}  // namespace

bool config_file(int)
{
    log_set_verbose(0);
    return true;
}

void config_set_reset_hook(void (*hook)(int)) { g_reset_hook = hook; }

void config_call_reset_hook()
{
    if (g_reset_hook) g_reset_hook(1);
}

void config_screen_open(int) {}

int CIme::HandleMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }

CIme* CreateIme(HWND)
{
    auto* ime = new CIme;
    ime->AddRef();
    return ime;
}

void spr::init() {}
void spr::uninit() {}
void change_rs() {}

LRESULT spr_dispatch_msg(HWND, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_TIMER && wp == 777) turn_tick();
    return 0;
}

void* cursor_sprite_create(const char*, int, int) { return nullptr; }
void cursor_sprite_move(void*, int, int) {}
void cursor_sprite_destroy(void*) {}

void game::start() { LogPrintf("game::start [%p]\n", static_cast<void*>(nullptr)); }
void game::end() {}
void title_start() {}

void turn_clear_timer_step() { g_timer_step = 0; }
void prog_run_start() {}
void turn_tick() { g_timer_step = 1; }

int map_show(int) { return 0; }
bool map_is_3d() { return false; }
void devpanel_toggle() {}
