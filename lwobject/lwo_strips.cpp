// Edge list and triangle strips of the current layer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "lwobject/lwo_geom.h"
#include "lwobject/lwo_geom_util.h"

using namespace lwo_geom;

namespace {

// One entry in the edge table, which has a list per point: the point at the far end of an edge and
// the index of that edge. An edge is entered under both of its end points, so it can be looked up
// from either side, whichever way a polygon runs along it.
struct Neighbour {
    int32_t point, edge;
};
// Cap on the list of a single point. Beyond it an edge is still created but no longer entered for
// that point, so a lookup starting there returns -1.
constexpr size_t kMaxNeighbours = 1024;

// Linear scan of the list of a; -1 means no such edge. An out-of-range b needs no test of its own,
// since it matches no entry.
int find_edge(const std::vector<std::vector<Neighbour>>& table, int a, int b)
{
    if (a < 0 || b < 0 || size_t(a) >= table.size()) return -1;
    for (const Neighbour& n : table[size_t(a)])
        if (n.point == b) return n.edge;
    return -1;
}

// Gives the first corner that uses the point, so a polygon that repeats a point reports the lower
// corner. Callers use it to turn a shared point into the corner index of one particular polygon,
// whose normals, colors and maps are indexed by corner.
int corner_of(const LwoPolygon& p, int point)
{
    for (int c = 0; c < p.npoints; ++c)
        if (p.points[c] == point) return c;
    return -1;
}

// What a run has to remember about its beginning: join() refuses to re-enter start_poly, and
// build() watches for start_edge to notice that the strip has come round.
struct Cursor {
    const LwoStripOptions* opt;
    int kind;
    int start_poly;
    int start_edge;
};

// A strip entry before it is stored. The corner counts within poly, so two nodes at the same point
// can still carry different normals, colors or uvs.
struct SNode {
    int corner, point, poly;
};

// Per build: the layer, its edge lookup, the taken flags.
struct Builder {
    LwoObject* obj;
    LwoLayer* l;
    std::vector<std::vector<Neighbour>> table;
    std::vector<uint8_t> taken;
    const LwoStripOptions* opt;

    int edge(int a, int b) const { return find_edge(table, a, b); }

    // The polygon on the other side of edge e from r, or -1.
    int across(int e, int r) const
    {
        if (e < 0) return -1;
        // An edge has room for two polygons. For a polygon that is in neither slot the answer is
        // -1, which join() refuses, so the strip ends there.
        const LwoEdge& ed = l->edges[e];
        if (ed.pol_a == r) return ed.pol_b;
        if (ed.pol_b == r) return ed.pol_a;
        return -1;
    }

    bool differ(const double* a, const double* b, int n) const
    {
        // One component that is off by LWO_EPS or more is enough to count as different.
        for (int k = 0; k < n; ++k)
            if (std::fabs(a[k] - b[k]) >= LWO_EPS) return true;
        return false;
    }

