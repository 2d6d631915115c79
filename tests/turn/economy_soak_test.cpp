// A hundred new turns of the sample scenario, seeded: the economy's records stay in their ranges,
// stocks rise, the docked hull leaves finished, a player's order ends and a type is developed.
#include <gtest/gtest.h>

#include <string>

#include "data/rnd.h"
#include "data/unit_arrays.h"
#include "tests/turn/sample_sea.h"
#include "turn/development.h"
#include "turn/new_turn.h"

namespace {

std::string num(long long v) { return std::to_string(v); }

// Reads the whole economy and returns one line for each value out of range, so an empty string
// means a sound state.
std::string faults()
{
    std::string out;
    for (int b = 0; b < BS_N; ++b) {
        const base& r = gm->bs[b];
        for (int k = 0; k <= 12; ++k) {
            const int v = r.get_mat(k);
            // Kinds 0 to 9 may reach 999999, kinds 10 to 12 only 255.
            if (v < 0 || v > (k < 10 ? 999999 : 255)) out += "base " + num(b) + " goods " + num(k) + " = " + num(v) + "\n";
        }
        for (int g = 0; g < 4; ++g)
            if (r.fcrew[g] < 0 || r.fcrew[g] > 9999 || r.bcrew[g] < 0 || r.bcrew[g] > 9999)
                out += "base " + num(b) + " crews of grade " + num(g) + "\n";
        for (const ac_load& a : r.ac) {
            if (a.type == -1) continue;
            int sum = 0;
            for (int16_t v : a.num) sum += v;
            // The limit applies to the sum of a load's entries, not to each entry.
            if (sum < 0 || sum > AC_LOAD_MAX) out += "base " + num(b) + " type " + num(a.type) + " holds " + num(sum) + "\n";
        }
    }
    for (int m = 0; m < ACPLANT_N; ++m)
        for (int i = 0; i < ACPLANT_LINE_N; ++i)
            if (gm->ac_pnt[m].line[i].order < 0) out += "maker " + num(m) + " line " + num(i) + " order below 0\n";
    for (int s = 0; s < 2; ++s) {
        const ship_doc* docs = s ? gm->doc_af : gm->doc_jap;
        for (int c = 0; c < (s ? DOC_AF_N : DOC_JAP_N); ++c)
            for (int k = 0; k < 8; ++k) {
                const int no = docs[c].ship[k];
                if (no == -1) continue;
                const int w = class_size(s, &ship_data[s][no]);
                // Progress equal to the full work is allowed, because a finished ship can wait in
                // its berth until the port has room.
                if (docs[c].val[k] > w) out += "dock " + num(s) + ":" + num(c) + " berth " + num(k) + " beyond its work\n";
            }
    }
    return out;
}

class EconomySoak : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The parameter is the player's side. A fatal failure here makes GoogleTest skip the test
        // body but still run TearDown.
        ASSERT_TRUE(sample_sea::new_game(1, GetParam()));
        gm->h.option[sample_sea::k_supply_option] = 1;
        gm->h.option[7] = 1;   // crew rule
        // Seeded last, so random draws made while the game is set up cannot shift the sequence the
        // turns use.
        seed_random(1234);
    }
    void TearDown() override { sample_sea::end_game(); }
};

TEST_P(EconomySoak, AHundredTurnsKeepTheEconomySound)
{
    long long stock0 = 0;
    // Steel and heavy oil are summed over the bases of both sides.
    for (const base& b : gm->bs) stock0 += b.goods[5] + b.goods[8];
    // The ship number is kept now because the berth will read -1 once the hull leaves, and the
    // last checks still need to find it. The assertion below also keeps -1 from being used as an
    // index.
    const int docked = gm->doc_jap[1].ship[0];
    ASSERT_GE(docked, 0) << "the sample has a hull in dock";
    std::string fault;
    // The loop advances the turn number itself before each new_turn_proc, and stops at the first
    // faulty turn so the message describes that state alone.
    for (int t = 0; t < 100 && fault.empty() && gm; ++t) {
        gm->h.turn = int16_t(gm->h.turn + 1);
        new_turn_proc();
        fault = faults();
    }
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(fault, "");
    long long stock = 0;
    for (const base& b : gm->bs) stock += b.goods[5] + b.goods[8];
    EXPECT_GT(stock, stock0);
    EXPECT_EQ(gm->doc_jap[1].ship[0], -1);
    EXPECT_EQ(ship_data[0][docked].step, class_size(0, &ship_data[0][docked]));
    bool ended = false, developed = false;
    for (const popup_request& p : least_popups()) {
        ended = ended || p.text.find(" の生産が終了しました。") != std::string::npos;
        developed = developed || (p.no == 9 && p.text.find("の開発終了！") != std::string::npos);
    }
    EXPECT_TRUE(ended);
    // The player's navy narrates its new type; the computer's develops without a word.
    if (GetParam() == 0) EXPECT_TRUE(developed);
    else EXPECT_FALSE(developed);
    // Checked for both parameters: when the computer runs the navy, the type must still be
    // developed although no popup reports it.
    EXPECT_TRUE(actype_data[0][1].b3 & ACTYPE_DEVELOPED);
}

INSTANTIATE_TEST_SUITE_P(Side, EconomySoak, ::testing::Values(0, 1));

}  // namespace
