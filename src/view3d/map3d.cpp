#include "view3d/map3d.h"

// No 3D map is built yet, so there is nothing to draw.
int map3d_draw() { return 0; }
