// The 3D strategic map: terrain tiles, relief, dark mask, weather, search sectors, route and
// range circles, the base and unit markers, the camera's ground pick and the map's events.
#include "view3d/map3d.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "command/bfsel.h"
#include "data/accessors.h"
#include "data/unit_arrays.h"
#include "engine/config.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_marker.h"
#include "map/map_view.h"
#include "ui/spr.h"
#include "view3d/d3obj.h"
#include "view3d/arms_view.h"
#include "view3d/nation_color.h"

namespace {
constexpr float PI = 3.14159265f;
constexpr uint32_t KEY = 0xFFFF00FFu;
// Tiles form 8 rows of 20 and cells 6 rows of 16. A search slot takes three objects: its arc and
// its two edge lines.
constexpr int TILE_N = 160, CELL_N = 96, BASE_N = BS_N, SEC_N = SRCH_SLOT_N * 3;
// The order fixes the slot numbers: submarine fleets start at TF_N, air groups at TF_N + SF_N, and
// their shadows AF_N after that. unit_pass computes the same offsets.
constexpr int UNIT_N = TF_N + SF_N + AF_N + AF_N;  // task forces, submarine fleets, air groups, shadows

// What a click on a marker leads to. Markers hold the address of an entry in S, so the entries
// must stay in place while the markers exist.
struct pick_rec {
    int kind;
    void* rec;
};

// Owns the objects and sprites it points to. A null pointer means the item is not shown: the
// update passes create it when it comes into range and delete it when it leaves.
struct scene {
    d3obj* tiles[TILE_N];
    d3obj* mountain;
    d3obj* mask[CELL_N];
    d3obj* weat[CELL_N];
    // Two per cell, for the far view: the tinted square at 2 * i and the weather icon at 2 * i +
    // 1.
    d3obj* fweat[2 * CELL_N];
    d3obj* bsec[BASE_N][SEC_N];
    d3obj* tsec[2][TF_N][SEC_N];
    d3obj* route[16];
    d3obj* ring[4];
    d3obj* bflag[BASE_N];
    d3obj* bshadow[BASE_N];
    d3obj* bmark[BASE_N];
    spr* fflag[BASE_N];
    spr* fframe[BASE_N];
    spr* blabel[BASE_N][2];
    d3obj* unit[2][UNIT_N];
    // State the unit's object was built for. Anchored units use a flat picture instead of a model,
    // so a change calls for a new object.
    int8_t anchored[2][UNIT_N];
    spr* funit[2][TF_N + SF_N + AF_N];
    spr* ulabel[2][TF_N + SF_N][2];
    pick_rec bpick[BASE_N];
    pick_rec tpick[2][TF_N];
    pick_rec spick[2][SF_N];
    d3obj* raid_flag;
    d3obj* raid_model;
    spr* raid_spr;
    spr* select;
    d3obj* select3d;
    int select_tick;
};

scene S{};
int g_view = 0;
bool g_built = false;
float g_raid_x = -1, g_raid_y = -1;
int g_raid_nation = -1;
int g_tag = 0;  // second user pointer of every pickable far sprite
bool g_bad_weather_logged = false;

// Matches the fog end and the far clip distance set in map3d_build: 6 near, 11 far. Change them
// together, or markers would be cut off or linger in full fog.
float range_L() { return g_view ? 11.0f : 6.0f; }

template <class T>
void del(T*& p)
{
    delete p;
    p = nullptr;
}
// Chosen over the template for sprites, so del_all on a sprite array also releases through
// spr_delete and not through delete.
void del(spr*& p) { spr_delete(&p); }
template <class T, size_t N>
void del_all(T* (&a)[N])
{
    for (auto*& p : a) del(p);
}

Matrix trans(float x, float y, float z)
{
    Matrix m;
    Matrix::Translation(&m, x, y, z);
    return m;
}
Matrix mul(const Matrix& a, const Matrix& b)
{
    Matrix m;
    a.Multiply(&m, b);
    return m;
}
Matrix roty(float a)
{
    Matrix m;
    Matrix::RotationY(&m, a);
    return m;
}
Matrix rotx(float a)
{
    Matrix m;
    Matrix::RotationX(&m, a);
    return m;
}

// Fixes the colour key and blend mode 1 for the map's objects. The caller owns the result and
// stores it in S.
d3obj* make(int layer, int kind, const char* path, float scale, int tex_mode, const char* tex1,
            const char* const* list, float p9, float p10, float p11, float p12, int shader, float r, float g, float b,
            float a, uint32_t flags)
{
    auto* o = new d3obj(layer, kind, path, scale, tex_mode, tex1, nullptr, list, KEY, p9, p10, p11, p12, 0, shader, r,
                        g, b, a, flags, 0);
    o->set_blend_mode(1);
    return o;
}

// The scene's sprites only show: clicks go through them to the map's input sprite, and the far
// view's picking looks them up in the scene's own tables.
spr* see_through(spr* s)
{
    if (s) s->set_flags(s->flags | SPR_F_NOHIT | SPR_F_NOHOVER);
    return s;
}

Vector3 ground(float wx, float wy)
{
    Vector3 p{0, 0, 0};
    map3d_to_3d(&p.x, &p.z, wx, wy);
    return p;
}

float dist_of(const Vector3& p) { return d3obj::cam_dist(p.x, p.y, p.z, 0); }

// Writes the distance to d even when the answer is false. The range test comes first, so far
// points are not projected.
bool shown(const Vector3& p, float* d)
{
    *d = dist_of(p);
    return *d < range_L() && map3d_on_screen(trans(p.x, p.y, p.z), 0, 0);
}

Vector3 screen_of(const Vector3& p)
{
    Vector3 s;
    d3obj::project(&s, p);
    return s;
}

// Which mask cells are dark for the scenario variant; the weather shows in the others.
bool cell_dark(int col)
{
    const int variant = gm ? gm->h.scn_mode : 0;
    // Tested by the cell's left edge, 2000 map units per column. By default columns 11 to 15 are
    // dark (11 × 2000 = 22000); variant 2 darkens columns 0 to 7.
    const int x = col * 2000;
    if (variant == 2) return x < 16000;
    if (variant == 3) return false;
    return x >= 22000;
}

Matrix cell_matrix(int i, float h)
{
    // Cells are numbered row by row, 16 to a row: cell 35 is column 3 of row 2.
    const int col = i % 16, row = i / 16;
    float x0, z0;
    map3d_to_3d(&x0, &z0, 0, 0);
    Matrix s;
    Matrix::Scaling(&s, 1.2019043f, 1, 1.2018229f);
    // The step of 2.4038 is twice the half width 1.2019 of the scaled plane, so neighbouring cells
    // meet without a gap. Columns go towards negative x because map3d_to_3d mirrors x.
    return mul(mul(mul(s, trans(-1.2019043f, h, 1.2018229f)), trans(x0, 0, z0)),
               trans(-2.4038086f * float(col), 0, 2.4036458f * float(row)));
}

// Distance from the 3D origin's nearest corner of a unit plane under m, measured from (ex, ey, ez).
float nearest_corner(const Matrix& m, const Vector3& from, bool cam)
{
    float best = 1e30f;
    Vector3 pick{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i choose the corner: i = 2 gives x = -1, z = 1.
        Vector3 c{i & 1 ? 1.0f : -1.0f, 0, i & 2 ? 1.0f : -1.0f}, w;
        c.TransformCoord(&w, m);
        const float o = w.Length();
        // The corner is chosen by its distance from the 3D origin, the point the camera looks at,
        // and not by its distance from the camera.
        if (o < best) best = o, pick = w;
    }
    // With cam set, the distance comes from the camera and from is ignored.
    if (cam) return dist_of(pick);
    Vector3 d{pick.x - from.x, pick.y - from.y, pick.z - from.z};
    return d.Length();
}

// Camera position, (0, 0.5, 0.75) near and (0, 3, 4.5) far. map3d_build aims the camera from it
// and map3d_screen_to_map casts rays from it, so both must use the same values.
Vector3 eye()
{
    const float s = g_view ? 3.0f : 0.5f;
    return Vector3{0, 1.0f * s, 1.5f * s};
}

// ---- tiles, relief and mask

void update_tiles()
{
    static const char* const pat[3] = {"map/map_%02d%02d.bmp", "map/mag_%02d%02d.bmp", "map/mag2_%02d%02d.bmp"};
    float x0, z0;
    map3d_to_3d(&x0, &z0, 0, 0);
    const float L = range_L();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 20; ++c) {
            d3obj*& t = S.tiles[r * 20 + c];
            // Shifts the 2 × 2 plane so that its corner lies on the map's origin, then steps by
            // whole tiles. The slight drop keeps the tiles under the lines and marks drawn at
            // ground level.
            const Matrix W = mul(mul(trans(-1, -0.001f, 1), trans(x0, 0, z0)), trans(-2.0f * c, 0, 2.0f * r));
            const float d = nearest_corner(W, Vector3{}, true);
            // Tiles stay until 1.5 times the range, 9 near and 16.5 far, which leaves a margin
            // around the visible ground.
            if (d >= 1.5f * L) {
                del(t);
                continue;
            }
            const int level = map3d_tile_level(g_view, d);
            // The texture is chosen when the object is made, so a new detail level needs a new
            // tile. del clears t, which makes the next test build it.
            if (t && t->get_user_kind() != level) del(t);
            if (!t) {
                char name[64];
                std::snprintf(name, sizeof name, pat[level], r, c);
                t = make(1, D3OBJ_PLANE, nullptr, 1, 1, name, nullptr, 1, 0, 0, 0, 1, 1, 1, 1, 1, D3F_FOG_ON);
                t->set_user_kind(level);
            }
            t->set_matrix(W);
        }
    // Its own layer, drawn after every tile: its clear shore blends over the coast of the tiles.
    if (!S.mountain)
        S.mountain = make(5, D3OBJ_OMO, "structures/yama_map.omo", 0.0002f, 1, nullptr, nullptr, 0, 0, 0, 0, 2, 1, 1,
                          1, 1, 0x10000010u);
    const Vector3 p = ground(6669.75f, 5391.75f);
    // Placed again on each update because ground() depends on the map position, which moves as the
    // map scrolls.
    S.mountain->set_matrix(mul(roty(PI), trans(p.x, 0, p.z)));
}

