/*
 * Loads weapon models with their mount points and draws one as a moving preview inside a rectangle
 * of the screen. arms_load turns type and number into a file path, builds the d3obj and fills its
 * mount points through arms_find. An arms_view holds one model, camera and light, creates them
 * lazily in draw and drops them when another weapon is asked for. Every view links itself into
 * g_views, which lets arms_view_release_all reach them all. Drawing goes through settings shared
 * by every d3obj, so draw saves and restores those it replaces.
 */
#include "view3d/arms_view.h"

#include <cmath>
#include <cstdio>

#include "engine/c3d.h"
#include "engine/ccam.h"
#include "engine/clight.h"
#include "engine/config.h"
#include "engine/datapath.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "view3d/arms_dat.h"
#include "view3d/d3obj.h"

namespace {

constexpr float kPi = 3.14159265f;

// Both submarine types share one letter and so the same model files. 0 means the type has no
// letter; bombs are among these, as arms_model_path names them separately.
char letter_of(int type)
{
    switch (type) {
    case WEAPON_SHIP: return 's';
    case WEAPON_AIRCRAFT: return 'a';
    case WEAPON_LAND: return 'm';
    case WEAPON_SUB:
    case WEAPON_SUB_MOORED: return 'd';
    default: return 0;
    }
}

Registry g_views;

}  // namespace

bool arms_model_path(int type, int number, char* out, size_t size)
{
    // Emptied first, so a refusal leaves an empty string. Aircraft 7 gives arms/a007.omo and bomb
    // 5 gives arms/bomb05.omo.
    if (size) out[0] = 0;
    if (type == WEAPON_BOMB) {
        if (number < 0 || number > 99) return false;
        std::snprintf(out, size, "arms/%s%02d.omo", "bomb", number);
        return true;
    }
    const char l = letter_of(type);
    if (!l || number < 0 || number > 999) return false;
    std::snprintf(out, size, "arms/%c%03d.omo", l, number);
    return true;
}

int arms_model_class(int type, int number)
{
    switch (type) {
    case WEAPON_SHIP: return 1;
    case WEAPON_AIRCRAFT: return 4;
    // Land units 3, 7, 11, 15 and 19 form a class of their own; any other number gives 2.
    case WEAPON_LAND: return number == 3 || number == 7 || number == 11 || number == 15 || number == 19 ? 3 : 2;
    case WEAPON_SUB: return 5;
    case WEAPON_SUB_MOORED: return 1;
    default: return 0;
    }
}

d3obj* arms_load(int type, int number, float scale, uint32_t flags, bool preview)
{
    char path[32];
    if (!arms_model_path(type, number, path, sizeof path)) {
        LogPrintf("!arms_load: type %d number %d refused\n", type, number);
        return nullptr;
    }
    const bool bomb = type == WEAPON_BOMB;
    // These bits are set whatever the caller passes. For the preview's 0x80000020, with bump
    // mapping on and outside map mode, fl ends as 0x820800A3 for a weapon other than a bomb.
    uint32_t fl = flags | 0x2000003u;
    int shader = 3;
    if (bomb) {
        // Bombs never take the bump path: the bit is removed even if the caller set it, and shader
        // stays 3.
        fl &= ~0x80u;
    } else if (d3obj::get_mode() != D3OBJ_MODE_MAP && g_config[CFG_BUMP] == 1) {
        fl |= 0x80u;
        shader = 5;
    }
    fl |= 0x80000u;
    const int layer = bomb || preview ? 0 : d3obj::get_mode() == D3OBJ_MODE_MAP ? 6 : 7;
    auto* o = new d3obj(layer, D3OBJ_OMO, path, scale, 1, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, shader, 1, 1, 1,
                        1, fl, arms_model_class(type, number));
    // This only logs. The object is returned even without a model, so a non-null result does not
    // prove that o->model is set.
    if (!o->model && !(o->link_state & D3L_NO_MODEL)) {
        DataPath full("%s", path);
        if (full.get() && full.stat_mode()) LogPrintf("!arms_load: [%s] is not a model file\n", full.get());
    }
    if (!bomb) {
        char name[8];
        std::snprintf(name, sizeof name, "%c%03d", letter_of(type), number);
        // Variants 0 and 1 fill mount sets 1 and 2. A variant with no record is skipped and its
        // set is left alone, but an unreadable file makes the whole load fail, and the object
        // built so far is deleted.
        for (int v = 0; v < 2; ++v) {
            arms_rec r;
            const int got = arms_find(name, v, &r);
            if (got < 0) {
                delete o;
                return nullptr;
            }
            if (got == 0) continue;
            Vector3 pts[ARMS_POINTS];
            for (int i = 0; i < ARMS_POINTS; ++i) pts[i].Set(r.pos[i][0], r.pos[i][1], r.pos[i][2]);
            o->set_arms_pos(static_cast<uint32_t>(v + 1), pts);
        }
    }
    o->set_blend_mode(1);
    return o;
}

