// The 3D battle's environment: sky spheres, sea tiles, cloud planes, the weather object, the
// sun, fog and light, the render passes above and under the sea, and the weather overlay.
#include "view3d/btl_weat.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "battle/btl.h"
#include "engine/cani.h"
#include "engine/cbuffers.h"
#include "engine/clight.h"
#include "engine/config.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "engine/cmodel.h"
#include "engine/vertex_formats.h"
#include "view3d/d3ground.h"
#include "view3d/d3obj.h"
#include "view3d/d3side.h"

namespace {
constexpr float kPi = 3.14159265f;

// One state for the whole scene. cls is the class drawn now; outside BTL_DD, battle_cls keeps the
// weather's own class while cls is 5 under water. The scene objects are made on first need and
// owned here, so a null pointer or an empty list means "build it at the next call".
struct Env {
    int cls = 0;
    int battle_cls = 0;
    float view_dist = 0;
    float value = 0, value2 = 0;
    float cam[3] = {0, 0, 0};
    int position = 0;
    d3obj* sky = nullptr;
    d3obj* haze = nullptr;
    CLight* sun = nullptr;
    d3obj* disc = nullptr;
    std::vector<d3obj*> sea;
    int sea_n = 0;
    const char* water[2] = {"effects/water00.bmp", "effects/water01.bmp"};
    CAni* water_curve = nullptr;
    std::vector<d3obj*> clouds;
    int cloud_m = 0;
    d3obj* weather = nullptr;
    d3ground* ground = nullptr;
};
Env g_env;

// Tile colour as red, green, blue and alpha, one row per weather class 0-5.
const float kSea[6][4] = {{0.4f, 0.4f, 0.55f, 1}, {0.3f, 0.3f, 0.45f, 1}, {0.3f, 0.3f, 0.45f, 1},
                          {0.3f, 0.3f, 0.45f, 1}, {0.3f, 0.3f, 0.45f, 1}, {0.75f, 0.75f, 8.0f, 1}};
// Fog colour by the same class index. btl_weat_update divides by 255, so the 70 of row 5 becomes
// about 0.27.
const int kFog[6][3] = {{240, 240, 240}, {221, 222, 223}, {221, 222, 223},
                        {187, 187, 187}, {187, 187, 187}, {70, 70, 107}};

int kind() { return d3btl_kind(nullptr); }
bool no_reflection_kind(int k) { return k == BTL_AA || k == BTL_AB || k == BTL_MM; }

Matrix at(float x, float y, float z)
{
    Matrix m;
    Matrix::Translation(&m, x, y, z);
    return m;
}

void free_list(std::vector<d3obj*>* list)
{
    // Tiles after the first share its model: they go first.
    for (size_t i = list->size(); i-- > 0;) delete (*list)[i];
    list->clear();
}

// Under water the overlay entry 18 gives way to 20 (never drawn).
void set_order()
{
    // Of the layers listed, this code fills 16 (sky), 19 (haze), 1 (sea), 17 (sun disc) and 10
    // (clouds and precipitation). Layer 10 stands after the other four. The list depends on cls,
    // so it must be set again whenever the class changes.
    const int order[] = {16, 19, 1, 2, g_env.cls == 5 ? 20 : 18, 5, 6, 7, 8, 12, 17, 9, 10, 0};
    d3obj::set_draw_order(order, int(sizeof order / sizeof order[0]));
}

void free_weather()
{
    delete g_env.weather;
    g_env.weather = nullptr;
}
}  // namespace

// Codes 0-8 fold into classes 0-3; codes 5 and 6, for example, both give 2. Class 5 does not come
// from here but from btl_weat_update, under water.
int btl_weat_class_of(int code)
{
    switch (code) {
    case 1: case 3: case 8: return 1;
    case 5: case 6: return 2;
    case 2: case 7: return 3;
    case 0: case 4: return 0;
    default:
        LogPrintf("!btl_weat: weather %d!\n", code);
        return 0;
    }
}

int btl_weat_class() { return g_env.cls; }
int btl_weat_position() { return g_env.position; }

// Must run before btl_weat_update, since the builders read the view distance and camera stored
// here. It also puts cls back to the weather's class, so the update has to choose 5 again after
// each call.
void btl_weat_set(float value, float view_dist, const Vector3& eye, float value2)
{
    g_env.cls = g_env.battle_cls = btl_weat_class_of(btl_weather());
    g_env.value = value;
    g_env.value2 = value2;
    g_env.view_dist = view_dist;
    d3obj::set_view_dist(view_dist);
    g_env.cam[0] = eye.x, g_env.cam[1] = eye.y, g_env.cam[2] = eye.z;
    set_order();
}

