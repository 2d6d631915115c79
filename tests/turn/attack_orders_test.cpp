// Attack orders in the land phase: the checks against weather, strength and supply, the news of a
// taken base, fleet runs and their reports, and every order cleared whatever became of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/shiplist_check.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"
#include "turn/attack_orders.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"

namespace {

// A function-local static lets the plain function capture append to a list that the tests then
// read. It outlives each test, so the orders_world constructor has to empty it.
std::vector<std::string>& shown()
{
    static std::vector<std::string> v;
    return v;
}
// Stands in for the message dialog: each request becomes one string, in order of arrival, and the
// returned 1 answers it at once. News is told apart by its callback and its text is fetched from
// snd_msg_text. A null text is stored as an empty string, because a std::string must not be built
// from null.
int capture(const msg_request& r)
{
    if (r.content == snd_msg) shown().push_back("news:" + std::string(snd_msg_text() ? snd_msg_text() : ""));
    else if (r.content == na_msg_cb) shown().push_back("narration");
    else shown().push_back(r.text ? r.text : "");
    return 1;
}

// Japanese bases 0-2 (the player's), American 3-5; landing orders are order 0 of a side.
struct orders_world : battle_world {
    // The list is emptied before the hook goes in, so entry 0 is the first message of this world.
    // Supply starts off; a test about ammunition and food has to switch it on after construction.
    orders_world() : battle_world(0)
    {
        shown().clear();
        set_msg_dlg_hook(capture);
        for (base& b : gm->bs)
            for (ac_load& a : b.ac) a.type = -1;
        supply(false);
    }
    // Fills an order slot in place and returns it, so a test can add ammo and food afterwards.
    // With `tf` true, `from` is a task force number instead of a base number. The troop count is
    // cut to 8 bits, so it must stay within 255.
    static cu& landing(int side, int no, int from, int to, int troops, bool tf = false)
    {
        cu& c = cu_data[side][no];
        c.set_use(true);
        c.set_ovf(tf);
        c.set_atk_bs(from);
        c.set_tgt_bs(to);
        c.troops = static_cast<uint8_t>(troops);
        return c;
    }
    // A fleet run is an order from a task force with no troops and the cbf flag set. The flag is
    // what sets it apart from a landing by the same fleet.
    static cu& run(int side, int no, int tf_no, int to)
    {
        cu& c = landing(side, no, tf_no, to, 0, true);
        c.set_cbf(true);
        return c;
    }
    // Task force 2 of side 0 at sea carrying combat troops in a merchant.
    static tf& transport(int troops)
    {
        clas(0, 1, SK_MC, 11, 10);
        tf& t = ops_world::fleet(0, 2, 9000, 9000, {7}, 1);
        // Cargo kind 10 is what a landing draws its troops from: with 12 in this hold, an order
        // for 50 is cut to 12.
        ship_data[0][7].set_cargo0_kind(10);
        ship_data[0][7].cargo0 = troops;
        return t;
    }
    // Scans the whole order table of both sides, so an order left over in a slot the test never
    // filled would show too.
    static bool all_clear()
    {
        for (auto& side : cu_data)
            for (const cu& c : side)
                if (c.use()) return false;
        return true;
    }
};

TEST(AttackOrders, NewsPhraseTable)
{
    // An enemy capture from the sea gives phrase 7 whether or not the base was defended; in the
    // other pairs of rows the defence changes the phrase.
    const struct {
        bool tf, friendly, defended;
        int phrase;
    } rows[] = {{true, true, true, 3},   {true, true, false, 2},  {true, false, true, 7},  {true, false, false, 7},
                {false, true, true, 5},  {false, true, false, 4}, {false, false, true, 8}, {false, false, false, 9}};
    for (const auto& r : rows) EXPECT_EQ(cu_news_phrase(r.tf, r.friendly, r.defended), r.phrase);
}

TEST(AttackOrders, WeatherDecides)
{
    // With the option on, a fleet is stopped by weather 1 and 4 and passes at 0 and 3, while a
    // land attack is stopped by 2, 6 and 7 and passes at 1 and 3. With the option off, weather
    // that would stop the order lets it through.
    const struct {
        bool tf, option;
        int weather;
        bool pass;
    } rows[] = {
        {true, true, 1, false}, {true, false, 1, true}, {true, true, 0, true},  {true, true, 3, true},
        {true, true, 4, false}, {false, true, 1, true}, {false, true, 2, false}, {false, true, 6, false},
        {false, true, 7, false}, {false, false, 7, true}, {false, true, 3, true},
    };
    for (const auto& r : rows) {
        orders_world w;
        // Base 1 and the fleet both get 30 troops, more than the 10 ordered, so strength never
        // refuses the order and the weather alone decides.
        gm->bs[1].combat = 30;
        w.transport(30);
        w.landing(0, 0, r.tf ? 2 : 1, 3, 10, r.tf);
        w.weather_on(r.option);
        // The weather is set at the target's position, not at the source.
        w.weather(gm->bs[3].x, gm->bs[3].y, r.weather);
        EXPECT_EQ(cu_check(0, 0), r.pass) << r.tf << " " << r.option << " " << r.weather;
    }
}

TEST(AttackOrders, StrengthAndSupplyLimits)
{
    {
        orders_world w;
        gm->bs[1].combat = 20;
        // The order asks for 50 but base 1 holds 20. cu_check does not refuse it; it lowers the
        // order to 20 and writes the same figure to troops0.
        cu& c = w.landing(0, 0, 1, 3, 50);
        c.ammo = 400;
        c.food = 300;
        EXPECT_TRUE(cu_check(0, 0));
        EXPECT_EQ(c.troops, 20);
        EXPECT_EQ(c.troops0, 20);
        EXPECT_EQ(c.ammo, 0);   // supply off: nothing carried
        EXPECT_EQ(c.food, 0);
        EXPECT_EQ(c.ammo0, 0);
    }
    {
        orders_world w;
        w.supply(true);
        gm->bs[1].combat = 20;
        // Stock 7 supplies ammunition and stock 4 food. The 400 ammo asked for is cut to the 150
        // in stock, while 300 food fits within 1000 and stays.
        gm->bs[1].goods[7] = 150;
        gm->bs[1].goods[4] = 1000;
        cu& c = w.landing(0, 0, 1, 3, 10);
        c.ammo = 400;
        c.food = 300;
        EXPECT_TRUE(cu_check(0, 0));
        EXPECT_EQ(c.ammo, 150);
        EXPECT_EQ(c.ammo0, 150);
        EXPECT_EQ(c.food, 300);
    }
    {
        // a task force lands what it carries
        orders_world w;
        w.transport(12);
        cu& c = w.landing(0, 0, 2, 3, 50, true);
        EXPECT_TRUE(cu_check(0, 0));
        EXPECT_EQ(c.troops, 12);
        // Once the fleet is out of use, the order that has just passed is refused.
        tf_data[0][2].use = 0;
        EXPECT_FALSE(cu_check(0, 0));
    }
    {
        // from a base holding none: cleared without a battle
        orders_world w;
        w.landing(0, 0, 1, 3, 50);
        cu_exec_all(0, 0);
        EXPECT_TRUE(battles_fought().empty());
        EXPECT_TRUE(w.all_clear());
    }
}

TEST(AttackOrders, ATakenBaseIsInTheNews)
{
    for (bool defended : {true, false}) {
        SCOPED_TRACE(defended);
        orders_world w;
        gm->bs[1].combat = 120;
        // One defender against 100 attackers still loses the base, so both rounds end in a capture
        // and differ only in the phrase, 5 or 4. An undefended base also counts as one battle
        // fought.
        gm->bs[3].combat = defended ? 1 : 0;
        gm->bs[3].neigh[0] = 255;
        w.landing(0, 0, 1, 3, 100);
        cu_exec_all(0, 0);
        // This has to be an ASSERT, since the next line reads element 0.
        ASSERT_EQ(battles_fought().size(), 1u);
        EXPECT_EQ(battles_fought()[0].kind, BTL_MM);
        ASSERT_EQ(gm->bs[3].army, 0);
        const int phrase = defended ? 5 : 4;
        const std::string text = std::string(news_head(0)) + "base3" + news_phrase(phrase);
        EXPECT_NE(std::find(shown().begin(), shown().end(), "news:" + text), shown().end());
        EXPECT_EQ(snd_msg_phrase(), phrase);
        EXPECT_TRUE(w.all_clear());
    }
    // headless: the raid line is not drawn, the map is not moved for it
    orders_world w;
    // The counter runs on across worlds, so it is compared with its value before the call rather
    // than with 0.
    const int scrolls = least_center_waits();
    cu_raid_anim(1, 3);
    EXPECT_EQ(least_center_waits(), scrolls);
}

TEST(AttackOrders, OrdersThatCannotBeFoughtAreCleared)
{
    orders_world w;
    gm->bs[1].combat = 50;
    gm->bs[4].combat = 50;
    gm->bs[1].neigh[0] = 255;
    // side 1's order 0 takes base 1 before side 0's order 1 would leave from it
    w.landing(1, 0, 4, 1, 40);
    // Base 1 is emptied so that the 40 troops from base 4 take it. Orders run by number and,
    // within a number, by side, so this capture comes before order 1 of side 0.
    gm->bs[1].combat = 0;
    // Base 2 gets enough troops for orders 2 and 3, so those fail because of their targets and not
    // for want of strength.
    gm->bs[2].combat = 50;
    w.landing(0, 1, 1, 3, 30);
    // against its own army's base; out of range target and source
    w.landing(0, 2, 2, 0, 30);
    w.landing(0, 3, 2, 255, 30);
    w.landing(1, 3, 250, 0, 30);
    LogCapture log;
    cu_exec_all(0, 0);
    EXPECT_EQ(gm->bs[1].army, 2);
    // Only the attack on base 1 is fought; the other four orders are cleared without a battle.
    EXPECT_EQ(battles_fought().size(), 1u);
    EXPECT_TRUE(w.all_clear());
    EXPECT_NE(log.text().find("!cu_exec_all: side 0 cu 3 source 2 target 255 out of range!\n"), std::string::npos);
    EXPECT_NE(log.text().find("!cu_exec_all: side 1 cu 3 source 250 target 0 out of range!\n"), std::string::npos);
    EXPECT_EQ(gm->bs[3].army, 2);
}

TEST(AttackOrders, FirstIndexAndSide)
{
    orders_world w;
    w.landing(0, 0, 2, 0, 1);
    w.landing(0, 4, 2, 0, 1);
    w.landing(1, 4, 4, 3, 1);
    w.landing(0, 5, 2, 0, 1);
    // Starting at order 4 of side 1 skips order 4 of side 0, which comes earlier in the sequence,
    // and goes on to order 5 of side 0. Both orders reached aim at bases of their own army, so
    // they are cleared without a fight.
    cu_exec_all(4, 1);
    EXPECT_TRUE(cu_data[0][0].use());
    EXPECT_TRUE(cu_data[0][4].use());
    EXPECT_FALSE(cu_data[1][4].use());
    EXPECT_FALSE(cu_data[0][5].use());
}

TEST(AttackOrders, FleetRunsAndTheirReports)
{
    {
        orders_world w;
        battle_world::wc(0, 0, 10, 10, 10, 10, 0);
        battle_world::divs(0, 2, {1});
        w.run(0, 0, 2, 3);
        cu_exec_all(0, 0);
        ASSERT_EQ(battles_fought().size(), 1u);
        EXPECT_EQ(battles_fought()[0].kind, BTL_SB);
        ASSERT_FALSE(shown().empty());
        // The player's own fleet reports its run, named by side and number: side 0, fleet 2 gives
        // TF0-2.
        EXPECT_EQ(shown()[0], "TF0-2より入電、「base3に突入す」");
        EXPECT_TRUE(w.all_clear());
    }
    {
        // a computer fleet at the player's base: the base reports it
        orders_world w;
        battle_world::wc(1, 0, 10, 10, 10, 10, 0);
        battle_world::divs(1, 0, {1});
        w.run(1, 0, 0, 1);
        cu_exec_all(0, 0);
        ASSERT_EQ(battles_fought().size(), 1u);
        EXPECT_EQ(battles_fought()[0].kind, BTL_BS);
        ASSERT_FALSE(shown().empty());
        EXPECT_EQ(shown()[0], "base1より入電、「敵艦隊接近中」");
    }
    {
        // at a base of its own army, or with the fleet gone: nothing
        orders_world w;
        battle_world::wc(0, 0, 10, 10, 10, 10, 0);
        battle_world::divs(0, 2, {1});
        w.run(0, 0, 2, 1);
        // Task force 5 was never set up in this world, so this order has no fleet to carry it out.
        w.run(0, 1, 5, 3);
        cu_exec_all(0, 0);
        EXPECT_TRUE(battles_fought().empty());
        EXPECT_TRUE(shown().empty());
        EXPECT_TRUE(w.all_clear());
    }
}

}  // namespace