void update_mask()
{
    for (int i = 0; i < CELL_N; ++i) {
        d3obj*& o = S.mask[i];
        if (!cell_dark(i % 16)) {
            del(o);
            continue;
        }
        if (!o) {
            o = make(14, D3OBJ_PRM_PLANE, nullptr, 1, 3, nullptr, nullptr, 0, 0, 0, 0, 1, 0, 0, 0, 0.5f, D3F_FOG_ON);
            if (gm) o->set_user(&gm->weat_map[i]);
        }
        o->set_matrix(cell_matrix(i, 0.0001f));
        // This value counts: the 0.5 passed at creation is replaced on each update.
        o->set_color(0, 0, 0, 0.9f);
    }
}

// ---- weather

void free_weather()
{
    del_all(S.weat);
    del_all(S.fweat);
}

void update_weather(int forced)
{
    if (g_view == 0 && !g_config[CFG_3DWEAT]) {
        free_weather();
        return;
    }
    // Dropping all weather objects first makes the loop below rebuild them from the current data.
    if (forced) free_weather();
    static const char* const icon_list[1] = {"gra/main/map/Weather.bmp"};
    const Vector3 e = eye();
    const float limit = g_view ? 11.0f : 5.0f;
    for (int i = 0; i < CELL_N; ++i) {
        const Matrix W1 = cell_matrix(i, 0.1f), W2 = cell_matrix(i, 0.001f);
        const float d = nearest_corner(W1, e, false);
        // The weather limit in the near view is 5, inside the map range of 6, and is measured from
        // eye() to the cell.
        if (cell_dark(i % 16) || d >= limit) {
            del(S.weat[i]);
            del(S.fweat[2 * i]);
            del(S.fweat[2 * i + 1]);
            continue;
        }
        // The code lies in bits 3 to 10; the cast to unsigned keeps a negative value from shifting
        // in ones. A raw value of 0x28 gives 5. Codes above 8 are drawn as 0, and the first one is
        // logged.
        int code = (uint16_t(gm->weat_map[i]) >> 3) & 0xff;
        if (code > 8) {
            if (!g_bad_weather_logged) LogPrintf("!map3d: weather code %d of cell %d drawn clear\n", code, i);
            g_bad_weather_logged = true;
            code = 0;
        }
        if (g_view == 0) {
            d3obj*& o = S.weat[i];
            if (!o) {
                o = make(2, D3OBJ_WEAT, nullptr, 1, 0, nullptr, nullptr, 0, 0, 0, 0, 1, 1, 1, 1, 1, D3F_FOG_ON);
                o->set_user(&gm->weat_map[i]);
            }
            o->set_matrix(W1);
            // With c = 1 the fade is a plain switch, full up to the range and 0 beyond. Cells at 5
            // or more were removed above, so this gives full strength.
            o->set_color(1, 1, 1, map3d_fade(d, 1.0f));
        } else {
            d3obj*& sq = S.fweat[2 * i];
            if (!sq) sq = make(14, D3OBJ_PRM_PLANE, nullptr, 1, 3, nullptr, nullptr, 1, 0, 0, 0, 1, 1, 1, 1, 0.75f,
                               D3F_FOG_ON);
            sq->set_matrix(W2);
            d3obj*& ic = S.fweat[2 * i + 1];
            if (!ic)
                ic = make(14, D3OBJ_PRM_PLANE, nullptr, 0.1f, 3, nullptr, icon_list, 0, 1, 1, 0, 1, 1, 1, 1, 1,
                          0x1000010u);
            // The icon strip is 320 pixels wide with 32 per code: code 3 takes u from 0.3 to 0.4.
            ic->set_prm_uv(32.0f * code / 320.0f, 0, (32.0f * code + 32) / 320.0f, 1);
            ic->set_matrix(mul(W2, trans(0, 0.1f, 0)));
            ic->set_color(1, 1, 1, 1);
        }
    }
}

