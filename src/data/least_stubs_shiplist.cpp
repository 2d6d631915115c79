#include "data/least_stubs_shiplist.h"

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

void tf_scout_reset(int, int) {}
