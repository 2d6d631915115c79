// Whether the straight line between two world points crosses land, sea or both.
#pragma once

#include <cstdint>

// Bits of the land/sea mask's scan (1 land, 2 sea) over the cells of the two points; 0 when both
// fall into the same cell outside the mask, -1 when a point lies outside it otherwise.
int map_line_check(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
