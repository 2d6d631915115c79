// The 3D battle view: the frame's entry.
#pragma once

// 1 when the view had finished (it is torn down), else 0 after drawing one frame of the battle.
int d3btl_render();
// Marks the watched battle finished; the next frame tears the view down.
void d3btl_set_finished();
