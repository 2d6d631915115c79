// The window procedure, the timer callback, the frame and the screen layout.
#pragma once

#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "platform/win.h"

class C3D;
class CIme;

LRESULT main_wnd_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
void timer_proc(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2);
void draw_frame();
void wnd_on_create(HWND wnd);
void wnd_on_destroy();
void cursor_init();
// 1 when the message is fully handled.
int cursor_proc(UINT msg, WPARAM wp, LPARAM lp);
void cursor_release();
intptr_t version_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);


// The handlers every message passes before the procedure's own, in this order.
struct WndHooks {
    int (*cursor)(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT (*spr_dispatch)(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT (*d3_hook)(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    // Non-zero when consumed; the program's hook asks the input-method object when it exists.
    int (*ime)(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    void (*run_start)();
    // The developer key M (null: nothing).
    int (*devpanel)();
};
extern WndHooks g_wnd_hooks;
// The handlers the program uses.
WndHooks default_wnd_hooks();

extern int g_developer_switch;
extern int g_d3btl_active;
extern int g_dev_info;

int in_timer_flag();
void set_in_timer_flag(int v);
// Clears the timer's started bit and accumulators (666 back to 16).
void timer_reset();
int cursor_mode();
