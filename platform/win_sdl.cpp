// Windows over SDL: window classes, windows, and SDL events turned into window messages.
#include "platform/win_sdl.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/sjis.h"
#include "platform/win_ime.h"
#include "platform/win.h"
#include "platform/win_window.h"

namespace {
// Keeps the window classes and windows of the program on top of SDL and turns SDL events into
// posted messages. RegisterClassExA stores a class, which CreateWindowExA needs in order to make
// an SDL window and a WinWindow record; the two are linked by the window data "kv", and the record
// is registered with the message queue. win_pump_sdl drains the SDL events into translate, which
// finds the record through that link and posts to it, so procedures see input only when the queue
// is dispatched. The button, mouse and held-key state is updated during translation, ahead of the
// messages. DestroyWindow undoes the links before it frees the record.
struct WinClass {
    UINT style;
    WNDPROC proc;
};
// Registering a name again replaces its entry; windows already made keep the procedure and style
// copied from the old one.
std::map<std::string, WinClass> g_classes;
// Set by the first successful sdl_video_up and not cleared here; pumping, cursor changes and the
// queue's polling depend on it.
std::atomic<bool> g_sdl_up{false};
// Chooses between a real mode change and desktop-sized full screen. It is read when a popup window
// is made or restyled, so it must be set before that.
bool g_display_mode_set = false;

// Mouse and modifier state as seen through the translated events.
unsigned g_buttons = 0;  // MK_ bits of the buttons
// Client pixels of the last motion or button event; wheel messages and GetCursorPos reuse it.
POINT g_mouse{0, 0};
// Keys held as the events arrive, before any message is taken from the queue; by scan code.
bool g_held[SDL_NUM_SCANCODES] = {};

HWND find_window(Uint32 sdl_id)
{
    SDL_Window* s = SDL_GetWindowFromID(sdl_id);
    if (!s) return nullptr;
    auto* w = static_cast<HWND>(SDL_GetWindowData(s, "kv"));
    // Also covers an SDL window without the "kv" link: its data is null, which is not live.
    return win_is_live(w) ? w : nullptr;
}

HWND any_window()
{
    // The window that has input, else the first one made.
    SDL_Window* s = SDL_GetKeyboardFocus();
    // Without keyboard focus the window under the mouse is taken. With neither, or when the
    // focused one has no live record, the result is null and callers must allow for it.
    if (!s) s = SDL_GetMouseFocus();
    if (s) {
        auto* w = static_cast<HWND>(SDL_GetWindowData(s, "kv"));
        if (win_is_live(w)) return w;
    }
    return nullptr;
}

WPARAM mk_state()
{
    WPARAM mk = g_buttons;
    SDL_Keymod mod = SDL_GetModState();
    // Either source is enough: the state from messages already taken, or SDL's current modifiers,
    // which can be ahead of the queue.
    if (GetKeyState(VK_SHIFT) & 0x8000 || (mod & KMOD_SHIFT)) mk |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) & 0x8000 || (mod & KMOD_CTRL)) mk |= MK_CONTROL;
    return mk;
}

// Window coordinates to client pixels (a full-screen window is scaled to the back buffer).
POINT to_client(HWND w, int x, int y)
{
    // Without an SDL window both sizes are equal and the point comes back unchanged.
    int ww = w->width, wh = w->height;
    if (w->sdl) SDL_GetWindowSize(w->sdl, &ww, &wh);
    if (ww <= 0 || wh <= 0) return POINT{x, y};
    // A 640x480 window shown at 1920x1080 maps x 960 to 960 * 640 / 1920 = 320. The product is
    // 64-bit so that it cannot overflow before the division.
    return POINT{static_cast<LONG>(static_cast<long long>(x) * w->width / ww),
                 static_cast<LONG>(static_cast<long long>(y) * w->height / wh)};
}

