/*
 * Evaluates keyed curves. Evaluate converts the time to curve time, applies the behaviour for
 * times outside the keys, finds the span with FindKey and interpolates by the shape of the span's
 * end key. TCB and Hermite spans take their slopes from OutTangent and InTangent, which also drive
 * the linear extension. Keys have to be in ascending time, since FindKey scans them in order.
 */
#include "engine/cani.h"

#include <cstring>

#include "engine/emath.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"

namespace {
// Keys at equal times give a zero span: the ratio is then 0, not a division by zero.
float safe_div(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

CAni::~CAni() { delete[] keys_; }

// Stops at count_ - 2, so with two or more keys i + 1 is a valid key even for x past the end. The
// comparison is strict: with keys at 0, 10 and 20, x = 10 still gives span 0, while 15 and 50 give
// span 1.
int CAni::FindKey(float x) const
{
    if (x < keys_[0].time)
        return -1;
    int i = 0;
    while (i < count_ - 2 && keys_[i + 1].time < x)
        ++i;
    return i;
}

// Slope leaving key i, measured in value per whole span rather than per unit of time. The shape of
// key i decides, not that of the span's end key, so a span that starts at a linear key leaves with
// slope 0.
float CAni::OutTangent(int i) const
{
    if (i < 0 || i + 1 >= count_)
        return 0.0f;
    const AniKey& k = keys_[i];
    const AniKey& n = keys_[i + 1];
    switch (k.shape) {
    case ANI_TCB: {
        const float t = k.p[0], c = k.p[1], b = k.p[2];
        const float fa = (1 - t) * (1 + c) * (1 + b);
        const float fb = (1 - t) * (1 - c) * (1 - b);
        const float d = n.value - k.value;
        if (i == 0)
            return fb * d;
        const AniKey& p = keys_[i - 1];
        // Weights by this span's share of the two spans around key i. With zero parameters, equal
        // spacing and values 0, 10, 30, the middle key gets 0.5 * (10 + 20) = 15.
        return safe_div(n.time - k.time, n.time - p.time) * (fa * (k.value - p.value) + fb * d);
    }
    case ANI_HERMITE:
        if (i == 0)
            return k.p[4];
        return k.p[4] * safe_div(n.time - k.time, n.time - keys_[i - 1].time);
    default:
        return 0.0f;
    }
}

// Slope arriving at key i + 1, so the argument is the span's index and the shape is read from its
// end key. The last key has no following span and uses its incoming side alone.
float CAni::InTangent(int i) const
{
    if (i < 0 || i + 1 >= count_)
        return 0.0f;
    const AniKey& k = keys_[i];
    const AniKey& n = keys_[i + 1];
    const bool has_nn = i + 2 < count_;
    switch (n.shape) {
    case ANI_TCB: {
        const float t = n.p[0], c = n.p[1], b = n.p[2];
        const float fa = (1 - t) * (1 - c) * (1 + b);
        const float fb = (1 - t) * (1 + c) * (1 - b);
        const float d = n.value - k.value;
        if (!has_nn)
            return fa * d;
        const AniKey& nn = keys_[i + 2];
        return safe_div(n.time - k.time, nn.time - k.time) * (fb * (nn.value - n.value) + fa * d);
    }
    case ANI_HERMITE:
        // The incoming tangent of a Hermite key is its sixth parameter.
        if (!has_nn)
            return n.p[5];
        return n.p[5] * safe_div(n.time - k.time, keys_[i + 2].time - k.time);
    default:
        return 0.0f;
    }
}

// u runs from 0 to 1 over the span; both tangents are already per span, so no span length is
// multiplied in.
float CAni::EvalHermite(float u, int i) const
{
    float h1, h2, h3, h4;
    HermiteBasis(u, &h1, &h2, &h3, &h4);
    return h1 * keys_[i].value + h2 * keys_[i + 1].value + h3 * OutTangent(i) + h4 * InTangent(i);
}

// The curve is Bezier in time as well as in value, so the parameter s at which time reaches x is
// searched first and the value is then taken at s. Control points are offsets from their keys. A
// start key of another shape gets one a third of the span along: keys at 0 and 3 put it at 1.
float CAni::EvalBezier(float x, int i) const
{
    const AniKey& k = keys_[i];
    const AniKey& n = keys_[i + 1];
    float kt, kv;
    if (k.shape == ANI_BEZIER) {
        kt = k.time + k.p[2];
        kv = k.value + k.p[3];
    } else {
        kt = k.time + (n.time - k.time) * 0.33333334f;
        kv = k.value + k.p[1] * 0.33333334f;
    }
    const float nt = n.time + n.p[0];
    const float nv = n.value + n.p[1];
    float t0 = 0.0f, t1 = 1.0f;
    const float s = BezierTimeSearch(k.time, kt, nt, n.time, x, &t0, &t1);
    return Bezier1D(k.value, kv, nv, n.value, s);
}

float CAni::Evaluate(float time, int32_t* side, int32_t* segment)
{
    // The code below reads keys_[1] and keys_[count_ - 2], so it needs at least two keys.
    if (count_ == 1) {
        if (side) *side = 0;
        return keys_[0].value;
    }
    if (scale_ == 0.0f)
        scale_ = 1.0f;
    float x = (time - start_) / scale_;
    if (side) *side = 0;
    if (segment) *segment = -1;
    const AniKey& first = keys_[0];
    const AniKey& last = keys_[count_ - 1];
    const float span = last.time - first.time;
    float offset = 0.0f;

    // Repeat, oscillate and offset repeat bring x into the key range.
    auto wrap = [&](int behaviour) {
        // In an odd cycle oscillation mirrors the position: over keys from 0 to 10, 3 becomes 7.
        // Offset repeat adds the curve's total rise per cycle, so a rise of 5 after 2 cycles adds
        // 10.
        int cycles = 0;
        const float w = WrapRange(x, first.time, last.time, &cycles);
        if (behaviour == ANI_OSCILLATE && (cycles & 1))
            x = first.time + last.time - w;  // mirrored within the key range
        else
            x = w;
        if (behaviour == ANI_OFFSET_REPEAT)
            offset = (last.value - first.value) * float(cycles);
    };

    if (x < 0.0f) {
        switch (pre_) {
        case ANI_RESET:
            if (side) *side = -1;
            return 0.0f;
        case ANI_CONSTANT:
            if (side) *side = -1;
            return first.value;
        case ANI_REPEAT:
        case ANI_OSCILLATE:
        case ANI_OFFSET_REPEAT:
            wrap(pre_);
            break;
        case ANI_LINEAR_EXT:
            if (side) *side = -1;
            // Dividing the per-span tangent by the span's length gives a slope per unit of time: 6
            // over a span of 2 is 3, so one unit before the first key the value is 3 lower.
            return first.value + safe_div(OutTangent(0), keys_[1].time - first.time) * (x - first.time);
        default:
            break;
        }
    } else if (x >= last.time) {
        switch (post_) {
        case ANI_RESET:
            if (side && x != scale_) *side = 1;
            return 0.0f;
        case ANI_CONSTANT:
            if (side && x != scale_) *side = 1;
            return last.value;
        case ANI_REPEAT:
        case ANI_OSCILLATE:
        case ANI_OFFSET_REPEAT:
            if (span > 0.0f)
                wrap(post_);
            break;
        case ANI_LINEAR_EXT: {
            if (side) *side = 1;
            const float tp = keys_[count_ - 2].time;
            return last.value + safe_div(InTangent(count_ - 2), last.time - tp) * (x - last.time);
        }
        default:
            break;
        }
    }
    (void)span;

    // Gives -1 when x lies before the first key; v then stays 0.
    const int i = FindKey(x);
    float v = 0.0f;
    if (i >= 0) {
        const AniKey& k = keys_[i];
        const AniKey& n = keys_[i + 1];
        const float u = safe_div(x - k.time, n.time - k.time);
        switch (n.shape) {
        case ANI_TCB:
        case ANI_HERMITE: v = EvalHermite(u, i); break;
        case ANI_LINEAR: v = k.value + u * (n.value - k.value); break;
        case ANI_STEP: v = k.value; break;
        case ANI_BEZIER: v = EvalBezier(x, i); break;
        default: v = 0.0f; break;
        }
    }
    if (side) *side = 0;
    if (segment) *segment = i;
    return v + offset;
}

CAni* CreateAnimation(C3D* device, const AniKey* keys, int32_t count, int32_t pre, int32_t post)
{
    if ((!device && IsGuiApp()) || !keys || count < 1)
        return nullptr;
    CAni* a = new CAni();
    a->SetDevice(device);
    a->keys_ = new AniKey[size_t(count)];
    std::memcpy(a->keys_, keys, sizeof(AniKey) * size_t(count));
    a->count_ = count;
    a->pre_ = pre;
    a->post_ = post;
    a->last_time_ = keys[count - 1].time;
    // Objects start with a count of 0; this gives the caller the first reference, to be dropped
    // with Release.
    a->AddRef();
    return a;
}
