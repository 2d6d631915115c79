// The passes of one 3D frame (shadow texture, reflection, anti-alias, layers, water), the
// render-target set of a mode, the screen-quad drawers and the mesh shaders' constants.
#include <cmath>
#include <cstring>

#include "engine/c3d.h"
#include "engine/cbuffers.h"
#include "engine/ccam.h"
#include "engine/clight.h"
#include "engine/cmaterial.h"
#include "engine/config.h"
#include "engine/cprim.h"
#include "engine/cshader.h"
#include "engine/ctex.h"
#include "engine/main_wnd.h"
#include "engine/vertex_formats.h"
#include "lwobject/clwo.h"
#include "view3d/d3obj.h"
#include "view3d/d3obj_state.h"

namespace {
constexpr int kWaterCells = 16;
// 16 by 16 cells need 17 x 17 = 289 vertices and 1536 indices, so every vertex number fits a
// 16-bit index.
constexpr uint32_t kWaterVerts = (kWaterCells + 1) * (kWaterCells + 1);
constexpr uint32_t kWaterIndices = kWaterCells * kWaterCells * 6;
constexpr uint32_t kShadowPass = 0x80001324u;
constexpr uint32_t kWavePass = 0x80000014u;
constexpr uint32_t kMirrorPass = 0x80000054u;

d3obj_rtset g_rt;

C3D* device() { return get_main_device(); }

// Each pass needs its bit in passes, its setting and its target. Bit 1 is the reflection, 2 the
// waves, 4 anti-alias and 16 the shadow; the waves also need CFG_REFLECT to be exactly 2 and share
// the reflection's target.
bool reflect_on(uint32_t passes) { return (passes & 1) && g_config[CFG_REFLECT] != 0 && g_rt.reflect; }
bool wave_on(uint32_t passes) { return (passes & 2) && g_config[CFG_REFLECT] == 2 && g_rt.reflect; }
bool shadow_on(uint32_t passes) { return (passes & 16) && g_config[CFG_SHADOW] != 0 && g_rt.shadow; }
bool aa_on(uint32_t passes) { return (passes & 4) && g_config[CFG_ANTI] != 0 && g_rt.aa[g_rt.aa_index]; }

// A negative argument leaves that state as it is.
void states(int blend, int zwrite, int ztest)
{
    C3D* dev = device();
    if (blend >= 0) dev->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<uint32_t>(blend));
    if (zwrite >= 0) dev->SetRenderState(D3DRS_ZWRITEENABLE, static_cast<uint32_t>(zwrite));
    if (ztest >= 0) dev->SetRenderState(D3DRS_ZENABLE, static_cast<uint32_t>(ztest));
}

// Sends the matrix transposed: the matrices here are built for row vectors, while a vertex program
// takes a dot product with each register. Four registers are filled, from reg on.
void put_matrix(IDirect3DDevice8* d, uint32_t reg, const Matrix& m)
{
    Matrix t;
    m.Transpose(&t);
    d->SetVertexShaderConstant(reg, &t, 4);
}
void put4(IDirect3DDevice8* d, uint32_t reg, float a, float b, float c, float e)
{
    const float v[4] = {a, b, c, e};
    d->SetVertexShaderConstant(reg, v, 1);
}
void put_colour(IDirect3DDevice8* d, uint32_t reg, const ColorF& c) { put4(d, reg, c.r, c.g, c.b, c.a); }

Matrix mul(const Matrix& a, const Matrix& b)
{
    Matrix o;
    a.Multiply(&o, b);
    return o;
}

// c26-c30: light diffuse, specular, ambient, position and normalised direction.
void put_light(IDirect3DDevice8* d, CLight* light)
{
    // Without a light the registers keep the values they had.
    if (!light) return;
    ColorF c;
    light->GetDiffuse(&c);
    put_colour(d, 26, c);
    light->GetSpecular(&c);
    put_colour(d, 27, c);
    light->GetAmbient(&c);
    put_colour(d, 28, c);
    Vector3 p, dir, n;
    light->GetPosition(&p);
    put4(d, 29, p.x, p.y, p.z, 1.0f);
    light->GetDirection(&dir);
    dir.Normalize(&n);
    put4(d, 30, n.x, n.y, n.z, 0.0f);
}

