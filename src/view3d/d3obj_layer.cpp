// Draw layers: back-to-front linked lists of objects, their merge sort, the draw order and the
// pick list.
#include <cmath>
#include <cstring>

#include "engine/ccam.h"
#include "lwobject/clwo.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "platform/d3dx8.h"
#include "view3d/d3obj.h"
#include "view3d/d3obj_state.h"

namespace {
// The links of one list: the layer links, or the pick links for the pick list.
struct Links {
    d3obj* d3obj::*next;
    d3obj* d3obj::*prev;
    uint8_t bit;
};
constexpr Links kLayerLinks{&d3obj::next, &d3obj::prev, D3L_IN_LAYER};
constexpr Links kPickLinks{&d3obj::pick_next, &d3obj::pick_prev, D3L_IN_PICK};

const Links& links_of(int layer) { return layer == D3OBJ_PICK_LAYER ? kPickLinks : kLayerLinks; }

// View × projection of the current camera, taken once per sort or insertion.
Matrix g_vp;
// False without a camera; depth_fast then returns the plain world z and g_vp keeps its old values.
bool g_vp_cam = false;

void take_camera()
{
    g_vp_cam = g_d3.cam != nullptr;
    if (!g_vp_cam) return;
    Matrix v, p;
    g_d3.cam->GetViewMatrix(&v);
    g_d3.cam->GetProjMatrix(&p);
    v.Multiply(&g_vp, p);
}

// Projected depth of the object's origin; the view matrix is affine, so one divide by the
// projected w stands for the divides after the view.
float depth_fast(const Matrix& w)
{
    // Row 4 of the matrix is the object's position. A zero divisor counts as 1 here, and further
    // down the undivided z is returned, so nothing is divided by zero.
    const float iw = w._44 != 0.0f ? 1.0f / w._44 : 1.0f;
    const float x = w._41 * iw, y = w._42 * iw, z = w._43 * iw;
    if (!g_vp_cam) return z;
    const Matrix& m = g_vp;
    const float cz = x * m._13 + y * m._23 + z * m._33 + m._43;
    const float cw = x * m._14 + y * m._24 + z * m._34 + m._44;
    return cw != 0.0f ? cz / cw : cz;
}

// Sort state of one zsort call.
d3obj_cmp g_sort_cmp = nullptr;
int g_sort_dir = 0;
d3obj* g_merge_tail = nullptr;

// True when a may stay ahead of b. Equal depths give true in both directions, which keeps the
// merge stable: objects at the same depth hold their order from sort to sort. A layer's own
// comparison overrides both depth and direction.
bool before(d3obj* a, d3obj* b)
{
    if (g_sort_cmp) return g_sort_cmp(g_d3.cam, a, b);
    const float da = depth_fast(a->world), db = depth_fast(b->world);
    return g_sort_dir == 0 ? da >= db : da <= db;
}

// Splits the list, sorts both halves and merges them. n must equal the length of the list, since
// the walk to the cut follows next without a null test. Incoming prev links are not relied on; the
// merge rebuilds them. Five nodes split into 2 and 3, and the 3 into 1 and 2.
d3obj* merge_sort(d3obj* head, int n, const Links& L)
{
    if (n <= 1) {
        if (head) {
            head->*L.prev = nullptr;
            g_merge_tail = head;
        }
        return head;
    }
    const int half = n / 2;
    d3obj* cut = head;
    for (int i = 0; i < half - 1; ++i) cut = cut->*L.next;
    d3obj* second = cut->*L.next;
    // Ends the first half here; without it the merge would run on into the nodes of the second
    // half.
    cut->*L.next = nullptr;
    d3obj* a = merge_sort(head, half, L);
    d3obj* b = merge_sort(second, n - half, L);
    d3obj* out = nullptr;
    d3obj* last = nullptr;
    while (a && b) {
        d3obj* take;
        if (before(a, b)) {
            take = a;
            a = a->*L.next;
        } else {
            take = b;
            b = b->*L.next;
        }
        take->*L.prev = last;
        if (last) last->*L.next = take;
        else out = take;
        last = take;
    }
    for (d3obj* rest = a ? a : b; rest; rest = rest->*L.next) {
        rest->*L.prev = last;
        if (last) last->*L.next = rest;
        else out = rest;
        last = rest;
    }
    if (last) last->*L.next = nullptr;
    // The recursive calls write this too, but the outermost merge writes last, so sort_layer reads
    // the tail of the whole list.
    g_merge_tail = last;
    return out;
}

void sort_layer(int layer, int direction)
{
    d3obj_state::Layer& l = g_d3.layers[layer];
    if (l.count <= 1 || !l.head) return;
    g_sort_cmp = l.cmp;
    g_d3.cur_cmp = l.cmp;
    take_camera();
    g_sort_dir = direction;
    l.head = merge_sort(l.head, l.count, links_of(layer));
    l.tail = g_merge_tail;
}
}  // namespace

