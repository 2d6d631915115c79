// What the engine core calls of other components: the real headers, and least forms of those
// not built yet (the battle view).
#pragma once

#include "shell/app.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "shell/least_stubs.h"
#include "shell/wndproc.h"
#include "platform/win.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"

// Suspends (1) or resumes (0) a running 3D battle view around a device reset.
void btl_view_reset(int lost);
