// Functions of other components that the engine core calls: the window shell, the settings,
// the sprite layers, the 3D views, the battle view and the fonts.
#pragma once

#include <cstdint>

#include "platform/win.h"

class C3D;

void calc_screen_layout();
void cursor_init();
void cursor_release();
void arms_view_release_all();
namespace d3obj {
void init();
void uninit();
}  // namespace d3obj
namespace spr {
void init();
void uninit();
}  // namespace spr
void btl_view_reset(int lost);

uint32_t GetScreenWidth();
uint32_t GetScreenHeight();

// Settings record values by index: 5 "HARD", 13 "ADAPTER", 15 window mode.
int config_get(int index);
constexpr int kConfigHard = 5;
constexpr int kConfigAdapter = 13;
constexpr int kConfigWindowMode = 15;

// The window's device wrapper, null when absent.
C3D* get_main_device();
void set_main_device(C3D* device);

BOOL PostMessageA(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

void FontsOnLostDevice();
void FontsOnResetDevice();
