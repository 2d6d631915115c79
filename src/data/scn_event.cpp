/*
 * Loads four files of fixed-size records into static buffers and turns the records into messages,
 * technology changes and requests to take bases. A file is read at the first use after its loaded
 * flag was cleared. The per-turn checks filter records by scenario and turn or date, draw at
 * random where a record has a chance, and keep what has happened in counters. Turn and diplomatic
 * events are counted by record number, occupation requests by their slot among the current
 * scenario's requests. As gm may be null after a message, code that still needs it tests it again.
 */
#include "data/scn_event.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/le.h"
#include "data/accessors.h"
#include "engine/datapath.h"
#include "map/tech_select.h"
#include "data/rnd.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "ui/msgbox.h"

namespace {

// These index kFileFmt, kBuf, kBufSize, kRecSize and g_nrec alike, so the tables must keep this
// order.
constexpr int F_TURN = 0, F_OCCUPY = 1, F_DIPLO = 2, F_DATE = 3;

const char* const kTecName[TEC_N] = {"磁気魚雷", "VTヒューズ", "レーダー", "人造石油", "シュノーケル", "ソナー", "核"};
const char* const kFileFmt[4] = {"%s/turnEvent%02d_t.dat", "%s/occupyEvent%02d_t.dat", "%s/diploEvent%02d_t.dat",
                                 "%s/dateEvent%02d.dat"};

std::string g_dir = "event";
uint8_t g_buf_turn[EVENT_N * EVENT_REC_SIZE];
uint8_t g_buf_occupy[EVENT_N * EVENT_REC_SIZE];
uint8_t g_buf_diplo[EVENT_N * EVENT_REC_SIZE];
uint8_t g_buf_date[EVENT_N * DATE_EVENT_REC_SIZE];
uint8_t* const kBuf[4] = {g_buf_turn, g_buf_occupy, g_buf_diplo, g_buf_date};
const long kBufSize[4] = {sizeof g_buf_turn, sizeof g_buf_occupy, sizeof g_buf_diplo, sizeof g_buf_date};
const long kRecSize[4] = {EVENT_REC_SIZE, EVENT_REC_SIZE, EVENT_REC_SIZE, DATE_EVENT_REC_SIZE};
// Whole records read from each file.
int g_nrec[4];

// Reads a file into its buffer: a short file as far as it goes, the rest zero.
bool read_event_file(int file)
{
    DataPath path(kFileFmt[file], g_dir.c_str(), 0);
    // One line for a file that cannot be read, whatever the reason.
    FILE* f = path.get() ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        LogPrintf("!eventfile load error:%s\n", path.get() ? path.get() : "");
        return false;
    }
    // The buffer is wiped only once the file is open; a failed open leaves the old records and
    // their count in place.
    std::memset(kBuf[file], 0, size_t(kBufSize[file]));
    const size_t got = std::fread(kBuf[file], 1, size_t(kBufSize[file]), f);
    std::fclose(f);
    // A short file is logged with the same line as a missing one but still counts as loaded.
    if (long(got) < kBufSize[file]) LogPrintf("!eventfile load error:%s\n", path.get());
    // A cut last record is dropped: 600 bytes of 282-byte records count as 2.
    g_nrec[file] = int(long(got) / kRecSize[file]);
    return true;
}

int cur_scn() { return gm ? gm->h.scn_no : 0; }
int cur_turn() { return gm ? gm->h.turn : 0; }
int player_side() { return gm && gm->h.side == 1 ? 1 : 0; }

// EVENT_SCN_ALL itself is an ordinary number: 21 matches scenario 21 alone, 22 matches all. The
// end marker 0xFFFF would match too, so the walks test for the end first.
bool scn_match(unsigned scn) { return scn > EVENT_SCN_ALL || int(scn) == cur_scn(); }

// The engine's uniform value in [0, 1), drawn from the game's random source.
float rand_unit() { return float(rnd(1000)) * 0.001f; }

// A record's text, at most to its byte 279.
std::string rec_text(const event_rec* r)
{
    char t[sizeof r->text + 1];
    std::memcpy(t, r->text, sizeof r->text);
    t[sizeof r->text] = 0;
    return t;
}

void show(const char* text) { msg_dlg_sel(500, text, 1, 0); }

// Walks a file's records up to its end marker; visit(no, record) returns false to stop.
template <typename Visit>
void each_rec(int file, Visit visit)
{
    for (int i = 0; i < g_nrec[file] && i < EVENT_N; ++i) {
        const auto* r = reinterpret_cast<const event_rec*>(kBuf[file] + size_t(i) * EVENT_REC_SIZE);
        if (r->scn == EVENT_END) return;
        if (!visit(i, r)) return;
    }
}

