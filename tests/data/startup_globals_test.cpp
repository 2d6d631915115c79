// Globals that hold their start values before any code runs: read here by a dynamic initialiser
// of this file, which may run before any other file's.
#include <gtest/gtest.h>

#include <cstring>

#include "data/scn_event.h"
#include "data/unit_arrays.h"
#include "engine/config.h"
#include "data/ground_trans_list.h"

namespace {

struct seen_at_start {
    af first, last;
    bool counts_ready;
    bool work_is_default;
    int transports;
};

const seen_at_start g_start = [] {
    seen_at_start s{};
    s.first = af_data[0][0];
    s.last = af_data[1][AF_N - 1];
    s.counts_ready = gTurnEvent.cnt && gOccupyEvent.cnt && gDiploEvent.cnt && gTurnEvent.cnt[999] == 0;
    config_rec d{};
    config_default(&d);
    s.work_is_default = std::memcmp(&d, &g_config_work, sizeof d) == 0;
    s.transports = gGroundTransList.Count();
    return s;
}();

TEST(StartupGlobals, HoldTheirStartValuesBeforeAnyConstructorRuns)
{
    for (const af& a : {g_start.first, g_start.last}) {
        EXPECT_EQ(a.use, 0);
        EXPECT_EQ(a.x, -1);
        EXPECT_EQ(a.y, -1);
        EXPECT_EQ(a.landing_val, 255);
        EXPECT_EQ(a.wp[9].x, -1);
        EXPECT_EQ(a.oad_num, 0);
        EXPECT_EQ(a.mission, 0);
    }
    EXPECT_TRUE(g_start.counts_ready);
    EXPECT_TRUE(g_start.work_is_default);
    EXPECT_EQ(g_start.transports, 0);
    EXPECT_EQ(loss_data.enemy_total.ship[0], 0);
}

}  // namespace
