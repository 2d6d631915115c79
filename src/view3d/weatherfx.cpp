// Weather objects: the map's cloud puffs by weather code and the battle's precipitation grid
// and cloud layers, all drawn through the shared effect sprites.
#include "view3d/weatherfx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/cani.h"
#include "engine/ccam.h"
#include "engine/main_wnd.h"
#include "view3d/d3obj.h"
#include "view3d/effect.h"

// One random phase per grid cell, so neighbouring drops do not fall in step. The size is the
// largest grid, 50 x 50; a 25 x 25 grid uses the first 625.
float weatherfx_phase[2500];

namespace {
CAni* g_fall = nullptr;
const Vector4 kZeros{0, 0, 0, 0};

Matrix translation(float x, float y, float z)
{
    Matrix m;
    Matrix::Translation(&m, x, y, z);
    return m;
}
Matrix mul(const Matrix& a, const Matrix& b)
{
    Matrix o;
    a.Multiply(&o, b);
    return o;
}

// One drifting puff: speed is in cycles per unit of t, so 0.05 repeats every 20 units, and shift
// is its phase. The x offset is missing because clouds() computes it from these two.
struct Piece {
    float speed, shift, y, z;
    int kind;
    float sx, sz;
};

// Slides each piece along x from 1 to -1 and fades it by 1 - |x|, so the jump back to the start
// happens at zero alpha. With speed 0.05 and shift 0.5, t = 0 gives x = 0 at full alpha and t = 10
// reaches the wrap. h->world carries each position to weatherfx_puff_pair and is restored at the
// end, also after an early break.
void clouds(float t, d3obj* h, const Piece (&pieces)[4], float r, float g, float b, float a)
{
    const Matrix m0 = h->world;
    ColorF ch;
    h->get_color(&ch);
    for (const Piece& p : pieces) {
        effect_inst* inst = effect_get(p.kind);
        if (!inst || !inst->sprite) break;
        const float x = weatherfx_fall(p.speed * t + p.shift);
        inst->sprite->set_color(r * ch.r, g * ch.g, b * ch.b, (1.0f - std::fabs(x)) * a * ch.a);
        inst->sprite->set_prm_scale(p.sx, p.sz);
        h->world = mul(m0, translation(x, p.y, p.z));
        weatherfx_puff_pair(t, h, p.kind);
    }
    h->world = m0;
}
}  // namespace

// Repeating fall from 1 to -1 over one unit of x. Without the curve a sawtooth stands in; floor
// keeps it right below zero: x = -0.15 has fraction 0.85 and gives -0.7.
float weatherfx_fall(float x)
{
    if (g_fall) return g_fall->Evaluate(x, nullptr, nullptr);
    return 1.0f - 2.0f * (x - std::floor(x));
}

CAni* weatherfx_fall_curve() { return g_fall; }

void weatherfx_init()
{
    effect_prepare(0.0f, 1.0f, 16);
    effect_prepare(0.0f, 1.0f, 17);
    // A repeated call keeps the existing curve but draws new phases. The keys pass through 1, 0
    // and -1, the same values as the sawtooth in weatherfx_fall at 0, 0.5 and 1.
    if (!g_fall) {
        AniKey keys[3] = {};
        keys[0].value = 1, keys[0].time = 0;
        keys[1].value = 0, keys[1].time = 0.5f;
        keys[2].value = -1, keys[2].time = 1;
        for (AniKey& k : keys) k.shape = ANI_TCB;
        g_fall = CreateAnimation(get_main_device(), keys, 3, ANI_REPEAT, ANI_REPEAT);
        if (g_fall) {
            g_fall->SetStartTime(-10000.0f);
            g_fall->SetTimeScale(1.0f);
        }
    }
    for (float& p : weatherfx_phase) p = RandUnit();
}

// Clearing the pointer sends weatherfx_fall back to its sawtooth and lets the next weatherfx_draw
// build the curve again.
void weatherfx_uninit()
{
    if (g_fall) g_fall->Release();
    g_fall = nullptr;
}

