// The round's result reports, one window per side (side 0 above, side 1 below), with the OK
// button that closes them and judges the round.
#pragma once

struct bfsel;
struct spr;

// Opens both report windows when absent, with the forwarding sprite.
void d3rep_open();
// Closes both windows and the forwarding sprite.
void d3rep_close();
// Forgets the windows at a round start (closes what is open).
void d3rep_forget();
bool d3rep_shown();
// Report layouts by a side's unit kind and the chosen base target.
enum d3rep_kind { REP_SEA, REP_SUB, REP_AIR, REP_LAND, REP_BASE_A, REP_BASE_H, REP_BASE_D, REP_BASE_F, REP_BASE_FA };
int d3rep_kind_of(int side);
// The report panel's top-left corner, the OK button of the lower report.
void d3rep_place(int side, int* x, int* y);
spr* d3rep_ok_button();
// The player's garrison's list of refuges while it is open.
bfsel* d3rep_retreat_list();
// The text of a cell (group * 10000 + column * 100 + row) of a side's report, null when absent.
const char* d3rep_cell_text(int side, int user);
spr* d3rep_cell(int side, int user);
// The OK button's action.
void d3rep_ok();
// The weather names 0..8, "" outside.
const char* d3rep_weather_name(int w);
