/*
 * Checks the routines that hand out, clear and close records in the global game tables. A typical
 * test dirties a record by hand, calls one routine and reads the same global back, so that stale
 * values show up. The second fixture links ships into a chain with put() before it opens the
 * fleet, because tf_new and sf_new work out count, speed and range from ships already listed.
 * Several of those tests end with ship_lists_check, which returns an empty string when it finds no
 * fault.
 */
#include "data/d_alloc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/shiplist.h"
#include "data/shiplist_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/ship_world.h"

namespace {

class Alloc : public ::testing::Test {
protected:
    ship_world w;
};

TEST_F(Alloc, MerchantTakesTheFirstFreeMerchantSlot)
{
    for (int n = SHIP_MERCHANT_0; n < SHIP_N - 1; ++n) ship_world::make(0, n, SK_MC, 3);
    // A sunk ship's record may be reused, even one that held a warship. The leftover name, range,
    // step and cargo must not reach the new merchant.
    ship& last = ship_world::make(0, SHIP_N - 1, SK_WS, 1, "old");
    last.set_state(SS_SUNK);
    last.hoil = 5000;
    last.gas = 30;
    last.range = 900;
    last.step = 40;
    last.cargo0 = 10;
    ship_world::make(0, 5, SK_WS, 1).set_kind(SK_FREE);  // a free warship slot is never used
    // The counter wraps after 999 and carries into the next column: 999 becomes 0 and 40 becomes
    // 41. The hull is named from the wrapped value, hence "0".
    gm->mc_no[0][0] = 999;
    gm->mc_no[0][1] = 40;
    gm->mc_off[0] = 60;

    EXPECT_EQ(alloc_merchant(2, 0), SHIP_N - 1);
    EXPECT_EQ(last.kind(), SK_MC);
    EXPECT_EQ(last.state(), SS_DOCK);
    EXPECT_EQ(last.belong(), SB_TR);
    EXPECT_EQ(last.build_mark(), 1);
    EXPECT_EQ(last.loc_code(), 5);  // in a dock berth
    EXPECT_EQ(last.bel_val, 0);
    EXPECT_STREQ(last.name, "0");
    EXPECT_EQ(gm->mc_no[0][0], 0);
    EXPECT_EQ(gm->mc_no[0][1], 41);
    EXPECT_EQ(last.clas_no(), 62);
    EXPECT_EQ(last.hoil, 0);
    EXPECT_EQ(last.gas, 0);
    EXPECT_EQ(last.range, 0);
    EXPECT_EQ(last.step, 0);
    EXPECT_EQ(last.cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(last.cargo0, 0);
    EXPECT_EQ(last.cargo1_kind, CARGO_EMPTY);
    EXPECT_EQ(last.cargo2_kind, CARGO_EMPTY);

    EXPECT_EQ(alloc_merchant(0, 0), NO_SLOT16);
}

TEST_F(Alloc, MerchantSlotStatesAndHullNames)
{
    // SS_NORMAL and SS_DOCK slots count as taken, while SS_PLAN and SS_UNSET may be reused. A
    // handed-out slot goes into SS_DOCK, so the next call moves on: offsets 2, 3, then 4.
    ship_world::make(1, SHIP_MERCHANT_0, SK_MC, 3).set_state(SS_NORMAL);
    ship_world::make(1, SHIP_MERCHANT_0 + 1, SK_MC, 3).set_state(SS_DOCK);
    ship_world::make(1, SHIP_MERCHANT_0 + 2, SK_MC, 3).set_state(SS_PLAN);
    ship_world::make(1, SHIP_MERCHANT_0 + 3, SK_MC, 3).set_state(SS_UNSET);
    gm->mc_no[1][0] = 7;
    EXPECT_EQ(alloc_merchant(0, 1), SHIP_MERCHANT_0 + 2);
    EXPECT_EQ(alloc_merchant(0, 1), SHIP_MERCHANT_0 + 3);
    EXPECT_EQ(alloc_merchant(0, 1), SHIP_MERCHANT_0 + 4);  // a free slot
    // The counter is raised before the name is made, so three calls from 7 give 8, 9 and 10.
    EXPECT_STREQ(ship_data[1][SHIP_MERCHANT_0 + 4].name, "10");
    EXPECT_EQ(gm->mc_no[0][0], 0);  // the other side's counter is untouched
}

TEST_F(Alloc, TaskForceClearResetsTheRecordAndItsRoute)
{
    tf& t = tf_data[1][20];
    std::memset(&t, 0x11, sizeof t);
    // Task force 20 owns route record 20 - 15 = 5, so clearing the fleet must reset this one too.
    sl& r = sl_data[1][5];
    r.bits = 0xFFFF;
    r.load_bs = 3;
    r.route[9] = {5, 5};
    tf_srch_oad[1][20][4] = static_cast<oad*>(std::malloc(sizeof(oad)));
    tf_clear(20, 1);
    EXPECT_EQ(t.use, 0);
    // ORed fields give 0 only if every one is 0. For fields reset to -1 the tests use AND, which
    // gives -1 only if every operand is -1.
    EXPECT_EQ(t.af_flag | t.raid_flag | t.flag3, 0);
    EXPECT_EQ(t.rst4, 255);
    EXPECT_EQ(t.rst5, 255);
    EXPECT_EQ(t.x, -1);
    EXPECT_EQ(t.y, -1);
    EXPECT_EQ(t.port, -1);
    EXPECT_EQ(t.flagship, -1);
    EXPECT_EQ(t.target_bs, 255);
    EXPECT_EQ(t.speed | t.range | t.ac_num | t.sh_num, 0);
    for (const auto& p : t.route) EXPECT_EQ(p.x & p.y, -1);
    for (size_t ix = 0; ix < sizeof t.div / sizeof t.div[0]; ++ix) EXPECT_EQ(t.div[ix], -1);
    for (const auto& s : t.srch) {
        EXPECT_EQ(s.state, -1);
        EXPECT_EQ(s.radius, -1);
        EXPECT_EQ(s.oad_num, 0);
    }
    EXPECT_EQ(tf_srch_oad[1][20][4], nullptr);
    EXPECT_FALSE(r.active());
    EXPECT_EQ(r.bits & 0xF, 0);
    EXPECT_EQ(r.dest_bs(), 255);
    EXPECT_EQ(r.load_bs, 255);
    for (const auto& p : r.route) EXPECT_EQ(p.x & p.y, -1);
    // A task force below 15 has no route record.
    sl_data[1][0].bits = 1;
    tf_clear(0, 1);
    EXPECT_EQ(sl_data[1][0].bits, 1);
}

TEST_F(Alloc, SubmarineFleetClearKeepsTheHomeBase)
{
    sf& f = sf_data[0][3];
    std::memset(&f, 0x22, sizeof f);
    // Set after the fill because it has to survive: sf_clear leaves port alone, unlike tf_clear,
    // which sets it to -1.
    f.port = 7;
    sf_clear(3, 0);
    EXPECT_EQ(f.use | f.af_flag, 0);
    EXPECT_EQ(f.rst2, 255);
    EXPECT_EQ(f.x & f.y, -1);
    EXPECT_EQ(f.speed | f.range | f.ac_num | f.sh_num, 0);
    EXPECT_EQ(f.target_bs, 255);
    EXPECT_EQ(f.head & f.tgt_side & f.tgt_no, -1);
    EXPECT_EQ(f.port, 7);
}

TEST_F(Alloc, AirGroupsAndUnits)
{
    for (int i = 0; i < 3; ++i) af_data[0][i].use = 1;
    af& a = af_data[0][3];
    std::memset(&a, 0x33, sizeof a);
    a.use = 0;
    af_oad[0][3] = static_cast<oad*>(std::malloc(4 * sizeof(oad)));
    EXPECT_EQ(af_new(0), 3);
    EXPECT_EQ(af_oad[0][3], nullptr);
    // The slot comes back with use still 0, so af_new alone does not mark it as taken.
    EXPECT_EQ(a.use | a.arrived | a.ldp | a.flag3 | a.flag4, 0);
    EXPECT_EQ(a.x & a.y, -1);
    EXPECT_EQ(a.range | a.rest | a.oad_num | a.land_caps | a.landing_val | a.pilot_cap | a.sortie, 0);
    for (size_t ix = 0; ix < sizeof a.crew / sizeof a.crew[0]; ++ix) EXPECT_EQ(a.crew[ix], 0);
    EXPECT_EQ(a.fdp & a.flyng_val & a.mission & a.target_bs, -1);
    for (const auto& p : a.wp) EXPECT_EQ(p.x & p.y, -1);
    for (int i = 0; i < AF_N; ++i) af_data[1][i].use = 1;
    EXPECT_EQ(af_new(1), -1);
    for (int i = 0; i < AF_N; ++i) af_data[1][i].use = 0;
    for (int i = 0; i < 3; ++i) af_data[0][i].use = 0;

    oad e;
    std::memset(&e, 0x44, sizeof e);
    oad_clear(&e);
    EXPECT_EQ(e.type & e.equip_val & e.ship, -1);
    EXPECT_EQ(e.grade[0] | e.grade[1] | e.grade[2] | e.grade[3] | e.num, 0);
}

TEST_F(Alloc, AttackOrderReusesItsPairAndSkipsFinishedSlots)
{
    cu* c = cu_data[0];
    // A done slot is passed over even when not in use, so the new pair below lands in slot 1, not
    // 0.
    c[0].set_done(true);
    c[2].set_use(true);
    c[2].set_atk_bs(1);
    c[2].set_tgt_bs(4);
    EXPECT_EQ(cu_alloc(1, 4, 0, 0), 2);  // the pair in use, though slot 1 is free
    c[1].ammo = 99;
    c[1].food = 5;
    EXPECT_EQ(cu_alloc(1, 5, 0, 0), 1);
    EXPECT_FALSE(c[1].use());
    EXPECT_EQ(c[1].atk_bs(), 1);
    EXPECT_EQ(c[1].tgt_bs(), 5);
    EXPECT_EQ(c[1].ammo | c[1].food, 0);

    gm->bs[1].cu_flag = 1;  // an order is being prepared there
    // With a last argument of 0 the flag on the attacking base blocks the order; 1 lets it
    // through.
    EXPECT_EQ(cu_alloc(1, 5, 0, 0), -1);
    EXPECT_EQ(cu_alloc(1, 5, 0, 1), 1);
    for (int i = 0; i < CU_N; ++i) c[i].set_use(true);
    EXPECT_EQ(cu_alloc(2, 5, 0, 1), -1);
}

TEST_F(Alloc, AttackOrderClearAndClose)
{
    cu& c = cu_data[1][4];
    c.w0 = 0xFFFF;
    c.w1 = 0xFFFF;
    c.troops = c.troops0 = 9;
    c.ammo = c.ammo0 = c.food = 1000;
    cu_clear(4, 1);
    EXPECT_FALSE(c.use() || c.ovf() || c.cbf());
    EXPECT_TRUE(c.done());
    EXPECT_EQ(c.atk_bs(), 255);
    EXPECT_EQ(c.tgt_bs(), 255);
    EXPECT_EQ(c.troops | c.troops0 | c.ammo | c.ammo0 | c.food, 0);

    c.ammo = 50;
    c.food = 60;
    // Closing sets both use and done. Stores are kept while supply is true (50 stays 50) and
    // zeroed once it is false, so the order is closed twice to see both outcomes.
    ship_world::supply(true);
    cu_close(4, 1);
    EXPECT_TRUE(c.use() && c.done());
    EXPECT_EQ(c.ammo, 50);
    ship_world::supply(false);
    cu_close(4, 1);
    EXPECT_EQ(c.ammo | c.food, 0);
}

TEST_F(Alloc, TransportOrders)
{
    LogCapture log;
    // A non-zero state marks a transport order as taken: 1 here and 2 in the last step both keep a
    // slot from being chosen.
    gm->trans_ord[0].state = 1;
    gm->trans_ord[1].goods[3] = 77;
    gm->trans_ord[1].combat = 5;
    EXPECT_EQ(trans_new(12), 1);
    const trans& t = gm->trans_ord[1];
    EXPECT_EQ(t.src_bs, 12);
    EXPECT_EQ(t.dst_bs, 255);
    EXPECT_EQ(t.cur_bs, 255);
    EXPECT_EQ(t.goods[3] | t.combat | t.state | t.use, 0);
    EXPECT_EQ(log.text(), "");
    for (int bad : {-1, 177, -5}) trans_clear(bad);
    EXPECT_EQ(log.text(), "!trans_clear: 輸送エラー\n!trans_clear: 輸送エラー\n!trans_clear: 輸送エラー\n");
    for (auto& r : gm->trans_ord) r.state = 2;
    EXPECT_EQ(trans_new(3), -1);
}

TEST_F(Alloc, BaseGoodsAreCappedInTheirOwnStock)
{
    base& b = gm->bs[1];
    b.combat = 20;
    b.maint = 10;
    // Kinds 10, 11 and 12 go to combat, constr and maint, each capped at 255. The result is 1 when
    // something is cut off: 10 + 300 = 310 exceeds the cap, while 0 + 255 just fits and gives 0.
    EXPECT_EQ(bs_add_goods(1, 12, 300), 1);
    EXPECT_EQ(b.maint, 255);
    EXPECT_EQ(b.combat, 20);
    EXPECT_EQ(b.constr, 0);
    EXPECT_EQ(bs_add_goods(1, 11, 255), 0);
    EXPECT_EQ(b.constr, 255);
    EXPECT_EQ(bs_add_goods(1, 10, -50), 0);
    EXPECT_EQ(b.combat, 0);  // never wraps round

    b.goods[9] = 999000;
    EXPECT_EQ(bs_add_goods(1, 9, 999), 0);
    EXPECT_EQ(b.goods[9], 999999);
    EXPECT_EQ(bs_add_goods(1, 9, 1), 1);
    EXPECT_EQ(b.goods[9], 999999);
    EXPECT_EQ(bs_add_goods(1, 0, 5), 0);
    EXPECT_EQ(b.goods[0], 5);
    // An unknown kind or base number also returns 0, so 0 does not prove that the goods were
    // stored.
    EXPECT_EQ(bs_add_goods(1, 13, 5), 0);
    EXPECT_EQ(bs_add_goods(1, -1, 5), 0);
    EXPECT_EQ(bs_add_goods(300, 0, 5), 0);
}

TEST_F(Alloc, ScoutSlotsInUse)
{
    srch_slot s[SRCH_SLOT_N];
    for (auto& e : s) srch_slot_clear(&e, nullptr);
    EXPECT_EQ(scout_is_set(s), 0);
    s[11].state = 1;
    EXPECT_EQ(scout_is_set(s), 1);
}

TEST(AllocText, ZenkakuDigitsAndJoin)
{
    char out[16];
    to_zenkaku_num(out, "1940");
    EXPECT_STREQ(out, "１９４０");
    // The fill shows which bytes get written. Each input character owns two output bytes, so the
    // letter leaves bytes 2 and 3 alone and the next digit still lands at offset 4.
    std::memset(out, 'x', sizeof out);
    to_zenkaku_num(out, "1a2");
    EXPECT_EQ(std::string(out, 2), "１");
    EXPECT_EQ(std::string(out + 2, 2), "xx");  // not a digit: left as it was
    EXPECT_EQ(std::string(out + 4), "２");
    char j[8];
    strcpycat(j, "abc", "def");
    EXPECT_STREQ(j, "abcdef");
    // Eight characters and a terminator need nine bytes, so the last character is dropped.
    strcpycat(j, "abcd", "efgh");
    EXPECT_STREQ(j, "abcdefg");
}

}  // namespace

namespace {

// Ships put straight into a division, as the fleet screens do before opening the fleet.
void put(int side, packed_i16* head, int n, int kind, int belong, int bel_val, int div)
{
    ship& sh = ship_world::make(side, n, kind, 1);
    sh.set_belong(belong);
    sh.bel_val = static_cast<uint8_t>(bel_val);
    sh.fldv = static_cast<uint8_t>(div);
    // A range tied to the slot number shows which ship set the fleet's value: ships 40 and 41 have
    // 1040 and 1041, and the fleet gets the lower.
    sh.range = static_cast<int16_t>(1000 + n);
    ship_list_add(head, n, side);
}

class FleetNew : public ::testing::Test {
protected:
    ship_world w;
    void SetUp() override
    {
        ship_world::clas(0, 1, SK_WS, 4, 9, 30);
        ship_world::clas(1, 1, SK_WS, 4, 9, 25);
        ship_world::subclas(1, 1, 5, 14);
    }
};

TEST_F(FleetNew, FromABaseTakesTheBasePositionAndAComputerName)
{
    tf& t = tf_data[1][10];
    t.af_flag = 1;
    t.route[0] = {5, 5};
    put(1, &t.div[0], 40, SK_WS, SB_TF, 10, 0);
    put(1, &t.div[0], 41, SK_WS, SB_TF, 10, 0);
    // The last argument 0 makes the first one a base number, so the fleet starts at base 3. Old
    // flags and route points are wiped, but the ships already in div[0] stay and are counted.
    tf_new(3, 10, 1, 0);
    EXPECT_EQ(t.use, 1);
    EXPECT_EQ(t.af_flag | t.raid_flag | t.flag3, 0);
    EXPECT_EQ(t.x, 1300);
    EXPECT_EQ(t.y, 2300);
    EXPECT_EQ(t.route[0].x, -1);
    EXPECT_EQ(t.target_bs, 255);
    EXPECT_EQ(t.port, -1);
    EXPECT_EQ(t.sh_num, 2);
    EXPECT_EQ(t.speed, 25);
    EXPECT_EQ(t.range, 1040);
    EXPECT_STREQ(t.name, "英東洋艦隊");
    EXPECT_EQ(ship_lists_check(1), "");
}

TEST_F(FleetNew, DefaultNamesByVariantAndSide)
{
    struct {
        int side, tf, variant;
        const char* name;
    } const cases[] = {
        {1, 0, 0, "第１機動艦隊"},   {1, 9, 0, "第２上陸艦隊"},    {1, 13, 0, "英東洋艦隊"},
        {1, 14, 0, "ソ連太平洋艦隊"}, {1, 14, 2, "第１５艦隊"},     {1, 10, 2, "第１１艦隊"},
        {1, 29, 1, "第１５輸送艦隊"}, {0, 0, 0, "第一艦隊"},         {0, 14, 0, "第十五艦隊"},
        {0, 15, 3, "第一輸送艦隊"},   {0, 29, 0, "第十五輸送艦隊"},
    };
    for (const auto& c : cases) {
        // The variant is read from the global header, not passed in, so it must be set before the
        // call. Transport fleets start at index 15 and count from one again: 29 - 15 + 1 = 15.
        gm->h.scn_mode = static_cast<uint8_t>(c.variant);
        EXPECT_STREQ(tf_default_name(c.side, c.tf), c.name) << c.side << "/" << c.tf << "/" << c.variant;
    }
    EXPECT_STREQ(sf_default_name(0), "第１潜水艦隊");
    EXPECT_STREQ(sf_default_name(14), "第１５潜水艦隊");
}

TEST_F(FleetNew, ThePlayersFleetKeepsItsName)
{
    tf& t = tf_data[0][16];
    std::snprintf(t.name, sizeof t.name, "%s", "南遣艦隊");
    put(0, &t.div[3], 5, SK_WS, SB_TR, 16, 3);
    tf_new(1, 16, 0, 0);
    EXPECT_STREQ(t.name, "南遣艦隊");
    // With the player on the other side the same fleet is the computer's.
    gm->h.side = 1;
    tf_new(1, 16, 0, 0);
    EXPECT_STREQ(t.name, "第二輸送艦隊");
}

TEST_F(FleetNew, SplitFromATaskForceCopiesItsFlagsAndRecountsIt)
{
    tf& src = tf_data[0][2];
    src.use = 1;
    src.af_flag = 1;
    src.raid_flag = 1;
    src.flag3 = 1;
    src.x = 4000;
    src.y = 5000;
    for (int n : {1, 2, 3}) put(0, &src.div[0], n, SK_WS, SB_TF, 2, 0);
    // Set by hand because put() does not count. Unlinking ship 3 leaves it at 3, and tf_new must
    // recount the source down to 2.
    src.sh_num = 3;
    // Ship 3 has to leave the old chain before put() links it into the new one, as a ship has just
    // one pair of links.
    ship_list_del(&src.div[0], 3, 0);
    tf& t = tf_data[0][4];
    put(0, &t.div[0], 3, SK_WS, SB_TF, 4, 0);
    ship_data[0][3].range = 1003;
    // With a last argument of 1 the first one is the source task force, which supplies the
    // position and the three flags.
    tf_new(2, 4, 0, 1);
    EXPECT_EQ(t.af_flag + t.raid_flag + t.flag3, 3);
    EXPECT_EQ(t.x, 4000);
    EXPECT_EQ(t.y, 5000);
    EXPECT_EQ(t.sh_num, 1);
    EXPECT_EQ(src.sh_num, 2);
    EXPECT_EQ(ship_lists_check(0), "");
}

TEST_F(FleetNew, SubmarineFleetFromABase)
{
    sf& f = sf_data[1][2];
    f.af_flag = 1;
    ship& a = ship_world::make(1, 30, SK_SUB, 1);
    a.set_belong(SB_SF);
    a.bel_val = 2;
    a.range = 3000;
    ship_list_add(&f.head, 30, 1);
    // A submarine fleet has a single chain under head, without divisions; its speed of 14 comes
    // from the subclas entry made in SetUp.
    sf_new(4, 2, 1, 0);
    EXPECT_EQ(f.use, 1);
    EXPECT_EQ(f.af_flag, 0);
    EXPECT_EQ(f.x, 1400);
    EXPECT_EQ(f.sh_num, 1);
    EXPECT_EQ(f.speed, 14);
    EXPECT_EQ(f.range, 3000);
    EXPECT_EQ(f.target_bs, 255);
    EXPECT_EQ(f.port, -1);
    EXPECT_STREQ(f.name, "第３潜水艦隊");
    EXPECT_EQ(ship_lists_check(1), "");
}

}  // namespace
