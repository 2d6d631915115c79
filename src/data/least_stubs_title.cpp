#include "data/least_stubs_title.h"

#include "engine/wndproc.h"
#include "ui/spr.h"

int16_t phase_end_cnt = 0;

namespace {
int g_map_init = 0;
spr* g_sea = nullptr;  // the map's place: a sea-coloured screen
}  // namespace

// No event tables are kept yet.
void scn_events_clear() {}

// None of the new-turn steps exists yet.

void map_init()
{
    map_uninit();
    const ScreenLayout& l = screen_layout();
    g_sea = spr::spr_shape(10, BOX, 1, 0, 0, float(l.width), float(l.height), 0, 0);
    g_sea->set_color(24, 56, 96, 255);
    g_map_init = 1;
}

void map_uninit()
{
    delete g_sea;
    g_sea = nullptr;
    g_map_init = 0;
}

int map_initialised() { return g_map_init; }

void map3d_free() {}

// No scenario has opening pages yet: the opening closes at once.
void scnop::open() {}
