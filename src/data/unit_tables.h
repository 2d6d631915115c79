// Unit-table loaders and the name tables that turn codes into Japanese words.
#pragma once

// Replace the whole table when the file has exactly the table's size; 1 on success, else 0 and the
// table keeps its contents.
int loaddata_ac(const char* name);
int loaddata_clas(const char* name);
int loaddata_subm(const char* name);
// Zero the display table first (and the used-entry counts), then load it; 1 on success.
int load_ac_disp_data(const char* name);
int load_ship_disp_data(const char* name);
int load_subm_disp_data(const char* name);

// Name tables: null (or the stated text) outside their ranges.
const char* shtype_str(int i);
const char* submtype_str(int i);
const char* ackind_str(int i);
const char* shkind_str(int i);
const char* army_abbr_str(int i);
const char* army_str(int i);
const char* mt_str(int i);   // "mt%02x" outside, in one static buffer
const char* pt_str(int i);   // "pt%02x" outside, in one static buffer
// The army as the viewer sees it (viewer < 0: the player side taken as an army).
const char* army_str_seen(int army, int viewer);

// Zeroes one of the four 38-counter blocks of the loss record.
void loss_clear(int block);
