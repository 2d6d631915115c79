/*
 * Runs the program from one window procedure. A 10 ms multimedia timer posts WM_TIMER 777, 666 and
 * 667; the procedure passes messages through the hooks, and 667 invalidates the window so that
 * WM_PAINT draws and presents a frame. WM_CREATE builds the main objects and WM_DESTROY releases
 * them. timer_proc runs on the timer's own thread and touches the window only by posting to it. A
 * failed Present hands the messages to the device recovery until the state is 0 again.
 */
#include "shell/wndproc.h"

#include <atomic>

#include "shell/app.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/cime.h"
#include "shell/devloss.h"
#include "engine/dlog.h"
#include "engine/datapath.h"
#include "engine/c3d.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/cfont.h"
#include "turn/game.h"
#include "map/debug_panel.h"
#include "map/map_view.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "ui/spr.h"
#include "turn/turn.h"
#include "view3d/d3btl.h"
#include "view3d/map3d.h"

int g_developer_switch = 0;
int g_dev_info = 0;

namespace {
UINT g_timer_id = 0;
// Read by the timer thread; a stale read costs at most one skipped or extra 666/667.
std::atomic<int> g_in_timer{0};
unsigned char g_shift = 0;
void* g_cursor_sprite = nullptr;

// Timer-thread state.
bool g_timer_started = false;
DWORD g_timer_last = 0;
// The head start of 16 puts 666 between the 667s: with 10 ms steps 666 is first posted after 20 ms
// (16 + 20 = 36 > 33) and 667 after 40 ms.
unsigned g_acc777 = 0, g_acc666 = 16, g_acc667 = 0;

int ime_hook(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    CIme* ime = main_ime();
    return ime ? ime->HandleMessage(wnd, msg, wp, lp) : 0;
}
}  // namespace

WndHooks default_wnd_hooks()
{
    return WndHooks{cursor_proc, spr_dispatch_msg, d3obj::wnd_hook, ime_hook, prog_run_start, debug_panel_toggle};
}
WndHooks g_wnd_hooks = default_wnd_hooks();

int in_timer_flag() { return g_in_timer; }
void set_in_timer_flag(int v) { g_in_timer = v; }
void timer_reset()
{
    g_timer_started = false;
    g_timer_last = 0;
    g_acc777 = 0;
    g_acc666 = 16;
    g_acc667 = 0;
}

void timer_proc(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    // Without this the first delta would be the whole time since the system started.
    if (!g_timer_started) {
        g_timer_started = true;
        g_timer_last = timeGetTime();
    }
    DWORD now = timeGetTime();
    // Unsigned arithmetic keeps the difference right when timeGetTime wraps to 0: from 5 ms before
    // the wrap to 5 ms after it gives 10.
    DWORD delta = now - g_timer_last;
    g_timer_last = now;
    HWND wnd = GetMainWindow();
    // The timer starts before wnd_on_create sets the main window, so early calls find none; their
    // time is not counted.
    if (!wnd) return;
    g_acc777 += delta;
    if (g_acc777 > 16) {
        PostMessageA(wnd, WM_TIMER, 777, 0);
        // The excess is dropped, not carried over: with 10 ms steps 777 comes every 20 ms and not
        // every 17.
        g_acc777 = 0;
    }
    // While the main thread handles a WM_TIMER this time is dropped, not deferred.
    if (g_in_timer) return;
    g_acc666 += delta;
    if (g_acc666 > 33) {
        PostMessageA(wnd, WM_TIMER, 666, 0);
        g_acc666 = 0;
    }
    g_acc667 += delta;
    if (g_acc667 > 33) {
        PostMessageA(wnd, WM_TIMER, 667, 0);
        g_acc667 = 0;
    }
}

int cursor_mode() { return g_config[CFG_CURSOR]; }

// Mode 0 shows a sprite and mode 1 a device cursor, which needs the main device to exist already;
// for other modes cursor_proc sets the system arrow.
void cursor_init()
{
    C3D* device = get_main_device();
    switch (cursor_mode()) {
    case 0:
        g_cursor_sprite = cursor_sprite_create("gra/cursor.tga", 32, 32);
        break;
    case 1:
        if (device) {
            DataPath path("gra/cursor.tga");
            if (path.get()) device->SetCursorImage(0, 0, path.get(), nullptr);
        }
        break;
    default:
        break;
    }
}

void cursor_release()
{
    if (g_cursor_sprite) {
        cursor_sprite_destroy(g_cursor_sprite);
        g_cursor_sprite = nullptr;
    }
}

int cursor_proc(UINT msg, WPARAM, LPARAM lp)
{
    C3D* device = get_main_device();
    switch (cursor_mode()) {
    case 0:
        if (msg == WM_SETCURSOR) {
            SetCursor(nullptr);
            ShowCursor(FALSE);
        }
        // lp holds the pointer position only for WM_MOUSEMOVE, so the system is asked for it;
        // timer and paint messages keep the sprite in place between moves.
        if (g_cursor_sprite && (msg == WM_TIMER || msg == WM_PAINT || msg == WM_MOUSEMOVE)) {
            POINT pt{};
            GetCursorPos(&pt);
            ScreenToClient(GetMainWindow(), &pt);
            cursor_sprite_move(g_cursor_sprite, pt.x, pt.y);
        }
        return msg == WM_SETCURSOR ? 1 : 0;
    case 1:
        if (!device) return msg == WM_SETCURSOR ? 1 : 0;
        if (msg == WM_MOUSEMOVE) {
            device->SetCursorPosition(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 1);
            return 0;
        }
        if (msg == WM_SETCURSOR) {
            SetCursor(nullptr);
            device->ShowCursor(1);
            return 1;
        }
        return 0;
    default:
        if (msg == WM_SETCURSOR) {
            SetCursor(LoadCursorArrow());
            ShowCursor(TRUE);
            return 1;
        }
        return 0;
    }
}

