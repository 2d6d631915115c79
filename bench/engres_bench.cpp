// A frame of the 2D screens: textured sprites and Japanese text on the OpenGL device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/c3d.h"
#include "engine/cfont.h"
#include "engine/ctex.h"
#include "engine/d3d_init.h"
#include "frame_floor.h"
#include "platform/gl_test_window.h"

static void BM_Frame500Sprites2000Chars(benchmark::State& state)
{
    // The last argument 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HWND wnd = gl_test_window_create(frame_floor::kWidth, frame_floor::kHeight);
    if (!wnd || InitDirectGraphics() != 0) {
        state.SkipWithError("no GL window");
        return;
    }
    C3D* dev = CreateDevice3D(wnd, frame_floor::kWidth, frame_floor::kHeight, make_device_flags(true, false, true), 0, 0);
    // Measured now, while nothing is timed: report() asks for the floor again at the end and then
    // gets the stored value instead of drawing hundreds of frames inside the measured span.
    if (dev) frame_floor::seconds(dev);
    CTex* tex = dev ? CreateEmptyTexture(dev, 64, 64, 1, D3DFMT_A8R8G8B8, 0) : nullptr;
    CFont* font = dev ? CreateDxFont(dev, 0, 16, 400, "ＭＳ ゴシック") : nullptr;
    if (!tex || !font) {
        state.SkipWithError("no device");
        return;
    }
    void* bits;
    int pitch;
    tex->Lock(0, &bits, &pitch);
    for (int i = 0; i < 64 * 64; ++i) static_cast<uint32_t*>(bits)[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    tex->Unlock(0);
    font->SetColor(ColorF{1, 1, 1, 1});
    // 100 lines of 20 characters: a screenful of status text
    const char* line = "戦艦大和は南方へ進出し敵機動部隊と交戦中";
    IDirect3DDevice8* d = dev->GetDevice();
    // Set after the floor measurement, because drawing the floor switches alpha blending off on
    // this same device.
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    int draw_calls = 0;
    const double start = frame_floor::now();
    for (auto _ : state) {
        dev->BeginScene(1, ColorF{0, 0, 0.2f, 1}, 1.0f, 0);
        for (int i = 0; i < 500; ++i) {
            // Spreads the sprites without random numbers: i = 30 gives x = 1110 % 960 = 150 and y
            // = 1590 % 700 = 190. With x below 960 and y below 700, an unscaled 64 x 64 sprite
            // stays inside 1024 x 768.
            Vector2 pos{float((i * 37) % 960), float((i * 53) % 700)};
            dev->DrawSprite(tex->GetTexture(), nullptr, Vector2{1, 1}, Vector2{0, 0}, 0, pos, ColorF{1, 1, 1, 1});
        }
        // Starts again each frame, so the counter reports the last frame's text and not a sum over
        // the run.
        draw_calls = 0;
        for (int i = 0; i < 100; ++i) {
            CFont::Printf(font, RECT{(i % 3) * 340, (i / 3) * 22, 1024, 768}, "%s", line);
            draw_calls += font->GetFont()->LastDrawCalls();
        }
        dev->EndScene();
        frame_floor::end_frame(dev);
    }
    frame_floor::report(state, dev, start);
    state.counters["text_draw_calls"] = draw_calls;
    font->Release();
    tex->Release();
    dev->Release();
    UninitDirectGraphics();
    gl_test_window_destroy(wnd);
}
// Wall time, the same measure the floor ratio uses.
BENCHMARK(BM_Frame500Sprites2000Chars)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
