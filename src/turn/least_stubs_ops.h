// Least forms of services the operations call whose own modules are not built yet: sinkings and
// war losses, the battle starters, sighting, the straight-line land test, the yes/no box, the air
// phase's speed and weather, aircraft-load tidying, transport-fleet loading, the redraw wait and
// the technology factor. Tests can see what was asked and script the answers.
#pragma once

#include <string>
#include <vector>

#include "platform/win.h"

void tf_ship_sunk(int tf, int ship, int side);
void sf_ship_sunk(int sf, int ship, int side);
void loss_add_ship(int army, int type, int amount);
void loss_add_ac(int army, int kind, int amount);
void loss_add_crew_ftr(int army, int grade, int amount);
void loss_add_crew_bmr(int army, int grade, int amount);
void loss_add_combat_unit(int army, int amount);
void loss_add_maint_unit(int army, int amount);
void loss_add_works_unit(int army, int amount);
int get_tec_rate(int kind, int side);

int btl_tf_vs_tf(int side1, int tf1, int side2, int tf2);
int btl_sf_vs_tf(int tf_side, int tf, int sf_side, int sf);

void sf_sighted_set(int side, int sf);
void sf_sighted_clear(int side, int sf);
void tf_sighting_pass();
void bs_sighting_pass();

int map_line_check(int x1, int y1, int x2, int y2);
int msg_yesno(HWND wnd, const char* text, const char* caption, int type);
void redraw_wait(int ignored);

int af_speed(int side, int af);
int get_af_weather(int side, int af);
int af_del_empty(int af, int side);
void bs_ac_loads_pack(int bs);

void trtf_load(int tf, int bs, int side);
void trtf_unload(int tf, int bs, int side);

// What the least forms were asked, for tests.
struct least_battle {
    int kind;   // 0 fleet against fleet, 1 submarine fleet against fleet
    int side1, no1, side2, no2;
};
std::vector<least_battle>& least_battles();
std::vector<std::string>& least_questions();
// Answers of the next yes/no questions (then 0, consent).
void least_yesno_script(std::vector<int> answers);
// Land for the line test: every line with a point inside a box crosses land.
void least_land_box(int x1, int y1, int x2, int y2);
void least_ops_reset();