// Technology level of the player's side moved by a change, within 0 and 999.
int tec_add(int side, int i, int change)
{
    packed_i16* lv = &gm->tec.level[side][i];
    int v = *lv + change;
    // The clamped level is also returned, so a caller can see that nothing moved: 999 + 20 stays
    // 999.
    v = v < 0 ? 0 : (v > 999 ? 999 : v);
    *lv = int16_t(v);
    return v;
}

}  // namespace

const char* tec_name(int no) { return no >= 0 && no < TEC_N ? kTecName[no] : ""; }

void event_set_dir(const char* dir) { g_dir = dir ? dir : "event"; }

const event_rec* event_rec_at(int file, int no)
{
    // F_DATE is refused because its records have another size and layout.
    if (file < F_TURN || file > F_DIPLO || no < 0 || no >= g_nrec[file]) return nullptr;
    return reinterpret_cast<const event_rec*>(kBuf[file] + size_t(no) * EVENT_REC_SIZE);
}

constinit ClsEventCount gTurnEvent(F_TURN);
constinit ClsEventCount gOccupyEvent(F_OCCUPY);
constinit ClsDiploEventCount gDiploEvent;
constinit ClsDateEvent gDateEvent;

// ---- count tables

void ClsEventCount::clear()
{
    if (cnt) std::memset(cnt, 0, EVENT_N * sizeof(uint16_t));
    loaded = false;
}

int ClsEventCount::save(FILE* f) const
{
    return f && cnt && std::fwrite(cnt, sizeof(uint16_t), EVENT_N, f) == size_t(EVENT_N) ? 1 : 0;
}

int ClsEventCount::load(FILE* f)
{
    // Cleared before the read, so even a failed one makes load_file() read the event file again.
    loaded = false;
    return f && cnt && std::fread(cnt, sizeof(uint16_t), EVENT_N, f) == size_t(EVENT_N) ? 1 : 0;
}

bool ClsEventCount::load_file()
{
    if (!loaded) loaded = read_event_file(file_);
    return loaded;
}


void ClsDiploEventCount::clear()
{
    ClsEventCount::clear();
    countdown = last_rec = last_change = last_tech = 0;
}

bool ClsDateEvent::load_file()
{
    if (!loaded) loaded = read_event_file(F_DATE);
    return loaded;
}

void ClsDateEvent::clear() { loaded = false; }

void scn_events_clear()
{
    gTurnEvent.clear();
    gOccupyEvent.clear();
    gDiploEvent.clear();
    gDateEvent.clear();
}

// ---- effects

void event_apply(const event_rec* r)
{
    if (!gm || !r) return;
    show(rec_text(r).c_str());
    if (!gm) return;
    const int side = player_side();
    for (int i = 0; i < TEC_N; ++i) {
        const int change = r->tec[i];
        const int before = gm->tec.level[side][i];
        const int after = tec_add(side, i, change);
        // Technology 3 (人造石油) also moves the plant capacity of base 38, except in scenario mode 2.
        // The maximum follows a rise but not a fall: capacity and maximum 100 with +20 become 120
        // and 120, with -20 they become 80 and 100.
        if (i == 3 && change != 0 && gm->h.scn_mode != 2) {
            base& b = gm->bs[38];
            int cap = b.plant_cap + change;
            cap = cap < 0 ? 0 : (cap > 999 ? 999 : cap);
            b.plant_cap = int16_t(cap);
            if (b.plant_max < b.plant_cap) b.plant_max = b.plant_cap;
        }
        // The limit swallowed the change, as with +50 at level 999; the other technologies of the
        // record still go through.
        if (change != 0 && after == before) {
            char t[128];
            std::snprintf(t, sizeof t, "我が国の%s技術は上昇しませんでした。", kTecName[i]);
            msg_ok(t);
            if (!gm) return;
        }
    }
}

void turn_event_check()
{
    if (!gm || !gTurnEvent.load_file()) return;
    const int turn = cur_turn();
    const uint16_t* c = gTurnEvent.cnt;
    std::vector<int> cand;
    each_rec(F_TURN, [&](int i, const event_rec* r) {
        if (!scn_match(r->scn)) return true;
        if (r->first > turn || turn > r->last) return true;
        // rand_unit() stays below 1, so a prob of 100 always passes. Each record that gets this
        // far uses up one draw, so moving this test changes the sequence of random numbers.
        if (rand_unit() * 100.0f > float(r->prob)) return true;
        // An interval of 0 never fires.
        if (r->val == 0 || turn % r->val != 0) return true;
        if (r->max != 0 && c[i] >= r->max) return true;
        // Record 8 waits until records 6 and 7 have both fired at least once.
        if (i == 8 && (c[6] == 0 || c[7] == 0)) return true;
        cand.push_back(i);
        return true;
    });
    if (cand.empty()) return;
    const int pick = cand.size() == 1 ? cand[0] : cand[size_t(rnd(int(cand.size())))];
    ++gTurnEvent.cnt[pick];
    event_apply(event_rec_at(F_TURN, pick));
}