void wnd_on_create(HWND wnd)
{
    set_main_ime(CreateIme(wnd));
    SetMainWindow(wnd);
    g_developer_mode = g_debug_outline = g_developer_switch ? 1 : 0;
    const uint32_t flags = make_device_flags(g_config[CFG_WINMODE] != 2, false, g_config[CFG_HARD] == 1);
    set_main_device(CreateDevice3D(wnd, GetScreenWidth(), GetScreenHeight(), flags, 0, g_config[CFG_ADAPTER]));
    // WM_CREATE carries on after this return, and draw_frame leaves at once while there is no
    // device.
    if (!get_main_device()) return;  // the factory has logged the fatal line
    spr::init();
    debug_device_reset = reset_3d_device;
    cursor_init();
    d3obj::init();
}

void wnd_on_destroy()
{
    // The device's users go first, while the device still exists; the main pointer is then cleared
    // before the release.
    cursor_release();
    spr::uninit();
    d3obj::uninit();
    C3D* device = get_main_device();
    set_main_device(nullptr);
    SafeRelease(device);
    CIme* ime = main_ime();
    set_main_ime(nullptr);
    SafeRelease(ime);
}

void draw_frame()
{
    C3D* device = get_main_device();
    if (!device) return;
    device->BeginScene(3, ColorF(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    bool layers = true;
    // While d3btl_render returns 0 the battle view has the frame to itself. The first other result
    // clears g_d3btl_active, and the map is drawn in that same frame.
    if (g_d3btl_active && d3btl_render() == 0) layers = false;
    if (layers) {
        g_d3btl_active = 0;
        if (map_show(-1) && map_is_3d()) map3d_draw();
    }
    change_rs();
    d3obj::draw_debug_text(g_dev_info);
    device->EndScene();
    ++g_frame_count;
}

intptr_t version_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

LRESULT main_wnd_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (device_state() != 0) return device_lost_filter(wnd, msg, wp, lp);
    if (g_wnd_hooks.cursor(msg, wp, lp)) return 1;
    turn_clear_timer_step();
    // A message pumped inside a timer message overwrites this flag. Since 777 is posted regardless
    // of it and clears it when done, a modal loop goes on getting 666 and 667.
    g_in_timer = msg == WM_TIMER ? 1 : 0;
    g_wnd_hooks.spr_dispatch(wnd, msg, wp, lp);
    g_wnd_hooks.d3_hook(wnd, msg, wp, lp);
    if (g_wnd_hooks.ime(wnd, msg, wp, lp)) return 0;

    switch (msg) {
    case WM_CREATE:
        g_timer_id = timeSetEvent(10, 10, timer_proc, 0, TIME_PERIODIC);
        wnd_on_create(wnd);
        game::start();
        title_start();
        draw_frame();
        break;
    case WM_DESTROY:
        wnd_on_destroy();
        game::end();
        if (g_timer_id) timeKillEvent(g_timer_id);
        g_timer_id = 0;
        // Comes after timeKillEvent because timer_proc writes the same fields.
        timer_reset();
        ShowFatalMessage(nullptr, 0);
        SetMainWindow(nullptr);
        PostQuitMessage(0);
        break;
    case WM_PAINT:
        draw_frame();
        if (C3D* device = get_main_device(); device && device->Present(nullptr, nullptr) != 0) set_device_state(1);
        // Nothing here calls BeginPaint, so without this Windows would go on sending WM_PAINT.
        ValidateRect(wnd, nullptr);
        break;
    case WM_KEYDOWN:
        switch (LOWORD(wp)) {
        case VK_SHIFT:
        case VK_RSHIFT: g_shift = 1; break;
        case VK_ESCAPE:
            if (g_shift && g_developer_mode) DestroyWindow(wnd);
            break;
        case 'M':
            // Needs the start option in any case; with developer mode off, Shift as well.
            if (g_developer_switch && (g_developer_mode || g_shift) && g_wnd_hooks.devpanel) g_wnd_hooks.devpanel();
            break;
        default: break;
        }
        break;
    case WM_KEYUP:
        g_shift = 0;
        break;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 104: ShowDialog(103, 0, version_dlg_proc); break;
        case 105: DestroyWindow(wnd); break;
        case 32776: config_screen_open(500); break;
        default: return DefWindowProcA(wnd, msg, wp, lp);
        }
        break;
    case WM_TIMER:
        // Only marks the window: Windows merges pending paints, so late frames do not pile up.
        if (wp == 667) InvalidateRect(wnd, nullptr, FALSE);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
        break;
    case WM_POWERBROADCAST:
        if (wp == PBT_APMQUERYSUSPEND || wp == PBT_APMSUSPEND) {
            // From the next message on device_lost_filter answers, and the device is left alone
            // until a resume message turns 2 into 1.
            set_device_state(2);
            LogPrintf("サスペンドＯＮ\n");
        }
        break;
    default:
        return DefWindowProcA(wnd, msg, wp, lp);
    }
    // Messages given to DefWindowProcA have returned already and do not run the program step. The
    // timer flag is cleared after the step, so 666 and 667 stay held back while it runs.
    g_wnd_hooks.run_start();
    if (msg == WM_TIMER) g_in_timer = 0;
    return 0;
}
