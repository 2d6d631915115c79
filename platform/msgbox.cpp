#include "platform/msgbox.h"

#include <cstdio>

void MessageBoxSystemModal(HWND, const char* text, const char* caption)
{
    std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
}
