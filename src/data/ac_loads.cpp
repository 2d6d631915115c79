#include "data/ac_loads.h"

#include <cstring>

#include "base.h"
#include "data/accessors.h"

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
