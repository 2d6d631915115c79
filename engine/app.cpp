/*
 * Keeps one fatal text and a latch; ShowFatalMessage either stores a text or shows one modally
 * over the main window.
 */
#include "engine/app.h"

#include <cstdio>

#include "platform/msgbox.h"

namespace {
HWND g_main_wnd = nullptr;
char g_fatal_text[1024] = "";
unsigned char g_fatal_latch = 0;
char g_title[100] = "";
}  // namespace

HWND GetMainWindow() { return g_main_wnd; }

int SetFatalLatch()
{
    int prev = g_fatal_latch;
    g_fatal_latch = 1;
    return prev;
}

int GetFatalLatch() { return g_fatal_latch; }

const char* GetFatalText() { return g_fatal_text; }

void ShowFatalMessage(const char* text, int keep)
{
    if (keep) {
        // Longer texts are cut to 1023 characters and stay terminated; null stores an empty text.
        std::snprintf(g_fatal_text, sizeof g_fatal_text, "%s", text ? text : "");
        return;
    }
    const char* t = text ? text : g_fatal_text;
    if (t[0]) MessageBoxSystemModal(g_main_wnd, t, g_title);
}
