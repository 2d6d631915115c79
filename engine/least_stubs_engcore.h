// What the engine core calls of other components: the real headers, and least forms of those
// not built yet (the battle view).
#pragma once

#include "engine/app.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/least_stubs.h"
#include "engine/wndproc.h"
#include "platform/win.h"
#include "battle/btl_start.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"

