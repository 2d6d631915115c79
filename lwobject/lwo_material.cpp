// Materials: the ready-to-use reading of a surface, from its LWOB or LWO2 sub-chunks, with
// envelopes evaluated at the object's current time.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "lwobject/lwo_clip.h"
#include "lwobject/lwo_geom.h"
#include "lwobject/lwo_surf1.h"
#include "lwobject/lwo_surf2.h"

namespace {

// Copies at most size - 1 characters and always terminates dst, so size must be at least 1. A
// longer source is cut: with size 8, a ten-character name keeps its first seven. A null src gives
// an empty string.
void copy_text(char* dst, size_t size, const char* src)
{
    const size_t n = src ? strnlen(src, size - 1) : 0;
    if (n) std::memcpy(dst, src, n);
    dst[n] = 0;
}

void set4(float* d, float r, float g, float b, float a)
{
    d[0] = r; d[1] = g; d[2] = b; d[3] = a;
}

// A negative power (a glossiness below 4) would make the device's highlight undefined.
float non_negative(float p) { return p < 0.0f ? 0.0f : p; }

// The position in this table is the channel number. The converters turn position ch into the
// layer's bit 1 << ch, while LwoCountTextureBlocks takes ch + 1, so BTEX at position 6 is bit 64
// in a layer and channel 7 when counting. Reordering the entries changes both.
constexpr LwoId kTex1Ids[7] = {LwoMakeId("CTEX"), LwoMakeId("DTEX"), LwoMakeId("LTEX"), LwoMakeId("STEX"),
                               LwoMakeId("RTEX"), LwoMakeId("TTEX"), LwoMakeId("BTEX")};
// Same scheme as kTex1Ids, with an eighth entry: TRNL at position 7 becomes channel bit 128.
constexpr LwoId kChan2Ids[8] = {LwoMakeId("COLR"), LwoMakeId("DIFF"), LwoMakeId("LUMI"), LwoMakeId("SPEC"),
                                LwoMakeId("REFL"), LwoMakeId("TRAN"), LwoMakeId("BUMP"), LwoMakeId("TRNL")};

// An envelope index of the file (1-based, 0 none).
LwoEnv* env_of(LwoObject* obj, uint32_t index) { return index ? EnvBuild(obj, int(index) - 1) : nullptr; }

// A chain of three envelopes n - 1, n, n + 1, only when all three exist.
LwoEnv* env_chain(LwoObject* obj, uint32_t index)
{
    // An index of 4 builds the envelopes at 3, 4 and 5 and links them in that order, which is the
    // order eval_chain writes them to components 0, 1 and 2.
    if (!index)
        return nullptr;
    LwoEnv* a = EnvBuild(obj, int(index) - 1);
    LwoEnv* b = EnvBuild(obj, int(index));
    LwoEnv* c = EnvBuild(obj, int(index) + 1);
    // A partial set is released and reported as no envelope, so the vector keeps its static value
    // from the file. The pointers passed here may be null, which relies on EnvFree accepting null.
    if (!a || !b || !c) {
        EnvFree(a);
        EnvFree(b);
        EnvFree(c);
        return nullptr;
    }
    a->next = b;
    b->next = c;
    return a;
}

void apply_transparency(LwoMaterial* m)
{
    const float a = 1.0f - m->transparency;
    m->color[3] = m->diffuse[3] = m->specular[3] = m->emissive[3] = a;
}

// Blends from a grey highlight to one tinted by the surface colour as clrh goes from 0 to 1. With
// level 0.5, clrh 0.25 and a colour component of 0.8 the result is 0.5 * 0.75 + 0.8 * 0.25 =
// 0.575. It reads color, clrh and specular_level, so all three must be set before the call, and it
// leaves specular[3] alone.
void mix_specular(LwoMaterial* m)
{
    for (int k = 0; k < 3; ++k)
        m->specular[k] = m->specular_level * (1.0f - m->clrh) + m->color[k] * m->clrh;
}

void convert_lwob(LwoObject* obj, LwoMaterial* m, LwoSurf1* s)
{
    // Transparency comes first because alpha goes into each colour set below, and the base colour
    // comes next because diffuse, specular and emissive are products of it.
    if (s->VTRN) m->transparency = s->VTRN->v;
    const float alpha = 1.0f - m->transparency;
    if (s->COLR) set4(m->color, s->COLR->v[0] / 255.0f, s->COLR->v[1] / 255.0f, s->COLR->v[2] / 255.0f, alpha);
    // Without a COLR chunk the default colour from LwoNewMaterial stays, but it still has to take
    // the surface's alpha.
    m->color[3] = alpha;
    if (s->FLAG) {
        const uint16_t f = s->FLAG->v;
        if (f & 4) m->flags |= LWO_MAT_SMOOTH;
        if (f & 8) {
            m->flags |= LWO_MAT_CLRH;
            // This format gives the tint as a plain on/off bit, so it becomes a full 1.0, which
            // makes the highlight take the surface colour entirely. It must be set before
            // mix_specular runs below.
            m->clrh = 1.0f;
        }
        if (f & 256) m->flags |= LWO_MAT_DOUBLE;
    }
    bool has_diff = true;
    float level = 1.0f;
    // The V-prefixed chunk is a float and wins over the integer one, which is scaled so that 256
    // means 1.0; a DIFF of 128 gives 0.5. Specular, luminosity and reflection below follow the
    // same rule.
    if (s->VDIF) level = s->VDIF->v;
    else if (s->DIFF) level = s->DIFF->v / 256.0f;
    else has_diff = false;
    if (has_diff) {
        m->diffuse_level = level;
        set4(m->diffuse, m->color[0] * level, m->color[1] * level, m->color[2] * level, alpha);
    } else {
        set4(m->diffuse, m->color[0], m->color[1], m->color[2], alpha);
    }
    m->diffuse[3] = alpha;
    if (s->VSPC || s->SPEC) {
        m->specular_level = s->VSPC ? s->VSPC->v : s->SPEC->v / 256.0f;
        mix_specular(m);
        m->specular[3] = alpha;
    }
    if (s->GLOS) {
        const uint16_t g = s->GLOS->v;
        // The loop finds the position of the highest set bit, the whole part of log2(g). A
        // glossiness of 16 gives b = 4 and a power of 2 * 12.8 = 25.6; 1024 gives b = 10 and
        // 102.4. Values between powers of two round down, so 1023 gives the same power as 512.
        int b = 0;
        if (g > 0)
            while ((g >> (b + 1)) != 0) ++b;
        m->power = non_negative(float(b - 2) * 12.8f);
    }
    if (s->VLUM || s->LUMI) {
        m->luminosity = s->VLUM ? s->VLUM->v : s->LUMI->v / 256.0f;
        set4(m->emissive, m->color[0] * m->luminosity, m->color[1] * m->luminosity, m->color[2] * m->luminosity,
             alpha);
    }
    if (s->VRFL) m->reflection = s->VRFL->v;
    else if (s->REFL) m->reflection = s->REFL->v / 256.0f;
    if (s->RIND) m->refr_index = s->RIND->v;
    if (s->RIMG) {
        copy_text(m->refl_image, sizeof m->refl_image, s->RIMG->name);
        m->flags |= LWO_MAT_REFL_IMAGE;
    }
    if (s->RSAN) m->refl_seam = s->RSAN->v;
    if (s->RFLT) m->refl_mode = s->RFLT->v;
    if (s->SMAN) m->smooth_angle = s->SMAN->v;

    // The position of a name in this list is the projection number stored in the layer. A texture
    // whose name matches none of them keeps 0 from the zeroed layer, the same value as the planar
    // map.
    static const char* const kProj[] = {"Planar Image Map", "Cylindrical Image Map", "Spherical Image Map",
                                        "Cubic Image Map", "Front Projection Image Map"};
    // Translates this format's wrap codes into the numbering the layer uses: 1 becomes 3, 2
    // becomes 1 and 3 becomes 2. Codes of 4 and up are passed through unchanged.
    static const uint16_t kWrap[4] = {0, 3, 1, 2};
    // The outer loop runs over channels, so layers end up grouped by channel and in file order
    // within each, with index restarting at 0. Textures stored as CTEX, DTEX, CTEX give colour
    // layers 0 and 1, then diffuse layer 0.
    for (int ch = 0; ch < 7; ++ch) {
        int index = 0;
        for (int i = 0; i < s->ntextures; ++i) {
            LwoTex1& t = s->textures[i];
            if (t.id != kTex1Ids[ch])
                continue;
            LwoTexLayer* l = LwoAddTextureLayer(obj, m);
            // When memory runs out the conversion stops, and the layers already linked stay in the
            // material.
            if (!l)
                return;
            l->channel = uint16_t(1u << ch);
            l->index = uint16_t(index++);
            for (int p = 0; p < 5; ++p)
                if (std::strcmp(t.name, kProj[p]) == 0) l->projection = uint16_t(p);
            if (t.TFLG) {
                const uint16_t f = t.TFLG->v;
                // The tests run in ascending order, so if several axis bits are set the highest
                // one wins; with none set the axis stays 0.
                if (f & 1) l->axis = 0;
                if (f & 2) l->axis = 1;
                if (f & 4) l->axis = 2;
                if (f & 16) l->negative = 1;
            }
            if (t.TSIZ) std::memcpy(l->size, t.TSIZ->v, sizeof l->size);
            if (t.TCTR) std::memcpy(l->center, t.TCTR->v, sizeof l->center);
            if (t.TWRP) {
                l->wrap_mode_w = t.TWRP->a < 4 ? kWrap[t.TWRP->a] : t.TWRP->a;
                l->wrap_mode_h = t.TWRP->b < 4 ? kWrap[t.TWRP->b] : t.TWRP->b;
            }
            if (t.TFP[0]) l->wrap_w = t.TFP[0]->v;
            if (t.TFP[1]) l->wrap_h = t.TFP[1]->v;
            if (t.TIMG) {
                copy_text(l->image, sizeof l->image, t.TIMG->name);
                l->flags |= LWO_TEX_IMAGE;
            }
            if (t.TALP) {
                copy_text(l->alpha_image, sizeof l->alpha_image, t.TALP->name);
                l->flags |= LWO_TEX_ALPHA;
            }
            if (t.TREF) {
                copy_text(l->ref_object, sizeof l->ref_object, t.TREF->text);
                l->flags2 |= 1;
            }
            if (t.TOPC) l->opacity = t.TOPC->v;
            if (t.TAMP) l->amplitude = t.TAMP->v;
        }
    }
}

void convert_lwo2(LwoObject* obj, LwoMaterial* m, LwoSurf2* s)
{
    if (s->CMNT) copy_text(m->comment, sizeof m->comment, s->CMNT->text);
    if (s->TRAN) {
        m->transparency = s->TRAN->v;
        // The file's value is the static one; where an envelope exists, evaluate overwrites that
        // value at the current time. The material owns the envelopes built here, and
        // LwoFreeMaterial releases them.
        m->env_transparency = env_of(obj, s->TRAN->env);
    }
    const float alpha = 1.0f - m->transparency;
    if (s->COLR) {
        set4(m->color, s->COLR->v[0], s->COLR->v[1], s->COLR->v[2], alpha);
        m->env_color = env_chain(obj, s->COLR->env);
    }
    m->color[3] = alpha;
    // The tint amount must be read before SPEC, since mix_specular uses it.
    if (s->CLRH) {
        m->flags |= LWO_MAT_CLRH;
        m->clrh = s->CLRH->v;
        m->env_clrh = env_of(obj, s->CLRH->env);
    }
    if (s->DIFF) {
        m->diffuse_level = s->DIFF->v;
        m->env_diffuse = env_of(obj, s->DIFF->env);
        set4(m->diffuse, m->color[0] * m->diffuse_level, m->color[1] * m->diffuse_level,
             m->color[2] * m->diffuse_level, alpha);
    } else {
        set4(m->diffuse, m->color[0], m->color[1], m->color[2], alpha);
    }
    if (s->SPEC) {
        m->specular_level = s->SPEC->v;
        m->env_specular = env_of(obj, s->SPEC->env);
        mix_specular(m);
        m->specular[3] = alpha;
    }
    // Here glossiness is a fraction, scaled linearly rather than by powers of two: 0.4 gives 51.2.
    if (s->GLOS) m->power = non_negative(s->GLOS->v * 128.0f);
    if (s->LUMI) {
        m->luminosity = s->LUMI->v;
        m->env_luminosity = env_of(obj, s->LUMI->env);
        set4(m->emissive, m->color[0] * m->luminosity, m->color[1] * m->luminosity, m->color[2] * m->luminosity,
             alpha);
    }
    if (s->REFL) {
        m->reflection = s->REFL->v;
        m->env_reflection = env_of(obj, s->REFL->env);
    }
    if (s->RIND) {
        m->refr_index = s->RIND->v;
        m->env_refr_index = env_of(obj, s->RIND->env);
    }
    if (s->RFOP) m->refl_mode = s->RFOP->v;
    if (s->RIMG) {
        LwoClipNameOf(obj, int(s->RIMG->v), m->refl_image);
        m->flags |= LWO_MAT_REFL_IMAGE;
    }
    if (s->RSAN) m->refl_seam = s->RSAN->v;
    if (s->TROP) m->refr_mode = s->TROP->v;
    if (s->TIMG) {
        LwoClipNameOf(obj, int(s->TIMG->v), m->refr_image);
        m->flags |= LWO_MAT_REFR_IMAGE;
    }
    if (s->TSAN) m->refr_seam = s->TSAN->v;
    if (s->SMAN) {
        m->smooth_angle = s->SMAN->v;
        // Smoothing follows from a positive angle here, whereas LWOB sets the same flag from a bit
        // in FLAG.
        if (m->smooth_angle > 0.0f) m->flags |= LWO_MAT_SMOOTH;
    }
    if (s->SIDE && s->SIDE->v == 3) m->flags |= LWO_MAT_DOUBLE;
    if (s->VCOL) {
        m->vcol_type = s->VCOL->type;
        copy_text(m->vcol_name, sizeof m->vcol_name, s->VCOL->name);
    }
    for (int ch = 0; ch < 8; ++ch) {
        int index = 0;
        for (int i = 0; i < s->nblocks; ++i) {
            LwoBlok& b = s->blocks[i];
            // A block without a header or a channel chunk produces no layer. A channel id that is
            // missing from kChan2Ids is skipped the same way, because no pass of the outer loop
            // matches it.
            if (!b.head || !b.head->CHAN || b.head->CHAN->v != kChan2Ids[ch])
                continue;
            LwoTexLayer* l = LwoAddTextureLayer(obj, m);
            if (!l)
                return;
            l->channel = uint16_t(1u << ch);
            l->index = uint16_t(index++);
            if (b.PROJ) l->projection = b.PROJ->v;
            // An axis outside 0 to 2 is ignored, leaving the layer's zero default.
            if (b.AXIS && b.AXIS->v <= 2) l->axis = b.AXIS->v;
            if (b.head->OPAC) {
                l->opacity = b.head->OPAC->v;
                l->opacity_type = b.head->OPAC->type;
                l->env_opacity = env_of(obj, b.head->OPAC->env);
            }
            if (b.head->NEGA) l->negative = b.head->NEGA->v;
            if (LwoTmap* t = b.tmap) {
                if (t->SIZE) {
                    std::memcpy(l->size, t->SIZE->v, sizeof l->size);
                    l->env_size = env_chain(obj, t->SIZE->env);
                }
                if (t->CNTR) {
                    std::memcpy(l->center, t->CNTR->v, sizeof l->center);
                    l->env_center = env_chain(obj, t->CNTR->env);
                }
                if (t->ROTA) {
                    std::memcpy(l->rotation, t->ROTA->v, sizeof l->rotation);
                    l->env_rotation = env_chain(obj, t->ROTA->env);
                }
                if (t->OREF) {
                    copy_text(l->ref_object, sizeof l->ref_object, t->OREF->text);
                    l->flags2 |= 1;
                }
            }
            if (b.WRAP) {
                // Wrap codes are stored as they are in this format, without the kWrap translation
                // that LWOB needs.
                l->wrap_mode_w = b.WRAP->a;
                l->wrap_mode_h = b.WRAP->b;
            }
            if (b.WRPW) l->wrap_w = b.WRPW->v;
            if (b.WRPH) l->wrap_h = b.WRPH->v;
            if (b.IMAG) {
                LwoClipNameOf(obj, int(b.IMAG->v), l->image);
                l->flags |= LWO_TEX_IMAGE;
            }
            if (b.VMAP) copy_text(l->uv_map, sizeof l->uv_map, b.VMAP->text);
            if (b.TAMP) l->amplitude = b.TAMP->v;
        }
    }
    // Specular and emissive get their alpha above only if SPEC and LUMI are present; this sets it
    // on all four colours in any case.
    apply_transparency(m);
}

void eval_chain(LwoEnv* e, float t, float* out)
{
    // A chain shorter than three leaves the remaining components of out untouched.
    for (int k = 0; k < 3 && e; ++k, e = e->next) out[k] = EnvEval(e, t);
}

// Recomputes everything that can depend on time, in place. The envelopes update the base colour
// and the levels first, and the derived colours are then rebuilt from them, so a colour envelope
// alone also changes diffuse, emissive and specular. LWOB materials get no envelopes from
// convert_lwob, so for them this only rebuilds the products from unchanged inputs.
void evaluate(LwoMaterial* m)
{
    const float t = float(m->time);
    if (m->env_color) eval_chain(m->env_color, t, m->color);
    if (m->env_diffuse) m->diffuse_level = EnvEval(m->env_diffuse, t);
    if (m->env_clrh) m->clrh = EnvEval(m->env_clrh, t);
    if (m->env_specular) m->specular_level = EnvEval(m->env_specular, t);
    if (m->env_luminosity) m->luminosity = EnvEval(m->env_luminosity, t);
    if (m->env_reflection) m->reflection = EnvEval(m->env_reflection, t);
    if (m->env_refr_index) m->refr_index = EnvEval(m->env_refr_index, t);
    if (m->env_transparency) {
        m->transparency = EnvEval(m->env_transparency, t);
        // Only alpha depends on transparency, and the loop below writes just the first three
        // components, so the alpha set here survives.
        apply_transparency(m);
    }
    for (int k = 0; k < 3; ++k) {
        m->diffuse[k] = m->color[k] * m->diffuse_level;
        m->emissive[k] = m->color[k] * m->luminosity;
    }
    mix_specular(m);
    for (LwoTexLayer* l = m->first_tex; l; l = l->next) {
        if (l->env_opacity) l->opacity = EnvEval(l->env_opacity, t);
        if (l->env_size) eval_chain(l->env_size, t, l->size);
        if (l->env_center) eval_chain(l->env_center, t, l->center);
        if (l->env_rotation) eval_chain(l->env_rotation, t, l->rotation);
    }
}

// The format stored in the material tells which struct parsed points to, so it must not change
// after parsing. The contents are released before the struct itself, and the pointer is cleared so
// that a second call does nothing.
void free_parsed(LwoObject* obj, LwoMaterial* m)
{
    if (!m->parsed)
        return;
    if (m->format == LWO_FMT_LWOB)
        LwoSurf1Free(obj, static_cast<LwoSurf1*>(m->parsed));
    else
        LwoSurf2Free(obj, static_cast<LwoSurf2*>(m->parsed));
    std::free(m->parsed);
    m->parsed = nullptr;
}

// Builds the material, evaluates it at the object's current time and stores it in the surface,
// which is how later lookups find it. If the parse fails, the material is still kept, with the
// defaults of LwoNewMaterial and a null parsed pointer.
LwoMaterial* make_material(LwoObject* obj, LwoSurface* s)
{
    if (obj->format != LWO_FMT_LWOB && obj->format != LWO_FMT_LWO2)
        return nullptr;
    LwoMaterial* m = LwoNewMaterial(obj, s->name);
    if (!m)
        return nullptr;
    m->format = obj->format;
    // Recording the time lets LwoGetMaterial tell later whether the evaluated values are still
    // current.
    m->time = LwoGetTime(obj);
    if (m->format == LWO_FMT_LWOB) {
        auto* p = LwoSurf1Parse(obj, s->size, s->data, nullptr);
        m->parsed = p;
        if (p) convert_lwob(obj, m, p);
    } else {
        auto* p = LwoSurf2Parse(obj, s->size, s->data, nullptr);
        m->parsed = p;
        if (p) convert_lwo2(obj, m, p);
    }
    evaluate(m);
    s->material = m;
    return m;
}

// Clearing the surface's pointer makes the next LwoGetMaterial build a fresh material. Pointers to
// the old one that callers still hold are dead after this call.
int free_surface_material(LwoObject* obj, LwoSurface* s)
{
    if (s && s->material) {
        LwoFreeMaterial(obj, s->material);
        s->material = nullptr;
    }
    return 0;
}

}  // namespace

