#include "command/fl_load.h"

#include "data/accessors.h"

int cnt_ac_slots(int side, const ac_load* list, int branch)
{
    if (!list) return 0;
    int n = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        const ac_load& l = list[i];
        if (l.type == -1) continue;
        if (branch >= 0) {
            const actype* t = get_actype(side, l.type);
            if (!t || (t->role() != 0 ? 1 : 0) != branch) continue;
        }
        for (int16_t v : l.num) n += v;
    }
    return n;
}
