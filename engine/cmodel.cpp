/*
 * Generates sphere, box and plane meshes and shares them between callers. Each Create function
 * first searches the registry for a model with the same colour, outward flag and four parameters,
 * and a hit only gains a reference. Otherwise the steps run in a fixed order: begin, buffers,
 * filling under lock, parts and finally finish, which links the model into the registry. Until
 * finish runs the model is in no list, which is why a buffer failure can destroy it as unlinked.
 * Draw then issues one indexed call per part from the shared buffers.
 */
#include "engine/cmodel.h"

#include <cmath>
#include <cstring>

#include "engine/c3d.h"
#include "engine/cbuffers.h"
#include "engine/ctex.h"
#include "engine/dlog.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "engine/vertex_formats.h"
#include "platform/d3d8.h"

namespace {
Registry g_model_registry;
constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kUsage = 0x208;  // write-only, dynamic
}  // namespace

void ModelListLink(CBase* head, CBase* tail, int kind) { RegistryLink<g_model_registry>(head, tail, kind); }

// Gives the Create functions access to CModel's private members, as its only friend.
struct ModelAccess {
    // The kind is not compared because the parameters already separate the shapes: a box has four
    // zeros, a plane has N then zeros, and a sphere has a positive second value.
    static CModel* find(const ColorF& c, uint8_t outward, const int32_t (&p)[4])
    {
        for (CBase* b = g_model_registry.tail; b; b = b->Prev()) {
            auto* m = static_cast<CModel*>(b);
            if (m->colour_.Equals(c) && m->outward_ == outward && std::memcmp(m->params_, p, sizeof p) == 0) return m;
        }
        return nullptr;
    }

    static CModel* begin(C3D* device, const ColorF& c, uint8_t outward, const int32_t (&p)[4], int32_t kind)
    {
        auto* m = new CModel();
        m->AddRef();
        m->SetDevice(device);
        m->colour_ = c;
        m->outward_ = outward;
        std::memcpy(m->params_, p, sizeof p);
        m->kind_ = kind;
        return m;
    }

    // Makes both buffers; false destroys the half-made model.
    static bool buffers(CModel* m, uint32_t vertices, uint32_t indices, uint32_t index_pool, uint32_t index_usage)
    {
        m->vb_ = CreateVerticesBuffer(m->GetDevice(), vertices, sizeof(MeshVertex), kFvfMesh, D3DPOOL_DEFAULT, kUsage);
        // Indices are attempted only once the vertices exist. Whichever buffer was made is
        // released by the destructor.
        if (m->vb_) m->ib_ = CreateIndicesBuffer(m->GetDevice(), indices, index_pool, index_usage);
        if (!m->vb_ || !m->ib_) {
            DestroyUnlinked(m);
            return false;
        }
        return true;
    }

    static void finish(CModel* m, const char* kind)
    {
        m->Link(&g_model_registry.head, &g_model_registry.tail);
        m->SetRegistryCallback(&ModelListLink);
        LogPrintf("---- Create Model[%s] (0x%08x) [0x%08x]\n", kind, LogAddr(m), LogAddr(m->GetDevice()));
    }

    static void parts(CModel* m, int n)
    {
        m->part_count_ = n;
        m->parts_ = new ModelPart[size_t(n)];
    }

    static MeshVertex* lock(CModel* m)
    {
        void* p = nullptr;
        // D3DLOCK_NOOVERWRITE promises not to touch vertices a pending draw is using, which holds
        // here because the buffer has just been made and never drawn.
        return m->vb_->Lock(&p, D3DLOCK_NOOVERWRITE) == 0 ? static_cast<MeshVertex*>(p) : nullptr;
    }
    static uint16_t* lock_ib(CModel* m)
    {
        void* p = nullptr;
        return m->ib_->Lock(&p, 0) == 0 ? static_cast<uint16_t*>(p) : nullptr;
    }
    static void set_part(CModel* m, int i, const ModelPart& part) { m->parts_[i] = part; }
    static void set_textures(CModel* m, CTex* const* t)
    {
        // Six slots match the six box parts, since Draw indexes this array by part number. A null
        // argument gives six null entries, so the faces are drawn without setting a texture.
        m->part_textures_ = new CTex*[6];
        for (int i = 0; i < 6; ++i) m->part_textures_[i] = t ? t[i] : nullptr;
    }
};

// Also runs for half-made models, whose missing buffers and arrays are still null. Textures are
// not released because the model took no reference to them.
CModel::~CModel()
{
    SafeRelease(vb_);
    SafeRelease(ib_);
    delete[] parts_;
    delete[] part_textures_;
    LogPrintf("---- Release Model (0x%08x)\n", LogAddr(this));
}

