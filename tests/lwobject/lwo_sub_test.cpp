/*
 * Tests the codecs for surface, clip and envelope data directly on memory buffers. Each one parses
 * a run of sub-chunks into a struct, and most tests then ask for the packed size, pack into a
 * buffer of that size and compare it with the expected bytes. Packing follows the codec's own
 * order, so input in another order comes out rearranged. Oddities in the input go to the object's
 * log, which Obj captures for the tests. A parsed struct is released with the Free call of its
 * codec while the object still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lwo_test_util.h"
#include "lwobject/lwo_clip.h"
#include "lwobject/lwo_surf1.h"
#include "lwobject/lwo_surf2.h"

using lwofix::Bytes;

namespace {

// Owns an object together with its captured log. The member order matters: log is initialised from
// obj, and on destruction the body of ~Obj frees the object before the log member closes its
// stream, so the object does not outlive an open log.
struct Obj {
    LwoObject* obj = LwoNewObject(0);
    lwotest::LogCapture log{obj};
    ~Obj() { LwoFreeObject(&obj); }
};

// Packs a surface into a buffer of exactly the size LwoSurf2Size reports. LwoSurf2Pack gets no
// buffer length, so the two must agree; the check on its return value catches a difference.
std::vector<uint8_t> pack2(LwoObject* obj, LwoSurf2* s)
{
    std::vector<uint8_t> out(size_t(LwoSurf2Size(obj, s)));
    EXPECT_EQ(LwoSurf2Pack(obj, out.data(), s), int(out.size()));
    return out;
}

}  // namespace

TEST(LwoSurf2, PacksInItsOwnOrderAndDropsUnknown)
{
    Obj o;
    Bytes in;
    in.sub("SIDE", Bytes().u2(1))
        .sub("DIFF", Bytes().f4(0.5f).vx(0))
        .sub("XXXX", Bytes().u4(1))
        .sub("LUMI", Bytes().f4(0.25f).vx(0x12345))
        .sub("COLR", Bytes().vec(1, 1, 1).vx(0));
    LwoSurf2 s;
    LwoSurf2Parse(o.obj, int(in.size()), in.b.data(), &s);
    // The number in the message is the data length of the unknown sub-chunk, the 4 bytes of its
    // u4.
    EXPECT_NE(o.log.str().find("??? UNKNOWN ChunkBuff 4\n"), std::string::npos);
    Bytes want;
    want.sub("COLR", Bytes().vec(1, 1, 1).vx(0))
        .sub("LUMI", Bytes().f4(0.25f).vx(0x12345))
        .sub("DIFF", Bytes().f4(0.5f).vx(0))
        .sub("SIDE", Bytes().u2(1));
    EXPECT_EQ(pack2(o.obj, &s), want.b);
    // Four bytes of float plus four of VX: 0x12345 is not below 0xFF00, so the two-byte form used
    // for the zeros elsewhere cannot hold it.
    EXPECT_EQ(s.LUMI->len, 8);  // a four-byte VX
    LwoSurf2Free(o.obj, &s);
    // Free also clears the pointers, so the struct can be parsed into again, as the block test
    // does.
    EXPECT_EQ(s.COLR, nullptr);
}

// The next sub-chunk must be found from the stated length, not from how much the value used.
// Otherwise the two spare bytes after DIFF would be read as the start of the SIDE id.
TEST(LwoSurf2, MisSizedSubChunksRealign)
{
    Obj o;
    Bytes in;
    in.sub("DIFF", Bytes().f4(0.5f).vx(0).u2(0))  // two bytes too many
        .sub("SIDE", Bytes().u2(3).u2(9))          // bytes after the value are skipped silently
        .sub("SMAN", Bytes().f4(2.0f));
    LwoSurf2 s;
    LwoSurf2Parse(o.obj, int(in.size()), in.b.data(), &s);
    const std::string log = o.log.str();
    EXPECT_NE(log.find("??? (DIFF) INVALID SURF ChunkBuff SIZE  2 bytes over\n"), std::string::npos);
    EXPECT_EQ(log.find("(SIDE)"), std::string::npos);
    // With 6-byte headers the input takes 14 + 10 + 10 = 34 bytes. Without the two spare bytes in
    // DIFF and the two in SIDE, the known parts come to 12 + 8 + 10 = 30.
    EXPECT_NE(log.find("***  SURFACE SIZE (34 / 30)  ***\n"), std::string::npos);
    ASSERT_NE(s.SIDE, nullptr);
    EXPECT_EQ(s.SIDE->v, 3);
    ASSERT_NE(s.SMAN, nullptr);
    EXPECT_FLOAT_EQ(s.SMAN->v, 2.0f);
    LwoSurf2Free(o.obj, &s);
}

TEST(LwoSurf2, BlockRoundTripAndTypeAsChan)
{
    Obj o;
    const Bytes in = lwofix::surf2_textured();
    LwoSurf2 s;
    LwoSurf2Parse(o.obj, int(in.size()), in.b.data(), &s);
    ASSERT_EQ(s.nblocks, 1);
    EXPECT_EQ(s.blocks[0].kind, LwoMakeId("IMAP"));
    EXPECT_EQ(LwoSurf2FindBlock(o.obj, &s, LwoMakeId("COLR"), 0), &s.blocks[0]);
    // The last argument picks among blocks of the same channel, counting from 0. With one COLR
    // block, asking for number 1 gives null.
    EXPECT_EQ(LwoSurf2FindBlock(o.obj, &s, LwoMakeId("COLR"), 1), nullptr);
    EXPECT_EQ(s.blocks[0].IMAG->v, 1u);
    // The fixture is in pack order.
    std::vector<uint8_t> out = pack2(o.obj, &s);
    EXPECT_EQ(out, in.b);
    LwoSurf2 again;
    LwoSurf2Parse(o.obj, int(out.size()), out.data(), &again);
    // Parsing the packed bytes and packing again must change nothing, which shows that the output
    // is itself valid input.
    EXPECT_EQ(pack2(o.obj, &again), out);
    LwoSurf2Free(o.obj, &again);
    LwoSurf2Free(o.obj, &s);

    Bytes head;
    // A TYPE inside the block header is accepted as the channel but written back as CHAN, with the
    // same BUMP id and the same length.
    head.s0("\x80").sub("TYPE", Bytes().id("BUMP"));
    Bytes typed;
    typed.sub("BLOK", Bytes().sub("PROC", head));
    LwoSurf2Parse(o.obj, int(typed.size()), typed.b.data(), &s);
    Bytes want;
    want.sub("BLOK", Bytes().sub("PROC", Bytes().s0("\x80").sub("CHAN", Bytes().id("BUMP"))));
    EXPECT_EQ(pack2(o.obj, &s), want.b);
    LwoSurf2Free(o.obj, &s);

    // No data at all is legal input, even with a null pointer, and leaves an empty surface that
    // packs to 0 bytes.
    LwoSurf2Parse(o.obj, 0, nullptr, &s);
    EXPECT_EQ(LwoSurf2Size(o.obj, &s), 0);
}

// Here the meaning of a sub-chunk depends on what came before it. TIMG belongs to the latest CTEX
// and IMSQ to the latest TIMG, so the IMSQ after b.tga lands on the second texture alone. Packing
// writes the plain values first, then the textures, then the shader with its data.
TEST(LwoSurf1, TexturesImagesAndShadersInPackOrder)
{
    Obj o;
    Bytes in;
    in.sub("SHDR", Bytes().s0("plug"))
        .sub("SDAT", Bytes().u4(0xDEADBEEF))
        .sub("TFLG", Bytes().u2(1))  // before any texture: skipped
        .sub("CTEX", Bytes().s0("Planar Image Map"))
        .sub("TIMG", Bytes().s0("a.tga"))
        .sub("CTEX", Bytes().s0("Planar Image Map"))
        .sub("TIMG", Bytes().s0("b.tga"))
        .sub("IMSQ", Bytes().u2(1).u2(2).u2(3))
        .sub("DIFF", Bytes().u2(128));
    LwoSurf1 s;
    LwoSurf1Parse(o.obj, int(in.size()), in.b.data(), &s);
    ASSERT_EQ(s.ntextures, 2);
    EXPECT_STREQ(LwoSurf1FindTexture(o.obj, &s, LwoMakeId("CTEX"), 1)->TIMG->name, "b.tga");
    EXPECT_NE(s.textures[1].TIMG->IMSQ, nullptr);
    EXPECT_EQ(s.textures[0].TIMG->IMSQ, nullptr);
    // The early TFLG had no texture to attach to. It is logged and dropped, not held back for the
    // first texture that follows.
    EXPECT_EQ(s.textures[0].TFLG, nullptr);
    Bytes want;
    want.sub("DIFF", Bytes().u2(128))
        .sub("CTEX", Bytes().s0("Planar Image Map"))
        .sub("TIMG", Bytes().s0("a.tga"))
        .sub("CTEX", Bytes().s0("Planar Image Map"))
        .sub("TIMG", Bytes().s0("b.tga"))
        .sub("IMSQ", Bytes().u2(1).u2(2).u2(3))
        .sub("SHDR", Bytes().s0("plug"))
        .sub("SDAT", Bytes().u4(0xDEADBEEF));
    std::vector<uint8_t> out(size_t(LwoSurf1Size(o.obj, &s)));
    EXPECT_EQ(LwoSurf1Pack(o.obj, out.data(), &s), int(want.size()));
    EXPECT_EQ(out, want.b);
    EXPECT_NE(o.log.str().find("[TFLG] 2 bytes\n"), std::string::npos);
    LwoSurf1Free(o.obj, &s);
}

TEST(LwoClipCodec, ParsePackAndCrossReference)
{
    Obj o;
    Bytes body;
    body.sub("STIL", Bytes().s0("C:/tex/wood.tga"))
        .sub("NEGA", Bytes().u2(1))
        .sub("FLAG", Bytes().u4(7))
        .sub("BOGY", Bytes().u2(1));
    LwoClip c;
    LwoClipParse(o.obj, int(body.size()), body.b.data(), &c);
    EXPECT_NE(o.log.str().find("??? UNKNOWN ChunkBuff 2\n"), std::string::npos);
    char name[256];
    LwoClipDisplayName(o.obj, &c, name);
    // The display name uses backslashes, so both slashes of the stored path are converted; the
    // packed bytes below keep the original ones.
    EXPECT_STREQ(name, "C:\\tex\\wood.tga");
    std::vector<uint8_t> out(size_t(LwoClipSize(o.obj, &c)));
    LwoClipPack(o.obj, out.data(), &c);
    // The unknown sub-chunk was added last and takes 6 bytes of header plus 2 of data, so cutting
    // 8 bytes leaves the expected output.
    body.b.resize(body.size() - 8);  // the unknown one is dropped
    EXPECT_EQ(out, body.b);
    LwoClipFree(o.obj, &c);

    // Clip 2 refers to clip 1, clip 3 to clip 2: one step only.
    const Bytes still = lwofix::clip_still("a/b.tga");
    const Bytes ref1 = Bytes().sub("XREF", Bytes().u4(1).s0("x"));
    const Bytes ref2 = Bytes().sub("XREF", Bytes().u4(2).s0("y"));
    LwoSetClipData(o.obj, LwoAddClip(o.obj, 1), int(still.size()), still.b.data());
    LwoSetClipData(o.obj, LwoAddClip(o.obj, 2), int(ref1.size()), ref1.b.data());
    LwoSetClipData(o.obj, LwoAddClip(o.obj, 3), int(ref2.size()), ref2.b.data());
    LwoClipNameOf(o.obj, 2, name);
    EXPECT_STREQ(name, "a\\b.tga");
    // Clip 3 leads to clip 2, which is itself a reference, so the lookup stops with an empty name.
    // The buffer still held the name of clip 2, so the result also shows that it is overwritten.
    LwoClipNameOf(o.obj, 3, name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(LwoRefreshClipName(o.obj, 1), 0);
    EXPECT_STREQ(LwoGetClip(o.obj, 1)->path, "a\\b.tga");
    EXPECT_EQ(LwoRefreshClipName(o.obj, 9), -1);
    EXPECT_EQ(LwoNextClipIndex(o.obj), 4);
    // The search ignores case, and the first match wins when two clips share a path. The next call
    // finds no match and creates a clip under the next free index, 4.
    EXPECT_EQ(LwoAddImageClip(o.obj, "A\\B.TGA"), 1);  // found by name
    EXPECT_EQ(LwoAddImageClip(o.obj, "c.tga"), 4);
}

// Turns an image with sequence data into an ISEQ clip. The prefix ends before the first digit of
// the name, the suffix is what follows the last digit without the "(sequence)" mark, and the width
// of 4 matches the digits 2, 0, 0 and 1.
TEST(LwoClipCodec, SequenceClipFromImage)
{
    Obj o;
    LwoImage1* img = LwoImageNew("dir2/tex001.tga (sequence)");
    img->IMSQ = static_cast<LwoSubU2x3*>(LwoSubAlloc(SK_U2x3));
    img->IMSQ->v[0] = 5;
    img->IMSQ->v[1] = 0x1203;
    img->IMSQ->v[2] = 7;
    LwoClip c;
    LwoClipFromImage(o.obj, &c, img);
    ASSERT_NE(c.ISEQ, nullptr);
    EXPECT_STREQ(c.ISEQ->prefix, "dir");
    EXPECT_STREQ(c.ISEQ->suffix, ".tga");
    EXPECT_EQ(c.ISEQ->digits, 4);
    EXPECT_EQ(c.ISEQ->offset, 5);
    // Of 0x1203 only the low byte, 3, is expected in the flags.
    EXPECT_EQ(c.ISEQ->flags, 3);
    EXPECT_EQ(c.ISEQ->reserved, 7);
    EXPECT_EQ(c.ISEQ->start, 1);
    EXPECT_EQ(c.ISEQ->end, 1);
    LwoClipFree(o.obj, &c);
    EXPECT_EQ(LwoAddSequenceClip(o.obj, img), 1);
    EXPECT_STREQ(LwoGetClip(o.obj, 0)->path, "dir (sequence)");
    // Adding the same sequence again returns the existing clip 1 and leaves the count at 1.
    EXPECT_EQ(LwoAddSequenceClip(o.obj, img), 1);
    EXPECT_EQ(LwoGetClipCount(o.obj), 1);
    // The image stays with the caller through all three uses and is released here.
    LwoImageSeqFree(img);
}

TEST(LwoEnvlCodec, KeysSpansChannelsAndSize)
{
    Obj o;
    Bytes body = lwofix::envl_two_keys();
    body.sub("NAME", Bytes().s0("Pos.X"));
    body.sub("PRE ", Bytes().u2(2));  // a second PRE fills POST
    body.sub("CHAN", Bytes().s0("Noise").u2(1).u1(9));
    LwoEnvl e;
    LwoEnvlParse(o.obj, int(body.size()), body.b.data(), &e);
    ASSERT_EQ(e.nkeys, 2);
    EXPECT_EQ(e.spans[0].count, 0);
    EXPECT_EQ(e.spans[1].type, LwoMakeId("TCB "));
    EXPECT_EQ(e.spans[1].count, 3);
    // The links point into the same key and span arrays, so moving or resizing those arrays would
    // require linking the keys again.
    EXPECT_EQ(e.keys[0].next, &e.keys[1]);
    EXPECT_EQ(e.keys[1].prev, &e.keys[0]);
    EXPECT_EQ(e.keys[1].span, &e.spans[1]);
    EXPECT_FLOAT_EQ(e.keys[1].value, 2.0f);
    EXPECT_EQ(e.POST->v, 2);
    EXPECT_EQ(e.TYPE->v, 0x0201);
    ASSERT_EQ(e.nchannels, 1);
    EXPECT_EQ(e.channels[0].size, 1u);
    // TYPE, PRE, POST 8 each; NAME 6 + 6; keys 2 x 14 + spans (4 + 6) + (16 + 6); CHAN 6 + 2 + 1 + 6 = 15.
    EXPECT_EQ(LwoEnvlSize(o.obj, &e), (24 + 12 + 28 + 10 + 22 + 15 + 1) & ~1);
    LwoEnvlFree(o.obj, &e);
}
