// The 3D object record: creation by kind, placement, textures and accessors.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/cmodel.h"
#include "engine/ctex.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/datapath.h"
#include "lwobject/lwo_model.h"
#include "lwobject/lws_scene.h"
#include "lwobject/clwo.h"
#include "view3d/d3obj.h"
#include "view3d/d3obj_state.h"

d3obj_ext::d3obj_ext()
{
    for (auto& m : action) m.SetIdentity();
}

d3obj_ext::~d3obj_ext() { free_bombs(); }

void d3obj_ext::free_bombs()
{
    for (auto*& b : bombs) {
        delete b;
        b = nullptr;
    }
}

const char* d3obj::kind_name(int kind)
{
    static const char* const names[] = {"lwo",       "omo",        "plane",    "box",  "column", "sphere",
                                        "prm_plane", "prm_circle", "prm_line", "weat", "eff",    "prm2"};
    return kind >= 1 && kind <= 12 ? names[kind - 1] : "?";
}

CTex* d3obj::load_one(const char* name, uint32_t colour_key) const
{
    // A null name leaves an empty slot, so slot numbers still match the caller's list.
    return name ? load_tex(name, colour_key, flags, D3DPOOL_MANAGED) : nullptr;
}

void d3obj::free_textures()
{
    for (int i = 0; i < tex_count; ++i) SafeRelease(textures[i]);
    delete[] textures;
    textures = nullptr;
    tex_count = 0;
}

// Mode 1: t1 and t2 (two when both are given, else one); mode 3: count names of the list.
void d3obj::load_textures(int mode, const char* t1, const char* t2, const char* const* list, int count,
                          uint32_t colour_key)
{
    // Overwrites the texture array without releasing it, so the caller must have freed the old
    // one. Modes other than 1 and 3 load nothing here.
    if (mode == 1) {
        const char* names[2] = {t1, t2};
        int n = t1 && t2 ? 2 : 1;
        if (!t1) names[0] = t2;
        textures = new CTex*[n]();
        tex_count = n;
        for (int i = 0; i < n; ++i) textures[i] = load_one(names[i], colour_key);
    } else if (mode == 3 && list && count > 0) {
        textures = new CTex*[count]();
        tex_count = count;
        for (int i = 0; i < count; ++i) textures[i] = load_one(list[i], colour_key);
    }
}

