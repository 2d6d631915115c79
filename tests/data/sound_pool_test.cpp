/*
 * Plays short generated WAV files through the effect pool and the music channel and checks start
 * limits, repeats, track choice and log lines. Effects share channels 1 to 4 and music uses
 * channel 0. The start and repeat counts live in the pool, so se_reset is what separates one case
 * from the next. gm stays null until a case sets it, which lets the music calls be tried without a
 * game.
 */
#include "data/sound_pool.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/win.h"
#include "engine/datapath.h"
#include "gmdata.h"
#include "engine/sound.h"
#include "platform/dsound.h"
#include "../engine/sound_test_util.h"

using namespace wavt;
using namespace std::chrono_literals;

namespace {

struct SoundPool : testing::Test {
    scratch_dir dir;
    gmdata game{};
    void SetUp() override
    {
        for (int n = 0; n < SE_N; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "dat/se/qm5_%02d.wav", n);
            // 80 samples at 8000 per second last 10 ms, short enough to wait for silence many
            // times.
            write_file(name, wav(1, 8000, 8, bytes(80, 0x80)));  // 10 ms
        }
        // Each track gets its own length, 1000 + t bytes, so that the buffer size alone tells
        // which one was loaded.
        for (int t = 0; t < BGM_TRACK_N; ++t)
            write_file(std::string("dat/") + bgm_track_path(t), wav(1, 8000, 8, bytes(1000 + t, 0x80)));
        ASSERT_EQ(sound_init(nullptr), 0);
        se_reset();
    }
    void TearDown() override
    {
        se_reset();
        sound_uninit();
        // game is a member of the fixture and dies with it, so the global pointer must not outlive
        // the case.
        gm = nullptr;
    }
    // Polls up to 200 times with 5 ms pauses, about a second in total, and answers false if the
    // channel is still playing then.
    static bool wait_silent(int ch)
    {
        for (int i = 0; i < 200 && sound_is_playing(ch); ++i) std::this_thread::sleep_for(5ms);
        return !sound_is_playing(ch);
    }
    // Size of the buffer on channel 0, or 0 without one; 1002 means track index 2.
    static uint32_t music_bytes()
    {
        DsBufferCaps c;
        if (!sound_channel_buffer(0)) return 0;
        sound_channel_buffer(0)->GetCaps(&c);
        return c.dwBufferBytes;
    }
};

}  // namespace

TEST_F(SoundPool, TableChannelsLimitsRepeats)
{
    // (effect, channel, limit, repeats) for one effect of every row kind.
    const int rows[][4] = {{0, 1, 1, 5},  {2, 1, 1, 5},  {3, 1, 1, 0},  {4, 1, 1, 3},  {5, 1, 1, 0},
                           {6, 1, 0, 0},  {39, 1, 0, 0}, {9, 2, 5, 0},  {43, 2, 5, 0}, {11, 3, 5, 0},
                           {40, 3, 5, 0}, {14, 2, 1, 0}, {15, 3, 3, 0}, {29, 3, 3, 0}, {19, 4, 1, 0},
                           {30, 4, 1, 0}, {22, 1, 25, 0}, {41, 4, 5, 0}, {44, 3, 1, 0}};
    for (const auto& r : rows) {
        const se_entry& e = se_table_entry(r[0]);
        EXPECT_EQ(e.ch, r[1]) << r[0];
        EXPECT_EQ(e.limit, r[2]) << r[0];
        EXPECT_EQ(e.repeats, r[3]) << r[0];
    }
    int never = 0;
    // A limit of 0 marks an effect that se_play refuses from the first call on, as with effect 6
    // in the next case.
    for (int n = 0; n < SE_N; ++n) never += se_table_entry(n).limit == 0;
    EXPECT_EQ(never, 24);
}

