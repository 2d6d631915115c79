/*
 * Converts both end points to map cells and returns what the land map's scs gives for the line
 * between them.
 */
#include "data/map_line_check.h"

#include "map/landmap.h"

int map_line_check(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    static const landmap none;
    const landmap* m = landmap_obj();
    if (!m) m = &none;
    float fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
    m->conv_posf(&fx1, &fy1);
    m->conv_posf(&fx2, &fy2);
    const int cx1 = int(fx1), cy1 = int(fy1), cx2 = int(fx2), cy2 = int(fy2);
    auto inside = [m](int x, int y) { return x >= 0 && x < m->width() && y >= 0 && y < m->height(); };
    if (inside(cx1, cy1) && inside(cx2, cy2)) return m->scs(cx1, cy1, cx2, cy2);
    // With an end off the map, two points in the same cell give 0, others -1.
    return cx1 == cx2 && cy1 == cy2 ? 0 : -1;
}