    // 0 refuse, 1 join with restart, 2 join.
    int join(int s, int r, int a, int b, const std::vector<SNode>& strip, const Cursor& cur) const
    {
        // taken covers polygons in strips already stored. Those in the strip being built are not
        // marked yet, so the scan of its nodes below has to catch them.
        if (s < 0 || s == cur.start_poly || taken[size_t(s)]) return 0;
        const LwoPolygon& S = l->pols[s];
        const LwoPolygon& R = l->pols[r];
        if (S.npoints < 3 || S.surf_index != R.surf_index) return 0;
        for (const SNode& n : strip)
            if (n.poly == s) return 0;
        // The two shared points are already in the strip, so a polygon adds npoints - 2 nodes.
        // With max_len 10 and 8 nodes so far a quad still fits, but a pentagon is refused. A
        // max_len of 0 or less means no limit.
        if (opt->max_len > 0 && int(strip.size()) + S.npoints - 2 > opt->max_len) return 0;
        const int ra = corner_of(R, a), rb = corner_of(R, b), sa = corner_of(S, a), sb = corner_of(S, b);
        if (ra < 0 || rb < 0 || sa < 0 || sb < 0) return 0;
        // The answer for a seam, where the polygons agree on the edge but not on an attribute at
        // its ends: with bit 4 set the strip goes on through repeated nodes, without it the strip
        // stops.
        const int restart = (opt->flags_a & 4) ? 1 : 0;
        auto check = [&](bool d) { return d; };
        if (R.normals && S.normals) {
            // Corners are compared pairwise at the two shared points: ra with sa at point a, rb
            // with sb at point b.
            for (auto [rc, sc] : {std::pair{ra, sa}, std::pair{rb, sb}}) {
                const int x = R.normals[rc], y = S.normals[sc];
                // Equal indices need no comparison, and a negative or out-of-range index is
                // skipped, so it does not count as a seam. Different indices with equal values
                // pass as well.
                if (x == y || x < 0 || y < 0 || x >= l->nnormals || y >= l->nnormals) continue;
                const double u[3] = {l->normals[x].x, l->normals[x].y, l->normals[x].z};
                const double v[3] = {l->normals[y].x, l->normals[y].y, l->normals[y].z};
                if (check(differ(u, v, 3))) return restart;
            }
        }
        if (R.colors && S.colors) {
            for (auto [rc, sc] : {std::pair{ra, sa}, std::pair{rb, sb}}) {
                const int x = R.colors[rc], y = S.colors[sc];
                if (x == y || x < 0 || y < 0 || x >= l->ncolors || y >= l->ncolors) continue;
                const double u[4] = {l->colors[x].r, l->colors[x].g, l->colors[x].b, l->colors[x].a};
                const double v[4] = {l->colors[y].r, l->colors[y].g, l->colors[y].b, l->colors[y].a};
                if (differ(u, v, 4)) return restart;
            }
        }
        const LwoCornerMap* mr = R.cmaps;
        const LwoCornerMap* ms = S.cmaps;
        // The maps of both polygons are paired by their position in the list, and the walk ends
        // with the shorter list.
        for (; mr && ms; mr = mr->next, ms = ms->next)
            for (auto [rc, sc] : {std::pair{ra, sa}, std::pair{rb, sb}}) {
                const int x = mr->index[rc], y = ms->index[sc];
                if (x == y || x < 0 || y < 0 || x >= l->nuvs || y >= l->nuvs) continue;
                const double u[2] = {l->uvs[x].u, l->uvs[x].v};
                const double v[2] = {l->uvs[y].u, l->uvs[y].v};
                if (differ(u, v, 2)) return restart;
            }
        return 2;
    }

    // Corners of s after the shared edge (p second last, last), in strip order.
    std::vector<int> zigzag(int s, int p, int last) const
    {
        const LwoPolygon& S = l->pols[s];
        const int n = S.npoints;
        const int ip = corner_of(S, p), il = corner_of(S, last);
        std::vector<int> out;
        // Tells which way s runs along the shared edge. The first new corner has to be the
        // neighbour of p, so that p, last and the new corner form the next triangle; the side that
        // starts is therefore the one standing on p.
        const bool runs_l_to_p = S.points[(il + 1) % n] == p;
        // Forward side steps +1, backward side -1; which side starts depends on the run.
        int fw = runs_l_to_p ? ip : il;  // the side that walks forward
        int bw = runs_l_to_p ? il : ip;  // the side that walks backward
        bool forward_turn = runs_l_to_p;
        // Two corners are in the strip already, leaving n - 2. With points {10, 11, 12, 13}, p =
        // 11 and last = 10, the forward side starts at corner 1 and the result is 2, 3, so the
        // strip reads 11, 10, 12, 13. With p = 10 and last = 11 the backward side starts and the
        // result is 3, 2.
        for (int k = 0; k < n - 2; ++k) {
            if (forward_turn) {
                fw = (fw + 1) % n;
                out.push_back(fw);
            } else {
                bw = (bw - 1 + n) % n;
                out.push_back(bw);
            }
            forward_turn = !forward_turn;
        }
        return out;
    }