d3obj::d3obj(int layer_, int kind_, const char* path, float scale_, int tex_mode_, const char* tex1,
             const char* tex2, const char* const* tex_list, uint32_t colour_key, float p9, float p10, float p11,
             float p12, float p13, int shader_, float r, float g, float b, float a, uint32_t flags_, int model_class_)
{
    world.SetIdentity();
    for (auto& h : history) h.Zero();
    // A refused object still exists but is inert: kind 0 has no model and link turns layer 0 away.
    // Layer 0 may also be asked for directly, for an object that must stay out of the lists.
    if (kind_ < 1 || kind_ > 12 || layer_ < 0 || layer_ >= D3OBJ_LAYERS || layer_ == D3OBJ_PICK_LAYER) {
        LogPrintf("!d3obj: kind %d layer %d refused\n", kind_, layer_);
        kind_ = 0;
        layer_ = 0;
    }
    scale = scale_;
    model_class = model_class_;
    tex_mode = tex_mode_;
    shader = shader_;
    colour.Set(r, g, b, a);
    layer = layer_;
    flags = flags_;
    kind = kind_;
    // Only noted here. The object enters the lists through link_new, at its first set_matrix or
    // set_line.
    if (flags & D3F_PICKABLE) link_state |= D3L_WANTS_PICK;
    C3D* dev = get_main_device();
    const bool own = !(flags & D3F_SHARED);
    // A shared object takes another's model later and never releases it.
    if (!own && kind >= 1 && kind <= 6) link_state |= D3L_NO_MODEL;
    switch (kind) {
    case D3OBJ_LWO:
    case D3OBJ_OMO: {
        if (!own) {
            link_state |= D3L_NO_MODEL;
        } else if (path) {
            // The path is an argument and not the format itself, so a percent sign in it is kept
            // as it is.
            DataPath full("%s", path);
            CLwo* m = nullptr;
            if (full.get() && d3obj_file_present(full.get()))
                m = kind == D3OBJ_LWO ? CreateLwoModel(dev, full.get())
                                      : CreateOmoModel(dev, full.get(), (flags & D3F_SHARE_FILE) ? 1 : 0);
            model = m;
            if (m) {
                if (kind == D3OBJ_OMO) m->CreateMatList(&matlist);
                extent = m->GetPlacement(&bbox_max, &bbox_min, -1);
            }
        }
        ext = new d3obj_ext;
        set_motion(nullptr, 0, 0.0f, 0);
        break;
    }
    case D3OBJ_PLANE:
        bbox_max.Set(1, 0, 1);
        bbox_min.Set(-1, 0, -1);
        if (own) model = CreatePlaneModel(dev, static_cast<int>(p9), colour);
        // Zero means no billboard; otherwise the stored value is one less, so p10 = 1 gives 0 and
        // p10 = 2 gives 1.
        if (p10 != 0.0f) {
            flags |= D3F_BILLBOARD;
            billboard = static_cast<uint8_t>(static_cast<int>(p10) - 1);
        }
        if (tex1 || tex2 || tex_list) load_textures(tex_mode, tex1, tex2, tex_list, static_cast<int>(p11), colour_key);
        break;
    case D3OBJ_BOX:
        bbox_max.Set(1, 1, 1);
        bbox_min.Set(-1, -1, -1);
        // Loaded before the model because CreateBoxModel is handed the array. tex_list must have
        // six entries; null ones leave empty slots.
        if (tex_list) {
            textures = new CTex*[6]();
            tex_count = 6;
            for (int i = 0; i < 6; ++i) textures[i] = load_one(tex_list[i], colour_key);
        }
        if (own) model = CreateBoxModel(dev, colour, p13 == 1.0f ? 1 : 0, textures);
        break;
    case D3OBJ_COLUMN:
        bbox_max.Set(1, 1, 1);
        bbox_min.Set(-1, -1, -1);
        break;
    case D3OBJ_SPHERE:
        bbox_max.Set(1, 1, 1);
        bbox_min.Set(-1, -1, -1);
        if (own)
            model = CreateSphereModel(dev, static_cast<int>(p9), static_cast<int>(p10), colour, p13 == 1.0f ? 1 : 0,
                                      static_cast<int>(p11), static_cast<int>(p12));
        if (tex1) {
            textures = new CTex*[1]();
            tex_count = 1;
            textures[0] = load_one(tex1, colour_key);
        }
        break;
    // The constructor sets D3L_NO_MODEL just for kinds 1 to 6, so a shared object of these kinds
    // still owns its record and the destructor deletes it.
    case D3OBJ_PRM_PLANE:
    case D3OBJ_PRM_CIRCLE:
    case D3OBJ_PRM2: {
        bbox_max.Set(1, 0, 1);
        bbox_min.Set(-1, 0, -1);
        auto* p = new d3obj_prm;
        p->outline = static_cast<uint8_t>(static_cast<int>(p9));
        p->arc_start = p11;
        p->arc_end = p12;
        model = p;
        if (p10 != 0.0f) {
            flags |= D3F_BILLBOARD;
            billboard = static_cast<uint8_t>(static_cast<int>(p10) - 1);
        }
        if ((tex_mode == 1 && tex1) || (tex_mode == 3 && tex_list))
            load_textures(tex_mode, tex1, tex2, tex_list, static_cast<int>(p11), colour_key);
        break;
    }
    case D3OBJ_PRM_LINE:
        model = new d3obj_prm;
        break;
    case D3OBJ_EFF:
        ext = new d3obj_ext;
        ext->effect_kind = static_cast<int>(p9);
        for (int i = 0; i < 10; ++i) {
            ext->times[i] = time_sec(0) + p11;
            ext->values[i] = p10;
        }
        ext->sound = static_cast<int>(p12);
        break;
    default:
        break;
    }
    // Replaces the object's textures with a single one, named by the model's path with "b.bmp"
    // appended. A shared object has no model yet and is passed over; a name too long for the
    // buffer is cut off.
    if ((flags & D3F_MODEL_BMP) && (kind == D3OBJ_LWO || kind == D3OBJ_OMO) && model) {
        char name[300];
        std::snprintf(name, sizeof name, "%sb.bmp", static_cast<CLwo*>(model)->GetFullPath());
        free_textures();
        textures = new CTex*[1]();
        tex_count = 1;
        textures[0] = load_one(name, 0);
    }
}

