#include "turn/turn_renewal.h"

#include "data/unit_tables.h"
#include "gmdata.h"

namespace {
// Year 19 after 1925 (1944) is the war's only leap year.
int month_days(int year, int month)
{
    switch (month) {
    case 2: return year == 19 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}
}  // namespace

void calendar_step(int n)
{
    if (!gm) return;
    gmdata_head& h = gm->h;
    const int len = month_days(h.year, h.month);
    if (h.day + n <= len) {
        h.day = static_cast<int8_t>(h.day + n);
        return;
    }
    h.day = static_cast<int8_t>(h.day + n - len);
    if (++h.month > 12) {
        h.month = 1;
        ++h.year;
    }
    if (h.month == 5) h.season = 0;
    if (h.month == 11) h.season = 1;
    // The monthly blocks: the player's and the enemy's.
    loss_clear(0);
    loss_clear(2);
}
