// The game record: everything of the running game outside the static unit arrays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base.h"
#include "think_flg.h"
#include "trans.h"

constexpr uint32_t GM_MAGIC = 0xE5AC7F00u;
constexpr int32_t GM_SIZE = 235472;
constexpr int32_t GM_VERSION = 11;
constexpr int GM_HEAD_SIZE = 528;
constexpr int GM_OPTION_N = 24;
constexpr int WEAT_MAP_N = 96;   // 16 across, 6 down, cells of 2000 x 2000 map units
constexpr int TEC_N = 7;         // 磁気魚雷, VTヒューズ, レーダー, 人造石油, シュノーケル, ソナー, 核
constexpr int DOC_JAP_N = 7;     // dock categories of side 0
constexpr int DOC_AF_N = 13;     // dock categories of side 1
constexpr int ACPLANT_N = 9;
constexpr int ACPLANT_LINE_N = 24;   // lines that fit the 1167-byte record

#pragma pack(push, 1)
// One dock category.
struct __attribute__((packed)) ship_doc {
    uint8_t bs;           // base of the dock, 255 unused
    int16_t ship[8];      // ship in each berth, -1 empty
    int16_t val[8];       // berth value: the ship's durability while it is in dock
    uint8_t state[8];     // berth state: 2 refit, 3 repair, other values construction
    uint8_t last;         // dock kind: 0 large (8 berths), else small (4 berths)
};

// One aircraft development.
struct __attribute__((packed)) ac_dev {
    char name[21];        // type in development, "開発終了" when the chain is finished
    int8_t type;          // type in development, -1 none
    int16_t need;         // points needed
    int16_t prog;         // progress
    uint8_t level;        // development level: points added every turn (a byte, not an i16)
    int8_t chain[6];      // development chain of types, -1 ends
    int16_t dev_idx;      // development pool 0-30 the record draws from
    uint8_t req;          // extra points requested per turn
    uint8_t grant;        // extra points granted this turn
};

// One production line of an aircraft plant.
struct __attribute__((packed)) acplant_line {
    int16_t out;          // output: work points per turn
    int16_t carry;        // work carried over from the last turn
    char name[21];        // name of the type produced
    int8_t type;          // type produced, -1 = the line works for development
    int16_t order;        // aircraft still to build (発注)
    int16_t prod;         // this turn's production
    int8_t next_type;     // type to change over to, -1 none
    int16_t change;       // turns until the next type takes over
    int16_t dev_idx;      // development pool 0-30 fed when the type is -1
};

struct __attribute__((packed)) acplant_grp {
    uint8_t kind;         // aircraft kind of the group
    uint8_t pair[12][2];  // (aircraft type, enabled flag); type 255 none, flag 1 = may be produced
};

// One aircraft plant (maker).
struct __attribute__((packed)) acplant {
    acplant_grp grp[13];  // one group per aircraft kind
    uint8_t bs;           // base of the maker
    int8_t line_n;        // number of production lines
    acplant_line line[ACPLANT_LINE_N];  // 24 lines fill the record (sixteen are described elsewhere)
};

struct __attribute__((packed)) tec_data {
    int16_t level[2][TEC_N];   // technology levels 0-999 per side; side 1's 核 is the nuclear counter
    int8_t flag[2][TEC_N];     // acquired flag per side (also read as the increment of the next step)
};

struct __attribute__((packed)) pilot_edu {
    int32_t f_in;      // fighter intake
    int32_t b_in;      // bomber intake
    int32_t f_edu;     // fighter crews in training
    int32_t b_edu;     // bomber crews in training
    int32_t f_done;    // trained fighter crews
    int32_t b_done;    // trained bomber crews
};

