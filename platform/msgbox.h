// System-modal message boxes; text and caption are Shift-JIS.
#pragma once

#include "platform/win.h"

void MessageBoxSystemModal(HWND owner, const char* text, const char* caption);
// True when no message box can be shown (no display, or SDL's offscreen or dummy driver).
bool win_headless();
