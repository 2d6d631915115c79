// Scenario events: turn events, occupation requests, dated news and diplomatic missions, read
// from their four files, with the fired counts of each event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int EVENT_N = 1000;               // records per file and counters per table
constexpr int EVENT_REC_SIZE = 282;
constexpr int DATE_EVENT_REC_SIZE = 608;
constexpr int EVENT_SCN_ALL = 21;           // a scenario word above this: every scenario
constexpr uint16_t EVENT_END = 0xFFFF;
constexpr uint16_t OCCUPY_CANCELLED = 0xFFFF;

#pragma pack(push, 1)
struct __attribute__((packed)) event_rec {
    uint16_t scn;          // 0xFFFF ends the list
    uint16_t first;        // first turn; a request's issue turn
    uint16_t last;         // last turn; a request's deadline (0: no request)
    uint16_t prob;         // per cent
    uint16_t max;          // firings, 0 no limit
    int16_t tec[7];        // changes of the seven technologies
    char text[256];        // zero-terminated Shift-JIS
    uint16_t val;          // turn interval, target base or technology index (low byte)
};

struct __attribute__((packed)) date_event_rec {
    uint16_t scn;
    uint8_t year;          // after 1925; 255 ends the list
    uint8_t month;
    uint8_t day;
    uint8_t b5;
    char text[602];
};
#pragma pack(pop)

static_assert(sizeof(event_rec) == EVENT_REC_SIZE);
static_assert(offsetof(event_rec, tec) == 10);
static_assert(offsetof(event_rec, text) == 24);
static_assert(offsetof(event_rec, val) == 280);
static_assert(sizeof(date_event_rec) == DATE_EVENT_REC_SIZE);
static_assert(offsetof(date_event_rec, text) == 6);

// Name of technology 0-6 ("" for another number).
const char* tec_name(int no);

// Folder of the event files under the data root ("event"); tests point it elsewhere.
void event_set_dir(const char* dir);

// Fired counts of the turn events (gTurnEvent) or the occupation requests (gOccupyEvent).
class ClsEventCount {
public:
    // file 0 the turn events, 1 the occupation requests. Constant-initialised: the counters are
    // the object's own and zero before the program starts.
    constexpr explicit ClsEventCount(int file = 0) : cnt(store_), file_(file) {}
    virtual ~ClsEventCount() = default;
    ClsEventCount(const ClsEventCount&) = delete;
    ClsEventCount& operator=(const ClsEventCount&) = delete;

    uint16_t* cnt = nullptr;
    int32_t num = EVENT_N;
    bool loaded = false;

    // Zeroes the counters, the file not loaded.
    virtual void clear();
    // The 2000 bytes of counters; 1 when whole. Reading also marks the file not loaded.
    int save(FILE* f) const;
    int load(FILE* f);
    // Reads the file when not loaded; false when it cannot be opened.
    bool load_file();

    // Per turn: requests issued and failed.
    void occupy_turn_check();
    // A battle gave the base a new owner.
    void occupy_capture_check(int bs);

    // The n-th open request (issued, not cancelled) of the current scenario.
    int occupy_num();
    const event_rec* occupy_get(int n);   // n = -1: the file's first record
    int occupy_start_turn(int n);
    int occupy_limit_turn(int n);
    int occupy_turn_left(int n);
    const char* occupy_base_name(int n);
    const char* occupy_tech_name(int n);
    int occupy_tech_val(int n);
    int occupy_state(int n);

private:
    uint16_t store_[EVENT_N]{};

protected:
    int file_;
    // Record and slot of the n-th open request; false when there is none.
    bool open_request(int n, int* rec, int* slot);
};

// Fired counts and the pause of the diplomatic missions (gDiploEvent).
class ClsDiploEventCount : public ClsEventCount {
public:
    constexpr ClsDiploEventCount() : ClsEventCount(2) {}
    int32_t countdown = 0;
    int32_t last_rec = 0;
    int32_t last_change = 0;
    int32_t last_tech = 0;

    void clear() override;
    // Per turn: perhaps a mission.
    void turn_check();
    // What the technology dialog decided.
    void set_tech(int tech) { last_tech = tech; }
    void store_int_member(int change) { last_change = change; }
};

// Dated news (gDateEvent).
class ClsDateEvent {
public:
    bool loaded = false;
    bool load_file();
    // Shows the events of the current date.
    void check();
    void clear();
};

extern ClsEventCount gTurnEvent;
extern ClsEventCount gOccupyEvent;
extern ClsDiploEventCount gDiploEvent;
extern ClsDateEvent gDateEvent;

// The file's records (valid only while loaded); null past the last whole record read.
const event_rec* event_rec_at(int file, int no);

// Shows the text and changes the player's technologies.
void event_apply(const event_rec* r);
// Per turn: perhaps one turn event.
void turn_event_check();
// New game: every count table and the date events back to their start.
void scn_events_clear();
