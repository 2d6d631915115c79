// Thirty turns of the sample scenario, then the game kept and read back: a second save of the
// loaded game is the file of the first but for what the load resets, and a third equals the second.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/data/save_fixture.h"
#include "tests/turn/sample_sea.h"

namespace {

namespace fs = std::filesystem;
using namespace savetest;

std::vector<uint8_t> save_bytes(int slot)
{
    EXPECT_EQ(gm->save(slot), 0) << slot;
    return read_all(slot_file(slot));
}

void load_into_gm(int slot)
{
    gmdata* g = gmdata::load(slot, 1);
    ASSERT_NE(g, nullptr) << slot;
    delete gm;
    gm = g;
}

TEST(SaveSoak, ThirtyTurnsThenSaveLoadSaveKeepsEveryByte)
{
    const fs::path home = fs::current_path();
    const fs::path dir = home / ("save_soak_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_directory_symlink(home / "dat", dir / "dat");
    fs::current_path(dir);
    wall_clock_set(fixed_clock);

    ASSERT_TRUE(sample_sea::new_game(1, 0));
    sample_sea::typhoons();
    std::vector<int> answers;
    for (int k = 0; k < 400; ++k) answers.push_back(k % 2);
    least_yesno_script(answers);
    sample_sea::player player;
    for (int turn = 0; turn < 30; ++turn) {
        player.orders();
        ASSERT_GT(sample_sea::run_turn([] { return true; }), 0) << turn;
    }
    play_on();

    const layout l = layout_of();
    const std::vector<uint8_t> a = save_bytes(1);
    ASSERT_EQ(a.size(), l.end);
    load_into_gm(1);
    const std::vector<uint8_t> b = save_bytes(2);
    load_into_gm(2);
    const std::vector<uint8_t> c = save_bytes(3);
    EXPECT_TRUE(b == c);
    ASSERT_EQ(a.size(), b.size());
    std::vector<uint8_t> a2 = a;
    a2[528 + 18200 + 5760 + 1320 + (1957 - 532)] |= 6;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < TF_N; ++i) a2[l.tf_at[s][size_t(i)] + 2] = 0;
    size_t diff = 0;
    for (size_t i = 0; i < a2.size(); ++i) diff += a2[i] != b[i];
    EXPECT_EQ(diff, 0u);

    gGroundTransList.ClearData();
    sample_sea::end_game();
    wall_clock_set(nullptr);
    fs::current_path(home);
    fs::remove_all(dir);
}

}  // namespace
