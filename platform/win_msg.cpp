// The message queue: posted messages in order, then the quit flag, then WM_PAINT for an invalid
// window. Posting is thread-safe; getting, peeking and dispatching belong to the main thread.
#include <algorithm>
// <chrono> itself cannot be built with a Shift-JIS execution charset; these bring its clocks.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "platform/win.h"
#include "platform/win_ime.h"
#include "platform/win_seams.h"
#include "platform/win_window.h"

namespace {
// Hands window messages to the main loop and runs the window procedures. PostMessageA fills
// g_queue, and the getting, peeking and waiting calls go through next_message, which pumps SDL and
// then looks at the queue, the quit flag and the invalid windows. The loop passes a message to
// TranslateMessage, which may put a character in front of the queue, and then to DispatchMessageA.
// g_lock guards the queue, the quit state and the window set; it is not recursive, so window
// procedures and win_pump_sdl run without it.
std::mutex g_lock;
std::condition_variable g_cv;
std::deque<MSG> g_queue;
bool g_quit = false;
int g_quit_code = 0;
std::set<HWND> g_windows;
// Changes as key messages are removed from the queue, so it matches the message being handled, not
// the keyboard at this moment.
BYTE g_keys[256] = {};  // bit 7 down, bit 0 toggled

bool in_filter(UINT m, UINT min, UINT max) { return (min == 0 && max == 0) || (m >= min && m <= max); }

void note_key(const MSG& m)
{
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        BYTE& k = g_keys[m.wParam & 0xFF];
        // The toggle flips only when the key was up, so auto-repeat leaves it alone. From 0x00, a
        // press gives 0x81, the release 0x01, the next press 0x80 and its release 0x00.
        if (!(k & 0x80)) k ^= 1;
        k |= 0x80;
    } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
        g_keys[m.wParam & 0xFF] &= static_cast<BYTE>(~0x80);
    }
}

bool next_message(MSG* out, HWND wnd, UINT min, UINT max, UINT remove)
{
    // Must come before the lock: translated events are posted through PostMessageA, which takes
    // g_lock itself.
    win_pump_sdl();
    {
        std::lock_guard lock(g_lock);
        bool found = false;
        for (auto it = g_queue.begin(); it != g_queue.end();) {
            if (it->hwnd && !g_windows.count(it->hwnd)) {
                it = g_queue.erase(it);
                continue;
            }
            // A message without a window matches only a call that names no window.
            if ((!wnd || it->hwnd == wnd) && in_filter(it->message, min, max)) {
                *out = *it;
                found = true;
                if (remove & PM_REMOVE) g_queue.erase(it);
                break;
            }
            ++it;
        }
        // The quit flag passes the message filter too, so a narrow range can leave it waiting.
        if (!found && g_quit && in_filter(WM_QUIT, min, max)) {
            *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quit_code), 0, timeGetTime(), {0, 0}};
            if (remove & PM_REMOVE) g_quit = false;
            return true;
        }
        if (found) {
            if (remove & PM_REMOVE) {
                note_key(*out);
                // Runs with g_lock held, so it must not post messages or ask win_is_live.
                win_ime_on_retrieve(out);
            }
            return true;
        }
        if (in_filter(WM_PAINT, min, max)) {
            for (HWND w : g_windows) {
                // WM_PAINT is made from the flag and removing it clears nothing: until the window
                // is validated, an otherwise empty queue yields it again.
                if (w->invalid && (!wnd || w == wnd)) {
                    *out = MSG{w, WM_PAINT, 0, 0, timeGetTime(), {0, 0}};
                    return true;
                }
            }
        }
    }
    return false;
}

// Waits up to ms for a posted message or, while a window exists, for input.
void wait_for_message(DWORD ms)
{
    std::unique_lock lock(g_lock);
    // A message posted after next_message looked has already sent its notification, so look again
    // before sleeping.
    if (!g_queue.empty() || g_quit) return;
    // SDL input cannot wake the condition; poll it in small slices.
    DWORD slice = win_sdl_active() ? std::min<DWORD>(ms, 2) : ms;
    if (slice == INFINITE)
        g_cv.wait(lock);
    else
        g_cv.wait_for(lock, std::chrono::milliseconds(slice));
}
}  // namespace

// Compares the pointer without reading through it, so a handle of a deleted window can be asked
// about.
bool win_is_live(HWND wnd)
{
    std::lock_guard lock(g_lock);
    return wnd && g_windows.count(wnd);
}

void win_register(HWND wnd)
{
    std::lock_guard lock(g_lock);
    g_windows.insert(wnd);
}

void win_unregister(HWND wnd)
{
    std::lock_guard lock(g_lock);
    g_windows.erase(wnd);
    // Pending messages go with the window; a later window at the same address would otherwise
    // receive them.
    std::erase_if(g_queue, [wnd](const MSG& m) { return m.hwnd == wnd; });
}

void win_reset_queue()
{
    std::lock_guard lock(g_lock);
    g_queue.clear();
    g_quit = false;
    g_quit_code = 0;
    std::fill(std::begin(g_keys), std::end(g_keys), 0);
}

