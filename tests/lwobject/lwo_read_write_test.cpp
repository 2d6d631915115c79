/*
 * Feeds byte images of LWO2 and LWOB objects through the loader and saver and checks the object
 * that comes out. A test builds its bytes by hand or takes a fixture, load() writes them to a file
 * named after the running test and reads that file, and the getters then inspect the result.
 * Polygon getters work on the polygon type currently selected in the object, so selecting another
 * type changes what later calls see. The write tests save an object, then compare the bytes or
 * load the saved file again. LwoFreeObject nulls the pointer it is given, which lets a test reuse
 * the variable for its next object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lwo_test_util.h"
#include "lwobject/lwo_clip.h"
#include "lwobject/lwo_surf2.h"

using lwofix::Bytes;
using lwotest::load;
using lwotest::temp_path;

TEST(LwoRead, Lwo2CubeRecords)
{
    // Starts at -1, which differs from the success code 0, so the check below can pass only if
    // load() stored a result.
    int err = -1;
    LwoObject* obj = load(lwofix::lwo2_cube(), 2, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(obj->format, 2);
    ASSERT_EQ(LwoGetLayerCount(obj), 1);
    LwoLayer* l = obj->layer;
    EXPECT_STREQ(l->name, "cube");
    EXPECT_EQ(l->parent, -1);  // no parent word
    ASSERT_EQ(LwoGetPointCount(obj), 8);
    EXPECT_EQ(LwoGetPoint(obj, 6)->x, 1.0);
    EXPECT_EQ(LwoGetPoint(obj, 7)->z, 1.0);
    // Eight points have indexes 0 to 7, so 8 is the first one past the end and must give null.
    EXPECT_EQ(LwoGetPoint(obj, 8), nullptr);
    ASSERT_EQ(LwoGetPolygonCount(obj), 6);
    LwoPolygon* p = LwoGetPolygon(obj, 1);
    ASSERT_EQ(p->npoints, 4);
    EXPECT_EQ(p->points[2], 6);
    EXPECT_STREQ(p->surf_name, "Red");
    EXPECT_EQ(p->surf_index, 0);
    EXPECT_STREQ(LwoGetPolygon(obj, 5)->surf_name, "Blue");
    EXPECT_EQ(LwoGetPolygon(obj, 5)->surf_index, 1);
    double n[3];
    LwoGetPolygonNormal(obj, 1, n);
    EXPECT_DOUBLE_EQ(n[2], 1.0);
    EXPECT_EQ(LwoGetTag(obj, 0)->owner, LWO_SURF);
    EXPECT_EQ(LwoGetSurfaceCount(obj), 2);
    LwoVmap* uv = LwoFindVmap(obj, LwoMakeId("TXUV"), "uv");
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(uv->count, 8);
    EXPECT_FLOAT_EQ(LwoGetVmapValue(obj, uv, 5)[0], 1.0f);
    LwoVmad* vd = LwoFindVmad(obj, LwoMakeId("TXUV"), "uv");
    ASSERT_NE(vd, nullptr);
    EXPECT_FLOAT_EQ(LwoGetVmadValue(obj, vd, 0, 2)[1], 0.75f);
    // A vmad holds values just for the pairs listed in the file. The pair 0, 2 above has an entry,
    // while 0, 1 has none and gives null, so callers must test the result before they index it.
    EXPECT_EQ(LwoGetVmadValue(obj, vd, 0, 1), nullptr);
    LwoFreeObject(&obj);
    EXPECT_EQ(obj, nullptr);
}

TEST(LwoRead, LoadObjectFallsBackToLwob)
{
    // Format 0 makes load() go through LwoLoadObject, which finds the form by itself. That path
    // returns no error code, so the outcome shows in the pointer and in obj->format.
    LwoObject* obj = load(lwofix::lwob_with_details(), 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->format, 1);
    LwoFreeObject(&obj);
    // Neither form: null.
    obj = load(lwofix::form("ILBM", Bytes().chunk("BMHD", Bytes().u4(0))), 0);
    EXPECT_EQ(obj, nullptr);
}

TEST(LwoRead, LwobDetailsCurvesAndImageClips)
{
    int err = -1;
    LwoObject* obj = load(lwofix::lwob_with_details(), 1, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(LwoGetPolygonCount(obj), 3);  // the detail polygon is an ordinary one
    EXPECT_STREQ(LwoGetPolygon(obj, 0)->surf_name, "Body");
    EXPECT_STREQ(LwoGetPolygon(obj, 1)->surf_name, "Trim");
    EXPECT_EQ(LwoGetPolygon(obj, 1)->npoints, 4);
    EXPECT_EQ(LwoGetPolygon(obj, 2)->points[1], 5);
    EXPECT_EQ(LwoGetPolygon(obj, 2)->surf_index, 0);
    // The selection is state kept in the object: from here the count and index 0 refer to curves,
    // and the three faces are out of sight until LWO_FACE is selected again.
    LwoSelectPolygonType(obj, LWO_CURV);
    ASSERT_EQ(LwoGetPolygonCount(obj), 1);
    EXPECT_EQ(LwoGetPolygon(obj, 0)->flags, 5);
    EXPECT_STREQ(LwoGetPolygon(obj, 0)->surf_name, "Trim");
    LwoSelectPolygonType(obj, LWO_FACE);
    // The texture image became a clip.
    ASSERT_EQ(LwoGetClipCount(obj), 1);
    EXPECT_STREQ(LwoGetClip(obj, 0)->path, "images\\brick.tga");
    // The lookup ignores case and returns the clip's own index, 1, not its position in the list,
    // which is 0 in the LwoGetClip call above.
    EXPECT_EQ(LwoFindClipByName(obj, "IMAGES\\BRICK.TGA"), 1);
    LwoFreeObject(&obj);
}

// Covers a polygon whose stored point count is too low. The count says 2, so after points 0 and 1
// a surface number is due, but 2 and 3 are above the surface count of 1 and are taken as further
// points. The next word, 1, is a valid surface number and ends the polygon, leaving four points:
// 0, 1, 2, 3.
TEST(LwoRead, LwobSurfaceNumberAboveCountAddsPoints)
{
    Bytes c;
    c.chunk("SRFS", Bytes().s0("A"));
    c.chunk("PNTS", Bytes().vec(0, 0, 0).vec(1, 0, 0).vec(1, 1, 0).vec(0, 1, 0));
    c.chunk("POLS", Bytes().u2(2).u2(0).u2(1).u2(2).u2(3).u2(1));
    int err = -1;
    LwoObject* obj = load(lwofix::form("LWOB", c), 1, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(LwoGetPolygonCount(obj), 1);
    LwoPolygon* p = LwoGetPolygon(obj, 0);
    ASSERT_EQ(p->npoints, 4);
    EXPECT_EQ(p->points[2], 2);
    EXPECT_EQ(p->points[3], 3);
    LwoFreeObject(&obj);
}

TEST(LwoRead, Lwo2ClipEnvelopeLayerParentAndUnknownChunk)
{
    Bytes f = lwofix::lwo2_quad_clip_envelope();
    Bytes extra;
    extra.chunk("ZZZZ", Bytes().u4(7));
    f.raw(extra);
    // The FORM size leaves out the 4-byte id and the size field itself, hence the 8. It has to be
    // rewritten because the added chunk lies outside the old size.
    const uint32_t form_size = uint32_t(f.size() - 8);
    // The size is stored big-endian in bytes 4 to 7, highest byte first.
    f.b[4] = uint8_t(form_size >> 24), f.b[5] = uint8_t(form_size >> 16), f.b[6] = uint8_t(form_size >> 8),
    f.b[7] = uint8_t(form_size);
    const std::string path = temp_path(".lwo");
    ASSERT_TRUE(lwofix::write_file(path, f));
    // The object is made here instead of in load() because the log must be attached before the
    // reading starts; a capture added afterwards would miss the line about the unknown chunk.
    LwoObject* obj = LwoNewObject(0);
    lwotest::LogCapture log(obj);
    ASSERT_EQ(LwoLoad(obj, path.c_str(), 2, nullptr), 0);
    // An unknown chunk is logged with its id and data length, here the 4 bytes of the u4, and
    // loading still succeeds.
    EXPECT_NE(log.str().find("ZZZZ [4]\n"), std::string::npos);
    EXPECT_EQ(obj->layer->parent, 0);
    EXPECT_EQ(obj->layer->number, 1);
    EXPECT_DOUBLE_EQ(obj->layer->pivot[0], 0.5);
    ASSERT_EQ(LwoGetClipCount(obj), 1);
    EXPECT_EQ(LwoGetClip(obj, 0)->clip_index, 1);
    EXPECT_STREQ(LwoGetClip(obj, 0)->path, "images\\wood.tga");
    ASSERT_EQ(LwoGetEnvelopeCount(obj), 1);
    EXPECT_EQ(LwoGetPolygon(obj, 1)->npoints, 6);
    LwoFreeObject(&obj);
}

// The layers are stored as 5 then 2 and must come out as 2 then 5. The index field has to follow
// the sorted position, and each name has to move along with its layer.
TEST(LwoRead, LayersSortedByNumber)
{
    Bytes c;
    c.chunk("LAYR", Bytes().u2(5).u2(0).vec(0, 0, 0).s0("five"));
    c.chunk("PNTS", Bytes().vec(5, 5, 5));
    c.chunk("LAYR", Bytes().u2(2).u2(0).vec(0, 0, 0).s0("two"));
    c.chunk("PNTS", Bytes().vec(2, 2, 2));
    int err = -1;
    LwoObject* obj = load(lwofix::form("LWO2", c), 2, &err);
    ASSERT_EQ(err, 0);
    EXPECT_STREQ(LwoGetLayer(obj, 0)->name, "two");
    EXPECT_EQ(LwoGetLayer(obj, 0)->index, 0);
    EXPECT_STREQ(LwoGetLayer(obj, 1)->name, "five");
    EXPECT_EQ(LwoGetLayer(obj, 1)->index, 1);
    LwoFreeObject(&obj);
}

// A POLS chunk of an unknown type must take its PTAG with it. The PTAG names polygon 1, which
// exists among the two SUBD polygons but not in the single FACE, so applying it to the faces would
// fail as the "ptag polygon" case of BadInputIsRefused does. A result of 0 with no ptags shows
// that it was dropped.
TEST(LwoRead, UnknownPolygonTypeIsSkipped)
{
    Bytes c;
    c.chunk("LAYR", Bytes().u2(0).u2(0).vec(0, 0, 0).s0(""));
    c.chunk("PNTS", Bytes().vec(0, 0, 0).vec(1, 0, 0).vec(1, 1, 0));
    c.chunk("TAGS", Bytes().s0("S"));
    c.chunk("POLS", Bytes().id("FACE").u2(3).vx(0).vx(1).vx(2));
    c.chunk("POLS", Bytes().id("SUBD").u2(3).vx(0).vx(1).vx(2).u2(3).vx(2).vx(1).vx(0));
    c.chunk("PTAG", Bytes().id("SURF").vx(1).u2(0));
    int err = -1;
    LwoObject* obj = load(lwofix::form("LWO2", c), 2, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(LwoGetPolygonCount(obj), 1);
    EXPECT_EQ(LwoCountPtags(obj, 0), 0);
    // Walks the types from LWO_CURV on until LwoNextPolygonType returns 0, to make sure the
    // skipped polygons were not filed under another type.
    for (LwoId t = LWO_CURV; t; t = LwoNextPolygonType(obj, t)) {
        LwoSelectPolygonType(obj, t);
        EXPECT_EQ(LwoGetPolygonCount(obj), 0);
    }
    LwoFreeObject(&obj);
}

// Bad files: every count, index and length read is checked.
TEST(LwoRead, BadInputIsRefused)
{
    // Puts a valid start before the chunk under test: one tag and three points, so tag 0 and
    // points 0 to 2 are the last legal indexes. The cases go one past them, which tests the exact
    // limit.
    auto layer = [](const Bytes& rest) {
        Bytes c;
        c.chunk("TAGS", Bytes().s0("S"));
        c.chunk("LAYR", Bytes().u2(0).u2(0).vec(0, 0, 0).s0(""));
        c.chunk("PNTS", Bytes().vec(0, 0, 0).vec(1, 0, 0).vec(1, 1, 0));
        return c.raw(rest);
    };
    // One legal face, for cases that need a polygon to refer to. Its index is 0, so polygon 1 is
    // out of range.
    const Bytes tri = Bytes().chunk("POLS", Bytes().id("FACE").u2(3).vx(0).vx(1).vx(2));
    Bytes truncated = lwofix::lwo2_cube();
    // The FORM size still states the full length, so the reader runs into the end of the file: a
    // read error, not a format error.
    truncated.b.resize(truncated.size() - 10);
    // POLS claims 100 bytes while the form holds just the 4-byte type after its header. The table
    // appends 100 bytes behind the form, so the data could be read from the file and the refusal
    // must come from the form's limit.
    Bytes oversized = lwofix::form("LWO2", layer(Bytes().id("POLS").u4(100).id("FACE")));
    // Each row gives a label for failure messages, the file, the format to load it as and the
    // expected code. Some rows are wrong only through chunk order: replacing the points with a
    // single one leaves the triangle's indexes 1 and 2 dangling, and replacing the polygons with
    // an empty list does the same to a vmad entry for polygon 0.
    const struct {
        const char* what;
        Bytes file;
        int format;
        int code;
    } cases[] = {
        {"not FORM", Bytes().id("RIFF").u4(4).id("LWO2"), 2, LWO_ERR_TYPE},
        {"short file", truncated, 2, LWO_ERR_READ},
        {"chunk beyond the form", [&] { Bytes b = oversized; b.b.resize(b.size() + 100); return b; }(), 2, LWO_ERR_FORMAT},
        {"point index", lwofix::form("LWO2", layer(Bytes().chunk("POLS", Bytes().id("FACE").u2(3).vx(0).vx(1).vx(3)))), 2, LWO_ERR_FORMAT},
        {"polygon cut short", lwofix::form("LWO2", layer(Bytes().chunk("POLS", Bytes().id("FACE").u2(3).vx(0).vx(1)))), 2, LWO_ERR_FORMAT},
        {"ptag polygon", lwofix::form("LWO2", layer(Bytes(tri).chunk("PTAG", Bytes().id("SURF").vx(1).u2(0)))), 2, LWO_ERR_FORMAT},
        {"ptag tag", lwofix::form("LWO2", layer(Bytes(tri).chunk("PTAG", Bytes().id("SURF").vx(0).u2(1)))), 2, LWO_ERR_FORMAT},
        {"vmap point", lwofix::form("LWO2", layer(Bytes().chunk("VMAP", Bytes().id("TXUV").u2(2).s0("uv").vx(3).f4(0).f4(0)))), 2, LWO_ERR_FORMAT},
        {"vmap values cut", lwofix::form("LWO2", layer(Bytes().chunk("VMAP", Bytes().id("TXUV").u2(2).s0("uv").vx(0).f4(0)))), 2, LWO_ERR_FORMAT},
        {"vmad polygon", lwofix::form("LWO2", layer(Bytes(tri).chunk("VMAD", Bytes().id("TXUV").u2(2).s0("uv").vx(0).vx(1).f4(0).f4(0)))), 2, LWO_ERR_FORMAT},
        {"points replaced under polygons", lwofix::form("LWO2", layer(Bytes(tri).chunk("PNTS", Bytes().vec(0, 0, 0)))), 2, LWO_ERR_FORMAT},
        {"polygons replaced under a vmad", lwofix::form("LWO2", layer(Bytes(tri).chunk("VMAD", Bytes().id("TXUV").u2(1).s0("uv").vx(0).vx(0).f4(0)).chunk("POLS", Bytes().id("FACE")))), 2, LWO_ERR_FORMAT},
        {"points not whole", lwofix::form("LWO2", layer(Bytes().chunk("PNTS", Bytes().u4(0).u4(0)))), 2, LWO_ERR_FORMAT},
        {"short layer", lwofix::form("LWO2", Bytes().chunk("LAYR", Bytes().u2(0))), 2, LWO_ERR_FORMAT},
        {"short bbox", lwofix::form("LWO2", layer(Bytes().chunk("BBOX", Bytes().vec(0, 0, 0)))), 2, LWO_ERR_FORMAT},
        {"lwob polygons first", lwofix::form("LWOB", Bytes().chunk("PNTS", Bytes().vec(0, 0, 0)).chunk("POLS", Bytes().u2(1).u2(0).u2(1))), 1, LWO_ERR_FORMAT},
        {"lwob surface 0", lwofix::form("LWOB", Bytes().chunk("SRFS", Bytes().s0("A")).chunk("PNTS", Bytes().vec(0, 0, 0)).chunk("POLS", Bytes().u2(1).u2(0).u2(0))), 1, LWO_ERR_FORMAT},
        {"lwob point index", lwofix::form("LWOB", Bytes().chunk("SRFS", Bytes().s0("A")).chunk("PNTS", Bytes().vec(0, 0, 0)).chunk("POLS", Bytes().u2(1).u2(1).u2(1))), 1, LWO_ERR_FORMAT},
        {"lwob polygon cut", lwofix::form("LWOB", Bytes().chunk("SRFS", Bytes().s0("A")).chunk("PNTS", Bytes().vec(0, 0, 0)).chunk("POLS", Bytes().u2(3).u2(0))), 1, LWO_ERR_FORMAT},
        {"lwob curve surface", lwofix::form("LWOB", Bytes().chunk("SRFS", Bytes().s0("A")).chunk("PNTS", Bytes().vec(0, 0, 0)).chunk("CRVS", Bytes().u2(1).u2(0).u2(2).u2(0))), 1, LWO_ERR_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int err = -1;
        // With a nonzero format load() returns the object even when loading fails. That is why
        // obj->error can be read here and why the object must still be freed.
        LwoObject* obj = load(c.file, c.format, &err);
        EXPECT_EQ(err, c.code);
        EXPECT_EQ(obj->error, c.code);
        LwoFreeObject(&obj);
    }
    LwoObject* obj = LwoNewObject(0);
    EXPECT_EQ(LwoLoad(obj, "no/such/file.lwo", 2, nullptr), LWO_ERR_OPEN);
    EXPECT_STREQ(obj->error_detail, "no/such/file.lwo");
    EXPECT_STREQ(LwoErrorText(obj), "file open error");
    // Asking for the text also clears the error: the first call reports the failed open and the
    // second finds nothing left. Code that needs the text twice has to keep it.
    EXPECT_STREQ(LwoErrorText(obj), "no error");
    LwoFreeObject(&obj);
}

// A chunk of odd length is followed by one byte that its size does not count. XODD states 1 but
// takes up 2 bytes of data, and a reader that moved on by 1 would look for the LAYR id one byte
// too early.
TEST(LwoRead, OddChunkIsFollowedByItsPadByte)
{
    Bytes c;
    c.chunk("XODD", Bytes().u1(1));
    c.u1(0);  // pad
    c.chunk("LAYR", Bytes().u2(0).u2(0).vec(0, 0, 0).s0("after"));
    int err = -1;
    LwoObject* obj = load(lwofix::form("LWO2", c), 2, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(LwoGetLayerCount(obj), 1);
    EXPECT_STREQ(obj->layer->name, "after");
    LwoFreeObject(&obj);
}

// Saving without changes must give back the input byte for byte, which pins the chunk order, the
// padding and the index encoding as well as the values.
TEST(LwoWrite, Lwo2CubeBytesSurviveAWriteBack)
{
    const Bytes in = lwofix::lwo2_cube();
    LwoObject* obj = load(in, 2);
    const std::string out = temp_path(".out.lwo");
    ASSERT_EQ(LwoSave(obj, out.c_str(), 2, 0), 0);
    EXPECT_EQ(lwofix::read_file(out).b, in.b);
    LwoFreeObject(&obj);
}

TEST(LwoWrite, LwobBytesSurviveAWriteBack)
{
    const Bytes in = lwofix::lwob_plain();
    LwoObject* obj = load(in, 1);
    const std::string out = temp_path(".out.lwo");
    ASSERT_EQ(LwoSave(obj, out.c_str(), 1, 0), 0);
    EXPECT_EQ(lwofix::read_file(out).b, in.b);
    LwoFreeObject(&obj);
}

TEST(LwoWrite, LargeIndexesAndParentWord)
{
    LwoObject* obj = LwoNewObject(0);
    ASSERT_EQ(LwoAddLayer(obj), 0);
    // 0x10001 points make 0x10000 the last valid index, so the triangle below refers to existing
    // points.
    for (int i = 0; i < 0x10001; i++) LwoAddPoint(obj, i, 0, 0);
    // 0xFF00 is the first index that needs the four-byte VX form, since a first byte of 0xFF marks
    // it; smaller ones fit in two bytes. 0x10000 is the first that does not fit in 16 bits at all.
    const int32_t big[3] = {0, 0xFF00, 0x10000};
    LwoAddPolygon(obj, 3, big, "S");
    obj->layer->parent = 3;
    const std::string out = temp_path(".lwo");
    ASSERT_EQ(LwoSave(obj, out.c_str(), 2, 0), 0);
    EXPECT_EQ(LwoSave(obj, temp_path(".lwob").c_str(), 1, 0), LWO_ERR_PARAM);  // LWOB indexes are 16-bit
    // 1024 is one more than ten bits can hold (1023). All entries are point 0, so the count is the
    // sole reason for refusal.
    std::vector<int32_t> many(1024, 0);
    LwoAddPolygon(obj, 1024, many.data(), nullptr);
    EXPECT_EQ(LwoSave(obj, temp_path(".big.lwo").c_str(), 2, 0), LWO_ERR_POINTS);  // ten bits of count
    LwoFreeObject(&obj);

    int err = -1;
    // The file was saved before the 1024-point polygon was added, so one polygon is expected. The
    // extra suffix gives load() a file of its own instead of the saved one.
    obj = load(lwofix::read_file(out), 2, &err, ".back.lwo");
    ASSERT_EQ(err, 0);
    EXPECT_EQ(obj->layer->parent, 3);
    ASSERT_EQ(LwoGetPolygonCount(obj), 1);
    EXPECT_EQ(LwoGetPolygon(obj, 0)->points[1], 0xFF00);
    EXPECT_EQ(LwoGetPolygon(obj, 0)->points[2], 0x10000);
    EXPECT_STREQ(LwoGetPolygon(obj, 0)->surf_name, "S");
    LwoFreeObject(&obj);
}

// Carries the cube from LWO2 to LWOB and back, with a fresh object for each load so that nothing
// in memory can hide a loss in the files.
TEST(LwoWrite, RoundTripLwo2LwobLwo2)
{
    LwoObject* obj = load(lwofix::lwo2_cube(), 2);
    const std::string lwob = temp_path(".b.lwo");
    ASSERT_EQ(LwoSave(obj, lwob.c_str(), 1, 0), 0);
    LwoFreeObject(&obj);

    int err = -1;
    obj = LwoNewObject(0);
    ASSERT_EQ(LwoLoad(obj, lwob.c_str(), 1, nullptr), 0);
    EXPECT_EQ(LwoGetPointCount(obj), 8);
    ASSERT_EQ(LwoGetPolygonCount(obj), 6);
    EXPECT_STREQ(LwoGetPolygon(obj, 4)->surf_name, "Blue");
    const std::string lwo2 = temp_path(".2.lwo");
    ASSERT_EQ(LwoSave(obj, lwo2.c_str(), 2, 0), 0);
    LwoFreeObject(&obj);

    obj = LwoNewObject(0);
    err = LwoLoad(obj, lwo2.c_str(), 2, nullptr);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(LwoGetPolygonCount(obj), 6);
    EXPECT_EQ(LwoGetPolygon(obj, 3)->points[2], 7);
    EXPECT_STREQ(LwoGetPolygon(obj, 0)->surf_name, "Red");
    LwoSurf2 s;
    LwoSurface* red = LwoFindSurfaceRecord(obj, "Red");
    LwoSurf2Parse(obj, red->size, red->data, &s);
    ASSERT_NE(s.COLR, nullptr);
    // LWOB keeps colours as bytes, so 0.5 returns as 127/255 or 128/255. A tolerance of one byte
    // step covers both roundings.
    EXPECT_NEAR(s.COLR->v[1], 0.5f, 1.0f / 255);
    ASSERT_NE(s.SIDE, nullptr);
    EXPECT_EQ(s.SIDE->v, 3);
    EXPECT_FLOAT_EQ(s.DIFF->v, 0.75f);
    // The parsed surface has its own release call, separate from the object's, and it takes the
    // object as an argument, so it comes before LwoFreeObject.
    LwoSurf2Free(obj, &s);
    LwoFreeObject(&obj);
}

TEST(LwoWrite, LwobTexturesKeepOneClipInLwo2)
{
    LwoObject* obj = load(lwofix::lwob_with_details(), 1);
    ASSERT_EQ(LwoGetClipCount(obj), 1);
    const std::string out = temp_path(".2.lwo");
    ASSERT_EQ(LwoSave(obj, out.c_str(), 2, 0), 0);
    // Loading the LWOB file already made a clip for the texture image. Saving as LWO2 must use
    // that clip and not add a second one to the object.
    EXPECT_EQ(LwoGetClipCount(obj), 1);
    LwoFreeObject(&obj);
    obj = LwoNewObject(0);
    ASSERT_EQ(LwoLoad(obj, out.c_str(), 2, nullptr), 0);
    ASSERT_EQ(LwoGetClipCount(obj), 1);
    EXPECT_STREQ(LwoGetClip(obj, 0)->path, "images\\brick.tga");
    LwoSurf2 s;
    LwoSurface* body = LwoFindSurfaceRecord(obj, "Body");
    LwoSurf2Parse(obj, body->size, body->data, &s);
    ASSERT_EQ(s.nblocks, 1);
    // IMAG refers to the clip by its index, which starts at 1, so it matches the clip at position
    // 0.
    EXPECT_EQ(s.blocks[0].IMAG->v, 1u);
    LwoSurf2Free(obj, &s);
    LwoFreeObject(&obj);
}
