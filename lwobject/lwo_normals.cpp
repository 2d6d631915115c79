// Vertex normals: per point, or per corner smoothed within the surface's smoothing angle.
#include <cmath>
#include <cstring>

#include "lwobject/lwo_geom.h"
#include "lwobject/lwo_geom_util.h"

using namespace lwo_geom;

namespace {

bool is_zero(const double* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

double angle_between(const double* a, const double* b)
{
    if (is_zero(a) || is_zero(b))
        return 0.0;
    const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    if (d > 1.0) return 0.0;
    if (d < -1.0) return M_PI;
    return std::acos(d);
}

void normalise(double* v)
{
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > LWO_EPS)
        for (int k = 0; k < 3; ++k) v[k] /= len;
    else
        v[0] = v[1] = v[2] = 0;
}

bool near(const LwoNormal& n, const double* v)
{
    const double dx = n.x - v[0], dy = n.y - v[1], dz = n.z - v[2];
    return dx * dx + dy * dy + dz * dz < LWO_EPS2;
}

// Gives every polygon an index array of -1; false when memory runs out.
bool reset_indices(LwoLayer* l)
{
    for (int i = 0; i < l->npols; ++i) {
        LwoPolygon& p = l->pols[i];
        std::free(p.normals);
        p.normals = new_indices(p.npoints);
        if (!p.normals) return false;
    }
    return true;
}

int add(LwoObject* obj, int point, const double* v, int flags)
{
    return (flags & 4) ? LwoFindOrAddNormal(obj, point, v) : LwoAddNormal(obj, v);
}

}  // namespace

int LwoGetNormalCount(LwoObject* obj) { return obj->layer ? obj->layer->nnormals : 0; }

int LwoAddNormal(LwoObject* obj, const double* v)
{
    LwoLayer* l = obj->layer;
    if (!l) return -1;
    if (!grow(l->normals, l->capnormals, l->nnormals + 1, LWO_GROW)) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return -1;
    }
    l->normals[l->nnormals] = LwoNormal{v[0], v[1], v[2]};
    return l->nnormals++;
}

int LwoFindOrAddNormal(LwoObject* obj, int point, const double* v)
{
    LwoLayer* l = obj->layer;
    if (!l) return -1;
    auto check = [&](const LwoPolygon& p, int c) {
        if (!p.normals || p.points[c] != point) return -1;
        const int n = p.normals[c];
        return (n >= 0 && n < l->nnormals && near(l->normals[n], v)) ? n : -1;
    };
    if (LwoUseList* u = uses_of(obj, point)) {
        for (int i = 0; i < u->count; ++i)
            if (int n = check(l->pols[u->polys[i]], u->corners[i]); n >= 0) return n;
    } else {
        for (int i = 0; i < l->npols; ++i)
            for (int c = 0; c < l->pols[i].npoints; ++c)
                if (int n = check(l->pols[i], c); n >= 0) return n;
    }
    return LwoAddNormal(obj, v);
}

LwoNormal* LwoGetNormal(LwoObject* obj, int index)
{
    LwoLayer* l = obj->layer;
    if (!l || index < 0 || index >= l->nnormals) return nullptr;
    return &l->normals[index];
}

int LwoFreeNormals(LwoObject* obj)
{
    LwoLayer* l = obj->layer;
    if (!l) return 0;
    std::free(l->normals);
    l->normals = nullptr;
    l->nnormals = l->capnormals = 0;
    for (int i = 0; i < l->npols; ++i) {
        std::free(l->pols[i].normals);
        l->pols[i].normals = nullptr;
    }
    return 0;
}

int LwoMakeNormals(LwoObject* obj, int flags)
{
    LwoLayer* l = obj->layer;
    if (!l) return LwoSetError(obj, LWO_ERR_DATABASE);
    LwoFreeNormals(obj);
    if (l->npoints == 0 || l->npols == 0) return obj->error;
    if (int e = LwoLinkPointPolygons(obj)) return e;
    if (!reset_indices(l)) {
        LwoUnlinkPointPolygons(obj);
        return LwoSetError(obj, LWO_ERR_MEMORY);
    }
    auto* uses = static_cast<LwoUseList*>(l->point_blocks);

    if (flags & 2) {
        for (int pt = 0; pt < l->npoints; ++pt) {
            double sum[3] = {0, 0, 0};
            int k = 0;
            for (int i = 0; i < uses[pt].count; ++i) {
                double n[3];
                LwoGetPolygonNormal(obj, uses[pt].polys[i], n);
                if (is_zero(n)) continue;
                for (int c = 0; c < 3; ++c) sum[c] += n[c];
                ++k;
            }
            if (k)
                for (double& c : sum) c /= k;
            normalise(sum);
            LwoAddNormal(obj, sum);
        }
        for (int i = 0; i < l->npols; ++i)
            for (int c = 0; c < l->pols[i].npoints; ++c) l->pols[i].normals[c] = l->pols[i].points[c];
        LwoUnlinkPointPolygons(obj);
        return obj->error;
    }

    for (int pi = 0; pi < l->npols; ++pi) {
        LwoPolygon* p = &l->pols[pi];
        if (p->npoints == 0) continue;
        LwoMaterial* m = LwoPolygonMaterial(obj, p);
        p = &l->pols[pi];
        if (!m || !(m->flags & LWO_MAT_SMOOTH)) {
            const int n = add(obj, p->points[0], p->normal, flags);
            for (int c = 0; c < p->npoints; ++c) p->normals[c] = n;
            continue;
        }
        for (int c = 0; c < p->npoints; ++c) {
            if (p->normals[c] != -1) continue;
            const int pt = p->points[c];
            if (pt < 0 || pt >= l->npoints) continue;
            const LwoUseList& u = uses[pt];
            double sum[3] = {p->normal[0], p->normal[1], p->normal[2]};
            int k = 1;
            for (int i = 0; i < u.count; ++i) {
                const LwoPolygon& q = l->pols[u.polys[i]];
                if (u.polys[i] == pi) continue;
                if ((flags & 1) || angle_between(q.normal, p->normal) < double(m->smooth_angle)) {
                    for (int j = 0; j < 3; ++j) sum[j] += q.normal[j];
                    ++k;
                }
            }
            for (double& v : sum) v /= k;
            normalise(sum);
            const int n = add(obj, pt, sum, flags);
            p->normals[c] = n;
            if (k == u.count)
                for (int i = 0; i < u.count; ++i) {
                    if (u.polys[i] == pi) continue;
                    LwoPolygon& q = l->pols[u.polys[i]];
                    if (q.normals && q.points[u.corners[i]] == pt) q.normals[u.corners[i]] = n;
                }
        }
    }
    LwoUnlinkPointPolygons(obj);
    return obj->error;
}