// Linear fog as two coefficients: factor = end / span - distance / span. Start 100 and end 300
// give 1.5 and -0.005, so distance 200 comes out at 0.5. An empty range gives zeros instead of a
// division by zero. The value of first goes into x unchanged.
void put_fog(IDirect3DDevice8* d, uint32_t reg, float first)
{
    float start = 0, end = 0;
    device()->GetFogParams(&start, &end, nullptr);
    const float span = end - start;
    put4(d, reg, first, span != 0.0f ? end / span : 0.0f, span != 0.0f ? -1.0f / span : 0.0f, 0.0f);
}
}  // namespace

const d3obj_rtset& d3obj::rtset() { return g_rt; }

// Makes just what is missing, so it can be called again when passes or settings change. A render
// target that could not be made stays null, and the tests above then keep its pass off.
void d3obj::create_rtset(uint32_t passes)
{
    C3D* dev = device();
    if (!dev) return;
    if ((passes & 4) && g_config[CFG_ANTI] && !g_rt.aa[0]) g_rt.aa[0] = create_rt(1024, 1024, 1);
    g_rt.aa_index = 0;
    if ((passes & 3) && g_config[CFG_REFLECT] && !g_rt.reflect) g_rt.reflect = create_rt(256, 256, 1);
    if (g_rt.reflect && g_config[CFG_REFLECT] == 2) {
        if (!g_rt.water_vb)
            g_rt.water_vb = CreateVerticesBuffer(dev, kWaterVerts, sizeof(TLVertex), 0x144, D3DPOOL_DEFAULT,
                                                 D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
        if (!g_rt.water_ib) {
            g_rt.water_ib = CreateIndicesBuffer(dev, kWaterIndices, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY);
            uint16_t* idx = nullptr;
            if (g_rt.water_ib && g_rt.water_ib->Lock(reinterpret_cast<void**>(&idx), 0) == 0 && idx) {
                // Two triangles per cell share the edge from b to a + 1, where b lies one row
                // after a. The first cell gives 0, 17, 1 and 1, 17, 18. draw_water must write its
                // vertices row by row, 17 to a row, to match.
                for (int j = 0; j < kWaterCells; ++j)
                    for (int i = 0; i < kWaterCells; ++i) {
                        const auto a = static_cast<uint16_t>(j * (kWaterCells + 1) + i);
                        const auto b = static_cast<uint16_t>(a + kWaterCells + 1);
                        const uint16_t six[6] = {a, b, static_cast<uint16_t>(a + 1),
                                                 static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(b + 1)};
                        std::memcpy(idx, six, sizeof six);
                        idx += 6;
                    }
                g_rt.water_ib->Unlock();
            }
        }
    }
    if ((passes & 16) && g_config[CFG_SHADOW] && !g_rt.shadow) {
        g_rt.shadow = create_rt(1024, 1024, 1);
        if (g_rt.shadow) {
            g_rt.shadow_cam = CreateCamera(dev);
            g_rt.shadow_mask = load_tex("effects/sdmsk.bmp", 0, 0, D3DPOOL_MANAGED);
        }
    }
}

// Direct3D 8 cannot reset a device while default-pool resources such as water_vb exist, so they
// have to be released before a reset. Clearing the whole set lets create_rtset build everything
// anew.
void d3obj::free_rtset()
{
    SafeRelease(g_rt.aa[0]);
    SafeRelease(g_rt.reflect);
    SafeRelease(g_rt.water_vb);
    SafeRelease(g_rt.water_ib);
    SafeRelease(g_rt.shadow);
    SafeRelease(g_rt.shadow_cam);
    SafeRelease(g_rt.shadow_mask);
    g_rt = d3obj_rtset{};
}

// Looks back at the point from the point plus the sun vector, over a fixed square of 512 units,
// which gives two texels a unit on the 1024 target. With view_dist 1000 the depth range is 10 to
// 1000. The sun vector must be neither zero nor vertical, or the up direction is useless.
CTex* d3obj::shadow_view(float x, float y, float z, Matrix* view, Matrix* proj)
{
    const float* sun = g_d3.sun;
    if (view)
        Matrix::LookAt(view, 0, Vector3{x + sun[0], y + sun[1], z + sun[2]}, Vector3{x, y, z}, Vector3{0, 1, 0});
    if (proj) Matrix::Ortho(proj, 0, 512.0f, 512.0f, g_d3.view_dist * 0.01f, g_d3.view_dist);
    return g_rt.shadow;
}

void d3obj::begin_aa(uint32_t passes, int reuse)
{
    // With reuse the target keeps the picture it already holds, so it must not be begun and
    // cleared.
    if (!aa_on(passes) || reuse) return;
    g_rt.aa[g_rt.aa_index]->BeginRender(g_d3.clear_colour, 1.0f, 0);
}

void d3obj::end_aa(uint32_t passes, int reuse)
{
    C3D* dev = device();
    if (!dev) return;
    set_tex_stage(0, 1);
    if (!aa_on(passes)) return;
    dev->EnableFog(0);
    // Clamped so that filtering at the border does not pull in texels from the opposite edge.
    dev->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    dev->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    dev->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    states(1, 0, -1);
    apply_blend(1);
    CTex* t = g_rt.aa[g_rt.aa_index];
    // The target has to be closed before it is read as a texture; with reuse, begin_aa did not
    // open it.
    if (!reuse) t->EndRender();
    draw_screen_quad(t, 1, nullptr, nullptr, 0, nullptr);
}

// Null corners mean the whole viewport, null colours white and null uv the quad's own coordinates.
// Returns -1 without a device or quad, otherwise the result of the shader's Unset, or 0 when there
// is no shader.
int d3obj::draw_screen_quad(CTex* tex, int blend, const Vector2* corners, const ColorF* colours, int outline,
                            const Vector2* uv)
{
    C3D* dev = device();
    CPrim* q = g_d3.screen_quad;
    if (!dev || !q) return -1;
    Vector2 pts[4];
    if (!corners) {
        RECT r;
        dev->GetViewport(&r);
        pts[0] = {float(r.left), float(r.top)};
        pts[1] = {float(r.right), float(r.top)};
        pts[2] = {float(r.right), float(r.bottom)};
        pts[3] = {float(r.left), float(r.bottom)};
        corners = pts;
    }
    const ColorF white[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    q->SetPoints(corners);
    q->SetColors(colours ? colours : white);
    if (uv) q->SetTexCoords(uv);
    if (outline) q->SetOutline();
    else q->SetFilled();
    if (tex) {
        tex->Set(0);
        set_tex_stage(0, 1);
    } else {
        // Without a texture the quad is its corner colours: the stage's texture argument would
        // read as opaque white and cover the view.
        set_tex_stage(0, 0);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }
    apply_blend(blend);
    if (g_d3.default_shader) g_d3.default_shader->Set();
    q->Draw();
    int result = 0;
    if (g_d3.default_shader) result = g_d3.default_shader->Unset();
    if (tex) tex->Unset(0);
    // Whatever is drawn next finds stage 0 as an untextured quad always left it.
    else set_tex_stage(0, 0);
    // The quad is shared, so coordinates, colours and fill are put back for the next user. The
    // points are not, as each call here sets them.
    if (uv) q->RestoreTexCoords();
    q->RestoreColors();
    q->SetFilled();
    return result;
}

void d3obj::draw_tex_rect(const d3obj_tex_rect& r)
{
    const float c = std::cos(r.angle), s = std::sin(r.angle);
    const Vector2 raw[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    Vector2 pts[4];
    // Rotates about the screen origin and not the rectangle's centre: with an angle of pi/2 the
    // corner (10, 0) lands on (0, 10).
    for (int i = 0; i < 4; ++i) pts[i] = {raw[i].x * c - raw[i].y * s, raw[i].x * s + raw[i].y * c};
    const ColorF col{r.r, r.g, r.b, r.a};
    const ColorF cols[4] = {col, col, col, col};
    const Vector2 uv[4] = {{r.u, r.v}, {r.u + r.du, r.v}, {r.u + r.du, r.v + r.dv}, {r.u, r.v + r.dv}};
    draw_screen_quad(r.tex, r.blend, pts, cols, r.outline, uv);
}

void d3obj::draw_water(CTex* tex, int blend, const ColorF& colour, int strong)
{
    C3D* dev = device();
    if (!dev || g_config[CFG_REFLECT] != 2 || !g_rt.water_vb || !g_rt.water_ib) return;
    const float a = strong ? 7.5f : 5.0f;
    D3DVIEWPORT8 vp{};
    RECT r;
    dev->GetViewport(&r, &vp);
    const float t = time_sec(0);
    TLVertex* v = nullptr;
    // Discard gives up the old contents, so all 289 vertices are written again on every call.
    if (g_rt.water_vb->Lock(reinterpret_cast<void**>(&v), D3DLOCK_DISCARD) != 0 || !v) return;
    const uint32_t argb = colour.ToArgb();
    for (int j = 0; j <= kWaterCells; ++j)
        for (int i = 0; i <= kWaterCells; ++i) {
            // Runs from 1 down to 0, so the grid starts at the bottom right. On a viewport 800
            // wide and starting at 0, i = 4 gives 0.75 and x = 600. The same fractions serve as
            // texture coordinates.
            const float fi = 1.0f - float(i) / kWaterCells, fj = 1.0f - float(j) / kWaterCells;
            float x = fi * float(vp.Width) + float(vp.X);
            float y = fj * float(vp.Height) + float(vp.Y);
            // Border vertices stay put so that the sheet still covers the viewport without gaps.
            // Inside, x is shifted by the sine of the already shifted y, so swapping the two steps
            // would change the pattern.
            if (i != 0 && j != 0 && i != kWaterCells && j != kWaterCells) {
                y += a * std::sin(x + t);
                x += a * std::sin(t + y);
            }
            *v++ = TLVertex{x, y, 0.0f, 1.0f, argb, fi, fj};
        }
    g_rt.water_vb->Unlock();
    if (tex) tex->Set(0);
    set_tex_stage(0, tex ? 1 : 0);
    if (g_d3.default_shader) g_d3.default_shader->Set();
    apply_blend(blend);
    dev->DrawIndexed(g_rt.water_vb->GetBuffer(), sizeof(TLVertex), kWaterVerts, g_rt.water_ib->GetBuffer(),
                     D3DPT_TRIANGLELIST, kWaterCells * kWaterCells * 2, 0, 0);
    if (g_d3.default_shader) g_d3.default_shader->Unset();
    if (tex) tex->Unset(0);
}

// The shadow and reflection textures are rendered first, because what is drawn later in the frame
// reads them. Then come the layers in draw order, the second water sheet and the anti-alias quad,
// and last the states are set for whatever is drawn after the 3D view.
void d3obj::draw_all(uint32_t passes, int reuse)
{
    C3D* dev = device();
    if (!dev) return;
    set_tex_stage(1, 1);
    dev->SetRenderState(D3DRS_COLORVERTEX, 1);
    dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    dev->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    dev->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    const bool reflect = reflect_on(passes);
    const bool wave = wave_on(passes);
    const bool shadow = shadow_on(passes);
    states(1, 1, 1);

    if (shadow) {
        // The global camera is replaced by the sun's for this pass and must be put back: depth
        // sorting and picking read g_d3.cam as well.
        CCam* saved = g_d3.cam;
        Vector3 target{0, 0, 0};
        if (saved) saved->GetTarget(&target);
        Matrix v, p;
        shadow_view(target.x, target.y, target.z, &v, &p);
        g_rt.shadow_cam->SetViewMatrix(v);
        g_rt.shadow_cam->SetProjMatrix(p);
        g_d3.cam = g_rt.shadow_cam;
        g_rt.shadow->BeginRender(ColorF{1, 1, 1, 1}, 1.0f, 0);
        // The shadow casters draw untextured in their black material, whatever stage 0 was left
        // selecting: a missing texture counts as white.
        set_tex_stage(0, 1);
        for (d3obj* o = g_d3.layers[7].head; o; o = o->next)
            if (!(o->flags & D3F_NO_SHADOW_TEX)) draw(o, kShadowPass);
        if (g_rt.shadow_mask) draw_screen_quad(g_rt.shadow_mask, 2, nullptr, nullptr, 0, nullptr);
        g_rt.shadow->EndRender();
        states(-1, -1, 1);
        g_d3.cam = saved;
    }
    if (reflect || wave) {
        float fs = 0, fe = 0;
        ColorF fc;
        dev->GetFogParams(&fs, &fe, &fc);
        const float* sun = g_d3.sun;
        // The added 1 keeps dist at 1 or more, so the fog range is never empty. A sun at (0, 300,
        // 400) gives about 500, hence fog from 50 to 400.
        const float dist = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2] + 1.0f);
        dev->SetFogParams(dist * 0.1f, dist * 0.8f, ColorF{0, 0, 0, 0});
        states(0, 1, -1);
        g_rt.reflect->BeginRender(ColorF{0, 0, 0, 1}, 1.0f, 0);
        for (d3obj* o = g_d3.layers[7].head; o; o = o->next)
            if (o->model_class == 1 || o->model_class == 5) draw(o, wave ? kWavePass : kMirrorPass);
        g_rt.reflect->EndRender();
        // Fog settings belong to the device, so the reflection's black fog would otherwise carry
        // over to the layers.
        dev->SetFogParams(fs, fe, fc);
    }
    begin_aa(passes, reuse);
    // Under reuse the layers are skipped only when the anti-alias target has a picture to show
    // instead; otherwise they are drawn as usual.
    if (!(reuse && aa_on(passes))) {
        const int* order = g_d3.draw_order;
        // A zero entry ends the order, so layer 0 can never be drawn through it.
        for (int e = 0; e < 256 && order[e]; ++e) {
            const int m = order[e];
            if (m == 15 || m == 20) continue;
            // With the reflection on, entry 18 marks where its texture is laid over the view, and
            // the objects of layer 18 are not drawn. With it off, 18 is an ordinary layer.
            if (m == 18 && reflect) {
                states(1, 0, 0);
                dev->EnableFog(0);
                if (g_config[CFG_REFLECT] == 1) {
                    const ColorF grey{0.85f, 0.85f, 0.85f, 1.0f};
                    const ColorF four[4] = {grey, grey, grey, grey};
                    draw_screen_quad(g_rt.reflect, 3, nullptr, four, 0, nullptr);
                } else if (wave) {
                    draw_water(g_rt.reflect, 2, ColorF{1, 1, 1, 1}, 0);
                }
                states(-1, -1, 1);
                continue;
            }
            if (m < 0 || m >= D3OBJ_LAYERS) continue;
            states(1, -1, 1);
            for (d3obj* o = g_d3.layers[m].head; o; o = o->next) {
                // Odd layers always write depth, even ones just for objects with D3F_DEPTH_WRITE.
                // The state is set per object because neighbours in a list may differ.
                dev->SetRenderState(D3DRS_ZWRITEENABLE, ((o->flags & D3F_DEPTH_WRITE) || (m & 1)) ? 1u : 0u);
                draw(o, 0);
            }
            if (m == 16 || m == 19) {
                dev->EndScene();
                dev->BeginScene(2, ColorF{0, 0, 0, 0}, 1.0f, 0);
            }
        }
        // The water is drawn over all the layers with the stronger swing of 7.5 pixels, and before
        // end_aa, so that it lands in the anti-alias target when that is in use.
        if (wave) {
            states(1, 0, 0);
            dev->EnableFog(0);
            draw_water(g_rt.reflect, 2, ColorF{1, 1, 1, 1}, 1);
        }
    }
    end_aa(passes, reuse);
    dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    dev->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
    dev->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR2);
    // Stage 1 is switched off: left selecting its missing texture it would whiten what follows.
    dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    dev->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    set_tex_stage(0, 0);
    apply_blend(0);
    dev->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
}

