// A seeded game replays byte for byte: the same seed and the same orders give the same records,
// whatever else the program draws meanwhile (the model builders' weights).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/rnd.h"
#include "data/scn_event.h"
#include "engine/emath.h"
#include "tests/turn/sample_sea.h"

namespace {

template <class T>
void append(std::string* out, const T& v)
{
    out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The game record and the unit arrays as bytes.
std::string records()
{
    std::string out;
    out.append(reinterpret_cast<const char*>(gm), sizeof *gm);
    append(&out, ship_data);
    append(&out, j_list_data);
    append(&out, tf_data);
    append(&out, sl_data);
    append(&out, sf_data);
    append(&out, af_data);
    append(&out, cu_data);
    append(&out, loss_data);
    // And where the game's sequence stands: its next draws.
    for (int i = 0; i < 4; ++i) append(&out, rnd_raw());
    return out;
}

// A new game of the sample set, seeded, then three turns of the sailing player; with
// model_draws, the model generator draws between the turns as a 3D view being built would.
std::string three_turns(bool model_draws)
{
    scn_events_clear();  // as a new game does: the events fire afresh
    EXPECT_TRUE(sample_sea::new_game(1, 0));
    seed_random(4321);
    sample_sea::typhoons();
    std::vector<int> answers;
    for (int k = 0; k < 100; ++k) answers.push_back(k % 2);
    least_yesno_script(answers);
    auto player = std::make_unique<sample_sea::player>();
    for (int turn = 0; turn < 3; ++turn) {
        player->orders();
        EXPECT_GT(sample_sea::run_turn([] { return true; }), 0) << "turn " << turn;
        if (model_draws)
            for (int i = 0; i < 250; ++i) RandUnit();
    }
    std::string out = records();
    player.reset();
    sample_sea::end_game();
    return out;
}

TEST(Replay, SeededNewGameGivesTheSameRecordsAfterThreeTurns)
{
    const std::string first = three_turns(false);
    const std::string second = three_turns(true);
    ASSERT_EQ(first.size(), second.size());
    size_t diff = 0;
    while (diff < first.size() && first[diff] == second[diff]) ++diff;
    EXPECT_EQ(diff, first.size()) << "records differ from byte " << diff;
}

}  // namespace
