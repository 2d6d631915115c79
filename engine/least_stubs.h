// Services of the other subsystems that the shell calls, in the least form the shell needs
// until their own code takes their place.
#pragma once

#include "engine/cbase.h"
#include "platform/win.h"

// Direct3D start-up
#include "engine/d3d_init.h"

// Settings
#include "engine/config.h"

// Input-method object
class CIme : public CBase {
public:
    // Non-zero when the message is consumed.
    int HandleMessage(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
};
CIme* CreateIme(HWND wnd);

// Sprites
namespace spr {
void init();
void uninit();
}  // namespace spr
void change_rs();
LRESULT spr_dispatch_msg(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
// The cursor sprite: an image sprite at priority 1000, never hit-tested.
void* cursor_sprite_create(const char* path, int w, int h);
void cursor_sprite_move(void* sprite, int x, int y);
void cursor_sprite_destroy(void* sprite);

// Game life cycle
namespace game {
void start();
void end();
}  // namespace game
void title_start();

// Strategic map and developer panel
int map_show(int on);
bool map_is_3d();
void devpanel_toggle();
