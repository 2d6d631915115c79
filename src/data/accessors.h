// Bounds-checked record accessors, armies and side predicates, computer order entries, clamps.
#pragma once

#include "data/unit_arrays.h"
#include "gmdata.h"

constexpr int ARMY_N = 9;   // 0 日本軍 .. 8 米軍
constexpr int SCN_N = 22;   // rows of the alliance table

// Record accessors: null when the side or the index is out of range.
base* get_bs(int bs_no);
ship* get_ship(int side, int no);
j_list* get_j_list(int side, int no);
shipclas* get_shipclas(int side, int no);
submclas* get_submclas(int side, int no);
actype* get_actype(int side, int no);
acdd* get_acdd(int side, int no);
// The record itself; its name is at offset 0 (a pointer into the middle of the record is not used).
scdd* get_scdd(int side, int no);
sbcdd* get_sbcdd(int side, int no);
tf* get_tf(int side, int no);
sl* get_sl(int side, int no);   // route of transport fleet 15 + no
sf* get_sf(int side, int no);
af* get_af(int side, int no);
cu* get_cu(int side, int no);
// The same with an index of -1 taken as 0.
ship* get_ship_or_first(int side, int no);
j_list* get_j_list_or_first(int side, int no);
shipclas* get_shipclas_or_first(int side, int no);
submclas* get_submclas_or_first(int side, int no);
actype* get_actype_or_first(int side, int no);
// 0 when the base's owner army is 0, else 1 (0 for a number out of range).
int get_bs_side(int bs_no);

// Armies 0-8 and their countries.
int army2side(int army);
int army2country(int army);
// army2 < 0: the player side's number taken as an army.
bool isfriend(int army1, int army2 = -1);
bool isenemy(int army1, int army2 = -1);
bool is_player_army(int army);
bool is_com_army(int army);
bool is_player_side(int side);
// Group of an army in the current scenario's alliance row (0-8 valid).
int alliance_group(int scn, int army);

int aytf(int side, int tf_no);
int aytf_country(int side, int tf_no);
bool aytf_is_player(int side, int tf_no);
bool aytf_is_com(int side, int tf_no);
bool aytf_isfriend(int side, int tf_no, int army = -1);
bool aytf_isenemy(int side, int tf_no, int army = -1);
bool aytf_is_same_country(int side, int tf_no, int army = -1);
bool aytf_is_visible(int side, int tf_no, int army = -1);

int aysf(int side, int sf_no);
int aysf_country(int side, int sf_no);
bool aysf_is_player(int side, int sf_no);
bool aysf_is_com(int side, int sf_no);
bool aysf_isfriend(int side, int sf_no, int army = -1);
bool aysf_isenemy(int side, int sf_no, int army = -1);
bool aysf_is_same_country(int side, int sf_no, int army = -1);
bool aysf_is_visible(int side, int sf_no, int army = -1);

int aybs(int bs_no);
int aybs_country(int bs_no);
bool aybs_is_player(int bs_no);
bool aybs_is_com(int bs_no);
bool aybs_isfriend(int bs_no, int army = -1);
bool aybs_isenemy(int bs_no, int army = -1);
bool aybs_is_same_country(int bs_no, int army = -1);

// tag names the caller in the error line.
int ayaf(int side, int af_no, const char* tag = nullptr);
bool ayaf_is_player(int side, int af_no, const char* tag = nullptr);
bool ayaf_is_com(int side, int af_no, const char* tag = nullptr);
bool ayaf_isfriend(int side, int af_no, int army = -1, const char* tag = nullptr);
bool ayaf_isenemy(int side, int af_no, int army = -1, const char* tag = nullptr);
bool ayaf_is_visible(int side, int af_no, int army = -1, const char* tag = nullptr);

int aycu(int side, int cu_no);
bool aycu_is_player(int side, int cu_no);

// Computer order entries of task forces and submarine fleets 0-14.
const char* think_action_name(int action);
void SetTfThinkFlagAction(int tf_no, int action);
void SetTfThinkFlag(int tf_no, int action, int val1, int val2);
void SetSfThinkFlagAction(int sf_no, int action);
void SetSfThinkFlag(int sf_no, int action, int val1, int val2);
unsigned GetTfThinkFlagAction(int tf_no);
unsigned GetTfThinkFlagVal1(int tf_no);
unsigned GetTfThinkFlagVal2(int tf_no);
unsigned GetSfThinkFlagAction(int sf_no);
unsigned GetSfThinkFlagVal1(int sf_no);
unsigned GetSfThinkFlagVal2(int sf_no);

int lim9999(int v);
int lim255(int v);
int lim999999(int v);
// group 0 fighter, 1 bomber; grade 0-3. Returns the new value.
int trans_add_crew(trans* t, int group, int grade, int amount);
// kinds 0-9 goods, 10-12 troops. Returns the new value.
int trans_add_goods(trans* t, int kind, int amount);

// Sighting bits of the operations.
int is_bs_sighted(int bs_no);
int is_tf_sighted(int side, int tf_no);
int is_sf_sighted(int side, int sf_no);
int is_af_sighted(int side, int af_no);
