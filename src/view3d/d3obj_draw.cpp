// Drawing one 3D object with all its device state.
#include <cmath>
#include <strings.h>

#include "engine/c3d.h"
#include "engine/ccam.h"
#include "engine/clight.h"
#include "lwobject/clwo.h"
#include "engine/cmaterial.h"
#include "engine/cmodel.h"
#include "engine/cprim.h"
#include "engine/cshader.h"
#include "engine/ctex.h"
#include "data/sound_pool.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "lwobject/lwo_model.h"
#include "lwobject/lws_scene.h"
#include "view3d/d3obj.h"
#include "view3d/d3obj_state.h"
#include "view3d/effect.h"
#include "view3d/weatherfx.h"

namespace {
constexpr float kPi = 3.14159265f;

C3D* device() { return get_main_device(); }

bool is_breaking(const d3obj* o)
{
    if (o->kind != D3OBJ_OMO || !o->model) return false;
    const char* n = static_cast<CLwo*>(o->model)->GetMotionName(nullptr);
    return n && (!strcasecmp(n, "break1") || !strcasecmp(n, "break2") || !strcasecmp(n, "breakA"));
}

bool is_named(const CLwo* m, const char* a, const char* b)
{
    const char* n = m->GetMotionName(nullptr);
    return n && (!strcasecmp(n, a) || (b && !strcasecmp(n, b)));
}

uint32_t grey_argb(float v)
{
    ColorF c;
    c.SetGrey(v < 0 ? 0 : v > 1 ? 1 : v, 1.0f);
    return c.ToArgb();
}
}  // namespace

