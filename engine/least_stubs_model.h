// Small helpers of the model classes, and least forms of what other components provide.
#pragma once

#include <cstdint>

// The address of an object as the log lines show it.
inline unsigned addr32(const void* p) { return unsigned(reinterpret_cast<uintptr_t>(p)); }

// Non-zero when the program runs with its window: the factories then refuse a null device.
int IsGuiApp();
