/*
 * Picks targets and commands for the groups of one side. d3ai_targets runs first and its result
 * goes to d3ai_commands, which fills one command index per line: ships steer by the bearing to
 * their target, while aircraft use the line state and target kept by the battle and first try to
 * reach the target's altitude. An index refers to the group's cmn_rec, and -1 means no command.
 * Both functions return arrays made with new[] that the caller must delete[].
 */
#include "view3d/d3ai.h"

#include <cmath>

#include "battle/btl.h"
#include "battle/btl_hit.h"
#include "data/rnd.h"
#include "gmdata.h"
#include "engine/dlog.h"
#include "view3d/cmn.h"
#include "view3d/d3grp.h"
#include "view3d/d3side.h"
#include "battle/btl_land.h"

namespace {

// Gives the lowest occupied slot, or the highest with last set; -1 when the side has no group.
int first_group(int side, bool last)
{
    int found = -1;
    for (int i = 0; i < d3side_slots(side); ++i)
        if (d3side_group(side, i)) {
            found = i;
            if (!last) break;
        }
    return found;
}

// Returns a single target from -1 to 3, while btl_bs_check counts from 0, hence the c + 1. Before
// turn 3 it tries -1 or 3, later 1 or 2.
int* base_target(int opp)
{
    btl& b = btl_get_side(opp);
    int* t = new int[1];
    const int turn = gm ? gm->h.turn : 0;
    int c = turn < 3 ? ((rnd_raw() & 1) ? -1 : 3) : ((rnd_raw() & 1) ? 1 : 2);
    if (btl_bs_check(b, c + 1, -1, 1)) {
        t[0] = c;
        return t;
    }
    // A hundred random tries with the strict check, then a hundred with the looser one. After that
    // the targets are tried in order, and 1 is the answer when none passes.
    for (int strict = 1; strict >= 0; --strict)
        for (int i = 0; i < 100; ++i) {
            c = rnd(5) - 1;
            if (btl_bs_check(b, c + 1, -1, strict)) {
                t[0] = c;
                return t;
            }
        }
    for (c = -1; c <= 2; ++c)
        if (btl_bs_check(b, c + 1, -1, 1)) {
            t[0] = c;
            return t;
        }
    t[0] = 1;
    return t;
}

void ai_ship(int side, int opp_kind, int* cmds, const int* tgts)
{
    for (int i = 0; i < d3side_slots(side); ++i) {
        const cmn_rec* r = d3side_group_cmd(side, i);
        if (!r) continue;
        // tgts is indexed only against BU_FLEET and BU_SUB. Against a base it holds a single
        // entry, so reading it per group would run past its end.
        if (opp_kind == BU_FLEET || opp_kind == BU_SUB) cmds[i] = cmnd_dir(side, i, tgts ? tgts[i] : -1, 30, 90);
        else cmds[i] = r->count > 0 ? rnd(r->count) : -1;   // nothing to choose: the group sits out
    }
}

void ai_air(int side, int opp_kind, int* cmds)
{
    // Leaves all commands at the 0 they were created with.
    if (opp_kind != BU_FORM) return;
    const int opp = side ^ 1;
    bool bombers = false;
    for (int j = 0; j < d3side_slots(opp); ++j) {
        const d3grp* g = d3side_group(opp, j);
        if (g && (g->line_type() == 3 || g->line_type() == 4)) bombers = true;
    }
    for (int i = 0; i < d3side_slots(side); ++i) {
        const d3grp* g = d3side_group(side, i);
        const cmn_rec* r = g ? g->record() : nullptr;
        if (!r) continue;
        const int type = g->line_type();
        if (type == 3 || type == 4) continue;
        const int h = d3side_line_state(side, i);
        const bool fighter = type >= 0 && type <= 2;
        // With bombers on the other side, types 0-2 go for altitude 1 before they look for a
        // target. If no command has that move, the group keeps command 0.
        if (bombers && fighter && h != 1) {
            for (int k = 0; k < r->count; ++k)
                if (r->cmd[k].alt == 1) {
                    cmds[i] = k;
                    break;
                }
            continue;
        }
        int target = -1;
        // State 0 holds on to its target, 1 looks for the nearest group each time, and 2 draws a
        // group at random.
        const int state = d3btl_line_state(side, i, &target);
        switch (state) {
        case 0:
            if (!d3side_group(opp, target)) {
                // The old target is gone. Fighters facing bombers take the last group, others the
                // first, and the choice is stored for the next call.
                target = first_group(opp, fighter && bombers);
                d3btl_set_line_state(side, i, 0, target);
            }
            break;
        case 1: {
            // Starts at the battle area's size, so a group at that distance or beyond is not
            // chosen and target stays -1.
            float best = d3btl_area();
            target = -1;
            for (int j = 0; j < d3side_slots(opp); ++j) {
                if (!d3side_group(opp, j)) continue;
                const float d = d3ai_nearest(side, j, i);
                if (d < best) best = d, target = j;
            }
            break;
        }
        case 2: {
            const int n = d3side_slots(opp);
            int draws = 0;
            // The draw count ends the loop when no slot holds a group; the command is then 0.
            do {
                target = rnd(n);
                ++draws;
            } while (!d3side_group(opp, target) && draws <= 1000);
            if (!d3side_group(opp, target)) {
                cmds[i] = 0;
                continue;
            }
            break;
        }
        default: continue;
        }
        if (!d3side_group(opp, target)) continue;
        // At the target's altitude the group steers toward it; otherwise it changes altitude
        // first.
        cmds[i] = d3side_line_state(opp, target) == h ? cmnd_dir(side, i, target, 30, 60)
                                                      : d3ai_alt_match(side, i, target);
    }
}

}  // namespace