// ---- search sectors

void sectors(d3obj* (&objs)[SEC_N], bool on, const srch_slot* slots, float wx, float wy)
{
    for (int i = 0; i < SRCH_SLOT_N; ++i) {
        d3obj** o = &objs[i * 3];
        const srch_slot sl = slots[i];
        // An unused slot gives up all three objects, so calling with on false clears the sectors
        // of a base or task force.
        if (!on || sl.state == -1 || sl.radius <= 0) {
            for (int j = 0; j < 3; ++j) del(o[j]);
            continue;
        }
        const Vector3 c = ground(wx, wy);
        const float R = float(sl.radius) * MAP3D_K;
        if (!o[0])
            o[0] = make(7, D3OBJ_PRM_CIRCLE, nullptr, R, 1, nullptr, nullptr, 1, 0, PI / 2, 2 * PI / 3, 1, 1, 0, 0, 1,
                        D3F_FOG_ON);
        // Set again each time, since the slot's radius may have changed after the arc was made.
        o[0]->set_scale(R);
        o[0]->set_matrix(mul(roty(float(i) * PI / 6), trans(c.x, 0.005f, c.z)));
        o[0]->set_color(1, 0, 0, 1);
        for (int j = 1; j < 3; ++j) {
            if (!o[j])
                o[j] = make(7, D3OBJ_PRM_LINE, nullptr, 1, 0, nullptr, nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 1, D3F_FOG_ON);
            // Slot i covers 30 degrees starting at 90 + 30 × i, and j picks its first or last
            // edge. Slot 2 runs from 150 to 180 degrees, the same turn as given to the arc.
            const float a = float(i) * PI / 6 + (j == 1 ? PI / 2 : 2 * PI / 3);
            Vector3 end{R, 0, 0}, w;
            end.TransformCoord(&w, roty(a));
            o[j]->set_line(c.x, 0.005f, c.z, c.x + w.x, 0.005f, c.z + w.z);
            o[j]->set_color(1, 0, 0, 1);
        }
    }
}

// ---- route and range circles

void update_route()
{
    const map_route_st& rt = g_map_route;
    if (rt.x[0] < 0 || rt.y[0] < 0) {
        del_all(S.route);
        del_all(S.ring);
        return;
    }
    int n = 0;
    // A negative coordinate ends the route. The test reads up to index 16, so sixteen legs need
    // seventeen points. Afterwards n is the number of legs and also the index of the last point.
    for (; n < 16 && rt.x[n + 1] >= 0 && rt.y[n + 1] >= 0; ++n) {
        d3obj*& l = S.route[n];
        if (!l) l = make(8, D3OBJ_PRM_LINE, nullptr, 1, 0, nullptr, nullptr, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0);
        const Vector3 a = ground(rt.x[n], rt.y[n]), b = ground(rt.x[n + 1], rt.y[n + 1]);
        l->set_line(a.x, 0.005f, a.z, b.x, 0.005f, b.z);
        l->set_color(1, 1, 1, 1);
    }
    // Removes legs left over from a longer route.
    for (int i = n; i < 16; ++i) del(S.route[i]);
    // In ring mode one circle lies around the route's last point; otherwise four lie around its
    // first.
    const int rings = rt.ring_mode ? 1 : 4;
    const Vector3 c = rt.ring_mode ? ground(rt.x[n], rt.y[n]) : ground(rt.x[0], rt.y[0]);
    for (int i = 0; i < 4; ++i) {
        d3obj*& o = S.ring[i];
        if (i >= rings) {
            del(o);
            continue;
        }
        if (!o) o = make(7, D3OBJ_PRM_CIRCLE, nullptr, 1, 1, nullptr, nullptr, 1, 0, 0, 2 * PI, 1, 1, 1, 1, 1, 0);
        // The circle is made with radius 1, so its scale is its radius. The sign of the stored
        // radius is ignored.
        o->set_scale(float(std::abs(rt.ring[i])) * MAP3D_K);
        o->set_matrix(trans(c.x, 0.005f, c.z));
        o->set_color(1, 1, 0, 1);
    }
}

// ---- markers

const uint8_t ARMY_TABLE[9][3] = {{0, 0, 0}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {1, 0, 1},
                                  {1, 1, 1}, {2, 0, 1}, {0, 1, 1}, {0, 1, 1}};
// Left edge, in pixels, of each army's 16-pixel flag in Flag.bmp. Armies 1 to 3 share one flag.
const float FAR_FLAG_X[9] = {0, 16, 16, 16, 32, 48, 64, 80, 96};
const char* const FLAG_PIC[3] = {"gra/main/flag0.bmp", "gra/main/flag1.bmp", "gra/main/flag2.bmp"};
const char* const FLAGB[1] = {"gra/main/flagb.bmp"};
const char* const FLAG2[1] = {"gra/main/flag2.bmp"};

// Eight frames per unit of time_sec. The phase counts in hundredths: 25 moves the flag two frames
// ahead, so flags with different phases do not wave in step.
int flag_frame(float phase)
{
    const float t = d3obj::time_sec(0) + phase * 0.01f;
    int f = int(std::floor((t - std::floor(t)) * 8.0f));
    // Keeps rounding in the time arithmetic from giving a frame outside 0 to 7.
    return f < 0 ? 0 : f > 7 ? 7 : f;
}

