// The formation-order record: handed by every command that needs a route or a target on the map
// to the movement and target dialog and to the air formation window. One per order, on the
// caller's stack; it owns its list of eligible ships.
#pragma once

#include <cstdint>

#include "tf.h"

// Modes of the movement and target dialog.
enum rute_mode : int { RM_ROUTE = 0, RM_ROUTE_FREE = 1, RM_TARGET = 2 };
// Kinds of the unit routed (source) and of the unit that issues the order.
enum rute_unit : int { RU_NONE = -1, RU_AF = 0, RU_TF = 1, RU_SF = 2 };
enum rute_issuer : int { RI_NONE = -1, RI_BS = 0, RI_TF = 1, RI_SF = 2 };
// Missions of an air formation; for a task force, 1 is the shore bombardment.
enum af_mission : int { AM_MOVE = 0, AM_BOMB = 1, AM_RECON = 2, AM_SEARCH = 3, AM_INTERCEPT = 4, AM_N = 5 };
extern const char* const af_mission_name[AM_N];

constexpr int RUTE_WP_N = 10;

struct rute_seg {
    int16_t x0, y0, x1, y1;
};

// One ship that may send aircraft: sector use (reconnaissance: 0 free, 1 this sector, 2 another,
// 3 both) and its number.
struct rute_osa {
    int32_t use;
    int32_t ship;
};

struct rute_set_st {
    int32_t list_req;       // 1: the formation window builds the eligible-ship list itself
    int32_t spare0;
    int32_t mode;           // rute_mode
    int32_t src_kind;       // rute_unit; a target selection writes 1
    int32_t src_no;         // air group, fleet, or the chosen target base
    int32_t organize_kind;  // rute_issuer
    int32_t issuer_no;
    rute_seg seg[RUTE_WP_N + 1];
    route_pt wp[RUTE_WP_N];
    int32_t wp_num;
    int16_t spare1;
    int32_t length;         // route length of an air formation, or a fleet's range left
    int32_t spare2;
    int32_t tag;            // af_mission
    int32_t ship_num;       // entries of osa
    rute_osa* osa;          // owned
    int32_t weather;        // lowest crew level that may fly, -1 none
    int16_t tgt_side;       // side of the target base of a land-battle target
    int16_t spare3;

    rute_set_st() : osa(nullptr) { reset(); }
    ~rute_set_st() { delete[] osa; }
    rute_set_st(const rute_set_st&) = delete;
    rute_set_st& operator=(const rute_set_st&) = delete;

    // Frees the list and sets every field to its reset value.
    void reset()
    {
        delete[] osa;
        osa = nullptr;
        list_req = 1;
        spare0 = 0;
        mode = src_kind = src_no = organize_kind = issuer_no = -1;
        for (auto& s : seg) s = rute_seg{-1, -1, -1, -1};
        for (auto& p : wp) p = route_pt{-1, -1};
        wp_num = 0;
        spare1 = -1;
        length = 0;
        spare2 = 0;
        tag = -1;
        ship_num = 0;
        weather = -1;
        tgt_side = spare3 = -1;
    }
};