    // Builds one triangle strip from polygon sp, start corner sc.
    std::vector<SNode> build(int sp, int sc) const
    {
        Cursor cur{opt, 0, sp, -1};
        const LwoPolygon& P = l->pols[sp];
        const int n = P.npoints;
        std::vector<SNode> strip;
        // The first polygon: start point, then alternately forward and backward.
        strip.push_back({sc, P.points[sc], sp});
        {
            int f = sc, b = sc;
            bool fwd = true;
            // A quad started at corner 0 gives 0, 1, 3, 2 and a pentagon 0, 1, 4, 2, 3. The first
            // two and the last two nodes are sides of the polygon, which lets the strip continue
            // across either end.
            for (int k = 1; k < n; ++k) {
                int c;
                if (fwd) c = f = (f + 1) % n;
                else c = b = (b - 1 + n) % n;
                strip.push_back({c, P.points[c], sp});
                fwd = !fwd;
            }
        }
        cur.start_edge = edge(strip[0].point, strip[1].point);
        if (cur.start_edge < 0)
            LwoLogPrintf(obj, "??? FETCH_START_EDGE POL[%d] ENO[%d] P0[%d] P1[%d]\n", sp, l->pols[sp].edge,
                         strip[0].point, strip[1].point);
        bool closed = false;
        int r = sp;
        for (;;) {
            const int a = strip[strip.size() - 2].point, b = strip.back().point;
            const int e = edge(a, b);
            if (e < 0) break;
            // Arriving at the start edge again means the strip has come full circle, so there is
            // nothing to add in front. The size test keeps the first polygon by itself from
            // counting as closed.
            if (e == cur.start_edge && strip.size() > size_t(n)) {
                closed = true;
                break;
            }
            const int s = across(e, r);
            const int j = join(s, r, a, b, strip, cur);
            if (!j) break;
            // Repeats the shared edge with the corners of s, so the following triangles take their
            // attributes from s. The triangles formed by the repetition have no area, and because
            // two nodes are added, the alternating winding is kept.
            if (j == 1) {
                strip.push_back({corner_of(l->pols[s], a), a, s});
                strip.push_back({corner_of(l->pols[s], b), b, s});
            }
            for (int c : zigzag(s, a, b)) strip.push_back({c, l->pols[s].points[c], s});
            r = s;
        }
        if (closed || cur.start_edge < 0) return strip;
        // Backward from the start edge, prepending.
        std::deque<SNode> head;
        // Nodes of both directions together, for the membership and length tests in join(). Their
        // order does not matter there, so prepended nodes are simply appended.
        std::vector<SNode> all = strip;
        r = sp;
        int prepended = 0;
        for (;;) {
            // The two foremost nodes of the strip as it stands, taken from head and, while head is
            // too short, from the forward part.
            const SNode first = head.empty() ? strip[0] : head[0];
            const SNode second = head.size() >= 2 ? head[1] : (head.size() == 1 ? strip[0] : strip[1]);
            const int e = edge(first.point, second.point);
            if (e < 0) break;
            if (e == cur.start_edge && prepended > 0) break;
            const int s = across(e, r);
            // Seen backward, the second node plays the second last and the first node the last, so
            // join() and zigzag() work unchanged in this direction.
            const int j = join(s, r, second.point, first.point, all, cur);
            if (!j) break;
            std::vector<SNode> add;
            if (j == 1) {
                add.push_back({corner_of(l->pols[s], second.point), second.point, s});
                add.push_back({corner_of(l->pols[s], first.point), first.point, s});
            }
            for (int c : zigzag(s, second.point, first.point)) add.push_back({c, l->pols[s].points[c], s});
            // The nodes come in walking order, away from the start; pushing them to the front one
            // by one gives the reversed order that the finished strip needs.
            for (const SNode& x : add) {
                head.push_front(x);
                all.push_back(x);
                ++prepended;
            }
            r = s;
        }
        std::vector<SNode> out(head.begin(), head.end());
        // Winding alternates with the position in the strip, so an odd number of nodes in front
        // would flip the triangles of the forward part. Repeating the second point at the very
        // front adds a triangle without area and makes the number even: 3 prepended nodes become
        // 4, and strip[0] lands on an even position again.
        if (prepended % 2 == 1) {
            const SNode& f = out[0];
            const SNode& sn = out.size() > 1 ? out[1] : strip[0];
            out.insert(out.begin(), SNode{corner_of(l->pols[f.poly], sn.point), sn.point, f.poly});
        }
        out.insert(out.end(), strip.begin(), strip.end());
        return out;
    }
};

// Turns the nodes into a linked LwoStrip and marks their polygons as taken. The surface comes from
// the first node, which stands for the whole strip because strips are built from polygons with one
// surface index.
int keep_strip(LwoObject* obj, std::vector<uint8_t>& taken, const std::vector<SNode>& nodes, int kind)
{
    LwoLayer* l = obj->layer;
    if (nodes.empty()) return 0;
    if (!grow(l->strips, l->capstrips, l->nstrips + 1, LWO_GROW_STRIP)) return LwoSetError(obj, LWO_ERR_MEMORY);
    LwoStrip& s = l->strips[l->nstrips];
    std::memset(&s, 0, sizeof s);
    s.kind = kind;
    s.surf_index = l->pols[nodes[0].poly].surf_index;
    LwoStripNode* prev = nullptr;
    for (const SNode& n : nodes) {
        auto* sn = static_cast<LwoStripNode*>(std::calloc(1, sizeof(LwoStripNode)));
        if (!sn) {
            // nstrips has not been raised yet, so once its nodes are freed the half-filled slot
            // stays outside the count. Flags already set in taken remain, but the passes in
            // LwoMakeStrips() stop at a nonzero result.
            for (LwoStripNode* x = s.first; x;) {
                LwoStripNode* nx = x->next;
                std::free(x);
                x = nx;
            }
            return LwoSetError(obj, LWO_ERR_MEMORY);
        }
        sn->corner = n.corner;
        sn->point = n.point;
        sn->poly = n.poly;
        sn->prev = prev;
        if (prev) prev->next = sn;
        else s.first = sn;
        prev = sn;
        s.nnodes++;
        taken[size_t(n.poly)] = 1;
    }
    l->nstrips++;
    return 0;
}

}  // namespace

