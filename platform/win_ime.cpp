// The input method over SDL's text input. Each composition message carries a snapshot of the
// strings, made current when the message is taken from the queue, so messages that pile up
// behind a long handler each read their own strings.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "platform/imm.h"
#include "platform/sjis.h"
#include "platform/win_ime.h"
#include "platform/win_sdl.h"
#include "platform/win_window.h"

// The single input context, held by one window at a time. The string calls read `current`;
// `pending` holds the snapshots still to come, in message order.
struct ImeContext {
    HWND wnd = nullptr;
    bool open = false;
    DWORD conversion = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN;
    DWORD sentence = IME_SMODE_PHRASEPREDICT;
    bool composing = false;
    DWORD composition_end = 0;  // when the last composition ended
    bool ended_once = false;
    struct Strings {
        std::string comp, result;
    };
    Strings current;
    std::deque<Strings> pending;  // one per composition message still queued
    bool key_taken[256] = {};    // key-downs turned into VK_PROCESSKEY, whose key-ups follow
    COMPOSITIONFORM form{};
};

namespace {
ImeContext g_ctx;
int g_layouts = 1;
char g_layout;  // the one layout's handle is its address
// Marks composition messages posted by this layer.
constexpr LPARAM kTag = LPARAM(1) << 30;
// An Enter that comes this soon after a composition ended is the one that confirmed it.
constexpr DWORD kConfirmMs = 100;

// The result string stays in the context until the next composition starts.
void post(HWND wnd, UINT msg, LPARAM lp, const std::string& comp, const std::string& result)
{
    // The snapshot goes in before its message, and comes out again if the post is refused.
    // win_ime_on_retrieve relies on this pairing of one snapshot to one tagged message.
    g_ctx.pending.push_back(ImeContext::Strings{comp, result});
    if (!PostMessageA(wnd, msg, 0, lp | kTag)) g_ctx.pending.pop_back();
}

// Posts the result, or an empty composition string when there is none, and then the end message.
// The end message carries the result again because retrieving it replaces `current`. The state
// changes when the messages are posted, not when they are handled.
void end_composition(HWND wnd, const std::string& result, DWORD time_ms)
{
    if (!result.empty()) post(wnd, WM_IME_COMPOSITION, LPARAM(GCS_RESULTSTR), std::string(), result);
    else post(wnd, WM_IME_COMPOSITION, LPARAM(GCS_COMPSTR), std::string(), std::string());
    post(wnd, WM_IME_ENDCOMPOSITION, 0, std::string(), result);
    g_ctx.composing = false;
    g_ctx.composition_end = time_ms;
    g_ctx.ended_once = true;
}

void apply_text_input()
{
    if (!win_sdl_active()) return;
    if (g_ctx.open) SDL_StartTextInput();
    else SDL_StopTextInput();
}
}  // namespace

void win_ime_set_hints()
{
    // The system draws the composition and candidates: the game shows only the result.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
}

// The first non-empty text posts a start message before its composition message; later ones post
// the composition only. Empty text ends a running composition without a result. The edits "k",
// "ka" and "" give start, composition, composition, empty composition, end.
void win_ime_editing(HWND wnd, const char* utf8, DWORD time_ms)
{
    if (!wnd) return;
    g_ctx.wnd = wnd;
    const std::string comp = win_utf8_to_sjis(utf8);
    if (comp.empty()) {
        if (g_ctx.composing) end_composition(wnd, std::string(), time_ms);
        return;
    }
    if (!g_ctx.composing) {
        post(wnd, WM_IME_STARTCOMPOSITION, 0, std::string(), std::string());
        g_ctx.composing = true;
    }
    post(wnd, WM_IME_COMPOSITION, LPARAM(GCS_COMPSTR | GCS_CURSORPOS), comp, std::string());
}

// Committed text closes a running composition; without one it goes out as a lone result message,
// with no start or end around it.
void win_ime_input(HWND wnd, const char* utf8, DWORD time_ms)
{
    if (!wnd) return;
    g_ctx.wnd = wnd;
    const std::string result = win_utf8_to_sjis(utf8);
    if (g_ctx.composing) {
        end_composition(wnd, result, time_ms);
        return;
    }
    if (!result.empty()) post(wnd, WM_IME_COMPOSITION, LPARAM(GCS_RESULTSTR), std::string(), result);
}

// Returns the key code to report. A key-up follows what its key-down became, not the present
// state, so the two match even when the composition ends in between.
int win_ime_filter_key(HWND, bool down, int vk, DWORD time_ms)
{
    const int k = vk & 0xFF;
    if (!down) {
        if (g_ctx.key_taken[k]) {
            g_ctx.key_taken[k] = false;
            return VK_PROCESSKEY;
        }
        return vk;
    }
    // After an end at 5000 ms, Enter at 5080 is taken and Enter at 5101 passes. ended_once keeps
    // the initial 0 in composition_end from counting as an end.
    const bool confirming =
        vk == VK_RETURN && g_ctx.ended_once && time_ms - g_ctx.composition_end <= kConfirmMs;
    if (g_ctx.composing || confirming) {
        g_ctx.key_taken[k] = true;
        return VK_PROCESSKEY;
    }
    return vk;
}

