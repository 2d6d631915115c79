// Scenario images: a new game's ships, fleets, docks, technology, plants and header, read into the
// game record and the unit arrays, with every ship list rebuilt from the ships' holder fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gmdata.h"
#include "scn_image.h"

constexpr int SCN_TBL_N = 22;             // scenarios 0-21

// One row of the scenario table: the image file number and optional replacement texts.
struct scn_tbl_ent {
    int file_no;           // -1 none
    const char* name;      // replaces the image's name when not null (up to 31 characters)
    const char* desc;      // replaces the description when not null (up to 512)
};
extern const scn_tbl_ent scn_tbl[SCN_TBL_N];

// Reads scenario scn_no into g (the running game record) and the unit arrays. Base records, the
// base count (bd_n) and the options must already be in g. The unit arrays are cleared first; an
// unknown scenario, a missing file and one shorter than SCN_FILE_SIZE are then refused with a log
// line, leaving them cleared (every ship slot free) and g as it was. A longer file loads its first
// SCN_FILE_SIZE bytes. Returns 1 when the scenario was loaded, else 0.
int scn_load(gmdata* g, int scn_no);

// The weather map of a new or loaded game: the fixed climate zones, every cell clear.
void set_weat_map_default(gmdata* g);