// ---- occupation requests

void ClsEventCount::occupy_turn_check()
{
    if (!gm || !load_file()) return;
    const int turn = cur_turn();
    int slot = 0;
    each_rec(file_, [&](int, const event_rec* r) {
        if (!gm) return false;
        if (!scn_match(r->scn) || r->last == 0) return true;
        // Slots number the scenario's requests, not the records: if record 0 belongs to another
        // scenario, records 1 and 2 use slots 0 and 1. The slot is taken before the base lookup,
        // so an unknown base does not shift later ones. occupy_capture_check() and open_request()
        // must skip the same records, or they would read another request's counter.
        uint16_t& c = cnt[slot++];
        const int bs_no = r->val;
        const base* b = get_bs(bs_no);
        if (!b) {
            aybs(bs_no);
            return true;
        }
        char t[512];
        // The counter holds the request's state: 0 not issued, 1 open, 2 fulfilled, 3 failed,
        // OCCUPY_CANCELLED dropped without a message.
        if (turn == r->first && c == 0) {
            if (aybs_is_same_country(bs_no)) {
                c = OCCUPY_CANCELLED;
            } else {
                std::snprintf(t, sizeof t, "%sからの作戦要請です。\n%dターンまでに%sを占領してください。",
                              player_side() == 0 ? "大本営" : "合衆国政府", int(r->last), b->get_name());
                show(t);
                c = 1;
                if (!gm) return false;
            }
        }
        // With a deadline of turn 10 the failure comes on turn 11, and only for a request still in
        // state 1.
        if (turn == r->last + 1 && c == 1 && b->army != player_side()) {
            std::snprintf(t, sizeof t, "作戦失敗！%sを占領できませんでした。", b->get_name());
            show(t);
            c = uint16_t(c + 2);
        }
        return gm != nullptr;
    });
}

void ClsEventCount::occupy_capture_check(int bs_no)
{
    if (!gm || !load_file()) return;
    const base* b = get_bs(bs_no);
    if (!b) {
        aybs(bs_no);
        return;
    }
    const int army = b->army;
    const bool player = player_side() == 0 ? army == 0 : (army == 2 || army == 3);
    if (!player) return;
    const int turn = cur_turn();
    int slot = 0;
    each_rec(file_, [&](int, const event_rec* r) {
        if (!scn_match(r->scn) || r->last == 0) return true;
        uint16_t& c = cnt[slot++];
        if (r->val != bs_no || c != 1 || r->last <= turn) return true;
        // Shows the record's text and applies its technology changes. The walk ends after this, so
        // one capture settles one request.
        event_apply(r);
        c = 2;
        return false;
    });
}

// Passes over cancelled and future requests: with slot 0 cancelled, slot 1 issued and slot 2 not
// yet due, n = 0 gives slot 1 and n = 1 finds none. Fulfilled and failed requests still count. The
// outputs are written on success only.
bool ClsEventCount::open_request(int n, int* rec, int* slot_out)
{
    if (!gm || !load_file() || n < 0) return false;
    const int turn = cur_turn();
    int slot = 0, k = 0;
    bool found = false;
    each_rec(file_, [&](int i, const event_rec* r) {
        if (!scn_match(r->scn) || r->last == 0) return true;
        const int s = slot++;
        if (turn < r->first || cnt[s] == OCCUPY_CANCELLED) return true;
        if (k++ != n) return true;
        *rec = i;
        *slot_out = s;
        found = true;
        return false;
    });
    return found;
}

int ClsEventCount::occupy_num()
{
    int n = 0, rec, slot;
    while (open_request(n, &rec, &slot)) ++n;
    return n;
}

const event_rec* ClsEventCount::occupy_get(int n)
{
    if (n == -1) return load_file() ? event_rec_at(file_, 0) : nullptr;
    int rec, slot;
    return open_request(n, &rec, &slot) ? event_rec_at(file_, rec) : nullptr;
}

int ClsEventCount::occupy_start_turn(int n)
{
    // Here -1 is not passed on, so the file's first record is not taken for a request.
    const event_rec* r = n >= 0 ? occupy_get(n) : nullptr;
    return r ? r->first : -1;
}

int ClsEventCount::occupy_limit_turn(int n)
{
    const event_rec* r = n >= 0 ? occupy_get(n) : nullptr;
    return r ? r->last : -1;
}

