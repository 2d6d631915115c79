/*
 * Builds and drives the two sides of a battle, with a 3D view or unseen. Setup frees the old
 * sides, refills the line-state table and makes two d3side objects, each holding one d3grp per
 * live line, or for a base a ground scene when the view is active. A round passes through
 * d3side_apply_orders into end_round, which hands out commands and, on a new round, derives each
 * group's present matrix from its start matrix; rebuild later drops or recreates groups from the
 * battle's lines. The sides share g_side, g_area and btl_w. The kind, area and view flag must be
 * set before the sides are made, because their constructors already read them.
 */
#include "view3d/d3side.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/btl.h"
#include "battle/btl_round.h"
#include "data/rnd.h"
#include "ui/msgbox.h"
#include "view3d/cmn.h"
#include "view3d/d3ai.h"
#include "view3d/d3btl.h"
#include "view3d/d3grp.h"
#include "view3d/d3obj.h"
#include "view3d/d3ground.h"
#include "battle/btl_land.h"

namespace {

d3side* g_side[2] = {nullptr, nullptr};
float g_area = 0;
uint8_t g_state[2][BTL_LINE_MAX] = {};
int g_target[2][BTL_LINE_MAX] = {};

void identity(float m[16])
{
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// An all-zero matrix marks a line that has not been placed yet; a placed one has at least its
// diagonal set.
bool all_zero(const float m[16])
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != 0.0f) return false;
    return true;
}

// Row-vector order: a then b.
void mul(float out[16], const float a[16], const float b[16])
{
    // The product is gathered in a local array, so out may be the same matrix as a or b; rebuild
    // relies on this with mul(m, m, rot).
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    std::memcpy(out, r, sizeof r);
}

d3side* get(int side) { return side >= 0 && side < 2 ? g_side[side] : nullptr; }

}  // namespace

// A base keeps nslots_ at 0 and slot_ null, so group() gives null for it and the slot loops do
// nothing.
d3side::d3side(int own, int side, int opp) : side_(side), own_(own), opp_(opp)
{
    if (own != BU_BASE) {
        nslots_ = btl_lines(own);
        // The trailing () sets every pointer to null, which rebuild needs to tell an empty slot
        // from a filled one.
        slot_ = new d3grp*[nslots_ > 0 ? nslots_ : 1]();
    }
    // The view record follows the side number stored in the battle data, not the index passed in.
    // It belongs to btl_w, so the destructor leaves it alone.
    work_ = &btl_w.view[btl_get_side(side).side == 1 ? 1 : 0];
    engage_n_ = 0;
    rebuild(1);
}

d3side::~d3side()
{
    for (int i = 0; i < nslots_; ++i) delete slot_[i];
    delete[] slot_;
    delete ground_;
}

d3grp* d3side::group(int slot) const { return slot_ && slot >= 0 && slot < nslots_ ? slot_[slot] : nullptr; }

// The pointer leads straight into a vector of btl_w, so writes through it change the battle state.
// Fetch it anew rather than keep it, since resizing the vector would invalidate it.
int8_t* d3side::lane(int slot) const
{
    std::vector<int8_t>& v = btl_w.range_band[side_];
    return slot >= 0 && slot < static_cast<int>(v.size()) ? &v[slot] : nullptr;
}

// Only BU_FORM sides have this byte here; rebuild gives land groups a pointer to land_flag_
// instead.
int8_t* d3side::alt(int slot) const
{
    if (own_ != BU_FORM) return nullptr;
    std::vector<int8_t>& v = btl_w.form_band[side_];
    return slot >= 0 && slot < static_cast<int>(v.size()) ? &v[slot] : nullptr;
}

uint8_t* d3side::flip(int slot) const
{
    std::vector<uint8_t>& v = btl_w.third[side_];
    return slot >= 0 && slot < static_cast<int>(v.size()) ? &v[slot] : nullptr;
}

