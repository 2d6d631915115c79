// Voiced news and narration: relations and headlines by player side, the narration table, and
// the popups answered through the nested pump while their clips play on the sound layer (SDL's
// dummy driver) from a scratch data folder.
#include "ui/na_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound.h"
#include "gmdata.h"
#include "platform/dsound.h"
#include "tests/engine/sound_test_util.h"
#include "ui/msgbox.h"
#include "ui_window_fixture.h"

using uitest::PumpWindow;
using uitest::sprites_of;

namespace {

// A game record with the player on a side and a scenario, freed afterwards.
struct game {
    // Replaces the global record that army_kind and news_head read. Deleting a null gm does
    // nothing, so no earlier record is needed.
    explicit game(int side, int scn = 0)
    {
        delete gm;
        gm = new gmdata();
        gm->h.side = uint8_t(side);
        gm->h.scn_no = uint8_t(scn);
    }
    ~game()
    {
        delete gm;
        // Reset so that the next game's constructor does not delete the same record twice.
        gm = nullptr;
    }
};

}  // namespace

TEST(ArmyKind, RelationAndHeadlineBySideAndScenario)
{
    // kind is 0 for our own forces, 1 for the enemy and 2 for an ally, matching the wording of the
    // headline. Army 5 is an ally of side 1 in scenario 0 but an enemy in scenario 18.
    struct Case {
        int side, scn, army, kind;
        const char* head;
    } cases[] = {
        {0, 0, 0, 0, "大本営発表、我が軍は、"},
        {0, 0, 2, 1, "大本営発表、敵軍は、"},
        {0, 0, 5, 1, "大本営発表、敵軍は、"},
        {1, 0, 1, 0, "合衆国政府発表、我が軍は、"},
        {1, 0, 2, 0, "合衆国政府発表、我が軍は、"},  // the US Navy
        {1, 0, 3, 0, "合衆国政府発表、我が軍は、"},  // the US Army
        {1, 0, 8, 0, "合衆国政府発表、我が軍は、"},
        {1, 0, 0, 1, "合衆国政府発表、敵軍は、"},
        {1, 0, 4, 2, "合衆国政府発表、同盟軍は、"},  // Britain
        {1, 0, 7, 2, "合衆国政府発表、同盟軍は、"},
        {1, 0, 5, 2, "合衆国政府発表、同盟軍は、"},
        {1, 18, 5, 1, "合衆国政府発表、敵軍は、"},  // the Soviet Union kept apart
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so a row cannot see the record of the row before.
        game g(c.side, c.scn);
        EXPECT_EQ(army_kind(c.army), c.kind) << c.side << " " << c.scn << " " << c.army;
        EXPECT_STREQ(news_head(c.army), c.head) << c.side << " " << c.army;
    }
    // Takes the side and the kind directly. The loop's records are gone by now, so the lookup has
    // to work without one.
    EXPECT_STREQ(news_head_clip(0, 0), "Z_01");
    EXPECT_STREQ(news_head_clip(0, 2), "Z_13");
    EXPECT_STREQ(news_head_clip(1, 1), "Z_11");
}

TEST(ArmyKind, UnknownArmyIsLoggedAndTakenAsEnemy)
{
    game g(1);
    // Created before the call so that the log line lands in the scratch folder.
    wavt::scratch_dir dir;
    EXPECT_EQ(army_kind(9), 1);
    EXPECT_NE(dir.log().find("!army_kind: unknown 9 ゲリラ軍\n"), std::string::npos) << dir.log();
}

