// The drawing routines of the effect kinds: each places the kind's one sprite object once per
// piece relative to its host, with products in row-vector order (A × B applies A first).
#include <algorithm>
#include <cmath>

#include "engine/cani.h"
#include "view3d/d3obj.h"
#include "view3d/effect.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
// Radians of swing per curve unit. At u = 24, where the fade (24 - u) / 24 reaches 0, the angle is
// 3.1416 and cos(angle) - 1 is at its lowest, -2.
constexpr float kSwing = 0.1309f;

Matrix mul(const Matrix& a, const Matrix& b)
{
    Matrix out;
    a.Multiply(&out, b);
    return out;
}
Matrix mul(const Matrix& a, const Matrix& b, const Matrix& c) { return mul(mul(a, b), c); }
Matrix translation(float x, float y, float z)
{
    Matrix m;
    Matrix::Translation(&m, x, y, z);
    return m;
}
Matrix rot_x(float a)
{
    Matrix m;
    Matrix::RotationX(&m, a);
    return m;
}
Matrix rot_y(float a)
{
    Matrix m;
    Matrix::RotationY(&m, a);
    return m;
}
Matrix rot_z(float a)
{
    Matrix m;
    Matrix::RotationZ(&m, a);
    return m;
}

// A null curve reads as 0 with end state 0, and side, when given, is written in both cases.
float curve_at(CAni* c, float x, int32_t* side = nullptr)
{
    int32_t s = 0;
    const float v = c ? c->Evaluate(x, &s, nullptr) : 0.0f;
    if (side) *side = s;
    return v;
}

// Sets the sprite's frame from the kind's curve at x; keeps the end state.
int32_t frame_of(effect_inst* inst, float x)
{
    int32_t side = 0;
    const float v = curve_at(inst->curve, x, &side);
    // Curve values count frames from 1 and the cast drops the fraction: 3.7 becomes 3 and selects
    // texture 2.
    inst->sprite->set_tex_no(static_cast<int>(v) - 1);
    return side;
}

// The chained timing curve, or none when the kind has no chain.
CAni* chain_curve(effect_inst* inst)
{
    if (!inst->chain) return nullptr;
    effect_inst* c = effect_get(inst->chain);
    return c ? c->curve : nullptr;
}

// Stands in for the extra data of chained draws, because effect_draw takes it by reference and
// cannot be given null.
const Vector4 kZeros{0, 0, 0, 0};

void draw_piece(d3obj* s, const Matrix& m, uint32_t flags)
{
    s->set_matrix(m);
    d3obj::draw(s, flags);
}

// The trio family: three lagging pieces; tall lifts them 2.5 times and fades them to 3/4.
int trio(effect_inst* inst, float t, d3obj* h, float lift, float fade)
{
    d3obj* s = inst->sprite;
    CAni* x = chain_curve(inst);
    if (!s || !h || !x) return 0;
    const float s0 = s->get_scale();
    ColorF c;
    s->get_color(&c);
    // The curve rests at 1 or below until the effect starts, so u counts from the start and
    // nothing is drawn before it.
    const float u = curve_at(x, t) - 1.0f;
    if (u <= 0.0f) return 0;
    const float sign = h->world._43 < 0.0f ? -1.0f : 1.0f;
    const float sh = h->get_scale();
    const int k_frame = static_cast<int>(curve_at(inst->curve, t));
    for (int k = 0; k < 3; ++k) {
        // The sines for k = 0, 1, 2 are 0, 0.866 and 0.866, so the last two pieces share a z
        // offset and differ in height. The offset comes before the host's matrix and so turns with
        // the host.
        const Matrix tk = translation(0, float(k) * s0 * lift, sign * std::sin(float(k) * 60.0f * kDeg) * s0);
        // At u = 12 a piece has 24/36 = 2/3 of its opacity and is drawn at twice its size.
        s->set_color(c.r, c.g, c.b, (36.0f - u) / 36.0f * c.a * fade);
        s->set_scale(sh * (1.0f + u / 12.0f) * s0);
        // Each piece runs three frames behind the one before: a curve value of 10 gives textures
        // 9, 6 and 3.
        s->set_tex_no(k_frame - 3 * k - 1);
        draw_piece(s, mul(tk, h->world), h->flags);
        s->set_color(c.r, c.g, c.b, c.a);
        s->set_scale(s0);
    }
    return 0;
}

