// The settings screens in a run folder of their own: the settings file beside a named program,
// small bitmaps under dat/gra/, Direct3D up, and SDL events injected into a real window.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/app.h"
#include "shell/config_dlg.h"
#include "engine/c3d.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "shell/wndproc.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "platform/d3d8_gl.h"
#include "tests/support/test_home.h"
#include "platform/win.h"
#include "platform/win_sdl.h"
#include "platform/win_seams.h"
#include "../engine/sound_test_util.h"
#include "ui/spr.h"

namespace cfgt {

// A 24-bit bitmap filled by colour(x, y) as 0xRRGGBB.
inline void write_bmp(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16,
    // while a width of 600 needs exactly 1800.
    const int stride = (w * 3 + 3) & ~3;
    const uint32_t size = 54 + uint32_t(stride * h);
    std::vector<uint8_t> b(size, 0);
    // Header fields are little-endian, so the value is stored byte by byte from the lowest,
    // whatever the byte order of the host.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, size);
    // Pixels start at byte 54, after the 14-byte file header and the 40-byte information header.
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1, b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // A positive height means the rows are stored bottom up, so y = 0 goes into the last
            // row of the file.
            uint8_t* p = &b[54 + size_t(h - 1 - y) * size_t(stride) + size_t(x) * 3];
            // The format stores blue, green, red, which is the 0xRRGGBB value from its low byte
            // upwards.
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The check box cells: unchecked light grey, checked green.
constexpr uint32_t kUnchecked = 0xC8C8C8, kChecked = 0x00C800;

inline int g_hook_calls = 0;
// Counts the calls and ignores the argument; tests use it to tell applied settings (one call) from
// cancelled ones (none).
inline void reset_hook(int) { ++g_hook_calls; }

// Runs in the settings' own folder; the program "korvel5" is said to live there.
class ConfigUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        win_reset_queue();
        app_reset_fatal();
        // Saved before config_default overwrites it; TearDown puts it back so later tests in the
        // process see the earlier settings.
        saved_ = g_config;
        config_set_program_path(dir.path("korvel5").c_str());
        config_default(&g_config);
        config_set_reset_hook(reset_hook);
        config_set_dialog_hook(config_dlg_run);
        g_hook_calls = 0;
        // Two cells of 48x16: rows 0 to 15 are the unchecked face, 16 to 31 the checked one.
        write_bmp(dir.path("dat/gra/btn/checkbox.bmp"), 48, 32,
                  [](int, int y) { return y < 16 ? kUnchecked : kChecked; });
        ASSERT_EQ(InitDirectGraphics(), 0);
    }
    void TearDown() override
    {
        // A derived fixture that starts the sprite system must shut it down before calling this.
        EXPECT_EQ(spr::head(), nullptr) << "sprites left behind";
        EXPECT_EQ(GetFatalLatch(), 0) << GetFatalText();
        UninitDirectGraphics();
        config_set_caps(nullptr);
        config_set_reset_hook(nullptr);
        config_set_program_path(kvtest::program_path().c_str());
        g_config = saved_;
        // Runs after g_config is restored, so the layout is not left computed from the test's
        // settings.
        calc_screen_layout();
        win_reset_queue();
        app_reset_fatal();
    }
    void put_cfg(const std::string& text) { wavt::write_file(cfg, wavt::bytes(text.begin(), text.end())); }

    // Must stay declared before cfg, whose initialiser calls dir.path; members are initialised in
    // order of declaration.
    wavt::scratch_dir dir;
    std::string cfg = dir.path("korvel5.cfg");
    config_rec saved_{};
};

// SDL mouse events for a window, in its client pixels.
struct Injector {
    HWND wnd = nullptr;
    // Both must be set to nonzero values before any mouse event is made, because at() divides by
    // them.
    int client_w = 0, client_h = 0;

    void at(POINT p, int* x, int* y) const
    {
        // Scales client pixels to the size SDL reports for the window. With a 1024-wide client
        // shown 2048 wide, x = 212 becomes 424. Multiplying before dividing keeps the integer
        // result from collapsing to 0.
        int ww = client_w, wh = client_h;
        SDL_GetWindowSize(win_sdl_window(wnd), &ww, &wh);
        *x = int(p.x) * ww / client_w;
        *y = int(p.y) * wh / client_h;
    }
    void motion(POINT p, bool held = false) const
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(win_sdl_window(wnd));
        // The held flag marks the left button as down during the move, as in a drag.
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        at(p, &e.motion.x, &e.motion.y);
        SDL_PushEvent(&e);
    }
    void button(POINT p, bool down) const
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(win_sdl_window(wnd));
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        at(p, &e.button.x, &e.button.y);
        SDL_PushEvent(&e);
    }
    void click(POINT p) const
    {
        // The move comes first so that the pointer is already over the control when the press
        // arrives. All three events are only queued, and nothing reacts until the messages are
        // pumped.
        motion(p);
        button(p, true);
        button(p, false);
    }
    void key(SDL_Scancode sc, bool down) const
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Without a window the event carries ID 0, which belongs to no SDL window. Only the
        // scancode is filled in, so the key code stays 0.
        e.key.windowID = wnd ? SDL_GetWindowID(win_sdl_window(wnd)) : 0;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        SDL_PushEvent(&e);
    }
};

// The colour drawn at a point of the main device's back buffer, as 0xRRGGBB.
inline uint32_t pixel_at(int x, int y)
{
    uint32_t px = 0;
    C3D* dev = get_main_device();
    // The failure value has its top byte set, which the mask below removes from real pixels, so a
    // failed read can never equal an expected colour.
    if (!dev || d3d8_gl_read_back(dev->GetDevice(), x, y, 1, 1, &px) != D3D_OK) return 0xFFFFFFFFu;
    return px & 0xFFFFFF;
}

}  // namespace cfgt
