// The two battle sides with their unit groups, the battle-kind table's view, the AI line-state
// table and the unseen battle.
#pragma once

#include <cstdint>

struct btl_line;
struct btl_view_work;
struct cmn_rec;
class d3grp;
class d3ground;

constexpr int D3SIDE_ENGAGE_MAX = 16;

class d3side {
public:
    d3side(int own, int side, int opp);
    virtual ~d3side();
    d3side(const d3side&) = delete;
    d3side& operator=(const d3side&) = delete;

    // Mode 1 first placement, 0 refresh after a round, -1 end of round only.
    void rebuild(int mode);
    // 1 inside the battle area, 0 outside (mode 2: reported once, then -1); -1 without slots.
    int in_area(int slot, int mode) const;
    void end_round(const int* commands, d3grp* const* targets, d3ground* other_ground, int new_round);

    int side() const { return side_; }
    int own_kind() const { return own_; }
    int opp_kind() const { return opp_; }
    int slots() const { return nslots_; }
    d3grp* group(int slot) const;
    d3ground* ground() const { return ground_; }
    btl_view_work* work() const { return work_; }
    int lead() const { return lead_; }
    int engagements() const { return engage_n_; }
    // Command index and group slot of engagement i.
    int engage_cmd(int i) const { return engage_[i][0]; }
    int engage_slot(int i) const { return engage_[i][1]; }
    // The side's lane and altitude bytes of a slot (null where it has none).
    int8_t* lane(int slot) const;
    int8_t* alt(int slot) const;
    uint8_t* flip(int slot) const;

private:
    int side_, own_, opp_;
    int nslots_ = 0;
    d3grp** slot_ = nullptr;
    d3ground* ground_ = nullptr;
    btl_view_work* work_ = nullptr;
    int lead_ = -1;
    int engage_[D3SIDE_ENGAGE_MAX][2] = {};
    int engage_n_ = 0;
    int8_t land_flag_[20] = {};
};

d3side* d3side_get(int flag);
bool d3side_ready();
int d3side_slots(int side);
d3grp* d3side_group(int side, int slot);
cmn_rec* d3side_group_cmd(int side, int slot);
int d3side_in_area(int side, int slot, int mode);
float* d3side_group_matrix_now(float out[16], int side, int slot, int unit);
float* d3side_group_matrix(float out[16], int side, int slot, int unit, float time);
float* d3side_first_matrix(float out[16], int side);
float* d3side_centre(float out[3], int side);
int d3side_lead_group(int side);
int8_t d3side_line_class(int side, int slot);
int8_t d3side_line_state(int side, int slot);
void d3side_refresh_cmds(int side, int formation);
void d3side_apply_orders(int side, const int* commands, const int* targets, int new_round);
void d3side_update(int side, float dt);
void d3side_free_all();

// The AI line state of a line (0 keep, 1 nearest, 2 random target) and its target (-1 none).
int d3btl_line_state(int side, int line, int* target);
void d3btl_set_line_state(int side, int line, int state, int target);
// Fills the table afresh: random states, no targets.
void d3btl_line_state_fill();

// Rounds of a kind (-1 one round unseen); its unit kinds and area into the outputs when given.
int d3btl_kind_info(int kind, int* units, float* area);
// The running battle kind, its unit kinds into units when given.
int d3btl_kind(int* units);
float d3btl_area();
d3ground* d3btl_ground();

void d3btl_setup(int kind);
// The sides of an unseen battle, without resolving it: groups without 3D objects, a fresh
// line-state table.
void d3btl_unseen_setup(int kind);
// Resolves a battle of the kind without the view and reports it by a notice.
void d3btl_auto(int kind);
