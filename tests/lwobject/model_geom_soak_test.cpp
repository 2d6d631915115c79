// Random layers through every geometry pass: nothing crashes and the strips hold every polygon
// exactly once.
#include <algorithm>
#include <map>
#include <vector>

#include "model_geom_fixture.h"

namespace {

using GeomSoak = GeomObject;

TEST_F(GeomSoak, RandomLayersThroughAllPasses)
{
    // The fixed seed makes each run build the same layers, so a reported trial number can be
    // reproduced.
    uint32_t seed = 777;
    auto rnd = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat quickly, so they are shifted out before the
        // modulo.
        return int((seed >> 8) % uint32_t(n));
    };
    for (int trial = 0; trial < 60; ++trial) {
        LwoFreeObject(&obj);
        SetUp();
        const int np = 3 + rnd(20);
        for (int i = 0; i < np; ++i) point(rnd(5) * 0.5, rnd(5) * 0.5, rnd(3) * 0.5);  // coincident points too
        surface_data("S", SubBytes().sub("SMAN", SubBytes().f4(0.7f)));
        const int npol = 1 + rnd(25);
        for (int k = 0; k < npol; ++k) {
            std::vector<int32_t> c;
            const int n = 1 + rnd(9);
            // Corners are drawn with repetition, so a polygon may name a point twice or collapse
            // to a line or a point.
            for (int i = 0; i < n; ++i) c.push_back(rnd(np));
            poly(c, rnd(2) ? "S" : "T");
        }
        LwoAddVmap(obj, LwoMakeId("RGBA"), "paint", 4);
        const float col[4] = {1, 0.5f, 0.25f, 0.5f};
        // Only point 0 gets a value; the colour pass must cope with points that have no entry in
        // the map.
        LwoSetVmapValue(obj, LwoFindVmap(obj, LwoMakeId("RGBA"), "paint"), 0, col);
        ASSERT_EQ(LwoTriangulateLayer(obj, trial % 4), 0);
        LwoMakeNormals(obj, trial % 8);
        LwoMakeUVs(obj, 11, 1, (trial % 2) * 2);
        LwoMakeColors(obj, trial % 4);
        LwoStripOptions o{uint8_t(trial % 8), uint32_t(trial % 2), trial % 3 == 0 ? 6 : 0, trial % 5};
        ASSERT_EQ(LwoMakeStrips(obj, &o), 0);
        std::map<int, int> seen;
        for (int s = 0; s < LwoGetStripCount(obj); ++s) {
            // Counts strips, not nodes: sorting and removing duplicates lets a polygon that
            // returns later in the same strip count once, so a total of 2 means two strips share
            // it.
            std::vector<int> polys;
            for (LwoStripNode* n = LwoGetStrip(obj, s)->first; n; n = n->next)
                if (polys.empty() || polys.back() != n->poly) polys.push_back(n->poly);
            std::sort(polys.begin(), polys.end());
            polys.erase(std::unique(polys.begin(), polys.end()), polys.end());
            for (int p : polys) seen[p]++;
        }
        for (int p = 0; p < LwoGetPolygonCount(obj); ++p) {
            // A polygon without corners has nothing to put into a strip.
            if (P(p)->npoints == 0) continue;
            EXPECT_EQ(seen[p], 1) << "trial " << trial << " polygon " << p << " corners " << P(p)->npoints;
        }
    }
}

}  // namespace
