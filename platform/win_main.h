// The program's entry, as a Windows program has it.
#pragma once

#include "platform/win.h"

int WinMain(HINSTANCE instance, HINSTANCE prev, const char* cmd_line, int show);
