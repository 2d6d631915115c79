// Shift-JIS (CP932) text: its lead bytes, and the conversions for the outside world, which speaks
// UTF-8.
#pragma once

#include <string>

// Bytes that do not convert become "?".
std::string win_sjis_to_utf8(const char* sjis);
// UTF-8 text as Shift-JIS (CP932); characters without a Shift-JIS form are dropped.
std::string win_utf8_to_sjis(const char* utf8);

// A lead byte of a two-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool sjis_is_lead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// The wider rule of the line editor and the string list: 0x80-0xA0 and 0xE0-0xFF.
constexpr bool sjis_is_lead_wide(unsigned b) { return (b >= 0x80 && b <= 0xA0) || (b >= 0xE0 && b <= 0xFF); }
// The length of text[0, len) without a two-byte character cut in half at its end.
int sjis_whole_len(const char* text, int len);
