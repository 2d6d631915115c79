// The mount-point file and the placement files read without a device, over small files of their
// own and over the sample data.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/main_wnd.h"
#include "tests/data/test_support.h"
#include "tests/support/log_capture.h"
#include "view3d/arms_dat.h"

namespace {

// Appends the raw bytes of v, so a file built this way has the in-memory layout of its structs,
// padding included. T must be trivially copyable.
template <typename T>
void put(std::vector<unsigned char>& b, const T& v)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    b.insert(b.end(), p, p + sizeof v);
}

// Builds a zeroed record with only a name, a variant and the first coordinate of its first point.
// The name and its terminator must fit in r.name.
arms_rec rec(const char* name, int variant, float x)
{
    arms_rec r{};
    std::memcpy(r.name, name, std::strlen(name) + 1);
    r.variant = static_cast<uint8_t>(variant);
    r.pos[0][0] = x;
    return r;
}

}  // namespace

TEST(MountPoints, ByNameAnyCaseAndVariant)
{
    const std::string dir = scratch();
    std::vector<unsigned char> b;
    put(b, rec("S012", 1, 1.0f));
    put(b, rec("s012", 0, 2.0f));
    put(b, rec("s012", 0, 3.0f));   // a second record of a variant does not count
    put(b, rec("a107", 0, 4.0f));
    b.resize(b.size() + 100, 0);    // a trailing part shorter than a record
    write_file("dat/" + dir + "/arms.dat", b);
    const std::string file = dir + "/arms.dat";
    // The file mixes upper and lower case, and so do the names asked for. Variant 0 of s012 must
    // give 2.0 from its first record, not 3.0 from the second.
    const struct {
        const char* name;
        int variant, found;
        float x;
    } rows[] = {{"s012", 1, 1, 1.0f}, {"s012", 0, 1, 2.0f}, {"A107", 0, 1, 4.0f}, {"a107", 1, 0, 0}, {"s013", 0, 0, 0}};
    for (const auto& r : rows) {
        // Each row starts from a zeroed record, so the expected x of 0 in the last two rows shows
        // that a miss puts no point into it.
        arms_rec out{};
        EXPECT_EQ(arms_find(r.name, r.variant, &out, file.c_str()), r.found) << r.name << " " << r.variant;
        EXPECT_EQ(out.pos[0][0], r.x) << r.name;
    }
    LogCapture log;
    app_reset_fatal();
    arms_rec out{};
    // A missing file gives -1, which callers can tell from the 0 of a name or variant that the
    // file does not hold.
    EXPECT_EQ(arms_find("s012", 0, &out, (dir + "/none.dat").c_str()), -1);
    EXPECT_TRUE(log.has("!!Effect file not found!\n"));
    app_reset_fatal();
}

