// Aircraft development, the technology levels, and the intelligence reports of the news log.
#pragma once

struct ac_dev;
struct acplant;

constexpr int ACDEV_POOL_N = 31;     // development pools 0-30
constexpr int NEWS_LOG_N = 5;        // lines of the news log
constexpr int NEWS_LOG_LEN = 60;     // bytes of a line
constexpr unsigned ACTYPE_DEVELOPED = 0x80;   // mark of a developed type in the aircraft type's byte 3

// The plant points of the makers' development lines: one twentieth of each line's output, by pool.
void acdev_calc_pt(int* pools, const acplant* makers, int count);
// Each record with a pool is granted its request, or what is left in the pool, in record order.
void acdev_set_pt(ac_dev* recs, int count, const acplant* makers, int maker_n);
void acdev_set_pt_jnavy();
void acdev_set_pt_jarmy();
// One turn of progress of the records; a completed type enables it in the maker.
void acdev_progress(ac_dev* recs, int count, acplant* maker, int side, int nation);
// The development step of a new turn.
void acdev_proc();
// An intelligence report of a computer nation: kind 0 an aircraft type, kind 1 a ship.
void af_diplo(int kind, int no, int nation);
// Appends a line to the news log (the oldest line gives way when it is full).
void news_log_add(const char* text);
// Line i of the news log (60 bytes, not terminated).
char* news_log_line(int i);
// The technology step of a new turn.
void tec_proc();