// A negative mode skips the line loop: lead_ stays -1 and the existing groups just go back to
// command 0. For a base, any mode deletes the ground scene, and it is made again only with mode 0
// or 1 and an active view.
void d3side::rebuild(int mode)
{
    lead_ = -1;
    if (own_ == BU_BASE) {
        delete ground_;
        ground_ = nullptr;
        if (mode >= 0) btl_get_line(side_, 0, nullptr);
        // The base's ground scene belongs to the 3D view; unseen it has none.
        if (mode >= 0 && d3btl_view_active()) {
            const int k = btl_w.kind;
            ground_ = new d3ground(k == BTL_BS || k == BTL_SB ? GROUND_FLEET_RAID : GROUND_AIR_RAID, side_);
            ground_->set_view(0);
        }
        return;
    }
    for (int i = 0; i < nslots_ && mode >= 0; ++i) {
        int8_t* ln = lane(i);
        int8_t* al = alt(i);
        if (own_ == BU_LAND) {
            const float* m = work_->now[i];
            // The flag is 1 for a placed line whose z lies within 1500 of the middle: z = -1200
            // gives 1, z = 1500 gives 0.
            land_flag_[i] = !all_zero(m) && std::fabs(m[14]) < 1500.0f ? 1 : 0;
            al = &land_flag_[i];
        }
        int changed = 0;
        const btl_line* line = btl_get_line(side_, i, &changed);
        if (!line) {
            delete slot_[i];
            slot_[i] = nullptr;
        } else {
            if (line->flag) lead_ = i;
            // A changed line loses its old group here, and the test further down builds a new one
            // in the same pass. A line outside the area loses its group without a replacement.
            if (changed || in_area(i, 0) != 1) {
                delete slot_[i];
                slot_[i] = nullptr;
            } else if (slot_[i]) {
                slot_[i]->refresh_command(ln, al, -1, nullptr);
            }
        }
        if (line && !slot_[i] && line->count > 0 && in_area(i, 0) == 1)
            slot_[i] = new d3grp(side_, i, own_, opp_, ln, al, line);
        // Only unplaced matrices are filled, so a position already held in the view record
        // survives. A slot without a group gets the plain identity.
        if (mode == 1 && all_zero(work_->now[i])) {
            float* m = work_->now[i];
            identity(m);
            const cmn_rec* r = slot_[i] ? slot_[i]->record() : nullptr;
            const float s = slot_[i] ? slot_[i]->scale() : 1.0f;
            if (r) m[12] = r->pos[0] * s, m[13] = r->pos[1] * s, m[14] = r->pos[2] * s;
            // Negating x and z is a half turn about the vertical axis. It is applied after the
            // translation, so the position turns too: (100, 0, -500) becomes (-100, 0, 500).
            if (side_ == 1 && opp_ != BU_BASE) {
                float rot[16];
                identity(rot);
                rot[0] = -1.0f;
                rot[10] = -1.0f;
                mul(m, m, rot);
            }
        }
    }
    for (int i = 0; i < nslots_; ++i)
        if (slot_[i]) slot_[i]->set_command(0, nullptr, nullptr);
}