TEST(Placements, BerthLayoutsBadKindsAndOverruns)
{
    const std::string dir = scratch();
    std::vector<unsigned char> b;
    put(b, placement_group_header{0, 0, 1});
    put(b, placement_rec{{1, 2, 3}, 90, 4});
    // Group 7 stands behind group 0, so the search must step over that group's one record to reach
    // it.
    put(b, placement_group_header{0, 7, 4});
    put(b, placement_rec{{5, 0, 6}, 0, 4});
    put(b, placement_rec{{7, 0, 8}, 0, 14});   // no such class type
    put(b, placement_rec{{9, 0, 1}, 0, -1});
    put(b, placement_rec{{2, 0, 2}, 0, 4});
    put(b, placement_group_header{0, 9, 1000});   // runs past the file
    write_file("dat/" + dir + "/str00.dat", b);
    const std::string file = dir + "/str00.dat";
    placement_group g;
    LogCapture kinds;
    ASSERT_TRUE(placement_berths(7, &g, file.c_str()));
    // Berths for no ship type are left out, each with its file, group and index.
    ASSERT_EQ(g.recs.size(), 2u);
    EXPECT_EQ(g.recs[0].pos[2], 6.0f);
    EXPECT_EQ(g.recs[1].pos[0], 2.0f);
    // The index in the message is the place in the group as stored. The bad records are 1 and 2,
    // between the kept ones at 0 and 3.
    EXPECT_TRUE(kinds.has("str00.dat] : group 7 placement 1 class type 14 outside 0-13, skipped\n"));
    EXPECT_TRUE(kinds.has("str00.dat] : group 7 placement 2 class type -1 outside 0-13, skipped\n"));
    int models[BERTH_KINDS][6] = {};
    int counts[BERTH_KINDS] = {};
    // One ship model, 12, is on hand for kind 4, and two berths ask for that kind: the first gets
    // 12, the second 0. Model 5 of kind 13 has no berth and must not turn up in the result.
    models[4][0] = 12;
    counts[4] = 1;
    models[13][0] = 5;
    counts[13] = 1;
    // Only the first kind-4 berth finds a ship.
    EXPECT_EQ(berth_models(g.recs, models, counts), (std::vector<int>{12, 0}));
    LogCapture log;
    // The header of group 9 promises 1000 records and the file ends right after it, so the group
    // is refused instead of being returned short.
    EXPECT_FALSE(placement_berths(9, &g, file.c_str()));
    EXPECT_TRUE(log.has("group 9 count 1000 overruns the file"));
    EXPECT_FALSE(placement_berths(3, &g, file.c_str()));
    app_reset_fatal();
    EXPECT_FALSE(placement_berths(0, &g, (dir + "/none.dat").c_str()));
    EXPECT_TRUE(log.has("]:Positioning data file not found!\n"));
    app_reset_fatal();
}

TEST(Placements, NonFiniteTreesAndNegativeCounts)
{
    const std::string dir = scratch();
    std::vector<unsigned char> b;
    put(b, placement_group_header{0, 3, 2});
    put(b, placement_rec{{1, 0, 1}, 0, 0});
    // The position is finite here and only the value after it is not, so the check has to cover
    // more than pos.
    put(b, placement_rec{{2, 0, 2}, std::numeric_limits<float>::infinity(), 0});
    // A negative count gives no way to find the next header, so reading stops here. Group 3, read
    // before it, is still returned and the call succeeds.
    put(b, placement_group_header{0, 4, -1});
    put(b, placement_rec{{3, 0, 3}, 0, 0});
    write_file("dat/" + dir + "/str01.dat", b);
    LogCapture log;
    std::vector<placement_group> trees;
    ASSERT_TRUE(placement_trees(1, &trees, (dir + "/str01.dat").c_str()));
    ASSERT_EQ(trees.size(), 1u);   // the group of count -1 ends the file
    EXPECT_EQ(trees[0].head.id, 3);
    ASSERT_EQ(trees[0].recs.size(), 1u);
    EXPECT_EQ(trees[0].recs[0].pos[0], 1.0f);
    EXPECT_TRUE(log.has("str01.dat] : group 3 placement 1 is not finite, skipped\n"));
    EXPECT_TRUE(log.has("str01.dat] : group 4 count -1 overruns the file\n"));
}

TEST(Placements, SampleDataFiles)
{
    // With no file argument the functions choose the file themselves from the number given.
    for (int id = 0; id < 3; ++id) {
        placement_group g;
        ASSERT_TRUE(placement_berths(id, &g)) << id;
        EXPECT_FALSE(g.recs.empty());
        for (const placement_rec& p : g.recs) {
            EXPECT_GE(p.kind, 0);
            EXPECT_LT(p.kind, BERTH_KINDS);
        }
    }
    for (int f = 1; f <= 3; ++f) {
        std::vector<placement_group> trees;
        ASSERT_TRUE(placement_trees(f, &trees)) << f;
        EXPECT_EQ(trees.size(), 3u) << f;
    }
    arms_rec r{};
    EXPECT_EQ(arms_find("s000", 1, &r), 1);   // every sample class has its points
    EXPECT_EQ(arms_find("a000", 0, &r), 1);
    EXPECT_EQ(arms_find("d000", 0, &r), 1);
}