// shadow, mark, b and pr may be null; raid_pass passes null for all four and gets a bare flag.
// Each part is created on first need and deleted when the point goes out of view.
void near_flag(d3obj*& flag, d3obj** shadow, d3obj** mark, int army, const base* b, pick_rec* pr, float wx, float wy,
               float lift)
{
    const float u = 0.05f, v = 0.043f;
    Vector3 P = ground(wx, wy);
    float d;
    if (!shown(P, &d)) {
        del(flag);
        if (shadow) del(*shadow);
        if (mark) del(*mark);
        return;
    }
    // The three columns choose the flag picture, its upper or lower half, and the row of the base
    // mark. An army outside 0 to 8 falls back to entry 0.
    const uint8_t* at = ARMY_TABLE[army < 0 || army > 8 ? 0 : army];
    const int f = flag_frame(b ? float((b->x + b->y) % 100) : 0.0f);
    const float a = map3d_fade(d, 0.75f);
    const char* pic[1] = {FLAG_PIC[at[0]]};
    if (!flag) {
        flag = make(6, D3OBJ_PRM_PLANE, nullptr, u, 3, nullptr, pic, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0x1100010u);
        if (pr) flag->set_user(pr);
        flag->set_user_kind(12);
    }
    // Follows the shadow setting while the map runs: switched on, the shadow is made at the next
    // pass; switched off, it is deleted.
    if (shadow && g_config[CFG_SHADOW] && !*shadow) {
        *shadow = make(6, D3OBJ_PRM_PLANE, nullptr, u, 3, nullptr, FLAG2, 0, 0, 1, 0, 1, 1, 1, 1, 0.5f, 0x1000010u);
        (*shadow)->set_user(pr);
        (*shadow)->set_user_kind(11);
    } else if (shadow && !g_config[CFG_SHADOW]) {
        del(*shadow);
    }
    if (mark && !*mark) {
        *mark = make(6, D3OBJ_PRM_PLANE, nullptr, 0.025f, 3, nullptr, FLAGB, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0x1100010u);
        (*mark)->set_user(pr);
        (*mark)->set_user_kind(10);
    }
    if (mark && *mark && b) {
        (*mark)->set_matrix(mul(trans(0, 0.001f, 0), trans(P.x, P.y, P.z)));
        // The marks are 32-pixel cells of a 128-pixel picture, with the column chosen by base
        // kind: kind 2 starts at u = 0.5.
        const float x = b->kind == 1 ? 32.0f : b->kind == 2 ? 64.0f : 0.0f, y = float(at[2]) * 32.0f;
        (*mark)->set_prm_uv(x / 128, y / 128, (x + 32) / 128, (y + 32) / 128);
        (*mark)->set_color(1, 1, 1, a);
    }
    // Frames lie in two rows of four: frame 6 starts at (128, 64).
    const float fx = float(f % 4) * 64.0f, fy = f > 3 ? 64.0f : 0.0f;
    if (shadow && *shadow) {
        (*shadow)->set_matrix(mul(trans(-v, 0.0015f, -u), trans(P.x, P.y, P.z)));
        (*shadow)->set_prm_uv(fx / 256, (128 + fy) / 256, (fx + 64) / 256, (128 + fy + 64) / 256);
        (*shadow)->set_color(1, 1, 1, a / 2);
    }
    // Stands the flat plane upright, then raises it by u so that its foot rests on the ground
    // point, plus lift.
    flag->set_matrix(mul(mul(rotx(PI / 2), trans(-v, u, 0)), trans(P.x, P.y + lift, P.z)));
    const float ry = fy + float(at[1]) * 128.0f;
    flag->set_prm_uv(fx / 256, ry / 256, (fx + 64) / 256, (ry + 64) / 256);
    flag->set_color(1, 1, 1, a);
    // Flags can be clicked at full opacity only, which in the near view means up to 0.75 × 6 = 4.5
    // from the camera.
    if (a >= 1.0f) flag->set_flags(D3F_PICKABLE);
    else flag->clear_flags(D3F_PICKABLE);
}

// frame may be null for a flag without a border, as for the raid mark.
void far_flag(spr*& s, spr** frame, int army, int kind, pick_rec* pr, float wx, float wy)
{
    const Vector3 P = ground(wx, wy);
    float d;
    if (!shown(P, &d)) {
        del(s);
        if (frame) del(*frame);
        return;
    }
    const Vector3 sc = screen_of(P);
    const float a = map3d_fade(d, 0.75f);
    if (!s) {
        s = see_through(spr::spr_img(4, "gra/main/Flag.bmp", 0, sc.x, sc.y, 16, 12));
        if (!s) return;
        // The address of g_tag marks the first user pointer as a pick_rec; map3d_pick_all checks
        // it before it casts.
        s->set_callback(nullptr, pr, &g_tag);
    }
    s->set_srcrect(FAR_FLAG_X[army < 0 || army > 8 ? 0 : army], 0, 16, 12);
    s->set_rect_ofs(sc.x, sc.y, -8, -6, 16, 12);
    s->set_colorf(1, 1, 1, a);
    if (!frame) return;
    // Only bases of kind 1 and 2 have a border, so one left from an earlier kind is removed.
    if (kind != 1 && kind != 2) {
        del(*frame);
        return;
    }
    if (!*frame) *frame = see_through(spr::spr_shape(3, BOX, 0, sc.x, sc.y, 18, 14, 0, 0));
    if (!*frame) return;
    (*frame)->set_rect_ofs(sc.x, sc.y, -9, -7, 18, 14);
    if (kind == 1) (*frame)->set_colorf(1, 0, 1, a);
    else (*frame)->set_colorf(1, 1, 0, a);
}

void label(spr* (&pair)[2], const char* text, int pri, float x, float y, ColorF c0, ColorF c1)
{
    for (int i = 0; i < 2; ++i) {
        spr*& s = pair[i];
        // The second copy sits one pixel right and down in colour c1 and one priority lower, which
        // sets the text off from the map.
        const float ox = float(i);
        if (!s) s = see_through(spr::spr_text(pri - i, text, 4, x + ox, y + ox, 200, 20, 0));
        if (!s) continue;
        // Text is set again only when it differs, ignoring case, so unchanged labels are not reset
        // on each update.
        if (!s->get_text() || strcasecmp(s->get_text(), text) != 0) s->set_text(text);
        s->set_rect(x + ox, y + ox, 200, 20);
        const ColorF& c = i ? c1 : c0;
        s->set_colorf(c.r, c.g, c.b, c.a);
    }
}

