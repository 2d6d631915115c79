// Calendar date of the game: day numbers from 1900-01-01, Japanese eras, date texts.
#pragma once

#include <cstddef>
#include <string>

struct gmdata;

struct era_ent {
    int first_days;  // day number of the first day; 2147483647 ends the table
    int year;
    int month;
    int day;
    const char* name;  // null ends the table
};

// The era table, ending with the entry {2147483647, ..., null}.
extern const era_ent era_tbl[];

class DT {
public:
    int year = 1900;
    int month = 1;
    int day = 1;
    const char* era = nullptr;
    int era_year = 0;

    DT();
    // A year below 1900 counts from 1900 (41 is 1941); the date is then normalised.
    DT(int year, int month, int day);

    void set_days(int days);
    int get_days() const;
    // Start date of the scenario plus half a day for every phase since its start.
    void set_turn(const gmdata* g, int turn, int phase);

    // Styles: 0 western digits, 1 era with western digits, 2 era in kanji digits (read right to
    // left up to the end of the war). Writes at most size bytes, always terminated; returns the
    // length written (0 for an unknown style).
    int get_str(char* buf, std::size_t size, int style) const;
    template <std::size_t N>
    int get_str(char (&buf)[N], int style) const { return get_str(buf, N, style); }
};

// The decimal digits of a number as kanji digits (two bytes each).
std::string kanji_num_str(int number);
// Reverses a text of two-byte characters in place, two bytes at a time.
void sjis_reverse(char* text);