// The time lives in the object's two spare words.
void LwoSetTime(LwoObject* obj, double time) { std::memcpy(obj->spare, &time, sizeof time); }
// The bytes are copied rather than read through a cast pointer, because spare is not declared as a
// double and a cast would break the aliasing rules. LwoSetTime only stores the value; a material
// picks it up at its next LwoGetMaterial.
double LwoGetTime(LwoObject* obj)
{
    double t;
    std::memcpy(&t, obj->spare, sizeof t);
    return t;
}
static_assert(sizeof(LwoObject::spare) >= sizeof(double));

LwoMaterial* LwoNewMaterial(LwoObject*, const char* name)
{
    // Zeroed memory matters here: the envelope pointers, the layer list and parsed must start null
    // for evaluate and LwoFreeMaterial to work on a material that was never converted.
    auto* m = static_cast<LwoMaterial*>(std::calloc(1, sizeof(LwoMaterial)));
    if (!m)
        return nullptr;
    copy_text(m->name, sizeof m->name, name);
    set4(m->color, 0.78f, 0.78f, 0.78f, 1.0f);
    set4(m->diffuse, 0.78f, 0.78f, 0.78f, 1.0f);
    // Must agree with the two colours above, since evaluate recomputes diffuse as color times this
    // level; 1.0 keeps it at 0.78 when the file has no diffuse chunk.
    m->diffuse_level = 1.0f;
    m->refr_index = 1.0f;
    m->smooth_angle = 1.5620700f;
    return m;
}

