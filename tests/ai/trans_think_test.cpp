/*
 * Checks how trans_think() turns the supply chains into transport orders. Each test builds a
 * world, gives bases an army and stocks, runs trans_think() and reads the orders back from
 * gm->trans_af, the table shared by the code under test and the helpers here. Slots in state 1 are
 * read as orders, in slot order, so the expected lists also fix the sequence in which the orders
 * are made. trans_af_new(), which picks and clears a slot, is tested by itself at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/trans_think.h"
#include "tests/ai/ai_world.h"
#include "tests/support/log_capture.h"

namespace {

int orders()
{
    int n = 0;
    for (const trans& t : gm->trans_af) n += t.state == 1;
    return n;
}

std::vector<std::pair<int, int>> legs()
{
    std::vector<std::pair<int, int>> v;
    for (const trans& t : gm->trans_af)
        if (t.state == 1) v.emplace_back(t.src_bs, t.dst_bs);
    return v;
}

// China's first two links: 56 -> 47 (reserve 40) and 47 -> 29, 34 (reserve 30).
struct ChinaWorld : ai_world {
    ChinaWorld() : ai_world(0)
    {
        place(56, 6, 1000, 1000);
        place(47, 6, 1100, 1000);
        place(29, 6, 1200, 1000);
        place(34, 6, 1300, 1000);
    }
};

}  // namespace

TEST(TransThink, ChainTables)
{
    ai_world w;
    // Entries per table, counted up to the first negative src or to TRANS_CHAIN_N. Tables 1 and 2
    // are empty but must still not be null.
    const int sizes[7] = {30, 0, 0, 14, 12, 38, 8};
    for (int a = 0; a < 7; ++a) {
        const trans_chain* c = trans_chains(a);
        ASSERT_NE(c, nullptr);
        int n = 0;
        while (n < TRANS_CHAIN_N && c[n].src >= 0) ++n;
        EXPECT_EQ(n, sizes[a]) << a;
    }
    EXPECT_EQ(trans_chains(7), nullptr);
    const trans_chain& j = trans_chains(0)[14];
    EXPECT_EQ(j.src, 42);
    EXPECT_EQ(j.dst[0], 35);
    EXPECT_EQ(j.dst[1], -1);
    // dst[1] is -1 although count is 2, so count cannot be read as the number of destinations.
    EXPECT_EQ(j.count, 2);
    const trans_chain& b = trans_chains(4)[4];
    EXPECT_EQ(b.src, 0);
    EXPECT_EQ(b.dst[1], 133);
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(trans_chains(4)[11].count, 0);
    EXPECT_EQ(trans_chains(4)[8].reserve, 2);
    const trans_chain& r = trans_chains(5)[37];
    EXPECT_EQ(r.src, 184);
    EXPECT_EQ(r.dst[0], 8);
}

TEST(TransThink, SharesOfTheSourceAboveWhatItKeeps)
{
    // The wanted shares fit (stock - kept) / 2 with the fraction dropped, where 47 keeps 30
    // combat, 5 construction, 4 maintenance and 1000 ammo: (100 - 30) / 2 = 35, (7 - 5) / 2 = 1,
    // (5 - 4) / 2 = 0, (3000 - 1000) / 2 = 1000. A stock at or below the kept amount gives 0.
    struct Case {
        const char* name;
        int combat, constr, maint, ammo;
        int want_orders, w_combat, w_constr, w_maint, w_ammo;
    } cases[] = {
        {"combat troops equal to the reserve", 30, 9, 6, 1001, 2, 0, 2, 1, 0},
        {"7 construction troops over two destinations", 100, 7, 5, 3000, 2, 35, 1, 0, 1000},
        {"what the source keeps stays", 29, 5, 8, 1000, 2, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        ChinaWorld w;
        base& s = gm->bs[47];
        s.combat = static_cast<uint8_t>(c.combat);
        s.constr = static_cast<uint8_t>(c.constr);
        s.maint = static_cast<uint8_t>(c.maint);
        s.goods[7] = c.ammo;
        // Only the second link: 56's destination 47 is China's too, but 56 holds nothing.
        trans_think();
        ASSERT_EQ(legs(), (std::vector<std::pair<int, int>>{{56, 47}, {47, 29}, {47, 34}})) << c.name;
        // Slot 0 holds 56 -> 47, an order made even with nothing to carry, so the shares of 47
        // start at slot 1.
        for (int i = 1; i < 1 + c.want_orders; ++i) {
            const trans& t = gm->trans_af[i];
            EXPECT_EQ(t.use, 0) << c.name;
            EXPECT_EQ(t.combat, c.w_combat) << c.name;
            EXPECT_EQ(t.constr, c.w_constr) << c.name;
            EXPECT_EQ(t.maint, c.w_maint) << c.name;
            EXPECT_EQ(int32_t(t.goods[7]), c.w_ammo) << c.name;
            // The orders leave the source's stocks alone.
            EXPECT_EQ(gm->bs[47].combat, c.combat) << c.name;
        }
    }
}

TEST(TransThink, EnemyDestinationStopsTheWholeEntry)
{
    ChinaWorld w;
    // Only 34 changes hands, yet 47 -> 29 must vanish too, because both destinations belong to one
    // chain entry.
    gm->bs[34].army = 0;
    gm->bs[47].combat = 200;
    trans_think();
    EXPECT_EQ(legs(), (std::vector<std::pair<int, int>>{{56, 47}}));
    // A source out of the scenario sends nothing; its owner is not looked at.
    ai_world w2;
    // Base 56 now belongs to army 0 and still sends; the destination's army is what counts.
    ChinaWorld::place(56, 0, 1000, 1000);
    ChinaWorld::place(47, 6, 1000, 1000);
    trans_think();
    EXPECT_EQ(legs(), (std::vector<std::pair<int, int>>{{56, 47}}));
    // Frees the order of the previous run by hand, otherwise orders() would still count it.
    gm->trans_af[0].state = 0;
    gm->bs[56].scn_mask = 0;
    trans_think();
    EXPECT_EQ(orders(), 0);
}

TEST(TransThink, ArmiesByPlayerSideAndVariant)
{
    struct Case {
        const char* name;
        int side, variant;
        // In slot order: the orders of Japan or the US come before those of China.
        std::vector<std::pair<int, int>> want;
    } cases[] = {
        {"side 0: no Japan", 0, 0, {{15, 45}, {56, 47}}},
        {"side 1: no US", 1, 0, {{58, 109}, {56, 47}}},
        {"variant 2 stops after the US army", 0, 2, {{15, 45}}},
    };
    for (const Case& c : cases) {
        ai_world w(c.side);
        gm->h.scn_mode = static_cast<uint8_t>(c.variant);
        ai_world::place(118, 0, 0, 0);
        ai_world::place(58, 0, 0, 0);
        // 118's destination 5 is British: that entry sends nothing; 58's 109 is Japan's.
        gm->bs[5].army = 4;
        ai_world::place(15, 3, 0, 0);
        ai_world::place(45, 3, 0, 0);
        ai_world::place(56, 6, 0, 0);
        ai_world::place(47, 6, 0, 0);
        trans_think();
        EXPECT_EQ(legs(), c.want) << c.name;
    }
}

TEST(TransThink, LogLinesAndFullTable)
{
    ChinaWorld w;
    LogCapture log;
    // With one destination and a reserve of 40 the log must show 50 - 40 = 10 combat, 8 - 5 = 3
    // construction and 1500 - 1000 = 500 ammo.
    gm->bs[56].combat = 50;
    gm->bs[56].constr = 8;
    gm->bs[56].goods[7] = 1500;
    // Out of the scenario 47 is no longer a source, which leaves a single order to log, but it
    // still receives.
    gm->bs[47].scn_mask = 0;
    trans_think();
    EXPECT_EQ(log.text(), " trans_think() START !! \n"
                          "中国軍輸送元[base56]->輸送先[base47]\n"
                          "\tcombat = 10 \n\tworks  = 3 \n\tground = 0 \n\tG_POW  = 500 \n"
                          " trans_think() END !! \n");
    // With all 177 slots in use the order is dropped with a line.
    for (int i = 0; i < TRANS_N; ++i) gm->trans_af[i].state = 2;
    log.clear();
    trans_think();
    EXPECT_TRUE(log.has("!trans_think: no transport slot for [base56]->[base47]\n"));
    EXPECT_FALSE(log.has("中国軍輸送元"));
}

TEST(TransThink, NewSlotIsClearedAndTakesTheSource)
{
    ai_world w;
    for (int i = 0; i < 3; ++i) gm->trans_af[i].state = 1;
    trans& t = gm->trans_af[3];
    // Fills the slot with a pattern so that a field which is not cleared shows up; the state is
    // then set to 0 to make the slot free.
    std::memset(&t, 0x5A, sizeof t);
    t.state = 0;
    EXPECT_EQ(trans_af_new(77), 3);
    // The slot comes back still in state 0, so the caller has to set the state before it counts as
    // an order.
    EXPECT_EQ(t.state, 0);
    EXPECT_EQ(t.use, 0);
    EXPECT_EQ(t.src_bs, 77);
    EXPECT_EQ(t.dst_bs, 255);
    EXPECT_EQ(t.combat + t.constr + t.maint, 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(int32_t(t.goods[k]), 0) << k;
    EXPECT_EQ(int32_t(t.crew0[0]), 0);
    EXPECT_EQ(int32_t(t.crew1[0]), 0);
    // Only the parts named are cleared.
    EXPECT_EQ(int32_t(t.goods[5]), 0x5A5A5A5A);
    for (trans& o : gm->trans_af) o.state = 1;
    EXPECT_EQ(trans_af_new(1), -1);
}