void base_pass(int forced)
{
    d3obj::set_zsort_cmp(6, map3d_layer6_cmp);
    const int names = gm->h.name_mode;
    const bool secs = gm->h.srch_disp != 0;
    for (int i = 0; i < BASE_N; ++i) {
        base* b = &gm->bs[i];
        // Filled before the flag is made, because the flag keeps this entry's address for picking.
        S.bpick[i] = pick_rec{MU_BS, b};
        const bool in = b->in_scn();
        const bool flagged = in && b->kind != 3 && b->kind != 4;
        // These three lines delete what the current view or settings no longer show, before the
        // pass creates anything. forced deletes everything here so that it is built anew.
        if (forced || !flagged || g_view == 1) del(S.bflag[i]), del(S.bshadow[i]), del(S.bmark[i]);
        if (forced || !flagged || g_view == 0) del(S.fflag[i]), del(S.fframe[i]);
        if (forced || !flagged || !names) del(S.blabel[i][0]), del(S.blabel[i][1]);
        // Stops bad data before the army reaches the colour and flag lookups. The log line appears
        // once for the whole run, not once per base.
        if (b->army > 8 || b->x < 0 || b->y < 0) {
            static bool logged = false;
            if (!logged) LogPrintf("!map3d: base %d out of range (army %d, %d, %d) skipped\n", i, b->army, b->x, b->y);
            logged = true;
            continue;
        }
        if (flagged) {
            if (g_view == 1) far_flag(S.fflag[i], &S.fframe[i], b->army, b->kind, &S.bpick[i], b->x, b->y);
            else near_flag(S.bflag[i], &S.bshadow[i], &S.bmark[i], b->army, b, &S.bpick[i], b->x, b->y, 0);
            if (names) {
                const Vector3 P = ground(b->x, b->y);
                float d;
                if (shown(P, &d)) {
                    const Vector3 sc = screen_of(P);
                    const float a = map3d_fade(d, 0.5f);
                    ColorF c0, c1;
                    nation_color(&c0, b->army, 0);
                    nation_color(&c1, b->army, 1);
                    c0.a = c1.a = a;
                    // Only a negative offset moves the label: -20 shifts it 20 pixels left, while
                    // 12 leaves it in place.
                    const float lx = sc.x + (b->ofs_x < 0 ? float(b->ofs_x) : 0.0f);
                    label(S.blabel[i], names == 2 ? b->name2 : b->name, 6, lx, sc.y + float(b->ofs_y) / 2, c0, c1);
                } else {
                    del(S.blabel[i][0]), del(S.blabel[i][1]);
                }
            }
        }
        // Search sectors are shown for the player's own bases: army 0 on side 0, and armies 2, 3
        // and 8 on side 1.
        const bool mine = (gm->h.side == 0 && b->army == 0) ||
                          (gm->h.side == 1 && (b->army == 2 || b->army == 3 || b->army == 8));
        sectors(S.bsec[i], secs && in && mine, b->srch, b->x, b->y);
    }
}

float heading(const route_pt* wp, float x, float y, int side)
{
    const route_pt w = wp[0];
    // Without a waypoint the unit faces its side's default way: -90 degrees for side 0, +90 for
    // side 1.
    if (w.x == -1 && w.y == -1) return float(side) * PI - PI / 2;
    Vector3 dir{float(w.x) - x, 0, float(w.y) - y}, n, r;
    // A unit already on its waypoint has no direction, and normalizing a zero vector would divide
    // by zero.
    if (dir.Length() <= 0) return float(side) * PI - PI / 2;
    dir.Normalize(&n);
    vec_to_rot(&r, n);
    return -r.x;
}

// One unit of kind 1 task force, 4 submarine fleet, 2 air group, 0 air-group shadow.
void near_unit(int side, int slot, int kind, bool visible, float x, float y, int anchored, const route_pt* wp,
               pick_rec* pr, void* rec)
{
    d3obj*& o = S.unit[side][slot];
    if (!visible) {
        del(o);
        return;
    }
    const float lift = kind == 2 ? 0.1f : 0.0f;
    const float size = kind == 2 || kind == 0 ? 0.15f : 0.3f;
    Vector3 P = ground(x, y);
    float d;
    if (!shown(P, &d)) {
        del(o);
        return;
    }
    // Must come before the new state is stored, or the change would go unnoticed and the old
    // picture or model would stay.
    if (o && S.anchored[side][slot] != anchored) del(o);
    S.anchored[side][slot] = int8_t(anchored);
    if (!o) {
        if (anchored) {
            o = make(6, D3OBJ_PRM_PLANE, nullptr, 0.01f, 3, nullptr, FLAGB, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0x1000010u);
            o->set_prm_uv(0, 0.5f + side * 0.25f, 0.25f, 0.75f + side * 0.25f);
        } else if (kind == 0) {
            static const char* const circle[1] = {"effects/circle.bmp"};
            o = make(6, D3OBJ_PRM_PLANE, nullptr, 1, 3, nullptr, circle, 0, 0, 1, 0, 1, 0.75f, 0.75f, 0.75f, 1,
                     D3F_FOG_ON);
            o->set_blend_mode(3);
        } else {
            const int type = kind == 1 ? 1 : kind == 4 ? 4 : 2;
            // Air groups are left out of picking, since their user pointer is the bare record and
            // not a pick_rec.
            uint32_t fl = 0x1000010u | 0x240000u | (kind != 2 ? D3F_PICKABLE : 0u);
            o = arms_load(type, 0, 1.0f, fl);
        }
        if (!o) return;
        if (!anchored) {
            Vector3 mx, mn;
            o->get_bbox(&mx, &mn);
            const float len = mx.z - mn.z;
            // Brings models of different lengths to one size: a length of 60 with size 0.3 gives a
            // scale of 0.005. A flat box keeps its scale, which avoids dividing by 0.
            if (len > 0) o->set_scale(size / len);
        }
        o->set_user(kind == 1 || kind == 4 ? static_cast<void*>(pr) : rec);
        // Gives 21 for task forces, 22 for air groups and 24 for submarine fleets. map3d_pick_all
        // and map3d_layer6_cmp rely on these numbers, and on -1 for shadows.
        o->set_user_kind(kind == 0 ? -1 : 20 + kind);
    }
    // The layer's sorting reads the map position back, so it must be kept current.
    o->set_map_pos(x, y);
    if (anchored) o->set_matrix(mul(mul(rotx(PI / 2), trans(0, 0.12f, 0)), trans(P.x, P.y, P.z)));
    else o->set_matrix(mul(roty(kind == 0 ? 0 : heading(wp, x, y, side)), trans(P.x, lift, P.z)));
    ColorF c;
    o->get_color(&c);
    o->set_color(c.r, c.g, c.b, map3d_fade(d, 0.75f));
}

void far_unit(int side, int slot, int kind, int no, bool visible, float x, float y, int anchored, pick_rec* pr)
{
    spr*& s = S.funit[side][slot];
    const Vector3 P = ground(x, y);
    float d;
    if (!visible || !shown(P, &d)) {
        del(s);
        return;
    }
    const Vector3 sc = screen_of(P);
    if (!s) {
        s = see_through(spr::spr_img(20, "gra/main/Marker.bmp", KEY, sc.x, sc.y, 16, 16));
        if (!s) return;
    }
    // Offsets add up: an anchored task force numbered from TF_TRANS_0 on uses 0 + 48 + 64 = 112.
    float sx = kind == 1 ? 0.0f : kind == 2 ? 16.0f : 32.0f;
    if (kind == 1 && no >= TF_TRANS_0) sx += 48;
    if (anchored) sx += 64;
    s->set_srcrect(sx, side == 0 ? 16.0f : 0.0f, 16, 16);
    s->set_rect_ofs(sc.x, sc.y - (anchored ? 16.0f : 0.0f), -8, -8, 16, 16);
    // Set on each update because a unit may anchor or sail while its sprite lives on. Without the
    // tag, anchored units and air groups are passed over by picking.
    if (kind != 2 && !anchored) s->set_callback(nullptr, pr, &g_tag);
    else s->set_callback(nullptr, nullptr, nullptr);
    s->set_colorf(1, 1, 1, map3d_fade(d, 0.75f));
}