// Takes the front snapshot without checking that it belongs to the message, so tagged messages
// must come through here in the order they were posted.
void win_ime_on_retrieve(MSG* msg)
{
    if (msg->message != WM_IME_STARTCOMPOSITION && msg->message != WM_IME_COMPOSITION &&
        msg->message != WM_IME_ENDCOMPOSITION)
        return;
    if (!(msg->lParam & kTag)) return;
    // Without the tag the handler sees only the GCS_ flags, and a second pass over the same MSG
    // takes no further snapshot.
    msg->lParam &= ~kTag;
    if (g_ctx.pending.empty()) return;
    g_ctx.current = std::move(g_ctx.pending.front());
    g_ctx.pending.pop_front();
}

bool win_ime_text_active() { return g_ctx.open; }

// Snapshots left behind would pair with the next window's messages. The open status and conversion
// modes survive.
void win_ime_window_gone(HWND wnd)
{
    if (g_ctx.wnd != wnd) return;
    g_ctx.pending.clear();
    g_ctx.current = ImeContext::Strings{};
    g_ctx.composing = false;
    g_ctx.wnd = nullptr;
}

HIMC ImmGetContext(HWND wnd)
{
    if (!IsWindow(wnd)) return nullptr;
    // Another window takes over the context: the former one's strings and composition are dropped
    // first.
    if (g_ctx.wnd != wnd) {
        win_ime_window_gone(g_ctx.wnd);
        g_ctx.wnd = wnd;
    }
    return &g_ctx;
}

BOOL ImmReleaseContext(HWND, HIMC imc) { return imc ? TRUE : FALSE; }

// Reads the snapshot of the last composition message retrieved, so a handler should fetch its
// strings before the next one is taken.
LONG ImmGetCompositionStringA(HIMC imc, DWORD index, void* buf, DWORD len)
{
    if (!imc) return 0;
    const std::string* s;
    if (index == GCS_COMPSTR) s = &imc->current.comp;
    else if (index == GCS_RESULTSTR) s = &imc->current.result;
    else return 0;
    if (!buf) return LONG(s->size());
    const DWORD n = std::min<DWORD>(len, DWORD(s->size()));
    std::memcpy(buf, s->data(), n);
    return LONG(n);
}

BOOL ImmGetOpenStatus(HIMC imc) { return imc && imc->open ? TRUE : FALSE; }

BOOL ImmSetOpenStatus(HIMC imc, BOOL open)
{
    if (!imc) return FALSE;
    const bool was = imc->open;
    imc->open = open != FALSE;
    // Closing in mid-composition cancels it, so the window still receives an end message.
    if (was && !imc->open && imc->composing && imc->wnd) end_composition(imc->wnd, std::string(), SDL_GetTicks());
    apply_text_input();
    return TRUE;
}

BOOL ImmGetConversionStatus(HIMC imc, DWORD* conversion, DWORD* sentence)
{
    if (!imc) return FALSE;
    if (conversion) *conversion = imc->conversion;
    if (sentence) *sentence = imc->sentence;
    return TRUE;
}

BOOL ImmSetConversionStatus(HIMC imc, DWORD conversion, DWORD sentence)
{
    if (!imc) return FALSE;
    imc->conversion = conversion;
    imc->sentence = sentence;
    return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC imc, const COMPOSITIONFORM* form)
{
    if (!imc || !form) return FALSE;
    // Stored before the window lookup, so win_ime_last_composition_window reports it even when
    // there is no SDL window.
    imc->form = *form;
    SDL_Window* sdl = win_sdl_window(imc->wnd);
    if (!sdl) return TRUE;
    // Client pixels to window pixels (a full-screen window is scaled).
    int ww = imc->wnd->width, wh = imc->wnd->height;
    SDL_GetWindowSize(sdl, &ww, &wh);
    // With a client width of 640 in a window 1280 wide, x = 100 becomes 200. The product is formed
    // in 64 bits to avoid overflow, and a zero client width leaves v unscaled.
    auto sx = [&](int v) { return imc->wnd->width > 0 ? int(static_cast<long long>(v) * ww / imc->wnd->width) : v; };
    auto sy = [&](int v) { return imc->wnd->height > 0 ? int(static_cast<long long>(v) * wh / imc->wnd->height) : v; };
    SDL_Rect r;
    r.x = sx(form->ptCurrentPos.x);
    r.y = sy(form->ptCurrentPos.y);
    // The size runs from the current point to the area's right and bottom edges, and stays at
    // least 1 when the point lies on or past them.
    r.w = std::max(1, sx(form->rcArea.right) - r.x);
    r.h = std::max(1, sy(form->rcArea.bottom) - r.y);
    SDL_SetTextInputRect(&r);
    return TRUE;
}

int GetKeyboardLayoutList(int n, HKL* list)
{
    if (g_layouts <= 0) return 0;
    if (n <= 0 || !list) return g_layouts;
    const int m = std::min(n, g_layouts);
    // The entries share one address, so the handles can be counted but not told apart.
    for (int i = 0; i < m; ++i) list[i] = &g_layout;
    return m;
}

void win_ime_set_layout_count(int n) { g_layouts = n; }
COMPOSITIONFORM win_ime_last_composition_window() { return g_ctx.form; }
