// The 3D strategic map: the frame's entry.
#pragma once

// Draws the 3D map into the current scene; 0 without drawing when no game, device or 3D map exists.
int map3d_draw();
