// The main device on an offscreen window of the frame size, given back at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "frame_floor.h"
#include "platform/gl_test_window.h"

// Opens one graphics device for a benchmark and publishes it, with its window and frame size,
// through the engine's global setters. If opening fails, dev stays null: callers have to test it,
// and the destructor then does nothing. Teardown clears the globals before releasing what they
// point to and destroys the window last.
struct MainDevice {
    HWND wnd = nullptr;
    C3D* dev = nullptr;
    explicit MainDevice(benchmark::State& state)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SetGuiApp(1);
        dev = frame_floor::open(state, &wnd);
        if (!dev) return;
        set_main_device(dev);
        SetMainWindow(wnd);
        SetScreenWidth(frame_floor::kWidth);
        SetScreenHeight(frame_floor::kHeight);
    }
    ~MainDevice()
    {
        if (!dev) return;
        set_main_device(nullptr);
        SetMainWindow(nullptr);
        dev->Release();
        UninitDirectGraphics();
        gl_test_window_destroy(wnd);
    }
    MainDevice(const MainDevice&) = delete;
    MainDevice& operator=(const MainDevice&) = delete;
};
