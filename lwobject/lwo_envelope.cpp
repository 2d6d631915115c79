/*
 * Turns parsed envelope keys into a linked key array and computes the envelope's value at a given
 * time. EnvBuild unpacks a record into plain arrays, EnvFromKeys makes the keys from them and
 * link_tangents completes their stored tangents. EnvEval first maps a time outside the keys back
 * into range or extrapolates, then finds the span and blends its two keys by the shape of the
 * later one. Inside the range tangents are worked out afresh; the stored ones serve linear
 * extrapolation. EnvEval updates a span cache in the envelope, so one envelope must not be
 * evaluated by two threads at once.
 */
#include "lwobject/lwo_envelope.h"

#include <cmath>
#include <cstdlib>

#include "lwobject/lwo_clip.h"

namespace {

// Two keys at the same time give a zero denominator; returning zero keeps infinities and NaN out
// of the results.
float ratio(float num, float den) { return den == 0.0f ? 0.0f : num / den; }

// Unknown ids fall back to TCB, the shape EnvBuild also uses for a key without a span.
int shape_of(LwoId id)
{
    switch (id) {
    case LwoMakeId("TCB "): return ENV_TCB;
    case LwoMakeId("HERM"): return ENV_HERM;
    case LwoMakeId("BEZI"): return ENV_BEZI;
    case LwoMakeId("LINE"): return ENV_LINE;
    case LwoMakeId("STEP"): return ENV_STEP;
    case LwoMakeId("BEZ2"): return ENV_BEZ2;
    default: return ENV_TCB;
    }
}

// Tangent leaving a toward b, scaled to the length of that span. With times 0, 1, 3 and values 0,
// 2, 6 and zero TCB parameters, r is 2/3 and the result is 2/3 * (2 + 4) = 4, the full rise of a
// straight line.
float out_tangent(const LwoEnvKeyRec* a, const LwoEnvKeyRec* b)
{
    const float d = b->value - a->value;
    const LwoEnvKeyRec* p = a->prev;
    const float r = p ? ratio(b->time - a->time, b->time - p->time) : 1.0f;
    switch (a->shape) {
    case ENV_TCB: {
        const float t = a->p[0], c = a->p[1], bb = a->p[2];
        const float f2 = (1 - t) * (1 - c) * (1 - bb);
        if (!p)
            return f2 * d;
        return r * ((1 - t) * (1 + c) * (1 + bb) * (a->value - p->value) + f2 * d);
    }
    case ENV_HERM:
    case ENV_BEZI: return a->p[1] * r;
    case ENV_LINE: return p ? r * (d + (a->value - p->value)) : d;
    case ENV_BEZ2: {
        const float dt = b->time - a->time;
        // A slope from the outgoing handle, p[3] over p[2], times the span length. A handle with
        // almost no time extent is treated as 0.00001 long to avoid dividing by zero.
        return std::fabs(a->p[2]) > 0.00001f ? dt * a->p[3] / a->p[2] : dt * a->p[3] * 100000.0f;
    }
    default: return 0.0f;
    }
}

// Mirror of out_tangent for arriving at b: the neighbour is the key after b, and the signs of
// continuity and bias are set for the incoming side.
float in_tangent(const LwoEnvKeyRec* a, const LwoEnvKeyRec* b)
{
    const float d = b->value - a->value;
    const LwoEnvKeyRec* n = b->next;
    const float r = n ? ratio(b->time - a->time, n->time - a->time) : 1.0f;
    switch (b->shape) {
    case ENV_TCB: {
        const float t = b->p[0], c = b->p[1], bb = b->p[2];
        const float f2 = (1 - t) * (1 - c) * (1 + bb);
        if (!n)
            return f2 * d;
        return r * ((1 - t) * (1 + c) * (1 - bb) * (n->value - b->value) + f2 * d);
    }
    case ENV_HERM:
    case ENV_BEZI: return b->p[0] * r;
    case ENV_LINE: return n ? r * (d + (n->value - b->value)) : d;
    default: return 0.0f;
    }
}

// Cubic Bezier in power form, evaluated by nested multiplication. s = 0 gives k0 and s = 1 gives
// k3.
float bezier(float k0, float k1, float k2, float k3, float s)
{
    const float c = 3 * (k1 - k0);
    const float b = 3 * (k2 - k1) - c;
    const float a = k3 - k0 - c - b;
    return k0 + s * (c + s * (b + s * a));
}

// Time and value are both curves of a parameter s, so s is first found by bisection on time and
// then used for the value. With time controls 0, 1, 2, 3 and t = 0.75, s goes 0.5, then 0.25, and
// stops.
float bezier_span(const LwoEnvKeyRec* a, const LwoEnvKeyRec* b, float t)
{
    const float x0 = a->time, x3 = b->time;
    // If a is not BEZ2 it has no outgoing handle, so one is made a third of the way along; the
    // tangent below is divided by three to match.
    const float x1 = a->shape == ENV_BEZ2 ? a->time + a->p[2] : a->time + (b->time - a->time) * 0.33333334f;
    const float x2 = b->time + b->p[0];
    const float y0 = a->value, y3 = b->value;
    const float y1 = a->shape == ENV_BEZ2 ? a->value + a->p[3] : a->value + out_tangent(a, b) * 0.33333334f;
    const float y2 = b->value + b->p[1];
    float lo = 0.0f, hi = 1.0f, s = 0.5f;
    // Bounded: handles that fold the time curve back need not reach the tolerance.
    for (int i = 0; i < 64; ++i) {
        s = (lo + hi) * 0.5f;
        const float x = bezier(x0, x1, x2, x3, s);
        if (std::fabs(x - t) <= 0.0001f)
            break;
        // Halving relies on time growing with s.
        if (x < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(y0, y1, y2, y3, s);
}

// Sets tan_out of the first key and tan_in of the second for TCB, LINE and STEP spans. Other
// shapes keep what EnvFromKeys stored.
void link_tangents(LwoEnv* e)
{
    for (int i = 0; i + 1 < e->nkeys; ++i) {
        LwoEnvKeyRec* a = &e->keys[i];
        LwoEnvKeyRec* b = &e->keys[i + 1];
        const float d = b->value - a->value;
        if (b->shape == ENV_TCB) {
            float t = 0, c = 0, bb = 0;
            if (a->shape == ENV_TCB) {
                t = a->p[0]; c = a->p[1]; bb = a->p[2];
            }
            const float f1 = (1 - t) * (1 + bb) * (1 + c), f2 = (1 - t) * (1 - bb) * (1 - c);
            // The first key has no earlier difference, so both weights apply to d and are
            // averaged; zero parameters then give d itself.
            a->tan_out = a->prev ? f1 * (a->value - a->prev->value) + f2 * d : (f1 + f2) * d * 0.5f;
            t = b->p[0]; c = b->p[1]; bb = b->p[2];
            const float g1 = (1 - t) * (1 + c) * (1 - bb), g2 = (1 - t) * (1 - c) * (1 + bb);
            b->tan_in = b->next ? g1 * (b->next->value - b->value) + g2 * d : (g1 + g2) * d * 0.5f;
        } else if (b->shape == ENV_LINE || b->shape == ENV_STEP) {
            const float dt = b->time - a->time;
            a->tan_out = a->prev ? d * ratio(b->time - a->prev->time, dt) : d;
            b->tan_in = b->next ? d * ratio(b->next->time - a->time, dt) : d;
        }
    }
}

}  // namespace

// Returns an envelope the caller frees with EnvFree, or null if memory runs out. Times must
// ascend, because EnvEval searches forward. With n = 0 the envelope is valid but has no keys.
LwoEnv* EnvFromKeys(int n, const float* times, const float* values, const int32_t* shapes,
                    const float (*params)[4], const int* nparams, int pre, int post)
{
    // Zeroed memory leaves the cache, last and next pointers null.
    auto* e = static_cast<LwoEnv*>(std::calloc(1, sizeof(LwoEnv)));
    if (!e)
        return nullptr;
    e->pre = pre;
    e->post = post;
    if (n > 0) {
        e->keys = static_cast<LwoEnvKeyRec*>(std::calloc(size_t(n), sizeof(LwoEnvKeyRec)));
        if (!e->keys) {
            std::free(e);
            return nullptr;
        }
    }
    e->nkeys = n;
    for (int i = 0; i < n; ++i) {
        LwoEnvKeyRec& k = e->keys[i];
        k.time = times[i];
        k.value = values[i];
        k.shape = shapes[i];
        k.prev = i > 0 ? &e->keys[i - 1] : nullptr;
        k.next = i + 1 < n ? &e->keys[i + 1] : nullptr;
        const float* sp = params[i];
        const int np = nparams[i];
        switch (k.shape) {
        case ENV_TCB:
            // Parameters beyond np stay zero from calloc.
            for (int j = 0; j < 3 && j < np; ++j) k.p[j] = sp[j];
            break;
        case ENV_BEZ2:
            for (int j = 0; j < 4 && j < np; ++j) k.p[j] = sp[j];
            break;
        case ENV_BEZI:
        case ENV_HERM:
        case ENV_LINE:
            if (np >= 2) {
                k.tan_in = sp[0];
                k.tan_out = sp[1];
                // The Hermite span reads the two span values as the key's tangents.
                if (k.shape != ENV_LINE) {
                    k.p[0] = sp[0];
                    k.p[1] = sp[1];
                }
            } else if (k.shape != ENV_BEZI) {
                k.tan_in = i > 0 ? k.value - values[i - 1] : 0.0f;
                k.tan_out = 0.0f;
            }
            break;
        default: break;
        }
    }
    if (n > 0)
        e->last = &e->keys[n - 1];
    // Needs the values, shapes and links of both neighbours, so it waits until every key is
    // filled.
    link_tangents(e);
    return e;
}

// Copies the parsed record into temporary arrays for EnvFromKeys and releases everything but the
// result. Null means no such record or no memory.
LwoEnv* EnvBuild(LwoObject* obj, int index)
{
    LwoEnvelope* rec = LwoGetEnvelope(obj, index);
    if (!rec)
        return nullptr;
    LwoEnvl parsed{};
    LwoEnvlParse(obj, rec->size, rec->data, &parsed);
    const int n = parsed.nkeys;
    // One extra element keeps the request above zero bytes, so null can only mean failure even
    // without keys.
    float* times = static_cast<float*>(std::calloc(size_t(n) + 1, sizeof(float)));
    float* values = static_cast<float*>(std::calloc(size_t(n) + 1, sizeof(float)));
    int32_t* shapes = static_cast<int32_t*>(std::calloc(size_t(n) + 1, sizeof(int32_t)));
    auto* params = static_cast<float(*)[4]>(std::calloc(size_t(n) + 1, sizeof(float[4])));
    int* np = static_cast<int*>(std::calloc(size_t(n) + 1, sizeof(int)));
    LwoEnv* e = nullptr;
    if (times && values && shapes && params && np) {
        for (int i = 0; i < n; ++i) {
            times[i] = parsed.keys[i].time;
            values[i] = parsed.keys[i].value;
            const LwoEnvSpan& s = parsed.spans[i];
            shapes[i] = s.type ? shape_of(s.type) : ENV_TCB;
            np[i] = s.count;
            for (int j = 0; j < 4; ++j) params[i][j] = s.p[j];
        }
        // Absent PRE or POST becomes 0, ENV_RESET, which evaluates to zero outside the keys.
        e = EnvFromKeys(n, times, values, shapes, params, np, parsed.PRE ? parsed.PRE->v : 0,
                        parsed.POST ? parsed.POST->v : 0);
    }
    std::free(times);
    std::free(values);
    std::free(shapes);
    std::free(params);
    std::free(np);
    LwoEnvlFree(obj, &parsed);
    return e;
}

// Evaluates at time t. No envelope or no keys gives zero, and a single key gives its value at all
// times, whatever pre and post say.
float EnvEval(LwoEnv* e, float t)
{
    if (!e || e->nkeys == 0)
        return 0.0f;
    LwoEnvKeyRec* first = &e->keys[0];
    LwoEnvKeyRec* last = e->last;
    if (e->nkeys == 1)
        return first->value;
    const float span = last->time - first->time;
    float offset = 0.0f;
    const bool before = t < first->time;
    if (before || t > last->time) {
        const int behaviour = before ? e->pre : e->post;
        switch (behaviour) {
        case ENV_RESET: return 0.0f;
        case ENV_CONSTANT: return before ? first->value : last->value;
        case ENV_REPEAT:
        case ENV_OSCILLATE:
        case ENV_OFFSET: {
            // Keys at one time give no span to repeat over: the end key holds.
            if (!(span > 0.0f))
                return before ? first->value : last->value;
            // As many whole spans as bring t back into the key range (at most to its end).
            const double steps = before ? std::ceil((double(first->time) - t) / span)
                                        : std::ceil((double(t) - last->time) / span);
            // With keys from 0 to 10 and t = 23, steps is 2 and t becomes 3. The clamps after it
            // absorb rounding.
            t = float(before ? double(t) + steps * span : double(t) - steps * span);
            if (t < first->time) t = first->time;
            if (t > last->time) t = last->time;
            // Odd repeats run backward: t = 13 folds to 3 after one step and is mirrored to 7.
            if (behaviour == ENV_OSCILLATE && std::fmod(steps, 2.0) == 1.0)
                t = first->time + last->time - t;
            // Each repeat continues from where the previous one ended, so the total rise is added
            // per step, or subtracted before the first key.
            if (behaviour == ENV_OFFSET)
                offset = float(before ? -steps : steps) * (last->value - first->value);
            break;
        }
        case ENV_LINEAR:
            if (before) {
                if (first->shape != ENV_LINE)
                    return first->value + (t - first->time) * first->tan_out;
                return first->value + ratio(first->next->value - first->value, first->next->time - first->time) *
                                          (t - first->time);
            }
            if (last->shape != ENV_LINE)
                return last->value + (t - last->time) * last->tan_in;
            return last->value +
                   ratio(last->value - last->prev->value, last->time - last->prev->time) * (t - last->time);
        default: return 0.0f;
        }
    }

    // Rising times resume from the last span; an earlier t restarts at the first key. The search
    // stops short of the last key, so a->next is never null.
    LwoEnvKeyRec* a = (e->cache && e->cache->next && t >= e->cache->time) ? e->cache : first;
    while (a->next->next && t > a->next->time) a = a->next;
    e->cache = a;
    LwoEnvKeyRec* b = a->next;
    const float u = ratio(t - a->time, b->time - a->time);
    float v;
    switch (b->shape) {
    case ENV_TCB:
    case ENV_HERM:
    case ENV_BEZI: {
        const float u2 = u * u, u3 = u2 * u;
        // Hermite weights for the two values and two tangents; at u = 0.5 they are 0.5, 0.5, 0.125
        // and -0.125.
        const float h1 = 2 * u3 - 3 * u2 + 1, h2 = 3 * u2 - 2 * u3, h3 = u3 - 2 * u2 + u, h4 = u3 - u2;
        v = h1 * a->value + h2 * b->value + h3 * out_tangent(a, b) + h4 * in_tangent(a, b);
        break;
    }
    case ENV_LINE: v = a->value + (b->value - a->value) * u; break;
    case ENV_STEP: v = a->value; break;
    case ENV_BEZ2: v = bezier_span(a, b, t); break;
    default: v = 0.0f; break;
    }
    return v + offset;
}

// All keys share one block, so one free releases them. The next link is not followed.
void EnvFree(LwoEnv* e)
{
    if (!e)
        return;
    std::free(e->keys);
    std::free(e);
}

void EnvFreeChain(LwoEnv* e)
{
    while (e) {
        // Read before EnvFree releases the node holding it.
        LwoEnv* n = e->next;
        EnvFree(e);
        e = n;
    }
}