void weatherfx_draw(d3obj* o, float t)
{
    if (!o) return;
    if (!g_fall) weatherfx_init();
    const int mode = d3obj::get_mode();
    if (mode == 1) {
        const void* cell = o->get_user();
        if (!cell) return;
        uint16_t word;
        std::memcpy(&word, cell, sizeof word);
        // The weather code sits in bits 3 to 10 of the cell's first word: 0x38 >> 3 is 7, the
        // ring.
        switch ((word >> 3) & 0xff) {
        case 1: case 3: case 5: weatherfx_map_clouds(t, o, 1, 1, 1, 0.4f); break;
        case 2: case 6: weatherfx_map_clouds_dense(t, o, 1, 1, 1, 0.4f); break;
        case 7: weatherfx_map_ring(t, o, 0.5f, 0.5f, 0.5f, 0.6f); break;
        default: break;
        }
    } else if (mode == 2) {
        const int k = o->get_user_kind();
        if (k >= 1 && k <= 9) weatherfx_precip(t, o, k);
        else if (k >= 11) weatherfx_cloud_layer(t, o);
    }
}

// Draws two billboarded copies of the sprite at h's position, 0.25 higher, the second at 0.7 of
// the first one's size. It leaves h->world and the sprite's colour as they were but resets the
// sprite's scales to 1, so callers must set the prm scale before every call.
void weatherfx_puff_pair(float t, d3obj* h, int kind)
{
    effect_inst* inst = effect_get(kind);
    if (!h || !inst || !inst->sprite) return;
    d3obj* s = inst->sprite;
    const Matrix m0 = h->world;
    ColorF c;
    s->get_color(&c);
    const float a0 = c.a;
    Matrix view, bb;
    bb.SetIdentity();
    if (CCam* cam = d3obj::get_camera()) {
        cam->GetViewMatrix(&view);
        view.Billboard(&bb, 3);
    }
    const Matrix m1 = mul(bb, translation(m0._41, m0._42 + 0.25f, m0._43));
    const float sh = h->get_scale();
    for (int i = 0; i < 2; ++i) {
        s->set_scale(0.5f * sh * (1.0f - 0.3f * float(i)));
        const Matrix wi = mul(m1, translation(0, 0, 0.2f * float(i - 1) * sh));
        const float d = d3obj::cam_dist(wi._41, wi._42, wi._43, 0);
        // Full alpha up to distance 2.5, falling to 0 at 7.5.
        s->set_color(c.r, c.g, c.b, std::min(1.0f, 1.5f - 0.2f * d) * a0);
        h->world = wi;
        effect_call(inst, t, h, nullptr);
    }
    s->set_scale(1.0f);
    s->set_prm_scale(1.0f, 1.0f);
    h->world = m0;
    s->set_color(c.r, c.g, c.b, a0);
}

void weatherfx_map_clouds(float t, d3obj* h, float r, float g, float b, float a)
{
    static const Piece pieces[4] = {{0.05f, 0.5f, 0, -0.3f, 17, 1.2f, 0.5f},
                                    {0.01f, -0.15f, 0, 0.6f, 16, 0.5f, 0.3f},
                                    {0.05f, 0.8f, 0, 0.5f, 17, 1.0f, 0.8f},
                                    {0.02f, 0.6f, 0, -0.5f, 16, 0.6f, 0.4f}};
    if (h) clouds(t, h, pieces, r, g, b, a);
}

void weatherfx_map_clouds_dense(float t, d3obj* h, float r, float g, float b, float a)
{
    static const Piece pieces[4] = {{0.05f, 0.3f, -0.1f, 0.5f, 16, 1.5f, 0.8f},
                                    {0.05f, 0.5f, 0, -0.5f, 17, 1.5f, 0.8f},
                                    {0.05f, -0.2f, 0.2f, 0.5f, 17, 1.5f, 0.8f},
                                    {0.05f, -0.7f, 0.1f, -0.5f, 16, 1.5f, 0.8f}};
    if (h) clouds(t, h, pieces, r, g, b, a);
}

void weatherfx_map_ring(float t, d3obj* h, float r, float g, float b, float a)
{
    effect_inst* inst = effect_get(16);
    if (!h || !inst || !inst->sprite) return;
    const Matrix m0 = h->world;
    ColorF ch;
    h->get_color(&ch);
    inst->sprite->set_color(r * ch.r, g * ch.g, b * ch.b, a * ch.a);
    for (int q = 0; q < 4; ++q) {
        inst->sprite->set_prm_scale(1.2f, 0.6f);
        // Four puffs a quarter turn apart circle at radius 0.4, 5 degrees per unit of t, so a full
        // turn takes 72.
        const float phi = DegToRad(5.0f * t) + float(q) * 1.5707964f;
        h->world = mul(m0, translation(0.4f * std::cos(phi), -0.2f, 0.4f * std::sin(phi)));
        weatherfx_puff_pair(t, h, 16);
    }
    h->world = m0;
}

