// Voiced news and narration: popups in the style of a radio bulletin. The news popup reads a
// landing or occupation with a sequence of recorded clips (headline, place, phrase), each started
// when sound channel 1 has fallen silent; the narration popup shows one of 71 fixed notices with
// its clip. Clip "X" is the file "voice/X.wav" under the data root; a clip that cannot be played
// is logged and the popup goes on silently.
#pragma once

#include "ui/spr.h"

constexpr int NA_MSG_N = 71;
constexpr int NEWS_PHRASE_N = 10;
constexpr int VOICE_CH = 1;

// Relation of an army to the player: 0 own country, 1 enemy, 2 allied.
int army_kind(int army);
// The headline opening for the player's side and the army's relation.
const char* news_head(int army);
// Null for the empty and unknown indexes.
const char* news_phrase(int index);
// The clip of a headline (by player side and relation) and of a phrase (null for none).
const char* news_head_clip(int side, int relation);
const char* news_phrase_clip(int index);

// Shows the news text (headline + base name + phrase, composed by the caller) and reads it out.
// The text must stay valid while the popup is open. Returns the popup's result.
int snd_msg_open(const char* text, int value, int army, int bs_no, int phrase);
int snd_msg(spr* s, int event);
// The news being shown (or last shown): its text and phrase.
const char* snd_msg_text();
int snd_msg_phrase();

// Narration 0-70 with its caption, or text in its place when not null; an unknown number is
// logged and shows nothing (0).
int na_msg(int no, const char* text);
int na_msg_cb(spr* s, int event);
// The table: clip "T1_01" .. "T1_71" and the caption of narration no (null outside 0-70).
const char* na_clip(int no);
const char* na_caption(int no);

// The narration being shown (or last shown): its number, clip and caption.
struct na_state {
    int no = -1;
    const char* clip = nullptr;
    const char* caption = nullptr;
};
const na_state& na_msg_state();

// Starts clip on the voice channel: 1 when it plays; 0, with a log line, when it cannot.
int voice_play(const char* clip);
