/*
 * Tests the object as a whole: its table of replaceable functions, cloning, path helpers, loading
 * with follow-up passes, sorting and the reader's log. The loader calls the passes through the
 * table, so one test installs fakes there that record their calls in a shared string. Sorting
 * moves polygons and surfaces, and the tests then check that the names, indices and tags referring
 * to them have moved along.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lwo_test_util.h"

TEST(LwoObject, VersionTableAndClone)
{
    EXPECT_STREQ(LwoVersion(), "1.0b24");
    LwoObject* obj = LwoLoadObject(nullptr, nullptr) ;
    EXPECT_EQ(obj, nullptr);
    obj = LwoNewObject(0);
    // A new object's table already holds the library's functions, so calls through m and direct
    // calls do the same work.
    EXPECT_EQ(obj->m.AddPoint, &LwoAddPoint);
    EXPECT_EQ(obj->m.Version, &LwoVersion);
    obj->m.AddLayer(obj);
    obj->m.AddPoint(obj, 1, 2, 3);
    obj->m.AddSurface(obj, "S");
    // The clone shares the layers of its source and is marked by a flag. Freeing it first must
    // leave the source's points and surfaces usable.
    LwoObject* clone = LwoClone(obj);
    EXPECT_EQ(clone->flags & LWO_FLAG_CLONE, LWO_FLAG_CLONE);
    EXPECT_EQ(clone->first_layer, obj->first_layer);
    LwoFreeObject(&clone);
    EXPECT_EQ(LwoGetPoint(obj, 0)->z, 3.0);
    EXPECT_STREQ(LwoGetSurface(obj, 0)->name, "S");
    LwoTranslate(obj, 1, 1, 1);
    LwoScale(obj, 2, 2, 2);
    // Translation comes before scaling: (1 + 1) * 2 is 4, where the reverse order would give 3.
    EXPECT_EQ(LwoGetPoint(obj, 0)->x, 4.0);
    LwoFreeObject(&obj);
}

TEST(LwoObject, PathOperations)
{
    // The operations fill different members of the record, so a row names the one to compare.
    // Operation 9 strips the folder from the front regardless of case and leaves the path as it is
    // when the folder does not match. Operations 11 and 12 turn one form of path into the other
    // and back.
    const struct {
        int op;
        const char* folder;
        const char* file;
        const char* ext;
        const char* input;
        const char* field;  // which output
        const char* want;
    } cases[] = {
        {1, "", "", "", "a/b/c.lwo", "output", "a\\b\\c.lwo"},
        {1, "", "", "", ":disk:obj:c.lwo", "output", "disk\\obj\\c.lwo"},
        {1, "", "", "", "a\\b", "output", "a\\b"},
        {3, "dir", "\\file.lwo", "", "", "output", "dir\\file.lwo"},
        {3, "dir\\", "\\file.lwo", "", "", "output", "dir\\file.lwo"},
        {3, "dir", "file.lwo", "", "", "output", "dir\\file.lwo"},
        {4, "", "", ".uv", "obj\\ship.lwo", "output", "obj\\ship.uv"},
        {4, "", "", ".uv", "ship", "output", "ship.uv"},
        {5, "", "", "", "a\\b\\c.lwo", "file", "c.lwo"},
        {5, "", "", "", "c.lwo", "file", "c.lwo"},
        {6, "", "", "", "a\\b\\c.lwo", "folder", "a\\b"},
        {6, "", "", "", "c.lwo", "folder", ""},
        {7, "", "", "", "a\\b\\c.lwo", "ext", ".lwo"},
        {7, "", "", "", "a\\b\\c", "ext", ""},
        {8, "dir", "", "", "f.lwo", "output", "dir\\f.lwo"},
        {9, "C:\\Data", "", "", "c:\\data\\obj\\f.lwo", "output", "obj\\f.lwo"},
        {9, "D:\\x", "", "", "c:\\data\\f.lwo", "output", "c:\\data\\f.lwo"},
        {10, "", "", "", "a\\b\\c\\", "folder", "a\\b"},
        {10, "", "", "", "a", "folder", "a"},
        {11, "", "", "", "C:\\obj\\f.lwo", "output", "C:obj/f.lwo"},
        {12, "", "", "", "C:obj/f.lwo", "output", "C:\\obj\\f.lwo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + c.input);
        // A fresh zeroed record per row keeps one operation's output from satisfying the next.
        LwoPathRecord r{};
        std::strcpy(r.folder, c.folder);
        std::strcpy(r.file, c.file);
        std::strcpy(r.ext, c.ext);
        std::strcpy(r.input, c.input);
        EXPECT_EQ(LwoPath(c.op, &r), 1);
        const std::string f = c.field;
        const char* got = f == "output" ? r.output : f == "file" ? r.file : f == "folder" ? r.folder : r.ext;
        EXPECT_STREQ(got, c.want);
    }
    LwoPathRecord r{};
    std::strcpy(r.input, "a\\b.lwo");
    EXPECT_EQ(LwoPath(2, &r), 1);
    EXPECT_STREQ(r.folder, "a");
    EXPECT_STREQ(r.file, "b.lwo");
    // The return value tells whether the operation is known; the answer to a query such as
    // operation 13 arrives in result instead.
    EXPECT_EQ(LwoPath(99, &r), 0);
    EXPECT_EQ(r.result, 1);
    std::strcpy(r.input, "definitely-missing.lwo");
    LwoPath(13, &r);
    EXPECT_EQ(r.result, 2);
}

TEST(LwoObject, LoadPassesAndSort)
{
    const std::string path = lwotest::temp_path(".lwo");
    ASSERT_TRUE(lwofix::write_file(path, lwofix::lwo2_cube()));
    LwoLoadOptions opt{};
    opt.flags = 0x2F;  // passes of the geometry library run only when installed
    LwoObject* obj = LwoLoadObject(path.c_str(), &opt);
    ASSERT_NE(obj, nullptr);
    // Sorted by surface index: Red (0) polygons first, then Blue, each by point count (the
    // installed triangulation pass has cut each face in two).
    const int n = LwoGetPolygonCount(obj);
    // The cube's six quads become twelve triangles. Three faces carry each surface, so the first
    // six triangles are Red.
    EXPECT_EQ(n, 12);
    for (int i = 0; i < n; i++) EXPECT_EQ(LwoGetPolygon(obj, i)->surf_index, i < n / 2 ? 0 : 1);
    EXPECT_EQ(obj->layer, obj->first_layer);
    LwoFreeObject(&obj);
}

TEST(LwoObject, SortPolygonsRenumbersTags)
{
    LwoObject* obj = LwoNewObject(0);
    LwoAddLayer(obj);
    for (int i = 0; i < 4; i++) LwoAddPoint(obj, i, i * i, 0);
    LwoAddSurface(obj, "A");
    LwoAddSurface(obj, "B");
    const int32_t quad[4] = {0, 1, 2, 3}, tri[3] = {0, 1, 2};
    LwoAddPolygon(obj, 4, quad, "A");  // key 4 * 65536
    LwoAddPolygon(obj, 3, tri, "B");   // key 3 * 65536 + 1
    LwoAddPolygon(obj, 3, tri, "A");   // key 3 * 65536
    // Tags polygon 0, the quad, before sorting. The sort moves it to position 2, and the tag entry
    // has to follow it there.
    LwoPtag* part = LwoGetPtag(obj, LwoAddPtag(obj, LwoMakeId("PART")));
    LwoPtagSetEntry(obj, part, 0, LwoAddTag(obj, "quad", LwoMakeId("PART")));
    // The keys are 262144, 196609 and 196608 in the order of adding, so the result is triangle A,
    // triangle B, quad A.
    ASSERT_EQ(LwoSortPolygons(obj), 0);
    EXPECT_STREQ(LwoGetPolygon(obj, 0)->surf_name, "A");
    EXPECT_EQ(LwoGetPolygon(obj, 0)->npoints, 3);
    EXPECT_STREQ(LwoGetPolygon(obj, 1)->surf_name, "B");
    EXPECT_EQ(LwoGetPolygon(obj, 2)->npoints, 4);
    EXPECT_EQ(LwoGetPolygon(obj, 2)->index, 2);
    // The surface tags were made by adding polygons with a surface name; this entry must also
    // match the new order.
    LwoPtag* surf = LwoNextPtag(obj, nullptr, LWO_SURF);
    EXPECT_STREQ(LwoGetPolygonTag(obj, surf, 1)->text, "B");
    EXPECT_STREQ(LwoGetPolygonTag(obj, part, 2)->text, "quad");
    EXPECT_EQ(LwoGetPolygonTag(obj, part, 0), nullptr);

    LwoRenameSurface(obj, 0, "Z");
    // Surfaces sort by name, so B moves ahead of the renamed Z. The polygons keep their surface,
    // but their stored indices swap.
    ASSERT_EQ(LwoSortSurfaces(obj), 0);
    EXPECT_STREQ(LwoGetSurface(obj, 0)->name, "B");
    EXPECT_STREQ(LwoGetSurface(obj, 1)->name, "Z");
    EXPECT_STREQ(LwoGetPolygon(obj, 0)->surf_name, "Z");
    EXPECT_EQ(LwoGetPolygon(obj, 0)->surf_index, 1);
    EXPECT_EQ(LwoGetPolygon(obj, 1)->surf_index, 0);
    LwoFreeObject(&obj);
}

namespace {

// Collects the calls of the fake passes in order; it is cleared before a load whose calls are
// checked.
std::string g_passes;

int fake_uvs(LwoObject* obj, int a, int b, int c)
{
    g_passes += "U" + std::to_string(obj->layer->index) + "(" + std::to_string(a) + std::to_string(b) +
                std::to_string(c) + ")";
    return 0;
}
int fake_normals(LwoObject* obj, int a, int, int) { g_passes += "N" + std::to_string(a + obj->layer->index * 0); return 0; }
int fake_colors(LwoObject*, int a, int, int) { g_passes += "C" + std::to_string(a); return 0; }
// The non-zero result stands for a failing pass, to show that the passes after it still run.
int fake_triangulate(LwoObject*, int a, int, int) { g_passes += "T" + std::to_string(a); return 7; }
int fake_edges(LwoObject*, int, int, int) { g_passes += "E"; return 0; }

// Casts a fake to the type the table stores. The cast switches off the compiler's check, so a fake
// must have the signature the loader calls it with.
template <typename F>
LwoOp op(F* f) { return reinterpret_cast<LwoOp>(f); }

}  // namespace

TEST(LwoObject, LoadPassesRunInOrderForEveryLayer)
{
    lwofix::Bytes c;
    c.chunk("LAYR", lwofix::Bytes().u2(0).u2(0).vec(0, 0, 0).s0("a"));
    c.chunk("LAYR", lwofix::Bytes().u2(1).u2(0).vec(0, 0, 0).s0("b"));
    const std::string path = lwotest::temp_path(".lwo");
    ASSERT_TRUE(lwofix::write_file(path, lwofix::form("LWO2", c)));
    LwoObject* obj = LwoNewObject(0);
    obj->m.MakeUVs = op(fake_uvs);
    obj->m.MakeNormals = op(fake_normals);
    obj->m.MakeColors = op(fake_colors);
    obj->m.TriangulateLayer = op(fake_triangulate);
    obj->m.MakeEdges = op(fake_edges);
    LwoLoadOptions opt{};
    // Bit 0x10, the edge pass, is left out here and tested alone further down.
    opt.flags = 0x2F;
    opt.uv_arg1 = 1;
    opt.uv_arg2 = 2;
    opt.uv_arg3 = 3;
    opt.normals_arg = 4;
    opt.color_arg = 5;
    opt.triangulate_arg = 6;
    g_passes.clear();
    // The result is that of the last pass run: the sort, after a failing triangulation.
    EXPECT_EQ(LwoLoad(obj, path.c_str(), 2, &opt), 0);
    // All the passes run on one layer before the next begins, and the digits show which option
    // reached which pass. Afterwards the first layer is current again.
    EXPECT_EQ(g_passes, "U0(123)N4C5T6U1(123)N4C5T6");
    EXPECT_EQ(obj->layer->index, 0);
    opt.flags = 0x10;
    g_passes.clear();
    // Dropping the layers of the first load leaves two for the second, hence two edge calls.
    LwoFreeLayers(obj);
    EXPECT_EQ(LwoLoad(obj, path.c_str(), 2, &opt), 0);
    EXPECT_EQ(g_passes, "EE");
    EXPECT_EQ(LwoLoad(obj, path.c_str(), 3, &opt), LWO_ERR_PARAM);
    LwoFreeObject(&obj);
}

TEST(LwoObject, ReaderLogLines)
{
    const std::string path = lwotest::temp_path(".lwo");
    ASSERT_TRUE(lwofix::write_file(path, lwofix::lwob_plain()));
    LwoObject* obj = LwoNewObject(0);
    {
        lwotest::LogCapture log(obj);
        ASSERT_EQ(LwoLoad(obj, path.c_str(), 1, nullptr), 0);
        // A chunk line is 13 characters long, so 28 cover two lines and the start of a third.
        EXPECT_EQ(log.str().substr(0, 28), "CHUNK <SRFS>\nCHUNK <PNTS>\nCH");
        // The object outlives the capture, so its log pointer is cleared before the capture is
        // destroyed.
        obj->log = nullptr;
    }
    LwoFreeObject(&obj);

    lwofix::Bytes c;
    c.chunk("LAYR", lwofix::Bytes().u2(0).u2(0).vec(0, 0, 0).s0(""));
    c.chunk("PNTS", lwofix::Bytes().vec(0, 0, 0));
    c.chunk("VMAP", lwofix::Bytes().id("WGHT").u2(1).s0("w").vx(0).f4(1).u1(0));  // one stray byte
    ASSERT_TRUE(lwofix::write_file(path, lwofix::form("LWO2", c)));
    obj = LwoNewObject(0);
    {
        lwotest::LogCapture log(obj);
        EXPECT_EQ(LwoLoad(obj, path.c_str(), 2, nullptr), LWO_ERR_FORMAT);
        // The body has 15 bytes: 8 for type, dimension and name, 6 for one entry and the stray
        // one. The stray byte makes the reader take another 6-byte entry, which ends at 20 and so
        // fails the size check.
        EXPECT_NE(log.str().find("??? 20 != 15\n"), std::string::npos);
        obj->log = nullptr;
    }
    LwoFreeObject(&obj);
}
