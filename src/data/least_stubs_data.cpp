// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#include <cstring>

#include "data/least_stubs_data.h"

#include "data/accessors.h"
#include "data/scn_event.h"
#include "gmdata.h"


int can_add_ac_type(int type, const oad* units, int count)
{
    int types[AC_LOAD_N];
    int n = 0;
    for (int i = 0; units && i < count; ++i) {
        if (units[i].type == -1) continue;
        if (units[i].type == type) return 1;
        bool seen = false;
        for (int k = 0; k < n; ++k) seen = seen || types[k] == units[i].type;
        if (!seen && n < AC_LOAD_N) types[n++] = units[i].type;
    }
    return n < AC_LOAD_N ? 1 : 0;
}
