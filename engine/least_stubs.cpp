#include "engine/least_stubs.h"

#include "engine/dlog.h"
#include "turn/turn.h"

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
    scn_end_check();
    return 0;
}

void* cursor_sprite_create(const char*, int, int) { return nullptr; }
void cursor_sprite_move(void*, int, int) {}
void cursor_sprite_destroy(void*) {}

void game::start() { LogPrintf("game::start [%p]\n", static_cast<void*>(nullptr)); }
void game::end() {}
void title_start() {}

int map_show(int) { return 0; }
bool map_is_3d() { return false; }
void devpanel_toggle() {}
