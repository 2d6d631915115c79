/*
 * Resets and frees the order record, and turns a mission number into its name.
 */
#include "data/rute_set.h"

#include <cstdio>
#include <cstdlib>

rute_set_st::rute_set_st() { reset(); }

rute_set_st::~rute_set_st() { std::free(osa); }

void rute_set_st::reset()
{
    // The member initialisers run before the constructor's call, so osa is null the first time and
    // free() does nothing.
    std::free(osa);
    osa = nullptr;
    list_req = 1;
    spare0 = 0;
    mode = src_kind = src_no = organize_kind = issuer_no = -1;
    for (auto& s : seg)
        for (auto& v : s) v = -1;
    for (auto& w : wp) w[0] = w[1] = -1;
    wp_num = 0;
    spare1 = -1;
    route_len = 0;
    spare2 = 0;
    tag = -1;
    ship_num = 0;
    weather_lv = -1;
    target_side = spare3 = -1;
}

const char* af_mission_name(int tag, char* buf, int size)
{
    static const char* const names[5] = {"移動", "爆撃", "偵察", "索敵", "迎撃"};
    if (tag >= 0 && tag < 5) std::snprintf(buf, size_t(size), "%s", names[tag]);
    else std::snprintf(buf, size_t(size), "[%d]", tag);
    return buf;
}
