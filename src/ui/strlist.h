// Texts kept as lists of lines, broken to a pixel width in the sprite fonts without splitting a
// Shift-JIS character or starting a line with closing punctuation.
#pragma once

#include <cstdint>

struct spr;
struct panel;
struct SLIDER;

struct strlist {
    int32_t count = 0;
    char** lines = nullptr;  // count heap strings, each NUL-terminated

    strlist() = default;
    strlist(const strlist&) = delete;
    strlist& operator=(const strlist&) = delete;
    ~strlist() { clear(); }

    void clear();
    // A copy of the len bytes at src, NUL-terminated, becomes line index.
    void insert(int index, const char* src, int len);
    void append(const char* src, int len);
    // Frees line index and closes the gap.
    void remove(int index);
    // Appends the pieces between line feeds, the last one even when empty; null adds nothing.
    int split(const char* text);
    // Lines index .. index + n - 1 that exist, joined by line feeds; a heap string (free with
    // delete[]), or null when none exists there.
    char* join(int index, int n) const;
    // Breaks text to width pixels in sprite font `font`; with nostart, one closing mark after a
    // cut stays on its line. Stores the number of breaks in wraps_out when given.
    int wrap(int font, int width, const char* text, bool nostart, int* wraps_out);
};

void strlist_delete(strlist** holder);

// Kind of the byte at pos walking from the start: 0 single byte (also at or past the end, or a
// lead byte before the NUL), 1 lead byte, 2 trail byte.
int sjis_pos_kind(int pos, const char* str);
// Longest prefix of the first len bytes, cut between characters, at most width pixels wide;
// 0 when not even one character fits.
int text_fit(int font, int width, const char* str, int len);
// Byte length of the closing mark the text begins with, or 0.
int nostart_len(const char* str);

// Width in pixels of the first len bytes of s in sprite font `font`. The sprite fonts measure
// by default; tests put a fixed metric in their place (null restores the default).
using text_width_fn = int (*)(int font, const char* s, int len);
text_width_fn set_text_width_fn(text_width_fn fn);
int text_width(int font, const char* s, int len);

// Lays text out on a text sprite showing `visible` lines of width x height: wraps it and, when
// it does not fit, narrows the sprite by 16 pixels and puts a slider bound to *first_line at its
// right edge. The caller shows strlist::join(*first_line, visible) and passes its events to the
// slider.
void textlist_setup(spr* sprite, strlist** list_holder, SLIDER** slider_holder, panel* pnl, const char* text,
                    int font, int* first_line, int visible, int width, int height);
