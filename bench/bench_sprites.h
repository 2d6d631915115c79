// Benchmarks that ran a sample game's screens end with no sprite left, the main screen's panels
// closed first so that none keeps a pointer to a deleted one.
#pragma once

#include "map/map_view.h"
#include "map/soumenu.h"
#include "ui/spr.h"

inline void delete_all_sprites()
{
    mainscr_close();
    map_uninit();
    while (spr* s = spr::head()) delete s;
}
