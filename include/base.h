// Base record: 204 of them inside the game record; the base file is an image of the array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ac_load.h"
#include "srch_slot.h"

constexpr int BS_N = 204;         // base records in the game record
constexpr int BS_SIZE = 530;      // bytes per record, in memory and in the base file
constexpr int BS_NEIGH_N = 5;     // neighbours linked by land
constexpr int BS_SHLIST_N = 4;    // ship lists: carriers, warships and auxiliaries, merchants, submarines
// Base file under the data root, by file number (a new game loads number 1): BS_SIZE-byte records, no header.
#define BS_FILE_FMT "scenario/base%02d_t.bin"

// Base kinds (byte 0).
enum bs_kind : int {
    BK_NORMAL = 0,   // 通常根拠地
    BK_KEY = 1,      // 重要根拠地
    BK_APPEAR = 2,   // 出現根拠地
    BK_AF_HOME = 3,  // 連合軍本国
    BK_JP_HOME = 4,  // 日本本国
};

#pragma pack(push, 1)
struct __attribute__((packed)) base {
    uint8_t kind;         // bs_kind; kinds 3 and 4 are left out of every base count
    uint8_t army;         // owner army 0-8
    int16_t flat;         // airfield maximum (flat land, 平地); 0 = no aircraft can be launched
    int16_t airfield;     // airfield capacity (飛行場能力): caps aircraft counted for one sortie
    uint8_t plant;        // plant kind 0 none, 1-9 (pt_str)
    uint8_t resource;     // goods kind produced every turn, 13 none
    uint8_t af_flag;      // 1 once an air group launched from or settled on the base; cleared each turn
    uint8_t raid_flag;    // 1 once the base detected an enemy air formation; cleared each turn
    uint8_t cu_flag;      // 1 while an attack order from here is being prepared; cleared each turn
    int16_t x;            // map units
    int16_t y;
    char name[21];        // zero-terminated Shift-JIS
    uint16_t anchorage;   // anchorage capacity: 0 none, 65535 (-1 as signed) unlimited
    int16_t sh_num;       // ships at the base (sum of the four lists)
    int16_t plant_cap;    // plant capacity (工場能力, plant power)
    int32_t res_prod;     // resource output per turn (資源生産)
    uint8_t fort;         // fortification (防御施設) 0-255
    uint8_t combat;       // combat troops (goods kind 10) 0-255
    uint8_t constr;       // construction troops (kind 11) 0-255
    uint8_t maint;        // maintenance troops (kind 12) 0-255
    ac_load ac[AC_LOAD_N];  // parked aircraft
    int16_t shlist[BS_SHLIST_N];  // heads: 0 carriers (class types 0-3), 1 warships and auxiliaries (4-10),
                                  // 2 merchants (11-12), 3 submarines; -1 empty
    int32_t goods[10];    // stocks of goods kinds 0-9 (kind k at 298 + 4k), 0-999999
    int32_t fcrew[4];     // fighter crew pool, grades 0-3 (grade 3 the best), 0-9999 in sum
    int32_t bcrew[4];     // bomber crew pool, grades 0-3
    uint8_t neigh[BS_NEIGH_N];  // neighbour bases linked by land; the list ends at the first value above 203
    uint8_t road[BS_NEIGH_N];   // road value 0-3 toward each neighbour
    srch_slot srch[SRCH_SLOT_N];  // search slots, as in a task force
    int16_t plant_max;    // plant capacity maximum (生産能力)
    uint8_t scn_mask;     // scenario-variant bits: bit 0 variants 0 and 1, bit 1 variant 2, bits 0-2 variant 3
    int32_t no;           // base number (a negative value in the file becomes the record's index)
    int8_t ofs_x;         // position offset x of the base loader (shown only in developer mode)
    int8_t ofs_y;         // position offset y
    char name2[21];       // second name, the reading (ヨミガナ), shown when the name mode is 2

    // Loads "scenario/base%02d_t.bin" into the array of BS_N records; returns the count filled.
    static int load(base* bs, int file_no);

    bool in_scn(int mode = -1) const;
    bool is_valid() const;
    int get_side() const;
    bool is_side(int side, int kind = -1) const;
    int get_army() const;
    int get_country() const;
    bool is_player() const;
    bool is_com() const;
    bool isfriend(int army = -1) const;
    bool isenemy(int army = -1) const;
    bool is_same_country(int army = -1) const;
    const char* get_pt_name() const;
    const char* get_mt_name() const;
    const char* get_name() const;
    // Number of the side's task forces (submarine fleets) in use lying here; with out, also a new
    // array of their numbers that the caller frees with std::free.
    int belong_tf(int side, int** out = nullptr) const;
    int belong_sf(int side, int** out = nullptr) const;
    int cnt_surface_ship(int side, int category) const;
    int cnt_submarine(int side) const;
    int set_ship_num();
    int get_crew(int kind, int level) const;
    int add_crew(int kind, int level, int delta);
    int get_road(int bs_no) const;
    int get_mat(int kind) const;
    int add_mat(int kind, int delta);
    int get_shlist(int class_type) const;
};
#pragma pack(pop)

static_assert(sizeof(base) == BS_SIZE);
static_assert(offsetof(base, flat) == 2);
static_assert(offsetof(base, airfield) == 4);
static_assert(offsetof(base, plant) == 6);
static_assert(offsetof(base, resource) == 7);
static_assert(offsetof(base, cu_flag) == 10);
static_assert(offsetof(base, x) == 11);
static_assert(offsetof(base, y) == 13);
static_assert(offsetof(base, name) == 15);
static_assert(offsetof(base, anchorage) == 36);
static_assert(offsetof(base, sh_num) == 38);
static_assert(offsetof(base, plant_cap) == 40);
static_assert(offsetof(base, res_prod) == 42);
static_assert(offsetof(base, fort) == 46);
static_assert(offsetof(base, combat) == 47);
static_assert(offsetof(base, maint) == 49);
static_assert(offsetof(base, ac) == 50);
static_assert(offsetof(base, shlist) == 290);
static_assert(offsetof(base, goods) == 298);
static_assert(offsetof(base, fcrew) == 338);
static_assert(offsetof(base, bcrew) == 354);
static_assert(offsetof(base, neigh) == 370);
static_assert(offsetof(base, road) == 375);
static_assert(offsetof(base, srch) == 380);
static_assert(offsetof(base, plant_max) == 500);
static_assert(offsetof(base, scn_mask) == 502);
static_assert(offsetof(base, no) == 503);
static_assert(offsetof(base, ofs_x) == 507);
static_assert(offsetof(base, name2) == 509);

// Anchored-list kind of a warship class type: 0-3 -> 0, 4-6 -> 1, 7-10 -> 4, 11-12 -> 2, 13 -> 3, else -1.
int bs_shlist_kind(int class_type);
// Non-submarine ships along a chain (only those of class type category unless it is -1).
int cnt_ship(int head, int side, int category);
// Submarines along a chain.
int cnt_sub(int head, int side);