d3obj::~d3obj()
{
    // Both lists are left first, while layer and link_state are intact; a list that kept this
    // object would lead into freed memory. An object in neither list passes through unchanged.
    unlink(this, 1);
    unlink(this, 0);
    free_textures();
    delete ext;
    ext = nullptr;
    // Textures and ext belong to the object even when its model is borrowed, so they are released
    // before this return.
    if (link_state & D3L_NO_MODEL) {
        model = nullptr;
        return;
    }
    // model is an untyped pointer, so kind alone decides how it is released; a kind changed after
    // construction would release it as the wrong type.
    switch (kind) {
    case D3OBJ_LWO:
    case D3OBJ_OMO:
        SafeRelease(matlist);
        if (model) static_cast<CLwo*>(model)->Release();
        break;
    case D3OBJ_PLANE:
    case D3OBJ_BOX:
    case D3OBJ_COLUMN:
    case D3OBJ_SPHERE:
        if (model) static_cast<CModel*>(model)->Release();
        break;
    case D3OBJ_PRM_PLANE:
    case D3OBJ_PRM_CIRCLE:
    case D3OBJ_PRM_LINE:
    case D3OBJ_PRM2:
        delete static_cast<d3obj_prm*>(model);
        break;
    default:
        break;
    }
    model = nullptr;
}

namespace {
// Links the object once. Later calls find the link bits set and leave its place alone, so a moved
// object gets its new place in the order from zsort.
void link_new(d3obj* o)
{
    if (o->layer == 0) return;
    if (!(o->link_state & D3L_IN_LAYER)) d3obj::link(o, 0);
    if ((o->link_state & D3L_WANTS_PICK) && !(o->link_state & D3L_IN_PICK)) d3obj::link(o, 1);
}
}  // namespace

void d3obj::set_matrix(const Matrix& m)
{
    if (model_class != 0) {
        // Runs from the old end down, so nothing is overwritten before it is copied. After calls
        // with A, B and C the history starts with B, A, identity.
        for (int i = 4; i > 0; --i) history[i] = history[i - 1];
        history[0] = world;
    }
    world = m;
    // Must follow the assignment, since link sorts the object in by the depth of world.
    link_new(this);
}

Matrix* d3obj::get_matrix(Matrix* out) const
{
    *out = world;
    return out;
}

void d3obj::set_line(float x1, float y1, float z1, float x2, float y2, float z2)
{
    if ((kind != D3OBJ_PRM_LINE && kind != D3OBJ_PRM2) || !model) return;
    auto* p = static_cast<d3obj_prm*>(model);
    p->p1.Set(x1, y1, z1);
    p->p2.Set(x2, y2, z2);
    // A line can be placed without a matrix, so this call links it as well; its depth still comes
    // from world, not from the end points.
    link_new(this);
}

void d3obj::set_map_pos(float x, float y)
{
    // An unchanged position is ignored; otherwise map_prev would become equal to map_pos and
    // map_heading would lose the last direction of travel.
    if (x == map_pos[0] && y == map_pos[1]) return;
    map_prev[0] = map_pos[0];
    map_prev[1] = map_pos[1];
    map_pos[0] = x;
    map_pos[1] = y;
}

// Angle of the last move from the +z axis, with its sign reversed. A move from (0, 0) to (1, 0)
// gives the vector (1, 0, 0), for which vec_to_rot sets x to pi/2, so the result is -pi/2.
float d3obj::map_heading() const
{
    Vector3 r;
    vec_to_rot(&r, Vector3{map_pos[0] - map_prev[0], 0.0f, map_pos[1] - map_prev[1]});
    return -r.x;
}

CTex* d3obj::get_texture(int i) const { return textures && i >= 0 && i < tex_count ? textures[i] : nullptr; }

// For the prm kinds model points to a d3obj_prm, so callers get null instead of a pointer of
// another type.
void* d3obj::get_model() const { return kind >= 1 && kind <= 6 ? model : nullptr; }

namespace {
d3obj_prm* prm_of(const d3obj* o)
{
    switch (o->kind) {
    case D3OBJ_PRM_PLANE:
    case D3OBJ_PRM_CIRCLE:
    case D3OBJ_PRM_LINE:
    case D3OBJ_PRM2:
        return static_cast<d3obj_prm*>(o->model);
    default:
        return nullptr;
    }
}
}  // namespace

void d3obj::set_prm_uv(float u1, float v1, float u2, float v2)
{
    if (d3obj_prm* p = prm_of(this)) {
        p->uv[0] = u1, p->uv[1] = v1, p->uv[2] = u2, p->uv[3] = v2;
    }
}