int CModel::Draw()
{
    C3D* d = GetDevice();
    if (!d || !vb_ || !ib_) return -1;
    int r = 0;
    for (int i = 0; i < part_count_; ++i) {
        CTex* t = part_textures_ ? part_textures_[i] : nullptr;
        if (t) t->Set(0);
        const ModelPart& p = parts_[i];
        // Results are combined with OR, so a failing part makes the return value non-zero while
        // the remaining parts are still drawn.
        r |= d->DrawIndexed(vb_->GetBuffer(), sizeof(MeshVertex), vb_->GetCount(), ib_->GetBuffer(), uint32_t(p.type),
                            uint32_t(p.count), uint32_t(p.base), uint32_t(p.start));
        if (t) t->Unset(0);
    }
    return r;
}

CModel* CreateSphereModel(C3D* device, int32_t L, int32_t M, const ColorF& colour, uint8_t outward, int32_t lsteps,
                          int32_t msteps)
{
    if (!device || L <= 0 || M <= 0) return nullptr;
    // The step counts enter the key as passed, before defaults are applied, so 0 and an explicit
    // full count make separate models.
    const int32_t p[4] = {L, M, lsteps, msteps};
    if (CModel* m = ModelAccess::find(colour, outward, p)) {
        const int n = m->AddRef();
        LogPrintf("---- Referred Model[Sphere][%d] (0x%08x) [0x%08x]\n", n, LogAddr(m), LogAddr(device));
        return m;
    }
    // L and M set the angle of one step, while A and B set how many steps are built. With M = 8
    // and msteps = 4, latitude runs from -90 degrees to 0, giving half a sphere.
    const int A = lsteps > 0 ? lsteps : L;
    const int B = msteps > 0 ? msteps : M;
    CModel* m = ModelAccess::begin(device, colour, outward, p, MODEL_SPHERE);
    // Each ring repeats its first vertex at the end, and each grid cell takes six indices. L = 16,
    // M = 8 with all steps gives 9 × 17 = 153 vertices and 768 indices.
    const uint32_t nv = uint32_t((B + 1) * (A + 1));
    if (!ModelAccess::buffers(m, nv, uint32_t(B * A * 6), D3DPOOL_MANAGED, 0)) return nullptr;
    // Negating all three coordinates turns the surface inside out, so the same index order faces
    // inwards. It also moves a partial sphere to the other side: the lower half becomes an upper
    // dome.
    const float s = outward ? 1.0f : -1.0f;
    const uint32_t argb = colour.ToArgb();
    if (MeshVertex* v = ModelAccess::lock(m)) {
        for (int i = 0; i <= B; ++i)
            for (int j = 0; j <= A; ++j) {
                MeshVertex& x = v[i * (A + 1) + j];
                std::memset(&x, 0, sizeof x);
                const float phi = float(i) * kPi / float(M) - kPi / 2;
                const float lam = float(j) * 2 * kPi / float(L);
                x.x = s * std::cos(lam) * std::cos(phi);
                x.y = s * std::sin(phi);
                x.z = s * std::sin(lam) * std::cos(phi);
                Vector3 n{x.x, x.y, x.z}, nn;
                n.Normalize(&nn);
                x.nx = nn.x;
                x.ny = nn.y;
                x.nz = nn.z;
                // The texture is laid out as a disc: row 0 has cos(psi) = 0 and lands on the
                // centre (0.5, 0.5), while row B lies on the circle of radius 0.5. Dividing by B,
                // not M, lets a partial sphere use the whole disc.
                const float psi = kPi / 2 - float(i) * kPi / (2 * float(B));
                const float alpha = 2 * kPi - float(j) * 2 * kPi / float(A);
                x.u1 = x.u2 = 0.5f - 0.5f * std::cos(alpha) * std::cos(psi);
                x.v1 = x.v2 = 0.5f - 0.5f * std::sin(alpha) * std::cos(psi);
                x.color = argb;
            }
        m->GetVertices()->Unlock();
    }
    if (uint16_t* ix = ModelAccess::lock_ib(m)) {
        BuildGridIndices(ix, B, A);
        m->GetIndices()->Unlock();
    }
    ModelAccess::parts(m, 1);
    ModelAccess::set_part(m, 0, ModelPart{0, int32_t(nv), 0, B * A * 2, int32_t(D3DPT_TRIANGLELIST)});
    ModelAccess::finish(m, "Sphere");
    return m;
}

