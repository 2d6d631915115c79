/*
 * Plays the game's music on channel 0 and numbered effects on the channels given in a fixed table.
 * The music calls lead into one another: set_music_on stores the switch and calls set_game_bgm,
 * which picks the track and calls bgm_play, where the switch is tested. Effects run on counters:
 * se_play counts starts against a limit, se_update adds repeats once a channel is silent, and a
 * used-up effect stays silent until se_reset.
 */
#include "data/sound_pool.h"

#include <cstdio>

#include "engine/dlog.h"
#include "platform/win.h"
#include "engine/datapath.h"
#include "gmdata.h"
#include "engine/sound.h"

namespace {

const char* const kTracks[BGM_TRACK_N] = {
    "bgm/qmjp01.wav", "bgm/qmjp02.wav", "bgm/qmjp03.wav",
    "bgm/qmus01.wav", "bgm/qmus02.wav", "bgm/qmus03.wav",
};

// channel, start limit, repeats
se_entry g_se[SE_N] = {
    {1, 1, 5, 0, 0},  {1, 1, 5, 0, 0},  {1, 1, 5, 0, 0},  {1, 1, 0, 0, 0},  {1, 1, 3, 0, 0},   // 0-4
    {1, 1, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {2, 5, 0, 0, 0},   // 5-9
    {2, 5, 0, 0, 0},  {3, 5, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {2, 1, 0, 0, 0},   // 10-14
    {3, 3, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {4, 1, 0, 0, 0},   // 15-19
    {2, 5, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 25, 0, 0, 0}, {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},   // 20-24
    {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {3, 3, 0, 0, 0},   // 25-29
    {4, 1, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},   // 30-34
    {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {1, 0, 0, 0, 0},   // 35-39
    {3, 5, 0, 0, 0},  {4, 5, 0, 0, 0},  {2, 5, 0, 0, 0},  {2, 5, 0, 0, 0},  {3, 1, 0, 0, 0},   // 40-44
};

void se_file(int n, char* out, size_t size) { std::snprintf(out, size, "se/qm5_%02d.wav", n); }

}  // namespace

const char* bgm_track_path(int n) { return n >= 0 && n < BGM_TRACK_N ? kTracks[n] : nullptr; }

void bgm_play(const char* path)
{
    // Stopping comes before the tests, so a null path or a switched-off game leaves the channel
    // silent.
    sound_stop(0);
    if (!path || (gm && !gm->h.bgm_on)) return;
    sound_set_volume(0, BGM_VOLUME);
    if (!sound_play(0, path, 1)) LogPrintf("!bgm_play: sound_play [%s] error!\n", path);
}

int set_game_bgm(int n)
{
    if (!gm) {
        sound_stop(0);
        return -1;
    }
    const int prev = gm->h.bgmno;
    // A negative n keeps the stored track and plays it again, which is what set_music_on relies
    // on.
    if (n >= 0) gm->h.bgmno = n;
    if (gm->h.bgmno < 0 || gm->h.bgmno >= BGM_TRACK_N) {
        LogPrintf("!set_game_bgm gm->bgmno %d!\n", gm->h.bgmno);
        sound_stop(0);
    } else {
        bgm_play(kTracks[gm->h.bgmno]);
    }
    return prev;
}

int set_music_on(int on)
{
    if (!gm) {
        sound_stop(0);
        return -1;
    }
    const int prev = gm->h.bgm_on;
    if (on >= 0) {
        gm->h.bgm_on = on;
        // Switching off takes this way too: bgm_play stops the channel, then sees the switch and
        // returns.
        set_game_bgm(-1);
    }
    return prev;
}

int se_play(int n)
{
    if (n < 0) return 0;
    if (n >= SE_N) {
        LogPrintf("!se_play %d!\n", n);
        return 0;
    }
    se_entry& e = g_se[n];
    // Limit 0 fails at once because count starts at 0; limit 5 allows five starts. The start is
    // counted before sound_play, so one that fails uses up a start as well.
    if (e.count >= e.limit) return 0;
    ++e.count;
    char path[32];
    se_file(n, path, sizeof path);
    return sound_play(e.ch, path, 1);
}

void se_update()
{
    for (int n = 0; n < SE_N; ++n) {
        se_entry& e = g_se[n];
        // Effects not started since the last reset are passed over, as are those whose channel is
        // still busy, perhaps with another effect that shares it.
        if (e.count <= 0 || sound_is_playing(e.ch)) continue;
        // Effect 0, with one start and 5 repeats, can sound six times in all. A new start does not
        // renew the repeats.
        if (e.repeats > 0 && e.repeat_count < e.repeats) {
            char path[32];
            se_file(n, path, sizeof path);
            sound_play(e.ch, path, 1);
            ++e.repeat_count;
        }
    }
}

void se_reset()
{
    // Several entries share a channel, so it may be stopped more than once. No entry uses channel
    // 0, so the music plays on.
    for (se_entry& e : g_se) {
        e.count = 0;
        e.repeat_count = 0;
        sound_stop(e.ch);
    }
}

// A number out of range gives entry 0, so the reference is valid for any n.
const se_entry& se_table_entry(int n) { return g_se[n >= 0 && n < SE_N ? n : 0]; }
