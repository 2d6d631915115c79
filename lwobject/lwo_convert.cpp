// LWOB <-> LWO2 surface conversion.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lwobject/lwo.h"
#include "lwobject/lwo_clip.h"
#include "lwobject/lwo_surf1.h"
#include "lwobject/lwo_surf2.h"

// Converts surface records between LWOB and LWO2. LwoConvertSurfaceById parses the source bytes
// into one surface struct, maps its fields to the other struct, and packs that into a new buffer.
// lwob_to_lwo2 and lwo2_to_lwob handle the surface values and hand each texture or block to
// tex_to_block or block_to_tex. The tables for channels, projections, wrap modes and procedures
// serve both directions, so a change to one affects both. Images are referred to by file name in
// LWOB and by clip number in LWO2, so conversion to LWO2 also calls LwoAddImageClip on the object.
#define ID(s) LwoMakeId(s)

namespace {

// Searched by tex in one direction and by chan in the other, so each id may occur in only one row.
struct ChannelPair {
    LwoId tex;
    LwoId chan;
};
const ChannelPair kChannels[] = {{ID("CTEX"), ID("COLR")}, {ID("DTEX"), ID("DIFF")}, {ID("LTEX"), ID("LUMI")},
                                 {ID("STEX"), ID("SPEC")}, {ID("RTEX"), ID("REFL")}, {ID("TTEX"), ID("TRAN")},
                                 {ID("BTEX"), ID("BUMP")}};

// The position in this array is the PROJ value, so the order must stay. The limits in tex_to_block
// and block_to_tex assume five names.
const char* const kProjections[] = {"Planar Image Map", "Cylindrical Image Map", "Spherical Image Map",
                                    "Cubic Image Map", "Front Projection Image Map"};

// LWOB wrap mode -> LWO2 wrap mode, and back.
const uint16_t kWrapToLwo2[4] = {0, 3, 1, 2};
// LWOB mode 1 becomes 3, and wrap_to_lwob finds 3 at position 1 again. Values of 4 and above pass
// unchanged both ways.
uint16_t wrap_to_lwo2(uint16_t w) { return w < 4 ? kWrapToLwo2[w] : w; }
uint16_t wrap_to_lwob(uint16_t w)
{
    for (uint16_t i = 0; i < 4; i++)
        if (kWrapToLwo2[i] == w) return i;
    return w;
}

// One LWO2 procedure may have different LWOB names depending on the channel: "Fractal Noise"
// becomes "Fractal Bumps" on the bump channel and keeps its name elsewhere.
struct Procedure {
    const char* lwo2;
    const char* on_bump;   // null: dropped
    const char* on_other;  // null: dropped
};
const Procedure kProcedures[] = {
    {"Bump Array", nullptr, "Bump Array"}, {"Crumple", "Crumple", nullptr},
    {"Ripples", "Ripples", nullptr},       {"Checkerboard", nullptr, "Checkerboard"},
    {"Crust", nullptr, "Crust"},           {"Dots", nullptr, "Dots"},
    {"Fractal Noise", "Fractal Bumps", "Fractal Noise"},
    {"Grid", nullptr, "Grid"},             {"Marble", nullptr, "Marble"},
    {"Veins", nullptr, "Veins"},           {"Underwater", nullptr, "Underwater"},
    {"Wood", nullptr, "Wood"},
};

// The table is searched by LWO2 name, so the one LWOB name that differs is handled first. An
// unknown name gives an empty string, not null, and can be printed directly.
const char* lwo2_procedure(const char* lwob)
{
    if (std::strcmp(lwob, "Fractal Bumps") == 0) return "Fractal Noise";
    for (const Procedure& p : kProcedures)
        if (std::strcmp(p.lwo2, lwob) == 0) return p.lwo2;
    return "";
}

// Null stands both for an unknown procedure and for one that is dropped on this kind of channel;
// block_to_tex skips the block in either case.
const char* lwob_procedure(const char* lwo2, bool bump)
{
    for (const Procedure& p : kProcedures)
        if (std::strcmp(p.lwo2, lwo2) == 0) return bump ? p.on_bump : p.on_other;
    return nullptr;
}

// Procedural parameters by LWOB texture name: 'i' TIP0, '0'-'3' TFP0-TFP3.
struct Params {
    const char* name;
    // One character per 4-byte value in the FUNC data: "i01" puts the first into TIP0, the second
    // into TFP0 and the third into TFP1.
    const char* order;
    int fixed_fp;  // a TFP index set to 0.5, or -1
};
const Params kParams[] = {
    {"Fractal Noise", "i01", -1}, {"Grid", "0", -1},           {"Dots", "01", -1},
    {"Bump Array", "01", 2},      {"Fractal Bumps", "012", 3}, {"Crust", "012", 3},
    {"Veins", "012", 3},          {"Marble", "i012", -1},      {"Underwater", "i012", -1},
    {"Wood", "i012", -1},         {"Checkerboard", "", -1},    {"Crumple", "", -1},
    {"Ripples", "", -1},
};

// Creates the sub-chunk on first use and otherwise returns the existing one. The kind must fit T,
// because the cast is unchecked. The result is null when allocation fails, so callers test it
// before writing.
template <typename T>
T* make(T*& slot, int kind)
{
    if (!slot) slot = static_cast<T*>(LwoSubAlloc(kind));
    return slot;
}

// Resets env as well, so a slot that already existed does not keep an old reference beside the new
// constant.
void set_ve(LwoSubVE*& slot, float v)
{
    if (make(slot, SK_VE)) slot->v = v, slot->env = 0;
}
void set_f(LwoSubF*& slot, float v)
{
    if (make(slot, SK_F)) slot->v = v;
}
void set_u2(LwoSubU2*& slot, int kind, uint16_t v)
{
    if (make(slot, kind)) slot->v = v;
}
void set_uf(LwoSubUF*& slot, uint16_t mode, float v)
{
    if (make(slot, SK_UF)) slot->mode = mode, slot->v = v;
}
void set_ce(LwoSubCE*& slot, float a, float b, float c)
{
    if (make(slot, SK_CE)) slot->v[0] = a, slot->v[1] = b, slot->v[2] = c, slot->env = 0;
}
void set_text(LwoSubText*& slot, const char* text)
{
    if (make(slot, SK_TEXT)) std::snprintf(slot->text, sizeof(slot->text), "%s", text);
}
// Float to integer with the range of the target: file values can be anything, NaN included.
long to_int(double v, long lo, long hi)
{
    // Written as a negation so that NaN, which fails every comparison, ends up at lo. Converting
    // NaN or an out-of-range value to long would be undefined.
    if (!(v >= double(lo))) return lo;
    if (v > double(hi)) return hi;
    return long(v);
}
// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which is limited
// to 255.
uint8_t to_byte(float v) { return uint8_t(to_int(double(v) * 255.0 + 0.5, 0, 255)); }

// Most significant byte first, the order in which FuncReader puts the values together again.
void put_be32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Creates the mapping only when a texture needs it and fills it with neutral values, so a caller
// that sets just the centre still gets size 1 and rotation 0.
LwoTmap* tmap_of(LwoBlok* b)
{
    if (!b->tmap) {
        b->tmap = static_cast<LwoTmap*>(std::calloc(1, sizeof(LwoTmap)));
        if (!b->tmap) return nullptr;
        set_ce(b->tmap->SIZE, 1, 1, 1);
        set_ce(b->tmap->CNTR, 0, 0, 0);
        set_ce(b->tmap->ROTA, 0, 0, 0);
        // Clears from type to the end of the struct. The length is right only while exactly two
        // bytes come before type; a changed layout would need a changed length.
        if (make(b->tmap->FALL, SK_FALL)) std::memset(&b->tmap->FALL->type, 0, sizeof(LwoSubFall) - 2);
        set_text(b->tmap->OREF, "");
        set_u2(b->tmap->CSYS, SK_U2, 0);
    }
    return b->tmap;
}

// ---------------------------------------------------------------- LWOB -> LWO2

void tex_to_block(LwoObject* obj, LwoSurf2* d, const LwoTex1& t)
{
    LwoId chan = 0;
    for (const ChannelPair& p : kChannels)
        if (p.tex == t.id) chan = p.chan;
    // A texture id with no matching channel is left out of the result.
    if (!chan) return;
    // A texture on one of these channels gets a base value if the surface has none. Colour and
    // diffuse need no such line, since lwob_to_lwo2 sets both before the textures.
    if (t.id == ID("BTEX") && !d->BUMP) set_ve(d->BUMP, 1.0f);
    if (t.id == ID("STEX") && !d->SPEC) set_ve(d->SPEC, 0);
    if (t.id == ID("LTEX") && !d->LUMI) set_ve(d->LUMI, 0);
    if (t.id == ID("RTEX") && !d->REFL) set_ve(d->REFL, 0);
    if (t.id == ID("TTEX") && !d->TRAN) set_ve(d->TRAN, 0);

    // Stays -1 unless the name is exactly one of the projection names; such a texture is treated
    // as a procedure.
    int proj = -1;
    for (int i = 0; i < 5; i++)
        if (std::strcmp(t.name, kProjections[i]) == 0) proj = i;
    LwoBlok* b = LwoSurf2AddBlock(d);
    if (!b) return;
    b->kind = proj >= 0 ? ID("IMAP") : ID("PROC");
    b->head = static_cast<LwoBlokHead*>(std::calloc(1, sizeof(LwoBlokHead)));
    if (!b->head) return;
    b->head->ordinal[0] = char(128);
    set_u2(b->head->ENAB, SK_U2, 1);
    if (make(b->head->CHAN, SK_ID)) b->head->CHAN->v = chan;
    if (make(b->head->OPAC, SK_OPAC)) b->head->OPAC->v = t.TOPC ? t.TOPC->v : 1.0f;

    if (proj >= 0) {
        set_u2(b->PROJ, SK_U2, uint16_t(proj));
        // For image maps the first two TFP values are the wrap amounts, and block_to_tex puts them
        // back in the same places.
        set_ve(b->WRPW, t.TFP[0] ? t.TFP[0]->v : 1.0f);
        set_ve(b->WRPH, t.TFP[1] ? t.TFP[1]->v : 1.0f);
    } else {
        if (make(b->FUNC, SK_FUNC)) {
            std::snprintf(b->FUNC->name, sizeof(b->FUNC->name), "%s", lwo2_procedure(t.name));
            // The parameters follow each other without gaps, TIP0 first and then the TFP values in
            // index order. A missing one takes no space, so TIP0 with TFP0 alone gives 8 bytes.
            std::vector<uint8_t> data;
            if (t.TIP[0]) put_be32(data, t.TIP[0]->v);
            for (int i = 0; i < 4; i++)
                if (t.TFP[i]) {
                    uint32_t u;
                    // Copies the float's bits; a pointer cast would break the aliasing rules.
                    std::memcpy(&u, &t.TFP[i]->v, 4);
                    put_be32(data, u);
                }
            if (!data.empty() && (b->FUNC->data = static_cast<uint8_t*>(std::malloc(data.size())))) {
                std::memcpy(b->FUNC->data, data.data(), data.size());
                b->FUNC->size = uint32_t(data.size());
            }
        }
        // A colour takes precedence over a single value, and the count of 3 or 1 later tells
        // block_to_tex which it was. The scales differ: colour bytes are divided by 255, TVAL by
        // 256, so a TVAL of 128 gives 0.5.
        if (t.TCLR) {
            if (make(b->VALU, SK_VALU)) {
                b->VALU->count = 3;
                for (int i = 0; i < 3; i++) b->VALU->v[i] = t.TCLR->v[i] / 255.0f;
            }
        } else if (t.TVAL) {
            if (make(b->VALU, SK_VALU)) {
                b->VALU->count = 1;
                b->VALU->v[0] = t.TVAL->v / 256.0f;
            }
        }
    }
    if (t.TFLG) {
        const uint16_t f = t.TFLG->v;
        // The lowest axis bit wins, so flags with both 1 and 2 set give axis 0.
        if (f & 1) set_u2(b->AXIS, SK_U2, 0);
        else if (f & 2) set_u2(b->AXIS, SK_U2, 1);
        else if (f & 4) set_u2(b->AXIS, SK_U2, 2);
        if ((f & 8) && tmap_of(b)) b->tmap->CSYS->v = 1;
    }
    set_u2(b->PIXB, SK_U2, 1);
    // Each placement value asks for the mapping itself, so a texture with none of them gets no
    // mapping at all.
    if (t.TREF && tmap_of(b)) set_text(b->tmap->OREF, t.TREF->text);
    if (t.TSIZ && tmap_of(b)) std::memcpy(b->tmap->SIZE->v, t.TSIZ->v, sizeof(float) * 3);
    if (t.TCTR && tmap_of(b)) std::memcpy(b->tmap->CNTR->v, t.TCTR->v, sizeof(float) * 3);
    if (t.TFAL && tmap_of(b)) std::memcpy(b->tmap->FALL->v, t.TFAL->v, sizeof(float) * 3);
    if (t.TIMG) {
        LwoSubVX* img = make(b->IMAG, SK_VX);
        if (img) img->v = uint32_t(LwoAddImageClip(obj, t.TIMG->name));
    }
    if (t.TWRP && make(b->WRAP, SK_U2x2)) {
        b->WRAP->a = wrap_to_lwo2(t.TWRP->a);
        b->WRAP->b = wrap_to_lwo2(t.TWRP->b);
    }
    set_uf(b->AAST, 1, t.TAAS ? t.TAAS->v : 1.0f);
    set_uf(b->STCK, 0, 0);
}

void lwob_to_lwo2(LwoObject* obj, LwoSurf1& s, LwoSurf2* d)
{
    const uint16_t flag = s.FLAG ? s.FLAG->v : 0;
    if (s.COLR)
        set_ce(d->COLR, s.COLR->v[0] / 255.0f, s.COLR->v[1] / 255.0f, s.COLR->v[2] / 255.0f);
    else
        set_ce(d->COLR, 0.78f, 0.78f, 0.78f);
    // Flag bits become 0.5, the threshold at which lwo2_to_lwob sets the same bits again, so they
    // survive a round trip.
    if (flag & 128) set_ve(d->SHRP, 0.5f);
    set_u2(d->SIDE, SK_U2S, (flag & 256) ? 3 : 1);
    if (flag & 8) set_ve(d->CLRH, 0.5f);
    if (flag & 16) set_ve(d->CLRF, 0.5f);
    if (flag & 512) set_ve(d->ADTR, 0.5f);
    if ((flag & 2) && make(d->LINE, SK_LINE)) {
        d->LINE->flags = 1;
        d->LINE->size = 1.0f;
        d->LINE->color[0] = d->LINE->color[1] = d->LINE->color[2] = 0.78f;
    }
    // The float form wins over the integer form, whose 256 stands for 1.0: a DIFF of 128 gives
    // 0.5. With neither, diffuse is 1.
    set_ve(d->DIFF, s.VDIF ? s.VDIF->v : s.DIFF ? s.DIFF->v / 256.0f : 1.0f);
    if (s.VLUM || s.LUMI) set_ve(d->LUMI, s.VLUM ? s.VLUM->v : s.LUMI->v / 256.0f);
    if (s.VSPC || s.SPEC) set_ve(d->SPEC, s.VSPC ? s.VSPC->v : s.SPEC->v / 256.0f);
    else if (s.GLOS) set_ve(d->SPEC, 0);
    if (s.VRFL || s.REFL) set_ve(d->REFL, s.VRFL ? s.VRFL->v : s.REFL->v / 256.0f);
    if (s.VTRN || s.TRAN) set_ve(d->TRAN, s.VTRN ? s.VTRN->v : s.TRAN->v / 256.0f);
    if (s.GLOS) {
        const unsigned g = s.GLOS->v;
        // Uses the whole part of the base-2 logarithm: 64 gives (6 - 2) * 0.1 = 0.4, and 100 gives
        // the same. Zero is handled apart because its logarithm is minus infinity.
        const double lg = g ? std::floor(std::log2(double(g))) : 0.0;
        set_ve(d->GLOS, float((lg - 2) * 0.1));
    }
    if (s.RFLT) set_u2(d->RFOP, SK_U2S, s.RFLT->v);
    if (s.RIMG && make(d->RIMG, SK_VX)) d->RIMG->v = uint32_t(LwoAddImageClip(obj, s.RIMG->name));
    if (s.RSAN) set_ve(d->RSAN, s.RSAN->v);
    if (s.RIND) set_ve(d->RIND, s.RIND->v);
    if (s.SMAN) set_f(d->SMAN, s.SMAN->v);
    if (s.GLOW) set_ve(d->GVAL, s.GLOW->v);
    if (s.ALPH) set_uf(d->ALPH, s.ALPH->a, s.ALPH->b / 255.0f);
    // Textures come after the surface values because tex_to_block fills in a base value only where
    // none was set.
    for (int i = 0; i < s.ntextures; i++) tex_to_block(obj, d, s.textures[i]);
    for (int i = 0; i < s.nshaders; i++) {
        const LwoShdr1& sh = s.shaders[i];
        LwoBlok* b = LwoSurf2AddBlock(d);
        if (!b) break;
        b->kind = ID("SHDR");
        b->head = static_cast<LwoBlokHead*>(std::calloc(1, sizeof(LwoBlokHead)));
        if (b->head) b->head->ordinal[0] = char(128);
        if (make(b->FUNC, SK_FUNC)) {
            std::snprintf(b->FUNC->name, sizeof(b->FUNC->name), "%s", sh.name);
            // The size is set only once the copy exists; if the allocation fails, the shader keeps
            // its name without data.
            if (sh.SDAT && sh.SDAT->size && (b->FUNC->data = static_cast<uint8_t*>(std::malloc(sh.SDAT->size)))) {
                std::memcpy(b->FUNC->data, sh.SDAT->data, sh.SDAT->size);
                b->FUNC->size = sh.SDAT->size;
            }
        }
    }
}

// ---------------------------------------------------------------- LWO2 -> LWOB

// Reads 4-byte values from FUNC data in order.
struct FuncReader {
    const uint8_t* p;
    uint32_t left;
    // Returns false and leaves out untouched when fewer than 4 bytes remain, so an incomplete
    // value at the end is ignored.
    bool next(uint32_t* out)
    {
        if (left < 4) return false;
        *out = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        p += 4;
        left -= 4;
        return true;
    }
};

void block_to_tex(LwoObject* obj, LwoSurf1* d, LwoBlok& b)
{
    // Gradient blocks are dropped.
    if (b.kind == ID("GRAD")) return;
    if (b.kind == ID("SHDR")) {
        if (!b.FUNC) return;
        LwoShdr1* sh = LwoSurf1AddShader(d, b.FUNC->name);
        if (sh && b.FUNC->size) LwoShaderDataNew(sh, b.FUNC->size, b.FUNC->data);
        return;
    }
    // Without a channel there is no way to choose the texture id, so the block is left out.
    if (!b.head || !b.head->CHAN) return;
    const LwoId chan = b.head->CHAN->v;
    LwoId tex_id = 0;
    for (const ChannelPair& p : kChannels)
        if (p.chan == chan) tex_id = p.tex;
    if (!tex_id) return;
    const char* name = nullptr;
    if (b.kind == ID("PROC")) {
        if (!b.FUNC) return;
        name = lwob_procedure(b.FUNC->name, chan == ID("BUMP"));
        if (!name || !*name) return;
    } else if (b.kind == ID("IMAP")) {
        // A missing PROJ counts as 0, the planar map.
        const int proj = b.PROJ ? b.PROJ->v : 0;
        if (proj < 0 || proj > 4) return;
        name = kProjections[proj];
    } else
        return;
    LwoTex1* t = LwoSurf1AddTexture(d, tex_id, name);
    if (!t) return;
    uint16_t flg = 0;
    // Turns the axis number into its flag bit: axis 2 gives 1 << 2 = 4, the bit tex_to_block tests
    // for it.
    if (b.AXIS && b.AXIS->v <= 2) flg |= uint16_t(1u << b.AXIS->v);
    if (b.FLAG) flg = uint16_t(flg + (b.FLAG->v & 15) * 8);
    if (b.tmap && b.tmap->CSYS && b.tmap->CSYS->v) flg = uint16_t(flg + 8);
    if (b.PIXB && b.PIXB->v) flg = uint16_t(flg + 32);
    if (b.AAST && b.AAST->v > 0) flg = uint16_t(flg + 64);
    set_u2(t->TFLG, SK_U2, flg);
    if (b.head->OPAC) set_f(t->TOPC, b.head->OPAC->v);
    if (b.tmap) {
        if (b.tmap->CNTR && make(t->TCTR, SK_F3)) std::memcpy(t->TCTR->v, b.tmap->CNTR->v, sizeof(float) * 3);
        if (b.tmap->SIZE && make(t->TSIZ, SK_F3)) std::memcpy(t->TSIZ->v, b.tmap->SIZE->v, sizeof(float) * 3);
        if (b.tmap->FALL && make(t->TFAL, SK_F3)) std::memcpy(t->TFAL->v, b.tmap->FALL->v, sizeof(float) * 3);
        if (b.tmap->OREF && b.tmap->OREF->text[0]) set_text(t->TREF, b.tmap->OREF->text);
    }
    if (b.IMAG) {
        char file[256];
        LwoClipNameOf(obj, int(b.IMAG->v), file);
        t->TIMG = LwoImageNew(file);
    }
    if (b.WRAP && make(t->TWRP, SK_U2x2)) {
        t->TWRP->a = wrap_to_lwob(b.WRAP->a);
        t->TWRP->b = wrap_to_lwob(b.WRAP->b);
    }
    if (b.WRPW) set_f(t->TFP[0], b.WRPW->v);
    if (b.WRPH) set_f(t->TFP[1], b.WRPH->v);
    if (b.AAST) set_f(t->TAAS, b.AAST->v);
    // Three values are a colour, and for other counts only the first is used. For example, 0.5
    // becomes 0.5 * 256 + 0.5 = 128.5, stored as 128.
    if (b.VALU) {
        if (b.VALU->count == 3) {
            if (make(t->TCLR, SK_COL4))
                for (int i = 0; i < 3; i++) t->TCLR->v[i] = to_byte(b.VALU->v[i]);
        } else if (b.VALU->count > 0)
            set_u2(t->TVAL, SK_U2, uint16_t(to_int(double(b.VALU->v[0]) * 256.0 + 0.5, 0, 65535)));
    }
    if (b.kind == ID("PROC")) {
        // FUNC was checked in the PROC branch above. The parameter table is searched by the LWOB
        // name, because "Fractal Bumps" and "Fractal Noise" have different layouts.
        FuncReader r{b.FUNC->data, b.FUNC->size};
        for (const Params& p : kParams) {
            if (std::strcmp(p.name, name) != 0) continue;
            for (const char* o = p.order; *o; o++) {
                uint32_t u;
                // Data that is too short leaves the remaining parameters unset.
                if (!r.next(&u)) break;
                if (*o == 'i')
                    set_u2(t->TIP[0], SK_U2, uint16_t(u));
                else {
                    float v;
                    std::memcpy(&v, &u, 4);
                    set_f(t->TFP[*o - '0'], v);
                }
            }
            if (p.fixed_fp >= 0) set_f(t->TFP[p.fixed_fp], 0.5f);
            break;
        }
    }
}

void lwo2_to_lwob(LwoObject* obj, LwoSurf2& s, LwoSurf1* d)
{
    // A surface without a colour gets 200, close to the 0.78 used in the other direction, as 200 /
    // 255 is about 0.784.
    if (make(d->COLR, SK_COL4)) {
        if (s.COLR)
            for (int i = 0; i < 3; i++) d->COLR->v[i] = to_byte(s.COLR->v[i]);
        else
            d->COLR->v[0] = d->COLR->v[1] = d->COLR->v[2] = 200;
    }
    uint16_t flag = 0;
    if (s.LUMI) flag |= 1;
    if (s.LINE) flag |= 2;
    if (s.SMAN && s.SMAN->v > 0) flag |= 4;
    if (s.CLRH && s.CLRH->v >= 0.5f) flag |= 8;
    if (s.CLRF && s.CLRF->v >= 0.5f) flag |= 16;
    if (s.SHRP && s.SHRP->v >= 0.5f) flag |= 128;
    if (s.SIDE && s.SIDE->v == 3) flag |= 256;
    if (s.ADTR && s.ADTR->v >= 0.5f) flag |= 512;
    set_u2(d->FLAG, SK_U2, flag);
    if (s.LUMI) set_f(d->VLUM, s.LUMI->v);
    set_f(d->VDIF, s.DIFF ? s.DIFF->v : 1.0f);
    if (s.SPEC) set_f(d->VSPC, s.SPEC->v);
    if (s.REFL) set_f(d->VRFL, s.REFL->v);
    if (s.TRAN) set_f(d->VTRN, s.TRAN->v);
    // Rounded, so that a glossiness survives LWOB -> LWO2 -> LWOB.
    if (s.GLOS)
        set_u2(d->GLOS, SK_U2,
               uint16_t(to_int(std::round(std::exp2(double(s.GLOS->v) * 10.0 + 2.0)), 0, 65535)));
    if (s.RFOP) set_u2(d->RFLT, SK_U2, s.RFOP->v);
    if (s.SMAN) set_f(d->SMAN, s.SMAN->v);
    if (s.RSAN) set_f(d->RSAN, s.RSAN->v);
    if (s.RIND) set_f(d->RIND, s.RIND->v);
    if (s.GLOW) set_f(d->GLOW, s.GLOW->intensity);
    if (s.RIMG) {
        char file[256];
        LwoClipNameOf(obj, int(s.RIMG->v), file);
        d->RIMG = LwoImageNew(file);
    }
    if (s.ALPH && make(d->ALPH, SK_U2x2)) {
        d->ALPH->a = s.ALPH->mode;
        d->ALPH->b = uint16_t(to_int(double(s.ALPH->v) * 255.0 + 0.5, INT32_MIN, INT32_MAX) & 0xFF);
    }
    for (int i = 0; i < s.nblocks; i++) block_to_tex(obj, d, s.blocks[i]);
}

// Returns null both for nothing to pack and for a failed allocation; the caller tells them apart
// by the size. pack_into gets no limit, so it must write no more than size bytes.
uint8_t* pack_copy(int size, auto&& pack_into)
{
    if (size <= 0) return nullptr;
    auto* out = static_cast<uint8_t*>(std::malloc(size_t(size)));
    if (out) pack_into(out);
    return out;
}

}  // namespace

