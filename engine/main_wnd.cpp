/*
 * Keeps the window, device, input-method, screen and fatal-error state in file-level variables
 * that the rest of the program reaches through plain getters and setters. The pointers are stored
 * and handed back without being released here.
 */
#include "engine/main_wnd.h"

#include <atomic>
#include <cstdio>

#include "engine/config.h"

int g_frame_count = 0;

namespace {
// Read by the timer thread too.
std::atomic<HWND> g_main_wnd{nullptr};
int g_gui_app = 0;
unsigned g_bb_width = 1024;
unsigned g_bb_height = 768;
C3D* g_device = nullptr;
CIme* g_ime = nullptr;
ScreenLayout g_layout{1024, 768, 0, 0, 0, 1024, 768, 1024, 768};
char g_fatal_text[1024] = "";
unsigned char g_fatal_latch = 0;
}  // namespace

HWND GetMainWindow() { return g_main_wnd; }
void SetMainWindow(HWND wnd) { g_main_wnd = wnd; }
int IsGuiApp() { return g_gui_app; }
void SetGuiApp(int on) { g_gui_app = on; }
void SetScreenWidth(unsigned w) { g_bb_width = w; }
void SetScreenHeight(unsigned h) { g_bb_height = h; }
unsigned GetScreenWidth() { return g_bb_width; }
unsigned GetScreenHeight() { return g_bb_height; }
CIme* main_ime() { return g_ime; }
void set_main_ime(CIme* ime) { g_ime = ime; }
C3D* get_main_device() { return g_device; }
void set_main_device(C3D* device) { g_device = device; }
const ScreenLayout& screen_layout() { return g_layout; }

void set_screen_margin(int m)
{
    g_layout.margin = m;
    calc_screen_layout();
}

// A change of CFG_SCREEN reaches the layout only when this runs again. With the setting non-zero
// and a margin of 10, inner_width is 1004 and inner_right is 1014.
void calc_screen_layout()
{
    ScreenLayout& l = g_layout;
    l.width = g_config[CFG_SCREEN] ? 1024 : 800;
    l.height = g_config[CFG_SCREEN] ? 768 : 600;
    const int m = l.margin;
    l.inner_left = l.inner_top = m;
    l.inner_width = l.width - 2 * m;
    l.inner_height = l.height - 2 * m;
    l.inner_right = l.width - m;
    l.inner_bottom = l.height - m;
}

// The first caller since app_reset_fatal gets 0 and can so tell itself from later ones.
int SetFatalLatch()
{
    int prev = g_fatal_latch;
    g_fatal_latch = 1;
    return prev;
}

int GetFatalLatch() { return g_fatal_latch; }
// Null is kept as an empty text; longer text is cut to 1023 characters.
void SetFatalText(const char* text) { std::snprintf(g_fatal_text, sizeof g_fatal_text, "%s", text ? text : ""); }
const char* GetFatalText() { return g_fatal_text; }

void app_reset_fatal()
{
    g_fatal_latch = 0;
    g_fatal_text[0] = 0;
}
