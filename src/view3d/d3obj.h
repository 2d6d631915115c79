// The 3D object layer: the services the shell and the frame call.
#pragma once

#include "platform/win.h"

enum d3obj_mode { D3OBJ_MODE_NONE, D3OBJ_MODE_MAP, D3OBJ_MODE_BATTLE };

namespace d3obj {
// Makes the layer's device objects; reads the texture format and image filter settings.
void init();
// Releases every device object of the layer and of the 3D battle view.
void uninit();
// Always 0: in battle mode hands the message to the 3D battle; 666 advances the 3D clock;
// WM_USER + 1 sets the layer's flag for that message.
LRESULT wnd_hook(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
// When info is set, draws the frame-rate line and the gathered debug text; always empties it.
void draw_debug_text(int info);
// Duration of the last frame in seconds.
float frame_sec();

d3obj_mode mode();
void set_mode(d3obj_mode m);
bool initialized();
int texture_format();  // D3DFORMAT code, or the DXT1 code
int image_filter();    // D3DX filter code
DWORD clock_ms();
void set_clock_paused(bool paused);
bool user1_flag();
// Appends to the debug text drawn by the next frame (1024 bytes, the rest is cut).
void debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text the last frame drew, for tests.
const char* last_debug_text();
}  // namespace d3obj