void d3obj::set_draw_order(const int* list, int count)
{
    // Cleared first, so a refused list leaves an empty order and a short one is followed by zeros,
    // which draw_all takes as the end.
    std::memset(g_d3.draw_order, 0, sizeof g_d3.draw_order);
    if (!list || count < 0 || count > 256) return;
    std::memcpy(g_d3.draw_order, list, sizeof(int) * static_cast<size_t>(count));
}

const int* d3obj::get_draw_order() { return g_d3.draw_order; }

void d3obj::set_zsort_cmp(int layer, d3obj_cmp cmp)
{
    if (layer >= 0 && layer < D3OBJ_LAYERS) g_d3.layers[layer].cmp = cmp;
}

void d3obj::zsort(int layer, int direction)
{
    if (g_config[CFG_ZSORT] == 0) return;
    // Layer 0 stands for layers 1 to 18 in turn; any other valid number sorts that layer alone.
    if (layer == 0) {
        for (int i = 1; i <= 18; ++i) sort_layer(i, direction);
    } else if (layer > 0 && layer < D3OBJ_LAYERS) {
        sort_layer(layer, direction);
    }
}

Vector3 d3obj::view_depth(const Matrix& world, const Vector3& point)
{
    Vector3 a, b, c;
    point.TransformCoord(&a, world);
    if (!g_d3.cam) return a;
    Matrix v, p;
    g_d3.cam->GetViewMatrix(&v);
    g_d3.cam->GetProjMatrix(&p);
    a.TransformCoord(&b, v);
    b.TransformCoord(&c, p);
    return c;
}

bool d3obj::depth_cmp(const Matrix& a, const Matrix& b, int direction)
{
    take_camera();
    const float da = depth_fast(a), db = depth_fast(b);
    return direction == 0 ? da >= db : da <= db;
}

// Inserts o by walking from the tail to the first object that belongs before it. The walk expects
// far-to-near order: with depths 0.9, 0.5 and 0.2, a new 0.5 stops at the old 0.5 and goes right
// behind it. The object's world must be set beforehand, as its depth is taken once here and not
// followed later.
void d3obj::link(d3obj* o, int list)
{
    if (!o || o->layer <= 0 || o->layer >= D3OBJ_LAYERS) return;
    const int li = list == 1 ? D3OBJ_PICK_LAYER : o->layer;
    const Links& L = list == 1 ? kPickLinks : kLayerLinks;
    if (o->link_state & L.bit) return;
    d3obj_state::Layer& l = g_d3.layers[li];
    d3obj_cmp cmp = g_d3.layers[o->layer].cmp;
    take_camera();
    const float mine = cmp ? 0.0f : depth_fast(o->world);
    d3obj* at = l.tail;
    for (; at; at = at->*L.prev) {
        if (cmp ? cmp(g_d3.cam, at, o) : depth_fast(at->world) >= mine) break;
    }
    if (at) {
        o->*L.prev = at;
        o->*L.next = at->*L.next;
        if (at->*L.next) (at->*L.next)->*L.prev = o;
        at->*L.next = o;
    } else {
        o->*L.prev = nullptr;
        o->*L.next = l.head;
        if (l.head) l.head->*L.prev = o;
        l.head = o;
    }
    if (!(o->*L.next)) l.tail = o;
    if (!(o->*L.prev)) l.head = o;
    ++l.count;
    o->link_state |= L.bit;
}