// The rising family: n pieces of a column, each lagging by step of the timing curve.
int rising(effect_inst* inst, float t, d3obj* h, int n, float step, float rise)
{
    d3obj* s = inst->sprite;
    CAni* x = chain_curve(inst);
    if (!s || !h || !x) return 0;
    const float s0 = s->get_scale();
    const float sh = h->get_scale();
    ColorF c, ch;
    s->get_color(&c);
    h->get_color(&ch);
    for (int i = 0; i < n; ++i) {
        // The lag is a share of the curve's time scale, so the column spans nearly one whole
        // scale: 19 × 0.05 = 0.95 for twenty pieces, 9 × 0.1 = 0.9 for ten.
        const float ti = t - float(i) * x->GetTimeScale() * step;
        const float u = curve_at(x, ti) - 1.0f;
        if (u < 0.0f) continue;
        // Applied after the host's matrix, so the column rises along the world's y axis however
        // the host is turned.
        const Matrix tr = translation(0, u * sh * s0 * rise, (std::cos(u * kSwing) - 1.0f) * sh * s0);
        s->set_color(c.r, c.g, c.b, (24.0f - u) / 24.0f * ch.a * c.a);
        s->set_scale(sh * (1.0f + u / 6.0f) * s0);
        // The random part changes just the picture; place, size and fade follow ti, so the piece
        // flickers without jumping.
        frame_of(inst, RandUnit() + ti);
        draw_piece(s, mul(h->world, tr), h->flags);
        s->set_color(c.r, c.g, c.b, c.a);
        s->set_scale(s0);
    }
    return 0;
}

// The bubble family: groups of pieces sharing a group time, spread by the jitter tables.
int bubbles(effect_inst* inst, float t, d3obj* h, int groups, float step, bool rise)
{
    d3obj* s = inst->sprite;
    CAni* x = chain_curve(inst);
    if (!s || !h || !x) return 0;
    const float s0 = s->get_scale();
    const float sh = h->get_scale();
    ColorF c;
    s->get_color(&c);
    for (int j = 0; j < groups; ++j) {
        const float tj = t - float(j) * x->GetTimeScale() * step;
        const float u = curve_at(x, tj) - 1.0f;
        if (u < 0.0f) continue;
        // The inner count equals the outer one, giving groups × groups pieces: 10 makes 100 and 5
        // makes 25.
        for (int p = 0; p < groups; ++p) {
            // The highest index is groups² - 1, which is 99 for 10 groups and the last column of
            // the jitter tables. More than 10 groups would read past them.
            const int k = groups * j + p;
            const float y = rise ? 12.0f * (u + effect_jitter[2][k]) * sh : 0.0f;
            const Matrix tr = translation(3.0f * effect_jitter[1][k] * sh, y,
                                          (100.0f * (std::cos(u * kSwing) - 1.0f) + 10.0f * effect_jitter[0][k]) * sh);
            const Matrix w = mul(h->world, tr);
            // Rising bubbles are dropped once they pass world height 0. The test comes before the
            // sprite is changed, so there is nothing to put back.
            if (rise && w._42 > 0.0f) continue;
            s->set_color(c.r, c.g, c.b, (24.0f - u) / 24.0f * c.a);
            s->set_scale(sh * (1.0f + u / 6.0f) * s0);
            frame_of(inst, RandUnit() + tj);
            draw_piece(s, w, h->flags);
            s->set_color(c.r, c.g, c.b, c.a);
            s->set_scale(s0);
        }
    }
    return 0;
}

// The star family: n pieces pushed out along fixed directions, each later than the last.
int star(effect_inst* inst, float t, d3obj* h, int n)
{
    if (!inst->sprite || !h) return 0;
    // Degrees about x, then y, that turn the up vector into each piece's direction. Entries 3 and
    // 4 are placeholders, since those two pieces turn about z instead.
    static const float dirs[13][2] = {{0, 0},    {90, 0},    {-90, 0},   {0, 0},    {0, 0},
                                      {45, 45},  {45, 135},  {45, 225},  {45, 315}, {-45, 45},
                                      {-45, 135}, {-45, 225}, {-45, 315}};
    const Matrix mh = h->world;
    const float sh = h->get_scale();
    const float s0 = inst->sprite->get_scale();
    int result = 0;
    for (int i = 0; i < n; ++i) {
        const float ti = t - 0.1f * float(i);
        // Later pieces sit farther out: 0.1 of the combined scale for the first, 1.3 for the
        // thirteenth.
        const float d = sh * float(i + 1) * s0 * 0.1f;
        Matrix r;
        r.SetIdentity();
        if (i == 3) r = rot_z(90.0f * kDeg);
        else if (i == 4) r = rot_z(-90.0f * kDeg);
        else if (i > 0) r = mul(rot_x(dirs[i][0] * kDeg), rot_y(dirs[i][1] * kDeg));
        Vector3 v{0, d, 0}, o;
        v.TransformCoord(&o, r);
        // effect_cb_sprite draws at the host, so the host itself is moved. Starting from the saved
        // mh each time keeps the offsets from adding up.
        h->world = mul(translation(o.x, o.y, o.z), mh);
        result = effect_cb_sprite(inst, ti, h, nullptr);
    }
    h->world = mh;
    return result;
}

