#include "data/least_stubs_title.h"


int16_t phase_end_cnt = 0;


// None of the new-turn steps exists yet.


