#include "view3d/map3d.h"

// No 3D map is built yet: nothing is drawn, events are ignored, and the ground pick finds no point
// (-1, -1), so nothing is picked in the 3D modes.
int map3d_draw() { return 0; }
int map3d_event(int, int, int) { return 0; }
void map3d_build(int) {}
void map3d_free() {}
void map3d_screen_to_map(int, int, float* mx, float* my)
{
    if (mx) *mx = -1;
    if (my) *my = -1;
}
void map3d_set_raid_mark(int, int, int) {}
