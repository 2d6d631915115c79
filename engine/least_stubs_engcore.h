// What the engine core calls of other components: the real headers, and least forms of those
// not built yet (the battle view).
#pragma once

#include <cstdint>

#include "engine/app.h"
#include "engine/config.h"
#include "engine/least_stubs.h"
#include "engine/wndproc.h"
#include "platform/win.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"

class C3D;

void btl_view_reset(int lost);

// Settings record values by index.
constexpr int kConfigHard = CFG_HARD;
constexpr int kConfigAdapter = CFG_ADAPTER;
constexpr int kConfigWindowMode = CFG_WINMODE;
inline int config_get(int index) { return g_config[index]; }

// The window's device wrapper, null when absent.
C3D* get_main_device();
void set_main_device(C3D* device);

#include "engine/cfont.h"