namespace {

// The camera's world, view and projection; register 0 gets their product.
void put_camera(IDirect3DDevice8* d, CCam* cam, Matrix* w, Matrix* v, Matrix* p)
{
    cam->GetWorldMatrix(w);
    cam->GetViewMatrix(v);
    cam->GetProjMatrix(p);
    put_matrix(d, 0, mul(mul(*w, *v), *p));
}

// Register 4: from the world into the shadow texture, when there is a shadow target.
void put_shadow(IDirect3DDevice8* d, CCam* cam, const Matrix& w)
{
    if (!g_rt.shadow) return;
    Vector3 target;
    cam->GetTarget(&target);
    Matrix sv, sp;
    // Built by the same function as the shadow pass, so for the same target a point finds its own
    // place in the texture; other matrices would shift shadows away from their casters.
    d3obj::shadow_view(target.x, target.y, target.z, &sv, &sp);
    put_matrix(d, 4, mul(mul(mul(w, sv), sp), g_d3.tex_bias));
}

ColorF diffuse_of(CMaterial* m)
{
    ColorF c{1, 1, 1, 1};
    if (m) m->GetDiffuse(&c);
    return c;
}

}  // namespace

// record must point to a d3obj_vsc, as the cast is not checked. Without a record, camera or device
// nothing is sent and the registers keep their old contents.
void d3obj::vsc_basic(void* record)
{
    auto* r = static_cast<d3obj_vsc*>(record);
    C3D* dev = device();
    if (!r || !r->camera || !dev) return;
    IDirect3DDevice8* d = dev->GetDevice();
    Matrix w, v, p;
    put_camera(d, r->camera, &w, &v, &p);
    put_shadow(d, r->camera, w);
    const ColorF diffuse = diffuse_of(r->material);
    put_colour(d, 21, diffuse);
    put_light(d, r->light);
    put4(d, 40, 1.0f, 0.0f, r->light_level, 0.0f);
    put_fog(d, 41, 1.0f);
    put4(d, 42, r->uv_offset[0], r->uv_offset[1], r->uv_offset[1], r->uv_offset[0]);
}