// Null when side is a base or the opponent is neither base, fleet nor submarines. The array has
// one entry against a base and one per line otherwise, so its length depends on the battle kind.
int* d3ai_targets(int kind, int side)
{
    int u[2] = {0, 0};
    d3btl_kind_info(kind, u, nullptr);
    const int own = u[side & 1], opp_kind = u[(side & 1) ^ 1];
    const int opp = side ^ 1;
    if (own == BU_BASE) return nullptr;
    if (opp_kind == BU_BASE) return base_target(opp);
    if (opp_kind != BU_FLEET && opp_kind != BU_SUB) return nullptr;
    const int n = btl_lines(own);
    int* t = new int[n]();
    btl& ob = btl_get_side(opp);
    // Two draws in three aim at the flagship's division, the third at the lead group, each with
    // the flagship as fallback. If that group exists, all lines share it.
    const int c = rnd(3);
    int tgt = -1;
    if (c < 2) tgt = ob.flagship_div();
    if (c == 2 || tgt < 0) {
        const int lead = d3side_lead_group(opp);
        tgt = lead >= 0 ? lead : ob.flagship_div();
    }
    if (d3side_group(opp, tgt)) {
        for (int i = 0; i < n; ++i) t[i] = tgt;
        return t;
    }
    const int on = d3side_slots(opp);
    for (int i = 0; i < n; ++i) {
        if (!d3side_group_cmd(side, i)) continue;
        bool hit = false;
        // The shared target is gone, so each group draws its own. The last group found serves when
        // the draws all miss.
        for (int k = 0; k < 501 && on > 0; ++k) {
            const int r = rnd(on);
            if (d3side_group(opp, r)) {
                t[i] = r;
                hit = true;
                break;
            }
        }
        if (!hit) {
            const int last = first_group(opp, true);
            if (last >= 0) t[i] = last;
        }
    }
    return t;
}

int* d3ai_commands(int kind, const int* targets, int side)
{
    int u[2] = {0, 0};
    d3btl_kind_info(kind, u, nullptr);
    const int own = u[side & 1], opp_kind = u[(side & 1) ^ 1];
    const int n = btl_lines(own);
    // Zeroed, so a line that no rule below touches keeps command 0. There is at least one entry
    // even without lines.
    int* c = new int[n > 0 ? n : 1]();
    switch (own) {
    case BU_FORM: ai_air(side, opp_kind, c); break;
    case BU_FLEET:
    case BU_SUB: ai_ship(side, opp_kind, c, targets); break;
    case BU_LAND:
        if (side == 0)
            for (int i = 0; i < n; ++i) c[i] = 3;
        break;
    default: break;
    }
    return c;
}