// Diplomacy block, bytes 532 to 2860 of the game record.
struct __attribute__((packed)) diplo_blk {
    int16_t news_idx[700]; // 532: record of the diplomatic news file shown on each turn 0-699, -1 none
    char news_file[25];    // 1932: name of the diplomatic news file under "event/"
    uint8_t flag;          // 1957: bit 0 read by the diplomacy renewal, bits 1-2 set per scenario
    char news[301];        // 1958
    char news_date[301];   // 2259: text of the last date event
    int32_t v2560;
    uint8_t r2564[56];
    int32_t v2620;
    uint8_t r2624[56];
    int32_t v2680;
    uint8_t r2684[56];
    int32_t v2740;
    uint8_t r2744[56];
    uint8_t b2800[6];
    uint8_t r2806[54];
    uint8_t b2860;
};

// Bytes 0 to 527: also the first 528 bytes of every save file.
struct __attribute__((packed)) gmdata_head {
    uint32_t magic;        // 0xE5AC7F00
    int32_t size;          // 235472
    int32_t version;       // 11
    int32_t file_size;     // save file size, stamped when a save is written
    int32_t hq_mode;       // display mode of the headquarters map panel; 1 new
    int32_t cmd_menu;      // command menu 1 shown, 0 hidden; 1 new
    int32_t date_ind;      // state of the date and phase indicator; 1 new
    int32_t map_disp_mode; // map display mode 0-5; 2 new
    int32_t weat_disp;     // weather layer shown (set from option 9 at scenario load)
    int32_t name_mode;     // base-name label mode 0-2: 2 shows the second name; 1 new
    float scroll_x;        // map scroll position
    float scroll_y;
    int32_t dev_panel;     // developer panel open
    int32_t dev_x;         // saved screen offset of the developer panel (taken only in -1024..-1)
    int32_t dev_y;         // (taken only in -768..-1)
    int32_t side;          // player side: 0 Japan, 1 Allies
    int32_t scn_no;        // scenario 0-21, also the row of the alliance table
    int32_t save_time;     // time of the last save, seconds since 1970-01-01 UTC
    int32_t bgmno;         // music track 0-5 of the game screens
    int32_t seed;          // random seed (low 16 bits used)
    int32_t srch_disp;     // search-sector layer shown (set from option 10 at scenario load)
    int32_t adv_phase;     // phase count of the advance-time panel
    int32_t adv_turn;      // turn count of the advance-time panel, 0-999
    int32_t st_turn;       // start turn (copy of byte 486 at scenario load)
    int32_t st_phase;      // start phase (copy of 488)
    int32_t st_year;       // start year after 1925 (copy of 489)
    int32_t st_month;      // (copy of 490)
    int32_t st_day;        // (copy of 491)
    int32_t bgm_on;        // music on 1, off 0
    int32_t aclist_order;  // order switch of the air-unit selection lists
    int32_t w120;          // 1 new; no reader
    uint8_t r124[160];     // zero
    int32_t option[GM_OPTION_N];  // game options; option n at 284 + 4n
    char scn_name[31];     // scenario name
    char scn_name3[25];    // names 3 to 5 of the scenario's six names
    char scn_name4[25];
    char scn_name5[25];
    int16_t turn;          // current turn (bytes 486-521 are copied whole from the scenario image)
    int8_t phase;          // current phase 0-5
    int8_t year;           // year after 1925
    int8_t month;          // 1-12
    int8_t day;            // 1-31
    uint8_t b492;          // rest of the scenario header
    int16_t turn_limit;
    int16_t limit_bs;      // base threshold of the turn-limit result
    int16_t enemy_k1_bs;   // kind-1 bases held by the player's enemies
    int16_t friend_k2_bs;  // kind-2 bases held by friends of the player's side
    int16_t friend_bs;     // bases held by friends of the player's side
    uint8_t scn_mode;      // scenario variant 0-3: base selection, map part, per-variant rules
    uint8_t season;        // 0 summer, 1 winter
    uint8_t b505;          // read by the battle dispatch
    int16_t enemy_k1_lim;  // threshold of kind-1 bases held by the enemy
    int16_t key_bs;        // the most important base, -1 none
    int16_t ceasefire;     // ceasefire threshold, against friend_k2_bs
    uint8_t r512[10];      // rest of the scenario header block
    uint8_t r522[2];       // zero
    uint32_t sum;          // sum of bytes 0-523 as unsigned bytes, stamped when a save is written
};

