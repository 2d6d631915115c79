// Polygon triangulation: each polygon is projected onto its own plane; a convex (or
// self-intersecting) polygon becomes a fan, a concave one is cut into monotone pieces by a
// plane sweep and each piece is triangulated with a stack.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "lwobject/lwo_geom.h"

namespace {

// Replaces polygons of four or more corners by triangles that inherit the source's tags and
// per-corner data. The two entry functions filter by corner count and hand over to triangulate,
// which cleans the corner list, fills a Work with 2D nodes and picks a fan or the sweep. On the
// sweep path make_monotone supplies diagonals, trace_faces splits the ring along them and
// triangulate_monotone fills the resulting faces. The stages exchange node indices into Work, and
// the node kinds must be set before make_monotone runs. Finally output writes the triangles back
// to the layer.
constexpr double kEps = LWO_EPS;
constexpr double kEps2 = LWO_EPS2;
// Ten tolerances wide, so that precedes and proper_crossing can tell a shifted node from the one
// it lay on.
constexpr double kKeyhole = 10.0 * LWO_EPS;

enum Kind { REGULAR = 0, START = 1, SPLIT = 2, END = 3, MERGE = 4 };

// Nodes are appended in corner order, so a node's index equals its corner. Several nodes may share
// one point, as where a keyhole passes a point twice.
struct Node {
    int corner;  // position in the cleaned corner list
    int point;
    double x, y;
    int kind;
};

struct V2 {
    double x, y;
};

// Positive when b lies counter-clockwise of a: (1,0) and (0,1) give 1. The turn, area and winding
// tests below all rest on this sign.
double cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
V2 sub(const Node& a, const Node& b) { return V2{a.x - b.x, a.y - b.y}; }

// Sweep order: top to bottom, then left to right; never reports equality.
bool precedes(const Node& a, const Node& b)
{
    // Heights closer than kEps count as one level and are decided by x; two nodes that agree in
    // both coordinates precede neither way.
    if (a.y - b.y > kEps) return true;
    if (std::fabs(a.y - b.y) < kEps && b.x - a.x > kEps) return true;
    return false;
}

struct Tri {
    int a, b, c;  // node indices
};

// The ring runs counter-clockwise whatever the order of the nodes, so the interior is on the left
// of each edge. The sweep's choice of edges depends on that.
struct Work {
    std::vector<Node> nodes;
    std::vector<int> ring;  // node index of ring position; edge k runs ring[k] -> ring[k+1]
};

bool proper_crossing(const Node& a, const Node& b, const Node& c, const Node& d)
{
    // Solves a + t*r = c + u*s. For (0,0)-(2,2) against (0,2)-(2,0), det is -8 and both numerators
    // are -4, so t = u = 0.5 and the segments cross. Parallel segments have no usable det and
    // count as not crossing.
    const V2 r = sub(b, a), s = sub(d, c);
    const double det = cross(r, s);
    if (std::fabs(det) < kEps) return false;
    const V2 ac = sub(c, a);
    const double t = cross(ac, s) / det;
    const double u = cross(ac, r) / det;
    // Both parameters must stay kEps away from the ends, so edges that only touch at an end point
    // are not taken for a crossing.
    auto inside = [](double v) { return v >= 0 && v <= 1 && v >= kEps && v <= 1 - kEps; };
    return inside(t) && inside(u);
}

// The diagonals of a monotone decomposition by the sweep (ring is counter-clockwise).
std::vector<std::pair<int, int>> make_monotone(Work& w)
{
    // Example: the ring (0,0), (2,1), (4,0), (2,4) has its START at position 3 and a SPLIT at
    // position 1. The START activates edge 3 with itself as helper; at the SPLIT that edge is the
    // nearest on the left, so the diagonal 1-3 is made. Both END nodes then only retire their
    // edges, and two triangles remain.
    const int n = int(w.ring.size());
    std::vector<int> pos_of(w.nodes.size());
    for (int k = 0; k < n; ++k) pos_of[size_t(w.ring[size_t(k)])] = k;
    // Wraps around in both directions, so k + 1 after the last position and k - 1 before the first
    // are valid.
    auto node_at = [&](int k) -> Node& { return w.nodes[size_t(w.ring[size_t((k % n + n) % n)])]; };
    // Edge k: from ring position k to k + 1; helper is a ring position.
    std::vector<int> helper(size_t(n), -1);
    // Holds the edges that currently bound the interior on its left side. In a counter-clockwise
    // ring these are the ones running downward. helper[e] is the latest ring position that was
    // tied to edge e, and the place a later diagonal from that edge goes to.
    std::vector<int> tree;  // edge ids in insertion order
    std::vector<std::pair<int, int>> diagonals;
    auto diag = [&](int a, int b) {
        // Takes ring positions but stores node indices; the two differ when the ring was filled
        // backwards.
        if (a != b) diagonals.emplace_back(w.ring[size_t(a)], w.ring[size_t(b)]);
    };
    // Matches by edge id, and an edge that is not active is silently ignored.
    auto remove = [&](int e) {
        auto it = std::find(tree.begin(), tree.end(), e);
        if (it != tree.end()) tree.erase(it);
    };
    auto is_merge = [&](int k) { return k >= 0 && node_at(k).kind == MERGE; };
    // Returns the active edge that is nearest to the left of node k at its height, or -1 if there
    // is none. It is a linear scan, so the sweep takes quadratic time in the worst case.
    auto left_of = [&](int k) {
        const Node& v = node_at(k);
        int best = -1;
        double best_d = -1e300;
        for (int e : tree) {
            const Node& a = node_at(e);
            const Node& b = node_at(e + 1);
            const Node& lo = a.y < b.y ? a : b;
            const Node& hi = a.y < b.y ? b : a;
            if (!(lo.y <= v.y + kEps && v.y <= hi.y + kEps)) continue;
            if (a.x > v.x && b.x > v.x) continue;
            double x;
            // A nearly level edge has no single x at this height and would divide by almost zero,
            // so its right end is used, limited to the node's own x.
            if (std::fabs(hi.y - lo.y) < kEps)
                x = std::min(std::max(a.x, b.x), v.x);
            else
                x = lo.x + (v.y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y);
            const double d = x - v.x;
            // Edges to the right are out; one that passes through the node itself, with d near 0,
            // still counts.
            if (d >= kEps) continue;
            if (d > best_d) {
                best_d = d;
                best = e;
            }
        }
        return best;
    };
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) order[size_t(k)] = k;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return precedes(node_at(a), node_at(b)); });
    for (int k : order) {
        const int prev = (k - 1 + n) % n;
        switch (node_at(k).kind) {
        case START:
            tree.push_back(k);
            helper[size_t(k)] = k;
            break;
        case END:
            // A merge node left as helper still needs a diagonal downward, and this is the last
            // chance before the edge leaves the tree.
            if (is_merge(helper[size_t(prev)])) diag(k, helper[size_t(prev)]);
            remove(prev);
            break;
        case SPLIT: {
            // Both neighbours of a split node lie below it, so it must be joined to something
            // above. The helper of the edge on its left is that node, whatever its kind.
            const int e = left_of(k);
            if (e >= 0) {
                diag(k, helper[size_t(e)]);
                helper[size_t(e)] = k;
            }
            tree.push_back(k);
            helper[size_t(k)] = k;
            break;
        }
        case MERGE: {
            // A merge node closes the edge that arrives at it and becomes the helper of the edge
            // on its left, where a later node picks it up and joins it.
            if (is_merge(helper[size_t(prev)])) diag(k, helper[size_t(prev)]);
            remove(prev);
            const int e = left_of(k);
            if (e >= 0) {
                if (is_merge(helper[size_t(e)])) diag(k, helper[size_t(e)]);
                helper[size_t(e)] = k;
            }
            break;
        }
        default:
            // If the boundary runs downward here, the interior is on the right and edge k takes
            // over from the one that ends. Otherwise the interior is on the left, and only the
            // helper of the edge there changes.
            if (precedes(node_at(k), node_at(k + 1))) {
                if (is_merge(helper[size_t(prev)])) diag(k, helper[size_t(prev)]);
                remove(prev);
                tree.push_back(k);
                helper[size_t(k)] = k;
            } else {
                const int e = left_of(k);
                if (e >= 0) {
                    if (is_merge(helper[size_t(e)])) diag(k, helper[size_t(e)]);
                    helper[size_t(e)] = k;
                }
            }
            break;
        }
    }
    return diagonals;
}

