/*
 * Directs the camera through the fight of a round, one shot at a time. d3cam_update reads the
 * phase clock, picks the side and group to watch for the current step, moves on when the shot's
 * window closes, and passes the choice to d3cam_eye and d3cam_target, which turn it into two
 * points. The steps run from the engagements through two result shots to an ending that pushes the
 * clock on. g_cam carries step, ramps and fade from tick to tick, so d3cam_reset has to run for
 * each new round.
 */
#include "view3d/d3cam.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/btl.h"
#include "data/rnd.h"
#include "data/sound_pool.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "view3d/cmn.h"
#include "view3d/d3btl.h"
#include "view3d/d3grp.h"
#include "view3d/d3hud.h"
#include "view3d/d3obj.h"
#include "view3d/d3side.h"

namespace {

// short_start and long_start are clock values, not lengths. fade tells whether the short ramp
// darkens the screen (1) or clears it (0); sound and refresh mark work already done, so that it is
// not repeated on every tick.
struct Director {
    int step = 0;
    int engage = 0;
    int sound = 0;
    int variant = 0;
    bool skip = false;
    int fade = 0;
    int refresh = 0;
    float end_time = 50.0f;
    float short_start = 0, long_start = 0;
    bool logged = false;
} g_cam;

// Indexed by unit kind minus 1, then by slot modulo 5, giving x, y, z in the group's own frame.
// The last row stays zero because d3cam_eye places the eye for a base without it.
const float kOffset[5][5][3] = {
    {{500, 100, 600}, {400, 80, 400}, {300, 100, 100}, {600, 50, 700}, {200, 40, 300}},
    {{20, 15, 20}, {60, -10, 10}, {10, 10, 60}, {10, -10, 65}, {-20, -10, 30}},
    {{50, 80, 60}, {40, 80, 40}, {30, 80, 10}, {60, 50, 70}, {20, 40, 30}},
    {{100, -40, 100}, {100, -40, 140}, {100, -40, 100}, {100, -40, 100}, {100, -40, 100}},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

float clock() { return btl_w.cam_time; }
// Progress from 0 to 1, held at both ends: with start 30 and length 5, clock 32 gives 0.4 and
// clock 40 gives 1.
float ramp(float start, float len) { return std::clamp((clock() - start) / len, 0.0f, 1.0f); }
void restart_curves() { g_cam.short_start = g_cam.long_start = clock(); }

Matrix group_matrix(int side, int slot, int unit)
{
    Matrix m;
    d3side_group_matrix_now(&m._11, side, slot, unit);
    // An all-zero matrix would collapse every offset to one point; the identity puts the group at
    // the origin instead.
    if (m.IsZero()) m.SetIdentity();
    return m;
}

// Keeps only the heading and the position of the matrix (an aircraft's bank and pitch go).
Matrix level(const Matrix& m)
{
    Matrix r;
    r.SetIdentity();
    float fx = m._31, fz = m._33;
    const float len = std::sqrt(fx * fx + fz * fz);
    // The flattened heading must be unit length, or the offsets would shrink with the pitch. A
    // heading of (3, 4) in x and z becomes (0.6, 0.8), with (0.8, -0.6) as the sideways row; a
    // vertical one falls back to +z.
    if (len > 1e-6f) fx /= len, fz /= len;
    else fx = 0, fz = 1;
    r._11 = fz, r._13 = -fx;
    r._31 = fx, r._33 = fz;
    r._41 = m._41, r._42 = m._42, r._43 = m._43;
    return r;
}

Vector3 place(float x, float y, float z, const Matrix& m)
{
    Vector3 v{x, y, z}, out;
    v.TransformCoord(&out, m);
    return out;
}

int unit_kind(int side)
{
    d3side* s = d3side_get(side);
    // 0 for a missing side matches none of the unit kinds tested here, so the callers take their
    // default paths.
    return s ? s->own_kind() : 0;
}

// The ambient sound of the watched side's unit kind; -1 none.
int ambient(int side, int slot)
{
    switch (unit_kind(side)) {
    case BU_FLEET: return 4;
    case BU_SUB: return 5;
    case BU_LAND: return 3;
    case BU_FORM: {
        d3grp* g = d3side_group(side, slot);
        if (!g) return 0;
        // A nonzero value3 decides before the line type is looked at.
        if (g->value3() != 0) return 2;
        return g->line_type() == 3 || g->line_type() == 4 ? 1 : 0;
    }
    default: return -1;
    }
}

const cmn_cmd* current_cmd(int side, int slot)
{
    d3grp* g = d3side_group(side, slot);
    const cmn_rec* r = g ? g->record() : nullptr;
    // The command index is checked against the record, so a group with no valid choice gives null,
    // which d3cam_eye treats as alt 0.
    if (!r || g->command() < 0 || g->command() >= r->count) return nullptr;
    return &r->cmd[g->command()];
}

}  // namespace

void d3cam_reset()
{
    // variant and end_time are not touched: the first shots of a round use the last variant drawn,
    // and an end time set before this call stays valid.
    g_cam.step = 0;
    g_cam.sound = 0;
    g_cam.skip = false;
    g_cam.engage = 0;
    g_cam.fade = 0;
    g_cam.refresh = 0;
    g_cam.logged = false;
    restart_curves();
}

void d3cam_skip()
{
    if (g_cam.step < 0 || g_cam.step > 2) return;
    g_cam.skip = true;
    // Dropping a fade already under way lets the skip start its own full half-second fade on the
    // next tick.
    g_cam.fade = 0;
}

void d3cam_set_end_time(float t) { g_cam.end_time = t; }
int d3cam_step() { return g_cam.step; }
bool d3cam_skipping() { return g_cam.skip; }
float d3cam_short_ramp() { return ramp(g_cam.short_start, 0.5f); }
float d3cam_long_ramp() { return ramp(g_cam.long_start, 5.0f); }

Vector3* d3cam_offset(int unit_kind, int slot, Vector3* out, float mirror)
{
    const int k = std::clamp(unit_kind - 1, 0, 4);
    // Adding 5 keeps a negative slot in range: -1 gives column 4, and 6 gives column 1.
    const float* e = kOffset[k][((slot % 5) + 5) % 5];
    // Mirror 0 keeps x, 0.5 gives 0 and 1 negates it, so 400 becomes -400 for side 1.
    out->Set(e[0] + (-2.0f * e[0]) * mirror, e[1], e[2]);
    return out;
}

Vector3* d3cam_eye(Vector3* out, int side, int kind, int view, int slot, int unit, float blend, int variant)
{
    const float sx = side == 0 ? 1.0f : -1.0f;
    Vector3 off;
    d3cam_offset(kind, slot, &off, side == 0 ? 0.0f : 1.0f);
    const int other = side ^ 1;
    // The eye for a base hangs on the other side's centre. Outside view 2 it closes in over the
    // shot: blend 0.5 puts it at (0, 450, -1125) from that centre.
    if (kind == BU_BASE) {
        float c[3];
        d3side_centre(c, other);
        Vector3 a{0, 600, -1500}, b{0, 300, -750};
        if (view == 2) a.Set(40, 15, 0), b.Set(80, 30, 0);
        out->Set(c[0] + a.x + (b.x - a.x) * blend, c[1] + a.y + (b.y - a.y) * blend,
                 c[2] + a.z + (b.z - a.z) * blend);
        return out;
    }
    Matrix m = group_matrix(side, slot, kind == BU_BASE ? 0 : std::max(unit, 0));
    // Without this the eye would swing around with each bank and dive of the aircraft.
    if (kind == BU_FORM) m = level(m);
    // Dividing by d halves the distance over the shot: an x offset of 500 starts at 500 and ends
    // at 250.
    const float d = 1.0f + blend;
    switch (kind) {
    // The eye travels along the unit from z 80 to z -60 while x narrows from 60 to 40; halfway it
    // is at (50, 30, 10).
    case BU_LAND:
        *out = place(60 + (40 - 60) * blend, 30, 80 + (-60 - 80) * blend, m);
        return out;
    case BU_FLEET:
        if (view == 1) {
            if (variant == 1) {
                *out = place(off.x / d, off.y / d, off.z / d, m);
            } else {
                const Vector3 p[4] = {{200, 100, 0}, {500, 1000, 0}, {100, 50, 0}, {-300, 100, 300}};
                Vector3 v;
                // The curve runs between the two middle points, here from (500, 1000, 0) to (100,
                // 50, 0). Adding 0.1 enters it a little way in, and the cap holds the eye at the
                // end for the last tenth of the blend.
                Vector3::CatmullRom(&v, p[0], p[1], p[2], p[3], std::min(blend + 0.1f, 1.0f));
                *out = place(v.x, v.y, v.z, m);
            }
            return out;
        }
        if (view == 2) {
            // Groups carry no 3D objects of their own yet: the offset entry, fixed.
            *out = place(off.x, off.y, off.z, m);
            return out;
        }
        if (view == 3) {
            *out = place(2 * off.x / d, 2 * off.y / d, 2 * off.z / d, m);
            return out;
        }
        break;
    case BU_FORM:
        if (view == 1 && unit_kind(other) == BU_FORM && variant == 0) {
            const Vector3 p[4] = {{10, 10, 50}, {20, -100, 30}, {10, 10, 50}, {20, -100, 30}};
            Vector3 v;
            Vector3::CatmullRom(&v, p[0], p[1], p[2], p[3], std::min(blend + 0.1f, 1.0f));
            *out = place(v.x, v.y, v.z, m);
            return out;
        }
        if ((view == 2 && unit_kind(other) == BU_FORM) || view == 3) {
            const cmn_cmd* c = current_cmd(side, slot);
            const int alt = c ? c->alt : 0;
            // The eye is tied to the group's matrix at a fixed t, not at the running clock, so the
            // aircraft move relative to it. alt selects that t, the unit and the offset; view 2
            // keeps t at 32, inside its window of 30 to 35.
            float t = 32.0f, k = 30, y = 10;
            int u = -1;
            if (view == 2) {
                if (alt == 1 || alt == -3 || alt == 3 || alt == -1) u = 0, k = 20, y = 0;
            } else if (alt == 1 || alt == -3) {
                u = 0, t = 40.0f, k = 10, y = 0;
            } else if (alt == 3 || alt == -1) {
                u = 0, t = 50.0f, k = 10, y = 0;
            } else {
                t = 42.0f, k = 20, y = 10;
            }
            Matrix g;
            d3side_group_matrix(&g._11, side, slot, u, t);
            // With no matrix for that t, the current one stands in.
            if (g.IsZero()) g = m;
            g = level(g);
            *out = place(k * sx / d, y / d, k / d, g);
            return out;
        }
        break;
    case BU_SUB:
        if (view == 1 || view == 2) {
            const Matrix f = group_matrix(side, slot, 0);
            // View 1 closes in further than view 2: the divisor reaches 3 there and 2 here, so an
            // offset of 60 ends at 20 or 30.
            const float q = view == 1 ? 1.0f + 2.0f * blend : d;
            *out = place(off.x / q, off.y / q, off.z / q, f);
            return out;
        }
        break;
    default: break;
    }
    *out = place(off.x, off.y, off.z, m);
    return out;
}

Vector3* d3cam_target(Vector3* out, int side, int kind, int view, int slot, int unit, float blend)
{
    const int other = side ^ 1;
    const Matrix m = group_matrix(side, slot, kind == BU_BASE ? 0 : std::max(unit, 0));
    if (view == 3) {
        Matrix f;
        d3side_first_matrix(&f._11, other);
        // The first half of the shot stays on the group and the second pans to the other side:
        // blend 0.75 gives t = 0.5, the midpoint.
        const float t = blend < 0.5f ? 0.0f : (blend - 0.5f) * 2.0f;
        out->Set(m._41 + (f._41 - m._41) * t, 10.0f, m._43 + (f._43 - m._43) * t);
        return out;
    }
    if ((kind == BU_BASE && view == 5) || (kind == BU_FORM && view != 1 && unit_kind(other) == BU_FORM)) {
        float c[3];
        d3side_centre(c, other);
        out->Set(c[0], c[1], c[2]);
        return out;
    }
    // The look-at point lies 20 ahead of the aircraft along its level heading.
    if (kind == BU_FORM && view == 1) {
        const float len = 10.0f;   // an aircraft's length without its model
        const Matrix l = level(m);
        *out = place(0, 0, 2 * len, l);
        return out;
    }
    out->Set(m._41, m._42, m._43);
    return out;
}

bool d3cam_update(Vector3* eye, Vector3* target)
{
    se_update();
    int v = 0, o = 1;
    // The other side leads when side 0 is a base. v is tried first for engagements and o only
    // fills in.
    if (unit_kind(0) == BU_BASE) v = 1, o = 0;
    d3side* vs = d3side_get(v);
    d3side* os = d3side_get(o);
    if (!vs || !os) return false;
    int view = 0, group = d3hud_group(), unit = 0;
    float blend = 0;
    int vside = 0;   // the orders phase watches side 0's selected group
    if (btl_w.cam_mode != 0 && d3obj::pause(-1) == 0) {
        vside = v;
        float s = 0, e = 0, n = 0;
        bool shot = true;
        const int32_t* res = btl_w.result;
        switch (g_cam.step) {
        case 0: {
            int c = -1, g = -1;
            cmn_rec* r = nullptr;
            // The engagement lists are walked by one shared index. With 3 entries for v and 5 for
            // o, indexes 3 and 4 come from o; where both have a record, v is shown.
            if (g_cam.engage < vs->engagements()) {
                c = vs->engage_cmd(g_cam.engage), g = vs->engage_slot(g_cam.engage);
                r = d3side_group_cmd(v, g);
            }
            if (!r && g_cam.engage < os->engagements()) {
                c = os->engage_cmd(g_cam.engage), g = os->engage_slot(g_cam.engage);
                r = d3side_group_cmd(o, g);
                if (r) vside = o;
            }
            if (!r || c < 0 || c >= r->count) {
                // Nothing to watch: the round still reports and is judged.
                if (!g_cam.logged)
                    LogPrintf("!d3cam_update: engagement %d has no command %d\n", g_cam.engage, c);
                g_cam.logged = true;
                g_cam.step = 3;
                shot = false;
                break;
            }
            group = g;
            s = r->cmd[c].cam_start, e = r->cmd[c].cam_end, n = 30.0f;
            view = 1;
            g_cam.refresh = 0;
            break;
        }
        case 1:
            // Done on the first tick of this step only; the mark is cleared again by the next
            // engagement shot.
            if (!g_cam.refresh && (d3btl_kind(nullptr) == BTL_BA || d3btl_kind(nullptr) == BTL_AB))
                for (int i = 0; i < 2; ++i)
                    if (unit_kind(i) == BU_FORM) d3side_refresh_cmds(i, 4);
            g_cam.refresh = 1;
            vside = res[0] & 1, group = res[2];
            // s and e bound the shot and n is where the clock goes next. Over 30 to 35 the long
            // ramp runs exactly from 0 to 1, so blend is 0.5 at 32.5.
            s = 30.0f, e = 35.0f, n = 40.0f, view = 2;
            break;
        case 2:
            vside = res[1] & 1, group = res[3], unit = res[5];
            s = 40.0f, e = 45.0f, n = g_cam.end_time, view = 3;
            break;
        default: shot = false; break;
        }
        // Steps 3, 4 and -1 end up here too: the phase clock is pushed on so that
        // d3btl_phase_update can leave the fight.
        if (!shot) {
            btl_cam_time_add(50.0f);
            d3obj::add_time(5.0f);
            return false;
        }
        // A shot reached early moves the clock on to its start. The ramps restart after that, as
        // they take their start from the clock.
        if (clock() < s && !g_cam.skip) {
            btl_cam_time_add(s);
            restart_curves();
            g_cam.fade = 0;
        }
        if (!g_cam.sound) {
            const int snd = ambient(vside, group);
            if (snd >= 0) se_play(snd);
            g_cam.sound = 1;
        }
        if (!g_cam.skip) {
            // The fade takes the last half second: for a shot ending at 35 it begins just after
            // 34.5 and is black at 35.
            if (clock() > e - 0.5f && !g_cam.fade) {
                g_cam.short_start = clock();
                g_cam.fade = 1;
            }
            if (clock() >= e) {
                btl_cam_time_add(e);
                g_cam.sound = 0;
                if (g_cam.step == 0) {
                    // While engagements remain, the step stays 0 and the next one's own start time
                    // moves the clock. After the last, a quiet round goes straight to the ending,
                    // and a side o base facing a raised af_flag skips the first result shot.
                    if (++g_cam.engage >= std::max(vs->engagements(), os->engagements())) {
                        g_cam.variant = rnd(3);
                        if (d3btl_quiet()) {
                            g_cam.step = 4;
                            n = 50.0f;
                        } else if (os->own_kind() == BU_BASE && btl_get_side(v).af_flag()) {
                            se_reset();
                            g_cam.step = 2;
                        } else {
                            g_cam.step = 1;
                        }
                        btl_cam_time_add(n);
                        g_cam.engage = 0;
                    }
                } else {
                    g_cam.variant = rnd(3);
                    // BTL_MM has one result shot, so it ends here instead of going on to step 2.
                    if (g_cam.step == 1 && d3btl_kind(nullptr) == BTL_MM) {
                        g_cam.step = 4;
                        n = 50.0f;
                    } else {
                        ++g_cam.step;
                    }
                    btl_cam_time_add(n);
                }
                restart_curves();
                g_cam.fade = 0;
            }
        }
        blend = d3cam_long_ramp();
        // A skip takes two stages: the first tick starts the fade, and only when the screen is
        // black does step -1 end the shots.
        if (g_cam.skip && !g_cam.fade) {
            g_cam.short_start = clock();
            g_cam.fade = 1;
        } else if (g_cam.skip && d3cam_short_ramp() >= 1.0f) {
            g_cam.step = -1;
        }
    }
    const int kind = unit_kind(vside);
    d3cam_eye(eye, vside, kind, view, group, unit, blend, g_cam.variant);
    d3cam_target(target, vside, kind, view, group, unit, blend);
    return false;
}

void d3cam_fade(int mode)
{
    float a;
    if (mode == 1) a = 0.5f;
    else if (mode == 2) a = 1.0f;
    else a = g_cam.fade ? d3cam_short_ramp() : 1.0f - d3cam_short_ramp();
    // A fully clear fade draws nothing.
    if (a <= 0.0f) return;
    const float w = float(GetScreenWidth()), h = float(GetScreenHeight());
    const Vector2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const ColorF c[4] = {{0, 0, 0, a}, {0, 0, 0, a}, {0, 0, 0, a}, {0, 0, 0, a}};
    // The quad's own shader and stage: whatever the scene left set would place or colour it wrongly.
    d3obj::draw_screen_quad(nullptr, 1, corners, c, 0, nullptr);
}