struct __attribute__((packed)) gmdata {
    gmdata_head h;
    uint8_t r528[4];                  // zero, not saved
    diplo_blk diplo;
    trans trans_ord[TRANS_N];         // "trans": one-off land-transport orders
    trans route_data[BS_N][ROUTE_DATA_N];  // regular land-transport routes
    trans trans_af[TRANS_N];          // transport orders of the computer
    uint8_t r112781;
    int16_t mc_no[2][2];              // per side: merchant hull counter, merchant count
    int16_t mc_off[2];                // per side: first merchant class
    ship_doc doc_jap[DOC_JAP_N];      // "ship_doc.jap"
    ship_doc doc_af[DOC_AF_N];        // "ship_doc.af"
    tec_data tec;                     // "tec_data"
    ac_dev acdev_jnavy[19];           // "ac_dev" sections in this order
    ac_dev acdev_jarmy[12];
    ac_dev acdev_usnavy[16];
    ac_dev acdev_usarmy[13];
    ac_dev acdev_uk[11];
    ac_dev acdev_ussr[5];
    acplant ac_pnt[ACPLANT_N];        // JN, JA, USN x2, USA x2, UK, USSR, China
    pilot_edu pilot[2];               // "pilot_edu", side 0 first
    int16_t weat_map[WEAT_MAP_N];     // bits 0-2 climate zone, 3-10 weather code 0-9
    uint8_t r127231;
    int32_t bd_n;                     // base records filled by the base loader
    base bs[BS_N];                    // "base [%d]"
    think_flg tf_think_flg[THINK_FLG_N];  // computer's task forces 0-14
    think_flg sf_think_flg[THINK_FLG_N];  // computer's submarine fleets
    char scn_end_fname[25];           // name of the ending page set
    uint8_t r235471;

    // New record: zero, the header constants and the screen defaults.
    gmdata();
    bool is_jap() const { return h.side == 0; }
    // Bases below bd_n in the current variant, kind not 3 or 4 (and == kind unless -1), in relation
    // rel (0 same country, 1 friend, 2 enemy) to army.
    int count_bs(int rel, int kind, int army) const;
    // Sum of header bytes 0-523 as unsigned bytes.
    uint32_t head_sum() const;

    // Writes this game with the unit arrays to save slot 0-99: 0, or -1 with the old slot kept.
    int save(int slot);
    // Reads a save slot: whole = 1 the game into a new record and the unit arrays, whole = 0 the
    // head alone into a new record (the arrays untouched). Null when the slot cannot be read;
    // then nothing of the running game has changed.
    static gmdata* load(int slot, int whole);
};
#pragma pack(pop)

static_assert(sizeof(ship_doc) == 42);
static_assert(offsetof(ship_doc, val) == 17);
static_assert(offsetof(ship_doc, state) == 33);
static_assert(sizeof(ac_dev) == 37);
static_assert(offsetof(ac_dev, type) == 21);
static_assert(offsetof(ac_dev, level) == 26);
static_assert(offsetof(ac_dev, dev_idx) == 33);
static_assert(sizeof(acplant_line) == 35);
static_assert(offsetof(acplant_line, type) == 25);
static_assert(offsetof(acplant_line, order) == 26);
static_assert(offsetof(acplant_line, prod) == 28);
static_assert(offsetof(acplant_line, dev_idx) == 33);
static_assert(sizeof(acplant_grp) == 25);
static_assert(sizeof(acplant) == 1167);
static_assert(offsetof(acplant, bs) == 325);
static_assert(offsetof(acplant, line_n) == 326);
static_assert(offsetof(acplant, line) == 327);
static_assert(sizeof(tec_data) == 42);
static_assert(sizeof(pilot_edu) == 24);
static_assert(sizeof(diplo_blk) == 2329);
static_assert(offsetof(diplo_blk, news_file) == 1932 - 532);
static_assert(offsetof(diplo_blk, flag) == 1957 - 532);
static_assert(offsetof(diplo_blk, news) == 1958 - 532);
static_assert(offsetof(diplo_blk, news_date) == 2259 - 532);
static_assert(offsetof(diplo_blk, v2560) == 2560 - 532);
static_assert(offsetof(diplo_blk, v2740) == 2740 - 532);
static_assert(offsetof(diplo_blk, b2800) == 2800 - 532);
static_assert(offsetof(diplo_blk, b2860) == 2860 - 532);

