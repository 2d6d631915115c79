// The floor frame and its benchmark.
#include "frame_floor.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <time.h>

#include "engine/c3d.h"
#include "engine/ctex.h"
#include "engine/d3d_init.h"
#include "engine/vertex_formats.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"

namespace frame_floor {

namespace {
// Zero means not measured yet. There is one value for the whole process, so a device made later
// gets the figure measured on the first.
double g_floor = 0;  // seconds of one floor frame, once measured
}  // namespace

// Opaque, and computable for any point, so a pixel read back can be checked without keeping the
// picture. At (300, 77) the xor is 353 = 0x161, the product 0x163C623, and the low 24 bits under
// full alpha give 0xFF63C623.
uint32_t texel(int x, int y) { return 0xFF000000u | (uint32_t(x ^ y) * 0x010203u & 0xFFFFFFu); }

// The caller owns the texture and releases it; null when it cannot be created.
CTex* make_texture(C3D* dev)
{
    CTex* tex = CreateEmptyTexture(dev, 1024, 1024, 1, D3DFMT_A8R8G8B8, 0);
    if (!tex) return nullptr;
    void* bits = nullptr;
    int pitch = 0;
    if (tex->Lock(0, &bits, &pitch) == 0) {
        for (int y = 0; y < 1024; ++y) {
            // Rows are stepped by the pitch in bytes, which may be larger than the 4096 bytes of
            // 1024 texels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(bits) + y * pitch);
            for (int x = 0; x < 1024; ++x) row[x] = texel(x, y);
        }
        tex->Unlock(0);
    }
    return tex;
}

// Ends the scene but does not present, so that shows_picture() can read the pixels back first and
// draw() can add the present.
void draw_quad(C3D* dev, CTex* tex)
{
    IDirect3DDevice8* d = dev->GetDevice();
    dev->BeginScene(1, ColorF{0, 0, 0, 1}, 1.0f, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetTexture(0, tex->GetTexture());
    d->SetVertexShader(kFvfTL);
    // The texture is taller than the screen: v = 768 / 1024 = 0.75 shows its top 768 rows at one
    // texel to a pixel.
    const float w = float(kWidth), h = float(kHeight), v = h / 1024.0f;
    // Direct3D 8 puts pixel centres on whole coordinates, so the half-pixel shift brings texel
    // centres onto them; without it, filtering could mix neighbouring texels and the exact
    // comparison would fail. The corners go in strip order: top left, top right, bottom left,
    // bottom right.
    const TLVertex q[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                           {w - 0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                           {-0.5f, h - 0.5f, 0, 1, 0xFFFFFFFFu, 0, v},
                           {w - 0.5f, h - 0.5f, 0, 1, 0xFFFFFFFFu, 1, v}};
    dev->DrawPrimitiveUP(q, sizeof(TLVertex), D3DPT_TRIANGLESTRIP, 2);
    // Unbound so that the device does not keep hold of a texture the caller is about to release.
    d->SetTexture(0, nullptr);
    dev->EndScene();
}

void draw(C3D* dev, CTex* tex)
{
    draw_quad(dev, tex);
    end_frame(dev);
}

bool shows_picture(C3D* dev, CTex* tex)
{
    draw_quad(dev, tex);
    // Two opposite corners and a point inside, so a shifted or scaled picture shows up; the first
    // mismatch ends the check.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{300, 77}, std::pair{kWidth - 1, kHeight - 1}}) {
        uint32_t px = 0;
        d3d8_gl_read_back(dev->GetDevice(), x, y, 1, 1, &px);
        if (px != texel(x, y)) {
            std::fprintf(stderr, "floor pixel (%d, %d): %08x, picture %08x\n", x, y, px, texel(x, y));
            return false;
        }
    }
    return true;
}

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Present can return before the drawing is finished. Reading one pixel back has to wait for it, so
// the time measured includes the rendering itself.
void end_frame(C3D* dev)
{
    dev->Present(nullptr, nullptr);
    uint32_t px = 0;
    d3d8_gl_read_back(dev->GetDevice(), 0, 0, 1, 1, &px);
    benchmark::DoNotOptimize(px);
}

// Draws 330 frames on the first call and returns the stored result afterwards. A texture that
// cannot be made gives 0, which is not stored, and report() then sets no ratio.
double seconds(C3D* dev)
{
    if (g_floor > 0) return g_floor;
    CTex* tex = make_texture(dev);
    if (!tex) return 0;
    // Unmeasured warm-up frames, so first-use costs stay out of the runs.
    for (int i = 0; i < 30; ++i) draw(dev, tex);
    // The best of ten runs of 30 frames: the floor is what the machine can do.
    double best = 0;
    for (int run = 0; run < 10; ++run) {
        const double t0 = now();
        for (int i = 0; i < 30; ++i) draw(dev, tex);
        const double t = (now() - t0) / 30;
        if (run == 0 || t < best) best = t;
    }
    tex->Release();
    g_floor = best;
    return g_floor;
}

// Call seconds() before taking start: a first measurement made in here would fall between start
// and now() and swell the ratio. For 100 iterations in 0.8 s over a floor of 0.002 s the counter
// is 0.008 / 0.002 = 4.
void report(benchmark::State& state, C3D* dev, double start)
{
    const double floor = seconds(dev);
    if (floor > 0 && state.iterations() > 0)
        state.counters["floor_ratio"] = (now() - start) / double(state.iterations()) / floor;
}

// On success the caller takes over both the window and the device. The floor is already measured,
// so a start time taken after this call is not disturbed by it.
C3D* open(benchmark::State& state, HWND* wnd)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    *wnd = gl_test_window_create(kWidth, kHeight);
    if (!*wnd || InitDirectGraphics() != 0) {
        state.SkipWithError("no GL window");
        return nullptr;
    }
    C3D* dev = CreateDevice3D(*wnd, kWidth, kHeight, make_device_flags(true, false, true), 0, 0);
    if (!dev) {
        state.SkipWithError("no device");
        return nullptr;
    }
    seconds(dev);
    return dev;
}

}  // namespace frame_floor

namespace {

// Checks the picture before timing anything, since a frame that draws nothing would give a floor
// that is too low. The timed frames are the floor frames themselves, so the ratio should come out
// near 1.
void BM_FrameFloor(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HWND wnd = gl_test_window_create(frame_floor::kWidth, frame_floor::kHeight);
    if (!wnd || InitDirectGraphics() != 0) {
        state.SkipWithError("no GL window");
        return;
    }
    C3D* dev = CreateDevice3D(wnd, frame_floor::kWidth, frame_floor::kHeight, make_device_flags(true, false, true), 0, 0);
    CTex* tex = dev ? frame_floor::make_texture(dev) : nullptr;
    if (!tex) {
        state.SkipWithError("no device");
    } else if (!frame_floor::shows_picture(dev, tex)) {
        state.SkipWithError("the floor frame does not show its picture");
    } else {
        frame_floor::seconds(dev);
        const double start = frame_floor::now();
        for (auto _ : state) frame_floor::draw(dev, tex);
        frame_floor::report(state, dev, start);
        tex->Release();
    }
    // Taken down in reverse order of creation: the device, then the graphics library, then the
    // window it draws to.
    if (dev) dev->Release();
    UninitDirectGraphics();
    gl_test_window_destroy(wnd);
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