// A sum of bits: 4 is there in each case, 16 is added in class 0, and kinds with a reflection add
// 1 above water or 2 under it. Clear weather at sea gives 16 + 4 + 1 = 21, under water 4 + 2 = 6.
// btl_weat_restart builds the same sums, so change both together.
uint32_t btl_weat_passes()
{
    if (no_reflection_kind(kind())) return g_env.cls != 0 ? 4u : 20u;
    if (g_env.cls == 0) return 21u;
    return g_env.cls == 5 ? 6u : 5u;
}

// The passes are worked out from cls, so the caller must store the new class before calling.
void btl_weat_restart()
{
    d3obj::end_mode();
    uint32_t passes = 4;
    if (g_env.cls == 0) passes += 16;
    if (!no_reflection_kind(kind())) passes += g_env.cls == 5 ? 2 : 1;
    d3obj::set_mode(2, passes);
}

// Classes 3 and 4 get grey at three corners and nothing at the first; class 5 gets a tint from
// blue-green to dark blue. The other classes draw no overlay.
void btl_weat_overlay()
{
    if (g_env.cls == 3 || g_env.cls == 4) {
        const ColorF grey{0.5f, 0.5f, 0.5f, 1.0f};
        const ColorF c[4] = {{0, 0, 0, 0}, grey, grey, grey};
        d3obj::draw_screen_quad(nullptr, 2, nullptr, c, 0, nullptr);
    } else if (g_env.cls == 5) {
        const ColorF c[4] = {{0, 0.7f, 0.7f, 0.75f}, {0, 0, 0.6f, 0.75f}, {0, 0, 0.2f, 0.75f}, {0, 0, 0.2f, 0.75f}};
        d3obj::draw_screen_quad(nullptr, 1, nullptr, c, 0, nullptr);
    }
}

// The pointers are cleared so that btl_weat_sky makes new spheres, which is also the way to get
// another sky texture.
void btl_weat_free_sky()
{
    delete g_env.sky;
    delete g_env.haze;
    g_env.sky = g_env.haze = nullptr;
}

void btl_weat_free_sun()
{
    delete g_env.disc;
    g_env.disc = nullptr;
}

void btl_weat_free_sea() { free_list(&g_env.sea); }

void btl_weat_free()
{
    // The light is taken out of d3obj before it is released, so that drawing is not left with a
    // pointer to a released light.
    d3obj::set_light(nullptr);
    if (g_env.water_curve) g_env.water_curve->Release();
    g_env.water_curve = nullptr;
    if (g_env.sun) g_env.sun->Release();
    g_env.sun = nullptr;
    btl_weat_free_sky();
    btl_weat_free_sun();
    btl_weat_free_sea();
    free_weather();
    delete g_env.ground;
    g_env.ground = nullptr;
    free_list(&g_env.clouds);
    // position and battle_cls keep their values here. A caller that goes on drawing under water
    // has to set cls again, as btl_weat_update does.
    g_env.cls = 0;
}

void btl_weat_sky()
{
    if (g_env.cls == 5) return;
    const float vd = g_env.view_dist;
    // Picks the texture: classes 1 and 2 use sky1.bmp, 3 and 4 sky2.bmp, class 0 sky0.bmp. It
    // counts only when the sphere is made; an existing sphere keeps its texture when the class
    // changes.
    const int s = g_env.cls == 1 || g_env.cls == 2 ? 1 : g_env.cls == 3 || g_env.cls == 4 ? 2 : 0;
    // Both spheres bind their named texture (texture mode 1); without it they would draw white.
    if (!g_env.sky) {
        char name[32];
        std::snprintf(name, sizeof name, "effects/sky%d.bmp", s);
        g_env.sky = new d3obj(16, D3OBJ_SPHERE, nullptr, vd, 1, name, nullptr, nullptr, 0, 32, 16, 0, 4, 0, 1, 1, 1,
                              1, 1, 0, 0);
        g_env.sky->set_blend_mode(1);
        g_env.sky->set_user_kind(s);
    }
    if (!g_env.haze) {
        g_env.haze = new d3obj(19, D3OBJ_SPHERE, nullptr, vd, 1, "effects/skye.tga", nullptr, nullptr, 0, 33, 16, 0,
                               6, 0, 1, 1, 1, 1, 1, D3F_FOG_ON, 0);
        g_env.haze->set_blend_mode(1);
    }
    // The spheres follow the camera, with their centre sunk by 0.785 of the view distance: at
    // 10000 it lies 7850 below the eye.
    const Matrix m = at(g_env.cam[0], g_env.cam[1] - vd * 0.785f, g_env.cam[2]);
    g_env.sky->set_matrix(m);
    g_env.haze->set_matrix(m);
}