static_assert(sizeof(gmdata_head) == GM_HEAD_SIZE);
static_assert(offsetof(gmdata_head, file_size) == 12);
static_assert(offsetof(gmdata_head, map_disp_mode) == 28);
static_assert(offsetof(gmdata_head, name_mode) == 36);
static_assert(offsetof(gmdata_head, scroll_x) == 40);
static_assert(offsetof(gmdata_head, side) == 60);
static_assert(offsetof(gmdata_head, scn_no) == 64);
static_assert(offsetof(gmdata_head, seed) == 76);
static_assert(offsetof(gmdata_head, srch_disp) == 80);
static_assert(offsetof(gmdata_head, st_day) == 108);
static_assert(offsetof(gmdata_head, w120) == 120);
static_assert(offsetof(gmdata_head, option) == 284);
static_assert(offsetof(gmdata_head, scn_name) == 380);
static_assert(offsetof(gmdata_head, scn_name3) == 411);
static_assert(offsetof(gmdata_head, scn_name4) == 436);
static_assert(offsetof(gmdata_head, scn_name5) == 461);
static_assert(offsetof(gmdata_head, turn) == 486);
static_assert(offsetof(gmdata_head, phase) == 488);
static_assert(offsetof(gmdata_head, year) == 489);
static_assert(offsetof(gmdata_head, day) == 491);
static_assert(offsetof(gmdata_head, turn_limit) == 493);
static_assert(offsetof(gmdata_head, friend_bs) == 501);
static_assert(offsetof(gmdata_head, scn_mode) == 503);
static_assert(offsetof(gmdata_head, season) == 504);
static_assert(offsetof(gmdata_head, b505) == 505);
static_assert(offsetof(gmdata_head, enemy_k1_lim) == 506);
static_assert(offsetof(gmdata_head, key_bs) == 508);
static_assert(offsetof(gmdata_head, ceasefire) == 510);
static_assert(offsetof(gmdata_head, r512) == 512);
static_assert(offsetof(gmdata_head, sum) == 524);

static_assert(sizeof(gmdata) == GM_SIZE);
static_assert(offsetof(gmdata, diplo) == 532);
static_assert(offsetof(gmdata, trans_ord) == 2861);
static_assert(offsetof(gmdata, route_data) == 17021);
static_assert(offsetof(gmdata, trans_af) == 98621);
static_assert(offsetof(gmdata, mc_no) == 112782);
static_assert(offsetof(gmdata, mc_off) == 112790);
static_assert(offsetof(gmdata, doc_jap) == 112794);
static_assert(offsetof(gmdata, doc_af) == 113088);
static_assert(offsetof(gmdata, tec) == 113634);
static_assert(offsetof(gmdata, tec) + offsetof(tec_data, flag) == 113662);
static_assert(offsetof(gmdata, acdev_jnavy) == 113676);
static_assert(offsetof(gmdata, acdev_ussr) + 5 * sizeof(ac_dev) == 116488);
static_assert(offsetof(gmdata, ac_pnt) == 116488);
static_assert(offsetof(gmdata, pilot) == 126991);
static_assert(offsetof(gmdata, weat_map) == 127039);
static_assert(offsetof(gmdata, bd_n) == 127232);
static_assert(offsetof(gmdata, bs) == 127236);
static_assert(offsetof(gmdata, tf_think_flg) == 235356);
static_assert(offsetof(gmdata, sf_think_flg) == 235401);
static_assert(offsetof(gmdata, scn_end_fname) == 235446);

// The running game; null before the first game and after the game layer ends.
extern gmdata* gm;
// Option defaults of a new game, option n at byte 284 + 4n.
extern const int32_t gm_option_default[GM_OPTION_N];
// Copies the option defaults into a new game.
void env_default(gmdata* g);