// Without commands, every line's present matrix goes back to its round start and the groups get
// command -1. With commands, each group gets its own, and only a new round also changes lanes,
// altitudes and positions and lists the engagements.
void d3side::end_round(const int* commands, d3grp* const* targets, d3ground* other, int new_round)
{
    if (!commands) {
        for (int i = 0; i < BTL_LINE_MAX; ++i) std::memcpy(work_->now[i], work_->start[i], sizeof work_->now[i]);
        for (int i = 0; i < nslots_; ++i)
            if (slot_[i]) slot_[i]->set_command(-1, nullptr, nullptr);
        return;
    }
    if (own_ == BU_BASE) return;
    struct cand {
        int cmd, slot;
        float t0, t1;
    };
    cand c[BTL_LINE_MAX];
    int nc = 0;
    for (int i = 0; i < nslots_; ++i) {
        d3grp* g = slot_[i];
        if (!g) continue;
        g->set_command(commands[i], targets ? targets[i] : nullptr, other);
        const cmn_rec* r = g->record();
        const int k = commands[i];
        // Groups skipped here have their command set but do not move, and they do not enter the
        // engagement list.
        if (!r || new_round != 1 || k < 0 || k >= r->count) continue;
        const cmn_cmd& cm = r->cmd[k];
        if (int8_t* ln = lane(i)) {
            uint8_t* fl = flip(i);
            // The heading is toggled before the lane is worked out, so the sign change below
            // already uses the new heading.
            if (cm.code == 10 && fl) *fl = *fl ? 0 : 1;
            const int m = cm.lane;
            int v = *ln;
            // From the middle lane a move of 1 or 2 leads to -1, and -1 or -2 leads to 1. An outer
            // lane can only return to 0, by a move of its own sign: lane -1 with move -2 gives 0,
            // with move 1 it stays -1.
            if (v == 0) v = (m == 1 || m == 2) ? -1 : (m == -1 || m == -2) ? 1 : 0;
            else if (v == -1 && (m == -1 || m == -2)) v = 0;
            else if (v == 1 && (m == 1 || m == 2)) v = 0;
            // Only a lane across the line turns with the heading; the special lane stays.
            if (fl && *fl && v >= -1 && v <= 1) v = -v;
            *ln = static_cast<int8_t>(v);
        }
        // Leaving level 0 takes a step of 1 or -1, but coming back takes 3 from above or -3 from
        // below; other combinations change nothing.
        if (int8_t* al = alt(i)) {
            const int n = cm.alt;
            if (*al == 0 && n == 1) *al = 1;
            else if (*al == 0 && n == -1) *al = -1;
            else if (*al == 1 && n == 3) *al = 0;
            else if (*al == -1 && n == -3) *al = 0;
        }
        // The present matrix is computed from the round's start matrix, not from its own old
        // value, so movement is not added twice. Clearing s[13] keeps the scene's vertical shift
        // out of the result.
        float s[16];
        g->scene_matrix(s, -1, 50.0f);
        s[13] = 0;
        mul(work_->start[i], s, work_->now[i]);
        c[nc++] = {k, i, cm.cam_start, cm.cam_end};
    }
    std::stable_sort(c, c + nc, [](const cand& a, const cand& b) { return static_cast<int>((a.t0 - b.t0) * 10) < 0; });
    engage_n_ = 0;
    for (int i = 0; i < nc && engage_n_ < D3SIDE_ENGAGE_MAX; ++i) {
        // Groups whose camera start equals the previous entry's share one engagement: sorted
        // starts of 3, 3 and 7 give two entries, the first with the earlier slot.
        if (i > 0 && c[i].t0 == c[i - 1].t0) continue;
        engage_[engage_n_][0] = c[i].cmd;
        engage_[engage_n_][1] = c[i].slot;
        ++engage_n_;
    }
}

// Any nonzero flag means side 1, but only once side 0 exists; before that the result is null.
d3side* d3side_get(int flag) { return flag && g_side[0] ? g_side[1] : g_side[0]; }
bool d3side_ready() { return g_side[0] && g_side[1]; }
int d3side_slots(int side)
{
    const d3side* s = get(side);
    return s ? s->slots() : 0;
}
d3grp* d3side_group(int side, int slot)
{
    const d3side* s = get(side);
    return s ? s->group(slot) : nullptr;
}
cmn_rec* d3side_group_cmd(int side, int slot)
{
    const d3grp* g = d3side_group(side, slot);
    return g ? g->record() : nullptr;
}

int d3side_in_area(int side, int slot, int mode)
{
    const d3side* s = get(side);
    return s ? s->in_area(slot, mode) : -1;
}

int d3side::in_area(int slot, int mode) const
{
    const d3side* s = this;
    if (s->slots() == 0) return -1;
    if (slot < 0 || slot >= BTL_LINE_MAX) return -1;
    const float area = g_area;
    // These are half extents, compared with the distance from the origin. An area of 5000 gives a
    // half width of 200 for BTL_AA and 2500 for other kinds, with a half depth of 2500 in both
    // cases.
    const float hw = btl_w.kind == BTL_AA ? area / (2 * 12.5f) : area / 2;
    const float hd = area * 0.5f;
    btl_view_work* w = s->work();
    // rebuild asks with mode 0 before a group exists. A line already reported as outside stays
    // outside, so it is not created again, while an unplaced one counts as inside.
    if (!s->group(slot)) {
        if (mode != 0) return -1;
        if (w->flags[slot][0] & 1) return 0;
        if (all_zero(w->now[slot])) return 1;
    }
    const float* m = mode == 0 ? w->now[slot] : w->start[slot];
    if (all_zero(m) || (std::fabs(m[12]) < hw && std::fabs(m[14]) < hd)) return 1;
    // Bit 0 of the flags remembers the report: the first such call for a line outside returns 0,
    // later ones return -1.
    if (mode == 2) {
        if (w->flags[slot][0] & 1) return -1;
        w->flags[slot][0] |= 1;
        return 0;
    }
    return 0;
}