int LwoGetEdgeCount(LwoObject* obj) { return obj->layer ? obj->layer->nedges : 0; }

// The pointer leads into the layer's edge array, so it must not be kept across LwoMakeEdges(),
// LwoMakeStrips() or LwoFreeEdges(), which release that array.
LwoEdge* LwoGetEdge(LwoObject* obj, int index)
{
    LwoLayer* l = obj->layer;
    if (!l || index < 0 || index >= l->nedges) return nullptr;
    return &l->edges[index];
}

int LwoFreeEdges(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    std::free(l->edges);
    l->edges = nullptr;
    l->nedges = l->capedges = 0;
    return 0;
}

namespace {
// First collects the edges polygon by polygon, then links each to its successors, which needs the
// complete table. On false the edge list is partly filled, and both callers free it.
bool build_edges(LwoObject* obj, std::vector<std::vector<Neighbour>>& table)
{
    LwoLayer* l = obj->layer;
    LwoFreeEdges(obj);
    if (!grow(l->edges, l->capedges, std::max(1, 4 * l->npoints), 4 * std::max(1, l->npoints))) return false;
    table.assign(size_t(l->npoints), {});
    // Returns the edge index, -1 for a point out of range or -2 when memory runs out. The first
    // polygon to use an edge becomes pol_a; later ones write pol_b, so with three polygons on an
    // edge the last one stays there.
    auto add = [&](int a, int b, int poly) -> int {
        if (a < 0 || b < 0 || a >= l->npoints || b >= l->npoints) return -1;
        const int found = find_edge(table, b, a);
        if (found >= 0) {
            l->edges[found].pol_b = poly;
            return found;
        }
        if (!grow(l->edges, l->capedges, l->nedges + 1, LWO_GROW)) return -2;
        l->edges[l->nedges] = LwoEdge{a, b, poly, -1, -1, -1};
        if (table[size_t(a)].size() < kMaxNeighbours) table[size_t(a)].push_back({b, l->nedges});
        if (table[size_t(b)].size() < kMaxNeighbours) table[size_t(b)].push_back({a, l->nedges});
        return l->nedges++;
    };
    for (int i = 0; i < l->npols; ++i) {
        LwoPolygon& p = l->pols[i];
        p.edge = -1;
        // A two-point polygon is one open edge. Walking it as a ring would meet the same edge
        // twice and enter the polygon as its own neighbour.
        if (p.npoints == 2) {
            const int e = add(p.points[0], p.points[1], i);
            if (e == -2) return false;
            l->pols[i].edge = e;
        } else if (p.npoints > 2) {
            int e = -1;
            for (int c = 0; c < p.npoints; ++c) {
                e = add(p.points[c], p.points[(c + 1) % p.npoints], i);
                if (e == -2) return false;
            }
            // The ring ends with the side from the last corner back to corner 0, and that edge is
            // the one kept: for {5, 6, 7} it is 7-5.
            l->pols[i].edge = e;
        }
    }
    auto after = [&](int poly, int point) {
        const LwoPolygon& p = l->pols[poly];
        const int c = corner_of(p, point);
        return c < 0 ? -1 : p.points[(c + 1) % p.npoints];
    };
    // Stores the edge that follows in each polygon. pol_a runs from p0 to p1, so its next side
    // leaves p1: for triangle {5, 6, 7} and edge 5-6, edge_a is 6-7. A neighbour with the same
    // winding runs the other way, so for pol_b the next side leaves p0.
    for (int i = 0; i < l->nedges; ++i) {
        LwoEdge& e = l->edges[i];
        if (e.pol_a >= 0) {
            const int nx = after(e.pol_a, e.p1);
            e.edge_a = nx < 0 ? -1 : find_edge(table, e.p1, nx);
        }
        if (e.pol_b >= 0) {
            const int nx = after(e.pol_b, e.p0);
            e.edge_b = nx < 0 ? -1 : find_edge(table, e.p0, nx);
        }
        // Later edges overwrite earlier ones, so a point ends up with the highest-numbered edge
        // that starts at it.
        l->points[e.p0].edge = i;
    }
    return true;
}
}  // namespace

