// The game start without a window: a new game over the sample data, and the seeding of the
// common start.
#include "map/map_view.h"
#include "turn/game.h"
#include "turn/turn.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/change_hash.h"
#include "data/rnd.h"
#include "map/gaijyou.h"
#include "map/scnop.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "officer.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"

namespace {

class GameLife : public ::testing::Test {
protected:
    // The first turn's notices are answered at once.
    void SetUp() override
    {
        least_popups().clear();
        // Without a window the opening's pages are turned by the seam and the first turn's
        // situation report is not opened.
        set_scnpage_hook(scnpage_next);
        set_gaijyou_modal_hook([] {});
    }
    void TearDown() override
    {
        set_gaijyou_modal_hook(nullptr);
        set_scnpage_hook(nullptr);
        map_uninit();
        delete gm;
        gm = nullptr;
        start_mode = 0;
        seed_reuse = 1;
    }
};

std::vector<int> draws(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(rnd_raw());
    return v;
}

}  // namespace

TEST_F(GameLife, NewGameReplacesTheRecordWithScenarioOneOnSideZero)
{
    LogCapture log;
    gm = new gmdata;
    gm->h.side = 1;
    gm->h.scn_no = 7;
    // The last game's officers do not carry over.
    officer.pool = 77;
    officer.bs[12].num = 3;
    turn_stop_req = 0;
    // Without a window the opening's pages are turned by the seam.
    new_game();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(log.has("!new_game: delete gm!\n"));
    EXPECT_TRUE(log.has("base_data_set 1\n"));
    EXPECT_EQ(gm->h.side, 0);
    EXPECT_EQ(gm->h.scn_no, 1);
    EXPECT_EQ(gm->bd_n, 198);
    EXPECT_EQ(std::memcmp(gm->h.option, gm_option_default, sizeof gm->h.option), 0);
    EXPECT_EQ(officer.pool, 0);
    EXPECT_EQ(officer.bs[12].num, 0);
    EXPECT_EQ(gm->h.bgmno, 0);
    EXPECT_EQ(gm->h.bgm_on, 1);
    // The scenario's start: turn 1, phase 0, 1941-12-08; the base file's records are in place.
    EXPECT_EQ(gm->h.turn, 1);
    EXPECT_EQ(gm->h.phase, 0);
    EXPECT_EQ(gm->h.year + 1925, 1941);
    EXPECT_EQ(gm->h.month, 12);
    EXPECT_EQ(gm->h.day, 8);
    EXPECT_NE(gm->bs[203].name[0], 0);
    int ships = 0;
    for (const ship& s : ship_data[0]) ships += !s.is_free();
    EXPECT_GT(ships, 0);
    // The common start ran: map screen, stop request, start mode, stored hash.
    EXPECT_EQ(g_map.inited, 1);
    EXPECT_EQ(turn_stop_req, 1);
    EXPECT_EQ(start_mode, 0);
    EXPECT_EQ(gm_start_hash, gm_change_hash(gm));
}

TEST_F(GameLife, LoadedGameReplaysItsStoredSeedUnlessReuseIsOff)
{
    gm = new gmdata;
    gm->h.seed = 4321;
    seed_random(4321);
    const std::vector<int> stored = draws(8);

    start_mode = 1;
    game_common_start();
    EXPECT_EQ(draws(8), stored);
    EXPECT_EQ(start_mode, 0);

    // A new game, or reuse switched off: a seed from the clock's seconds (0 to 59); a new game's
    // first turn draws a few numbers of its own first.
    for (int reuse : {1, 0}) {
        SCOPED_TRACE(reuse);
        seed_reuse = reuse;
        start_mode = int16_t(reuse ? 0 : 1);
        game_common_start();
        const std::vector<int> got = draws(8);
        bool from_clock = false;
        for (int s = 0; s < 60 && !from_clock; ++s) {
            seed_random(s);
            const std::vector<int> seq = draws(1000);
            from_clock = std::search(seq.begin(), seq.end(), got.begin(), got.end()) != seq.end();
        }
        EXPECT_TRUE(from_clock);
        EXPECT_EQ(start_mode, 0);
    }
}

namespace {

// A slot kept in a folder of the test's own, the data root linked in.
class GameLoad : public GameLife {
protected:
    void SetUp() override
    {
        GameLife::SetUp();
        home_ = std::filesystem::current_path();
        dir_ = home_ / ("game_load_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::create_directory_symlink(home_ / "dat", dir_ / "dat");
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(home_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        GameLife::TearDown();
    }
    std::filesystem::path home_, dir_;
};

}  // namespace

TEST_F(GameLoad, LoadStartBringsTheSavedGameBackAndAFailureKeepsTheRunningOne)
{
    new_game();
    gm->h.turn = 33;
    ship_data[0][0].gas = 77;
    ASSERT_EQ(gm->save(5), 0);
    const std::vector<uint8_t> kept(reinterpret_cast<uint8_t*>(gm), reinterpret_cast<uint8_t*>(gm) + sizeof *gm);
    map_uninit();

    // A damaged slot: a message, and the game as it was.
    {
        std::ifstream in("save/save05.bin", std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
        b.resize(b.size() / 2);
        std::ofstream("save/save06.bin", std::ios::binary).write(b.data(), std::streamsize(b.size()));
    }
    gmdata* running = gm;
    ship_data[0][0].gas = 5;
    least_popups().clear();
    LogCapture log;
    EXPECT_EQ(load_start(6), -1);
    EXPECT_EQ(gm, running);
    EXPECT_EQ(ship_data[0][0].gas, 5);
    EXPECT_TRUE(log.has("!load_start: slot 6 load error!\n"));
    ASSERT_EQ(least_popups().size(), 1u);
    EXPECT_EQ(least_popups()[0].text, "セーブデータを読み込めません。");

    EXPECT_EQ(load_start(5), 0);
    EXPECT_NE(gm, running);
    EXPECT_EQ(gm->h.turn, 33);
    EXPECT_EQ(ship_data[0][0].gas, 77);
    EXPECT_EQ(cur_slot, 5);
    EXPECT_EQ(start_mode, 0);
    EXPECT_EQ(g_map.inited, 1);
    EXPECT_EQ(gm_start_hash, gm_change_hash(gm));
    EXPECT_EQ(std::memcmp(gm->bs, kept.data() + offsetof(gmdata, bs), sizeof gm->bs), 0);
}