void btl_weat_sun()
{
    // All sun distances scale with the view distance. At 10000, b is 500, c about 354 and d about
    // -354, and the height 2 * b is 1000.
    const float b = g_env.view_dist * 0.05f;
    const float c = b * std::cos(-kPi / 4), d = b * std::sin(-kPi / 4);
    if (!g_env.sun) g_env.sun = CreateLight(get_main_device());
    if (g_env.sun) {
        g_env.sun->SetPosition(Vector3{g_env.cam[0] - c, g_env.cam[1] + 2 * b, g_env.cam[2] - d});
        // The vector from the light's position back to the camera, scaled to length 1 before it is
        // used as the direction.
        Vector3 dir{c, -2 * b, d}, n;
        dir.Normalize(&n);
        g_env.sun->SetDirection(n);
        g_env.sun->SetDiffuse(ColorF{1, 1, 1, 1});
        g_env.sun->SetAmbient(ColorF{0.2f, 0.2f, 0.2f, 1});
        g_env.sun->SetSpecular(ColorF{0, 0, 0, 1});
    }
    d3obj::set_sun_pos(c, 2 * b, d);
    d3obj::set_light_level(0.4f);
    d3obj::set_light(g_env.sun);
    // The visible disc belongs to clear weather only; the light above is set up in every class.
    if (g_env.cls != 0) return;
    if (!g_env.disc) {
        const char* names[1] = {"effects/circle.bmp"};
        g_env.disc = new d3obj(17, D3OBJ_PRM_PLANE, nullptr, g_env.view_dist * 0.0125f, 3, nullptr, nullptr, names, 0,
                               0, 1, 1, 0, 0, 1, 1, 1, 1, 1, D3F_FULL_BRIGHT, 0);
        g_env.disc->set_blend_mode(2);
    }
    g_env.disc->set_matrix(at(g_env.cam[0] + c, g_env.cam[1] + 2 * b, g_env.cam[2] + d));
    g_env.disc->set_color(1, 1, 1, 1);
}

namespace {
// The shared tile mesh (11 × 11 vertices) rises and falls by rows and columns.
void sea_waves(CModel* m, float h, float t)
{
    constexpr int kSide = 11;
    CVertices* vb = m ? m->GetVertices() : nullptr;
    // The loops write 11 * 11 vertices by index, so a mesh of another size is left alone rather
    // than written past its end.
    if (!vb || vb->GetCount() != kSide * kSide) return;
    void* p = nullptr;
    if (vb->Lock(&p, 0) != 0 || !p) return;
    auto* v = static_cast<MeshVertex*>(p);
    // Even rows follow the cosine and odd rows the sine, a quarter period apart, so neighbouring
    // rows do not move together.
    const float s = h * std::sin(t), c = h * std::cos(t);
    for (int row = 0; row < kSide; ++row)
        for (int col = 0; col < kSide; ++col) {
            const float a = row & 1 ? s : c;
            // Odd and even columns move against each other, and each height stays between -2h and
            // 0. At t = 0 an even row has 0 in its odd columns and -2h in its even ones, while an
            // odd row lies flat at -h.
            v[row * kSide + col].y = col & 1 ? a - h : -h - a;
        }
    vb->Unlock();
}
}  // namespace