int LwoMakeEdges(LwoObject* obj)
{
    if (!obj->layer) return LwoSetError(obj, LWO_ERR_DATABASE);
    std::vector<std::vector<Neighbour>> table;
    if (!build_edges(obj, table)) {
        LwoFreeEdges(obj);
        return LWO_ERR_MEMORY;
    }
    return 0;
}

int LwoGetStripCount(LwoObject* obj) { return obj->layer ? obj->layer->nstrips : 0; }

LwoStrip* LwoGetStrip(LwoObject* obj, int index)
{
    LwoLayer* l = obj->layer;
    if (!l || index < 0 || index >= l->nstrips) return nullptr;
    return &l->strips[index];
}

// Walks the list from the first node, so the cost grows with n; past the end the result is null.
// To visit a whole strip, follow next instead.
LwoStripNode* LwoGetStripNode(LwoObject* obj, int strip, int n)
{
    LwoStrip* s = LwoGetStrip(obj, strip);
    if (!s || n < 0) return nullptr;
    LwoStripNode* x = s->first;
    while (x && n-- > 0) x = x->next;
    return x;
}

int LwoFreeStrips(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    for (int i = 0; i < l->nstrips; ++i)
        for (LwoStripNode* x = l->strips[i].first; x;) {
            LwoStripNode* nx = x->next;
            std::free(x);
            x = nx;
        }
    std::free(l->strips);
    l->strips = nullptr;
    l->nstrips = l->capstrips = 0;
    return 0;
}

// Orders by the key that LwoMakeStrips() fills in. The sort is stable, so strips with equal keys
// stay in the order they were built.
int LwoSortStrips(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l || l->nstrips < 2) return 0;
    std::stable_sort(l->strips, l->strips + l->nstrips,
                     [](const LwoStrip& a, const LwoStrip& b) { return a.key < b.key; });
    return 0;
}