// The row number is the blend type, and each row holds the source and destination factors. Type 1
// is plain alpha blending and type 2 adds light: a source of 0.8 at alpha 0.5 over 0.3 gives 0.4 +
// 0.3 = 0.7.
void d3obj::apply_blend(int type)
{
    static const uint32_t table[5][2] = {{D3DBLEND_ZERO, D3DBLEND_ONE},
                                         {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                         {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                         {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
                                         {D3DBLEND_INVDESTCOLOR, D3DBLEND_INVSRCALPHA}};
    C3D* dev = device();
    if (!dev) return;
    const bool known = type >= 0 && type < 5;
    dev->SetRenderState(D3DRS_SRCBLEND, known ? table[type][0] : 0);
    dev->SetRenderState(D3DRS_DESTBLEND, known ? table[type][1] : 0);
}

void d3obj::apply_own_blend(d3obj* o)
{
    if (o) apply_blend(o->blend);
}

void d3obj::set_tex_stage(int stage, int textured)
{
    C3D* dev = device();
    if (!dev) return;
    const uint32_t s = static_cast<uint32_t>(stage);
    if (textured) {
        // Stage 0 multiplies its texture by the diffuse colour, each later stage by the result of
        // the stage before it.
        const uint32_t arg2 = stage == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT;
        dev->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(s, D3DTSS_COLORARG2, arg2);
        dev->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(s, D3DTSS_ALPHAARG2, arg2);
    } else {
        dev->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    }
}

// Sets one colour on the shared things that may be drawn next: the global material and the vertex
// colours of the four primitives. They keep the colour of the last object, so draw calls this for
// each object before drawing it. Negative parts become 0; there is no upper limit here.
void d3obj::set_material_color(float r, float g, float b, float a)
{
    ColorF c{r < 0 ? 0 : r, g < 0 ? 0 : g, b < 0 ? 0 : b, a < 0 ? 0 : a};
    if (CMaterial* m = g_d3.material) {
        m->SetDiffuse(c);
        m->SetAmbient(c);
        m->SetEmissive(ColorF{0, 0, 0, 1});
        m->SetSpecular(ColorF{0, 0, 0, 1});
        m->SetPower(0.0f);
    }
    const ColorF four[4] = {c, c, c, c};
    if (g_d3.quad) g_d3.quad->SetColors(four);
    if (g_d3.circle) g_d3.circle->SetColors(four);
    if (g_d3.line) g_d3.line->SetColors(four);
    if (g_d3.screen_quad) g_d3.screen_quad->SetColors(four);
}

// Binds the second texture that some shaders need on stage 1: the object's first texture for
// shader 5, the shadow texture for 6 to 8. It must come after draw has set the stage 1 address
// modes, which the border mode replaces, and each call needs a shader_post with the same
// arguments.
void d3obj::shader_pre(int shader, d3obj* o)
{
    if (shader == 5 && o) {
        if (CTex* t = o->get_texture(0)) t->Set(1);
    }
    CTex* shadow = rtset().shadow;
    if (shader >= 6 && shader <= 8 && shadow) {
        // Outside the shadow target nothing is shadowed: a white border.
        C3D* dev = device();
        if (dev) {
            dev->SetTextureStageState(1, D3DTSS_ADDRESSU, D3DTADDRESS_BORDER);
            dev->SetTextureStageState(1, D3DTSS_ADDRESSV, D3DTADDRESS_BORDER);
            dev->SetTextureStageState(1, D3DTSS_BORDERCOLOR, 0xFFFFFFFFu);
        }
        shadow->Set(1);
    }
}

void d3obj::shader_post(int shader, d3obj* o)
{
    if (shader == 5 && o) {
        if (CTex* t = o->get_texture(0)) t->Unset(1);
    }
    CTex* shadow = rtset().shadow;
    if (shader >= 6 && shader <= 8 && shadow) shadow->Unset(1);
}

namespace {
// The texture stages bound for one mesh, to unbind after it.
struct Bound {
    CTex* tex[8] = {};
    bool transform[8] = {};
};

void bind_textures(d3obj* o, CLwo* lwo, int layer, int mesh, Bound* b)
{
    C3D* dev = device();
    if ((o->kind == D3OBJ_LWO || o->kind == D3OBJ_OMO) && lwo) {
        // An untextured mesh keeps its diffuse colour.
        if (CTex* t = lwo->GetMeshTexture(layer, mesh)) {
            t->Set(0);
            b->tex[0] = t;
        }
        d3obj::set_tex_stage(0, 1);
        return;
    }
    if (o->tex_mode == 1) {
        for (int i = 0; i < o->tex_count && i < 8; ++i) {
            CTex* t = o->textures[i];
            if (!t) continue;
            t->Set(static_cast<uint32_t>(i));
            d3obj::set_tex_stage(i, 1);
            b->tex[i] = t;
            if (o->uv_offset[0] != 0.0f || o->uv_offset[1] != 0.0f) {
                Matrix m;
                m.SetIdentity();
                // Two-coordinate transforms take the shift from the third row.
                m._31 = i == 0 ? o->uv_offset[0] : o->uv_offset[1];
                // Stages after the first take the two offsets swapped: with offsets 0.1 and 0.3,
                // stage 0 shifts by (0.1, 0.3) and stage 1 by (0.3, 0.1).
                m._32 = i == 0 ? o->uv_offset[1] : o->uv_offset[0];
                if (dev) {
                    dev->SetTextureTransform(static_cast<uint32_t>(i), m);
                    dev->EnableTextureTransform(static_cast<uint32_t>(i), 1);
                }
                b->transform[i] = true;
            }
        }
    } else if (o->tex_mode == 3) {
        if (CTex* t = o->get_texture(o->tex_no)) {
            t->Set(0);
            d3obj::set_tex_stage(0, 1);
            b->tex[0] = t;
        }
    } else {
        d3obj::set_tex_stage(0, 0);
    }
}

void unbind_textures(Bound* b)
{
    C3D* dev = device();
    for (int i = 0; i < 8; ++i) {
        if (b->tex[i]) b->tex[i]->Unset(static_cast<uint32_t>(i));
        if (b->transform[i] && dev) dev->EnableTextureTransform(static_cast<uint32_t>(i), 0);
    }
}

// A propeller disc: a white square of the default texture in the layer's x-y plane.
void draw_propeller(CLwo* lwo, int layer)
{
    C3D* dev = device();
    if (!dev || !g_d3.quad) return;
    Vector3 hi, lo, pivot;
    float extent = lwo->GetPlacement(&hi, &lo, layer);
    lwo->GetLayerPivot(&pivot, layer);
    // The box is relative to the pivot: with pivot x 5 and a box from -1 to 2 the disc centre is
    // at 5.5. extent serves as half the side of the square.
    const Vector3 c{pivot.x + (hi.x + lo.x) * 0.5f, pivot.y + (hi.y + lo.y) * 0.5f, pivot.z + (hi.z + lo.z) * 0.5f};
    const Vector3 pts[4] = {{c.x + extent, c.y - extent, c.z},
                            {c.x - extent, c.y - extent, c.z},
                            {c.x - extent, c.y + extent, c.z},
                            {c.x + extent, c.y + extent, c.z}};
    const uint32_t zw = dev->GetRenderState(D3DRS_ZWRITEENABLE), cull = dev->GetRenderState(D3DRS_CULLMODE);
    // Without depth writes the disc does not hide what is drawn behind it later, and without
    // culling it shows from both sides.
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    g_d3.quad->SetPoints3D(pts);
    const ColorF white[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    g_d3.quad->SetColors(white);
    const Vector2 uv[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    g_d3.quad->SetTexCoords(uv);
    if (g_d3.default_tex) {
        g_d3.default_tex->Set(0);
        d3obj::set_tex_stage(0, 1);
    }
    g_d3.quad->Draw();
    if (g_d3.default_tex) g_d3.default_tex->Unset(0);
    g_d3.quad->RestoreTexCoords();
    dev->SetRenderState(D3DRS_ZWRITEENABLE, zw);
    dev->SetRenderState(D3DRS_CULLMODE, cull);
}

void draw_shape(d3obj* o)
{
    C3D* dev = device();
    auto* p = static_cast<d3obj_prm*>(o->model);
    switch (o->kind) {
    case D3OBJ_PLANE:
    case D3OBJ_BOX:
    case D3OBJ_COLUMN:
    case D3OBJ_SPHERE:
        if (o->model) static_cast<CModel*>(o->model)->Draw();
        break;
    case D3OBJ_PRM_PLANE:
        if (p && g_d3.quad) {
            const float sx = p->size[0], sz = p->size[1];
            // The sizes are half extents in the x-z plane: 3 and 2 give a plane of 6 by 4.
            const Vector3 pts[4] = {{sx, 0, -sz}, {-sx, 0, -sz}, {-sx, 0, sz}, {sx, 0, sz}};
            g_d3.quad->SetPoints3D(pts);
            const Vector2 uv[4] = {{p->uv[0], p->uv[1]}, {p->uv[2], p->uv[1]}, {p->uv[2], p->uv[3]}, {p->uv[0], p->uv[3]}};
            g_d3.quad->SetTexCoords(uv);
            if (p->outline) g_d3.quad->SetOutline();
            else g_d3.quad->SetFilled();
            g_d3.quad->Draw();
            g_d3.quad->RestoreTexCoords();
        }
        break;
    case D3OBJ_PRM_CIRCLE:
        if (p && g_d3.circle) {
            g_d3.circle->SetArcRange(p->arc_start, p->arc_end);
            if (p->outline) g_d3.circle->SetOutline();
            else g_d3.circle->SetFilled();
            g_d3.circle->Draw();
        }
        break;
    case D3OBJ_PRM_LINE:
        if (p && g_d3.line) {
            const Vector3 pts[2] = {p->p1, p->p2};
            g_d3.line->SetPoints3D(pts);
            g_d3.line->Draw();
        }
        break;
    case D3OBJ_PRM2:
        if (p && g_d3.screen_quad && dev) {
            // p1 is the corner and p2 multiplies the size: a corner at (10, 20), a size of 64 by
            // 32 and p2 of (2, 1) cover x 10 to 138 and y 20 to 52.
            const float x = p->p1.x, y = p->p1.y, w = p->size[0] * p->p2.x, h = p->size[1] * p->p2.y;
            const Vector2 pts[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            g_d3.screen_quad->SetPoints(pts);
            const Vector2 uv[4] = {{p->uv[0], p->uv[1]}, {p->uv[2], p->uv[1]}, {p->uv[2], p->uv[3]}, {p->uv[0], p->uv[3]}};
            g_d3.screen_quad->SetTexCoords(uv);
            g_d3.screen_quad->Draw();
            g_d3.screen_quad->RestoreTexCoords();
        }
        break;
    default:
        break;
    }
}
}  // namespace

// Ships trail kind 8, submarines kind 7; the depth-write and blend states stay as they were.
void d3obj::draw_wake(d3obj* o)
{
    C3D* dev = device();
    // Classes 2 and 3 can carry the same flag, but run_action gives them dust instead.
    if (!o || !dev || !(o->flags & D3F_WAKE) || (o->model_class != 1 && o->model_class != 5)) return;
    const int k = o->model_class == 1 ? 8 : 7;
    const uint32_t blend = dev->GetRenderState(D3DRS_ALPHABLENDENABLE);
    effect_prepare(0.0f, 10.0f, k);
    effect_draw(time_sec(0), o, k, Vector4{0, 0, 0, 0});
    effect_draw_end();
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
}

// Draws the object for one pass. Weather and effect objects take their own short paths; the others
// get their wake, then culling, world matrix, lighting and shader, then one round per layer and
// mesh, and last their action. A culled or fully transparent object returns before that last step,
// so its action does not advance in that pass.
void d3obj::draw(d3obj* o, uint32_t passes)
{
    C3D* dev = device();
    CCam* cam = g_d3.cam;
    if (!o || !cam || !dev) return;
    if (o->tex_no < 0 || (o->tex_count != 0 && o->tex_no >= o->tex_count)) return;
    const uint32_t df = o->flags | passes;
    const bool breaking = is_breaking(o);
    if (breaking && (df & (D3F_PLANAR_SHADOW | D3F_MIRROR))) return;
    const float now = time_sec(0);
    if (o->kind == D3OBJ_WEAT) {
        dev->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
        weatherfx_draw(o, now);
        return;
    }
    if (o->kind == D3OBJ_EFF) {
        // An effect stays undrawn until its start time. Its sound is requested with the first draw
        // after that, and -1 then keeps it from being repeated.
        if (o->ext && o->ext->times[0] <= now) {
            const int k = o->ext->effect_kind;
            effect_prepare(o->ext->times[0], o->ext->values[0], k);
            effect_draw(now, o, k, Vector4{0, 0, 0, 0});
            effect_draw_end();
            if (o->ext->sound != -1) {
                se_play(o->ext->sound);
                o->ext->sound = -1;
            }
        }
        return;
    }
    const bool model_kind = o->kind >= D3OBJ_LWO && o->kind <= D3OBJ_SPHERE;
    if (model_kind && !o->model) return;
    if (o->kind < 1 || o->kind > 12) return;
    // o->world is changed below for billboards, shadows and reflections. The returns after this
    // line all come before the first such change, so one restore at the end is enough.
    const Matrix saved = o->world;
    // The wake comes before the object's own blend factors, because drawing an effect may change
    // them, and before the culling tests, so it is drawn even if the object itself is then
    // skipped.
    if (!(df & D3F_SPECIAL) && !breaking) draw_wake(o);
    apply_own_blend(o);
    int shader_index = o->shader;
    CLight* light = g_d3.light;
    float ambient = g_d3.light_level;
    set_material_color(o->colour.r, o->colour.g, o->colour.b, o->colour.a);
    Matrix scale_m;
    Matrix::Scaling(&scale_m, o->scale, o->scale, o->scale);
    // The shadow texture pass skips the alpha and culling tests, since an object outside the view
    // can still cast a shadow into it.
    if (df & D3F_SHADOW_TEX) {
        Matrix w;
        scale_m.Multiply(&w, o->world);
        cam->SetWorldMatrix(w);
    } else {
        if (o->colour.a <= 0.0f) return;
        if (df & (D3F_CULL_VIEW | D3F_CULL_BEHIND | D3F_CULL_FOG)) {
            Vector3 eye, target, look, to;
            cam->GetEye(&eye);
            cam->GetTarget(&target);
            target.Sub(&look, eye);
            // The tests use the object's origin, not its size. With look (0, 0, 10) and to (3, 0,
            // -2) the dot product is -20, so D3F_CULL_BEHIND skips the object.
            Vector3{o->world._41, o->world._42, o->world._43}.Sub(&to, eye);
            const float dist = to.Length();
            float fog_end = 0.0f;
            dev->GetFogParams(nullptr, &fog_end, nullptr);
            if ((df & D3F_CULL_VIEW) && dist > g_d3.view_dist) return;
            if ((df & D3F_CULL_BEHIND) && look.Dot(to) < 0.0f) return;
            if ((df & D3F_CULL_FOG) && dist > fog_end) return;
        }
    }
    if (df & D3F_BILLBOARD) {
        Matrix view, bb, rx, ry, t;
        cam->GetViewMatrix(&view);
        view.Billboard(&bb, o->billboard);
        // A flat object such as the PRM plane lies in the x-z plane. The turn by -90 degrees about
        // x stands it up, taking (0, 0, 1) to (0, 1, 0), and the half turn about y swaps the side
        // that faces the viewer.
        Matrix::RotationX(&rx, -kPi * 0.5f);
        Matrix::RotationY(&ry, kPi);
        rx.Multiply(&t, ry);
        t.Multiply(&t, bb);
        // The billboard matrix supplies the facing only; the object keeps its position but loses
        // its own rotation.
        t._41 = o->world._41, t._42 = o->world._42, t._43 = o->world._43;
        o->world = t;
    }
    if (df & D3F_PLANAR_SHADOW) {
        Matrix sh;
        // The plane is y = 0.01, slightly above height 0, so that the flattened object does not
        // compete in depth with a ground at that height. The projection is multiplied in after the
        // world matrix, as it works on world positions.
        Matrix::Shadow(&sh, Vector4{g_d3.sun[0], g_d3.sun[1], g_d3.sun[2], 1.0f}, Vector4{0, 1, 0, -0.01f});
        o->world.Multiply(&o->world, sh);
        shader_index = 1;
    }
    if (df & D3F_MIRROR) {
        Matrix rz;
        Matrix::RotationZ(&rz, kPi);
        // A half turn about z is a rotation, not a reflection, so the winding of the triangles
        // still suits the cull mode. The height is negated: 5 becomes -5.
        rz.Multiply(&o->world, o->world);
        o->world._42 = -saved._42;
        shader_index = 1;
    }
    if ((df & D3F_SHADOW_TEX) && o->world._42 < 0.0f) o->world._42 = 0.0f;
    int forced = 0;  // 1 black, 2 white material
    // The order of these lines matters: a later one overrides an earlier one, so white wins over
    // black. A null light leaves the object lit by ambient alone.
    if (o->layer == 16 || o->layer == 19 || (df & D3F_BRIGHT_LAYER)) light = nullptr, ambient = 1.0f;
    if (df & (D3F_PLANAR_SHADOW | D3F_FULL_BRIGHT)) light = nullptr, ambient = 1.0f;
    if (df & D3F_BLACK) shader_index = 1, light = nullptr, ambient = 0.0f, forced = 1;
    if (df & D3F_WHITE) shader_index = 1, light = nullptr, ambient = 1.0f, forced = 2;
    // The object's alpha is kept, and a nonzero forced also stops the mesh materials below from
    // replacing this colour.
    if (forced) set_material_color(forced == 2 ? 1.0f : 0.0f, forced == 2 ? 1.0f : 0.0f, forced == 2 ? 1.0f : 0.0f,
                                   o->colour.a);
    CLwo* lwo = (o->kind == D3OBJ_LWO || o->kind == D3OBJ_OMO) ? static_cast<CLwo*>(o->model) : nullptr;
    const int layers = lwo ? lwo->GetLayerCount() : 1;
    // Class 4 goes through layers 1 and up a second time for the propeller discs. With 4 layers
    // there are 7 rounds, and rounds 4, 5 and 6 give layers 1, 2 and 3.
    const int loops = lwo ? (o->model_class == 4 && layers > 0 ? 2 * layers - 1 : layers) : 1;
    dev->SetTextureStageState(0, D3DTSS_ADDRESSU, (df & D3F_WRAP0) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
    dev->SetTextureStageState(0, D3DTSS_ADDRESSV, (df & D3F_WRAP0) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
    dev->SetTextureStageState(1, D3DTSS_ADDRESSU, (df & D3F_WRAP1) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
    dev->SetTextureStageState(1, D3DTSS_ADDRESSV, (df & D3F_WRAP1) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
    dev->EnableFog((df & D3F_FOG_ON) && !(df & D3F_FOG_OFF) ? 1 : 0);
    dev->SetRenderState(D3DRS_AMBIENT, grey_argb(ambient));
    dev->SetRenderState(D3DRS_CULLMODE, (df & D3F_NO_CULL) ? D3DCULL_NONE : D3DCULL_CCW);
    CVShader* vs = o->kind == D3OBJ_PRM2 ? g_d3.default_shader
                                         : g_d3.shaders[shader_index >= 0 && shader_index < D3OBJ_SHADERS ? shader_index : 0];
    for (int loop = 0; loop < loops; ++loop) {
        const bool propeller = lwo && loop >= layers;
        const int layer = propeller ? loop - layers + 1 : loop;
        Matrix base;
        scale_m.Multiply(&base, o->world);
        Matrix* bones = nullptr;
        int32_t bone_count = 0;
        if (lwo) {
            if (o->kind == D3OBJ_OMO && o->matlist) {
                lwo->BindSceneItem(o->matlist);
                const int finished = lwo->UpdateLayerMotion(now, layer);
                // Only code 0, a plain motion, hands over, so an action that is already running is
                // not started again. run_action at the end of draw picks up the new code.
                if (o->ext && o->ext->action_code == 0 && !is_named(lwo, "STOP", nullptr)) {
                    // A finished bombing motion hands over to its action; so does a breaking model.
                    if (finished && is_named(lwo, "lbomb", "rbomb")) o->ext->action_code = 1;
                    else if (breaking) o->ext->action_code = 3;
                }
            }
            bones = lwo->GetBonePalette(layer, &bone_count);
            if (o->ext && bones && bone_count > 0 && !is_named(lwo, "STOP", nullptr)) {
                // The matrices are saved for run_action, which places effects relative to them.
                // Identity bones are left out, so slots are not bone numbers: if bone 0 is
                // identity, bones 1 and 2 land in slots 0 and 1. In a breaking model the matrix of
                // layer 0 takes slot 0 first.
                int slot = 0;
                if (layer == 0 && breaking) lwo->GetLayerMatrix(&o->ext->action[slot++], 0);
                for (int i = 0; i < bone_count && slot < 10; ++i)
                    if (!bones[i].IsIdentity()) o->ext->action[slot++] = bones[i];
            }
            Matrix lm;
            // A single bone replaces the layer matrix. With several, the layer matrix goes into
            // the world matrix and each bone is multiplied with that later.
            if (bone_count == 1 && bones) lm = bones[0];
            else lwo->GetLayerMatrix(&lm, layer);
            Matrix w;
            lm.Multiply(&w, base);
            cam->SetWorldMatrix(w);
        } else {
            cam->SetWorldMatrix(base);
        }
        const int meshes = lwo ? lwo->GetMeshCount(layer) : 1;
        for (int mesh = 0; mesh < meshes; ++mesh) {
            if (lwo && !forced) {
                if (CMaterial* mm = lwo->GetMeshMaterial(layer, mesh)) {
                    g_d3.material->CopyFrom(mm);
                    ColorF c;
                    mm->GetDiffuse(&c);
                    c.a = 1.0f;
                    g_d3.material->SetDiffuse(c);
                    mm->GetAmbient(&c);
                    c.a = 1.0f;
                    g_d3.material->SetAmbient(c);
                }
            }
            CVShader* use = propeller ? g_d3.shaders[1] : vs;
            if (use) use->Set();
            shader_pre(shader_index, o);
            const bool lit = light != nullptr;
            ShaderConstantHook hook = use ? use->GetConstantHook() : nullptr;
            // Without a hook the fixed pipeline is set up here with light, matrices and material.
            // With one, device lighting is off and the hook gets its data in rec, which lives only
            // for this call.
            if (!hook) {
                if (lit) light->Enable(0);
                dev->EnableLighting(1);
                Matrix wvp;
                cam->Apply(&wvp);
                if (bone_count > 1 && bones) {
                    Matrix cw, w;
                    cam->GetWorldMatrix(&cw);
                    for (int i = 0; i < bone_count; ++i) {
                        bones[i].Multiply(&w, cw);
                        dev->SetWorldMatrix(static_cast<uint32_t>(i), w);
                    }
                }
                if (g_d3.material) g_d3.material->Set();
            } else {
                dev->EnableLighting(0);
                // Filled by position, so a change to the field order of d3obj_vsc must be made
                // here too.
                d3obj_vsc rec{lwo,  now,      use,     0,          cam,   g_d3.material,
                              ambient, light, lit ? 1 : 0, bones, bone_count, {o->uv_offset[0], o->uv_offset[1]},
                              g_d3.view_dist};
                hook(&rec);
            }
            Bound bound;
            if (!(df & D3F_NO_TEXTURE) && !propeller) bind_textures(o, lwo, layer, mesh, &bound);
            if (lwo) {
                if (propeller) {
                    if (!(df & D3F_NO_TEXTURE)) draw_propeller(lwo, layer);
                } else {
                    lwo->DrawMesh(layer, mesh, 0.0f);
                }
            } else {
                draw_shape(o);
            }
            shader_post(shader_index, o);
            if (use) use->Unset();
            if (!hook && lit) light->Disable(0);
            unbind_textures(&bound);
        }
    }
    // Runs after the meshes, whose loop may have changed action_code and action[]. Passes with a
    // D3F_SPECIAL bit leave the action alone. o->world is still the one used for drawing and is
    // restored only afterwards.
    if (!(df & D3F_SPECIAL)) run_action(o, df);
    o->world = saved;
}
