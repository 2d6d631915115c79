#include "data/accessors.h"

#include "data/least_stubs_scnload.h"
#include "gmdata.h"

// With the search option (option 10) off every base counts as found, otherwise the base's
// sighting bit tells.
int is_bs_sighted(int bs_no)
{
    if (!gm || gm->h.option[10] == 0) return 1;
    if (bs_no < 0 || bs_no >= BS_N) return 0;
    return (bs_sight_w[bs_no / 16] >> (bs_no % 16)) & 1;
}