TEST_F(SoundPool, StartLimitsUntilReset)
{
    for (int i = 0; i < 25; ++i) EXPECT_EQ(se_play(22), 1) << i;
    EXPECT_EQ(se_play(22), 0);
    EXPECT_EQ(se_play(6), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(se_play(9), 1);
    EXPECT_EQ(se_play(9), 0);
    EXPECT_EQ(sound_is_playing(2), 1);
    // The reset both stops the channels and clears the start counts, so effects 22 and 9 may start
    // again.
    se_reset();
    EXPECT_EQ(sound_is_playing(2), 0);
    EXPECT_EQ(se_play(22), 1);
    EXPECT_EQ(se_play(9), 1);
    EXPECT_EQ(dir.log(), "");
}

TEST_F(SoundPool, OutOfRangeIsRefused)
{
    EXPECT_EQ(se_play(-1), 0);
    EXPECT_EQ(se_play(45), 0);
    EXPECT_EQ(se_play(1000), 0);
    // The negative number is refused without a log line; only those past the end are reported.
    EXPECT_EQ(dir.log(), "!se_play 45!\n!se_play 1000!\n");
}

// Effect 0 plays again each time its channel falls silent, five more times; effect 4 three.
TEST_F(SoundPool, RepeatsWhenTheChannelFallsSilent)
{
    for (auto [n, repeats] : {std::pair{0, 5}, std::pair{4, 3}}) {
        SCOPED_TRACE(n);
        se_reset();
        ASSERT_EQ(se_play(n), 1);
        int replays = 0;
        // Three rounds more than the repeats: effect 0 gets eight, of which five replay and the
        // last three must stay silent.
        for (int i = 0; i < repeats + 3; ++i) {
            ASSERT_TRUE(wait_silent(1));
            se_update();
            replays += sound_is_playing(1);
        }
        EXPECT_EQ(replays, repeats);
        EXPECT_EQ(se_table_entry(n).repeat_count, repeats);
    }
    // Effects without repeats stay silent.
    se_reset();
    ASSERT_EQ(se_play(14), 1);
    ASSERT_TRUE(wait_silent(2));
    se_update();
    EXPECT_EQ(sound_is_playing(2), 0);
}

TEST_F(SoundPool, MusicTracksAndSwitch)
{
    EXPECT_EQ(set_game_bgm(1), -1);  // no game yet
    EXPECT_EQ(sound_is_playing(0), 0);
    bgm_play("bgm/qmjp02.wav");  // title music plays without a game
    EXPECT_EQ(music_bytes(), 1001u);
    int32_t vol = 0;
    sound_channel_buffer(0)->GetVolume(&vol);
    // DirectSound counts volume in hundredths of a decibel, so this is 10.45 dB below full.
    EXPECT_EQ(vol, -1045);
    uint32_t st = 0;
    sound_channel_buffer(0)->GetStatus(&st);
    EXPECT_EQ(st, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    game.h.bgmno = 0;
    game.h.bgm_on = 0;
    gm = &game;
    // With music off the track number is stored but nothing starts. The answer is the previous
    // track, here 0.
    EXPECT_EQ(set_game_bgm(2), 0);
    EXPECT_EQ(game.h.bgmno, 2);
    EXPECT_EQ(sound_is_playing(0), 0);
    EXPECT_EQ(set_music_on(1), 0);
    EXPECT_EQ(music_bytes(), 1002u);  // bgm/qmjp03.wav
    EXPECT_EQ(sound_is_playing(0), 1);
    // -1 asks for the current track without changing it.
    EXPECT_EQ(set_game_bgm(-1), 2);
    EXPECT_EQ(set_game_bgm(5), 2);
    EXPECT_EQ(music_bytes(), 1005u);
    EXPECT_EQ(set_music_on(0), 1);
    EXPECT_EQ(sound_is_playing(0), 0);
    EXPECT_EQ(set_music_on(-1), 0);

    // Set directly, not through set_music_on, so nothing starts here. The silence after track 6
    // then comes from the refusal, not from music being off.
    game.h.bgm_on = 1;
    EXPECT_EQ(set_game_bgm(6), 5);
    EXPECT_EQ(sound_is_playing(0), 0);
    bgm_play("bgm/none.wav");
    EXPECT_EQ(dir.log(),
              "!set_game_bgm gm->bgmno 6!\n!wavload [bgm/none.wav] not loaded!\n"
              "!bgm_play: sound_play [bgm/none.wav] error!\n");
}
