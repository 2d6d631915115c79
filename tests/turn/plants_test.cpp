#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <memory>

#include "command/tyuki.h"
#include "tests/support/tyuki_del_answer.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"
#include "map/warstat.h"
#include "turn/plants.h"

namespace {

// The base class answers the dialog that asks which types to keep; the tests use its dialogs
// counter and its answer function.
class Plants : public ::testing::Test, protected tyuki_del_answerer {
protected:
    void SetUp() override
    {
        // The world comes first because the loops below write into the records it prepares.
        world = std::make_unique<ship_world>(0);
        std::memset(actype_data, 0, sizeof actype_data);
        // Twenty types for side 0, each taking 12 work, 2 steel and 3 aluminium; the expected
        // figures below rest on these.
        for (int t = 0; t < 20; ++t) type(0, t, 12, 2, 3);
        for (acplant& p : gm->ac_pnt) {
            std::memset(&p, 0, sizeof p);
            for (acplant_line& l : p.line) {
                // Zero is a valid type number, so a zeroed line would build type 0. The -1 marks
                // it as empty, as it does for the base entries.
                l.type = -1;
                l.next_type = -1;
                l.dev_idx = -1;
            }
        }
        for (base& b : gm->bs)
            for (ac_load& a : b.ac) a.type = -1;
        ship_world::supply(true);
        least_popups().clear();
        answer_dialogs();
    }
    void TearDown() override
    {
        // The answer function belongs to this fixture and must be withdrawn before the object goes
        // away.
        set_tyuki_del_answer(nullptr);
        world.reset();
    }

    static actype& type(int side, int t, int work, int steel, int alu)
    {
        actype& a = actype_data[side][t];
        a.flags = 1;
        std::snprintf(a.name, sizeof a.name, "T%d", t);
        a.work = int8_t(work);
        a.b25 = int8_t(steel);
        a.b26 = int8_t(alu);
        return a;
    }
    // Line 0 of maker 0 (at base 0) building type 5.
    static acplant_line& line(int out, int carry, int order, int prod)
    {
        acplant& p = gm->ac_pnt[0];
        p.bs = 0;
        p.line_n = 1;
        acplant_line& l = p.line[0];
        l.type = 5;
        l.out = int16_t(out);
        l.carry = int16_t(carry);
        l.order = int16_t(order);
        l.prod = int16_t(prod);
        return l;
    }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        for (const auto& p : least_popups()) v.push_back(p.text);
        return v;
    }
    std::unique_ptr<ship_world> world;
};