void d3obj::set_prm_scale(float sx, float sz)
{
    if (d3obj_prm* p = prm_of(this)) p->size[0] = sx, p->size[1] = sz;
}

void d3obj::get_bbox(Vector3* max, Vector3* min) const
{
    Vector3 hi = bbox_max, lo = bbox_min;
    // The corners follow the size of the plane: 2 by 3 turns (1, 0, 1) into (2, 0, 3). The
    // object's scale is not included; pick_hit applies it through the world matrix.
    if (kind == D3OBJ_PRM_PLANE) {
        if (const d3obj_prm* p = prm_of(this)) {
            hi.Set(hi.x * p->size[0], 0, hi.z * p->size[1]);
            lo.Set(lo.x * p->size[0], 0, lo.z * p->size[1]);
        }
    }
    if (max) *max = hi;
    if (min) *min = lo;
}

void d3obj::set_texture_list(int mode, const char* const* names, int count, uint32_t colour_key)
{
    free_textures();
    if (!names) return;
    tex_mode = mode;
    if (mode == 1) {
        // Every count other than 1 reads names[1], so the list needs two entries then.
        load_textures(1, names[0], count == 1 ? nullptr : names[1], nullptr, 0, colour_key);
    } else if (mode == 3) {
        // A negative count loads nothing.
        load_textures(3, nullptr, nullptr, names, count, colour_key);
    } else if (count > 0) {
        textures = new CTex*[count]();
        tex_count = count;
        for (int i = 0; i < count; ++i) textures[i] = load_one(names[i], colour_key);
    }
}

void d3obj::share_model(const d3obj* other)
{
    if (!other || !(link_state & D3L_NO_MODEL) || other->kind != kind || kind < 1 || kind > 6) return;
    // Copies the pointer alone and takes no reference, so other must keep its model alive while it
    // is used here. Box, extent and matlist are not copied.
    model = other->model;
}

void d3obj::set_arms_pos(uint32_t variant, const Vector3* points)
{
    if (!ext || !points) return;
    // Variant 1 fills mount_a and any other value mount_b, while the bits add up in mount_flags.
    // points must cover the full size of mount_a in both cases.
    ext->mount_flags |= variant;
    std::memcpy(variant == 1 ? ext->mount_a : ext->mount_b, points, sizeof ext->mount_a);
}

void d3obj::log_leftover() const
{
    if (kind == D3OBJ_LWO || kind == D3OBJ_OMO) {
        const char* path = model ? static_cast<CLwo*>(model)->GetFullPath() : "";
        LogPrintf("%s:%s %d %d\n", kind_name(kind), path ? path : "", layer, model_class);
    } else {
        LogPrintf("%s:%d %d\n", kind_name(kind), layer, model_class);
    }
}

namespace {
// Signed angle in radians between the b axis and (a, b): (1, 1) gives about 0.785, or -0.785 when
// sign_of is negative. A zero vector gives 0.
float angle_of(float a, float b, float sign_of)
{
    float root = std::sqrt(a * a + b * b);
    if (root == 0.0f) return 0.0f;
    float c = b / root;
    // Rounding can push the quotient just past 1, where acos returns NaN.
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    float r = std::acos(c);
    return sign_of < 0.0f ? -r : r;
}
}  // namespace

// Measures three separate plane angles: x from z towards x, y from z towards y, z from y towards
// x. They are not Euler angles to be applied one after another. Direction (1, 0, 0) gives x =
// pi/2, y = 0 and z = pi/2.
Vector3* vec_to_rot(Vector3* out, const Vector3& dir)
{
    Vector3 n;
    dir.Normalize(&n);
    out->x = angle_of(n.x, n.z, n.x);
    out->y = angle_of(n.y, n.z, n.y);
    out->z = angle_of(n.x, n.y, n.x);
    return out;
}

Vector3* mat_to_rot(Vector3* out, const Matrix& m)
{
    Matrix r = m;
    // Without its translation the matrix only turns the forward vector (0, 0, 1). Roll about that
    // vector cannot show in the result: a pure turn about z gives zeros.
    r._41 = r._42 = r._43 = 0.0f;
    if (r.IsIdentity()) return &out->Clear();
    Vector3 z{0, 0, 1}, t, n;
    z.TransformCoord(&t, r);
    t.Normalize(&n);
    return vec_to_rot(out, n);
}
