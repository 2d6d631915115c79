// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#include "turn/least_stubs_ops.h"

#include <climits>
#include <cstring>
#include <deque>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "turn/op_query.h"

void sf_sighted_set(int side, int sf_no) { LogPrintf("sf_sighted_set: %d:%d contact\n", side, sf_no); }
void sf_sighted_clear(int, int) {}
void tf_sighting_pass() {}


int af_speed(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    if (!a) return INT_MAX;
    const oad* e = af_oad[side][af_no];
    for (int i = 0; e && i < a->oad_num; ++i)
        if (e[i].type != -1) return 100;
    return INT_MAX;
}

int get_af_weather(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    return a ? weather_at(a->x, a->y) : 0;
}

void trtf_load(int tf_no, int bs_no, int side) { LogPrintf("trtf_load: %d:%d at %d\n", side, tf_no, bs_no); }
void trtf_unload(int tf_no, int bs_no, int side) { LogPrintf("trtf_unload: %d:%d at %d\n", side, tf_no, bs_no); }

void least_ops_reset() {}
