// Window and message types shaped like the Windows ones the game reads.
#pragma once

#include <cstdint>

struct WinWindow;
using HWND = WinWindow*;
using UINT = unsigned int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using DWORD = uint32_t;
using BOOL = int;
