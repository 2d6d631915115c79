/*
 * Keeps one caret for the whole program as plain state and draws nothing. A caller creates, shows
 * and moves it, and the frame asks whether it is lit. Hides are counted, so each needs its own
 * show, and blinking is worked out from the time since phase_start, without a timer.
 */
#include "platform/win_caret.h"

namespace {
struct Caret {
    HWND wnd = nullptr;
    int w = 0, h = 0;
    int x = 0, y = 0;
    int hide_count = 1;  // a new caret starts hidden
    DWORD phase_start = 0;
};
Caret g_caret;
bool g_exists = false;
constexpr UINT kBlinkMs = 530;
}  // namespace

BOOL CreateCaret(HWND wnd, void*, int width, int height)
{
    if (!IsWindow(wnd)) return FALSE;
    g_caret = Caret{};
    g_caret.wnd = wnd;
    g_caret.w = width > 0 ? width : 1;
    g_caret.h = height > 0 ? height : 1;
    g_caret.phase_start = timeGetTime();
    g_exists = true;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!g_exists) return FALSE;
    g_exists = false;
    g_caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND wnd)
{
    if (!g_exists || (wnd && wnd != g_caret.wnd) || g_caret.hide_count == 0) return FALSE;
    // Only the show that brings the count to 0 restarts the blink, so the caret appears lit.
    if (--g_caret.hide_count == 0) g_caret.phase_start = timeGetTime();
    return TRUE;
}

BOOL HideCaret(HWND wnd)
{
    if (!g_exists || (wnd && wnd != g_caret.wnd)) return FALSE;
    ++g_caret.hide_count;
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!g_exists) return FALSE;
    g_caret.x = x;
    g_caret.y = y;
    // A moved caret shows at once.
    g_caret.phase_start = timeGetTime();
    return TRUE;
}

BOOL GetCaretPos(POINT* pt)
{
    if (!g_exists || !pt) return FALSE;
    *pt = POINT{g_caret.x, g_caret.y};
    return TRUE;
}

UINT GetCaretBlinkTime() { return kBlinkMs; }

bool win_caret_visible(RECT* out)
{
    if (!g_exists || g_caret.hide_count != 0 || !IsWindow(g_caret.wnd)) return false;
    // Even periods are lit: 400 ms gives 0, lit; 600 ms gives 1, dark; 1100 ms gives 2, lit.
    if (((timeGetTime() - g_caret.phase_start) / kBlinkMs) % 2 != 0) return false;
    if (out) *out = RECT{g_caret.x, g_caret.y, g_caret.x + g_caret.w, g_caret.y + g_caret.h};
    return true;
}
