// Every base of the sample data on the right side of the land/sea mask: a base with an
// anchorage on the coast (sea in its cell or next to it), any other on land.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base.h"
#include "engine/datapath.h"
#include "map/landmap.h"

TEST(map_bases, ports_on_the_coast_and_inland_bases_on_land) {
    long size = 0;
    void* image = loaddatafile("scenario/base01_t.bin", &size, 0, 1);
    if (!image) GTEST_SKIP() << "no sample base file in the data folder";
    std::vector<base> bs(size_t(size) / sizeof(base));
    std::memcpy(bs.data(), image, bs.size() * sizeof(base));
    std::free(image);
    ASSERT_EQ(bs.size(), size_t(BS_N));
    const landmap* m = landmap_create();
    ASSERT_FALSE(m->empty());
    for (size_t i = 0; i < bs.size(); ++i) {
        const base& b = bs[i];
        int cx = b.x, cy = b.y;
        ASSERT_EQ(m->conv_pos(&cx, &cy), 0) << "base " << i << " off the map";
        if (b.anchorage == 0) {
            EXPECT_EQ(m->is_land(b.x, b.y), 1) << "base " << i << " (no anchorage) at sea: " << b.x << "," << b.y;
            continue;
        }
        // Homelands stand for a whole country; their place only has to touch land.
        const bool home = b.kind == BK_AF_HOME || b.kind == BK_JP_HOME;
        int sea = 0, land = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x >= 0 && y >= 0 && x < m->width() && y < m->height()) (m->cell(x, y) ? land : sea)++;
            }
        if (home)
            EXPECT_GT(land, 0) << "homeland " << i << " far from land: " << b.x << "," << b.y;
        else
            EXPECT_GT(sea, 0) << "port " << i << " inland: " << b.x << "," << b.y;
    }
    landmap_delete();
}
