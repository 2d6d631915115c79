#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

std::string win_sjis_to_utf8(const char* sjis)
{
    static std::mutex lock;
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out;
    if (!sjis) return out;
    std::lock_guard guard(lock);
    if (cd == reinterpret_cast<iconv_t>(-1)) return sjis;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(sjis);
    size_t in_left = std::strlen(sjis);
    char buf[512];
    while (in_left > 0) {
        char* o = buf;
        size_t o_left = sizeof buf;
        size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        out.append(buf, o - buf);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';
            ++in;
            --in_left;
        }
    }
    return out;
}

std::string win_utf8_to_sjis(const char* utf8)
{
    static std::mutex lock;
    static iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string out;
    if (!utf8) return out;
    std::lock_guard guard(lock);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8);
    size_t in_left = std::strlen(utf8);
    char buf[512];
    while (in_left > 0) {
        char* o = buf;
        size_t o_left = sizeof buf;
        size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        out.append(buf, o - buf);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // Skip the whole UTF-8 sequence that has no Shift-JIS form (or is broken).
            do {
                ++in;
                --in_left;
            } while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }
    return out;
}