TEST(NewsTables, PhrasesAndNarrations)
{
    // Indexed by phrase number; a null marks a number that has neither a phrase nor a clip.
    const char* phrases[NEWS_PHRASE_N] = {nullptr,  nullptr,  "の上陸に成功した。", "に交戦のすえ上陸に成功した。",
                                          "を占領した。", "を交戦のすえ占領した。", nullptr, "に上陸。",
                                          "を占領。", "に進行。"};
    for (int i = 0; i < NEWS_PHRASE_N; ++i) {
        EXPECT_STREQ(news_phrase(i), phrases[i]) << i;
        // The clip name carries the phrase number itself: phrase 4 is Z_04. One digit is enough,
        // as the numbers end at 9.
        if (phrases[i]) EXPECT_EQ(std::string(news_phrase_clip(i)), "Z_0" + std::to_string(i));
        else EXPECT_EQ(news_phrase_clip(i), nullptr);
    }
    EXPECT_EQ(news_phrase(-1), nullptr);
    EXPECT_EQ(news_phrase(10), nullptr);

    // Clip names count from 1 while narration numbers count from 0, so number 70 plays T1_71.
    struct Entry {
        int no;
        const char* clip;
        const char* caption;
    } entries[] = {
        {0, "T1_01", "　迎撃します　"},
        {3, "T1_04", "　　敵機来襲　　"},
        {11, "T1_12", "迎撃により敵航空編隊全滅、迎撃編隊着陸"},
        {35, "T1_36", "撃沈しました"},
        {53, "T1_54", "敵艦対逃走中"},
        {64, "T1_65", "我が軍の攻撃により、敵軍に対して甚大な損害を与えた"},
        {70, "T1_71", "報告"},
    };
    for (const Entry& e : entries) {
        EXPECT_STREQ(na_clip(e.no), e.clip) << e.no;
        EXPECT_STREQ(na_caption(e.no), e.caption) << e.no;
    }
    // The full-width spaces are part of the captions: 0x81 0x40 each.
    EXPECT_EQ(std::string(na_caption(3)).substr(0, 4), "\x81\x40\x81\x40");
    for (int n = 0; n < NA_MSG_N; ++n) EXPECT_NE(na_caption(n), nullptr) << n;
    EXPECT_EQ(na_caption(NA_MSG_N), nullptr);
    EXPECT_EQ(na_clip(-1), nullptr);
}

namespace {

// Popups in the real window with the sound layer on SDL's dummy driver, in a scratch folder
// whose dat/voice/ holds the clips a test writes.
class Voiced : public PumpWindow {
protected:
    // As a member it exists before SetUp runs and outlives TearDown, so the sound layer starts and
    // stops inside the scratch folder.
    wavt::scratch_dir dir;
    void SetUp() override
    {
        PumpWindow::SetUp();
        // An ASSERT in SetUp keeps the test body from running without a sound layer.
        ASSERT_EQ(sound_init(nullptr), 0);
    }
    void TearDown() override
    {
        // Undone in reverse order: the sound layer stops before the window goes.
        sound_uninit();
        PumpWindow::TearDown();
    }
    // A clip of the given number of 8-bit mono samples at 44.1 kHz (its buffer has that size).
    static void clip(const std::string& name, int samples)
    {
        // 0x80 is the zero level of unsigned 8-bit samples, so the clip is silent. One sample is
        // one byte, which makes the buffer size equal to the sample count.
        wavt::write_file("dat/voice/" + name + ".wav", wavt::wav(1, 44100, 8, wavt::bytes(size_t(samples), 0x80)));
    }
    // Tells which clip is on the voice channel by its buffer size in bytes; 0 means that nothing
    // is playing.
    static int playing_size()
    {
        CDsBuffer* b = sound_channel_buffer(VOICE_CH);
        if (!b || !sound_is_playing(VOICE_CH)) return 0;
        DsBufferCaps caps;
        b->GetCaps(&caps);
        return int(caps.dwBufferBytes);
    }
    void enter()
    {
        key_down(VK_RETURN);
        key_up(VK_RETURN);
    }
};

spr* top_text()
{
    auto texts = sprites_of(STR);
    return texts.empty() ? nullptr : texts.back();
}

}  // namespace

