#include "data/least_stubs_title.h"


int16_t phase_end_cnt = 0;

// No event tables are kept yet.
void scn_events_clear() {}

// None of the new-turn steps exists yet.