int ClsEventCount::occupy_turn_left(int n)
{
    const event_rec* r = n >= 0 ? occupy_get(n) : nullptr;
    if (!r) return -1;
    // Deadline 10 on turn 7 leaves 3; past the deadline it stays 0, while -1 means no such
    // request.
    const int left = r->last - cur_turn();
    return left < 0 ? 0 : left;
}

const char* ClsEventCount::occupy_base_name(int n)
{
    const event_rec* r = n >= 0 ? occupy_get(n) : nullptr;
    const base* b = r ? get_bs(r->val) : nullptr;
    return b ? b->get_name() : nullptr;
}

const char* ClsEventCount::occupy_tech_name(int n)
{
    const event_rec* r = n >= 0 ? occupy_get(n) : nullptr;
    if (!r) return nullptr;
    // Only the first technology with a gain is named; occupy_tech_val() uses the same test, so
    // both speak of the same one.
    for (int i = 0; i < TEC_N; ++i)
        if (r->tec[i] > 0) return kTecName[i];
    return nullptr;
}

int ClsEventCount::occupy_tech_val(int n)
{
    const event_rec* r = n >= 0 ? occupy_get(n) : nullptr;
    if (!r) return 0;
    for (int i = 0; i < TEC_N; ++i)
        if (r->tec[i] > 0) return r->tec[i];
    return 0;
}

int ClsEventCount::occupy_state(int n)
{
    int rec, slot;
    if (!open_request(n, &rec, &slot)) return 0;
    return cnt[slot] == OCCUPY_CANCELLED ? 0 : cnt[slot];
}

// ---- dated news

void ClsDateEvent::check()
{
    if (!gm || !load_file()) return;
    for (int i = 0; i < g_nrec[F_DATE] && i < EVENT_N; ++i) {
        const auto* r = reinterpret_cast<const date_event_rec*>(g_buf_date + size_t(i) * DATE_EVENT_REC_SIZE);
        // This list ends with a year of 255, not with a scenario marker, so the year is tested
        // first.
        if (r->year == 255) return;
        if (!scn_match(r->scn)) continue;
        if (r->year != uint8_t(gm->h.year) || r->month != uint8_t(gm->h.month) || r->day != uint8_t(gm->h.day))
            continue;
        char* t = gm->diplo.news_date;
        std::memcpy(t, r->text, sizeof gm->diplo.news_date - 1);
        t[sizeof gm->diplo.news_date - 1] = 0;
        show(t);
        if (!gm) return;
    }
}

// ---- diplomatic missions

void ClsDiploEventCount::turn_check()
{
    if (!gm) return;
    // After a mission countdown is 3: the next three turns only count it down to 0, and the fourth
    // may bring a mission again.
    if (countdown > 0) {
        --countdown;
        return;
    }
    if (!load_file()) return;
    if (g_nrec[F_DIPLO] == 0 || event_rec_at(F_DIPLO, 0)->scn == EVENT_END) return;
    const int turn = cur_turn(), side = player_side();
    std::vector<int> cand;
    each_rec(file_, [&](int i, const event_rec* r) {
        if (!scn_match(r->scn)) return true;
        if (r->first > turn || turn > r->last) return true;
        if (rand_unit() * 100.0f > float(r->prob)) return true;
        if (r->max != 0 && cnt[i] >= r->max) return true;
        const int tech = r->val & 0xFF;
        if (tech >= TEC_N) {
            LogPrintf("!ClsDiploEventCount::turn_check: event %d tech %d!\n", i, tech);
            return true;
        }
        if (gm->tec.level[side][tech] == 0) return true;
        cand.push_back(i);
        return true;
    });
    if (cand.empty()) return;
    const int pick = cand.size() == 1 ? cand[0] : cand[size_t(rnd(int(cand.size())))];
    last_rec = pick;
    const event_rec* r = event_rec_at(F_DIPLO, pick);
    last_tech = r->val & 0xFF;
    // Zeroed before the dialog opens, so an earlier mission's gain cannot reach the message below.
    // The dialog's decision arrives through set_tech() and store_int_member().
    last_change = 0;
    bool accepted = false;
    if (msg_dlg_sel(500, rec_text(r).c_str(), 2, 0) == 1) accepted = tech_select_open(200, pick) >= 0;
    char t[160];
    if (accepted && last_change != 0)
        std::snprintf(t, sizeof t, "我が国の%s技術が%dＰ上昇しました。", tec_name(last_tech), int(last_change));
    else if (accepted)
        std::snprintf(t, sizeof t, "我が国の%s技術は上昇しませんでした。", tec_name(last_tech));
    else
        std::snprintf(t, sizeof t, "技術団は、失望して帰国しました。");
    msg_ok(t);
    // A refused mission is counted and starts the pause just like an accepted one.
    ++cnt[pick];
    countdown = 3;
}
