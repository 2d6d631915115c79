#include "view3d/d3obj.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/main_wnd.h"
#include "engine/config.h"
#include "engine/d3d_init.h"

namespace {
d3obj_mode g_mode = D3OBJ_MODE_NONE;
bool g_init = false;
int g_tex_format = 26;
int g_filter = 3;
DWORD g_clock = 0;
DWORD g_last = timeGetTime();  // stamped before the entry function runs
DWORD g_frame_ms = 0;
bool g_paused = false;
bool g_user1 = false;
char g_debug[1024] = "";
char g_drawn[2048] = "";
}  // namespace

void d3obj::init()
{
    static const int formats[] = {26, 21, 0x31545844};  // A4R4G4B4, A8R8G8B8, DXT1
    static const int filters[] = {2, 5, 3, 0x80004};    // point, box, linear, triangle with dithering
    int f = g_config[CFG_FORMAT], m = g_config[CFG_FILTER];
    g_tex_format = formats[f >= 0 && f < 3 ? f : 0];
    g_filter = filters[m >= 0 && m < 4 ? m : 2];
    g_init = true;
}

void d3obj::uninit() { g_init = false; }

LRESULT d3obj::wnd_hook(HWND, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_TIMER && wp == 666) {
        DWORD now = timeGetTime();
        g_frame_ms = now - g_last;
        g_last = now;
        if (!g_paused) g_clock += g_frame_ms;
    } else if (msg == WM_USER + 1) {
        g_user1 = true;
    }
    return 0;
}

void d3obj::draw_debug_text(int info)
{
    if (info) {
        int n = std::snprintf(g_drawn, sizeof g_drawn, "fps:%3.3f VRAM使用量%1.0fMB [MAX:%1.0fMB]\n",
                              static_cast<double>(GetFps()), 0.0, 0.0);
        if (n > 0 && static_cast<size_t>(n) < sizeof g_drawn)
            std::snprintf(g_drawn + n, sizeof g_drawn - n, "%s", g_debug);
    }
    g_debug[0] = 0;
}

float d3obj::frame_sec() { return static_cast<float>(g_frame_ms) * 0.001f; }
d3obj_mode d3obj::mode() { return g_mode; }
void d3obj::set_mode(d3obj_mode m) { g_mode = m; }
bool d3obj::initialized() { return g_init; }
int d3obj::texture_format() { return g_tex_format; }
int d3obj::image_filter() { return g_filter; }
DWORD d3obj::clock_ms() { return g_clock; }
void d3obj::set_clock_paused(bool paused) { g_paused = paused; }
bool d3obj::user1_flag() { return g_user1; }
const char* d3obj::last_debug_text() { return g_drawn; }

void d3obj::debug_printf(const char* format, ...)
{
    size_t used = std::strlen(g_debug);
    if (used >= sizeof g_debug - 1) return;
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(g_debug + used, sizeof g_debug - used, format, ap);
    va_end(ap);
}