void d3obj::vsc_skinned(void* record)
{
    auto* r = static_cast<d3obj_vsc*>(record);
    C3D* dev = device();
    if (!r || !r->camera || !dev) return;
    IDirect3DDevice8* d = dev->GetDevice();
    Matrix w, v, p;
    put_camera(d, r->camera, &w, &v, &p);
    // Here registers 4 to 7 hold view × projection and not the shadow transform, because the bones
    // already bring the vertices into the world.
    put_matrix(d, 4, mul(v, p));
    const ColorF diffuse = diffuse_of(r->material);
    put_colour(d, 21, diffuse);
    put_light(d, r->light);
    put4(d, 40, 1.0f, 0.0f, r->light_level, 765.01f);
    put_fog(d, 41, 1.0f);
    // The program places vertices by their bones and then by c4 alone: each bone carries the
    // object's world, and a model without a palette (or with its one bone already in the world)
    // is placed by the world at bone 0.
    if (r->bones && r->bone_count > 1) {
        // Three registers a bone from 60 on, so bone 2 starts at 66. The fourth row of the
        // transposed matrix is 0, 0, 0, 1 for an affine transform and is left out. The 96
        // constants that vertex shader 1.1 guarantees have room for 12 bones.
        for (int i = 0; i < r->bone_count; ++i) {
            Matrix t;
            mul(r->bones[i], w).Transpose(&t);
            d->SetVertexShaderConstant(60 + 3 * static_cast<uint32_t>(i), &t, 3);
        }
    } else {
        Matrix t;
        w.Transpose(&t);
        d->SetVertexShaderConstant(60, &t, 3);
    }
}