// Without a group the output is all zeros, which callers must not take for a usable transform.
float* d3side_group_matrix(float out[16], int side, int slot, int unit, float time)
{
    const d3grp* g = d3side_group(side, slot);
    if (!g) {
        std::memset(out, 0, 16 * sizeof(float));
        return out;
    }
    (void)time;
    return g->world_matrix(out, unit);
}

float* d3side_group_matrix_now(float out[16], int side, int slot, int unit)
{
    return d3side_group_matrix(out, side, slot, unit, btl_w.cam_time);
}

float* d3side_first_matrix(float out[16], int side)
{
    std::memset(out, 0, 16 * sizeof(float));
    const d3side* s = get(side);
    if (!s) return out;
    for (int i = 0; i < BTL_LINE_MAX; ++i)
        if (!all_zero(s->work()->now[i])) {
            std::memcpy(out, s->work()->now[i], 16 * sizeof(float));
            break;
        }
    return out;
}

// Averages the positions of the placed lines only; with none placed the result is the origin and
// the division is skipped.
float* d3side_centre(float out[3], int side)
{
    out[0] = out[1] = out[2] = 0;
    const d3side* s = get(side);
    if (!s) return out;
    int n = 0;
    for (int i = 0; i < BTL_LINE_MAX; ++i) {
        const float* m = s->work()->now[i];
        if (all_zero(m)) continue;
        for (int k = 0; k < 3; ++k) out[k] += m[12 + k];
        ++n;
    }
    if (n)
        for (int k = 0; k < 3; ++k) out[k] /= n;
    return out;
}

int d3side_lead_group(int side)
{
    const d3side* s = get(side);
    return s ? s->lead() : -1;
}

// A missing side or lane byte also gives 0, the same value as the middle lane.
int8_t d3side_line_class(int side, int slot)
{
    const d3side* s = get(side);
    const int8_t* v = s ? s->lane(slot) : nullptr;
    return v ? *v : 0;
}

int8_t d3side_line_state(int side, int slot)
{
    const d3side* s = get(side);
    const int8_t* v = s ? s->alt(slot) : nullptr;
    return v ? *v : 0;
}

void d3side_refresh_cmds(int side, int formation)
{
    const d3side* s = get(side);
    if (!s) return;
    for (int i = 0; i < s->slots(); ++i) {
        d3grp* g = s->group(i);
        if (!g || (formation == 4 && g->line_type() != 5)) continue;
        g->refresh_command(s->lane(i), s->alt(i), formation, nullptr);
    }
}

void d3side_apply_orders(int side, const int* commands, const int* targets, int new_round)
{
    d3side* s = get(side);
    d3side* o = get(side ^ 1);
    if (!s) return;
    d3grp* objs[BTL_LINE_MAX] = {};
    bool have_objs = false;
    // The +1 turns "no target" (-1) into view 0, the view rebuild starts with.
    if (targets && o && o->ground()) o->ground()->set_view(targets[0] + 1);
    if (targets && o) {
        // A base's view follows the first target (with the 3D view's ground scene).
        if (o->own_kind() == BU_FLEET || o->own_kind() == BU_SUB) {
            have_objs = true;
            for (int i = 0; i < s->slots() && i < BTL_LINE_MAX; ++i) {
                // A line without a target gets the enemy's lead group. If there is no lead either,
                // group(-1) gives null.
                const int t = targets[i] < 0 ? o->lead() : targets[i];
                objs[i] = o->group(t);
            }
        }
    }
    s->end_round(commands, have_objs ? objs : nullptr, o ? o->ground() : nullptr, new_round);
    // With neither commands nor targets, end_round has just restored the start positions, and this
    // puts the groups back to command 0.
    if (!commands && !targets) s->rebuild(-1);
}

// A negative side updates both. The ground scene gets t, while groups run on the shared camera
// time and the frame length.
void d3side_update(int side, float t)
{
    if (side < 0) {
        d3side_update(0, t);
        d3side_update(1, t);
        return;
    }
    d3side* s = get(side);
    if (!s) return;
    if (s->ground()) s->ground()->update(t);
    for (int i = 0; i < s->slots() && i < BTL_LINE_MAX; ++i)
        if (d3grp* g = s->group(i)) g->update(btl_w.cam_time, d3obj::frame_sec(), s->work()->now[i]);
}

