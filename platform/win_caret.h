// The text caret of a window, shaped like the system one. No system caret shows over the GL
// frame, so the frame draws it: win_caret_visible says where and whether it is lit now.
#pragma once

#include "platform/win.h"

BOOL CreateCaret(HWND wnd, void* bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND wnd);
BOOL HideCaret(HWND wnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* pt);
UINT GetCaretBlinkTime();

// The caret's rectangle in client pixels; true while it exists, is shown and blinks on.
bool win_caret_visible(RECT* out);
