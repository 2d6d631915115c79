// Thirty turns of the sample scenario through the turn machine, headless: the player sails every
// fleet between the sample's ports and refuels it there, the computer plans its own side, and the
// ship lists, stocks, fuel figures and fleet records are checked after every phase.
#include <gtest/gtest.h>


#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/shiplist_check.h"
#include "tests/turn/sample_sea.h"

namespace {

constexpr int k_turns = 30;
constexpr int k_map_w = 32000;
constexpr int k_map_h = 12000;

std::string num(long long v) { return std::to_string(v); }

// Smallest ship range (unsigned 16-bit) along the chains, 0 without ships.
unsigned smallest_range(int side, const packed_i16* heads, int n)
{
    unsigned best = 0;
    bool any = false;
    for (int s : sample_sea::chain_ships(side, heads, n)) {
        const unsigned r = sh_range(&ship_data[side][s]);
        if (!any || r < best) best = r;
        any = true;
    }
    return best;
}

// Base stocks: "" when sound, else one line per fault.
std::string stock_faults()
{
    std::string out;
    for (int b = 0; b < BS_N; ++b) {
        for (int k = 0; k <= 12; ++k) {
            const int v = gm->bs[b].get_mat(k);
            if (v < 0 || v > (k < 10 ? 999999 : 255)) out += "base " + num(b) + " goods " + num(k) + " = " + num(v) + "\n";
        }
    }
    return out;
}

// Fuel, cargo and fleet records of one side: "" when sound, else one line per fault.
std::string record_faults(int side)
{
    std::string out;
    for (int n = 0; n < SHIP_N; ++n) {
        const ship& sh = ship_data[side][n];
        if (sh.is_free()) continue;
        const std::string who = "ship " + num(side) + ":" + num(n) + " ";
        if (sh.hoil < 0) out += who + "heavy oil " + num(sh.hoil) + "\n";
        if (sh.gas < 0) out += who + "gasoline " + num(sh.gas) + "\n";
        if (sh_range(&sh) > RANGE_MAX) out += who + "range " + num(sh_range(&sh)) + "\n";
        if (sh.cargo0 < 0) out += who + "cargo " + num(sh.cargo0) + "\n";
    }
    auto fleet = [&](const std::string& who, int sh_num, int x, int y, int port, int16_t range, unsigned ships_range) {
        if (sh_num <= 0) out += who + "in use with " + num(sh_num) + " ships\n";
        if (x < 0 || x > k_map_w || y < 0 || y > k_map_h) out += who + "off the map " + num(x) + "," + num(y) + "\n";
        if (port != -1 && (port < 0 || port >= gm->bd_n)) out += who + "in port " + num(port) + "\n";
        if (static_cast<uint16_t>(range) != ships_range) out += who + "range " + num(static_cast<uint16_t>(range)) + " not its ships' " + num(ships_range) + "\n";
    };
    for (int i = 0; i < TF_N; ++i) {
        const tf& t = tf_data[side][i];
        if (t.use)
            fleet("task force " + num(side) + ":" + num(i) + " ", t.sh_num, t.x, t.y, t.port, t.range,
                  smallest_range(side, t.div, TF_DIV_N));
    }
    for (int i = 0; i < SF_N; ++i) {
        const sf& f = sf_data[side][i];
        if (f.use)
            fleet("submarine fleet " + num(side) + ":" + num(i) + " ", f.sh_num, f.x, f.y, f.port, f.range,
                  smallest_range(side, &f.head, 1));
    }
    return out;
}

// Parameters: the supply rule, the player's side.
class SampleSoak : public ::testing::TestWithParam<std::tuple<bool, int>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample_sea::new_game(1, side()));
        ASSERT_LT(gm->h.friend_k2_bs, gm->h.ceasefire);
        gm->h.option[sample_sea::k_supply_option] = supply() ? 1 : 0;
        player_ = std::make_unique<sample_sea::player>();
        ASSERT_GE(player_->ports.size(), 4u);
        ASSERT_EQ(ship_lists_check(0), "");
        ASSERT_EQ(ship_lists_check(1), "");
    }
    void TearDown() override
    {
        player_.reset();
        sample_sea::end_game();
    }

    static bool supply() { return std::get<0>(GetParam()); }
    static int side() { return std::get<1>(GetParam()); }

    std::unique_ptr<sample_sea::player> player_;
};

TEST_P(SampleSoak, ThirtyTurnsKeepListsStocksAndFuelSound)
{
    sample_sea::typhoons();
    std::vector<int> answers;
    for (int k = 0; k < 400; ++k) answers.push_back(k % 2);   // enter, then turn back
    least_yesno_script(answers);
    const int turn0 = gm->h.turn;

    int phases = 0;
    std::string fault;
    for (int turn = 0; turn < k_turns && fault.empty(); ++turn) {
        player_->orders();
        const int ticks = sample_sea::run_turn([&] {
            ++phases;
            fault = ship_lists_check(0) + ship_lists_check(1) + stock_faults() + record_faults(0) + record_faults(1);
            return fault.empty();
        });
        ASSERT_GT(ticks, 0) << "the machine did not come back in turn " << turn;
        ASSERT_EQ(turn_state, TS_IDLE);
        ASSERT_FALSE(turn_game_end);
    }
    ASSERT_EQ(fault, "") << "after phase " << phases;

    EXPECT_EQ(phases, 6 * k_turns);
    EXPECT_EQ(gm->h.turn, turn0 + k_turns);
    EXPECT_EQ(gm->h.phase, 0);
    // The run did sail, arrive, meet, ask and sink.
    int sunk[2] = {};
    for (int s = 0; s < 2; ++s)
        for (const ship& sh : ship_data[s]) sunk[s] += !sh.is_free() && sh.state() == SS_SUNK;
    EXPECT_GT(player_->port_calls, 10);
    EXPECT_GT(battles_fought().size(), 0u);
    EXPECT_GT(least_questions().size(), 0u);
    // Ships were lost: fleets at sea spend fuel until they run dry, and battles sink them (the
    // computer's planning brings its own fleets home before they run dry).
    EXPECT_GT(sunk[0] + sunk[1], 0);
    if (supply()) {
        EXPECT_GT(player_->hoil_spent, 0);
    }
    int sub_attacks = 0;
    for (const fought& b : battles_fought()) sub_attacks += b.kind == BTL_SD || b.kind == BTL_DS;
    EXPECT_GT(player_->pursuits, 0);
    std::printf("side %d, supply rule %s: %d phases, %d sailings, %d pursuits, %d port calls, %zu contacts (%d of "
                "submarines), %zu typhoon questions, %d + %d ships sunk, %lld thousand heavy oil from the ports, %zu "
                "messages\n",
                side(), supply() ? "on" : "off", phases, player_->sailings, player_->pursuits, player_->port_calls,
                battles_fought().size(), sub_attacks,
                least_questions().size(), sunk[0], sunk[1], player_->hoil_spent, least_popups().size());
}

INSTANTIATE_TEST_SUITE_P(SupplyRuleAndSide, SampleSoak, ::testing::Combine(::testing::Bool(), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& i) {
                             return std::string(std::get<0>(i.param) ? "SupplyOn" : "SupplyOff") + "Side" +
                                    std::to_string(std::get<1>(i.param));
                         });

}  // namespace