// Faces of the ring cut by the diagonals, each counter-clockwise, as node lists.
std::vector<std::vector<int>> trace_faces(const Work& w, const std::vector<std::pair<int, int>>& diagonals)
{
    const int n = int(w.ring.size());
    const int nn = int(w.nodes.size());
    std::vector<std::vector<int>> adj(static_cast<size_t>(nn));
    struct He {
        int from, to;
        bool used;
    };
    std::vector<He> hes;
    for (int k = 0; k < n; ++k) {
        const int a = w.ring[size_t(k)], b = w.ring[size_t((k + 1) % n)];
        // A boundary edge gets one half-edge, in ring direction, as nothing is traced outside.
        // Diagonals get two below, because a face lies on either side.
        hes.push_back({a, b, false});
        adj[size_t(a)].push_back(b);
        adj[size_t(b)].push_back(a);
    }
    for (auto [a, b] : diagonals) {
        hes.push_back({a, b, false});
        hes.push_back({b, a, false});
        adj[size_t(a)].push_back(b);
        adj[size_t(b)].push_back(a);
    }
    auto find_he = [&](int a, int b) {
        for (size_t i = 0; i < hes.size(); ++i)
            if (hes[i].from == a && hes[i].to == b && !hes[i].used) return int(i);
        // This is also the normal end of a walk: back at the start, the half-edge wanted next is
        // already used.
        return -1;
    };
    std::vector<std::vector<int>> faces;
    for (size_t s = 0; s < hes.size(); ++s) {
        if (hes[s].used || (s < size_t(n) ? false : false)) continue;
        std::vector<int> face;
        int cur = int(s);
        for (size_t steps = 0; cur >= 0 && !hes[size_t(cur)].used && steps <= hes.size(); ++steps) {
            hes[size_t(cur)].used = true;
            const int u = hes[size_t(cur)].from, v = hes[size_t(cur)].to;
            face.push_back(u);
            const Node& nv = w.nodes[size_t(v)];
            // The next edge of a face is the first one clockwise from the way back, which is the
            // largest counter-clockwise angle. Arriving at (1,0) from (0,0), a neighbour at (1,1)
            // scores 270 degrees and a diagonal to (0,1) scores 315, so the walk takes the
            // diagonal and stays in its own face.
            const double back = std::atan2(w.nodes[size_t(u)].y - nv.y, w.nodes[size_t(u)].x - nv.x);
            int best = -1;
            double best_a = -1;
            for (int c : adj[size_t(v)]) {
                if (c == u) continue;
                double a = std::atan2(w.nodes[size_t(c)].y - nv.y, w.nodes[size_t(c)].x - nv.x) - back;
                while (a <= 0) a += 2 * M_PI;
                while (a > 2 * M_PI) a -= 2 * M_PI;
                if (a > best_a) {
                    best_a = a;
                    best = c;
                }
            }
            if (best < 0) break;
            cur = find_he(v, best);
        }
        // Walks that end with fewer than three nodes enclose nothing and are dropped.
        if (face.size() >= 3) faces.push_back(face);
    }
    return faces;
}

