// Unit tables (warship classes, submarine classes, aircraft types) and their display records.
// Each table file is the image of a [2][n] array: side 0's records, then side 1's.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SHIPCLAS_N = 90;
constexpr int SUBMCLAS_N = 30;
constexpr int ACTYPE_N = 100;
constexpr int AC_LOADOUT_N = 5;

#pragma pack(push, 1)
// Warship class ("ship00.dat").
struct __attribute__((packed)) shipclas {
    // First word, low byte: bit 0 defined (listed), bits 1-3 ship kind, bits 4-7 class type 0-13
    // (shtype_str; 13 marks a submarine).
    uint8_t flags;
    uint8_t b1;
    uint8_t gun;          // 2: gun power (attack against ships and bases)
    uint8_t armour_tf;    // 3: armour against an enemy fleet
    uint8_t aa;           // 4: anti-aircraft
    uint8_t armour_af;    // 5: armour against an enemy formation
    uint8_t torpedo;      // 6: torpedo
    uint8_t ac_cap;       // 7: aircraft capacity
    uint8_t b8[2];
    int16_t first_turn;   // 10: a hull may be laid down from this turn on
    uint8_t b12[2];
    int16_t gas_cap;      // 14: gasoline capacity
    int32_t hoil_cap;     // 16: heavy-oil capacity
    uint16_t hoil_use;    // 20: heavy oil used per hour at class speed
    uint16_t full_range;  // 22: full-tank range
    int16_t size;         // 24: full durability, also the anchorage size; iron cost = size * 100
    uint8_t b26;
    int8_t speed;         // 27: speed in knots
    uint8_t b28[2];       // refit class (-1 none) and refit reduction
    uint8_t build;        // 30: 1 = new hulls may be laid down (mass producible)
    uint8_t b31;

    int kind() const { return (flags >> 1) & 7; }
    int type() const { return (flags >> 4) & 0xF; }
};

// Submarine class ("subm_00.dat").
struct __attribute__((packed)) submclas {
    // Bit 0 defined, bit 1 type (submtype_str), bits 2-8 torpedo, bits 13-14 aircraft capacity.
    uint16_t flags;
    int16_t first_turn;   // 2: a hull may be laid down from this turn on
    int16_t gas_cap;      // 4: gasoline capacity
    uint8_t b6[4];
    uint16_t hoil_use;    // 10: heavy oil used per hour
    uint8_t b12[2];
    int16_t size;         // 14: full durability, also the anchorage size
    uint8_t b16;
    int8_t speed;         // 17: speed in knots
    uint8_t b18[2];
    uint8_t build;        // 20: 1 = new hulls may be laid down
    uint8_t armour;       // 21: armour

    int type() const { return (flags >> 1) & 1; }
    int torpedo() const { return (flags >> 2) & 0x7F; }
    int ac_cap() const { return (flags >> 13) & 3; }
};

// One load-out of an aircraft type.
struct __attribute__((packed)) ac_loadout {
    uint16_t power;       // 爆撃力: power of one weapon
    uint16_t rounds;      // 弾数: weapons carried
    uint16_t accuracy;    // 命中力, per cent
    int16_t range;        // 航続距離; 0 = the load-out does not exist
    int8_t fuel;          // 必要燃料: fuel needed
    int8_t high_alt;      // 高々度性能: high-altitude performance (signed bonus)
};

// Aircraft type ("ac_00.dat").
struct __attribute__((packed)) actype {
    // Bit 0 defined / carrier-capable, bits 1-3 role (0 fighter crews, else bomber crews),
    // bits 4-7 aircraft kind 0-12 (ackind_str); the high byte's low and high nibbles are two ratings.
    uint16_t flags;
    uint8_t rating2;      // 2: two 4-bit ratings (low, high nibble)
    uint8_t b3;           // 3: bits 0-1 crew (maintenance) class
    uint8_t b4;           // 4: shown as なし (0) / あり (1)
    uint8_t b5[5];
    char name[13];        // 10: name, zero-terminated
    int16_t w23;          // 23
    int8_t b25;           // 25
    int8_t b26;           // 26
    int8_t work;          // 27: work per aircraft
    int16_t w28;          // 28
    int16_t w30;          // 30
    uint8_t b32[6];
    ac_loadout load[AC_LOADOUT_N];  // 38 + 10n
    int16_t maker;        // 88: maker table entry
    uint8_t b90;

    int kind() const { return (flags >> 4) & 0xF; }
    int role() const { return (flags >> 1) & 7; }
    int crew_class() const { return b3 & 3; }
};