TEST_F(Voiced, InvalidNarrationNumbersOpenNothing)
{
    // Both numbers are refused before a box opens, even with a text given, so no input is posted
    // and the sprite count must be unchanged.
    EXPECT_EQ(na_msg(71, nullptr), 0);
    EXPECT_EQ(na_msg(-1, "x"), 0);
    EXPECT_EQ(dir.log(), "!na_msg: 無効なナレーション番号 71\n!na_msg: 無効なナレーション番号 -1\n");
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

TEST_F(Voiced, NarrationShowsItsCaptionOrTheGivenTextAndPlaysItsClip)
{
    // Narration 4 plays T1_05. 2000 samples last only about 45 ms, so the callback has to look
    // soon after the box opens.
    clip("T1_05", 2000);
    std::string shown;
    int size = 0, priority = 0;
    uitest::g_on_user = [&](WPARAM) {
        shown = top_text() && top_text()->get_text() ? top_text()->get_text() : "";
        priority = top_text() ? top_text()->priority : 0;
        size = playing_size();
        enter();
    };
    post(WM_USER, 0, 0);
    EXPECT_EQ(na_msg(4, nullptr), 1);
    EXPECT_EQ(shown, "航空機がありません");
    EXPECT_EQ(priority, MSG_PRIORITY + 3);
    EXPECT_EQ(size, 2000);

    // A given text replaces the caption, but the clip still follows the number.
    post(WM_USER, 0, 0);
    EXPECT_EQ(na_msg(4, "第一航空艦隊に航空機がありません"), 1);
    EXPECT_EQ(shown, "第一航空艦隊に航空機がありません");
    EXPECT_EQ(size, 2000);
    // The state can still be read after the box has closed.
    EXPECT_EQ(na_msg_state().no, 4);
    EXPECT_STREQ(na_msg_state().clip, "T1_05");
    EXPECT_EQ(dir.log(), "");
}

TEST_F(Voiced, MissingClipIsLoggedAndTheCaptionStillShows)
{
    std::string shown;
    uitest::g_on_user = [&](WPARAM) {
        shown = top_text() && top_text()->get_text() ? top_text()->get_text() : "";
        enter();
    };
    post(WM_USER, 0, 0);
    // No clip was written for number 8. The box must open all the same, and the failure is only
    // logged.
    EXPECT_EQ(na_msg(8, nullptr), 1);
    EXPECT_EQ(shown, "　退却します　");
    EXPECT_NE(dir.log().find("!voice_play: [voice/T1_09.wav] not played\n"), std::string::npos) << dir.log();
}

TEST_F(Voiced, NewsPlaysHeadlinePlaceAndPhraseEachAfterTheLastHasEnded)
{
    game g(0);
    // About 100 ms each, told apart by their sizes.
    clip("Z_01", 4410);
    clip("P_005", 4420);
    clip("Z_04", 4430);
    const std::string text = std::string(news_head(0)) + "ラバウル" + news_phrase(4);
    std::vector<int> seen;
    std::vector<DWORD> started;
    std::string shown;
    // Caps the polling at 2000 rounds, so a clip that never starts fails the checks below instead
    // of hanging the test.
    int rounds = 0;
    uitest::g_on_user = [&](WPARAM) {
        if (shown.empty() && top_text() && top_text()->get_text()) shown = top_text()->get_text();
        const int now = playing_size();
        // A clip is seen by many polls in a row and is recorded only when the size changes. This
        // works because the three sizes differ.
        if (now && (seen.empty() || seen.back() != now)) {
            seen.push_back(now);
            started.push_back(timeGetTime());
        }
        // Three clips seen and the channel silent: the last one has played to its end.
        const bool done = seen.size() == 3 && now == 0;
        if (done || ++rounds > 2000) {
            enter();
            return;
        }
        // The callback keeps itself going: it queues a tick, lets a millisecond of real playback
        // pass and posts the next WM_USER behind the tick.
        ticks(1);
        Sleep(1);
        post(WM_USER, 0, 0);
    };
    post(WM_USER, 0, 0);
    // The last three arguments are the army, the place and the phrase, here giving Z_01, P_005 and
    // Z_04.
    EXPECT_EQ(snd_msg_open(text.c_str(), 0, 0, 5, 4), 1);
    EXPECT_EQ(shown, "大本営発表、我が軍は、ラバウルを占領した。");
    EXPECT_EQ(seen, (std::vector<int>{4410, 4420, 4430}));
    ASSERT_EQ(started.size(), 3u);
    // The clips last about 100 ms. 60 leaves room for timing jitter, while clips started together
    // would be only a few milliseconds apart.
    EXPECT_GE(started[1] - started[0], 60u);
    EXPECT_GE(started[2] - started[1], 60u);
    EXPECT_EQ(dir.log(), "snd_msg: 0 Z_01\n");
}

TEST_F(Voiced, NewsWithoutAPlaceSkipsItsClipAndGoesOnSilentlyWithoutFiles)
{
    game g(0);
    uitest::g_on_user = [&](WPARAM) { enter(); };
    // The ticks are queued ahead of WM_USER, so the box can work through its clips before the
    // callback posts Enter.
    ticks(6);
    post(WM_USER, 0, 0);
    const std::string text = std::string(news_head(4)) + "某所" + news_phrase(7);
    EXPECT_EQ(snd_msg_open(text.c_str(), 0, 4, 205, 7), 1);
    // Place 205 leaves no line at all, while the headline and phrase clips are each reported as
    // not loaded and not played. The 1 after snd_msg is the enemy kind of army 4.
    EXPECT_EQ(dir.log(),
              "snd_msg: 1 Z_06\n!wavload [voice/Z_06.wav] not loaded!\n!voice_play: [voice/Z_06.wav] not played\n"
              "!wavload [voice/Z_07.wav] not loaded!\n!voice_play: [voice/Z_07.wav] not played\n");
}