// The first command that shoots or drops; -1 when there is none or r is null. cmnd_left and
// cmnd_right fall back on it.
int cmnd_center(const cmn_rec* r)
{
    for (int k = 0; r && k < r->count; ++k)
        if (r->cmd[k].fire != 0) return k;
    LogPrintf("!d3ai:cmnd_center() error!\n");
    return -1;
}

int cmnd_left(const cmn_rec* r)
{
    for (int k = 0; r && k < r->count; ++k)
        if (r->cmd[k].lane == -1 && r->cmd[k].code != 10) return k;
    return cmnd_center(r);
}

int cmnd_right(const cmn_rec* r)
{
    for (int k = 0; r && k < r->count; ++k)
        if (r->cmd[k].lane == 1 && r->cmd[k].code != 10) return k;
    return cmnd_center(r);
}

// Chooses by the angle between the group's heading and the line to its target. With limits 30 and
// 90, an angle of 20 gives the firing command, 60 a left or right move at random, and 120 the turn
// about, or command 0 if the record has none.
int cmnd_dir(int side, int a, int b, float near_deg, float far_deg)
{
    const d3grp* ga = d3side_group(side, a);
    const d3grp* gb = d3side_group(side ^ 1, b);
    if (!ga || !gb) return 0;
    const cmn_rec* r = ga->record();
    float ma[16], mb[16];
    ga->world_matrix(ma, 0);
    gb->world_matrix(mb, 0);
    // Elements 8-10 of the matrix hold the heading and 12-14 the position.
    const float heading[3] = {ma[8], ma[9], ma[10]};
    const float dir[3] = {mb[12] - ma[12], mb[13] - ma[13], mb[14] - ma[14]};
    const float angle = std::fabs(btl_bearing_angle(heading, dir)) * 180.0f / 3.14159265358979f;
    int k;
    if (angle < near_deg) {
        k = cmnd_center(r);
    } else if (angle < far_deg) {
        k = (rnd_raw() & 1) ? cmnd_right(r) : cmnd_left(r);
    } else {
        k = 0;
        for (int i = 0; r && i < r->count; ++i)
            if (r->cmd[i].code == 10) {
                k = i;
                break;
            }
    }
    if (k < 0) {
        LogPrintf("!d3ai:cmnd_dir error!\n");
        return -1;
    }
    return k;
}

int d3ai_alt_match(int side, int a, int b)
{
    const cmn_rec* r = d3side_group_cmd(side, a);
    const int h = d3side_line_state(side, a);
    const int g = d3side_line_state(side ^ 1, b);
    for (int k = 0; r && k < r->count; ++k) {
        const int m = r->cmd[k].alt;
        // From 1 the move sought is 3, from -1 it is -3. From 0 it is the target's own altitude,
        // so a target at 1 needs a command with move 1.
        if ((h == 1 && m == 3) || (h == -1 && m == -3) || (h == 0 && (g == 1 || g == -1) && m == g)) return k;
    }
    // With no fitting command the line goes to state 2, so the next ai_air call draws a new
    // target.
    d3btl_set_line_state(side, a, 2, b);
    return d3ai_random_cmd(r);
}

int d3ai_random_cmd(const cmn_rec* r)
{
    if (!r || r->count <= 0) return -1;   // nothing to choose: the group sits out
    // Only commands with code 0 count. The limit ends the search in a record that has none, and
    // command 0 is used.
    for (int i = 0; i < 1000; ++i) {
        const int k = rnd(r->count);
        if (r->cmd[k].code == 0) return k;
    }
    return 0;
}

// Distance between the two groups; note that the opponent's slot comes first. A missing group
// gives 0, which would win any search for the nearest, so callers must check first that both
// exist.
float d3ai_nearest(int side, int opp_slot, int own_slot)
{
    const d3grp* a = d3side_group(side, own_slot);
    const d3grp* b = d3side_group(side ^ 1, opp_slot);
    if (!a || !b) return 0;
    float ma[16], mb[16];
    a->world_matrix(ma, 0);
    b->world_matrix(mb, 0);
    const float dx = mb[12] - ma[12], dy = mb[13] - ma[13], dz = mb[14] - ma[14];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