void unit_label(int side, int slot, bool visible, bool anchored, const char* name, float x, float y)
{
    spr* (&pair)[2] = S.ulabel[side][slot];
    if (anchored && pair[0]) return;
    const Vector3 P = ground(x, y);
    float d;
    if (!visible || !shown(P, &d)) {
        del(pair[0]), del(pair[1]);
        return;
    }
    const Vector3 sc = screen_of(P);
    const float a = map3d_fade(d, 0.5f);
    label(pair, name, 51, sc.x, sc.y, side == 0 ? ColorF{1, 0.25f, 0, a} : ColorF{0.5f, 0.75f, 1, a},
          ColorF{0, 0, 0, a});
}

void unit_pass(int forced)
{
    const bool secs = gm->h.srch_disp != 0;
    for (int side = 0; side < 2; ++side) {
        // Clears this side's models, sprites and labels so that the loops below make them again.
        if (forced) {
            del_all(S.unit[side]);
            del_all(S.funit[side]);
            for (auto& p : S.ulabel[side]) del(p[0]), del(p[1]);
        }
        for (int i = 0; i < TF_N; ++i) {
            tf* t = &tf_data[side][i];
            S.tpick[side][i] = pick_rec{MU_TF, t};
            const bool vis = t->use && aytf_is_visible(side, i);
            // A port of -1 means the unit is at sea.
            const int anch = t->port != -1;
            if (g_view) far_unit(side, i, 1, i, vis, t->x, t->y, anch, &S.tpick[side][i]);
            else near_unit(side, i, 1, vis, t->x, t->y, anch, t->route, &S.tpick[side][i], t);
            unit_label(side, i, vis, anch, t->name, t->x, t->y);
            sectors(S.tsec[side][i], secs && t->use, t->srch, t->x, t->y);
        }
        for (int i = 0; i < SF_N; ++i) {
            sf* f = &sf_data[side][i];
            S.spick[side][i] = pick_rec{MU_SF, f};
            const bool vis = f->use && aysf_is_visible(side, i);
            const int anch = f->port != -1;
            if (g_view) far_unit(side, TF_N + i, 4, i, vis, f->x, f->y, anch, &S.spick[side][i]);
            else near_unit(side, TF_N + i, 4, vis, f->x, f->y, anch, f->route, &S.spick[side][i], f);
            unit_label(side, TF_N + i, vis, anch, f->name, f->x, f->y);
        }
        for (int i = 0; i < AF_N; ++i) {
            af* a = &af_data[side][i];
            const bool vis = a->use && a->oad_num > 0 && ayaf_is_visible(side, i);
            if (g_view) {
                far_unit(side, TF_N + SF_N + i, 2, i, vis, a->x, a->y, 0, nullptr);
                continue;
            }
            // Shadows occupy the last AF_N slots, so an air group and its shadow never share an
            // object.
            const int shadow_slot = TF_N + SF_N + AF_N + i;
            if (g_config[CFG_SHADOW]) near_unit(side, shadow_slot, 0, vis, a->x, a->y, 0, a->wp, nullptr, a);
            else del(S.unit[side][shadow_slot]);
            near_unit(side, TF_N + SF_N + i, 2, vis, a->x, a->y, 0, a->wp, nullptr, a);
        }
    }
    if (!secs) {
        for (auto& b : S.bsec) del_all(b);
        for (auto& s : S.tsec)
            for (auto& t : s) del_all(t);
    }
}

void raid_pass()
{
    static const int MODEL[8] = {1, 5, 5, 5, 9, 13, 17, 21};
    if (g_raid_nation < 0 || g_raid_x < 0 || g_raid_y < 0) {
        del(S.raid_spr);
        del(S.raid_flag);
        del(S.raid_model);
        return;
    }
    if (g_view == 1) {
        far_flag(S.raid_spr, nullptr, g_raid_nation, 0, nullptr, g_raid_x, g_raid_y);
        return;
    }
    near_flag(S.raid_flag, nullptr, nullptr, g_raid_nation, nullptr, nullptr, g_raid_x, g_raid_y, 0.05f);
    const Vector3 P = ground(g_raid_x, g_raid_y);
    float d;
    if (!shown(P, &d)) {
        del(S.raid_model);
        return;
    }
    if (!S.raid_model) {
        // The mask keeps the index within the eight entries of MODEL: nation 8 would use entry 0.
        S.raid_model = arms_load(3, MODEL[g_raid_nation & 7], 1.0f, 0x1000010u | 0x240000u);
        if (!S.raid_model) return;
        Vector3 mx, mn;
        S.raid_model->get_bbox(&mx, &mn);
        if (mx.z - mn.z > 0) S.raid_model->set_scale(0.2f / (mx.z - mn.z));
        // Marks the raid model for map3d_layer6_cmp, which then sorts it by g_raid_y.
        S.raid_model->set_user_kind(23);
    }
    S.raid_model->set_map_pos(g_raid_x, g_raid_y);
    S.raid_model->set_matrix(mul(roty(S.raid_model->map_heading()), trans(P.x, 0, P.z)));
    S.raid_model->set_color(1, 1, 1, map3d_fade(d, 0.75f));
}

// ---- selection marker

