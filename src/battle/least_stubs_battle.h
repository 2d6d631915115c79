// Least forms of the battle view's services that the battle rules call, and of the land combat
// and base attacks, until their own modules exist.
#pragma once

#include <cstdint>

// One command of a group's command list: its fire kind (non-zero: the line attacks), modifiers A
// (attack) and B (defence), and its special code (10 turns the group about).
struct btl_cmd {
    int32_t fire;
    int32_t mod_a;
    int32_t mod_b;
    int32_t code;
};
struct btl_cmd_list {
    int32_t count;
    btl_cmd cmd[7];
};

// A group exists for every line that has units.
bool d3side_group(int side, int line);
// The one command list every group offers (one acting command with zero modifiers); tests may
// change it.
btl_cmd_list& least_cmd_list();
const btl_cmd_list* d3side_group_cmd(int side, int line);
int d3side_lead_group(int side);
// The view's state byte of the line; its current target (-1 none) into target.
int d3btl_line_state(int side, int line, int* target);
// World matrix of the line's group, row-major, translation in the fourth row.
void d3side_group_matrix(float out[16], int side, int line);
int d3side_in_area(int side, int line, int flag);

// Round count of a kind (-1 unlimited); its unit kinds and area into the outputs when given.
int d3btl_kind_info(int kind, int* units, float* area);
void d3btl_start(int kind);
// Resolves a battle of the kind without the view.
void d3btl_auto(int kind);

// Land combat and attacks on bases.
void btl_cu_round(int mode);
void btl_af_bomb(int side, int category, int mode);
void btl_sh_bombard(int side, int category, int mode);
void cu_lose_goods(int side, int cu);