void btl_weat_sea()
{
    const int cls = g_env.cls;
    const bool wave = g_config[CFG_WAVE] == 2;
    // One tile per 1000 of view distance along each side: 10000 gives n = 10 and 100 tiles.
    // Another n throws the whole grid away.
    const int n = static_cast<int>(g_env.view_dist * 2 * 0.0005f);
    if (g_env.sea.empty() || g_env.sea_n != n) {
        free_list(&g_env.sea);
        g_env.sea.assign(static_cast<size_t>(n * n), nullptr);
        g_env.sea_n = n;
    }
    const float h = cls == 3 || cls == 4 ? 0.002f : 0.0015f;
    // The grid moves in steps of 2000 instead of gliding with the camera. A camera x of 4500 gives
    // 2.25, cut to 2, so 4000.
    const Matrix origin = at(std::trunc(g_env.cam[0] * 0.0005f) * 2000.0f, h,
                             std::trunc(g_env.cam[2] * 0.0005f) * 2000.0f);
    const bool textured = g_env.cam[1] < 1000.0f;
    // Made once and kept until btl_weat_free. The value climbs to 1 by time 0.5 and stays there to
    // the end of the cycle.
    if (!g_env.water_curve) {
        AniKey keys[3] = {};
        keys[0].value = 0, keys[0].time = 0, keys[0].shape = ANI_LINEAR;
        keys[1].value = 1, keys[1].time = 0.5f, keys[1].shape = ANI_LINEAR;
        keys[2].value = 1, keys[2].time = 1, keys[2].shape = ANI_STEP;
        g_env.water_curve = CreateAnimation(get_main_device(), keys, 3, ANI_REPEAT, ANI_REPEAT);
        if (g_env.water_curve) {
            g_env.water_curve->SetStartTime(0);
            g_env.water_curve->SetTimeScale(0.25f);
        }
    }
    const bool shadowed = g_config[CFG_SHADOW] && cls == 0;
    // Shader and flags reach a tile only when it is made. After a change of settings or class,
    // existing tiles keep the old ones until the grid is freed.
    const int shader = wave ? (shadowed ? 8 : 4) : (shadowed ? 6 : 1);
    const uint32_t flags = (wave ? 0x11000010u : 0x51000010u) | D3F_TEX16;
    const float t = d3obj::time_sec(0);
    const float* sc = kSea[cls];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            d3obj*& tile = g_env.sea[static_cast<size_t>(i * n + j)];
            if (!tile) {
                // Only tile 0 owns a mesh and the others borrow it. The loop reaches i = 0, j = 0
                // first, so the mesh exists before it is shared.
                const bool first = i == 0 && j == 0;
                tile = new d3obj(1, D3OBJ_PLANE, nullptr, 2000, 3, nullptr, nullptr, nullptr, 0, 10, 0, 0, 0, 0, shader,
                                 sc[0], sc[1], sc[2], sc[3], flags | (first ? 0u : uint32_t(D3F_SHARED)), 0);
                if (!first) tile->share_model(g_env.sea[0]);
            }
            // tex_count shows which state the tile is in, so the list is changed only when the
            // camera crosses the height of 1000.
            if (textured && tile->tex_count == 0) tile->set_texture_list(3, g_env.water, 2, 0);
            else if (!textured && tile->tex_count) tile->set_texture_list(3, nullptr, 0, 0);
            tile->set_uv_offset(std::cos(t * 0.5f) * 0.005f, std::sin(t) * 0.0025f);
            tile->set_color(sc[0], sc[1], sc[2], sc[3]);
            Matrix turn;
            // Under water each tile is turned over so that its upper side faces down. The turn
            // comes before the shifts, so a tile turns about its own centre.
            if (cls == 5) Matrix::RotationX(&turn, kPi);
            else turn.SetIdentity();
            Matrix m, w;
            turn.Multiply(&m, at(4000.0f * i - 2000.0f * n, -0.1f, 4000.0f * j - 2000.0f * n));
            m.Multiply(&w, origin);
            tile->set_matrix(w);
            tile->set_blend_mode(1);
            const float v = g_env.water_curve ? g_env.water_curve->Evaluate(t, nullptr, nullptr) : 0.0f;
            // The cut to a whole number makes a switch of the curve: texture 0 while the value is
            // below 1, then texture 1. Without a curve it stays at 0.
            tile->set_tex_no(static_cast<int>(v));
        }
    // Moving the vertices of tile 0 moves the whole sea, because the mesh is shared. With n = 0
    // there is no tile 0 to read.
    if (g_config[CFG_WAVE] >= 1 && n > 0 && g_env.sea[0]) sea_waves(static_cast<CModel*>(g_env.sea[0]->model), h, t);
}