// Fills a square of n x n particles around o, each with its own phase. Types without a grid size
// draw nothing. o->world is borrowed to place each particle and put back after the loop.
void weatherfx_precip(float t, d3obj* o, int type)
{
    const int n = type == 1 || type == 2 || type == 5 ? 25 : type == 3 || type == 4 ? 50 : 0;
    if (!o || n == 0) return;
    const Matrix mo = o->world;
    const float s = o->get_scale();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float p = weatherfx_phase[i * n + j];
            // Cell centres spread over -s to s: with n = 25 they run from -0.96 s to 0.96 s.
            const float x = ((float(i) + 0.5f) / float(n) * 2.0f - 1.0f) * s;
            const float z = ((float(j) + 0.5f) / float(n) * 2.0f - 1.0f) * s;
            Vector3 off;
            int kind = 0;  // 0: a streak
            switch (type) {
            case 1: off = {x, 1000.0f * weatherfx_fall(0.432f * t + p), z}; break;
            case 2:
                off = {x + std::cos(t), 1000.0f * weatherfx_fall(0.0432f * t + p), z + std::sin(t)};
                kind = 18;
                break;
            case 3: off = {x + std::cos(t), 1000.0f * weatherfx_fall(4.32f * t + p), z + std::sin(t)}; break;
            case 4:
                off = {x + std::cos(t) + 200.0f * p * weatherfx_fall(2.314f * t + p),
                       1000.0f * weatherfx_fall(0.432f * t + p), z + std::sin(t)};
                kind = 18;
                break;
            default:
                // The negated height makes this type rise from -1000 to 1000 instead of falling.
                off = {x + std::cos(t), -1000.0f * weatherfx_fall(0.0432f * t + p), z + std::sin(t)};
                kind = 19;
                break;
            }
            const Matrix l = mul(mo, translation(off.x, off.y, off.z));
            // Falling particles spend part of their cycle at or below height 0 and are skipped
            // there; type 5 is drawn at any height.
            if (type != 5 && !(l._42 > 0.0f)) continue;
            o->world = l;
            if (kind == 0) {
                d3obj line(0, D3OBJ_PRM_LINE, nullptr, 1, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                           0.5f, 0, 0);
                line.set_blend_mode(1);
                line.set_line(l._41, l._42, l._43, l._41, l._42 + 50.0f, l._43);
                d3obj::draw(&line, 0);
            } else {
                effect_prepare(1.0f, 1.0f, kind);
                effect_draw(t, o, kind, kZeros);
            }
        }
    effect_draw_end();
    o->world = mo;
}

void weatherfx_cloud_layer(float t, d3obj* o)
{
    if (!o) return;
    const Matrix mo = o->world;
    const float so = o->get_scale();
    // Nothing is drawn from distance 5000 on; the layer fades in over the last unit and is opaque
    // from 4999 inwards.
    const float f = 5000.0f - d3obj::cam_dist(mo._41, mo._42, mo._43, 0);
    if (f <= 0.0f) return;
    const float a = std::min(f, 1.0f);
    effect_inst* k16 = effect_get(16);
    effect_inst* k17 = effect_get(17);
    if (!k16 || !k17 || !k16->sprite || !k17->sprite) return;
    ColorF c;
    o->get_color(&c);
    k16->sprite->set_color(c.r, c.g, c.b, a * c.a);
    k17->sprite->set_color(c.r, c.g, c.b, a * c.a);
    const float w = weatherfx_fall(0.025f * t);
    // Four patches form a 2 x 2 block that slides along x as w runs from 1 to -1, one pass per 40
    // units of t. The order goes round the block, so alternating kinds 16 and 17 puts equal ones
    // on the diagonals.
    const float offs[4][2] = {{w - 0.5f, -0.5f}, {w + 0.5f, -0.5f}, {w + 0.5f, 0.5f}, {w - 0.5f, 0.5f}};
    for (int p = 0; p < 4; ++p) {
        const int kind = p % 2 == 0 ? 16 : 17;
        // The offset is multiplied in ahead of the layer's matrix, the reverse of the order in
        // clouds().
        o->world = mul(translation(offs[p][0] * so, 0, offs[p][1] * so), mo);
        effect_prepare(1.0f, 1.0f, kind);
        effect_draw(t, o, kind, kZeros);
    }
    effect_draw_end();
    o->world = mo;
    o->set_scale(so);
}