// Builds the material on first use and returns the cached one afterwards. If the object's time has
// changed it is re-evaluated in place, so the pointer stays the same and earlier holders see the
// new values. An unknown surface or format gives null.
LwoMaterial* LwoGetMaterial(LwoObject* obj, int surface_id)
{
    LwoSurface* s = LwoGetSurface(obj, surface_id);
    if (!s || (obj->format != LWO_FMT_LWOB && obj->format != LWO_FMT_LWO2))
        return nullptr;
    if (!s->material)
        return make_material(obj, s);
    LwoMaterial* m = s->material;
    const double now = LwoGetTime(obj);
    if (m->time != now) {
        m->time = now;
        evaluate(m);
    }
    return m;
}

LwoMaterial* LwoPolygonMaterial(LwoObject* obj, const LwoPolygon* p)
{
    return p && p->surf_index >= 0 ? LwoGetMaterial(obj, p->surf_index) : nullptr;
}

// Counts the parsed texture chunks of one channel rather than the material's layers, building the
// material first if the surface has none. The channel is 1-based, up to 7 for LWOB and 8 for LWO2;
// other values give 0, as does a surface that failed to parse.
int LwoCountTextureBlocks(LwoObject* obj, int surface_id, int channel)
{
    LwoSurface* s = LwoGetSurface(obj, surface_id);
    if (!s)
        return 0;
    LwoMaterial* m = s->material ? s->material : make_material(obj, s);
    if (!m || !m->parsed || channel < 1)
        return 0;
    int n = 0;
    if (m->format == LWO_FMT_LWOB) {
        if (channel > 7)
            return 0;
        auto* p = static_cast<LwoSurf1*>(m->parsed);
        for (int i = 0; i < p->ntextures; ++i)
            if (p->textures[i].id == kTex1Ids[channel - 1]) ++n;
    } else {
        if (channel > 8)
            return 0;
        auto* p = static_cast<LwoSurf2*>(m->parsed);
        for (int i = 0; i < p->nblocks; ++i)
            if (p->blocks[i].head && p->blocks[i].head->CHAN && p->blocks[i].head->CHAN->v == kChan2Ids[channel - 1])
                ++n;
    }
    return n;
}

