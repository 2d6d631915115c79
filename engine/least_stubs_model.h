// What the model classes use of other components that no header declares yet.
#pragma once

#include "engine/vertex_formats.h"

// Non-zero when the program runs with its window: the factories then refuse a null device.
int IsGuiApp();

inline unsigned addr32(const void* p) { return LogAddr(p); }
