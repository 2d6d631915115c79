/*
 * Converts between calendar dates and day numbers, with 1900-01-01 as day 0, and writes dates as
 * text. set_days fills all fields of a DT, era included; the constructor and set_turn both end in
 * it, which is how an out-of-range date becomes a real one. get_days reads year, month and day
 * alone, while get_str relies on the era fields left by set_days.
 */
#include "data/dt.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/dlog.h"
#include "gmdata.h"
#include "platform/sjis.h"

const era_ent era_tbl[] = {
    {0, 1868, 1, 1, "明治"},
    {4593, 1912, 7, 30, "大正"},
    {9854, 1926, 12, 25, "昭和"},
    {32514, 1989, 1, 8, "平成"},
    {2147483647, 0, 0, 0, nullptr},
};

namespace {

constexpr int k_month_len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Last day of the kanji style read right to left: 1945-08-14.
constexpr int k_reverse_last_day = 16661;

// Drops a two-byte character cut in half at the end of a text.
int cut_whole(char* buf, int len)
{
    const int i = sjis_whole_len(buf, len);
    buf[i] = '\0';
    return i;
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int year_len(int y) { return is_leap(y) ? 366 : 365; }
int month_len(int y, int m) { return m == 2 && is_leap(y) ? 29 : k_month_len[m - 1]; }

}  // namespace

DT::DT() { set_days(0); }

DT::DT(int y, int m, int d) : year(y), month(m), day(d)
{
    if (year < 1900) {
        LogPrintf("!DT::DT(%d,%d,%d) year %d -> %d\n", y, m, d, year, year + 1900);
        year += 1900;
    }
    set_days(get_days());
}

void DT::set_days(int n)
{
    if (n < 0) n = 0;
    // Day 4592 is still 明治, year 1912 - 1868 + 1 = 45; day 4593 begins 大正 1. The null name of the
    // last entry stops the search.
    const era_ent* e = era_tbl;
    while (e[1].name && n >= e[1].first_days) ++e;
    era = e->name;

    int y = 1900;
    while (n >= year_len(y)) {
        n -= year_len(y);
        ++y;
    }
    int m = 1;
    while (n >= month_len(y, m)) {
        n -= month_len(y, m);
        ++m;
    }
    year = y;
    month = m;
    day = n + 1;
    era_year = year - e->year + 1;
}

int DT::get_days() const
{
    // A month outside 1 to 12 carries into the year, so any date normalises.
    int y = year, m = month - 1;
    // Month 13 of 1941 becomes January 1942 and month 0 becomes December 1940; the m - 11 makes
    // the division round down for negative months.
    y += m >= 0 ? m / 12 : (m - 11) / 12;
    m = ((m % 12) + 12) % 12 + 1;
    long n = 0;
    for (int i = 1900; i < y; ++i) n += year_len(i);
    for (int i = 1; i < m; ++i) n += month_len(y, i);
    n += day - 1;
    return n < 0 ? 0 : n > 2147483647L ? 2147483647 : static_cast<int>(n);
}

void DT::set_turn(const gmdata* g, int turn, int phase)
{
    if (!g) return;
    // st_year counts from 1925, so 16 is 1941.
    const DT start(g->h.st_year + 1925, g->h.st_month, g->h.st_day);
    // Six phases of half a day make a turn of three days; the division rounds toward zero.
    const int half_days = phase + (turn - g->h.st_turn) * 6 - g->h.st_phase;
    // Two turns on, at phase 4 with start phase 1: 4 + 12 - 1 = 15 half days, so 7 days.
    set_days(start.get_days() + half_days / 2);
}

int DT::get_str(char* buf, std::size_t size, int style) const
{
    if (!buf || size == 0) return 0;
    int n = 0;
    switch (style) {
    case 0:
        n = std::snprintf(buf, size, "%4d年%2d月%2d日", year, month, day);
        break;
    case 1:
        n = std::snprintf(buf, size, "%s%2d年%2d月%2d日", era ? era : "", era_year, month, day);
        break;
    case 2:
        n = std::snprintf(buf, size, "%s%s年%s月%s日", era ? era : "", kanji_num_str(era_year).c_str(),
                          kanji_num_str(month).c_str(), kanji_num_str(day).c_str());
        // A text that was cut is not reversed, as its missing end would belong at the front.
        if (n >= 0 && static_cast<std::size_t>(n) < size && get_days() <= k_reverse_last_day) sjis_reverse(buf);
        break;
    default:
        buf[0] = '\0';
        return 0;
    }
    if (n < 0) {
        buf[0] = '\0';
        return 0;
    }
    if (static_cast<std::size_t>(n) < size) return n;
    return cut_whole(buf, static_cast<int>(size - 1));
}

std::string kanji_num_str(int number)
{
    static const char* const digits[10] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    char dec[16];
    std::snprintf(dec, sizeof dec, "%d", number);
    std::string out;
    // Works digit by digit: 16 becomes 一六.
    for (const char* p = dec; *p; ++p) {
        if (*p >= '0' && *p <= '9') out += digits[*p - '0'];
        else out += "－";
    }
    return out;
}

void sjis_reverse(char* text)
{
    if (!text) return;
    const std::size_t units = std::strlen(text) / 2;
    // The units > 0 test covers the empty text, where units - 1 wraps around. An odd last byte
    // stays in place.
    for (std::size_t i = 0, j = units - 1; units > 0 && i < j; ++i, --j) {
        std::swap(text[2 * i], text[2 * j]);
        std::swap(text[2 * i + 1], text[2 * j + 1]);
    }
}
