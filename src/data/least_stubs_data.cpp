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