void d3obj::vsc_wave(void* record)
{
    auto* r = static_cast<d3obj_vsc*>(record);
    C3D* dev = device();
    if (!r || !r->camera || !dev) return;
    // A null shader passes this test. A negative vertex handle skips all the constants, while a
    // negative pixel handle further down skips just the pixel ones.
    if (r->shader && r->shader->GetVertexShaderHandle() < 0) return;
    IDirect3DDevice8* d = dev->GetDevice();
    Matrix w, v, p;
    put_camera(d, r->camera, &w, &v, &p);
    put_shadow(d, r->camera, w);
    Vector3 eye, target;
    r->camera->GetEye(&eye);
    r->camera->GetTarget(&target);
    Matrix to;
    Matrix::Translation(&to, target.x, target.y, target.z);
    put_matrix(d, 9, mul(w, to));
    Vector3 dir{0, 1, 0};
    if (r->light) {
        Vector3 raw;
        r->light->GetDirection(&raw);
        raw.Normalize(&dir);
    }
    put4(d, 30, dir.x, dir.x, dir.z, r->light_level);
    // The eye is used as an offset from the target: the sum is its place in the world, while the
    // bare offset, normalised below, gives the viewing direction.
    put4(d, 31, eye.x + target.x, eye.y + target.y, eye.z + target.z, r->view_dist * 0.25f);
    Vector3 n;
    eye.Normalize(&n);
    // The first value is 0 for an eye straight above the target and 1 for one level with it: an
    // offset of (0, 3, 4) has n.y = 0.6 and gives 0.4.
    put4(d, 32, 1.0f - n.y, 0.0f, 1.0f, 0.0f);
    put4(d, 40, r->uv_offset[0], r->uv_offset[1], r->uv_offset[1], r->uv_offset[0]);
    // Maps the sine from -1..1 to 0..1, so time 0 gives 0.5.
    put_fog(d, 41, (std::sin(r->time) + 1.0f) * 0.5f);
    if (r->shader && r->shader->GetPixelShaderHandle() < 0) return;
    const ColorF diffuse = diffuse_of(r->material);
    // Two darker tones of the diffuse colour, with alpha untouched: a component of 0.8 becomes 0.6
    // in the first and 0.4 in the second.
    const float c0[4] = {diffuse.r * 0.75f, diffuse.g * 0.75f, diffuse.b * 0.75f, diffuse.a};
    const float c1[4] = {diffuse.r * 0.5f, diffuse.g * 0.5f, diffuse.b * 0.5f, diffuse.a};
    d->SetPixelShaderConstant(0, c0, 1);
    d->SetPixelShaderConstant(1, c1, 1);
}
