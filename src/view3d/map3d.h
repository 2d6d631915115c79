// The 3D strategic map: the frame's entry and the calls of the 2D map view.
#pragma once

// Draws the 3D map into the current scene; 0 without drawing when no game, device or 3D map exists.
int map3d_draw();
// Event entry: nothing unless the 3D layer shows the strategic map and a game exists.
int map3d_event(int event, int a, int b);
// Builds the scene: 0 near view (display mode 2), 1 far view (3).
void map3d_build(int far);
// Releases the scene; harmless when it was never built.
void map3d_free();
// The map point on the ground plane under a screen point.
void map3d_screen_to_map(int sx, int sy, float* mx, float* my);
// Position and nation of the attack-order marker; negative values hide it.
void map3d_set_raid_mark(int x, int y, int nation);