// Keeps g_views in step with the ends of the list: kind 1 brings a new head, 2 a new tail and 3
// both.
void arms_view_list_hook(CBase* head, CBase* tail, int kind)
{
    if (kind == 1 || kind == 3) g_views.head = head;
    if (kind == 2 || kind == 3) g_views.tail = tail;
}

arms_view* arms_view_first() { return static_cast<arms_view*>(g_views.head); }

arms_view::arms_view()
{
    Link(&g_views.head, &g_views.tail);
    SetRegistryCallback(&arms_view_list_hook);
    AddRef();
}

arms_view::~arms_view() { drop(); }

// Returns the view to its unloaded state, and can be called repeatedly. Clearing failed_ is what
// allows another load attempt; the next draw creates whatever is needed again.
void arms_view::drop()
{
    delete model_;
    model_ = nullptr;
    failed_ = false;
    SafeRelease(cam_);
    SafeRelease(light_);
}

void arms_view::draw(int type, int number, int x, int y, int w, int h)
{
    // A new type or number drops everything held before loading. Type 0 or a number below 1 means
    // show nothing, and that return comes before the device is asked for, so it also works while
    // there is none.
    if (type_ == 0 || number_ < 1 || type_ != type || number_ != number) {
        drop();
        type_ = type;
        number_ = number;
        if (type == 0 || number < 1) {
            number_ = 0;
            return;
        }
    }
    C3D* dev = get_main_device();
    if (!dev) return;
    d3obj::pause(0);
    if (failed_) return;
    if (!model_) {
        model_ = arms_load(type, number, 1.0f, 0x80000020u, true);
        // Remembered so that a refused weapon is not loaded again at every frame; drop clears it.
        failed_ = !model_;
        if (model_) {
            // Takes off the two low flag bits that arms_load always sets.
            model_->clear_flags(0x3u);
            model_->set_motion("lbomb", 0, 0.0f, -1);
        }
    }
    if (!model_) return;   // nothing to draw until the type or number changes
    if (!cam_) cam_ = CreateCamera(dev);
    if (!light_) {
        light_ = CreateLight(dev);
        if (light_) {
            // The light is set up only once, when created, and shines from p towards the origin:
            // dir is p negated, then normalized.
            const Vector3 p{-100, 10, -10};
            d3obj::set_sun_pos(p.x, p.y, p.z);
            Vector3 dir{100, -10, 10};
            dir.Normalize(&dir);
            light_->SetPosition(p);
            light_->SetDirection(dir);
            light_->SetDiffuse(ColorF{1, 1, 1, 1});
            light_->SetAmbient(ColorF{0.75f, 0.75f, 0.75f, 1});
            light_->SetSpecular(ColorF{0, 0, 0, 1});
        }
    }
    if (!cam_) return;
    const uint32_t src_blend = dev->GetRenderState(D3DRS_SRCBLEND);
    const uint32_t dst_blend = dev->GetRenderState(D3DRS_DESTBLEND);
    const uint32_t filter = g_config[CFG_ANISO] == 1 ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    for (uint32_t s = 0; s < 8; ++s) {
        dev->SetTextureStageState(s, D3DTSS_MAGFILTER, filter);
        dev->SetTextureStageState(s, D3DTSS_MINFILTER, filter);
        dev->SetTextureStageState(s, D3DTSS_MIPFILTER, filter);
    }
    if (x < 0 || y < 0 || x + w >= static_cast<int>(GetScreenWidth()) || y + h >= static_cast<int>(GetScreenHeight()))
        return;
    // Only depth is cleared, and only in this rectangle, so the model is drawn over the picture
    // already there and is not hidden by earlier depth values.
    dev->ClearViewport(RECT{x, y, x + w, y + h}, D3DCLEAR_ZBUFFER, ColorF{0, 0, 0, 0}, 1.0f, 0);
    dev->SetRenderState(D3DRS_ZENABLE, 1);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    uint32_t vs = 0;
    // Saved because drawing the model may select another shader; it is put back after the draw.
    dev->GetDevice()->GetVertexShader(&vs);

    Vector3 mx, mn;
    model_->get_bbox(&mx, &mn);
    const Vector3 centre{(mx.x + mn.x) * 0.5f, (mx.y + mn.y) * 0.5f, (mx.z + mn.z) * 0.5f};
    // A height of 0 would divide by zero, so the aspect falls back to 1.
    const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    const float t = d3obj::time_sec(0);
    float vh = 1.0f;
    Vector3 eye{0, 0, 0}, target{0, 0, 0};
    Matrix rot;
    rot.SetIdentity();
    if (type == WEAPON_AIRCRAFT) {
        // Aircraft turn about the vertical axis under a fixed eye, one full turn in about 12.6
        // seconds. For the other types rot stays the identity and the eye moves instead.
        eye.Set(2.0f * mn.x, 2.0f * mx.y, 0);
        vh = mx.x;
        Matrix::RotationY(&rot, 0.5f * t);
    } else {
        // Ships and submarines; land units and bombs are shown the same way, from beside.
        vh = 0.375f * (std::fabs(mx.z) + std::fabs(mn.z));
        // a swings between about -1.06 (at t = 0) and 0.2 radians and back in about 12.6 seconds.
        // At negative angles the eye is raised above the model, and near 0.2 it comes down low.
        const float a = 0.2f - 0.2f * kPi * (1.0f + std::cos(0.5f * t));
        target.Set(0, 0.5f * mx.y, -1.0e-8f);
        // (-d, 0.5 max.y, 0) turned about Z by a; small models are looked at from farther off so
        // that the near plane cuts none of them.
        const bool small = type == WEAPON_LAND || type == WEAPON_BOMB;
        // The projection is orthographic, so the larger distance does not make a small model look
        // smaller.
        const float d = small ? 100.0f : vh;
        eye.Set(-d * std::cos(a) - 0.5f * mx.y * std::sin(a), -d * std::sin(a) + 0.5f * mx.y * std::cos(a), 0);
    }
    Matrix proj;
    Matrix::Ortho(&proj, 0, vh * aspect, vh, 1.0f, 1000.0f);
    cam_->SetProjMatrix(proj);
    model_->set_blend_mode(1);
    Matrix tr, world;
    Matrix::Translation(&tr, centre.x, 0, -centre.z);
    tr.Multiply(&world, rot);
    model_->set_matrix(world);
    cam_->SetLookAt(eye, target, Vector3{0, 1, 0}, 0);

    // Camera, light and light level are shared by all d3obj drawing. A return added between here
    // and the restoring calls would leave the preview's own in force for whatever is drawn next.
    CCam* old_cam = d3obj::get_camera();
    const float old_level = d3obj::get_light_level();
    CLight* old_light = d3obj::get_light();
    d3obj::set_camera(cam_);
    d3obj::set_light_level(0.75f);
    d3obj::set_light(light_);
    d3obj::draw(model_, 0);
    d3obj::set_camera(old_cam);
    d3obj::set_light_level(old_level);
    d3obj::set_light(old_light);

    dev->GetDevice()->SetVertexShader(vs);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    dev->RestoreViewport();
    dev->EnableFog(0);
    dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, 1);
    dev->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, 2);
    dev->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, 2);
    d3obj::set_tex_stage(1, 0);
    d3obj::set_tex_stage(0, 0);
    // The blend factors return to the values read before the draw, while the states set above get
    // fixed values whatever they were before.
    dev->SetRenderState(D3DRS_SRCBLEND, src_blend);
    dev->SetRenderState(D3DRS_DESTBLEND, dst_blend);
    dev->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
}

arms_view* arms_view_make() { return new arms_view; }

void arms_view_draw(arms_view* v, int weapon_type, int model_no, int x, int y, int w, int h)
{
    if (v) v->draw(weapon_type, model_no, x, y, w, h);
}

void arms_view_release(arms_view* v)
{
    if (v) v->Release();
}

// Drawing type 0 makes each view drop its model, camera and light without touching the device. The
// views themselves stay linked and load again at their next real draw.
void arms_view_release_all()
{
    for (CBase* b = g_views.head; b; b = b->Next()) static_cast<arms_view*>(b)->draw(0, 0, 0, 0, 0, 0);
}
