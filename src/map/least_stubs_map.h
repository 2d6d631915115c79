// Services of other components that the map calls, in their least form until their own code
// takes their place.
#pragma once

#include "map/map_view.h"

struct base;
struct panel;
struct spr;

// Unit command screens: the base window and the fleet command window (modeless panels).
panel* baseinfo_create(int priority, base* bs);
panel* fl_open(int priority, void* record, int mode);

// The base/fleet choice list.
void bfsel_open(spr* owner, const map_hit* items, int n);
int bfsel_get_result();
int bfsel_get_sel();
const map_hit* bfsel_get_item(int row);
void bfsel_close();

// Side and index of a task-force or submarine-fleet record; -1 when not one.
int tf_ptr_side(const void* p);
int tf_ptr_index(const void* p);
int sf_ptr_side(const void* p);
int sf_ptr_index(const void* p);

// The search-sector window's keep-sectors switch.
extern int srchwin_sector_on;

// Turn engine: a left click on the map during a run asks it to stop after the phase.
#include "data/least_stubs_scnload.h"
