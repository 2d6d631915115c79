// Rectangle and point records shaped like the Windows ones.
#pragma once

#include <cstdint>

struct RECT {
    int32_t left, top, right, bottom;
};

struct POINT {
    int32_t x, y;
};
