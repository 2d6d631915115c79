#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// Converts the whole text through `cd` (reset first); `skip_bad` steps past input that has no
// form in the target and may mark it in the output.
template <typename SkipBad>
std::string convert(iconv_t cd, const char* text, SkipBad skip_bad)
{
    std::string out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t in_left = std::strlen(text);
    char buf[512];
    while (in_left > 0) {
        char* o = buf;
        size_t o_left = sizeof buf;
        size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        out.append(buf, o - buf);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) skip_bad(out, in, in_left);
    }
    return out;
}

}  // namespace

std::string win_sjis_to_utf8(const char* sjis)
{
    static std::mutex lock;
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    if (!sjis) return {};
    std::lock_guard guard(lock);
    if (cd == reinterpret_cast<iconv_t>(-1)) return sjis;
    return convert(cd, sjis, [](std::string& out, char*& in, size_t& in_left) {
        out += '?';
        ++in;
        --in_left;
    });
}

std::string win_utf8_to_sjis(const char* utf8)
{
    static std::mutex lock;
    static iconv_t cd = iconv_open("CP932", "UTF-8");
    if (!utf8) return {};
    std::lock_guard guard(lock);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    return convert(cd, utf8, [](std::string&, char*& in, size_t& in_left) {
        // Skip the whole UTF-8 sequence that has no Shift-JIS form (or is broken).
        do {
            ++in;
            --in_left;
        } while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    });
}

int sjis_whole_len(const char* text, int len)
{
    int i = 0;
    while (i < len) {
        if (sjis_is_lead(static_cast<unsigned char>(text[i]))) {
            if (i + 1 >= len) break;
            i += 2;
        } else {
            ++i;
        }
    }
    return i < len ? i : len;
}