void d3obj::unlink(d3obj* o, int list)
{
    if (!o) return;
    const Links& L = list == 1 ? kPickLinks : kLayerLinks;
    if (!(o->link_state & L.bit)) return;
    // The layer number is read again here, so it must still be the one the object was linked
    // under; otherwise another list's head, tail and count would change.
    d3obj_state::Layer& l = g_d3.layers[list == 1 ? D3OBJ_PICK_LAYER : o->layer];
    d3obj* n = o->*L.next;
    d3obj* p = o->*L.prev;
    if (p) p->*L.next = n;
    else l.head = n;
    if (n) n->*L.prev = p;
    else l.tail = p;
    o->*L.next = o->*L.prev = nullptr;
    --l.count;
    o->link_state &= static_cast<uint8_t>(~L.bit);
}

// Walks from the tail, the near end, so hits come in the order of the list and not by where the
// ray enters each box. Passing the last hit as start goes on to the objects behind it; a start
// outside the pick list ends the search.
d3obj* d3obj::pick(int sx, int sy, d3obj* start)
{
    d3obj* o = start ? start->pick_prev : g_d3.layers[D3OBJ_PICK_LAYER].tail;
    if (start && !(start->link_state & D3L_IN_PICK)) return nullptr;
    for (; o; o = o->pick_prev)
        if (pick_hit(sx, sy, o)) return o;
    return nullptr;
}

bool d3obj::pick_hit(int sx, int sy, d3obj* o)
{
    if (!o || !(o->flags & D3F_PICKABLE) || !g_d3.cam) return false;
    ViewTransforms t;
    Matrix s;
    // The scale goes into the world matrix because the ray is cast in model space, where get_bbox
    // gives corners without that scale.
    Matrix::Scaling(&s, o->scale, o->scale, o->scale);
    s.Multiply(&t.world, o->world);
    // A flattened object has no model space to cast into.
    Matrix inv;
    // Zeroed so that an inversion that writes nothing shows up as a zero matrix below.
    inv.Zero();
    t.world.Inverse(&inv);
    if (inv.IsZero()) return false;
    g_d3.cam->GetViewMatrix(&t.view);
    g_d3.cam->GetProjMatrix(&t.proj);
    Vector3 origin, dir;
    ScreenToRay(&origin, &dir, static_cast<float>(sx), static_cast<float>(sy), &t);
    Vector3 hi, lo;
    o->get_bbox(&hi, &lo);
    const D3DXVECTOR3 bmin{lo.x, lo.y, lo.z}, bmax{hi.x, hi.y, hi.z};
    const D3DXVECTOR3 p{origin.x, origin.y, origin.z}, d{dir.x, dir.y, dir.z};
    return D3DXBoxBoundProbe(&bmin, &bmax, &p, &d) != 0;
}

void d3obj::reset_all_motions()
{
    for (int i = 0; i < D3OBJ_LAYERS; ++i) {
        // The pick list is chained by pick_next, so following next from its head would walk a draw
        // layer instead.
        if (i == D3OBJ_PICK_LAYER) continue;
        for (d3obj* o = g_d3.layers[i].head; o; o = o->next) {
            if (o->kind != D3OBJ_OMO || !o->model || (o->link_state & D3L_NO_MODEL)) continue;
            CLwo* m = static_cast<CLwo*>(o->model);
            for (int k = 0; k < m->GetLayerCount(); ++k) m->ResetPose(k);
        }
    }
}

// A number out of range reads as an empty list. From the pick layer's head or tail, go on by
// pick_next and pick_prev.
d3obj* d3obj::layer_head(int layer) { return layer >= 0 && layer < D3OBJ_LAYERS ? g_d3.layers[layer].head : nullptr; }
d3obj* d3obj::layer_tail(int layer) { return layer >= 0 && layer < D3OBJ_LAYERS ? g_d3.layers[layer].tail : nullptr; }
int d3obj::layer_count(int layer) { return layer >= 0 && layer < D3OBJ_LAYERS ? g_d3.layers[layer].count : 0; }