// Stack triangulation of a monotone face.
void triangulate_monotone(const Work& w, const std::vector<int>& face, std::vector<Tri>& out)
{
    const int n = int(face.size());
    if (n == 3) {
        out.push_back({face[0], face[1], face[2]});
        return;
    }
    // Maps a node index back to its place in this face, for the chain test that follows.
    std::vector<int> pos(w.nodes.size(), -1);
    for (int i = 0; i < n; ++i) pos[size_t(face[size_t(i)])] = i;
    // Descending chain: the face's next node from it lies below it.
    auto descending = [&](int node) {
        const int next = face[size_t((pos[size_t(node)] + 1) % n)];
        return precedes(w.nodes[size_t(node)], w.nodes[size_t(next)]);
    };
    std::vector<int> u = face;
    // From here on nodes are handled top to bottom. The stack holds nodes already passed whose
    // region is not yet cut into triangles.
    std::sort(u.begin(), u.end(), [&](int a, int b) { return precedes(w.nodes[size_t(a)], w.nodes[size_t(b)]); });
    std::vector<int> st{u[0], u[1]};
    auto N = [&](int i) -> const Node& { return w.nodes[size_t(i)]; };
    for (int j = 2; j < n - 1; ++j) {
        const int uj = u[size_t(j)];
        // The node is on the other chain, so it sees the whole stack: each neighbouring pair on it
        // forms a triangle with uj. Only the previous node and uj can still matter below.
        if (descending(uj) != descending(st.back())) {
            while (st.size() > 1) {
                const int a = st.back();
                st.pop_back();
                out.push_back({uj, a, st.back()});
            }
            st.clear();
            st.push_back(u[size_t(j - 1)]);
            st.push_back(uj);
        } else {
            int c = st.back();
            st.pop_back();
            while (!st.empty()) {
                const int t = st.back();
                // On the same chain a triangle is cut only while the corner at c bends inward or
                // is straight. The two chains run in opposite directions, hence the two argument
                // orders. A straight corner passes with a zero-area triangle, which output can
                // filter.
                const bool ok = descending(uj) ? cross(sub(N(c), N(t)), sub(N(uj), N(t))) >= 0
                                               : cross(sub(N(c), N(uj)), sub(N(t), N(uj))) >= 0;
                if (!ok) break;
                st.pop_back();
                out.push_back({uj, c, t});
                c = t;
            }
            st.push_back(c);
            st.push_back(uj);
        }
    }
    // The lowest node closes the face against everything still on the stack. Triangles come out in
    // mixed winding; triangulate evens that out at the end.
    const int last = u[size_t(n - 1)];
    while (st.size() > 1) {
        const int a = st.back();
        st.pop_back();
        out.push_back({last, a, st.back()});
    }
}

