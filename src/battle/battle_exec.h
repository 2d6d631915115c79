// Battle dispatch: the starters the operations call when two hostile units meet, and the run of
// one battle from the armies' lookup to the flagship repair of the fleets that fought.
#pragma once

#include <cstdint>

struct btl_af_list;

// Unit kinds of a starter's side.
enum btl_ukind : int { UK_BS = 0, UK_TF = 1, UK_SF = 2, UK_AF = 3, UK_CU = 4, UK_SCOUT = 5 };

// One side as a starter gives it: its origin (an air formation's home, the unit a scout
// formation was launched from, a land unit's landing flag and source) only names it in the log.
struct btl_party {
    int side;
    int kind;   // btl_ukind
    int no;
    int okind;
    int ono;
};

// Set while a watched battle runs in the 3D view; the frame clears it when the view has finished.
extern int g_d3btl_active;

// The battle-skip switch: while it is set no starter fights.
extern int btl_skip;

// Called after every battle that was fought (null: nothing); tests look at the outcome here.
extern void (*battle_exec_done)(int kind, const btl_party& side0, const btl_party& side1);

// The army (0-8) of a unit; -1 for an unknown kind or scout origin.
int btl_army(int no, int orgno, int okind, int kind, int side);
// Log label of a unit: "根拠地[name]", "艦隊[name]", ... .
const char* btl_unit_label(char* out, int size, int kind, int side, int no);

// Runs one battle; pos is the map position to show (x, y) or null. Returns 0.
int battle_exec(int kind, const int16_t* pos, const btl_party& u0, const btl_party& u1, btl_af_list* list0,
                btl_af_list* list1);

int btl_intercept(int raid_side, int raid_af, int icpt_side, int icpt_af, int icpt_okind, int icpt_ono);
int btl_af_vs_tf(int af_side, int af, int tf_side, int tf);
int btl_af_vs_bs(int af_side, int af, int bs);
int btl_tf_vs_tf(int side1, int tf1, int side2, int tf2);
int btl_sf_vs_tf(int tf_side, int tf, int sf_side, int sf);
int btl_cu_vs_bs(int cu_side, int cu);
int btl_tf_vs_bs(int tf, int bs, int tf_side);
int btl_scout_vs_sf(int scout_side, btl_af_list* list, int sf_side, int sf, int okind, int ono, int scout_no);

// Gives an active fleet without a flagship a new one.
void check_tf_flagship(int side, int tf);
void check_sf_flagship(int side, int sf);
