/*
 * Exercises the lists an LwoObject keeps: tags, polygons, layers, vertex maps, surfaces, clips and
 * envelopes. Most calls act on the object's current layer, and polygon calls also on its selected
 * polygon type, so the order of select and add calls decides what a later count or lookup sees.
 * Indices start at 0, and lookups out of range give null.
 */
#include <gtest/gtest.h>

#include "lwo_test_util.h"

namespace {

// An object whose one layer holds the corners of a unit square: point 0 is (0,0), 1 is (1,0), 2 is
// (0,1) and 3 is (1,1). The layer is added first because points go into the current layer. The
// destructor frees the object, so pointers taken from it end with the test's scope.
struct Layer {
    LwoObject* obj = LwoNewObject(0);
    Layer()
    {
        LwoAddLayer(obj);
        for (int i = 0; i < 4; i++) LwoAddPoint(obj, i & 1, i >> 1, 0);
    }
    ~Layer() { LwoFreeObject(&obj); }
};

}  // namespace

TEST(LwoLists, TagsByTextAndOwner)
{
    Layer l;
    const LwoId part = LwoMakeId("PART");
    // A tag is shared when both text and owner match. The same text under another owner gets a new
    // entry, and owner 0 gets a new entry on both calls.
    EXPECT_EQ(LwoAddTag(l.obj, "a", part), 0);
    EXPECT_EQ(LwoAddTag(l.obj, "a", part), 0);
    EXPECT_EQ(LwoAddTag(l.obj, "a", LWO_SURF), 1);
    EXPECT_EQ(LwoAddTag(l.obj, "a", 0), 2);
    EXPECT_EQ(LwoAddTag(l.obj, "a", 0), 3);
    EXPECT_EQ(LwoFindTag(l.obj, "a", LWO_SURF), 1);
    EXPECT_EQ(LwoGetTag(l.obj, 4), nullptr);
    EXPECT_EQ(LwoGetTagCount(l.obj), 4);
}

TEST(LwoLists, PolygonsSettersAndTypes)
{
    Layer l;
    const int32_t quad[4] = {0, 1, 3, 2}, line[2] = {0, 1};
    EXPECT_EQ(LwoAddPolygon(l.obj, 4, quad, nullptr), 0);
    EXPECT_EQ(LwoAddPolygon(l.obj, 2, line, nullptr), 1);
    // Starting from 9 shows that the two-point polygon's normal is really written as zero instead
    // of being left alone.
    double n[3] = {9, 9, 9};
    LwoGetPolygonNormal(l.obj, 1, n);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[2], 0);
    LwoGetPolygonNormal(l.obj, 0, n);
    // The corners 0, 1, 3, 2 run counter-clockwise around the square, so the normal points along
    // +Z.
    EXPECT_DOUBLE_EQ(n[2], 1.0);
    EXPECT_EQ(LwoGetCornerCount(l.obj), 6);

    const int32_t three[3] = {1, 2, 3};
    // The index count must equal the polygon's point count. Three for a quad is refused, and no
    // normal array is created.
    EXPECT_EQ(LwoSetPolygonNormalIndices(l.obj, 0, 3, three), LWO_ERR_PARAM);
    EXPECT_EQ(LwoGetPolygon(l.obj, 0)->normals, nullptr);
    EXPECT_EQ(LwoSetPolygonUVIndices(l.obj, 0, 4, quad), LWO_ERR_PARAM);  // no UV array yet
    // Selecting a corner map creates it when absent and returns the same array afterwards, whereas
    // LwoFindCornerMap only looks. Polygon 0 starts at corner 0, so uv[2] is quad[2].
    int32_t* uv = LwoSelectCornerMap(l.obj, 0, 1, 0);
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(LwoSetPolygonUVIndices(l.obj, 0, 4, quad), 0);
    EXPECT_EQ(uv[2], 3);
    EXPECT_EQ(LwoSelectCornerMap(l.obj, 0, 1, 0), uv);
    EXPECT_EQ(LwoFindCornerMap(l.obj, 0, 2, 0), nullptr);
    EXPECT_EQ(LwoSetPolygonPoints(l.obj, 1, 3, three), 0);
    EXPECT_EQ(LwoGetPolygon(l.obj, 1)->npoints, 3);
    EXPECT_EQ(LwoGetPolygon(l.obj, 2), nullptr);

    // Polygons are kept in a separate list per type: the CURV list starts empty, and the two faces
    // are there again once FACE is selected.
    LwoSelectPolygonType(l.obj, LWO_CURV);
    EXPECT_EQ(LwoGetPolygonCount(l.obj), 0);
    LwoAddPolygon(l.obj, 2, line, "curve");
    EXPECT_EQ(LwoGetPolygon(l.obj, 0)->type, LWO_CURV);
    LwoSelectPolygonType(l.obj, LWO_FACE);
    EXPECT_EQ(LwoGetPolygonCount(l.obj), 2);
    EXPECT_EQ(LwoCountPtags(l.obj, 0), 0);
    LwoSelectPolygonType(l.obj, LwoMakeId("XXXX"));  // unknown: FACE
    EXPECT_EQ(l.obj->layer->ptype, LWO_FACE);
    // Zero both starts and ends the walk over the types: passing 0 gives FACE, and BONE has no
    // successor.
    EXPECT_EQ(LwoNextPolygonType(l.obj, LWO_BONE), 0u);
    EXPECT_EQ(LwoNextPolygonType(l.obj, 0), LWO_FACE);
}

