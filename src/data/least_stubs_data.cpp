// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#include <cstring>

#include "data/least_stubs_data.h"

#include "data/accessors.h"
#include "data/scn_event.h"
#include "gmdata.h"

// Sighting bits: with the search option (option 10) off every unit counts as found; nothing is
// sighted otherwise until the scouting code exists.
namespace {
int search_off() { return !gm || gm->h.option[10] == 0; }
}  // namespace

int is_tf_sighted(int, int) { return search_off(); }
int is_sf_sighted(int, int) { return search_off(); }
int is_af_sighted(int, int) { return search_off(); }


namespace {
void keep_first(const ac_load* list, ac_load* out)
{
    int n = 0;
    for (int i = 0; i < 32 && n < AC_LOAD_N; ++i)
        if (list[i].type != -1) out[n++] = list[i];
}
}  // namespace

std::function<void(const ac_load*, ac_load*)> least_tyuki_del_answer;
int least_tyuki_del_calls = 0;

void tyuki_del_open(int, int, const ac_load* list, ac_load* out)
{
    ++least_tyuki_del_calls;
    if (least_tyuki_del_answer) least_tyuki_del_answer(list, out);
    else keep_first(list, out);
}
