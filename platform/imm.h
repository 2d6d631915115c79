// The input method, shaped like the system's input-context calls, over SDL's text input.
// Composition text and results arrive as WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and
// WM_IME_ENDCOMPOSITION; their strings are read from the window's context in Shift-JIS.
// SDL tells neither the open status nor the kana mode: the layer keeps both.
#pragma once

#include "platform/win.h"

struct ImeContext;
using HIMC = ImeContext*;
using HKL = void*;

// WM_IME_COMPOSITION flags (lParam) and string indexes.
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_RESULTSTR = 0x0800;
// Conversion and sentence modes.
constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
constexpr DWORD IME_CMODE_NATIVE = 0x0001;
constexpr DWORD IME_CMODE_KATAKANA = 0x0002;
constexpr DWORD IME_CMODE_FULLSHAPE = 0x0008;
constexpr DWORD IME_CMODE_ROMAN = 0x0010;
constexpr DWORD IME_SMODE_PHRASEPREDICT = 0x0008;
// Composition window styles.
constexpr DWORD CFS_RECT = 0x0001;
constexpr DWORD CFS_POINT = 0x0002;
// The key code of a key the input method took.
constexpr int VK_PROCESSKEY = 0xE5;

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};

HIMC ImmGetContext(HWND wnd);
BOOL ImmReleaseContext(HWND wnd, HIMC imc);
// Bytes of the string (without a terminator); with buf, copies at most len bytes.
LONG ImmGetCompositionStringA(HIMC imc, DWORD index, void* buf, DWORD len);
BOOL ImmGetOpenStatus(HIMC imc);
BOOL ImmSetOpenStatus(HIMC imc, BOOL open);
BOOL ImmGetConversionStatus(HIMC imc, DWORD* conversion, DWORD* sentence);
BOOL ImmSetConversionStatus(HIMC imc, DWORD conversion, DWORD sentence);
// Places the system's composition window (client pixels).
BOOL ImmSetCompositionWindow(HIMC imc, const COMPOSITIONFORM* form);
// The installed keyboard layouts: their count, and with a list, their handles.
int GetKeyboardLayoutList(int n, HKL* list);

// Test seam: the number of layouts the system reports (1 normally).
void win_ime_set_layout_count(int n);
// Where the last composition window was placed (client pixels), for tests.
COMPOSITIONFORM win_ime_last_composition_window();
