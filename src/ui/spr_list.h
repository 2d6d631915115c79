// Inner services of the sprite list shared by the sprite, dispatch and panel code.
#pragma once

#include "ui/spr.h"

class C3D;

// A walk of the list that stays valid when callbacks destroy or move sprites: a sprite that
// leaves the list moves every walk pointing at it on to its successor. Walks nest.
struct spr_walk {
    spr* next;
    spr_walk* outer;
    explicit spr_walk(spr* first);
    ~spr_walk();
    spr_walk(const spr_walk&) = delete;
    spr_walk& operator=(const spr_walk&) = delete;
    spr* step();
};

// The device the sprites draw with, null while it is down.
C3D* spr_device();
bool spr_alive(const spr* s);
bool spr_in_list(const spr* s);
// Window (client) pixels to back-buffer pixels and back.
POINT spr_window_to_buffer(int x, int y);
POINT spr_buffer_to_window(int x, int y);
// The developer "info" line.
void spr_info_show_press();
void spr_info_clear();