// Zero-length edges are caught first, since they cannot be normalised. For unit edges the squared
// cross product is the squared sine of the angle at the first point, so the result does not depend
// on the triangle's size.
bool degenerate(const LwoLayer* l, const int* pts)
{
    const LwoPoint& p0 = l->points[pts[0]];
    const LwoPoint& p1 = l->points[pts[1]];
    const LwoPoint& p2 = l->points[pts[2]];
    double a[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    double b[3] = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (la < kEps || lb < kEps) return true;
    for (double& v : a) v /= la;
    for (double& v : b) v /= lb;
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return c[0] * c[0] + c[1] * c[1] + c[2] * c[2] < kEps;
}

// Writes the triangles (corner numbers of the source): all but the last as new polygons,
// the last in the source's place; carries per-corner values, tags and VMAD entries.
void output(LwoObject* obj, int src, const std::vector<std::array<int, 3>>& tris, bool test_degenerate)
{
    if (tris.empty()) return;
    LwoLayer* l = obj->layer;
    LwoPolygon* p = &l->pols[src];
    const int n = p->npoints;
    // The source's data is copied before anything is written, because its arrays are overwritten
    // at the end. With a last triangle of corners 2, 0, 1, an in-place copy would read entry 0
    // after it had been replaced.
    const std::vector<int32_t> pts(p->points, p->points + n);
    std::vector<int32_t> nrm, col;
    if (p->normals) nrm.assign(p->normals, p->normals + n);
    if (p->colors) col.assign(p->colors, p->colors + n);
    struct Map {
        int16_t a, b;
        std::vector<int32_t> idx;
        bool current;
    };
    std::vector<Map> maps;
    for (LwoCornerMap* c = p->cmaps; c; c = c->next)
        maps.push_back({c->a, c->b, std::vector<int32_t>(c->index, c->index + n), c->index == p->uvs});
    const char* surf = p->surf_name;

    // Gives a new triangle the source's values for its three corners, looked up by corner number.
    auto carry = [&](int poly, const std::array<int, 3>& t) {
        int32_t v[3];
        if (!nrm.empty()) {
            for (int k = 0; k < 3; ++k) v[k] = nrm[size_t(t[size_t(k)])];
            LwoSetPolygonNormalIndices(obj, poly, 3, v);
        }
        if (!col.empty()) {
            for (int k = 0; k < 3; ++k) v[k] = col[size_t(t[size_t(k)])];
            LwoSetPolygonColorIndices(obj, poly, 3, v);
        }
        int32_t* current = nullptr;
        for (const Map& m : maps) {
            int32_t* arr = LwoSelectCornerMap(obj, poly, m.a, m.b);
            if (!arr) continue;
            for (int k = 0; k < 3; ++k) arr[k] = m.idx[size_t(t[size_t(k)])];
            if (m.current) current = arr;
        }
        LwoPolygon* q = LwoGetPolygon(obj, poly);
        // The new polygon's active map is made the counterpart of the source's, whichever map was
        // selected last in the loop. If the source's uvs matched none of its maps, this is null.
        if (q && !maps.empty()) q->uvs = current;
    };

    std::vector<int> added;
    // Stops one short: the last triangle is written into the source below, so a quad adds just one
    // polygon.
    for (size_t i = 0; i + 1 < tris.size(); ++i) {
        int32_t tp[3] = {pts[size_t(tris[i][0])], pts[size_t(tris[i][1])], pts[size_t(tris[i][2])]};
        if (test_degenerate && degenerate(l, tp)) continue;
        const int np = LwoAddPolygon(obj, 3, tp, surf);
        if (np < 0) return;
        LwoCopyPolygonTags(obj, src, np);
        l->pols[np].flags = l->pols[src].flags;
        carry(np, tris[i]);
        added.push_back(np);
    }
    const auto& lt = tris.back();
    int32_t tp[3] = {pts[size_t(lt[0])], pts[size_t(lt[1])], pts[size_t(lt[2])]};
    // The source keeps its corner maps; their first three entries are rewritten in place.
    p = &l->pols[src];
    // The polygon pointer was taken afresh just above, because the calls to LwoAddPolygon extend
    // the array it points into.
    LwoSetPolygonPoints(obj, src, 3, tp);
    {
        int32_t v[3];
        if (!nrm.empty()) {
            for (int k = 0; k < 3; ++k) v[k] = nrm[size_t(lt[size_t(k)])];
            std::memcpy(p->normals, v, sizeof v);
        }
        if (!col.empty()) {
            for (int k = 0; k < 3; ++k) v[k] = col[size_t(lt[size_t(k)])];
            std::memcpy(p->colors, v, sizeof v);
        }
        // Walks the source's maps in the order in which they were copied, so mi pairs each with
        // its own saved indices.
        size_t mi = 0;
        for (LwoCornerMap* c = p->cmaps; c; c = c->next, ++mi)
            for (int k = 0; k < 3; ++k) c->index[k] = maps[mi].idx[size_t(lt[size_t(k)])];
    }
    LwoFaceNormal(obj, p);

    // Discontinuous vertex maps follow the points into the new triangles.
    for (int vi = 0; vi < l->nvmads; ++vi) {
        LwoVmad* vm = &l->vmads[vi];
        for (int e = 0; e < vm->count; ++e) {
            const int point = vm->entries[e].point;
            for (LwoVmadNode* nd = vm->entries[e].nodes; nd; nd = nd->next) {
                if (nd->poly != src) continue;
                // A point's value stays with the source if the source's triangle still uses the
                // point. Otherwise the first new triangle that has the point takes over the entry,
                // and further ones get copies. For a quad fan with new triangle 0,1,2 and source
                // 0,2,3, corner 1's entry moves, those of 0 and 2 are copied, and that of 3 stays.
                const bool src_holds = tp[0] == point || tp[1] == point || tp[2] == point;
                std::vector<float> values(nd->values, nd->values + (vm->dim > 0 ? vm->dim : 0));
                bool moved = src_holds;
                for (int np : added) {
                    const LwoPolygon& q = l->pols[np];
                    if (q.points[0] != point && q.points[1] != point && q.points[2] != point) continue;
                    if (!moved) {
                        nd->poly = np;
                        moved = true;
                    } else {
                        LwoSetVmadValue(obj, vm, point, np, values.data());
                    }
                }
                // Leaves the list at once, as LwoSetVmadValue works on the same map's entries.
                break;
            }
        }
    }
}

int triangulate(LwoObject* obj, int index, int flags)
{
    LwoLayer* l = obj->layer;
    LwoPolygon* p = &l->pols[index];
    // Clean-up: corners that repeat the last kept one, and a closing corner equal to the first.
    {
        auto same = [&](int a, int b) {
            const LwoPoint& u = l->points[a];
            const LwoPoint& v = l->points[b];
            const double dx = u.x - v.x, dy = u.y - v.y, dz = u.z - v.z;
            return dx * dx + dy * dy + dz * dz < kEps2;
        };
        for (int i = 0; i < p->npoints; ++i)
            if (p->points[i] < 0 || p->points[i] >= l->npoints) return 0;
        // Collects the corner positions to keep. Corner 0 always stays, and others are compared
        // with the last kept one, not with their direct neighbour, so a run of equal points
        // shrinks to one.
        std::vector<int> keep{0};
        for (int i = 1; i < p->npoints; ++i)
            if (!same(p->points[i], p->points[keep.back()])) keep.push_back(i);
        if (keep.size() > 1 && same(p->points[keep.back()], p->points[0])) keep.pop_back();
        if (int(keep.size()) != p->npoints) {
            auto squeeze = [&](int32_t* a) {
                if (!a) return;
                // Works in place because keep[k] is never less than k, so no entry is read after
                // being overwritten.
                for (size_t k = 0; k < keep.size(); ++k) a[k] = a[keep[k]];
            };
            squeeze(p->points);
            squeeze(p->normals);
            squeeze(p->colors);
            for (LwoCornerMap* c = p->cmaps; c; c = c->next) squeeze(c->index);
            // The active UV array may be one of the map arrays just squeezed. Doing it twice would
            // spoil it: with keep 0,2,3, the indices a,b,c,d become a,c,d and then a,d,d.
            bool uv_in_map = false;
            for (LwoCornerMap* c = p->cmaps; c; c = c->next) uv_in_map |= c->index == p->uvs;
            if (!uv_in_map) squeeze(p->uvs);
            p->npoints = int(keep.size());
        }
        // The shortened corner list stays in the polygon even when there is nothing left to split.
        if (p->npoints < 4) return 0;
    }
    const int n = p->npoints;

    // Projection onto the polygon's plane.
    Work w;
    {
        // X and Y are perpendicular to the normal and Y is the normal crossed with X, so a loop
        // that is counter-clockwise around the normal stays so in 2D. The normal (0,0,1) gives
        // plain x and y.
        const double nx = p->normal[0], ny = p->normal[1], nz = p->normal[2];
        const double e = std::sqrt(nx * nx + nz * nz);
        const double g = std::sqrt(nx * nx + ny * ny + nz * nz);
        double X[3], Y[3];
        if (e >= kEps && g > 0) {
            X[0] = nz / e; X[1] = 0; X[2] = -nx / e;
            Y[0] = -nx * ny / (e * g); Y[1] = e / g; Y[2] = -nz * ny / (e * g);
        } else {
            // With a normal along the y axis the general formula would divide by zero. The sign of
            // ny in X keeps the same orientation.
            X[0] = -ny; X[1] = 0; X[2] = 0;
            Y[0] = 0; Y[1] = 0; Y[2] = 1;
        }
        for (int i = 0; i < n; ++i) {
            const LwoPoint& q = l->points[p->points[i]];
            w.nodes.push_back(Node{i, p->points[i], q.x * X[0] + q.y * X[1] + q.z * X[2],
                                   q.x * Y[0] + q.y * Y[1] + q.z * Y[2], REGULAR});
        }
    }
    // Keyholes: an edge walked back along an earlier one is moved off it.
    for (int i = 3; i < n; ++i)
        for (int k = 0; k <= i - 2; ++k)
            if (w.nodes[size_t(i)].point == w.nodes[size_t(k)].point &&
                w.nodes[size_t(i - 1)].point == w.nodes[size_t(k + 1)].point) {
                // Moves only the 2D nodes, to the left of their direction of travel, which opens
                // the coincident edges into a thin slit. The layer's points stay where they are.
                Node& a = w.nodes[size_t(i - 1)];
                Node& b = w.nodes[size_t(i)];
                const double dx = b.x - a.x, dy = b.y - a.y;
                const double len = std::sqrt(dx * dx + dy * dy);
                if (len > 0) {
                    const double ox = -dy / len * kKeyhole, oy = dx / len * kKeyhole;
                    a.x += ox; a.y += oy;
                    b.x += ox; b.y += oy;
                }
                break;
            }

    // Twice the signed area, summed as a fan from node 0; parts outside a concave outline cancel.
    // A negative sum means the nodes run clockwise, and the ring then visits 0, n-1, down to 1.
    double area2 = 0;
    for (int k = 1; k + 1 < n; ++k)
        area2 += cross(sub(w.nodes[size_t(k)], w.nodes[0]), sub(w.nodes[size_t(k + 1)], w.nodes[0]));
    if (area2 < 0) {
        w.ring.push_back(0);
        for (int k = n - 1; k >= 1; --k) w.ring.push_back(k);
    } else {
        for (int k = 0; k < n; ++k) w.ring.push_back(k);
    }

    // The flag really selects the fan: a single crossing sets it, and otherwise it is set when
    // every corner turns left or runs straight.
    bool convex = false;
    for (int i = 0; i < n && !convex; ++i)
        for (int j = i + 2; j < n && !convex; ++j) {
            // The first and last edges share node 0, so they are neighbours although their numbers
            // are far apart.
            if (i == 0 && j == n - 1) continue;
            convex = proper_crossing(w.nodes[size_t(w.ring[size_t(i)])], w.nodes[size_t(w.ring[size_t((i + 1) % n)])],
                                     w.nodes[size_t(w.ring[size_t(j)])], w.nodes[size_t(w.ring[size_t((j + 1) % n)])]);
        }
    if (!convex) {
        bool all = true;
        for (int k = 0; k < n; ++k) {
            Node& v = w.nodes[size_t(w.ring[size_t(k)])];
            const Node& nx = w.nodes[size_t(w.ring[size_t((k + 1) % n)])];
            const Node& pv = w.nodes[size_t(w.ring[size_t((k - 1 + n) % n)])];
            const bool cv = cross(sub(v, pv), sub(nx, pv)) >= 0;
            all &= cv;
            // Two lower neighbours make a START or a SPLIT, and none makes an END or a MERGE; the
            // turn decides within each pair. In the ring (0,0), (2,1), (4,0), (2,4), the node
            // (2,1) turns right above both neighbours and is a SPLIT.
            const bool nb = precedes(v, nx), pb = precedes(v, pv);
            if (nb && pb) v.kind = cv ? START : SPLIT;
            else if (!nb && !pb) v.kind = cv ? END : MERGE;
            else v.kind = REGULAR;
        }
        convex = all;
    }

    std::vector<std::array<int, 3>> tris;
    if (convex) {
        // With this flag bit only concave polygons are split, and the others keep their corners.
        if (flags & 2) return 0;
        // Five corners give 0,1,2 then 0,2,3 then 0,3,4.
        for (int i = 1; i + 1 < n; ++i) tris.push_back({0, i, i + 1});
        output(obj, index, tris, false);
        return 0;
    }
    const auto diagonals = make_monotone(w);
    const auto faces = trace_faces(w, diagonals);
    std::vector<Tri> out;
    for (const auto& f : faces) triangulate_monotone(w, f, out);
    for (const Tri& t : out) {
        const Node &a = w.nodes[size_t(t.a)], &b = w.nodes[size_t(t.b)], &c = w.nodes[size_t(t.c)];
        // Every triangle faces along the polygon's normal.
        if (cross(sub(b, a), sub(c, a)) < 0)
            tris.push_back({a.corner, c.corner, b.corner});
        else
            tris.push_back({a.corner, b.corner, c.corner});
    }
    output(obj, index, tris, true);
    return 0;
}

}  // namespace

// Flag bit 1 leaves quads alone and bit 2 leaves polygons that would become fans alone. The limit
// is tested on the corner count before clean-up. Polygons below it are a success without change.
int LwoTriangulatePolygon(LwoObject* obj, int index, int flags)
{
    LwoLayer* l = obj->layer;
    if (!l || index < 0 || index >= l->npols) return LwoSetError(obj, LWO_ERR_PARAM);
    const int min = (flags & 1) ? 5 : 4;
    if (l->pols[index].npoints < min) return 0;
    return triangulate(obj, index, flags);
}

int LwoTriangulateLayer(LwoObject* obj, int flags)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    // The count is fixed before the loop, since the triangles are appended to the same array and
    // need no visit.
    const int count = l->npols;
    const int min = (flags & 1) ? 5 : 4;
    for (int i = 0; i < count; ++i)
        if (l->pols[i].npoints >= min) triangulate(obj, i, flags);
    LwoStorePolygonType(obj);
    return 0;
}