// Rebuilds the edges, then covers the polygons in four passes: fans (kind 1, on request), triangle
// strips (0), lines (2) and points (3). The taken flags carry over from pass to pass, so a polygon
// used by one is skipped by the next. A nonzero result stops the passes, but strips stored before
// it stay and still get their keys.
int LwoMakeStrips(LwoObject* obj, const LwoStripOptions* options)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    static const LwoStripOptions kDefault{0, 1, 0, 0};
    if (!options) options = &kDefault;
    Builder B{obj, l, {}, {}, options};
    // Runs before the old strips are freed, so when this fails the previous strips are still
    // there.
    if (!build_edges(obj, B.table)) {
        LwoFreeEdges(obj);
        return LwoSetError(obj, LWO_ERR_MEMORY);
    }
    LwoFreeStrips(obj);
    B.taken.assign(size_t(l->npols), 0);
    // The per-point lists of polygons serve the fan pass and the search for connecting lines; they
    // are unlinked again after the last pass.
    if (l->npoints > 0) LwoLinkPointPolygons(obj);
    int result = 0;

    if ((options->flags_a & 1) && l->point_blocks) {
        auto* uses = static_cast<LwoUseList*>(l->point_blocks);
        for (int pt = 0; pt < l->npoints && !result; ++pt) {
            const LwoUseList& u = uses[pt];
            if (u.count < std::max(1, options->min_fan)) continue;
            for (int i = 0; i < u.count && !result; ++i) {
                const int p0 = u.polys[i];
                if (B.taken[size_t(p0)] || l->pols[p0].npoints < 3) continue;
                Cursor cur{options, 1, p0, -1};
                std::vector<SNode> fan{{u.corners[i], pt, p0}};
                const LwoPolygon& P = l->pols[p0];
                for (int k = 1; k < P.npoints; ++k) {
                    // The fan starts with the centre point and goes round the polygon from there:
                    // for a quad with the centre at corner 2 the corners are 2, 3, 0, 1.
                    const int c = (u.corners[i] + k) % P.npoints;
                    fan.push_back({c, P.points[c], p0});
                }
                int r = p0;
                for (;;) {
                    const int e = B.edge(pt, fan.back().point);
                    const int s = B.across(e, r);
                    // A restart (1) ends the fan too, since a fan has no place for a repeated
                    // edge. A full circle ends when join() refuses the start polygon; by then the
                    // first rim point has been added again, which closes the fan.
                    if (B.join(s, r, pt, fan.back().point, fan, cur) != 2) break;
                    const LwoPolygon& S = l->pols[s];
                    const int cs = corner_of(S, fan.back().point);
                    // Goes from the shared rim point round to the centre and adds the points
                    // between them, so a triangle gives one node and a quad two.
                    for (int k = 1; k < S.npoints; ++k) {
                        const int c = (cs + k) % S.npoints;
                        if (S.points[c] == pt) break;
                        fan.push_back({c, S.points[c], s});
                    }
                    r = s;
                }
                // A fan of n nodes holds n - 2 triangles, so min_fan 4 takes at least 6 nodes. A
                // rejected fan leaves its polygons unmarked for the strip pass.
                if (int(fan.size()) - 2 >= options->min_fan) result = keep_strip(obj, B.taken, fan, 1);
            }
        }
    }

    int strip_nodes = 0;
    for (int pi = 0; pi < l->npols && !result; ++pi) {
        const LwoPolygon& P = l->pols[pi];
        if (B.taken[size_t(pi)] || P.npoints < 3) continue;
        std::vector<SNode> best = B.build(pi, 0);
        if (options->flags_b & 1) {
            const int n = P.npoints;
            // Start corners worth trying besides 0. With an even count, opposite corners leave
            // through the same two sides, only reversed, so half are enough: 1 more for a quad, 2
            // for a hexagon. With an odd count they all differ: 2 more for a triangle, 4 for a
            // pentagon.
            const int alternatives = (n % 2) ? n - 1 : n / 2 - 1;
            for (int k = 1; k <= alternatives; ++k) {
                std::vector<SNode> s = B.build(pi, k % n);
                // Strictly longer, so on a tie the lowest start corner wins.
                if (s.size() > best.size()) best = std::move(s);
            }
        }
        strip_nodes += int(best.size());
        result = keep_strip(obj, B.taken, best, 0);
    }

    for (int pi = 0; pi < l->npols && !result; ++pi) {
        const LwoPolygon& P = l->pols[pi];
        if (B.taken[size_t(pi)] || P.npoints != 2) continue;
        std::vector<SNode> line{{0, P.points[0], pi}, {1, P.points[1], pi}};
        // Polygons in the current line; taken is not set until keep_strip(), so without this the
        // search would pick the same segment again.
        std::vector<uint8_t> in(size_t(l->npols), 0);
        in[size_t(pi)] = 1;
        auto extend = [&](bool at_end) {
            for (;;) {
                const int last = at_end ? line.back().point : line.front().point;
                // The end has met the beginning: the line is a loop, and the caller then skips the
                // extension at the front.
                if (at_end && last == line.front().point) {
                    LwoLogPrintf(obj, "LOOP LINE MESH\n");
                    return;
                }
                if (options->max_len > 0 && int(line.size()) + 1 > options->max_len) return;
                LwoUseList* u = uses_of(obj, last);
                int next = -1;
                for (int i = 0; u && i < u->count; ++i) {
                    const int q = u->polys[i];
                    if (in[size_t(q)] || B.taken[size_t(q)] || l->pols[q].npoints != 2 ||
                        l->pols[q].surf_index != P.surf_index)
                        continue;
                    next = q;
                    break;
                }
                if (next < 0) return;
                in[size_t(next)] = 1;
                const LwoPolygon& Q = l->pols[next];
                // Picks the corner away from the joint. If the line ends at point 5 and the
                // segment is {6, 5}, corner 0 is taken and the line goes on to 6.
                const int oc = Q.points[0] == last ? 1 : 0;
                const SNode nd{oc, Q.points[oc], next};
                if (at_end) line.push_back(nd);
                else line.insert(line.begin(), nd);
            }
        };
        extend(true);
        if (line.back().point != line.front().point) extend(false);
        result = keep_strip(obj, B.taken, line, 2);
    }

    for (int pi = 0; pi < l->npols && !result; ++pi) {
        const LwoPolygon& P = l->pols[pi];
        if (B.taken[size_t(pi)] || P.npoints != 1) continue;
        std::vector<SNode> pts;
        // Gathers the single points with the surface of pi from here to the end. Earlier ones are
        // taken by now, so starting at pi misses none.
        for (int q = pi; q < l->npols && !result; ++q) {
            const LwoPolygon& Q = l->pols[q];
            if (B.taken[size_t(q)] || Q.npoints != 1 || Q.surf_index != P.surf_index) continue;
            pts.push_back({0, Q.points[0], q});
            // Marked at once rather than on storing, so the flag is also set while the batch is
            // still open. With max_len 4, ten points become strips of 4, 4 and 2.
            B.taken[size_t(q)] = 1;
            if (options->max_len > 0 && int(pts.size()) >= options->max_len) {
                result = keep_strip(obj, B.taken, pts, 3);
                pts.clear();
            }
        }
        if (!pts.empty() && !result) result = keep_strip(obj, B.taken, pts, 3);
    }

    if (l->point_blocks) LwoUnlinkPointPolygons(obj);
    for (int i = 0; i < l->nstrips; ++i) {
        LwoStrip& s = l->strips[i];
        float tr = 0;
        if (LwoMaterial* m = s.surf_index >= 0 ? LwoGetMaterial(obj, s.surf_index) : nullptr) tr = m->transparency;
        const uint32_t t = uint32_t(int(tr * 255.0f + 0.5f)) & 0xFF;
        // Transparency in the top 8 bits, then 16 bits of surface and 8 of kind, so sorting puts
        // opaque strips first and groups them by surface. Transparency 0.5 gives 128, and with
        // surface 3 and kind 1 the key is 0x80000301. A surface of -1 becomes 0xFFFF and counts as
        // opaque.
        s.key = (t << 24) | ((uint32_t(s.surf_index) & 0xFFFF) << 8) | (uint32_t(s.kind) & 0xFF);
    }
    if (options->flags_a & 2) LwoSortStrips(obj);
    LwoLogPrintf(obj, "RESULT %d/%d/%d\n", l->npoints, strip_nodes, LwoGetCornerCount(obj));
    return result;
}