// 30 work at 12 per aircraft gives 2 aircraft and a remainder of 6. The remainder is kept when the
// new plan equals the previous prod and is dropped otherwise: with steel for one aircraft the plan
// falls from 2 to 1 and carries nothing.
TEST_F(Plants, PlanningSharesWorkAndMaterials)
{
    struct Case {
        const char* name;
        int out, carry, order, prev, work, steel;
        bool on_map;
        int want_prod, want_carry;
    } cases[] = {
        {"30 work at 12, planned 2 before: carries 6", 30, 0, 10, 2, 12, 1000, true, 2, 6},
        {"planned otherwise before: carries nothing", 30, 0, 10, 0, 12, 1000, true, 2, 0},
        {"carried work counts", 20, 10, 10, 2, 12, 1000, true, 2, 6},
        {"the work covers the order", 30, 0, 1, 1, 12, 1000, true, 1, 18},
        {"steel limits", 30, 0, 10, 2, 12, 3, true, 1, 0},
        {"no steel limit off the map", 30, 0, 10, 2, 12, 3, false, 2, 6},
        {"work 0 plans the whole order", 30, 0, 7, 7, 0, 1000, true, 7, 0},
        {"no order", 30, 5, 0, 3, 12, 1000, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        type(0, 5, c.work, 2, 3);
        gm->bs[0].goods[5] = c.steel;
        gm->bs[0].goods[6] = 1000;
        // A base with no scenario bits is off the map and is planned without a material limit.
        gm->bs[0].scn_mask = c.on_map ? 7 : 0;
        acplant_line& l = line(c.out, c.carry, c.order, c.prev);
        acplant_plan(&gm->ac_pnt[0], 0);
        EXPECT_EQ(l.prod, c.want_prod);
        EXPECT_EQ(l.carry, c.want_carry);
        EXPECT_EQ(log.has("!acplant: T5 work 0!\n"), c.work == 0);
    }
}

// An unknown type leaves its order alone and plans 0, while the lines after it are still planned.
// The excessive line count is limited for the loop but not corrected in the record.
TEST_F(Plants, PlanningSkipsBadLinesAndClampsTheirCount)
{
    LogCapture log;
    acplant& p = gm->ac_pnt[0];
    acplant_line& l = line(30, 0, 10, 0);
    l.type = 120;
    p.line_n = 30;
    p.line[1].type = 5;
    p.line[1].out = 12;
    p.line[1].order = 4;
    p.line[23].type = 5;
    p.line[23].out = 24;
    p.line[23].order = 4;
    gm->bs[0].goods[5] = gm->bs[0].goods[6] = 1000;
    acplant_plan(&p, 0);
    EXPECT_EQ(l.prod, 0);
    EXPECT_EQ(l.order, 10);
    EXPECT_EQ(p.line[1].prod, 1);
    EXPECT_EQ(p.line[23].prod, 2);
    EXPECT_TRUE(log.has("!acplant: maker 0 line 0 type 120 unknown!\n")) << log.text();
    EXPECT_TRUE(log.has("!acplant: maker 0 line_n 30!\n")) << log.text();
    EXPECT_EQ(p.line_n, 30);
}

// The total returned counts what the materials allow, including a line in changeover, though that
// line's own prod is held at 0.
TEST_F(Plants, PreviewHoldsBackLinesInChangeover)
{
    acplant& p = gm->ac_pnt[0];
    line(30, 0, 10, 0);
    p.line_n = 3;
    p.line[1] = p.line[0];
    p.line[1].change = 2;
    p.line[2] = p.line[0];
    p.line[2].order = -3;
    p.line[2].carry = 9;
    // Steel for three aircraft in all, drawn down line by line.
    gm->bs[0].goods[5] = 6;
    gm->bs[0].goods[6] = 1000;
    EXPECT_EQ(acplant_calc_prod(&p, 0), 3);
    EXPECT_EQ(p.line[0].prod, 2);
    EXPECT_EQ(p.line[0].carry, 0);
    EXPECT_EQ(p.line[1].prod, 0);
    EXPECT_EQ(p.line[2].prod, 0);
    // A negative order is brought up to 0, and its carried work goes with it.
    EXPECT_EQ(p.line[2].order, 0);
    EXPECT_EQ(p.line[2].carry, 0);
    // Without the supply rule no material limit; the stocks stay.
    ship_world::supply(false);
    gm->bs[0].goods[5] = 0;
    acplant_calc_prod(&p, 0);
    EXPECT_EQ(p.line[0].prod, 2);
    EXPECT_EQ(gm->bs[0].goods[5], 0);
}

// Two aircraft cost 4 steel and 6 aluminium. The line has work for three (30 + 6 at 12 each), but
// the order of 2 limits it, and the unused work is not carried past the finished order.
TEST_F(Plants, ProductionParksTheAircraftAndEndsTheOrder)
{
    base& b = gm->bs[0];
    b.goods[5] = 100;
    b.goods[6] = 100;
    acplant_line& l = line(30, 6, 2, 2);
    ac_plant(&gm->ac_pnt[0], 0);
    EXPECT_EQ(b.ac[0].type, 5);
    EXPECT_EQ(b.ac[0].num[0], 2);
    EXPECT_EQ(l.order, 0);
    EXPECT_EQ(l.carry, 0);
    EXPECT_EQ(b.goods[5], 96);
    EXPECT_EQ(b.goods[6], 94);
    EXPECT_EQ(texts(), std::vector<std::string>{"base0 における T5 の生産が終了しました。"});
    // A type that takes no steel or aluminium is not held back by empty stocks.
    type(0, 5, 12, 0, 0);
    b.goods[5] = b.goods[6] = 0;
    line(30, 0, 2, 2);
    ac_plant(&gm->ac_pnt[0], 0);
    // The entry keeps the 2 built before, so 2 more make 4.
    EXPECT_EQ(b.ac[0].num[0], 4);
    // A base of the other side produces nothing.
    b.army = 2;
    line(30, 0, 2, 2);
    ac_plant(&gm->ac_pnt[0], 0);
    EXPECT_EQ(b.ac[0].num[0], 4);
}

// The limit of 4000 covers aircraft at all counts: 3980 ready and 10 under repair leave room for
// 10 of the 20 planned.
TEST_F(Plants, AnEntryHoldsAtMost4000)
{
    base& b = gm->bs[0];
    b.ac[3].type = 5;
    b.ac[3].num[0] = 3980;
    b.ac[3].num[5] = 10;
    struct Case {
        bool supply;
        int order_left;
    } cases[] = {{false, 20}, {true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supply);
        ship_world::supply(c.supply);
        b.goods[5] = b.goods[6] = 1000;
        b.ac[3].num[0] = 3980;
        acplant_line& l = line(240, 0, 30, 20);
        ac_plant(&gm->ac_pnt[0], 0);
        EXPECT_EQ(b.ac[3].num[0], 3990);
        // Only aircraft that were parked are taken off the order, so 30 becomes 20.
        EXPECT_EQ(l.order, c.order_left);
        // Steel is paid for the 10 that fit, 2 each, and not for the 20 planned; without the
        // supply rule nothing is paid.
        EXPECT_EQ(b.goods[5], c.supply ? 980 : 1000);
    }
}

// The 16 entries hold types 10 to 19 and 30 to 35, so type 5 has no place and the dialog must
// decide.
TEST_F(Plants, AFullBaseAsksWhatToKeep)
{
    base& b = gm->bs[0];
    for (int i = 0; i < AC_LOAD_N; ++i) {
        b.ac[i].type = int8_t(10 + (i % 10) + (i >= 10 ? 20 : 0));
        b.ac[i].num[0] = 1;
    }
    // Types above 19 are not set up by the fixture and are needed here for the parked entries.
    for (int t = 30; t < 40; ++t) type(0, t, 12, 2, 3);
    b.goods[5] = b.goods[6] = 1000;
    LogCapture log;
    // Kept as they were: the new type is not in the last entry and nothing is built.
    acplant_line& l = line(30, 0, 5, 2);
    ac_plant(&gm->ac_pnt[0], 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(log.has("!ac_plant: base0の駐機余剰無し\n"));
    EXPECT_EQ(l.order, 5);
    EXPECT_EQ(b.ac[15].type, 35);
    // The player gives up the last type for the new one: it takes the production.
    answer = [](const ac_load* list, ac_load* out) {
        // The list offered has 17 entries, the new type last, and the answer fills 16. Putting
        // entry 16 into place 15 drops type 35.
        for (int i = 0; i < 15; ++i) out[i] = list[i];
        out[15] = list[16];
    };
    auto aircraft_lost = [] {
        int n = 0;
        // A negative result of the loss lookup counts as 0, so it cannot cancel a real loss.
        for (int k = 0; k <= 12; ++k) n += std::max(0, loss_get_ac(0, 1, k));
        return n;
    };
    const int lost = aircraft_lost();
    ac_plant(&gm->ac_pnt[0], 0);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(b.ac[15].type, 5);
    EXPECT_EQ(b.ac[15].num[0], 2);
    // The 2 aircraft built came off the order of 5; the first attempt, which parked nothing, took
    // none.
    EXPECT_EQ(l.order, 3);
    // The type given up is booked as lost.
    EXPECT_EQ(aircraft_lost() - lost, 1);
}

// The counter 2 needs two calls: the first lowers it to 1 silently, the second completes the
// change. The order of 5 survives both and no aircraft are parked meanwhile.
TEST_F(Plants, ChangeoverTakesTheNewTypeAndBuildsNothing)
{
    struct Case {
        int old_type;
        const char* text;
    } cases[] = {{5, "base0 における T5 から T7 への生産機種変更が終了しました。"},
                 {-1, "base0 における T7 への生産機種変更が終了しました。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old_type);
        // texts() is compared as a whole list, so popups from the previous row must go first.
        least_popups().clear();
        acplant_line& l = line(30, 0, 5, 2);
        l.type = int8_t(c.old_type);
        l.next_type = 7;
        l.change = 2;
        ac_plant(&gm->ac_pnt[0], 0);
        EXPECT_EQ(l.change, 1);
        EXPECT_TRUE(texts().empty());
        ac_plant(&gm->ac_pnt[0], 0);
        EXPECT_EQ(l.type, 7);
        EXPECT_EQ(l.next_type, -1);
        EXPECT_STREQ(l.name, "T7");
        EXPECT_EQ(l.order, 5);
        EXPECT_EQ(gm->bs[0].ac[0].type, -1);
        EXPECT_EQ(texts(), std::vector<std::string>{c.text});
    }
}

// Both makers have the same line, so the different outcome comes from the side that owns the base.
TEST_F(Plants, StepProducesForThePlayersMakersOnly)
{
    gm->bs[0].goods[5] = gm->bs[0].goods[6] = 1000;
    line(30, 0, 10, 2);
    acplant& us = gm->ac_pnt[2];
    us.bs = 3;
    us.line_n = 1;
    us.line[0] = gm->ac_pnt[0].line[0];
    // This pair is where the computer's line update finds type 7.
    us.grp[0].pair[0][0] = 7;
    us.grp[0].pair[0][1] = 1;
    type(1, 5, 12, 0, 0);
    acplant_proc();
    EXPECT_EQ(gm->bs[0].ac[0].num[0], 2);
    EXPECT_EQ(gm->ac_pnt[0].line[0].carry, 6);
    // The American maker is planned but not built by the turn.
    EXPECT_EQ(us.line[0].prod, 2);
    EXPECT_EQ(gm->bs[3].ac[0].type, -1);
    // The computer's line update switched its line to the newest enabled type.
    EXPECT_EQ(us.line[0].type, 7);
}

}  // namespace
