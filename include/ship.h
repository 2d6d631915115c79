// Ship record and its list link node.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ac_load.h"

// Ship kinds (bits 0-3 of the first word).
enum ship_kind : int {
    SK_CV = 0,     // 空母 carrier
    SK_WS = 1,     // 戦闘艦 warship
    SK_MC = 2,     // 商船 merchant
    SK_SUB = 3,    // 潜水艦 submarine
    SK_AUX = 4,    // 準戦闘艦 auxiliary
    SK_FREE = 15,  // free slot
};

// Ship states (bits 10-12).
enum ship_state : int {
    SS_NORMAL = 0,   // 通常
    SS_LIGHT = 1,    // 小破
    SS_MEDIUM = 2,   // 中破
    SS_HEAVY = 3,    // 大破
    SS_SUNK = 4,     // 沈没
    SS_DOCK = 5,     // 入渠
    SS_PLAN = 6,     // 計画
    SS_UNSET = 7,    // 未定
};

// Holder kinds (`belong`, bits 13-14).
enum ship_belong : int {
    SB_TF = 0,   // task force 0-14
    SB_TR = 1,   // transport fleet 15-29
    SB_SF = 2,   // submarine fleet
    SB_BS = 3,   // base
};

constexpr int SHIP_N = 1200;          // slots per side
constexpr int SHIP_MERCHANT_0 = 950;  // first merchant slot; 0-949 warships, auxiliaries and submarines
constexpr int CARGO_EMPTY = 13;       // goods kind of an empty cargo slot

#pragma pack(push, 1)
struct __attribute__((packed)) ship {
    // First word (u32 at 0, read here as u16 + two bytes): bits 0-3 kind, 4-9 goods kind of cargo
    // slot 0 (0-12, 13 empty), 10-12 state, 13-14 `belong`, 15 construction mark.
    uint16_t bits;
    uint8_t bel_val;      // holder number (base, task force, submarine fleet); in dock: category * 8 + berth
    uint8_t clas;         // bits 0-6 class number (warship, submarine, or merchant class offset + class); bit 7 kept as is
    int16_t step;         // durability; full durability is the class's i16 at 24; a new hull starts at 0
    int16_t gas;          // gasoline carried (signed 16-bit, though some screens read it unsigned)
    uint8_t fldv;         // division 0-4 of a task force, or the list of a base, holding the ship
    char name[21];        // zero-terminated Shift-JIS (21 bytes; a shorter 17-byte reading is not used)
    int16_t range;        // remaining range, map units (signed, though some screens read it unsigned)
    int32_t hoil;         // heavy oil carried
    ac_load ac[AC_LOAD_N];  // aircraft aboard
    int32_t cargo0;       // amount of cargo slot 0 (its kind is in bits 4-9)
    int16_t cargo1_kind;  // goods kind of cargo slot 1 (13 = empty)
    int16_t cargo2_kind;  // goods kind of cargo slot 2 (13 = empty)
    int32_t cargo1;       // amount of cargo slot 1
    int32_t cargo2;       // amount of cargo slot 2
    int32_t crew[8];      // aircrews aboard: fighter grades 0-3, then bomber grades 0-3

    int kind() const { return bits & 0xF; }
    // The kind read as a signed four-bit field: -1 for a free slot.
    int skind() const { return kind() >= 8 ? kind() - 16 : kind(); }
    bool is_free() const { return kind() == SK_FREE; }
    int cargo0_kind() const { return (bits >> 4) & 0x3F; }
    int state() const { return (bits >> 10) & 7; }
    int belong() const { return (bits >> 13) & 3; }
    int build_mark() const { return (bits >> 15) & 1; }
    // Bits 13-15 as one code: 0-1 task force, 2 submarine fleet, 3 base, 4 and 6 none, 5 dock, 7 invalid.
    int loc_code() const { return (bits >> 13) & 7; }
    int clas_no() const { return clas & 0x7F; }

    void set_kind(int v) { bits = uint16_t((bits & ~0xFu) | (unsigned(v) & 0xF)); }
    void set_cargo0_kind(int v) { bits = uint16_t((bits & ~(0x3Fu << 4)) | ((unsigned(v) & 0x3F) << 4)); }
    void set_state(int v) { bits = uint16_t((bits & ~(7u << 10)) | ((unsigned(v) & 7) << 10)); }
    void set_belong(int v) { bits = uint16_t((bits & ~(3u << 13)) | ((unsigned(v) & 3) << 13)); }
    void set_build_mark(int v) { bits = uint16_t((bits & 0x7FFFu) | ((unsigned(v) & 1) << 15)); }
    void set_clas_no(int v) { clas = uint8_t((clas & 0x80u) | (unsigned(v) & 0x7F)); }
};

// One link node per ship slot; every ship list is a chain of these.
struct __attribute__((packed)) j_list {
    uint8_t kind;   // copy of the ship's kind, 255 for a free slot
    int16_t prev;   // previous ship, -1 none
    int16_t next;   // next ship, -1 none
};
#pragma pack(pop)

static_assert(sizeof(ship) == 324);
static_assert(offsetof(ship, bel_val) == 2);
static_assert(offsetof(ship, step) == 4);
static_assert(offsetof(ship, gas) == 6);
static_assert(offsetof(ship, fldv) == 8);
static_assert(offsetof(ship, name) == 9);
static_assert(offsetof(ship, range) == 30);
static_assert(offsetof(ship, hoil) == 32);
static_assert(offsetof(ship, ac) == 36);
static_assert(offsetof(ship, cargo0) == 276);
static_assert(offsetof(ship, cargo1_kind) == 280);
static_assert(offsetof(ship, cargo2_kind) == 282);
static_assert(offsetof(ship, cargo1) == 284);
static_assert(offsetof(ship, cargo2) == 288);
static_assert(offsetof(ship, crew) == 292);
static_assert(sizeof(j_list) == 5);
static_assert(offsetof(j_list, prev) == 1);
static_assert(offsetof(j_list, next) == 3);