// Releases the material and all it owns: the parsed chunks, the layers and the envelopes. It has
// no link back to the surface, so a caller freeing a cached material must clear the surface's
// pointer too, as free_surface_material does.
int LwoFreeMaterial(LwoObject* obj, LwoMaterial* m)
{
    if (!m)
        return 0;
    free_parsed(obj, m);
    for (LwoTexLayer* l = m->first_tex; l;) {
        // The link has to be read before the layer is freed.
        LwoTexLayer* n = l->next;
        EnvFree(l->env_opacity);
        EnvFreeChain(l->env_size);
        EnvFreeChain(l->env_center);
        EnvFreeChain(l->env_rotation);
        std::free(l);
        l = n;
    }
    EnvFreeChain(m->env_color);
    // Scalar values hold a single envelope each, while colour, size, centre and rotation hold a
    // chain of three and need EnvFreeChain.
    for (LwoEnv* e : {m->env_diffuse, m->env_specular, m->env_luminosity, m->env_reflection, m->env_refr_index,
                      m->env_transparency, m->env_clrh})
        EnvFree(e);
    std::free(m);
    return 0;
}

// Creates a layer with neutral defaults and appends it at the end of the list. The order matters
// because LwoFindTextureLayer picks the nth match by walking from the front. The material owns the
// layer, and m must not be null.
LwoTexLayer* LwoAddTextureLayer(LwoObject*, LwoMaterial* m)
{
    auto* l = static_cast<LwoTexLayer*>(std::calloc(1, sizeof(LwoTexLayer)));
    if (!l)
        return nullptr;
    l->opacity = 1.0f;
    for (float& v : l->size) v = 1.0f;
    l->amplitude = l->wrap_w = l->wrap_h = 1.0f;
    l->wrap_mode_w = l->wrap_mode_h = 1;
    MatIdentity(l->matrix);
    LwoTexLayer** tail = &m->first_tex;
    while (*tail) tail = &(*tail)->next;
    *tail = l;
    m->cur_tex = l;
    m->ntex++;
    return l;
}

