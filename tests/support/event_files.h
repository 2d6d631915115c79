// Event files written for one test: a scratch folder of their own under the data root (removed
// at exit), records built in memory, and the event tables pointed there and reset.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/scn_event.h"

namespace event_files {

inline std::string dir_name() { return "_ev_" + std::to_string(::getpid()); }
inline std::string dir_path() { return "dat/" + dir_name(); }

inline void cleanup()
{
    std::error_code ec;
    std::filesystem::remove_all(dir_path(), ec);
    event_set_dir(nullptr);
}

// Points the event tables at an empty scratch folder and resets them.
inline void use_scratch()
{
    static bool armed = false;
    if (!armed) {
        armed = true;
        std::atexit(cleanup);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_path(), ec);
    std::filesystem::create_directories(dir_path());
    event_set_dir(dir_name().c_str());
    scn_events_clear();
}

inline event_rec rec(int scn, int first, int last, int prob, int max, int val, const char* text,
                     std::initializer_list<int> tec = {})
{
    event_rec r{};
    r.scn = uint16_t(scn);
    r.first = uint16_t(first);
    r.last = uint16_t(last);
    r.prob = uint16_t(prob);
    r.max = uint16_t(max);
    r.val = uint16_t(val);
    int i = 0;
    for (int t : tec) r.tec[i++] = int16_t(t);
    std::strncpy(r.text, text, sizeof r.text - 1);
    return r;
}

inline date_event_rec date(int scn, int year, int month, int day, const char* text)
{
    date_event_rec r{};
    r.scn = uint16_t(scn);
    r.year = uint8_t(year);
    r.month = uint8_t(month);
    r.day = uint8_t(day);
    std::strncpy(r.text, text, sizeof r.text - 1);
    return r;
}

// Writes the records as the named file; marker adds the end record; bytes > 0 cuts the file.
template <typename Rec>
inline void write(const char* name, const std::vector<Rec>& recs, bool marker = true, long bytes = -1)
{
    std::vector<unsigned char> b(recs.size() * sizeof(Rec));
    if (!recs.empty()) std::memcpy(b.data(), recs.data(), b.size());
    if (marker) {
        Rec end{};
        if constexpr (sizeof(Rec) == sizeof(event_rec)) end.scn = EVENT_END;
        else end.year = 255;
        const auto* p = reinterpret_cast<const unsigned char*>(&end);
        b.insert(b.end(), p, p + sizeof end);
    }
    if (bytes >= 0) b.resize(size_t(bytes));
    std::ofstream f(dir_path() + "/" + name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline void turn_events(const std::vector<event_rec>& r, bool marker = true, long bytes = -1)
{
    write("turnEvent00_t.dat", r, marker, bytes);
}
inline void occupy_events(const std::vector<event_rec>& r) { write("occupyEvent00_t.dat", r); }
inline void diplo_events(const std::vector<event_rec>& r) { write("diploEvent00_t.dat", r); }
inline void date_events(const std::vector<date_event_rec>& r) { write("dateEvent00.dat", r); }

}  // namespace event_files
