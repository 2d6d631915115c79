/*
 * Converts surfaces between LWOB (format 1) and LWO2 (format 2) and checks the result through the
 * target format's parser. A test puts raw sub-chunk bytes into an object, converts the surface by
 * name or by position, parses the converted bytes and compares fields. Parsed structs, converted
 * surfaces and objects are released separately, and the object goes last because the other release
 * calls take it as an argument.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lwo_test_util.h"
#include "lwobject/lwo_surf1.h"
#include "lwobject/lwo_surf2.h"

using lwofix::Bytes;

namespace {

// An object of the given format holding one surface "S" with these raw bytes.
LwoObject* with_surface(int format, const Bytes& body)
{
    // The surface has to exist before its bytes are set, since LwoSetSurfaceData refuses an
    // unknown name. The caller frees the returned object.
    LwoObject* obj = LwoNewObject(0);
    obj->format = format;
    LwoAddSurface(obj, "S");
    LwoSetSurfaceData(obj, "S", int(body.size()), body.b.data());
    return obj;
}

}  // namespace

TEST(LwoConvert, SameFormatSharesTheData)
{
    LwoObject* obj = with_surface(2, lwofix::surf2_plain());
    LwoSurface* c = LwoConvertSurfaceByName(obj, "S", 2);
    ASSERT_NE(c, nullptr);
    // No conversion is needed here, so both surfaces point at the same bytes. Freeing the
    // converted one must therefore leave the object's own surface intact, which the size check
    // after the free confirms.
    EXPECT_EQ(c->data, LwoGetSurface(obj, 0)->data);
    LwoFreeConvertedSurface(obj, c);
    EXPECT_EQ(LwoGetSurface(obj, 0)->size, int(lwofix::surf2_plain().size()));
    EXPECT_EQ(LwoConvertSurfaceByName(obj, "none", 1), nullptr);
    LwoFreeObject(&obj);
}

TEST(LwoConvert, LwobToLwo2Values)
{
    LwoObject* obj = with_surface(1, lwofix::surf1_textured());
    LwoSurface* c = LwoConvertSurfaceById(obj, 0, 2);
    LwoSurf2 s;
    LwoSurf2Parse(obj, c->size, c->data, &s);
    EXPECT_NEAR(s.COLR->v[0], 200 / 255.0, 1e-6);
    EXPECT_EQ(s.SIDE->v, 3);
    EXPECT_NEAR(s.DIFF->v, 230 / 256.0, 1e-6);
    // GLOS 64 gives 0.4, which fits (log2(64) - 2) / 10.
    EXPECT_NEAR(s.GLOS->v, 0.4, 1e-6);
    EXPECT_FLOAT_EQ(s.SPEC->v, 0);  // given by GLOS
    ASSERT_EQ(s.nblocks, 1);
    const LwoBlok& b = s.blocks[0];
    EXPECT_EQ(b.kind, LwoMakeId("IMAP"));
    EXPECT_EQ(b.head->CHAN->v, LwoMakeId("COLR"));
    // The cast matters where char is signed: the byte 0x80 would otherwise compare as -128.
    EXPECT_EQ(uint8_t(b.head->ordinal[0]), 128);
    EXPECT_EQ(b.PROJ->v, 0);
    // The fixture's TFLG of 4 is the Z axis bit, which LWO2 writes as axis number 2.
    EXPECT_EQ(b.AXIS->v, 2);
    EXPECT_FLOAT_EQ(b.tmap->SIZE->v[2], 3.0f);
    EXPECT_EQ(b.WRAP->a, 3);  // LWOB 1 -> LWO2 3
    EXPECT_EQ(b.WRAP->b, 1);  // LWOB 2 -> LWO2 1
    EXPECT_FLOAT_EQ(b.AAST->v, 1.0f);
    ASSERT_NE(b.IMAG, nullptr);
    // IMAG carries a clip index, not a list position, so it is looked up first. The conversion has
    // added the clip to the object, with the slash of the LWOB path turned into a backslash.
    EXPECT_EQ(LwoGetClip(obj, LwoFindClipPosition(obj, int(b.IMAG->v)))->path, std::string("images\\brick.tga"));
    LwoSurf2Free(obj, &s);
    LwoFreeConvertedSurface(obj, c);
    LwoFreeObject(&obj);

    // With an empty body the values come from defaults, so COLR, DIFF and SIDE are present after
    // parsing although the source had none of them.
    obj = with_surface(1, Bytes());
    c = LwoConvertSurfaceById(obj, 0, 2);
    LwoSurf2Parse(obj, c->size, c->data, &s);
    EXPECT_FLOAT_EQ(s.COLR->v[0], 0.78f);
    EXPECT_FLOAT_EQ(s.DIFF->v, 1.0f);
    EXPECT_EQ(s.SIDE->v, 1);
    LwoSurf2Free(obj, &s);
    LwoFreeConvertedSurface(obj, c);
    LwoFreeObject(&obj);
}

// Glossiness is rounded on the way back, so that every power of two survives.
TEST(LwoConvert, GlossinessRoundTrips)
{
    for (unsigned g : {4u, 16u, 64u, 512u, 1024u}) {
        SCOPED_TRACE(g);
        LwoObject* obj = with_surface(1, Bytes().sub("GLOS", Bytes().u2(g)));
        LwoSurface* to2 = LwoConvertSurfaceById(obj, 0, 2);
        LwoObject* obj2 = with_surface(2, Bytes());
        // The intermediate bytes move to a second object marked as format 2, because the convert
        // call names only the target format and the source format belongs to the object.
        LwoSetSurfaceData(obj2, "S", to2->size, to2->data);
        LwoSurface* back = LwoConvertSurfaceById(obj2, 0, 1);
        LwoSurf1 s;
        LwoSurf1Parse(obj2, back->size, back->data, &s);
        ASSERT_NE(s.GLOS, nullptr);
        EXPECT_EQ(s.GLOS->v, g);
        LwoSurf1Free(obj2, &s);
        LwoFreeConvertedSurface(obj2, back);
        LwoFreeConvertedSurface(obj, to2);
        LwoFreeObject(&obj2);
        LwoFreeObject(&obj);
    }
}

TEST(LwoConvert, Lwo2ToLwobValuesAndProcedures)
{
    Bytes fn;
    fn.s0("Fractal Noise").f4(0.5f).f4(2.0f).f4(3.0f);
    Bytes bump;
    // Three blocks go in: a procedural bump texture, an image on the transparency channel and a
    // gradient. Only the first comes out on the LWOB side.
    bump.sub("PROC", Bytes().s0("\x80").sub("CHAN", Bytes().id("BUMP")))
        .sub("FUNC", fn)
        .sub("PIXB", Bytes().u2(1))
        .sub("AXIS", Bytes().u2(1));
    Bytes trnl;
    trnl.sub("IMAP", Bytes().s0("\x80").sub("CHAN", Bytes().id("TRNL"))).sub("PROJ", Bytes().u2(0));
    Bytes grad;
    grad.sub("GRAD", Bytes().s0("\x80").sub("CHAN", Bytes().id("COLR")));
    Bytes body;
    body.sub("SIDE", Bytes().u2(3))
        .sub("LUMI", Bytes().f4(0.25f).vx(0))
        .sub("SMAN", Bytes().f4(1.0f))
        .sub("CLRH", Bytes().f4(0.5f).vx(0))
        .sub("ALPH", Bytes().u2(2).f4(0.5f))
        .sub("BLOK", bump)
        .sub("BLOK", trnl)
        .sub("BLOK", grad);
    LwoObject* obj = with_surface(2, body);
    LwoSurface* c = LwoConvertSurfaceById(obj, 0, 1);
    LwoSurf1 s;
    LwoSurf1Parse(obj, c->size, c->data, &s);
    EXPECT_EQ(s.COLR->v[0], 200);
    // The bits come from four sub-chunks: LUMI sets 1, SMAN sets 4, CLRH sets 8 and SIDE 3 sets
    // 256.
    EXPECT_EQ(s.FLAG->v, 1 | 4 | 8 | 256);
    EXPECT_FLOAT_EQ(s.VLUM->v, 0.25f);
    EXPECT_FLOAT_EQ(s.VDIF->v, 1.0f);
    EXPECT_EQ(s.ALPH->a, 2);
    // The float 0.5 becomes 128 on a scale where 256 is one.
    EXPECT_EQ(s.ALPH->b, 128);
    ASSERT_EQ(s.ntextures, 1);  // TRNL and gradient dropped
    const LwoTex1& t = s.textures[0];
    EXPECT_EQ(t.id, LwoMakeId("BTEX"));
    EXPECT_STREQ(t.name, "Fractal Bumps");
    // AXIS 1 becomes the Y bit, 2, and PIXB 1 becomes the pixel blending bit, 32.
    EXPECT_EQ(t.TFLG->v, 2 | 32);
    ASSERT_NE(t.TFP[2], nullptr);
    EXPECT_FLOAT_EQ(t.TFP[0]->v, 0.5f);
    EXPECT_FLOAT_EQ(t.TFP[2]->v, 3.0f);
    ASSERT_NE(t.TFP[3], nullptr);
    // FUNC holds just three floats, so this fourth parameter is supplied by the conversion.
    EXPECT_FLOAT_EQ(t.TFP[3]->v, 0.5f);
    EXPECT_EQ(t.TIP[0], nullptr);
    LwoSurf1Free(obj, &s);
    LwoFreeConvertedSurface(obj, c);
    LwoFreeObject(&obj);
}
