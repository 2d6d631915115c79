// Task force and the route of a transport fleet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "srch_slot.h"

constexpr int TF_N = 30;        // per side; 15-29 are transport fleets
constexpr int TF_TRANS_0 = 15;  // first transport fleet
constexpr int SL_N = 15;        // routes, one per transport fleet
constexpr int ROUTE_PT_N = 10;
constexpr int TF_DIV_N = 5;

#pragma pack(push, 1)
struct __attribute__((packed)) route_pt {
    int16_t x;   // map units, -1 unused
    int16_t y;
};

struct __attribute__((packed)) tf {
    uint8_t use;            // in use (1)
    uint8_t af_flag;        // 1 once an air group settled on or launched from the force; cleared each turn
    uint8_t raid_flag;      // 1 once the force detected an enemy air formation; cleared each turn and after a load
    uint8_t flag3;          // cleared at every turn renewal
    uint8_t rst4;           // 255 when reset
    uint8_t rst5;           // 255 when reset
    uint8_t tf_contact[30]; // 1 once met task force n of the other side; cleared each turn
    uint8_t sf_contact[15]; // 1 once met submarine fleet n of the other side; cleared each turn
    int16_t x;              // position, map units (-1 none)
    int16_t y;
    int16_t port;           // base where the force lies in port, -1 at sea
    char name[21];          // zero-terminated
    uint8_t speed;          // knots: the slowest ship's class speed (8 for a ship in state 大破)
    int16_t range;          // smallest range of its ships (0 when empty)
    int16_t ac_num;         // aircraft aboard
    int16_t sh_num;         // number of ships
    route_pt route[ROUTE_PT_N];  // route points, -1 unused
    uint8_t target_bs;      // base the force heads for or lies at, 255 none
    srch_slot srch[SRCH_SLOT_N];  // search slots
    int16_t tgt_side;       // side of a target fleet, -1 none
    int16_t tgt_no;         // number of the target fleet
    int16_t flagship;       // ship number, -1 none
    int16_t div[TF_DIV_N];  // heads of the five division lists, -1 empty
    uint8_t rsv262[128];    // kept in the file formats; no reader here
};

// Route of transport fleet 15 + n.
struct __attribute__((packed)) sl {
    // Word 0: bit 0 active, bit 1 arrived at the loading base, bit 2 arrived at the unloading base,
    // bit 3 one-way (the fleet dissolves at the destination), bits 4-11 destination base.
    // (A shorter description as active, waiting and stop bits is not followed.)
    uint16_t bits;
    uint8_t load_bs;        // loading base
    uint8_t rsv3;           // not used
    route_pt route[ROUTE_PT_N];  // -1 unused

    bool active() const { return bits & 1; }
    bool at_load() const { return bits & 2; }
    bool at_unload() const { return bits & 4; }
    bool one_way() const { return bits & 8; }
    int dest_bs() const { return (bits >> 4) & 0xFF; }
    void set_dest_bs(int b) { bits = uint16_t((bits & ~(0xFFu << 4)) | ((unsigned(b) & 0xFF) << 4)); }
};
#pragma pack(pop)

static_assert(sizeof(route_pt) == 4);
static_assert(sizeof(tf) == 390);
static_assert(offsetof(tf, tf_contact) == 6);
static_assert(offsetof(tf, sf_contact) == 36);
static_assert(offsetof(tf, x) == 51);
static_assert(offsetof(tf, y) == 53);
static_assert(offsetof(tf, port) == 55);
static_assert(offsetof(tf, name) == 57);
static_assert(offsetof(tf, speed) == 78);
static_assert(offsetof(tf, range) == 79);
static_assert(offsetof(tf, ac_num) == 81);
static_assert(offsetof(tf, sh_num) == 83);
static_assert(offsetof(tf, route) == 85);
static_assert(offsetof(tf, target_bs) == 125);
static_assert(offsetof(tf, srch) == 126);
static_assert(offsetof(tf, tgt_side) == 246);
static_assert(offsetof(tf, tgt_no) == 248);
static_assert(offsetof(tf, flagship) == 250);
static_assert(offsetof(tf, div) == 252);
static_assert(offsetof(tf, rsv262) == 262);
static_assert(sizeof(sl) == 44);
static_assert(offsetof(sl, load_bs) == 2);
static_assert(offsetof(sl, route) == 4);