struct KeyMap {
    SDL_Scancode sc;
    BYTE vk;
    BYTE scan;  // PC scan code
    // Tells apart keys that share a scan code: Home and keypad 7 are both 0x47, and only Home is
    // extended.
    bool ext;
};
// One row for each SDL scan code, though a key code may repeat. GetAsyncKeyState takes the first
// match, so the main Enter row must stay before the keypad one.
const KeyMap kKeys[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},  {SDL_SCANCODE_1, '1', 0x02, false},
    {SDL_SCANCODE_2, '2', 0x03, false},             {SDL_SCANCODE_3, '3', 0x04, false},
    {SDL_SCANCODE_4, '4', 0x05, false},             {SDL_SCANCODE_5, '5', 0x06, false},
    {SDL_SCANCODE_6, '6', 0x07, false},             {SDL_SCANCODE_7, '7', 0x08, false},
    {SDL_SCANCODE_8, '8', 0x09, false},             {SDL_SCANCODE_9, '9', 0x0A, false},
    {SDL_SCANCODE_0, '0', 0x0B, false},             {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false}, {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},        {SDL_SCANCODE_Q, 'Q', 0x10, false},
    {SDL_SCANCODE_W, 'W', 0x11, false},             {SDL_SCANCODE_E, 'E', 0x12, false},
    {SDL_SCANCODE_R, 'R', 0x13, false},             {SDL_SCANCODE_T, 'T', 0x14, false},
    {SDL_SCANCODE_Y, 'Y', 0x15, false},             {SDL_SCANCODE_U, 'U', 0x16, false},
    {SDL_SCANCODE_I, 'I', 0x17, false},             {SDL_SCANCODE_O, 'O', 0x18, false},
    {SDL_SCANCODE_P, 'P', 0x19, false},             {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false}, {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},  {SDL_SCANCODE_A, 'A', 0x1E, false},
    {SDL_SCANCODE_S, 'S', 0x1F, false},             {SDL_SCANCODE_D, 'D', 0x20, false},
    {SDL_SCANCODE_F, 'F', 0x21, false},             {SDL_SCANCODE_G, 'G', 0x22, false},
    {SDL_SCANCODE_H, 'H', 0x23, false},             {SDL_SCANCODE_J, 'J', 0x24, false},
    {SDL_SCANCODE_K, 'K', 0x25, false},             {SDL_SCANCODE_L, 'L', 0x26, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false}, {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false}, {SDL_SCANCODE_Z, 'Z', 0x2C, false},
    {SDL_SCANCODE_X, 'X', 0x2D, false},             {SDL_SCANCODE_C, 'C', 0x2E, false},
    {SDL_SCANCODE_V, 'V', 0x2F, false},             {SDL_SCANCODE_B, 'B', 0x30, false},
    {SDL_SCANCODE_N, 'N', 0x31, false},             {SDL_SCANCODE_M, 'M', 0x32, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false}, {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false}, {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1 + 0, 0x3B, false},      {SDL_SCANCODE_F2, VK_F1 + 1, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0x3D, false},      {SDL_SCANCODE_F4, VK_F1 + 3, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0x3F, false},      {SDL_SCANCODE_F6, VK_F1 + 5, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0x41, false},      {SDL_SCANCODE_F8, VK_F1 + 7, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0x43, false},      {SDL_SCANCODE_F10, VK_F1 + 9, 0x44, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48, false}, {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false}, {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C, false}, {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50, false}, {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, 0x52, false}, {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0x57, false},    {SDL_SCANCODE_F12, VK_F1 + 11, 0x58, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true}, {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true}, {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},       {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},     {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},       {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},   {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
};

// Null for a key outside the table; translate_key then posts nothing for it.
const KeyMap* find_key(SDL_Scancode sc)
{
    for (const KeyMap& k : kKeys)
        if (k.sc == sc) return &k;
    return nullptr;
}

