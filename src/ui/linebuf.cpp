/*
 * Edits one line of Shift-JIS text in a fixed buffer. on_key and on_char turn input into the
 * cursor moves and edits, which all build on left, right, insert and del. These keep the text
 * NUL-terminated and step over a double-byte character as a whole.
 */
#include "ui/linebuf.h"

#include <cstring>

#include "platform/win.h"
#include "ui/strlist.h"
#include "platform/sjis.h"

// A capacity below 1 is raised to 1, so there is room for the NUL even then.
linebuf::linebuf(const char* src, int cap) : capacity(cap < 1 ? 1 : cap)
{
    text = new char[size_t(capacity)]();
    int n = 0;
    if (src)
        while (n < capacity - 1 && src[n]) ++n;
    std::memcpy(text, src ? src : "", size_t(n));
    text[n] = 0;
    // A lead byte cut from its trail byte would show as garbage.
    if (n > 0 && sjis_pos_kind(n - 1, text) == 0 && sjis_is_lead_wide(uint8_t(text[n - 1]))) text[--n] = 0;
    length = cursor = n;
}

linebuf::~linebuf() { delete[] text; }

int linebuf::kind_at(int pos) const { return sjis_pos_kind(pos > length ? length : pos, text); }

bool linebuf::left()
{
    if (cursor == 0) return false;
    --cursor;
    // Landing on a trail byte means one more step back. With a single-byte character followed by a
    // double-byte one, the cursor goes from 3 to 2, a trail byte, and then to 1.
    if (cursor > 0 && kind_at(cursor) == 2) --cursor;
    return true;
}

bool linebuf::right()
{
    if (cursor >= length) return false;
    ++cursor;
    if (cursor < length && kind_at(cursor) == 2) ++cursor;
    return true;
}

bool linebuf::home()
{
    bool changed = false;
    while (left()) changed = true;
    return changed;
}

bool linebuf::end()
{
    bool changed = false;
    while (right()) changed = true;
    return changed;
}

bool linebuf::insert(int code)
{
    const int size = code >= 256 ? 2 : 1;
    // With capacity 8 and length 6 a single byte still fits, but a double-byte character would
    // need 9 bytes with the NUL and is refused.
    if (length >= capacity - size) return false;
    // The + 1 carries the NUL along with the tail.
    std::memmove(text + cursor + size, text + cursor, size_t(length - cursor + 1));
    if (size == 2) {
        text[cursor] = char(uint8_t(code >> 8));
        text[cursor + 1] = char(uint8_t(code));
    } else {
        text[cursor] = char(uint8_t(code));
    }
    cursor += size;
    length += size;
    return true;
}

bool linebuf::del()
{
    if (cursor >= length) return false;
    const int size = (kind_at(cursor) == 1 && cursor + 1 < length) ? 2 : 1;
    std::memmove(text + cursor, text + cursor + size, size_t(length - cursor - size + 1));
    length -= size;
    return true;
}

bool linebuf::backspace()
{
    if (cursor == 0) return false;
    // Stepping left first puts the cursor on the start of the character, so del removes both bytes
    // of a double one.
    left();
    return del();
}

// Deletes from the cursor to the end of the line; the text before it stays.
bool linebuf::kill()
{
    bool changed = false;
    while (del()) changed = true;
    return changed;
}

void linebuf::on_key(int vk)
{
    switch (vk) {
    case VK_END: end(); break;
    case VK_HOME: home(); break;
    case VK_LEFT: left(); break;
    case VK_RIGHT: right(); break;
    case VK_DELETE: del(); break;
    default: break;
    }
}

void linebuf::on_char(int code)
{
    // The byte after a lead is joined to it whatever its value: 0x82 and then 0xA0 give 0x82A0. It
    // must come before the switch, or a trail byte would be taken as a character of its own.
    if (pending_lead) {
        code = pending_lead * 256 + (code & 0xFF);
        pending_lead = 0;
    } else if (code < 256 && sjis_is_lead_wide(unsigned(code))) {
        pending_lead = code;
        return;
    }
    switch (code) {
    case 1: home(); break;       // Ctrl+A
    case 2: left(); break;       // Ctrl+B
    case 4: del(); break;        // Ctrl+D
    case 5: end(); break;        // Ctrl+E
    case 6: right(); break;      // Ctrl+F
    case 8: backspace(); break;  // Backspace
    case 11: kill(); break;      // Ctrl+K
    case 13: end(); break;       // Enter
    default:
        if (code >= 32) insert(code);
        break;
    }
}
