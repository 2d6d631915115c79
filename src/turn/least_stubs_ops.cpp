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

void scout_clear(int side, int kind, int n)
{
    if (kind == 0 && get_bs(n))
        for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&get_bs(n)->srch[k], &bs_srch_oad[n][k]);
    if (kind == 1 && get_tf(side, n))
        for (int k = 0; k < SRCH_SLOT_N; ++k) srch_slot_clear(&get_tf(side, n)->srch[k], &tf_srch_oad[side][n][k]);
}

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

int af_del_empty(int af_no, int side)
{
    af* a = get_af(side, af_no);
    if (!a) return 0;
    oad* e = af_oad[side][af_no];
    int kept = 0;
    for (int i = 0; e && i < a->oad_num; ++i)
        if (e[i].type != -1) e[kept++] = e[i];
    a->oad_num = static_cast<uint16_t>(kept);
    if (kept > 0) return 0;
    af_clear(af_no, side);
    return 1;
}

void bs_ac_loads_pack(int bs_no)
{
    base* b = get_bs(bs_no);
    if (!b) return;
    ac_load* a = b->ac;
    int used = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        int sum = 0;
        for (int c = 0; c < 7; ++c) sum += a[i].num[c];
        if (a[i].type == -1 || sum == 0) continue;
        a[used++] = a[i];
    }
    for (int i = used; i < AC_LOAD_N; ++i) {
        std::memset(&a[i], 0, sizeof a[i]);
        a[i].type = -1;
    }
    for (int i = 0; i < used; ++i) {
        for (int j = i + 1; j < used; ++j) {
            if (a[i].type == -1 || a[j].type != a[i].type) continue;
            for (int c = 0; c < 7; ++c) a[i].num[c] = static_cast<int16_t>(a[i].num[c] + a[j].num[c]);
            std::memset(&a[j], 0, sizeof a[j]);
            a[j].type = -1;
        }
    }
}

void trtf_load(int tf_no, int bs_no, int side) { LogPrintf("trtf_load: %d:%d at %d\n", side, tf_no, bs_no); }
void trtf_unload(int tf_no, int bs_no, int side) { LogPrintf("trtf_unload: %d:%d at %d\n", side, tf_no, bs_no); }

void least_ops_reset() {}