// Here channel is the layer's bit value, not the 1-based number LwoCountTextureBlocks takes, and n
// counts from 0.
LwoTexLayer* LwoFindTextureLayer(LwoObject*, LwoMaterial* m, int channel, int n)
{
    for (LwoTexLayer* l = m ? m->first_tex : nullptr; l; l = l->next)
        if (l->channel == uint16_t(channel) && n-- == 0) return l;
    return nullptr;
}

namespace {
// Erases the function's type so that it fits a slot. The caller must convert the slot back to the
// function's real signature before calling it.
template <typename F>
LwoOp op(F f) { return reinterpret_cast<LwoOp>(f); }

// The load passes are called through their slots as int (LwoObject*, int, int, int).
int pass_normals(LwoObject* o, int flags, int, int) { return LwoMakeNormals(o, flags); }
int pass_colors(LwoObject* o, int flags, int, int) { return LwoMakeColors(o, flags); }
int pass_triangulate(LwoObject* o, int flags, int, int) { return LwoTriangulateLayer(o, flags); }
// The edge pass takes no flags, so the slot's flags argument is dropped here.
int pass_edges(LwoObject* o, int, int, int) { return LwoMakeEdges(o); }
}  // namespace

// Each slot must receive a function with the signature its callers expect. The load passes
// therefore go in through their pass_ wrappers, while the others are stored directly.
void LwoFillGeometryMethods(LwoMethods& m)
{
    m.GetNormalCount = op(LwoGetNormalCount);
    m.AddNormal = op(LwoAddNormal);
    m.FindOrAddNormal = op(LwoFindOrAddNormal);
    m.GetNormal = op(LwoGetNormal);
    m.MakeNormals = op(pass_normals);
    m.FreeNormals = op(LwoFreeNormals);
    m.GetUVCount = op(LwoGetUVCount);
    m.AddUV = op(LwoAddUV);
    m.FindOrAddUV = op(LwoFindOrAddUV);
    m.GetUV = op(LwoGetUV);
    m.SetUV = op(LwoSetUV);
    m.MakeUVs = op(LwoMakeUVs);
    m.MakeUVChannel = op(LwoMakeUVChannel);
    m.ProjectPolygonUVs = op(LwoProjectPolygonUVs);
    m.ReadUVFile = op(LwoReadUVFile);
    m.FreeUVs = op(LwoFreeUVs);
    m.GetColorCount = op(LwoGetColorCount);
    m.AddColorBytes = op(LwoAddColorBytes);
    m.AddColor = op(LwoAddColor);
    m.FindOrAddColor = op(LwoFindOrAddColor);
    m.GetColor = op(LwoGetColor);
    m.MakeColors = op(pass_colors);
    m.FreeColors = op(LwoFreeColors);
    m.NewMaterial = op(LwoNewMaterial);
    m.GetMaterial = op(LwoGetMaterial);
    m.CountTextureBlocks = op(LwoCountTextureBlocks);
    // The surface list frees a surface's material through this slot, passing the surface.
    m.FreeMaterial = op(free_surface_material);
    m.AddTextureLayer = op(LwoAddTextureLayer);
    m.FindTextureLayer = op(LwoFindTextureLayer);
    m.SelectUVChannel = op(LwoSelectUVChannel);
    m.GetEdgeCount = op(LwoGetEdgeCount);
    m.GetEdge = op(LwoGetEdge);
    m.MakeEdges = op(pass_edges);
    m.FreeEdges = op(LwoFreeEdges);
    m.GetStripCount = op(LwoGetStripCount);
    m.GetStrip = op(LwoGetStrip);
    m.GetStripNode = op(LwoGetStripNode);
    m.MakeStrips = op(LwoMakeStrips);
    m.FreeStrips = op(LwoFreeStrips);
    m.SortStrips = op(LwoSortStrips);
    m.TriangulatePolygon = op(LwoTriangulatePolygon);
    m.TriangulateLayer = op(pass_triangulate);
}
