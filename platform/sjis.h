// Shift-JIS (CP932) text for the outside world, which speaks UTF-8.
#pragma once

#include <string>

// Bytes that do not convert become "?".
std::string win_sjis_to_utf8(const char* sjis);