BOOL PostMessageA(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    {
        std::lock_guard lock(g_lock);
        if (wnd && !g_windows.count(wnd)) return FALSE;
        g_queue.push_back(MSG{wnd, msg, wp, lp, timeGetTime(), {0, 0}});
    }
    g_cv.notify_one();
    return TRUE;
}

void PostQuitMessage(int code)
{
    {
        std::lock_guard lock(g_lock);
        // A flag rather than a queue entry, so messages already posted are delivered before
        // WM_QUIT.
        g_quit = true;
        g_quit_code = code;
    }
    g_cv.notify_one();
}

BOOL PeekMessageA(MSG* msg, HWND wnd, UINT min, UINT max, UINT remove)
{
    *msg = MSG{};
    return next_message(msg, wnd, min, max, remove) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND wnd, UINT min, UINT max)
{
    for (;;) {
        *msg = MSG{};
        if (next_message(msg, wnd, min, max, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
        wait_for_message(INFINITE);
    }
}

DWORD MsgWaitForMultipleObjects(DWORD, const HANDLE*, BOOL, DWORD ms, DWORD)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
    for (;;) {
        MSG m{};
        // The message stays queued for the caller to fetch.
        if (next_message(&m, nullptr, 0, 0, PM_NOREMOVE)) return WAIT_OBJECT_0;
        auto now = std::chrono::steady_clock::now();
        if (ms != INFINITE && now >= end) return WAIT_TIMEOUT;
        // The cast rounds down, so 0.4 ms left would become 0 and spin; adding 1 makes it a real
        // wait.
        DWORD left = ms == INFINITE
                         ? INFINITE
                         : static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1);
        wait_for_message(left);
    }
}

short GetKeyState(int vk)
{
    BYTE k = g_keys[vk & 0xFF];
    return static_cast<short>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

namespace {
// The character a key gives on a US layout, or 0.
int key_char(int vk, bool shift, bool caps, bool ctrl)
{
    if (vk >= 'A' && vk <= 'Z') {
        // Control with a letter gives codes 1 to 26: Ctrl+C is 67 - 65 + 1 = 3.
        if (ctrl) return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other; adding 32 turns 'A' (65) into 'a' (97).
        return (shift != caps) ? vk : vk + 32;
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + vk - VK_NUMPAD0;
    struct K {
        int vk;
        char plain, shifted;
    };
    static const K keys[] = {
        {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},     {VK_TAB, '\t', '\t'},
        {VK_ESCAPE, 27, 27},       {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
        {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},      {VK_OEM_3, '`', '~'},
        {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'},
        {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},
        {VK_DIVIDE, '/', '/'},
    };
    for (const K& k : keys)
        if (k.vk == vk) return shift ? k.shifted : k.plain;
    return 0;
}
}  // namespace

BOOL TranslateMessage(const MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    const bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
    const bool caps = GetKeyState(VK_CAPITAL) & 1;
    int c = key_char(static_cast<int>(msg->wParam & 0xFF), shift, caps, ctrl);
    if (!c) return FALSE;
    // While the input method is open, printable text comes from it.
    if (win_ime_text_active() && c >= 0x20 && c != 0x7F) return FALSE;
    {
        // The character follows its key-down at once.
        std::lock_guard lock(g_lock);
        UINT m = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        // At the front, it is read before a key-up or further key-down already waiting. It keeps
        // the key's lParam and time.
        g_queue.push_front(MSG{msg->hwnd, m, static_cast<WPARAM>(c), msg->lParam, msg->time, msg->pt});
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    // The lock is free again once win_is_live returns, so the procedure may post messages or
    // destroy its window.
    if (!msg->hwnd || !win_is_live(msg->hwnd) || !msg->hwnd->proc) return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!win_is_live(wnd) || !wnd->proc) return 0;
    return wnd->proc(wnd, msg, wp, lp);
}

LRESULT DefWindowProcA(HWND wnd, UINT msg, WPARAM, LPARAM)
{
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow(wnd);
        return 0;
    case WM_PAINT:
        ValidateRect(wnd, nullptr);
        return 0;
    case WM_SETCURSOR:
        SetCursor(LoadCursorArrow());
        return 1;
    default:
        return 0;
    }
}

BOOL InvalidateRect(HWND wnd, const RECT*, BOOL)
{
    // Asked before locking, since win_is_live takes g_lock too. The rectangle is ignored: the
    // whole window becomes invalid, and repeated calls merge into one WM_PAINT.
    if (!win_is_live(wnd)) return FALSE;
    {
        std::lock_guard lock(g_lock);
        wnd->invalid = true;
    }
    g_cv.notify_one();
    return TRUE;
}

BOOL ValidateRect(HWND wnd, const RECT*)
{
    if (!win_is_live(wnd)) return FALSE;
    std::lock_guard lock(g_lock);
    wnd->invalid = false;
    return TRUE;
}

BOOL UpdateWindow(HWND wnd)
{
    if (!win_is_live(wnd)) return FALSE;
    // Paints at once, past the queue; the procedure has to validate the window itself.
    if (wnd->invalid && wnd->proc) wnd->proc(wnd, WM_PAINT, 0, 0);
    return TRUE;
}

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
