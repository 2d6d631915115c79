#include "platform/debug_output.h"

#include <cstdio>

#include "platform/sjis.h"

// The text is Shift-JIS; the terminal reads UTF-8.
void OutputDebugStringA(const char* text)
{
    std::fputs(win_sjis_to_utf8(text).c_str(), stderr);
}