void translate_key(const SDL_KeyboardEvent& e)
{
    // Recorded before the window and table checks, so GetAsyncKeyState sees the key even if no
    // message is posted. The range test protects the array index.
    if (e.keysym.scancode > SDL_SCANCODE_UNKNOWN && e.keysym.scancode < SDL_NUM_SCANCODES)
        g_held[e.keysym.scancode] = e.type == SDL_KEYDOWN;
    HWND w = find_window(e.windowID);
    if (!w) w = any_window();
    const KeyMap* k = find_key(e.keysym.scancode);
    if (!w || !k) return;
    const bool down = e.type == SDL_KEYDOWN;
    // The Alt key itself counts as well, so its release is a WM_SYSKEYUP even when the modifier
    // bits no longer include it.
    const bool alt = (e.keysym.mod & KMOD_ALT) || k->vk == VK_MENU;
    // Packs lParam: repeat count 1, scan code from bit 16, extended flag in bit 24, Alt in bit 29.
    // Pressing A (0x1E) gives 0x001E0001, and the right arrow (0x4D, extended) gives 0x014D0001.
    DWORD data = 1u | (DWORD(k->scan) << 16) | (k->ext ? 1u << 24 : 0) | (alt ? 1u << 29 : 0);
    // Bit 30 says the key was down before, bit 31 that it is being released. A repeat of A gives
    // 0x401E0001 and its release 0xC01E0001.
    if (!down || e.repeat) data |= 1u << 30;
    if (!down) data |= 1u << 31;
    UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Only the key code can be replaced; lParam still carries the scan code of the real key.
    const int vk = win_ime_filter_key(w, down, k->vk, e.timestamp);
    PostMessageA(w, msg, static_cast<WPARAM>(vk), static_cast<LPARAM>(data));
}

void translate_button(const SDL_MouseButtonEvent& e)
{
    HWND w = find_window(e.windowID);
    // Mouse events that SDL makes up from touches are left out, here and for motion.
    if (!w || e.which == SDL_TOUCH_MOUSEID) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    WPARAM bit;
    UINT base;  // the button's down message; up is +1, double-click +2
    switch (e.button) {
    case SDL_BUTTON_LEFT: bit = MK_LBUTTON, base = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: bit = MK_RBUTTON, base = WM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: bit = MK_MBUTTON, base = WM_MBUTTONDOWN; break;
    // Other buttons leave before g_buttons is changed.
    default: return;
    }
    // Changed before mk_state is read, so a down message includes its own button and an up message
    // does not.
    if (down) g_buttons |= bit; else g_buttons &= ~bit;
    g_mouse = to_client(w, e.x, e.y);
    UINT msg = down ? base : base + 1;
    // The double-click message replaces the down message. Clicks 1, 2, 3, 4 give down, double,
    // down, double, and only for classes that ask for double-clicks.
    if (down && e.clicks >= 2 && e.clicks % 2 == 0 && (w->class_style & CS_DBLCLKS)) msg = base + 2;
    PostMessageA(w, msg, mk_state(), MAKELPARAM(g_mouse.x, g_mouse.y));
}

