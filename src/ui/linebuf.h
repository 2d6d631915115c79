// A one-line edit buffer that knows double-byte Shift-JIS characters: the cursor never stands
// inside one, and a character that would not fit (with the NUL) is refused.
#pragma once

#include <cstdint>

struct linebuf {
    char* text = nullptr;   // capacity bytes, NUL-terminated, owned
    int32_t capacity = 0;   // bytes of text including the NUL
    int32_t cursor = 0;     // byte position, 0..length, never on a trail byte
    int32_t length = 0;
    int32_t pending_lead = 0;  // a lead byte that came as a character, waiting for its trail

    // A copy of text, cut to what fits capacity (never leaving half a character at the end);
    // the cursor stands at its end.
    linebuf(const char* text, int capacity);
    ~linebuf();
    linebuf(const linebuf&) = delete;
    linebuf& operator=(const linebuf&) = delete;

    // Each returns whether anything changed.
    bool left();
    bool right();
    bool home();
    bool end();
    // A code of 256 or more is a double-byte character (lead in the high byte).
    bool insert(int code);
    bool del();
    bool backspace();
    bool kill();

    // Key-down: End, Home, Left, Right and Delete.
    void on_key(int vk);
    // Character messages: lead and trail bytes, Ctrl-letter codes and printable characters.
    void on_char(int code);

    // 0 single-byte character, 1 lead byte, 2 trail byte; positions past the end count as the end.
    int kind_at(int pos) const;
};