void select_update()
{
    spr* s = S.select;
    if (!s) return;
    float x = 0, y = 0, lift = 0, ofs = 0;
    const int kind = g_map.sel_kind;
    // With nothing selected, or no position to be had, both forms of the marker are hidden.
    if (!g_map.sel_rec || !map_unit_pos(g_map.sel_rec, kind, &x, &y)) {
        s->alpha_off();
        del(S.select3d);
        return;
    }
    if (kind == MU_BS) lift = 0.125f, ofs = -0.03f;
    else if (kind == MU_TF) lift = 0.075f;
    else lift = 0.05f;
    const Vector3 P = ground(x, y);
    const int tick = S.select_tick;
    if (g_view == 1) {
        // The two views use different markers, a sprite far and an object near, so each branch
        // puts the other one away.
        del(S.select3d);
        s->alpha_on();
        const Vector3 sc = screen_of(P);
        float w = map3d_select_width(tick);
        s->set_srcrect(80, 0, 16, 16);
        // w may be negative, which mirrors the picture; starting at -w / 2 keeps it centred on the
        // unit.
        s->set_rect_ofs(sc.x, sc.y, -w / 2, -16, w, 16);
        s->set_colorf(1, 1, 1, map3d_fade(dist_of(P), 0.75f));
    } else {
        s->alpha_off();
        if (!S.select3d) {
            S.select3d =
                make(8, D3OBJ_PRM_PLANE, nullptr, 0.02f, 3, nullptr, FLAGB, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0x1010010u);
            S.select3d->set_prm_uv(0.25f, 0.5f, 0.75f, 1.0f);
            S.select3d->set_user_kind(-2);
        }
        S.select3d->set_matrix(
            mul(mul(rotx(PI / 2), roty(float(tick) * 2 * PI / 60)), trans(P.x, lift, P.z + ofs)));
    }
    // Runs from 0 to 59, so a full turn takes 60 calls. map3d_click makes one call per event 12.
    S.select_tick = tick >= 59 ? 0 : tick + 1;
}

void open_hit(const pick_rec& h)
{
    if (h.rec) baseinfo_open(h.rec, h.kind, 0);
}
}  // namespace

// ---- shared routines

void map3d_to_3d(float* x3, float* z3, float wx, float wy)
{
    // Used if map_get_pos leaves them unchanged.
    float sx = 16000, sy = 6000;
    map_get_pos(&sx, &sy);
    // The map position becomes the 3D origin, and x is mirrored: a point 500 units to its right
    // lies at -500 × MAP3D_K. map3d_screen_to_map undoes this, so the two must change together.
    if (x3) *x3 = (sx - wx) * MAP3D_K;
    if (z3) *z3 = (wy - sy) * MAP3D_K;
}

float map3d_fade(float d, float c)
{
    const float L = range_L();
    // Full opacity up to c × L, then a straight fall to 0 at L. With L = 6 and c = 0.75 the ratio
    // is 1/3, so d = 5 gives (1/6) / (1/3) = 0.5.
    const float ratio = c != 0 ? (L - L * c) / (L * c) : 1.0f;
    float r = ratio != 0 ? ((L - d) / L) / ratio : (d < L ? 1.0f : 0.0f);
    return r < 0 ? 0 : r > 1 ? 1 : r;
}

bool map3d_on_screen(const Matrix& m, float mx, float my)
{
    Vector3 s;
    d3obj::project(&s, Vector3{m._41, m._42, m._43});
    return -mx < s.x && s.x < float(GetScreenWidth()) + mx && -my < s.y && s.y < float(GetScreenHeight()) + my;
}

// The result indexes the three tile name patterns: far tiles use 1 up to a distance of 10 and then
// 0, near tiles use 2 up to 2.5 and then 1.
int map3d_tile_level(int far, float d)
{
    if (far) return d < 10.0f ? 1 : 0;
    return d < 2.5f ? 2 : 1;
}

float map3d_select_width(int tick)
{
    float w = 16.0f * std::cos(float(tick) * 2 * PI / 60);
    // Keeps the turning marker from becoming a sliver: tick 13 gives 3.3 and is widened to 6,
    // while tick 14 gives 1.7 and becomes 0.
    if (w > -6 && w < 6) w = w < -3 ? -6.0f : w > 3 ? 6.0f : 0.0f;
    return w;
}

bool map3d_layer6_cmp(CCam*, d3obj* a, d3obj* b)
{
    if (!a) return true;
    if (!b) return false;
    // Air-group shadows take no part in the ordering.
    if (a->get_user_kind() == -1 || b->get_user_kind() == -1) return false;
    auto key = [](d3obj* o, int* cls) {
        const int k = o->get_user_kind();
        if (k >= 21 && k <= 24) {
            *cls = 11;
            // Units and the raid model share class 11 with the base shadows, which places them
            // between base marks (10) and flags (12).
            return k == 23 ? g_raid_y : o->map_pos[1];
        }
        *cls = k;
        const auto* p = static_cast<const pick_rec*>(o->get_user());
        return p && p->kind == MU_BS && p->rec ? float(static_cast<const base*>(p->rec)->y) : 0.0f;
    };
    int ca, cb;
    const float ka = key(a, &ca), kb = key(b, &cb);
    // Within a class the smaller map y ranks first; otherwise the lower class does.
    if (ca == cb) return ka <= kb;
    return ca <= cb;
}

int map3d_view() { return g_view; }
bool map3d_built() { return g_built; }

int map3d_object_count(int layer)
{
    return layer >= 0 && layer < D3OBJ_LAYERS ? d3obj::layer_count(layer) : 0;
}

const char* map3d_tile_name(int row, int col, int* level)
{
    // Shared by all calls, so the returned name holds until the next one.
    static char name[64];
    d3obj* t = row >= 0 && row < 8 && col >= 0 && col < 20 ? S.tiles[row * 20 + col] : nullptr;
    if (!t) return nullptr;
    if (level) *level = t->get_user_kind();
    static const char* const pat[3] = {"map/map_%02d%02d.bmp", "map/mag_%02d%02d.bmp", "map/mag2_%02d%02d.bmp"};
    std::snprintf(name, sizeof name, pat[t->get_user_kind()], row, col);
    return name;
}

// ---- the scene

void map3d_build(int far)
{
    // Stored before the device check, so that a later map3d_update builds the view asked for here.
    g_view = far ? 1 : 0;
    if (!get_main_device()) return;
    // Also forgets the raid mark, so map3d_set_raid_mark must be called after a build to have an
    // effect.
    map3d_free();
    d3obj::set_mode(D3OBJ_MODE_MAP, 0);
    if (!S.select) {
        S.select = see_through(spr::spr_img(50, "gra/main/Marker.bmp", KEY, 0, 0, 16, 16));
        if (S.select) S.select->alpha_off();
    }
    const float aspect = float(GetScreenWidth()) / float(GetScreenHeight() ? GetScreenHeight() : 1);
    // Fog is complete exactly at the far clip distance below, so the ground fades out before it is
    // cut off.
    d3obj::set_fog(far ? 5.5f : 3.0f, far ? 11.0f : 6.0f, 0.75f, 0.75f, 0.75f, 1.0f);
    d3obj::set_perspective(1.0471976f, aspect, 0.1f, far ? 11.0f : 6.0f);
    if (!far) d3obj::set_view_dist(6.0f);
    const Vector3 e = eye();
    d3obj::look_at(e.x, e.y, e.z, 0, 0, -1.0e-8f);
    // Tiles come first, then relief, markers, circles and sectors, the dark mask with the far
    // view's weather, the near view's weather, and last the route and selection.
    static const int order[] = {1, 5, 6, 7, 14, 2, 8};
    d3obj::set_draw_order(order, 7);
    g_built = true;
}