CModel* CreateBoxModel(C3D* device, const ColorF& colour, uint8_t outward, CTex* const* textures)
{
    if (!device) return nullptr;
    // All zeros is the box's key, as its size is fixed; only colour and the outward flag tell
    // boxes apart.
    const int32_t p[4] = {0, 0, 0, 0};
    if (CModel* m = ModelAccess::find(colour, outward, p)) {
        const int n = m->AddRef();
        LogPrintf("---- Referred Model[Box][%d] (0x%08x) [0x%08x]\n", n, LogAddr(m), LogAddr(device));
        return m;
    }
    CModel* m = ModelAccess::begin(device, colour, outward, p, MODEL_BOX);
    // Corners are not shared between faces, because each face needs its own texture coordinates: 6
    // × 4 vertices and 6 × 6 indices.
    if (!ModelAccess::buffers(m, 24, 36, D3DPOOL_DEFAULT, kUsage)) return nullptr;
    static const float corner[8][3] = {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1},
                                       {-1, -1, 1},  {-1, 1, 1},  {1, 1, 1},  {1, -1, 1}};
    // Each row picks the four corners of one face in order around its edge, so the uv table can be
    // applied by position k.
    static const int face[6][4] = {{0, 1, 2, 3}, {4, 5, 1, 0}, {7, 6, 5, 4}, {3, 2, 6, 7}, {1, 5, 6, 2}, {4, 0, 3, 7}};
    static const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    const float s = outward ? 1.0f : -1.0f;
    if (MeshVertex* v = ModelAccess::lock(m)) {
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k) {
                MeshVertex& x = v[f * 4 + k];
                std::memset(&x, 0, sizeof x);
                const float* c = corner[face[f][k]];
                x.x = c[0] * s;
                x.y = c[1] * s;
                x.z = c[2] * s;
                x.color = colour.ToArgb();
                x.u1 = x.u2 = uv[k][0];
                x.v1 = x.v2 = uv[k][1];
            }
        m->GetVertices()->Unlock();
    }
    if (uint16_t* ix = ModelAccess::lock_ib(m)) {
        for (int f = 0; f < 6; ++f) {
            const uint16_t b = uint16_t(4 * f);
            // Two triangles share the diagonal from b to b + 2. Face 2 has b = 8 and gives 8, 11,
            // 10 and 10, 9, 8.
            const uint16_t t[6] = {b, uint16_t(b + 3), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), b};
            std::memcpy(ix + 6 * f, t, sizeof t);
        }
        m->GetIndices()->Unlock();
    }
    ModelAccess::parts(m, 6);
    for (int f = 0; f < 6; ++f)
        ModelAccess::set_part(m, f, ModelPart{0, 24, 6 * f, 2, int32_t(D3DPT_TRIANGLELIST)});
    ModelAccess::set_textures(m, textures);
    ModelAccess::finish(m, "Box");
    return m;
}

CModel* CreatePlaneModel(C3D* device, int32_t N, const ColorF& colour)
{
    if (!device || N <= 0) return nullptr;
    const int32_t p[4] = {N, 0, 0, 0};
    if (CModel* m = ModelAccess::find(colour, 0, p)) {
        m->AddRef();
        return m;
    }
    CModel* m = ModelAccess::begin(device, colour, 0, p, MODEL_PLANE);
    const uint32_t nv = uint32_t((N + 1) * (N + 1));
    if (!ModelAccess::buffers(m, nv, uint32_t(N * N * 6), D3DPOOL_MANAGED, 0)) return nullptr;
    if (MeshVertex* v = ModelAccess::lock(m)) {
        for (int i = 0; i <= N; ++i)
            for (int j = 0; j <= N; ++j) {
                MeshVertex& x = v[i * (N + 1) + j];
                std::memset(&x, 0, sizeof x);
                // The grid covers -1 to 1 in x and z at height 0. With N = 4, i = 1 gives x = -0.5
                // and u = 0.75.
                x.x = float(i) * 2.0f / float(N) - 1.0f;
                x.z = 1.0f - float(j) * 2.0f / float(N);
                x.ny = 1.0f;
                x.color = colour.ToArgb();
                x.u1 = x.u2 = 1.0f - float(i) / float(N);
                x.v1 = x.v2 = 1.0f - float(j) / float(N);
                // Random weights drive the effect shaders.
                for (size_t k = 0; k < sizeof x.weight / sizeof x.weight[0]; k++) x.weight[k] = RandUnit();
            }
        m->GetVertices()->Unlock();
    }
    if (uint16_t* ix = ModelAccess::lock_ib(m)) {
        BuildGridIndices(ix, N, N);
        m->GetIndices()->Unlock();
    }
    ModelAccess::parts(m, 1);
    // The count is in triangles, two per cell, not in indices.
    ModelAccess::set_part(m, 0, ModelPart{0, int32_t(nv), 0, N * N * 2, int32_t(D3DPT_TRIANGLELIST)});
    ModelAccess::finish(m, "Plane");
    return m;
}
