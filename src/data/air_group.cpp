#include "data/air_group.h"

#include "af.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"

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