TEST(LwoLists, GrowthStepsAndLayers)
{
    Layer l;
    // With the four points of the fixture this makes 1025, one more than 1024, and the capacity
    // becomes 2048.
    for (int i = 4; i < 1025; i++) LwoAddPoint(l.obj, i, 0, 0);
    EXPECT_EQ(l.obj->layer->cappoints, 2048);
    LwoAddVmap(l.obj, LwoMakeId("WGHT"), "w", 1);
    EXPECT_EQ(l.obj->layer->capvmaps, 16);
    EXPECT_EQ(LwoSelectLayer(l.obj, 1), LWO_ERR_PARAM);
    LwoAddLayer(l.obj);
    std::snprintf(LwoGetLayer(l.obj, 0)->name, 256, "root");
    EXPECT_EQ(LwoGetLayer(l.obj, 1)->number, 1);
    // A layer without a parent yields an empty string, not null.
    EXPECT_STREQ(LwoGetParentName(l.obj), "");
    LwoSetParentByName(l.obj, "root");
    EXPECT_EQ(l.obj->layer->parent, 0);
    EXPECT_STREQ(LwoGetParentName(l.obj), "root");
    LwoAddPoint(l.obj, -1, 5, 2);
    LwoAddPoint(l.obj, 3, -2, 1);
    LwoComputeBoundingBox(l.obj);
    double mn[3], mx[3];
    LwoGetBoundingBox(l.obj, mn, mx);
    EXPECT_EQ(mn[0], -1);
    EXPECT_EQ(mn[1], -2);
    EXPECT_EQ(mx[1], 5);
    EXPECT_EQ(mx[2], 2);
}