LwoSurface* LwoConvertSurfaceById(LwoObject* obj, int surface_id, int format)
{
    LwoSurface* src = LwoGetSurface(obj, surface_id);
    if (!src) return nullptr;
    auto* conv = static_cast<LwoSurface*>(std::malloc(sizeof(LwoSurface)));
    if (!conv) {
        LwoSetError(obj, LWO_ERR_MEMORY);
        return nullptr;
    }
    *conv = *src;
    // The copied link would lead into the object's own surface list, of which the copy is not a
    // member.
    conv->next = nullptr;
    const int own = obj->format == LWO_FMT_LWOB ? LWO_FMT_LWOB : LWO_FMT_LWO2;
    // In the object's own format nothing is converted, and the copy shares its data with the
    // source. It must therefore be released with LwoFreeConvertedSurface and not used after the
    // source data is gone.
    if (format == own) return conv;
    conv->data = nullptr;
    conv->size = 0;
    if (format == LWO_FMT_LWO2) {
        LwoSurf1 s1;
        // The target starts zeroed because make takes a non-null slot for an existing sub-chunk.
        LwoSurf2 s2{};
        LwoSurf1Parse(obj, src->size, src->data, &s1);
        lwob_to_lwo2(obj, s1, &s2);
        conv->size = LwoSurf2Size(obj, &s2);
        conv->data = pack_copy(conv->size, [&](uint8_t* out) { LwoSurf2Pack(obj, out, &s2); });
        // The packed bytes are separate from both structs, so these can be released whether or not
        // packing succeeded.
        LwoSurf1Free(obj, &s1);
        LwoSurf2Free(obj, &s2);
    } else {
        LwoSurf2 s2;
        LwoSurf1 s1{};
        LwoSurf2Parse(obj, src->size, src->data, &s2);
        lwo2_to_lwob(obj, s2, &s1);
        conv->size = LwoSurf1Size(obj, &s1);
        conv->data = pack_copy(conv->size, [&](uint8_t* out) { LwoSurf1Pack(obj, out, &s1); });
        LwoSurf1Free(obj, &s1);
        LwoSurf2Free(obj, &s2);
    }
    if (conv->size > 0 && !conv->data) {
        std::free(conv);
        LwoSetError(obj, LWO_ERR_MEMORY);
        return nullptr;
    }
    return conv;
}

// Returns null when no surface has this name, without setting an error here.
LwoSurface* LwoConvertSurfaceByName(LwoObject* obj, const char* name, int format)
{
    LwoSurface* s = LwoFindSurfaceRecord(obj, name);
    return s ? LwoConvertSurfaceById(obj, s->index, format) : nullptr;
}

void LwoFreeConvertedSurface(LwoObject* obj, LwoSurface* conv)
{
    if (!conv) return;
    LwoSurface* src = LwoGetSurface(obj, conv->index);
    // Data is freed only if it is not the source's own buffer. The source is looked up in the
    // object, so call this while the object and its surface still exist; otherwise shared data
    // cannot be recognised.
    if (!src || src->data != conv->data) std::free(conv->data);
    std::free(conv);
}