// The trail family: pieces behind the host along its own backward axis.
int trail(effect_inst* inst, float t, d3obj* h, bool five)
{
    d3obj* s = inst->sprite;
    CAni* x = chain_curve(inst);
    if (!s || !h || !x) return 0;
    if (five && d3obj::pause(-1)) return 0;
    const float s0 = s->get_scale();
    const float sh = h->get_scale();
    ColorF c, ch;
    s->get_color(&c);
    h->get_color(&ch);
    Matrix rh = h->world;
    // With the position cleared, the matrix just rotates the offset; otherwise the host's position
    // would be counted twice when the piece is drawn.
    rh._41 = rh._42 = rh._43 = 0.0f;
    const int n = five ? 5 : 10;
    for (int i = 0; i < n; ++i) {
        // The five-piece trail samples ahead of t in steps of 0.2 of the time scale, while the
        // ten-piece one samples behind it in steps of 0.1.
        const float ti = five ? t + float(i) * x->GetTimeScale() * 0.2f : t - float(i) * x->GetTimeScale() * 0.1f;
        float back, alpha, grow;
        if (five) {
            // A curve value of 12 gives q = 0.5: the piece lies one host scale back, half faded
            // and 1.5 times as large.
            const float q = curve_at(x, ti) / 24.0f;
            if (q < 0.0f) continue;
            back = -2.0f * q * sh, alpha = (1.0f - q) * c.a, grow = 1.0f + q;
        } else {
            const float u = curve_at(x, ti) - 1.0f;
            if (u < 0.0f) continue;
            // At u = 12 the piece lies 6 host scales back, half faded and 3 times as large.
            back = -0.5f * u * sh, alpha = (24.0f - u) / 24.0f * ch.a * c.a, grow = 1.0f + u / 6.0f;
        }
        Vector3 v{0, 0, back}, o;
        v.TransformCoord(&o, rh);
        s->set_color(c.r, c.g, c.b, alpha);
        s->set_scale(sh * grow * s0);
        frame_of(inst, RandUnit() + ti);
        draw_piece(s, mul(h->world, translation(o.x, o.y, o.z)), h->flags);
        s->set_color(c.r, c.g, c.b, c.a);
        s->set_scale(s0);
    }
    return 0;
}
}  // namespace

int effect_cb_gun(effect_inst* inst, float t, d3obj* h, const Vector4*)
{
    d3obj* s = inst->sprite;
    if (!s) return 0;
    const float s0 = s->get_scale();
    int32_t side = 0;
    if (h) {
        const float sh = h->get_scale();
        s->set_scale(sh * s0);
        side = frame_of(inst, t);
        draw_piece(s, mul(rot_x(90.0f * kDeg), h->world), h->flags);
        if (inst->chain) {
            // The chained effect takes its size from the host, so the host carries the combined
            // scale during that draw and gets its own back afterwards.
            h->set_scale(sh * s0);
            effect_draw(t, h, inst->chain, kZeros);
            h->set_scale(sh);
        }
    }
    s->set_scale(s0);
    return side;
}

int effect_cb_cross(effect_inst* inst, float t, d3obj* h, const Vector4*)
{
    d3obj* s = inst->sprite;
    if (!s || !h) return 0;
    const float s0 = s->get_scale();
    const float sh = h->get_scale();
    const Matrix tr = translation(0, 0, sh * s0);
    s->set_scale(sh * s0);
    const int32_t side = frame_of(inst, t);
    draw_piece(s, mul(tr, h->world), h->flags);
    // The quarter turn about z comes before the shift along z, so both planes cross at the same
    // centre.
    draw_piece(s, mul(rot_z(90.0f * kDeg), tr, h->world), h->flags);
    s->set_scale(s0);
    return side;
}

