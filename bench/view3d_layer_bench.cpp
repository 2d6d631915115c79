// The 3D object layer: re-sorting a crowded layer, and a frame of ship models drawn from GL
// buffer objects against the per-draw decode.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "shell/app.h"
#include "engine/c3d.h"
#include "engine/clight.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "shell/wndproc.h"
#include "frame_floor.h"
#include "platform/d3d8_gl.h"
#include "platform/gl_test_window.h"
#include "tools/omo/omo_writer.h"
#include "view3d/d3obj.h"

namespace {
// Brings up an offscreen device with the 3D object layer for two benchmarks: sorting 2000 planes
// by depth, and drawing 100 copies of a generated ship. Each benchmark declares its Gl3D first and
// deletes its own objects before returning, so the layer and device outlive them. The destructor
// also runs after a failed up(), which is why it tests dev and wnd before giving them back.
struct Gl3D {
    HWND wnd = nullptr;
    C3D* dev = nullptr;
    bool up(int w, int h)
    {
        // The last argument, 0, keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SetGuiApp(1);
        wnd = gl_test_window_create(w, h);
        if (!wnd || InitDirectGraphics() != 0) return false;
        dev = CreateDevice3D(wnd, w, h, make_device_flags(true, false, true), 0, 0);
        if (!dev) return false;
        if (w == frame_floor::kWidth && h == frame_floor::kHeight) frame_floor::seconds(dev);
        set_main_device(dev);
        d3obj::init();
        d3obj::set_perspective(0.8f, float(w) / float(h), 1.0f, 2000.0f);
        return true;
    }
    ~Gl3D()
    {
        d3obj::uninit();
        set_main_device(nullptr);
        if (dev) dev->Release();
        UninitDirectGraphics();
        if (wnd) gl_test_window_destroy(wnd);
    }
};

// The caller owns the returned object and has to delete it while the device is still up.
d3obj* plane_at(int layer, float x, float y, float z)
{
    auto* o = new d3obj(layer, D3OBJ_PLANE, nullptr, 1, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                        D3F_SHARED, 0);
    Matrix m;
    Matrix::Translation(&m, x, y, z);
    o->set_matrix(m);
    return o;
}

// A hull: a stretched ellipsoid of 48 × 24 segments with a superstructure box.
OmoDesc ship_model()
{
    // The box supplies layer 0, and the hull is added to that layer as a further mesh.
    OmoDesc d = OmoMakeBox(1.0f, ColorF{0.6f, 0.6f, 0.65f, 1});
    OmoMeshDesc hull;
    const int A = 48, B = 24;
    // Both loops include their end value, so the seam column is stored twice, once with u = 0 and
    // once with u = 1. That makes 49 * 25 = 1225 vertices, well within 16-bit indices.
    for (int j = 0; j <= B; ++j)
        for (int i = 0; i <= A; ++i) {
            const float th = 3.14159265f * float(j) / B, ph = 6.2831853f * float(i) / A;
            const float nx = std::sin(th) * std::cos(ph), ny = std::cos(th), nz = std::sin(th) * std::sin(ph);
            MeshVertex v{};
            v.x = nx * 1.5f, v.y = ny * 0.6f, v.z = nz * 6.0f;
            v.weight[0] = 1.0f;
            v.nx = nx, v.ny = ny, v.nz = nz;
            v.color = 0xFF8090A0u;
            v.u1 = v.u2 = float(i) / A;
            v.v1 = v.v2 = float(j) / B;
            hull.vertices.push_back(v);
        }
    for (int j = 0; j < B; ++j)
        for (int i = 0; i < A; ++i) {
            // Two triangles per cell: a and b lie on row j, c and e below them on the next row.
            // For j = 1, i = 2 they are 51, 52, 100 and 101.
            const uint16_t a = uint16_t(j * (A + 1) + i), b = uint16_t(a + 1), c = uint16_t(a + A + 1), e = uint16_t(c + 1);
            for (uint16_t k : {a, c, b, b, c, e}) hull.indices.push_back(k);
        }
    d.layers[0].meshes.push_back(hull);
    // Has to follow the hull, or the bounds would cover the box alone.
    OmoComputeBounds(&d);
    return d;
}
}  // namespace

