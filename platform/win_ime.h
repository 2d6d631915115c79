// The SDL side of the input method, called by the event translation and the message queue.
#pragma once

#include "platform/win.h"

// Hints that must be set before the window is made.
void win_ime_set_hints();
// SDL text events: editing (composition text, empty when it ends) and input (a result).
// time_ms: the event's time on the clock of the key events.
void win_ime_editing(HWND wnd, const char* utf8, DWORD time_ms);
void win_ime_input(HWND wnd, const char* utf8, DWORD time_ms);
// The key code to post for a key message: VK_PROCESSKEY for keys the input method takes
// (every key-down while composing, and the Enter that confirms a composition).
int win_ime_filter_key(HWND wnd, bool down, int vk, DWORD time_ms);
// A composition message taken from the queue makes its strings current.
void win_ime_on_retrieve(MSG* msg);
// True while text comes through the input method (open), so keys give no printable characters.
bool win_ime_text_active();
// Drops the state of a window that goes away.
void win_ime_window_gone(HWND wnd);