void d3side_free_all()
{
    for (d3side*& s : g_side) {
        delete s;
        s = nullptr;
    }
}

// Out-of-range input reads as state 0 (keep) with no target.
int d3btl_line_state(int side, int line, int* target)
{
    if (side < 0 || side > 1 || line < 0 || line >= BTL_LINE_MAX) {
        if (target) *target = -1;
        return 0;
    }
    if (target) *target = g_target[side][line];
    return g_state[side][line];
}

void d3btl_set_line_state(int side, int line, int state, int target)
{
    if (side < 0 || side > 1 || line < 0 || line >= BTL_LINE_MAX) return;
    g_state[side][line] = static_cast<uint8_t>(state);
    g_target[side][line] = target;
}

void d3btl_line_state_fill()
{
    for (int s = 0; s < 2; ++s)
        for (int l = 0; l < BTL_LINE_MAX; ++l) d3btl_set_line_state(s, l, rnd(3), -1);
}

// An unknown kind returns 0 and leaves the outputs untouched, so callers must preset them, as
// make_sides does.
int d3btl_kind_info(int kind, int* units, float* area)
{
    if (kind < 0 || kind >= BTL_KIND_N) return 0;
    if (units) units[0] = btl_kind_tab[kind].unit[0], units[1] = btl_kind_tab[kind].unit[1];
    if (area) *area = btl_kind_tab[kind].area;
    return btl_kind_tab[kind].rounds;
}

int d3btl_kind(int* units)
{
    d3btl_kind_info(btl_w.kind, units, nullptr);
    return btl_w.kind;
}

float d3btl_area() { return g_area; }

d3ground* d3btl_ground()
{
    if (g_side[0] && g_side[0]->ground()) return g_side[0]->ground();
    if (g_side[1] && g_side[1]->ground()) return g_side[1]->ground();
    return nullptr;
}

namespace {

// g_area is filled first because the constructors place groups through in_area. Existing sides are
// kept, so a new battle must free the old ones beforehand.
void make_sides(int kind)
{
    int u[2] = {0, 0};
    d3btl_kind_info(kind, u, &g_area);
    if (!g_side[0]) g_side[0] = new d3side(u[0], 0, u[1]);
    if (!g_side[1]) g_side[1] = new d3side(u[1], 1, u[0]);
}

}  // namespace

void d3btl_setup(int kind)
{
    btl_cam_time_reset();
    d3side_free_all();
    d3btl_line_state_fill();
    btl_w.kind = static_cast<uint8_t>(kind);
    d3btl_kind_info(kind, nullptr, &g_area);
    d3btl_set_view_active(1);
    make_sides(kind);
}

// The view is switched off before the sides are made, so a base builds no ground scene.
void d3btl_unseen_setup(int kind)
{
    btl_cam_time_reset();
    d3side_free_all();
    d3btl_set_view_active(0);
    btl_w.kind = static_cast<uint8_t>(kind);
    // A fresh table, as a watched battle has: the last battle's targets are not this one's.
    d3btl_line_state_fill();
    make_sides(kind);
}

void d3btl_auto(int kind)
{
    if (kind < 0 || kind >= BTL_KIND_N) return;
    d3btl_unseen_setup(kind);
    // The table's -1 still has to resolve one round, hence the lower limit of 1.
    const int rounds = std::max(1, d3btl_kind_info(kind, nullptr, nullptr));
    for (int r = 0; r < rounds; ++r) {
        // Targets come first because the commands are chosen from them. Both arrays belong to this
        // loop, which frees them after judging.
        int* t = d3ai_targets(kind, 0);
        int* c = d3ai_commands(kind, t, 0);
        d3btl_round(c, t);
        d3btl_judge(-1, -1);
        delete[] t;
        delete[] c;
    }
    if (kind == BTL_MM) {
        btl_cu_retreat(0, nullptr, 1);
        btl_cu_retreat(1, nullptr, 1);
    }
    if (kind != BTL_AA) {
        char text[256];
        std::snprintf(text, sizeof text, "%s、%s両国間において戦闘が発生した模様",
                      btl_nation_name(btl_get_side(0).nation), btl_nation_name(btl_get_side(1).nation));
        msg_dlg_sel(500, text, 1, 0);
    }
}
