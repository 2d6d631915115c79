// Music on sound channel 0 and the battle's pool of numbered sound effects.
#pragma once

constexpr float BGM_VOLUME = 0.3f;
constexpr int BGM_TRACK_N = 6;  // three tracks for each side
constexpr int SE_N = 45;

struct se_entry {
    int ch;            // sound channel
    int limit;         // starts allowed until the next reset; 0 never sounds
    int repeats;       // extra plays when the channel falls silent
    int count;         // starts since the last reset
    int repeat_count;  // extra plays since the last reset
};

// The game track files, "bgm/qmjp01.wav" to "bgm/qmus03.wav".
const char* bgm_track_path(int n);
// Stops channel 0; with a path, and music on (or no game), plays it looping at BGM_VOLUME.
void bgm_play(const char* path);
// n >= 0 sets the game's track; plays the track. The previous track, or -1 without a game.
int set_game_bgm(int n);
// on >= 0 sets the music switch and plays the current track again. The previous switch.
int set_music_on(int on);

// 1 when the effect started.
int se_play(int n);
// Replays effects whose channel has fallen silent, as often as their repeats allow.
void se_update();
// Counters to 0 and every effect channel stopped.
void se_reset();
const se_entry& se_table_entry(int n);
