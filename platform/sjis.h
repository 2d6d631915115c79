// Shift-JIS (CP932) text for the outside world, which speaks UTF-8.
#pragma once

#include <string>

// Bytes that do not convert become "?".
std::string win_sjis_to_utf8(const char* sjis);
// UTF-8 text as Shift-JIS (CP932); characters without a Shift-JIS form are dropped.
std::string win_utf8_to_sjis(const char* utf8);
