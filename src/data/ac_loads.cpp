#include "data/ac_loads.h"

#include <cstring>

#include "base.h"
#include "command/tyuki.h"
#include "data/accessors.h"
#include "data/d_loss.h"
#include "data/least_stubs_data.h"
#include "engine/dlog.h"

int ac_loads_num(const ac_load* loads)
{
    if (!loads) return 0;
    int sum = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (loads[i].type == -1) continue;
        for (int16_t v : loads[i].num) sum += v;
    }
    return sum;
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

namespace {

void clear_entry(ac_load& e)
{
    std::memset(&e, 0, sizeof e);
    e.type = -1;
}

int entry_sum(const ac_load& e)
{
    int s = 0;
    for (int c = 0; c < 7; ++c) s += e.num[c];
    return s;
}

// ac_loads_pack on a 16-entry array that need not belong to a base.
void pack16(ac_load* a)
{
    int used = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (a[i].type == -1 || entry_sum(a[i]) == 0) continue;
        a[used++] = a[i];
    }
    for (int i = used; i < AC_LOAD_N; ++i) clear_entry(a[i]);
    for (int i = 0; i < used; ++i)
        for (int j = i + 1; j < used; ++j) {
            if (a[i].type == -1 || a[j].type != a[i].type) continue;
            for (int c = 0; c < 7; ++c) a[i].num[c] = static_cast<int16_t>(a[i].num[c] + a[j].num[c]);
            clear_entry(a[j]);
        }
}

}  // namespace

void acdel_delbad(const ac_load* work, const ac_load* kept, ac_load* dellist)
{
    if (!dellist) {
        LogPrintf("!acdel_delbad: dellist NULL!\n");
        return;
    }
    for (int i = 0; i < AC_WORK_N; ++i) dellist[i] = work[i];
    for (int k = 0; k < AC_LOAD_N; ++k) {
        if (kept[k].type == -1) continue;
        int16_t left[7];
        for (int c = 0; c < 7; ++c) left[c] = kept[k].num[c];
        for (int i = 0; i < AC_WORK_N; ++i) {
            if (dellist[i].type != kept[k].type) continue;
            for (int c = 0; c < 7; ++c) {
                const int16_t take = dellist[i].num[c] < left[c] ? dellist[i].num[c] : left[c];
                dellist[i].num[c] = static_cast<int16_t>(dellist[i].num[c] - take);
                left[c] = static_cast<int16_t>(left[c] - take);
            }
        }
    }
}

int ac_merge_bs(const ac_load* arriving, ac_load* parked, ac_load* kept, int side, int bs, int mode)
{
    if (!parked || !kept) return 0;
    ac_load in[AC_LOAD_N];
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (arriving) in[i] = arriving[i];
        else clear_entry(in[i]);
    }
    pack16(in);
    pack16(parked);
    ac_load work[AC_WORK_N];
    for (ac_load& e : work) clear_entry(e);
    int n = 0;
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (parked[i].type != -1) work[n++] = parked[i];
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (in[i].type == -1) continue;
        int at = -1;
        for (int j = 0; j < n; ++j)
            if (work[j].type == in[i].type) at = j;
        if (at < 0) {
            if (n < AC_WORK_N) work[n++] = in[i];
            continue;
        }
        ac_load& w = work[at];
        int32_t sum[7];
        int32_t total = 0;
        for (int c = 0; c < 7; ++c) {
            sum[c] = int32_t(w.num[c]) + in[i].num[c];
            total += sum[c];
        }
        // Over the limit: the excess goes from the longest wait first, the ready aircraft last.
        for (int c = 6; c >= 0 && total > AC_LOAD_MAX; --c) {
            const int32_t cut = sum[c] < total - AC_LOAD_MAX ? sum[c] : total - AC_LOAD_MAX;
            sum[c] -= cut;
            total -= cut;
        }
        for (int c = 0; c < 7; ++c) w.num[c] = static_cast<int16_t>(sum[c]);
    }
    for (int i = 0; i < AC_LOAD_N; ++i) clear_entry(kept[i]);
    if (mode == 0 || mode == 1) ac_slots_pick(side, mode, work, kept);
    else if (mode == 2) tyuki_del_open(side, bs, work, kept);
    ac_load del[AC_WORK_N];
    acdel_delbad(work, kept, del);
    acdel_addloss(side, bs, del, AC_WORK_N);
    acdel_bsgoods(side, bs, del, AC_WORK_N);
    int given_up = 0;
    for (const ac_load& e : del)
        if (e.type != -1)
            for (int c = 0; c < 7; ++c) given_up += e.num[c];
    return given_up;
}
