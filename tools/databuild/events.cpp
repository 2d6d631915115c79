// Event files: turn events, occupation requests, diplomatic missions and dated news.
#include <cstring>

#include "build.h"

namespace databuild {

namespace {

// Copies byte by byte, so at needs no alignment. Only the low 16 bits are kept: -1 and 0xFFFF
// store the same word.
void put16(std::vector<uint8_t>& b, size_t at, long v) {
    uint16_t u = uint16_t(v);
    std::memcpy(b.data() + at, &u, 2);
}

long scenario_of(const row& r) {
    if (r.str("scn") == "all") return 255;  // above 21: every scenario
    return r.num("scn", 0, 21);
}

// The seven signed technology changes "a,b,c,d,e,f,g" or "-".
void changes(const row& r, std::vector<uint8_t>& b, size_t at) {
    // The file buffer starts zeroed, so a row without changes leaves seven zero words.
    if (r.is_default("tech")) return;
    auto v = r.list("tech");
    if (v.size() != 7) r.fail("tech: seven changes, one per technology");
    for (int i = 0; i < 7; i++) {
        char* end = nullptr;
        long x = std::strtol(v[i].c_str(), &end, 10);
        // A nonzero *end means that characters were left after the number, as in "5x".
        if (*end || x < -999 || x > 999) r.fail("tech: '" + v[i] + "' is not a change of -999 to 999");
        put16(b, at + 10 + 2 * i, x);
    }
}

// The turns first to last an event may fire in, its chance per turn and how often it may fire.
void turn_window(const row& r, std::vector<uint8_t>& b, size_t at) {
    int first = r.turn("first"), last = r.turn("last");
    // Equal turns pass and give a window of one turn.
    if (last < first) r.fail("the window ends before it begins");
    put16(b, at + 2, first);
    put16(b, at + 4, last);
    put16(b, at + 6, r.num("prob", 1, 100));
    put16(b, at + 8, r.num("max", 0, 999));
}

// The three kinds share one record layout: scenario at 0, window, chance and count at 2 to 8,
// technology changes at 10 to 22, text at 24 to 279, and at 280 a word whose meaning depends on
// kind.
std::vector<uint8_t> event_file(const dataset& ds, const char* name, int kind) {
    table t = ds.load(name);
    // The limit is one below EVENT_REC_N because the end marker needs a record of its own.
    if (int(t.rows.size()) >= EVENT_REC_N) throw build_error(t.file(), 0, "more than 999 events");
    std::vector<uint8_t> b(size_t(EVENT_REC_N) * EVENT_REC_SIZE, 0);
    size_t i = 0;
    for (const row& r : t.rows) {
        size_t at = i++ * EVENT_REC_SIZE;
        put16(b, at + 0, scenario_of(r));
        put_sjis(r, r.str("text"), reinterpret_cast<char*>(b.data() + at + 24), 256, "text");
        if (kind == 0) {  // turn event
            turn_window(r, b, at);
            put16(b, at + 280, r.num("every", 1, 999));
            changes(r, b, at);
        } else if (kind == 1) {  // occupation request
            int issue = r.turn("issue"), deadline = r.turn("deadline");
            if (deadline <= issue) r.fail("the deadline must come after the issue turn");
            put16(b, at + 2, issue);
            put16(b, at + 4, deadline);
            // Fixed values in the chance and count words that turn_window fills for the other
            // kinds: 100 percent, once.
            put16(b, at + 6, 100);
            put16(b, at + 8, 1);
            put16(b, at + 280, ds.base_no(r, "target"));
            changes(r, b, at);
            // Reads the stored changes back and adds up the gains alone, so "-" or a list of pure
            // losses is refused, while 2 and -5 together pass with a sum of 2.
            long sum = 0;
            for (int k = 0; k < 7; k++) {
                int16_t c;
                std::memcpy(&c, b.data() + at + 10 + 2 * k, 2);
                if (c > 0) sum += c;
            }
            if (!sum) r.fail("a request rewards success with a technology");
        } else {  // diplomatic mission
            turn_window(r, b, at);
            put16(b, at + 280, r.num("techno", 0, 6));
        }
    }
    // The scenario word 0xFFFF ends the list. It lies outside the values scenario_of returns, 0 to
    // 21 and 255.
    put16(b, i * EVENT_REC_SIZE, 0xFFFF);
    return b;
}

}  // namespace

void build_events(dataset& ds) {
    ds.turn_ev = event_file(ds, "turn_events.txt", 0);
    ds.occupy_ev = event_file(ds, "occupy_events.txt", 1);
    ds.diplo_ev = event_file(ds, "diplo_events.txt", 2);

    table t = ds.load("date_events.txt");
    if (int(t.rows.size()) >= EVENT_REC_N) throw build_error(t.file(), 0, "more than 999 events");
    ds.date_ev.assign(size_t(EVENT_REC_N) * DATE_EVENT_REC_SIZE, 0);
    size_t i = 0;
    for (const row& r : t.rows) {
        size_t at = i++ * DATE_EVENT_REC_SIZE;
        put16(ds.date_ev, at, scenario_of(r));
        bool ok;
        ymd d = parse_date(r.str("date"), &ok);
        if (!ok) r.fail("date: not a date YYYY-MM-DD");
        // The year is kept in one byte as an offset from 1925, so 1941 is stored as 16 and 2052 is
        // the last year accepted.
        if (d.y - 1925 > 127) r.fail("date: too late");
        ds.date_ev[at + 2] = uint8_t(d.y - 1925);
        ds.date_ev[at + 3] = uint8_t(d.m);
        ds.date_ev[at + 4] = uint8_t(d.d);
        // The game record keeps 300 bytes of the text.
        put_sjis(r, r.str("text"), reinterpret_cast<char*>(ds.date_ev.data() + at + 6), 301, "text");
    }
    // The end marker sits in the year byte here, not in the scenario word as in the other event
    // files. The row limit above keeps a record free for it.
    ds.date_ev[i * DATE_EVENT_REC_SIZE + 2] = 255;
}

}  // namespace databuild