void map3d_update(int forced)
{
    if (!gm) return;
    if (!g_built) map3d_build(g_view);
    // The build gives up without a device, so the flag is tested again before anything is created.
    if (!g_built) return;
    d3obj::pause(0);
    update_tiles();
    if (gm->h.weat_disp) update_weather(forced);
    else free_weather();
    unit_pass(forced);
    base_pass(forced);
    if (!gm->h.name_mode)
        for (auto& p : S.blabel) del(p[0]), del(p[1]);
    update_route();
    raid_pass();
    d3obj::set_light_level(1.0f);
    update_mask();
}

int map3d_draw()
{
    // The mode is set even when nothing can be drawn and 0 is returned.
    d3obj::put_mode(D3OBJ_MODE_MAP);
    if (!gm || !get_main_device() || !g_built) return 0;
    d3obj::begin_frame(0.75f, 0.75f, 1.0f, 1.0f);
    d3obj::draw_all(0, 0);
    d3obj::end_frame();
    return 1;
}

void map3d_free()
{
    g_raid_x = g_raid_y = -1;
    g_raid_nation = -1;
    del_all(S.tiles);
    del(S.mountain);
    del_all(S.mask);
    free_weather();
    for (auto& b : S.bsec) del_all(b);
    for (auto& s : S.tsec)
        for (auto& t : s) del_all(t);
    del_all(S.route);
    del_all(S.ring);
    del_all(S.bflag);
    del_all(S.bshadow);
    del_all(S.bmark);
    del_all(S.fflag);
    del_all(S.fframe);
    for (auto& p : S.blabel) del(p[0]), del(p[1]);
    for (auto& u : S.unit) del_all(u);
    for (auto& u : S.funit) del_all(u);
    for (auto& s : S.ulabel)
        for (auto& p : s) del(p[0]), del(p[1]);
    del(S.raid_flag);
    del(S.raid_model);
    del(S.raid_spr);
    del(S.select3d);
    del(S.select);
    // Done after the deletions, because it wipes the pointers. It also resets the pick tables,
    // anchor states and selection tick.
    S = scene{};
    if (g_built) d3obj::set_zsort_cmp(6, nullptr);
    g_built = false;
}

// Stores the values alone; the mark appears, moves or goes at the next map3d_update. A negative
// coordinate or nation removes it.
void map3d_set_raid_mark(int x, int y, int nation)
{
    g_raid_x = float(x);
    g_raid_y = float(y);
    g_raid_nation = nation;
}

// ---- camera, picking and events

void map3d_screen_to_map(int sx, int sy, float* mx, float* my)
{
    Vector3 F;
    // Depth 1 gives the point on the far clip plane behind the pixel.
    d3obj::unproject(&F, Vector3{float(sx), float(sy), 1.0f});
    const Vector3 e = eye();
    Matrix sh;
    // A shadow matrix with its light at the camera and the plane y = 0 throws that far point onto
    // the ground, which is where the view ray through the pixel meets the map.
    Matrix::Shadow(&sh, Vector4{e.x, e.y, e.z, 1}, Vector4{0, 1, 0, 0});
    Vector3 G;
    F.TransformCoord(&G, sh);
    float cx = 16000, cy = 6000;
    map_get_pos(&cx, &cy);
    if (mx) *mx = (cx * MAP3D_K - G.x) * 832.18207f;
    if (my) *my = G.z * 832.18207f + cy * MAP3D_K * 832.18207f;
}

// The hits come as an array that the caller must release with delete[]. With no hit the result is
// null and count is 0.
map_hit* map3d_pick_all(int x, int y, int* count)
{
    std::vector<map_hit> out;
    // A base's flag, shadow and mark carry the same pick_rec, so dropping repeats makes them one
    // hit.
    auto add = [&](const pick_rec* p) {
        if (!p || !p->rec) return;
        for (const map_hit& h : out)
            if (h.kind == p->kind && h.rec == p->rec) return;
        out.push_back(map_hit{p->kind, p->rec});
    };
    if (g_view == 1) {
        // Topmost first: the unit markers lie over the base flags.
        std::vector<spr*> under;
        for (auto& side : S.funit)
            for (spr* s : side)
                if (s && s->hit(x, y)) under.push_back(s);
        for (spr* s : S.fflag)
            if (s && s->hit(x, y)) under.push_back(s);
        for (spr* s : under)
            if (s->get_user2() == &g_tag) add(static_cast<const pick_rec*>(s->get_user1()));
    } else {
        for (d3obj* o = d3obj::pick(x, y, nullptr); o; o = d3obj::pick(x, y, o)) {
            const int k = o->get_user_kind();
            // These are the kinds whose user pointer is a pick_rec. Air groups (22) hold another
            // type and must not be cast here.
            if (k == 10 || k == 11 || k == 12 || k == 21 || k == 24) add(static_cast<const pick_rec*>(o->get_user()));
        }
    }
    if (count) *count = int(out.size());
    if (out.empty()) return nullptr;
    auto* a = new map_hit[out.size()];
    for (size_t i = 0; i < out.size(); ++i) a[i] = out[i];
    return a;
}

int map3d_click(int event, int x, int y)
{
    switch (event) {
    case 2:
        if (bfsel_get_result() >= 0) bfsel_close();
        return 0;
    case 4: {
        int n = 0;
        map_hit* hits = map3d_pick_all(x, y, &n);
        // A single hit opens its window at once; two or more go to a list for the player to choose
        // from.
        if (n == 1) open_hit(pick_rec{hits[0].kind, hits[0].rec});
        else if (n >= 2 && g_map.input) bfsel_open(g_map.input, hits, n);
        // Also right when nothing was hit, since deleting null does nothing.
        delete[] hits;
        return 0;
    }
    case 12: {
        select_update();
        const int r = bfsel_get_result();
        if (r == 1) {
            const map_hit* it = bfsel_get_item(bfsel_get_sel());
            // Copied before bfsel_close, so the chosen item is not read after its list is closed.
            const pick_rec h = it ? pick_rec{it->kind, it->rec} : pick_rec{0, nullptr};
            bfsel_close();
            open_hit(h);
        } else if (r > 1) {
            bfsel_close();
        }
        return 0;
    }
    default:
        return 0;
    }
}

int map3d_event(int event, int a, int b)
{
    // Events are ignored while another 3D mode is active or no game is loaded.
    if (d3obj::get_mode() != D3OBJ_MODE_MAP || !gm) return 0;
    // Event 12 updates the scene and 13 rebuilds its markers and weather. Both then go on to
    // map3d_click, so the selection marker moves after the scene has been brought up to date.
    if (event == 12) map3d_update(0);
    else if (event == 13) map3d_update(1);
    return map3d_click(event, a, b);
}
