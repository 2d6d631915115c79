// The order record a command fills before the route, target and air formation screens run: who
// issues it, what flies or sails, the route and the mission. Memory only, on the caller's stack.
#pragma once

#include <cstdint>

// Mission numbers of an air formation.
enum af_mission : int { AM_MOVE = 0, AM_BOMB = 1, AM_RECON = 2, AM_SEARCH = 3, AM_INTERCEPT = 4 };

// Eligible ship of a fleet formation: sector use (reconnaissance: 0 free, 1 this sector, 2 another,
// 3 both) and the ship number.
struct rute_osa {
    int32_t use;
    int32_t ship;
};

struct rute_set_st {
    int32_t list_req = 1;        // 1: the formation window builds the eligible-ship list
    int32_t spare0 = 0;
    int32_t mode = -1;           // 0 route with land check, 1 without, 2 target selection
    int32_t src_kind = -1;       // 0 air formation, 1 task force, 2 submarine fleet
    int32_t src_no = -1;         // air group, fleet or chosen target base
    int32_t organize_kind = -1;  // issuer: 0 base, 1 task force, 2 submarine fleet
    int32_t issuer_no = -1;
    int16_t seg[11][4];          // legs: start x, y, end x, y
    int16_t wp[10][2];
    int32_t wp_num = 0;
    int16_t spare1 = -1;
    int32_t route_len = 0;       // operating distance of an air formation
    int32_t spare2 = 0;
    int32_t tag = -1;            // mission
    int32_t ship_num = 0;        // entries in osa
    rute_osa* osa = nullptr;     // owned
    int32_t weather_lv = -1;     // lowest crew-level index that may fly, -1 none
    int16_t target_side = -1;
    int16_t spare3 = -1;

    rute_set_st();
    ~rute_set_st();
    rute_set_st(const rute_set_st&) = delete;
    rute_set_st& operator=(const rute_set_st&) = delete;
    // Frees osa and sets every field to its reset value.
    void reset();
};

// Mission name, "[%d]" for an unknown number (buffer given).
const char* af_mission_name(int tag, char* buf, int size);