TEST(LwoLists, VertexMapsAndTheirTwins)
{
    Layer l;
    const LwoId wght = LwoMakeId("WGHT");
    const int mi = LwoAddVmap(l.obj, wght, "w", 1);
    // This points into the layer's own array, so it is used up before another map is added.
    LwoVmap* m = &l.obj->layer->vmaps[mi];
    const float one = 1, half = 0.5f;
    LwoSetVmapValue(l.obj, m, 3, &one);
    LwoSetVmapValue(l.obj, m, 3, &half);
    EXPECT_EQ(m->count, 1);
    EXPECT_FLOAT_EQ(*LwoGetVmapValue(l.obj, m, 3), 0.5f);
    EXPECT_EQ(LwoGetVmapValue(l.obj, m, 2), nullptr);
    const int di = LwoAddVmad(l.obj, wght, "w", 1);
    LwoVmad* d = &l.obj->layer->vmads[di];
    LwoSetVmadValue(l.obj, d, 3, 0, &one);
    LwoSetVmadValue(l.obj, d, 3, 1, &half);
    LwoSetVmadValue(l.obj, d, 3, 1, &one);
    // The three writes share the first number, 3, so they make one entry; the second number
    // selects the value inside it, and writing 3, 1 again replaces that value.
    EXPECT_EQ(d->count, 1);
    EXPECT_FLOAT_EQ(*LwoGetVmadValue(l.obj, d, 3, 1), 1.0f);
    LwoAddVmap(l.obj, LwoMakeId("TXUV"), "uv", 2);
    EXPECT_EQ(LwoCountVmaps(l.obj, 0), 2);
    // A VMAD with the same type and name follows its VMAP: renaming the map renames it, and
    // removing the map removes it. The remaining map then moves down to index 0.
    LwoRenameVmap(l.obj, 0, "w2");
    EXPECT_NE(LwoFindVmad(l.obj, wght, "w2"), nullptr);
    EXPECT_EQ(LwoRemoveVmap(l.obj, 0), 0);
    EXPECT_EQ(LwoCountVmads(l.obj, 0), 0);
    EXPECT_EQ(LwoCountVmaps(l.obj, 0), 1);
    EXPECT_EQ(l.obj->layer->vmaps[0].index, 0);
    EXPECT_STREQ(l.obj->layer->vmaps[0].name, "uv");
}

TEST(LwoLists, SurfacesClipsEnvelopesAndAdjacency)
{
    Layer l;
    const char* a = LwoAddSurface(l.obj, "A");
    EXPECT_EQ(LwoAddSurface(l.obj, "A"), a);
    LwoAddSurface(l.obj, "B");
    EXPECT_STREQ(LwoNextSurfaceName(l.obj, "A"), "B");
    EXPECT_EQ(LwoNextSurfaceName(l.obj, "B"), nullptr);
    EXPECT_EQ(LwoSetSurfaceData(l.obj, "C", 0, nullptr), LWO_ERR_PARAM);
    // The return value is the list position, 0, while 7 is the clip's own index. LwoFindClipByPath
    // returns the index, ignores case and uses 0 for no match.
    EXPECT_EQ(LwoAddClip(l.obj, 7), 0);
    LwoSetClipPath(l.obj, 0, "Img\\A.tga");
    EXPECT_EQ(LwoFindClipByPath(l.obj, "img\\a.TGA"), 7);
    EXPECT_EQ(LwoFindClipByPath(l.obj, "other"), 0);
    EXPECT_EQ(LwoNextClipIndex(l.obj), 8);
    EXPECT_EQ(LwoAddEnvelope(l.obj, 3), 0);
    EXPECT_EQ(LwoGetEnvelope(l.obj, 1), nullptr);

    EXPECT_EQ(LwoLinkNormalPolygons(l.obj), LWO_ERR_DATABASE);
    const int32_t tri1[3] = {0, 1, 2}, tri2[3] = {2, 1, 3};
    LwoAddPolygon(l.obj, 3, tri1, "A");
    LwoAddPolygon(l.obj, 3, tri2, "B");
    ASSERT_EQ(LwoLinkPointPolygons(l.obj), 0);
    auto* use = static_cast<LwoUseList*>(LwoGetPoint(l.obj, 2)->user);
    // Point 2 is used by both triangles; in the second it is the first corner, hence polygon 1 and
    // corner 0. The list hangs on the point's user field until LwoUnlinkPointPolygons clears it.
    ASSERT_EQ(use->count, 2);
    EXPECT_EQ(use->polys[1], 1);
    EXPECT_EQ(use->corners[1], 0);
    EXPECT_EQ(LwoCountSurfacePolygons(l.obj, "B"), 1);
    LwoUnlinkPointPolygons(l.obj);
    EXPECT_EQ(LwoGetPoint(l.obj, 2)->user, nullptr);
}