static void BM_ZsortLayerOf2000(benchmark::State& state)
{
    Gl3D gl;
    if (!gl.up(320, 240)) {
        state.SkipWithError("no GL window");
        return;
    }
    g_config[CFG_ZSORT] = 1;
    d3obj::look_at(0, 50, -400, 0, 0, 0);
    // The fixed seed gives the same positions and the same movements in every run.
    std::mt19937 rnd(7);
    std::uniform_real_distribution<float> u(-300.0f, 300.0f);
    std::vector<d3obj*> objs;
    for (int i = 0; i < 2000; ++i) objs.push_back(plane_at(7, u(rnd), 0, u(rnd)));
    for (auto _ : state) {
        state.PauseTiming();
        // Every unit moves a little between ticks, as in a battle.
        for (d3obj* o : objs) {
            Matrix m = o->world;
            // Shifts by at most 3 units in a field 600 wide, so the layer is nearly in order when
            // it is sorted again. The clock is stopped meanwhile, which leaves the sort alone in
            // the figure.
            m._43 += u(rnd) * 0.01f;
            o->set_matrix(m);
        }
        state.ResumeTiming();
        d3obj::zsort(7, 0);
    }
    for (d3obj* o : objs) delete o;
}
BENCHMARK(BM_ZsortLayerOf2000)->Unit(benchmark::kMillisecond);

// Arg 1: buffer objects; 0: the decode path.
static void BM_Frame100Ships(benchmark::State& state)
{
    Gl3D gl;
    if (!gl.up(frame_floor::kWidth, frame_floor::kHeight)) {
        state.SkipWithError("no GL window");
        return;
    }
    // A writable array, because mkdtemp replaces the six X characters in place with the name it
    // made.
    char dir[] = "/tmp/view3d_bench_XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temp folder");
        return;
    }
    const std::string path = std::string(dir) + "/ship.omo";
    // All 100 ships below name this one file.
    OmoWriteFile(path.c_str(), ship_model());
    CLight* light = CreateLight(gl.dev);
    light->SetDiffuse(ColorF{1, 1, 1, 1});
    light->SetDirection(Vector3{0.3f, -1, 0.5f});
    d3obj::set_light(light);
    // The battle's usual distance: ships a few dozen pixels long.
    d3obj::look_at(0, 120, -260, 0, 0, 60);
    std::vector<d3obj*> ships;
    for (int i = 0; i < 100; ++i) {
        auto* o = new d3obj(7, D3OBJ_OMO, path.c_str(), 1, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                            0, 1);
        Matrix m;
        // Ten columns 12 apart, centred on x = 0 from -54 to 54, and ten rows 14 apart in depth.
        // Ship 37 stands at x = 30, z = 42.
        Matrix::Translation(&m, float(i % 10) * 12.0f - 54.0f, 0, float(i / 10) * 14.0f);
        o->set_matrix(m);
        ships.push_back(o);
    }
    IDirect3DDevice8* d = gl.dev->GetDevice();
    // The switch is put back to true after the loop, so the decode run does not leave its setting
    // behind on the device.
    d3d8_gl_set_buffer_objects(d, state.range(0) != 0);
    const int order[] = {7};
    d3obj::set_draw_order(order, 1);
    // Taken after the models and the light are set up, so the report starts at the first frame.
    const double start = frame_floor::now();
    for (auto _ : state) {
        gl.dev->BeginScene(3, ColorF{0.2f, 0.3f, 0.5f, 1}, 1.0f, 0);
        d3obj::draw_all(0, 0);
        gl.dev->EndScene();
        frame_floor::end_frame(gl.dev);
    }
    frame_floor::report(state, gl.dev, start);
    d3d8_gl_set_buffer_objects(d, true);
    for (d3obj* o : ships) delete o;
    // The layer lets go of the light before it is released, and no ship is left to draw with it.
    d3obj::set_light(nullptr);
    light->Release();
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(dir);
}
BENCHMARK(BM_Frame100Ships)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