void translate(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        HWND w = find_window(e.motion.windowID);
        if (!w || e.motion.which == SDL_TOUCH_MOUSEID) return;
        g_mouse = to_client(w, e.motion.x, e.motion.y);
        // Posted ahead of the move so the window can choose its cursor first; DefWindowProcA
        // answers it with the arrow.
        PostMessageA(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        PostMessageA(w, WM_MOUSEMOVE, mk_state(), MAKELPARAM(g_mouse.x, g_mouse.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translate_button(e.button);
        break;
    case SDL_MOUSEWHEEL: {
        HWND w = find_window(e.wheel.windowID);
        // Purely horizontal scrolling has y 0 and gives no message.
        if (!w || e.wheel.y == 0) return;
        int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        // The low word holds buttons and modifiers, the high word the signed distance: one notch
        // up is 120, two down are -240.
        PostMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(mk_state()), y * WHEEL_DELTA),
                     MAKELPARAM(g_mouse.x, g_mouse.y));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(e.key);
        break;
    case SDL_TEXTEDITING: {
        HWND w = find_window(e.edit.windowID);
        // The window may still be null here, when the event names none of ours and nothing has
        // focus.
        win_ime_editing(w ? w : any_window(), e.edit.text, e.edit.timestamp);
        break;
    }
    case SDL_TEXTEDITING_EXT: {
        HWND w = find_window(e.editExt.windowID);
        win_ime_editing(w ? w : any_window(), e.editExt.text, e.editExt.timestamp);
        // This event owns its text on the heap, unlike SDL_TEXTEDITING with its built-in array. It
        // is freed after the call, so the pointer must not be kept.
        SDL_free(e.editExt.text);
        break;
    }
    case SDL_TEXTINPUT: {
        HWND w = find_window(e.text.windowID);
        win_ime_input(w ? w : any_window(), e.text.text, e.text.timestamp);
        break;
    }
    case SDL_WINDOWEVENT: {
        HWND w = find_window(e.window.windowID);
        if (!w) return;
        switch (e.window.event) {
        // Only a request: the window lives on until its procedure, or DefWindowProcA, destroys it.
        case SDL_WINDOWEVENT_CLOSE: PostMessageA(w, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_EXPOSED:
        // Asks for a repaint but leaves the stored client size alone; to_client scales from the
        // new SDL size to the old client size.
        case SDL_WINDOWEVENT_SIZE_CHANGED: InvalidateRect(w, nullptr, FALSE); break;
        default: break;
        }
        break;
    }
    case SDL_QUIT: {
        // A signal or the desktop asks the program to end: close the windows.
        for (Uint32 id = 1; id < 64; ++id) {
            SDL_Window* s = SDL_GetWindowFromID(id);
            if (!s) continue;
            auto* w = static_cast<HWND>(SDL_GetWindowData(s, "kv"));
            if (win_is_live(w)) PostMessageA(w, WM_CLOSE, 0, 0);
        }
        break;
    }
    case SDL_APP_WILLENTERBACKGROUND:
        if (HWND w = any_window()) PostMessageA(w, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (HWND w = any_window()) PostMessageA(w, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
        break;
    default:
        break;
    }
}

// quiet: a failure is not reported (a probe, not a window the program needs).
bool sdl_video_up(bool quiet = false)
{
    // Video that is already running, whoever started it, is used as it is.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!quiet) std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    // Once only: GetAsyncKeyState comes through here again and again, and a repeated stop would
    // end text input that was started later.
    if (!g_sdl_up) {
        // Text comes from the keys until the input method takes over.
        SDL_StopTextInput();
        g_sdl_up = true;
    }
    return true;
}
}  // namespace

bool win_sdl_active() { return g_sdl_up; }

void win_pump_sdl()
{
    // The flag stays set after SDL is shut down, so the subsystem is asked as well.
    if (!g_sdl_up || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e);
}

// Reads the keyboard as of now, ahead of the key messages still queued. The result is 0x8000 or 0;
// there is no toggle or pressed-since bit.
short GetAsyncKeyState(int vk)
{
    SDL_Scancode codes[2] = {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
    switch (vk) {
    // The general codes accept either side's key, so two scan codes may have to be checked.
    case VK_SHIFT: codes[0] = SDL_SCANCODE_LSHIFT, codes[1] = SDL_SCANCODE_RSHIFT; break;
    case VK_LSHIFT: codes[0] = SDL_SCANCODE_LSHIFT; break;
    case VK_RSHIFT: codes[0] = SDL_SCANCODE_RSHIFT; break;
    case VK_CONTROL: codes[0] = SDL_SCANCODE_LCTRL, codes[1] = SDL_SCANCODE_RCTRL; break;
    case VK_MENU: codes[0] = SDL_SCANCODE_LALT, codes[1] = SDL_SCANCODE_RALT; break;
    default:
        for (const KeyMap& k : kKeys)
            if (k.vk == vk) {
                codes[0] = k.sc;
                break;
            }
        break;
    }
    // A code without a key in the table ends here, before SDL is started for it.
    if (codes[0] == SDL_SCANCODE_UNKNOWN) return 0;
    // Before any window exists the keyboard is read as far as the system lets SDL see it.
    if (!sdl_video_up(true)) return 0;
    // Brings g_held and SDL's own state up to date; the events are posted as usual, so no message
    // is lost.
    win_pump_sdl();
    int n = 0;
    const Uint8* state = SDL_GetKeyboardState(&n);
    for (SDL_Scancode c : codes) {
        if (c == SDL_SCANCODE_UNKNOWN) continue;
        // A key counts as down if either the events or SDL's table say so; n bounds the index into
        // that table.
        if (g_held[c] || (state && c < n && state[c])) return static_cast<short>(0x8000);
    }
    return 0;
}

SDL_Window* win_sdl_window(HWND wnd) { return win_is_live(wnd) ? wnd->sdl : nullptr; }

// Makes a record for an SDL window that stays owned by the caller. It has no class procedure and
// sets no "kv" link. Release it with win_unwrap.
HWND win_wrap_sdl_window(SDL_Window* sdl)
{
    auto* w = new WinWindow;
    w->sdl = sdl;
    // Keeps DestroyWindow from destroying the caller's SDL window.
    w->wrapped = true;
    if (sdl) SDL_GetWindowSize(sdl, &w->width, &w->height);
    win_register(w);
    return w;
}

void win_unwrap(HWND wnd)
{
    if (wnd && wnd->wrapped) {
        // Leaves the queue before the record is freed; no WM_DESTROY is sent.
        win_unregister(wnd);
        delete wnd;
    }
}

WORD RegisterClassExA(const WNDCLASSEXA* cls)
{
    if (!cls || !cls->lpszClassName || !cls->lpfnWndProc) return 0;
    g_classes[cls->lpszClassName] = WinClass{cls->style, cls->lpfnWndProc};
    // The same nonzero value for every class: it means success, and classes are found by name
    // only.
    return 1;
}

// SDL reads these when it makes a window and its context, so they must be set before either.
void win_sdl_gl_attributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

HWND CreateWindowExA(DWORD, const char* class_name, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU menu, HINSTANCE, void*)
{
    auto cls = g_classes.find(class_name ? class_name : "");
    // Fails before SDL is touched if the class is unknown or the size is not positive.
    if (cls == g_classes.end() || width <= 0 || height <= 0) return nullptr;
    win_ime_set_hints();
    if (!sdl_video_up()) return nullptr;

    // The device draws through a GL compatibility context on this window.
    win_sdl_gl_attributes();

    // Hidden until ShowWindow.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    const bool popup = style & WS_POPUP;
    if (popup) flags |= g_display_mode_set ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    std::string utf8 = title ? win_sjis_to_utf8(title) : std::string();
    // Position 0, 0 means centred, but only when both are zero: 0, 50 is taken literally. Popups
    // fill the screen and leave the place to SDL.
    int px = popup ? SDL_WINDOWPOS_UNDEFINED : (x == 0 && y == 0 ? SDL_WINDOWPOS_CENTERED : x);
    int py = popup ? SDL_WINDOWPOS_UNDEFINED : (x == 0 && y == 0 ? SDL_WINDOWPOS_CENTERED : y);
    SDL_Window* sdl = SDL_CreateWindow(utf8.c_str(), px, py, width, height, flags);
    if (!sdl && popup) {
        // No display allows full screen: a window then.
        sdl = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    if (!sdl) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return nullptr;
    }
    auto* w = new WinWindow;
    w->sdl = sdl;
    w->proc = cls->second.proc;
    w->class_style = cls->second.style;
    w->style = style;
    w->width = width;
    w->height = height;
    w->menu = menu;
    SDL_SetWindowData(sdl, "kv", w);
    // Linked and registered before WM_CREATE, because the procedure may already use the handle in
    // calls that check for a live window.
    win_register(w);
    // A result of -1 cancels the creation. If the procedure has already destroyed the window,
    // DestroyWindow finds it no longer live and does nothing.
    if (w->proc(w, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE without returning -1.
    return win_is_live(w) ? w : nullptr;
}

BOOL DestroyWindow(HWND wnd)
{
    if (!win_is_live(wnd) || wnd->destroying) return FALSE;
    // Stops a second destruction if the WM_DESTROY code calls DestroyWindow again.
    wnd->destroying = true;
    // Sent while the window is still registered, so the procedure can use its handle normally.
    if (wnd->proc) wnd->proc(wnd, WM_DESTROY, 0, 0);
    win_ime_window_gone(wnd);
    // Must come before the delete, so that no queued message or liveness check finds the freed
    // record.
    win_unregister(wnd);
    if (wnd->sdl && !wnd->wrapped) SDL_DestroyWindow(wnd->sdl);
    delete wnd;
    return TRUE;
}

// False as soon as destruction begins, while win_is_live stays true until the window is
// unregistered.
BOOL IsWindow(HWND wnd) { return win_is_live(wnd) && !wnd->destroying; }

BOOL ShowWindow(HWND wnd, int cmd)
{
    if (!win_is_live(wnd)) return FALSE;
    // The return value is the earlier visibility, not success.
    BOOL was = wnd->visible;
    wnd->visible = cmd != SW_HIDE;
    if (wnd->sdl) {
        if (wnd->visible) SDL_ShowWindow(wnd->sdl);
        else SDL_HideWindow(wnd->sdl);
    }
    if (wnd->visible) InvalidateRect(wnd, nullptr, FALSE);
    return was;
}

LONG GetWindowLongStyle(HWND wnd) { return win_is_live(wnd) ? static_cast<LONG>(wnd->style) : 0; }

void SetWindowLongStyle(HWND wnd, LONG style)
{
    if (!win_is_live(wnd)) return;
    wnd->style = static_cast<DWORD>(style);
    if (!wnd->sdl) return;
    if (wnd->style & WS_POPUP) {
        SDL_SetWindowFullscreen(wnd->sdl, g_display_mode_set ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left first, since SDL does not change the border of a full-screen window.
        SDL_SetWindowFullscreen(wnd->sdl, 0);
        SDL_SetWindowBordered(wnd->sdl, (wnd->style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(wnd->sdl, (wnd->style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    }
}

BOOL SetWindowPos(HWND wnd, int x, int y, int width, int height)
{
    if (!win_is_live(wnd) || width <= 0 || height <= 0) return FALSE;
    // For a popup only this client size changes; SDL keeps the full-screen size and to_client
    // scales between the two.
    wnd->width = width;
    wnd->height = height;
    if (wnd->sdl && !(wnd->style & WS_POPUP)) {
        SDL_SetWindowSize(wnd->sdl, width, height);
        // Here 0, 0 means keep the present position.
        if (x != 0 || y != 0) SDL_SetWindowPosition(wnd->sdl, x, y);
    }
    InvalidateRect(wnd, nullptr, FALSE);
    return TRUE;
}

BOOL GetClientRect(HWND wnd, RECT* rc)
{
    if (!win_is_live(wnd) || !rc) return FALSE;
    *rc = RECT{0, 0, wnd->width, wnd->height};
    return TRUE;
}

HMENU GetMenu(HWND wnd) { return win_is_live(wnd) ? wnd->menu : nullptr; }

BOOL SetMenu(HWND wnd, HMENU menu)
{
    if (!win_is_live(wnd)) return FALSE;
    // Only the handle is kept; the client size does not change.
    wnd->menu = menu;
    return TRUE;
}

namespace {
// Hides and shows add up: after two hides the count is -2, and two shows are needed before the
// cursor returns.
int g_cursor_count = 0;  // show count, as the system keeps it
HCURSOR g_cursor = nullptr;
char g_arrow;  // the arrow's handle is its address
void apply_cursor()
{
    // Visible only with a count of at least 0 and a cursor set. Before SDL is up the state is just
    // remembered, and the next cursor call after that applies it.
    if (g_sdl_up) SDL_ShowCursor(g_cursor_count >= 0 && g_cursor ? SDL_ENABLE : SDL_DISABLE);
}
}  // namespace

HCURSOR LoadCursorArrow() { return &g_arrow; }

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = g_cursor;
    // Null hides the cursor whatever the show count is.
    g_cursor = cursor;
    apply_cursor();
    return old;
}

int ShowCursor(BOOL show)
{
    g_cursor_count += show ? 1 : -1;
    apply_cursor();
    return g_cursor_count;
}

BOOL GetCursorPos(POINT* pt)
{
    if (!pt) return FALSE;
    *pt = g_mouse;
    return TRUE;
}

// Windows sit at the screen's origin, so screen and client positions agree.
BOOL ScreenToClient(HWND wnd, POINT*) { return win_is_live(wnd); }

LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD)
{
    if (!mode) {
        g_display_mode_set = false;
        return DISP_CHANGE_SUCCESSFUL;
    }
    // A zero size is refused only if the fields say a size is given, and the earlier setting then
    // stays.
    if ((mode->dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT)) && (mode->dmPelsWidth == 0 || mode->dmPelsHeight == 0))
        return DISP_CHANGE_BADMODE;
    // Only the wish is noted. The size is not stored; the window's own size is used when it goes
    // full screen.
    g_display_mode_set = true;
    return DISP_CHANGE_SUCCESSFUL;
}

int GetDesktopColorBits()
{
    SDL_DisplayMode m;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &m) == 0) {
        int bits = SDL_BITSPERPIXEL(m.format);
        // A format with 24 colour bits is usually stored in 32-bit pixels, so it is reported as
        // 32.
        return bits == 24 ? 32 : bits;
    }
    // The answer while video is not running or the mode cannot be read.
    return 32;
}
