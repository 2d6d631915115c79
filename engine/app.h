// Application globals of the entry function: the main window and the fatal latch.
#pragma once

#include "platform/win.h"

HWND GetMainWindow();
// Returns the previous value of the latch; it is 1 afterwards.
int SetFatalLatch();
int GetFatalLatch();
// keep != 0: keep text as the fatal message; otherwise show it (or the kept text when null).
void ShowFatalMessage(const char* text, int keep);
const char* GetFatalText();
