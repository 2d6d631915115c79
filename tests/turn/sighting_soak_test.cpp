// The sample scenario with the search option on and scouts out, headless through the turn
// machine: the player sails every fleet between the sample's ports while the computer plans its
// own side; after
// every phase the sighting words are checked, and a seeded run replays its words exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/rnd.h"
#include "tests/turn/air_orders.h"
#include "tests/turn/sample_sea.h"
#include "turn/scout.h"

namespace {

constexpr int k_turns = 30;

std::string num(long long v) { return std::to_string(v); }

struct words {
    uint16_t bs[BS_SIGHT_W_N];
    uint16_t tf[2];
    uint32_t af[2][2];
    bool operator==(const words& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
    static words now()
    {
        words w{};
        std::memcpy(w.bs, bs_sight_w, sizeof w.bs);
        std::memcpy(w.tf, tf_sight_w, sizeof w.tf);
        std::memcpy(w.af, af_sight_w, sizeof w.af);
        return w;
    }
};

bool bs_bit(int b) { return (bs_sight_w[b / 16] >> (b % 16)) & 1; }

struct soak_result {
    std::vector<words> history;
    std::string fault;
    int tf_finds = 0, bs_finds = 0, sub_attacks = 0;
};

// Runs the seeded game; checks after every phase.
soak_result run(int seed)
{
    soak_result r;
    if (!sample_sea::new_game(1, 0)) {
        r.fault = "no sample game";
        return r;
    }
    // As a game started with the search on: nothing found yet.
    r.fault = air_orders::apply(air_orders::order{air_orders::SEARCH, 0, "", "", 0, 1});
    seed_random(seed);
    // Scout formations ordered at up to 40 bases of both sides, four sectors each.
    int scouts = 0;
    for (int b = 0; b < BS_N && scouts < 40; ++b) {
        if (!get_bs(b)->is_valid()) continue;
        for (int k = 1; k <= SRCH_SLOT_N && scouts < 40; k += 3) {
            const air_orders::order o{air_orders::SCOUT, get_bs_side(b), gm->bs[b].name, "", k, 1};
            if (air_orders::apply(o).empty()) ++scouts;
        }
    }
    auto player = std::make_unique<sample_sea::player>();
    std::vector<int> answers(400, 0);
    least_yesno_script(answers);
    std::vector<int> owner(BS_N), seen(BS_N, 0);
    for (int b = 0; b < BS_N; ++b) owner[b] = gm->bs[b].army;
    int turn = gm->h.turn;
    for (int t = 0; t < k_turns && r.fault.empty(); ++t) {
        player->orders();
        // A reconnaissance flight a turn finds グアム; it stays found while the turn lasts.
        air_orders::apply(air_orders::order{air_orders::RECON, 0, "サイパン", "グアム", 0, 3});
        const int ticks = sample_sea::run_turn([&] {
            const words w = words::now();
            r.history.push_back(w);
            // A new turn forgets the bases; within one an enemy base found stays found.
            const bool new_turn = gm->h.turn != turn;
            turn = gm->h.turn;
            for (int b = 0; b < BS_N; ++b) {
                const base* p = get_bs(b);
                if (!p->is_valid()) continue;
                const bool kept = owner[b] == p->army;
                if (seen[b] && kept && !new_turn && !bs_bit(b))
                    r.fault += "enemy base " + num(b) + " forgotten in turn " + num(turn) + "\n";
                if (aybs_isfriend(b) && bs_bit(b)) r.fault += "own base " + num(b) + " marked found\n";
                // The loader marks every base found: count the finds after the first phase.
                r.bs_finds += r.history.size() > 1 && bs_bit(b) && !seen[b];
                seen[b] = bs_bit(b) && aybs_isenemy(b);
                owner[b] = p->army;
            }
            for (int s = 0; s < 2; ++s) {
                if (w.tf[s] & 0x8000) r.fault += "side " + num(s) + " task force 15 marked found\n";
                for (int i = 0; i < 15; ++i) {
                    const bool bit = (w.tf[s] >> i) & 1;
                    if (bit && !tf_data[s][i].use) r.fault += "unused task force " + num(s) + ":" + num(i) + " found\n";
                    r.tf_finds += bit;
                }
            }
            return r.fault.empty();
        });
        if (ticks <= 0) r.fault += "the machine did not come back in turn " + num(t) + "\n";
    }
    for (const fought& b : battles_fought()) r.sub_attacks += b.kind == BTL_AD || b.kind == BTL_DA;
    player.reset();
    sample_sea::end_game();
    return r;
}

TEST(SightingSoak, SeededRunsKeepTheWordsSoundAndReplayThem)
{
    for (int seed : {3, 11, 29}) {
        SCOPED_TRACE(seed);
        const soak_result a = run(seed);
        ASSERT_EQ(a.fault, "");
        EXPECT_EQ(a.history.size(), 6u * k_turns);
        EXPECT_GT(a.tf_finds, 0);
        EXPECT_GT(a.bs_finds, 0);
        std::printf("seed %d: %d fleet sightings, %d bases found, %d anti-submarine attacks\n", seed, a.tf_finds,
                    a.bs_finds, a.sub_attacks);
        if (seed != 3) continue;
        const soak_result b = run(seed);
        ASSERT_EQ(b.history.size(), a.history.size());
        for (size_t i = 0; i < a.history.size(); ++i) EXPECT_TRUE(a.history[i] == b.history[i]) << "phase " << i;
    }
}

}  // namespace
