// The 3D object layer's global state: life cycle, modes, the 3D clock, camera, light and fog,
// frame state, texture loading and the debug-text overlay.
#include "view3d/d3obj.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/main_wnd.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "data/run_state.h"
#include "engine/c3d.h"
#include "engine/ccam.h"
#include "engine/cfont.h"
#include "engine/clight.h"
#include "engine/cmaterial.h"
#include "engine/cprim.h"
#include "engine/cshader.h"
#include "engine/ctex.h"
#include "engine/dlog.h"
#include "engine/datapath.h"
#include "view3d/d3obj_state.h"
#include "view3d/effect.h"
#include "view3d/d3btl.h"
#include "view3d/weatherfx.h"
#include "view3d/map3d.h"
// Keeps the 3D layer in one global record, g_d3, with a few file-local flags beside it, and lets
// the static methods of d3obj read and change it. init builds the shared shaders, primitives and
// default camera; set_mode then prepares render targets and sampler states, end_mode gives them
// back, and uninit releases the rest. The timer message in wnd_hook drives the clock behind
// time_sec and frame_sec. Text added by printf gathers in one buffer until draw_debug_text shows
// and empties it.
d3obj_state g_d3;

namespace {
constexpr int kDebugSize = 1024;
bool g_init = false;
bool g_user1 = false;
char g_drawn[2 * kDebugSize] = "";
// Bit i is set once shader slot i has been reported, so a second init does not log it again.
unsigned g_missing_shader_logged = 0;

C3D* device() { return get_main_device(); }

bool file_exists(const char* path)
{
    if (!path) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
}  // namespace

// Unlike file_exists, this also logs the path that failed, so it suits files the caller really
// needs.
bool d3obj_file_present(const char* path)
{
    if (file_exists(path)) return true;
    LogPrintf("!d3obj: %s not found\n", path ? path : "(null)");
    return false;
}

void d3obj::init()
{
    effect_init();
    static const int formats[] = {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, static_cast<int>(D3DFMT_DXT1)};
    static const int filters[] = {2, 5, 3, 0x80004};  // point, box, linear, triangle with dithering
    int f = g_config[CFG_FORMAT], m = g_config[CFG_FILTER];
    // load_tex and create_rt read the format and filter, so both are set before anything is loaded
    // below. An out-of-range setting falls back: a filter setting of 7 takes entry 2, linear.
    g_d3.tex_format = formats[f >= 0 && f < 3 ? f : 0];
    g_d3.filter = filters[m >= 0 && m < 4 ? m : 2];
    g_d3.light_level = 0.5f;
    C3D* dev = device();
    // Without a device nothing in this block is created and the pointers stay as they were, which
    // is why later users test them first.
    if (dev) {
        g_d3.material = CreateMaterial(dev);
        g_d3.default_cam = CreateCamera(dev);
        g_d3.cam = g_d3.default_cam;
        g_d3.default_shader = CreateVShaderTL(dev, nullptr, nullptr);
        static const ShaderConstantHook hooks[D3OBJ_SHADERS] = {
            nullptr,          &d3obj::vsc_basic, &d3obj::vsc_basic, &d3obj::vsc_skinned, &d3obj::vsc_wave,
            &d3obj::vsc_skinned, &d3obj::vsc_basic, &d3obj::vsc_basic, &d3obj::vsc_wave};
        g_d3.shaders[0] = CreateVShaderMesh(dev, nullptr, nullptr);
        // Slot i loads file number i - 1: slot 1 takes vp000.eff and slot 8 takes vp007.eff. Slot
        // 0 has no file and must be created first, as the fallback for the others.
        for (int i = 1; i < D3OBJ_SHADERS; ++i) {
            DataPath p("effect/vp%03d.eff", i - 1);
            if (p.get() && file_exists(p.get())) {
                g_d3.shaders[i] = CreateVShaderMesh(dev, p.get(), hooks[i]);
            } else {
                // Drawn fixed-function instead.
                if (!(g_missing_shader_logged & 1u << i)) {
                    LogPrintf(" d3obj: %s not found, drawn fixed-function\n", p.get() ? p.get() : "effect");
                    g_missing_shader_logged |= 1u << i;
                }
                g_d3.shaders[i] = g_d3.shaders[0];
                // uninit releases each slot separately, so a slot that borrows shader 0 needs its
                // own reference; without it the shared shader would be released too often.
                if (g_d3.shaders[i]) g_d3.shaders[i]->AddRef();
            }
        }
        // A 2 by 2 square lying flat at y = 0 and centred on the origin. The circle of radius 1
        // and the line of length 1 along +z are unit shapes too, so world matrices can size them.
        const Vector3 quad[4] = {{1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
        g_d3.quad = CreateQuadPrim3D(dev, quad, nullptr);
        const Vector3 up{0, 1, 0};
        g_d3.circle = CreateArcPrim3D(dev, 0, 0, 0, 1.0f, nullptr, &up);
        const Vector3 line[2] = {{0, 0, 0}, {0, 0, 1}};
        g_d3.line = CreateLinePrim3D(dev, line, nullptr);
        if (g_d3.line) g_d3.line->SetOutline();
        g_d3.screen_quad = CreateRectPrim(dev, 0, 0, 0, 0, nullptr);
        if (g_d3.screen_quad) g_d3.screen_quad->SetFilled();
    }
    // Only the list heads are reset; objects still linked from before would not be touched here.
    for (auto& l : g_d3.layers) l = d3obj_state::Layer{};
    std::memset(g_d3.draw_order, 0, sizeof g_d3.draw_order);
    g_d3.cur_cmp = nullptr;
    // The propeller discs go without their texture when the data has none.
    DataPath pro("effects/pro.tga");
    if (pro.get() && file_exists(pro.get())) g_d3.default_tex = load_tex("effects/pro.tga", 0, 0, D3DPOOL_MANAGED);
    else LogPrintf(" d3obj: %s not found\n", pro.get() ? pro.get() : "effects/pro.tga");
    g_init = true;
    LogPrintf("*** d3obj::init\n");
}

void d3obj::uninit()
{
    map3d_free();
    // The map and the battle are ended before the shared shaders, primitives and camera are
    // released below.
    d3btl_end();
    // A mode still set (the program closing in a battle) gives back its targets and weather.
    if (g_d3.mode != 0) d3obj::end_mode();
    SafeRelease(g_d3.default_tex);
    effect_uninit();
    SafeRelease(g_d3.quad);
    SafeRelease(g_d3.circle);
    SafeRelease(g_d3.line);
    SafeRelease(g_d3.screen_quad);
    SafeRelease(g_d3.default_shader);
    // Slots may hold the same shader; each release matches the creation or the AddRef made in
    // init.
    for (auto*& s : g_d3.shaders) SafeRelease(s);
    SafeRelease(g_d3.material);
    SafeRelease(g_d3.default_cam);
    // The current camera and light are bare pointers set by callers, so they are cleared and not
    // released. Only default_cam is owned here.
    g_d3.cam = nullptr;
    g_d3.light = nullptr;
    SafeRelease(g_d3.font);
    g_d3.debug[0] = 0;
    // Leftovers are reported and detached, so that deleting one later cannot reach these lists.
    for (int i = 0; i < D3OBJ_LAYERS; ++i) {
        d3obj_state::Layer& l = g_d3.layers[i];
        for (d3obj* o = l.head; o;) {
            // The pick list is chained through pick_next and the draw layers through next, since
            // one object can be in both. The successor is read first because the links are cleared
            // below.
            d3obj* n = i == D3OBJ_PICK_LAYER ? o->pick_next : o->next;
            if (i != D3OBJ_PICK_LAYER) {
                LogPrintf("Leftover! #3D :");
                o->log_leftover();
                o->next = o->prev = nullptr;
                // Only this list's bit is dropped; the pick bit goes when the loop reaches the
                // pick layer.
                o->link_state &= ~D3L_IN_LAYER;
            } else {
                o->pick_next = o->pick_prev = nullptr;
                o->link_state &= ~D3L_IN_PICK;
            }
            o = n;
        }
        l = d3obj_state::Layer{};
    }
    g_init = false;
    LogPrintf("*** d3obj::uninit\n");
}

bool d3obj::initialized() { return g_init; }

void d3obj::set_mode(int mode, uint32_t passes)
{
    C3D* dev = device();
    // Without a device the call changes nothing, the mode number included.
    if (!dev) return;
    weatherfx_init();
    Matrix b;
    b.SetIdentity();
    // Maps projected x and y from -1..1 to texture coordinates 0..1 with y turned over: x = -1
    // gives -0.5 + 0.5 = 0, and y = 1 gives -0.5 + 0.5 = 0, the top edge. The result is kept
    // transposed.
    b._11 = 0.5f;
    b._22 = -0.5f;
    b._41 = 0.5f;
    b._42 = 0.5f;
    b.Transpose(&g_d3.tex_bias);
    d3obj::create_rtset(passes);
    g_d3.mode = mode;
    const uint32_t filter = g_config[CFG_ANISO] == 1 ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    for (uint32_t s = 0; s < 8; ++s) {
        dev->SetTextureStageState(s, D3DTSS_MAGFILTER, filter);
        dev->SetTextureStageState(s, D3DTSS_MINFILTER, filter);
        dev->SetTextureStageState(s, D3DTSS_MIPFILTER, filter);
    }
    dev->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    dev->SetRenderState(D3DRS_ZENABLE, 1);
    // Sort comparisons do not carry over between modes, so a view installs its own after this
    // call.
    for (auto& l : g_d3.layers) l.cmp = nullptr;
    g_d3.cur_cmp = nullptr;
}

// Changes the number only: no render targets, weather or sampler states are touched, unlike
// set_mode and end_mode.
void d3obj::put_mode(int mode) { g_d3.mode = mode; }
int d3obj::get_mode() { return g_d3.mode; }

void d3obj::end_mode()
{
    g_d3.mode = 0;
    d3obj::free_rtset();
    weatherfx_uninit();
}

LRESULT d3obj::wnd_hook(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // In battle mode every message is forwarded first, before the clock moves; the battle's result
    // is not passed on.
    if (g_d3.mode == 2) d3btl_wndproc(wnd, msg, wp, lp);
    if (msg == WM_TIMER && wp == 666) {
        g_d3.frame_ms = timeGetTime() - g_d3.last_tick;
        if (g_d3.paused == 0) g_d3.clock_ms += g_d3.frame_ms;
        // Refreshed while paused too, so resuming adds one tick to the clock and not the whole
        // length of the pause.
        g_d3.last_tick = timeGetTime();
    } else if (msg == WM_USER + 1) {
        // Nothing resets this flag, so it stays set for the rest of the run.
        g_user1 = true;
    }
    return 0;
}

bool d3obj::user1_flag() { return g_user1; }

float d3obj::time_sec(int real)
{
    uint32_t ms = real == 0 ? g_d3.clock_ms : static_cast<uint32_t>(timeGetTime());
    return static_cast<float>(ms) * 0.001f;
}

uint32_t d3obj::clock_ms() { return g_d3.clock_ms; }

float d3obj::frame_sec() { return static_cast<float>(g_d3.frame_ms) * 0.001f; }

int d3obj::add_time(float seconds)
{
    // The fraction of a millisecond is cut off: 0.0625 s is 62.5 ms and adds 62. Negative seconds
    // move the clock back, because the unsigned addition wraps. The pause state is not consulted.
    int ms = static_cast<int>(seconds * 1000.0f);
    g_d3.clock_ms += static_cast<uint32_t>(ms);
    return ms;
}

uint8_t d3obj::pause(int n)
{
    // A negative n leaves the state alone, so the call can be used to ask for it.
    if (n >= 0) g_d3.paused = static_cast<uint8_t>(n);
    if (g_d3.paused == 1) g_d3.frame_ms = 0;
    return g_d3.paused;
}

// No reference is taken, so the caller must keep its camera alive until another is set. Null goes
// back to the default camera.
void d3obj::set_camera(CCam* cam) { g_d3.cam = cam ? cam : g_d3.default_cam; }
CCam* d3obj::get_camera() { return g_d3.cam; }

void d3obj::set_perspective(float fov, float aspect, float zn, float zf)
{
    // Switches to the default camera first, so a camera handed to set_camera is never altered
    // here. look_at works on whichever camera is current, so this call comes before it when the
    // default one is to be aimed.
    g_d3.cam = g_d3.default_cam;
    if (g_d3.cam) g_d3.cam->SetPerspective(fov, aspect, zn, zf, 0);
}

void d3obj::look_at(float ex, float ey, float ez, float tx, float ty, float tz)
{
    if (!g_d3.cam) return;
    g_d3.cam->SetLookAt(Vector3{ex, ey, ez}, Vector3{tx, ty, tz}, Vector3{0, 1, 0}, 0);
}

float d3obj::cam_dist(float x, float y, float z, int flat)
{
    Vector3 eye{0, 0, 0};
    if (g_d3.cam) g_d3.cam->GetEye(&eye);
    // With flat set the height difference is dropped: from an eye at (0, 3, 0) the point (4, 0, 0)
    // is 5 away, or 4 when flat. Without a camera the distance is taken from the origin.
    Vector3 d{x - eye.x, flat ? 0.0f : y - eye.y, z - eye.z};
    return d.Length();
}

Vector3* d3obj::project(Vector3* out, const Vector3& point)
{
    C3D* dev = device();
    // Without a camera or device the result is a cleared vector, which a caller cannot tell from a
    // real projection to zero.
    if (!g_d3.cam || !dev) return &out->Clear();
    Matrix v, p;
    g_d3.cam->GetViewMatrix(&v);
    g_d3.cam->GetProjMatrix(&p);
    return dev->Project(out, point, p, v, nullptr);
}

Vector3* d3obj::unproject(Vector3* out, const Vector3& screen)
{
    C3D* dev = device();
    if (!g_d3.cam || !dev) return &out->Clear();
    Matrix v, p;
    g_d3.cam->GetViewMatrix(&v);
    g_d3.cam->GetProjMatrix(&p);
    return dev->Unproject(out, screen, p, v, nullptr);
}

void d3obj::set_light(CLight* light) { g_d3.light = light; }
CLight* d3obj::get_light() { return g_d3.light; }

void d3obj::set_sun_pos(float x, float y, float z)
{
    g_d3.sun[0] = x, g_d3.sun[1] = y, g_d3.sun[2] = z, g_d3.sun[3] = 1.0f;
}

const float* d3obj::get_sun_pos() { return g_d3.sun; }
void d3obj::set_light_level(float level) { g_d3.light_level = level; }
float d3obj::get_light_level() { return g_d3.light_level; }

void d3obj::set_fog(float start, float end, float r, float g, float b, float a)
{
    // Stored before the device is checked, so get_fog_color returns the latest colour even with no
    // device.
    g_d3.fog_colour.Set(r, g, b, a);
    if (C3D* dev = device()) dev->SetFogParams(start, end, g_d3.fog_colour);
}

ColorF* d3obj::get_fog_color(ColorF* out) { return &out->Copy(g_d3.fog_colour); }
void d3obj::set_view_dist(float d) { g_d3.view_dist = d; }
float d3obj::get_view_dist() { return g_d3.view_dist; }

void d3obj::begin_frame(float r, float g, float b, float a)
{
    g_d3.clear_colour.Set(r, g, b, a);
    // Alpha 0 means the scene is left running and only the colour is recorded. Otherwise the open
    // scene is ended and begun again with this colour, so a scene must already be open.
    if (a == 0.0f) return;
    C3D* dev = device();
    if (!dev) return;
    dev->EndScene();
    dev->BeginScene(3, g_d3.clear_colour, 1.0f, 0);
}

void d3obj::end_frame()
{
    C3D* dev = device();
    if (!dev) return;
    // Fog, lighting and fill mode are put back so that they do not leak into whatever is drawn
    // after the 3D pass.
    dev->EnableFog(0);
    dev->EnableLighting(0);
    dev->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
}

// Pair each call with vs_end, which unsets the same shader.
void d3obj::vs_begin()
{
    if (g_d3.default_shader) g_d3.default_shader->Set();
}

void d3obj::vs_end()
{
    if (g_d3.default_shader) g_d3.default_shader->Unset();
}

CTex* d3obj::load_tex(const char* path, uint32_t colour_key, uint32_t flags, uint32_t pool)
{
    if (!path) return nullptr;
    DataPath full("%s", path);
    if (!full.get() || !d3obj_file_present(full.get())) return nullptr;
    uint8_t mip = (flags & D3F_MIPMAP) ? static_cast<uint8_t>(g_config[CFG_MIPMAP]) : 1;
    int32_t format = (flags & D3F_TEX16) ? static_cast<int32_t>(D3DFMT_A4R4G4B4) : g_d3.tex_format;
    size_t n = std::strlen(path);
    // The test is case-sensitive and looks at the last three characters only, so a path ending in
    // "BMP" keeps the format chosen above.
    bool bmp = n >= 3 && std::strcmp(path + n - 3, "bmp") == 0;
    // A bitmap without a colour key needs no alpha, so those bits go to colour: A4R4G4B4 becomes
    // R5G6B5. With a key one alpha bit is enough, hence A1R5G5B5 below. DXT1 is left as it is in
    // both cases.
    if (bmp && colour_key == 0) {
        if (format == static_cast<int32_t>(D3DFMT_A8R8G8B8)) format = D3DFMT_R8G8B8;
        else if (format == static_cast<int32_t>(D3DFMT_A4R4G4B4)) format = D3DFMT_R5G6B5;
    } else if (bmp && format == static_cast<int32_t>(D3DFMT_A4R4G4B4)) {
        format = D3DFMT_A1R5G5B5;
    }
    ColorF key{0, 0, 0, 0};
    if (colour_key) key.FromArgb(colour_key);
    return CreateTextureFromFile(device(), full.get(), mip, format, pool, g_d3.filter, key, 0);
}

CTex* d3obj::create_rt(int width, int height, int levels)
{
    int32_t format = g_d3.tex_format;
    // A compressed format cannot be drawn into.
    if (format == static_cast<int32_t>(D3DFMT_A8R8G8B8) || format == static_cast<int32_t>(D3DFMT_DXT1))
        format = D3DFMT_X8R8G8B8;
    else if (format == static_cast<int32_t>(D3DFMT_A4R4G4B4))
        format = D3DFMT_R5G6B5;
    CTex* t = CreateRenderTexture(device(), width, height, format, static_cast<uint8_t>(levels));
    if (t) {
        // A new render target has undefined contents, so an empty pass with opaque black gives it
        // a known start.
        t->BeginRender(ColorF{0, 0, 0, 1}, 1.0f, 0);
        t->EndRender();
    }
    return t;
}

int d3obj::texture_format() { return g_d3.tex_format; }
int d3obj::image_filter() { return g_d3.filter; }
CTex* d3obj::default_texture() { return g_d3.default_tex; }
CVShader* d3obj::mesh_shader(int i) { return i >= 0 && i < D3OBJ_SHADERS ? g_d3.shaders[i] : nullptr; }
CMaterial* d3obj::default_material() { return g_d3.material; }

namespace {
int append_debug(const char* format, va_list ap)
{
    char text[kDebugSize];
    int n = std::vsnprintf(text, sizeof text, format, ap);
    // vsnprintf returns the full length it wanted, so 1024 or more means the text was cut. It is
    // still terminated, and the cut text goes on with its real length.
    if (n < 0 || n >= kDebugSize) {
        LogPrintf(" d3obj: [%s] buffer overrun!\n", text);
        n = static_cast<int>(std::strlen(text));
    }
    size_t used = std::strlen(g_d3.debug);
    // One byte is kept for the terminator: with 1000 characters used, 23 more fit, while 24 are
    // refused whole and 0 is returned.
    if (used + static_cast<size_t>(n) >= kDebugSize) {
        LogPrintf(" d3obj: [%s] buffer overrun!\n", text);
        return 0;
    }
    std::memcpy(g_d3.debug + used, text, static_cast<size_t>(n) + 1);
    return n;
}
}  // namespace

int d3obj::printf(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = append_debug(format, ap);
    va_end(ap);
    return n;
}

namespace {
int append_debug_f(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = append_debug(format, ap);
    va_end(ap);
    return n;
}
}  // namespace

void d3obj::draw_debug_text(int show)
{
    if (show) {
        C3D* dev = device();
        float total = 0.0f, avail = 0.0f;
        if (dev) avail = dev->GetTextureMemoryMB(&total);
        // Appended after everything the frame printed, so this line is the one dropped when the
        // buffer is nearly full. Used memory is total minus available: 256 and 200 print 56.
        append_debug_f("fps:%3.3f VRAM使用量%1.0fMB [MAX:%1.0fMB]\n", static_cast<double>(GetFps()),
                       static_cast<double>(total - avail), static_cast<double>(total));
        // Copied before the buffer is emptied below, so last_debug_text still has it afterwards.
        std::snprintf(g_drawn, sizeof g_drawn, "%s", g_d3.debug);
        // The font is made the first time text is shown and kept until uninit.
        if (dev && !g_d3.font) {
            g_d3.font = CreateDxFont(dev, 6, 12, 100, "ＭＳ ゴシック");
            if (g_d3.font) g_d3.font->SetColor(ColorF{1, 0, 0, 1});
        }
        if (g_d3.font) {
            RECT r{20, static_cast<LONG>(GetScreenHeight() / 2), static_cast<LONG>(GetScreenWidth()),
                   static_cast<LONG>(GetScreenHeight())};
            CFont::Printf(g_d3.font, r, "%s", g_d3.debug);
        }
    }
    // Emptied even when nothing is shown; otherwise the text of hidden frames would pile up until
    // printf refused more.
    g_d3.debug[0] = 0;
}

const char* d3obj::last_debug_text() { return g_drawn; }
