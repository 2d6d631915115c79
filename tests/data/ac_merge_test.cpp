/*
 * Checks how arriving aircraft lists merge into a parked list: the cap on one type, the contest
 * for entries when there are too many types, and the list of what was given up. The fixture
 * answers the deletion dialog, so a merge that asks the player runs unattended and its questions
 * can be counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "command/tyuki.h"
#include "tests/support/tyuki_del_answer.h"
#include "data/ac_loads.h"

namespace {

// Type -1 marks a free entry. Zeroing alone would leave every entry holding type 0, which is a
// real type in these tests.
struct Lists {
    ac_load arriving[AC_LOAD_N], parked[AC_LOAD_N];
    Lists()
    {
        std::memset(arriving, 0, sizeof arriving);
        std::memset(parked, 0, sizeof parked);
        for (ac_load& a : arriving) a.type = -1;
        for (ac_load& a : parked) a.type = -1;
    }
    static void set(ac_load& e, int type, std::vector<int> counts)
    {
        e.type = int8_t(type);
        for (size_t c = 0; c < counts.size(); ++c) e.num[c] = int16_t(counts[c]);
    }
};

class Merge : public ::testing::Test, protected tyuki_del_answerer {
protected:
    void SetUp() override { answer_dialogs(); }
    void TearDown() override { set_tyuki_del_answer(nullptr); }
};

TEST_F(Merge, ArrivalsJoinTheirTypeUpTo4000FromTheLongestWaitDown)
{
    Lists l;
    Lists::set(l.parked[1], 7, {3980, 0, 0, 0, 0, 0, 4});
    Lists::set(l.parked[3], 9, {5});
    Lists::set(l.arriving[0], 7, {10, 0, 0, 0, 0, 3, 5});
    Lists::set(l.arriving[2], 11, {2});
    // The parked list is also the output. The gaps at entries 0 and 2 close up and type 11
    // follows. The 2 aircraft cut by the cap do not count as given up.
    const int given_up = ac_merge_bs(l.arriving, l.parked, l.parked, 0, 0, 1);
    // Type 7 had 3984 + 18: the 2 over go from count 6 (9 -> 7).
    EXPECT_EQ(l.parked[0].type, 7);
    EXPECT_EQ(l.parked[0].num[0], 3990);
    EXPECT_EQ(l.parked[0].num[5], 3);
    EXPECT_EQ(l.parked[0].num[6], 7);
    EXPECT_EQ(l.parked[1].type, 9);
    EXPECT_EQ(l.parked[2].type, 11);
    EXPECT_EQ(l.parked[2].num[0], 2);
    EXPECT_EQ(l.parked[3].type, -1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(given_up, 0);
}

TEST_F(Merge, TheModeChoosesWhoKeepsTheSixteen)
{
    // Sixteen parked types of 1 aircraft and an arriving type of 3 make 19 aircraft in 17 types.
    // Modes 0 to 2 give up the 3; mode 5 gives up all 19.
    struct Case {
        int mode, dialogs, kept, deleted;
    } cases[] = {{0, 0, 16, 3}, {1, 0, 16, 3}, {2, 1, 16, 3}, {5, 0, 0, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Mode 5 expects no dialogs right after mode 2 raised one, so the count has to start
        // afresh for each case.
        SetUp();
        Lists l;
        for (int i = 0; i < AC_LOAD_N; ++i) Lists::set(l.parked[i], i, {1});
        Lists::set(l.arriving[0], 40, {3});
        ac_load kept[AC_LOAD_N];
        const int given_up = ac_merge_bs(l.arriving, l.parked, kept, 1, 5, c.mode);
        int n = 0;
        for (const ac_load& e : kept) n += e.type != -1;
        EXPECT_EQ(n, c.kept);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(given_up, c.deleted);
    }
}

TEST_F(Merge, TheDeletionListIsWhatWasNotKept)
{
    ac_load work[AC_WORK_N], kept[AC_LOAD_N], del[AC_WORK_N];
    for (ac_load& e : work) e = ac_load{-1, {}};
    for (ac_load& e : kept) e = ac_load{-1, {}};
    Lists::set(work[0], 3, {10, 2});
    Lists::set(work[1], 4, {6});
    Lists::set(kept[0], 3, {7, 2});
    // The difference is taken count by count: 10 - 7 = 3 and 2 - 2 = 0 for type 3. Type 4 has no
    // kept entry, so its 6 go over whole.
    acdel_delbad(work, kept, del);
    EXPECT_EQ(del[0].type, 3);
    EXPECT_EQ(del[0].num[0], 3);
    EXPECT_EQ(del[0].num[1], 0);
    EXPECT_EQ(del[1].num[0], 6);
}

}  // namespace
