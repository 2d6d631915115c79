// Unit actions of model objects: motions by name, and per draw the guns, bombs, torpedoes,
// damage, sinking and dust of a unit with their effects and sounds.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "data/sound_pool.h"
#include "engine/c3d.h"
#include "engine/main_wnd.h"
#include "lwobject/clwo.h"
#include "view3d/d3obj.h"
#include "view3d/effect.h"
#include "view3d/arms_view.h"

namespace {
Matrix translation(float x, float y, float z)
{
    Matrix m;
    Matrix::Translation(&m, x, y, z);
    return m;
}
// Points are row vectors, with the translation in _41 to _43, so the result applies a first and
// then b.
Matrix mul(const Matrix& a, const Matrix& b)
{
    Matrix o;
    a.Multiply(&o, b);
    return o;
}
// The unit's scaled world matrix.
Matrix scaled_world(const d3obj* o)
{
    Matrix s;
    Matrix::Scaling(&s, o->scale, o->scale, o->scale);
    return mul(s, o->world);
}
Vector3 place(const Vector3& p, const Matrix& m)
{
    Vector3 out;
    p.TransformCoord(&out, m);
    return out;
}
bool empty(const Vector3& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

int impact_kind(int model_class) { return model_class == 1 ? 11 : model_class == 2 ? 4 : model_class == 3 ? 6 : 0; }

// Draws the effect kind at the world point for the unit, as if the unit stood there at the size.
int emit(d3obj* o, int kind, float size, const Vector3& p, float start, float value, float param)
{
    if (kind <= 0) return -1;
    const Matrix w = o->world;
    const float s = o->scale;
    effect_prepare(start, value, kind);
    // The effect takes its place and size from the object itself, so both are swapped for the call
    // and put back after it; a return in between would leave the unit displaced.
    o->world = translation(p.x, p.y, p.z);
    o->scale = size * s;
    const int r = effect_draw(d3obj::time_sec(0), o, kind, Vector4{param, 0, 0, 0});
    o->world = w;
    o->scale = s;
    return r;
}

// The action's sound, once when its first slot's time has come.
void action_sound(d3obj* o, int n, float t)
{
    // The sound field is a latch: 0 means still to be played, -1 already played. set_motion and
    // the default case of run_action set it back to 0.
    d3obj_ext* e = o->ext;
    if (e->sound == 0 && t >= e->times[0]) {
        se_play(n);
        e->sound = -1;
    }
}

// The caller owns the object and keeps it in a bombs slot. run_action passes the start as seconds
// from now, and a sound of -1 keeps draw silent.
d3obj* effect_object(int effect_kind, float scale, float value, float start, int sound)
{
    auto* e = new d3obj(12, D3OBJ_EFF, nullptr, scale, 0, nullptr, nullptr, nullptr, 0, float(effect_kind), value,
                        start, float(sound), 0, 1, 1, 1, 1, 1, 0, 0);
    e->set_blend_mode(1);
    return e;
}

void stop_motion(d3obj* o)
{
    if (!o->model) return;
    auto* m = static_cast<CLwo*>(o->model);
    if (o->matlist) m->BindSceneItem(o->matlist);
    m->PlayMotion("STOP", 0.0f, 0);
}

struct BombCode {
    int code, type;
    float size;
};
// Each start code in the loading case of run_action needs a row here, because the row found is
// used without a null check. The code plus one is the state that drops the bombs.
const BombCode kBombs[] = {{9, 2, 1.0f}, {13, 0, 1.0f}, {15, 4, 10.0f}, {17, 1, 1.5f}, {19, 4, 2.5f}};

void dust(d3obj* o)
{
    const Matrix& old = o->history[4];
    Vector3 move{o->world._41 - old._41, o->world._42 - old._42, o->world._43 - old._43};
    Vector3 a, b;
    vec_to_rot(&a, move);
    mat_to_rot(&b, o->world);
    d3obj::printf("rot:%f\n", double(a.x + b.x));
    Vector3 mx, mn;
    o->get_bbox(&mx, &mn);
    const Matrix sw = scaled_world(o);
    if (o->model_class == 2) {
        emit(o, 9, 3.0f, place(Vector3{mx.x, mn.y, mn.z}, sw), 0.0f, 1.0f, 0);
        emit(o, 9, 3.0f, place(Vector3{mn.x, mn.y, mn.z}, sw), 0.0f, 1.0f, 0);
    } else {
        emit(o, 28, 1.0f, place(Vector3{0, mn.y, mn.z}, sw), 0.0f, 1.0f, 0);
    }
}
}  // namespace

// Turns a name into an action_code that run_action then carries out. Odd codes set an action up
// and the next even code runs it; 0 stands for a plain model motion and -1 for none. Names that
// are not actions go to the model as motions.
int d3obj::set_motion(const char* name, int loop, float delay, int count)
{
    if (kind != D3OBJ_OMO) return 0;
    if (ext) {
        ext->free_bombs();
        ext->sound = 0;
        ext->action_count = count;
    }
    if (!name) {
        stop_motion(this);
        if (ext) ext->action_code = -1;
        return 0;
    }
    const bool variant1 = ext && (ext->mount_flags & 1);
    int code = -2;  // -2: not an action name
    if (!strcasecmp(name, "bomb")) {
        if (model_class == 4) code = 9;
        else if (model_class == 5) code = 11;
        else if (model_class == 1) code = variant1 ? 1 : -3;
        else if (model_class == 2 || model_class == 3) code = variant1 ? 1 : 5;
        else code = -3;
    } else if (!strcasecmp(name, "bomb2")) {
        code = model_class == 4 ? 13 : model_class == 1 ? 15 : -3;
    } else if (!strcasecmp(name, "bomb3")) {
        code = 17;
    } else if (!strcasecmp(name, "bomb4")) {
        code = 19;
    } else if (!strcasecmp(name, "shot")) {
        code = 5;
    } else if (!strcasecmp(name, "damage")) {
        code = 7;
    } else if (!strcasecmp(name, "lbomb") || !strcasecmp(name, "rbomb")) {
        // With the mount bit set these play as ordinary model motions, and draw starts action 1
        // once the motion has finished.
        code = variant1 ? -2 : -3;
    }
    if (code == -3) return 0;  // this unit has no such action
    if (code == -2) {
        if (model) {
            auto* m = static_cast<CLwo*>(model);
            if (matlist) m->BindSceneItem(matlist);
            m->PlayMotion(name, time_sec(0) + delay, loop);
        }
        // -1 would not do here: the default case of run_action stops the motion on the next draw,
        // while 0 lets it play.
        code = 0;
    }
    if (ext) ext->action_code = code;
    return 0;
}

const char* d3obj::motion_name(d3obj* o)
{
    if (!o || o->kind != D3OBJ_OMO || !o->model) return nullptr;
    auto* m = static_cast<CLwo*>(o->model);
    if (o->matlist) m->BindSceneItem(o->matlist);
    return m->GetMotionName(nullptr);
}

void d3obj::reset_pose(d3obj* o)
{
    if (!o || o->kind != D3OBJ_OMO || !o->model) return;
    auto* m = static_cast<CLwo*>(o->model);
    for (int k = 0; k < m->GetLayerCount(); ++k) m->ResetPose(k);
}

// Advances the action by one draw. draw calls it last, so the bone matrices in action[] and a code
// set during the same draw are current. A set-up case stores start times and moves to the next
// code, whose case draws from the time elapsed. Finished actions set -1, and the default case
// cleans up at the next draw.
void d3obj::run_action(d3obj* o, uint32_t flags)
{
    if (!o || !o->ext) return;
    C3D* dev = get_main_device();
    const uint32_t zwrite = dev ? dev->GetRenderState(D3DRS_ZWRITEENABLE) : 1;
    const uint32_t blend = dev ? dev->GetRenderState(D3DRS_ALPHABLENDENABLE) : 1;
    d3obj_ext* e = o->ext;
    const float t = time_sec(0);
    const int cls = o->model_class;
    const int impact = impact_kind(cls);
    if ((o->flags & D3F_WAKE) && (cls == 2 || cls == 3)) dust(o);
    const Matrix sw = scaled_world(o);
    Vector3 mx, mn;
    o->get_bbox(&mx, &mn);
    auto sound_of = [cls](int c1, int c4, int c5, int other) {
        return cls == 1 ? c1 : cls == 4 ? c4 : cls == 5 ? c5 : other;
    };
    switch (e->action_code) {
    case 0:
        if (cls == 1) se_play(44);
        break;
    case 1:
        // Each slot gets a small random delay so that the ten do not start together. Class 2 adds
        // 1.5 seconds and uses effect objects, the old one being deleted before its pointer is
        // replaced.
        for (int i = 0; i < 10; ++i) {
            e->times[i] = t + RandUnit() * 0.1f;
            if (cls == 2) {
                e->times[i] += 1.5f;
                delete e->bombs[i];
                e->bombs[i] = effect_object(impact, o->scale, 1.0f, e->times[i] - t, -1);
            }
        }
        e->action_code = 2;
        [[fallthrough]];
    case 2: {
        action_sound(o, 29, t);
        bool running = false;
        // Each of the ten slots has four points: slot 2, point 3 is mount_a[11]. The points are
        // local to the part whose matrix draw saved in action[i], so they go through that first
        // and then through the unit's scaled world.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 4; ++j) {
                const Vector3& pt = e->mount_a[i * 4 + j];
                if (empty(pt)) continue;
                const Vector3 p = place(pt, mul(e->action[i], sw));
                if (impact == 11 && j == 0) emit(o, 25, 5.0f, p, e->times[i], 1.0f, 0);
                if (d3obj* b = e->bombs[i]) {
                    b->set_matrix(translation(p.x, p.y, p.z));
                    if (t < e->times[i] + 1.0f) running = true;  // the object's kind runs one second
                } else if (emit(o, impact, 1.0f, p, e->times[i], 1.0f, 0) != 1) {
                    running = true;
                }
            }
        if (!running) e->action_code = -1;
        break;
    }
    case 3:
        e->times[0] = e->times[1] = t;
        e->times[2] = t + 1.0f;
        e->action_counter = 0;
        e->action_code = 4;
        [[fallthrough]];
    case 4: {
        // This state does not end by itself; it draws its effects until another code is set. For a
        // breaking model action[0] is the matrix of layer 0, so the effects follow that layer.
        action_sound(o, sound_of(41, 40, 42, 29), t);
        const int k1 = cls == 1 ? 12 : cls == 4 ? 23 : cls == 5 ? 14 : impact;
        const int k2 = cls == 1 ? 10 : cls == 4 ? 29 : cls == 5 ? 13 : impact;
        const Matrix at0 = mul(e->action[0], sw);
        // The offset is in model units, as at0 already holds the scale. With mx.z 6 and mn.z -4
        // the hull is 10 and the second effect sits 0.5 towards -z.
        const float hull = std::fabs(mx.z) + std::fabs(mn.z);
        const float param = float(e->action_counter);
        if (!(flags & D3F_BLACK)) emit(o, k1, 1.0f, place(Vector3{0, 0, 0}, at0), e->times[0], 10.0f, param);
        emit(o, k2, 1.0f, place(Vector3{0, 0, -0.05f * hull}, at0), e->times[1], 1.0f, param);
        // Once a class 4 unit is at or below height 0, one effect object is placed at height 0 in
        // line with it. The test on bombs[0] keeps later draws from making another.
        if (cls == 4 && o->world._42 <= 0.0f && !e->bombs[0]) {
            e->bombs[0] = effect_object(3, 2.0f * o->extent * o->scale, 2.0f, 0.0f, 41);
            e->bombs[0]->set_matrix(translation(o->world._41, 0.0f, o->world._43));
        }
        break;
    }
    case 5:
        for (float& s : e->times) s = t + RandUnit() * 0.1f;
        e->action_code = 6;
        [[fallthrough]];
    case 6: {
        action_sound(o, cls == 1 ? 11 : cls == 3 ? 22 : cls == 4 ? 10 : 29, t);
        const int gun = cls == 3 ? 6 : cls == 4 ? 26 : 15;
        bool running = false;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 4; ++j) {
                const Vector3& pt = e->mount_b[i * 4 + j];
                if (empty(pt)) continue;
                const Vector3 p = place(pt, mul(e->action[i], sw));
                if (emit(o, gun, 1.0f, p, e->times[i], 1.0f, 0) != 1) running = true;
                // The extra effect goes to slots 1, 2, 4, 5, 7 and 8 only, and its result is
                // ignored, so it does not keep the action running.
                if (gun == 15 && j == 0 && i % 3 != 0) emit(o, 27, 5.0f, p, e->times[i], 1.0f, 0);
            }
        if (!running) e->action_code = -1;
        break;
    }
    case 7:
        e->times[0] = t;
        e->action_code = 8;
        [[fallthrough]];
    case 8: {
        action_sound(o, sound_of(41, 40, 42, 29), t);
        const int k = cls == 1 ? 10 : cls == 4 ? 24 : cls == 5 ? 13 : impact;
        emit(o, k, 1.0f, Vector3{o->world._41, o->world._42, o->world._43}, e->times[0], 1.0f, 0);
        break;
    }
    case 9: case 13: case 15: case 17: case 19: {
        const BombCode* bc = nullptr;
        for (const BombCode& b : kBombs)
            if (b.code == e->action_code) bc = &b;
        // All ten slots are loaded whatever number is dropped later. Releases are 0.75 seconds
        // apart, so slot 3 falls 2.25 seconds after loading.
        for (int i = 0; i < 10; ++i) {
            // Code 15 scatters the drops over the underside of the box. The scale is applied by
            // hand because the dropping case multiplies by o->world, which does not include it.
            if (e->action_code == 15)
                e->action[i] = translation((mn.x + (mx.x - mn.x) * RandUnit()) * o->scale, mn.y * o->scale,
                                           (mn.z + (mx.z - mn.z) * RandUnit()) * o->scale);
            else
                e->action[i].SetIdentity();
            e->times[i] = t + float(i) * 0.75f;
            delete e->bombs[i];
            e->bombs[i] = arms_load(WEAPON_BOMB, bc->type, bc->size * o->scale, o->flags);
        }
        ++e->action_code;
        break;
    }
    case 10: case 14: case 16: case 18: case 20: {
        const int c = e->action_code;
        int in_play = c == 14 ? 2 : c == 18 ? 5 : c == 16 ? 10 : 1;
        if (e->action_count != -1) in_play = e->action_count;
        if (in_play > 10) in_play = 10;  // only ten bomb slots
        if (in_play < 0) in_play = 0;
        action_sound(o, cls == 1 ? 15 : cls == 4 ? 9 : 29, t);
        for (int i = 0; i < in_play; ++i) {
            d3obj* b = e->bombs[i];
            if (!b) continue;
            // A bomb falls 10 units a second: 0.5 seconds after its release it is 5 down and 2.5
            // towards -z in the unit's frame, or 12.5 and 6.25 for code 16.
            float d = (t - e->times[i]) * 10.0f;
            if (c == 16) d *= 2.5f;
            // Release times rise with the slot number, so no later slot is due either.
            if (d < 0.0f) break;
            Matrix m = mul(mul(translation(0, -d, -d * 0.5f), e->action[i]), o->world);
            b->set_matrix(m);
            draw(b, 0);
            if (c == 10 && m._42 < 0.0f) {
                se_play(15);
                delete b;
                e->bombs[i] = nullptr;
            }
        }
        break;
    }
    case 11:
        e->times[0] = e->times[1] = t;
        delete e->bombs[0];
        e->bombs[0] = arms_load(WEAPON_BOMB, 3, o->scale, o->flags);
        e->action_code = 12;
        [[fallthrough]];
    case 12: {
        action_sound(o, 30, t);
        // The distance grows with the square of the time: after 0.5 seconds d0 is 5 and d is 25
        // units ahead of the box's mx.z end.
        const float d0 = (t - e->times[0]) * 10.0f;
        const float d = d0 * d0;
        const float x = mx.x * 0.5f * o->scale, y = (mn.y + mx.y) * o->scale, z = mx.z * o->scale + d;
        for (float side : {1.0f, -1.0f}) {
            const Matrix m = mul(translation(side * x, y, z), o->world);
            if (d3obj* b = e->bombs[0]) {
                b->set_matrix(m);
                draw(b, 0);
            }
        }
        const Matrix m = mul(translation(x, y, z), o->world);
        emit(o, 22, 1.0f, Vector3{m._41, m._42, m._43}, e->times[1], 5.0f, float(e->action_counter));
        break;
    }
    default:
        // Reached with -1 and repeated on every draw while no action is set, so a motion cannot
        // keep playing under that code.
        e->sound = 0;
        e->free_bombs();
        stop_motion(o);
        e->action_code = -1;
        break;
    }
    effect_draw_end();
    if (dev) {
        dev->SetRenderState(D3DRS_ZWRITEENABLE, zwrite);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    }
}