int effect_cb_raised(effect_inst* inst, float t, d3obj* h, const Vector4*)
{
    d3obj* s = inst->sprite;
    if (!s || !h) return 0;
    const float sh = h->get_scale();
    const int32_t side = frame_of(inst, t);
    s->set_scale(sh);
    draw_piece(s, mul(translation(0, sh, 0), h->world), h->flags);
    const Matrix mh = h->world;
    // The host is lifted by 0.1 along the world's y axis for the chained draw alone; its matrix is
    // restored below.
    h->world = mul(mh, translation(0, 0.1f, 0));
    if (inst->chain) effect_draw(t, h, inst->chain, kZeros);
    h->world = mh;
    return side;
}

int effect_cb_wake(effect_inst* inst, float t, d3obj* h, const Vector4*)
{
    d3obj* s = inst->sprite;
    CAni* x = chain_curve(inst);
    if (!s || !h || !x) return 0;
    Vector3 mx, mn;
    h->get_bbox(&mx, &mn);
    // Mean reach to both sides of the origin: extents of 3 and -5 give 4, half the width of the
    // box.
    const float w = (std::fabs(mx.x) + std::fabs(mn.x)) / 2.0f;
    const float sh = h->get_scale();
    s->set_scale(sh);
    Matrix sc;
    Matrix::Scaling(&sc, w, 1, 2 * w);
    const Matrix flip = rot_y(kPi);
    int32_t side = frame_of(inst, t);
    draw_piece(s, mul(mul(flip, sc), translation(0, 1, sh * (std::fabs(mn.z) - std::fabs(mx.z))), h->world), 0);
    for (int i = 0; i < 10; ++i) {
        // The ten pieces sample the curve ahead of t in tenths of its time scale, so together they
        // cover one pass of it.
        const float ti = t + float(i) * x->GetTimeScale() * 0.1f;
        const float v = curve_at(x, ti);
        Matrix::Scaling(&sc, 1.5f * w + v, 1, 2 * w);
        Matrix m = mul(mul(flip, sc), translation(0, 0, -(v * mx.z * 0.1f * sh)), h->world);
        // Overrides the height from the host's matrix, so these pieces stay at world height 5
        // however high the host is.
        m._42 = 5.0f;
        // Opacity falls from 0.75 at v = 0 to 0.25 at v = 24; the cap takes hold below v = -12.
        s->set_color(1, 1, 1, std::min(1.0f, (24.0f - v) / 48.0f + 0.25f));
        side = frame_of(inst, ti);
        draw_piece(s, m, 0);
    }
    // The loop left its last opacity on the shared sprite. White is set here rather than a saved
    // colour, so this routine expects a white sprite.
    s->set_color(1, 1, 1, 1);
    return side;
}

int effect_cb_star13(effect_inst* inst, float t, d3obj* h, const Vector4*) { return star(inst, t, h, 13); }
int effect_cb_star9(effect_inst* inst, float t, d3obj* h, const Vector4*) { return star(inst, t, h, 9); }
int effect_cb_trio(effect_inst* inst, float t, d3obj* h, const Vector4*) { return trio(inst, t, h, 1.0f, 1.0f); }
int effect_cb_trio_tall(effect_inst* inst, float t, d3obj* h, const Vector4*) { return trio(inst, t, h, 2.5f, 0.75f); }
int effect_cb_rising20(effect_inst* inst, float t, d3obj* h, const Vector4*) { return rising(inst, t, h, 20, 0.05f, 1.0f); }
int effect_cb_rising10(effect_inst* inst, float t, d3obj* h, const Vector4*) { return rising(inst, t, h, 10, 0.1f, 0.25f); }
int effect_cb_bubbles100(effect_inst* inst, float t, d3obj* h, const Vector4*) { return bubbles(inst, t, h, 10, 0.1f, true); }
int effect_cb_bubbles25(effect_inst* inst, float t, d3obj* h, const Vector4*) { return bubbles(inst, t, h, 5, 0.2f, false); }
int effect_cb_trail10(effect_inst* inst, float t, d3obj* h, const Vector4*) { return trail(inst, t, h, false); }
int effect_cb_trail5(effect_inst* inst, float t, d3obj* h, const Vector4*) { return trail(inst, t, h, true); }