void btl_weat_clouds()
{
    // A view distance of 10000 gives 8.33, cut to 8, so 64 cloud objects; below 1200 there are
    // none.
    const int m = static_cast<int>(g_env.view_dist * 3 / 3600.0f);
    if (g_env.clouds.empty() || g_env.cloud_m != m) {
        free_list(&g_env.clouds);
        g_env.clouds.assign(static_cast<size_t>(m * m), nullptr);
        g_env.cloud_m = m;
    }
    // Snapped like the sea, in steps of 3600: a camera x of 5000 gives 3600.
    const float ox = std::trunc(g_env.cam[0] / 3600.0f) * 3600.0f;
    const float oz = std::trunc(g_env.cam[2] / 3600.0f) * 3600.0f;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            d3obj*& c = g_env.clouds[static_cast<size_t>(i * m + j)];
            if (!c) c = new d3obj(10, D3OBJ_WEAT, nullptr, 3600, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 2, 1,
                                  1, 1, 1, 0, 0);
            c->set_user_kind(11);  // drawn as a drifting cloud layer
            c->set_color(0.9f, 0.9f, 0.9f, 0.5f);
            c->set_blend_mode(1);
            c->set_matrix(at(7200.0f * i - 3600.0f * float(m / 2) + ox, g_env.view_dist * 0.5f,
                             7200.0f * j - 3600.0f * float(m / 2) + oz));
        }
}

void btl_weat_precip()
{
    if (!g_env.weather) {
        g_env.weather = new d3obj(10, D3OBJ_WEAT, nullptr, 250, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1,
                                  1, 1, D3F_CULL_BEHIND, 0);
        g_env.weather->set_blend_mode(1);
    }
    // Set on every call because the object outlives a change of class. The user kind also sets it
    // apart from the clouds, which have the same layer and object type but kind 11.
    g_env.weather->set_user_kind(g_env.cls);
    g_env.weather->set_matrix(at(g_env.cam[0], g_env.cam[1], g_env.cam[2]));
}

void btl_weat_ground()
{
    if (!g_env.ground) g_env.ground = new d3ground(GROUND_SCENERY, 0);
}

// Brings the scene in line with the camera: choose class and position state, free what belongs to
// the old state, restart the passes, then build or move the objects. The frees happen mainly on a
// change of state, so position must hold the state of the previous update.
void btl_weat_update()
{
    const int k = kind();
    if (k == BTL_DD) {
        if (g_env.position != 4) {
            btl_weat_free();
            // The class is set first so that the passes are those of the view under water.
            g_env.cls = g_env.battle_cls = 5;
            btl_weat_restart();
        }
        // Needed on later updates too, since btl_weat_set puts the weather's class back into cls.
        g_env.cls = g_env.battle_cls = 5;
        g_env.position = 4;
    } else if (g_env.cam[1] < 0.0f) {
        // battle_cls is left alone, so the weather returns when the camera rises above 0.
        g_env.cls = 5;
        if (g_env.position != 1) {
            btl_weat_free_sun();
            btl_weat_free_sea();
            free_weather();
            btl_weat_restart();
        }
        btl_weat_free_sky();
        g_env.position = 1;
    } else {
        if (g_env.cam[1] > 1000.0f) btl_weat_free_sea();
        g_env.cls = g_env.battle_cls;
        if (g_env.position != 0) {
            // Tiles take their shader from the class at creation, so those made under water cannot
            // be kept.
            btl_weat_free_sea();
            free_weather();
            btl_weat_restart();
        }
        g_env.position = 0;
    }
    set_order();
    const bool weat = g_config[CFG_3DWEAT] != 0;
    if (k == BTL_DD) {
        if (weat) btl_weat_precip();
    } else {
        if (k == BTL_MM) btl_weat_ground();
        else btl_weat_sea();
        btl_weat_sky();
        if (weat) {
            // Clouds belong to classes 1-4; clear weather and the view under water have none.
            if (g_env.cls != 0 && g_env.cls != 5) btl_weat_clouds();
            btl_weat_precip();
        }
    }
    d3obj::set_light_level(0.8f);
    // At a view distance of 10000 fog runs from 1000 to 9900, or to 4950 in classes 3 and 4.
    float end = g_env.view_dist * 0.99f;
    if (g_env.cls == 3 || g_env.cls == 4) end *= 0.5f;
    const int* f = kFog[g_env.cls];
    d3obj::set_fog(g_env.view_dist * 0.1f, end, f[0] / 255.0f, f[1] / 255.0f, f[2] / 255.0f, 1.0f);
    btl_weat_sun();
}