// Aircraft display record ("acd_00_t.dat").
struct __attribute__((packed)) acdd {
    char name[41];        // display name, zero-terminated
    int16_t model;        // 41: 3D model number
    int16_t w43;          // 43
    uint8_t b45;
    int8_t b46;           // 46
    int16_t w47;          // 47: hundredths
    int16_t w49;          // 49: hundredths
    int32_t l51;          // 51
    int16_t w55;          // 55
    int16_t perf[3];      // 57: hundredths
    uint8_t b63[3];       // 63
    char text[3][52];     // 66: description lines
    uint8_t b222;
    uint8_t nation;       // 223: army number
    uint8_t navy_army;    // 224: 0 navy (海軍), 1 army (陸軍)
    int16_t dev_year;     // 225: development date
    uint8_t dev_month;    // 227
    uint8_t dev_day;      // 228
    uint8_t b229[3];
};

// Warship or submarine class display record ("shipd_00_t.dat", "submd_00_t.dat").
struct __attribute__((packed)) scdd {
    char name[25];        // class name, zero-terminated (its first 4 bytes give the hull prefix)
    int16_t model;        // 25: 3D model number, -1 = entry not used
    uint8_t b27[6];
    int16_t val[5];       // 33: display values in hundredths
    uint8_t bval[5];      // 43: display bytes
    uint8_t hull_cnt;     // 48: hulls laid down so far, wraps at 255
    uint8_t nation;       // 49: army number (0 Japan, 4 Britain, 5 Soviet Union, 8 United States)
    uint8_t b50[157];
};
using sbcdd = scdd;
#pragma pack(pop)

static_assert(sizeof(shipclas) == 32);
static_assert(offsetof(shipclas, ac_cap) == 7);
static_assert(offsetof(shipclas, first_turn) == 10);
static_assert(offsetof(shipclas, gas_cap) == 14);
static_assert(offsetof(shipclas, hoil_cap) == 16);
static_assert(offsetof(shipclas, full_range) == 22);
static_assert(offsetof(shipclas, size) == 24);
static_assert(offsetof(shipclas, speed) == 27);
static_assert(offsetof(shipclas, build) == 30);
static_assert(sizeof(submclas) == 22);
static_assert(offsetof(submclas, hoil_use) == 10);
static_assert(offsetof(submclas, size) == 14);
static_assert(offsetof(submclas, speed) == 17);
static_assert(offsetof(submclas, build) == 20);
static_assert(sizeof(ac_loadout) == 10);
static_assert(sizeof(actype) == 91);
static_assert(offsetof(actype, name) == 10);
static_assert(offsetof(actype, w23) == 23);
static_assert(offsetof(actype, work) == 27);
static_assert(offsetof(actype, load) == 38);
static_assert(offsetof(actype, maker) == 88);
static_assert(sizeof(acdd) == 232);
static_assert(offsetof(acdd, model) == 41);
static_assert(offsetof(acdd, l51) == 51);
static_assert(offsetof(acdd, perf) == 57);
static_assert(offsetof(acdd, text) == 66);
static_assert(offsetof(acdd, nation) == 223);
static_assert(offsetof(acdd, dev_year) == 225);
static_assert(sizeof(scdd) == 207);
static_assert(offsetof(scdd, model) == 25);
static_assert(offsetof(scdd, val) == 33);
static_assert(offsetof(scdd, bval) == 43);
static_assert(offsetof(scdd, hull_cnt) == 48);
static_assert(offsetof(scdd, nation) == 49);

// Table file names under the data root (spelled exactly; names are case-sensitive here).
constexpr const char* AC_FILE_NAME = "ac_00.dat";
constexpr const char* SHIP_FILE_NAME = "ship00.dat";
constexpr const char* SUBM_FILE_NAME = "subm_00.dat";
constexpr const char* ACD_FILE_NAME = "acd_00_t.dat";
constexpr const char* SHIPD_FILE_NAME = "shipd_00_t.dat";
constexpr const char* SUBMD_FILE_NAME = "submd_00_t.dat";

// Table file sizes.
constexpr long AC_FILE_SIZE = 2L * ACTYPE_N * sizeof(actype);             // 18,200
constexpr long SHIP_FILE_SIZE = 2L * SHIPCLAS_N * sizeof(shipclas);       // 5,760
constexpr long SUBM_FILE_SIZE = 2L * SUBMCLAS_N * sizeof(submclas);       // 1,320
constexpr long ACD_FILE_SIZE = 2L * ACTYPE_N * sizeof(acdd);              // 46,400
constexpr long SHIPD_FILE_SIZE = 2L * SHIPCLAS_N * sizeof(scdd);          // 37,260
constexpr long SUBMD_FILE_SIZE = 2L * SUBMCLAS_N * sizeof(sbcdd);         // 12,420
static_assert(AC_FILE_SIZE == 18200 && SHIP_FILE_SIZE == 5760 && SUBM_FILE_SIZE == 1320);
static_assert(ACD_FILE_SIZE == 46400 && SHIPD_FILE_SIZE == 37260 && SUBMD_FILE_SIZE == 12420);
