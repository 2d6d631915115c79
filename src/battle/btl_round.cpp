/*
 * Runs one round: btl_round clears the shared result, counts the round, publishes both command
 * arrays and hands over to the rules for the battle kind. In cal both sides fire before a second
 * pass works out the damage, while air_round settles each packet of shots at once, which makes the
 * order of the sides matter. base_round lets the attackers strike and notes the target category
 * for the judging that follows. cal and air_round also record where the strongest attack and the
 * heaviest damage fell.
 */
#include "battle/btl_round.h"

#include <cstring>

#include "battle/btl.h"
#include "battle/btl_hit.h"
#include "view3d/d3side.h"
#include "battle/btl_land.h"
#include "battle/btl_base_atk.h"
#include "view3d/cmn.h"
#include "data/rnd.h"
#include "engine/dlog.h"

namespace {

int32_t* res() { return btl_w.result; }

// The chosen command of a line; null when the index is outside the list (it does not act).
const cmn_cmd* chosen(const cmn_rec* l, const int* cmds, int line)
{
    if (!l || !cmds) return nullptr;
    // An index such as -1 gives null; in cal that line holds its fire but still goes through the
    // damage pass.
    const int k = cmds[line];
    return k >= 0 && k < l->count ? &l->cmd[k] : nullptr;
}

}  // namespace

int btl_rules::random_group(int side)
{
    const int n = btl_lines(btl_get_side(side).unit_kind);
    int lines[BTL_LINE_MAX];
    int c = 0;
    for (int i = 0; i < n; ++i)
        if (d3side_group(side, i)) lines[c++] = i;
    // With no group at all, -1 is returned without drawing a random number.
    return c ? lines[rnd(c)] : -1;
}

void btl_rules::cal(const int* c0, const int* t0, const int* c1, const int* t1)
{
    const int* cmds[2] = {c0, c1};
    const int* tgts[2] = {t0, t1};
    // result[0] and [2] take the side and line of the strongest attack, [1] and [3] those of the
    // heaviest damage. The have_ flags let the first candidate count even at 0, and >= lets a
    // later one win a tie.
    bool have_best = false;
    float best = 0;
    for (int a = 0; a < 2; ++a) {
        btl& A = btl_get_side(a);
        btl& E = A.enemy();
        const int e = a ^ 1;
        for (int line = 0; line < btl_lines(A.unit_kind); ++line) {
            if (!d3side_group(a, line)) continue;
            const cmn_rec* l = d3side_group_cmd(a, line);
            if (!l) {
                LogPrintf("![bug]:btl::cal ... commnad error\n");
                continue;
            }
            const cmn_cmd* c = chosen(l, cmds[a], line);
            float p = 0;
            // A line without a command, or with fire 0, sends nothing but still enters the
            // comparison below with p = 0.
            if (c && c->fire != 0) {
                const float f = btl_cmd_factor(c->mod_a, 0.75f);
                if (E.is_fleet()) {
                    // A negative target falls back to the enemy's lead group. Without a target
                    // array, or when the target line has no group, the line is skipped, comparison
                    // included.
                    int t = tgts[a] ? tgts[a][line] : -1;
                    if (tgts[a] && t < 0) t = d3side_lead_group(e);
                    if (!tgts[a] || t < 0 || !d3side_group(e, t)) {
                        LogPrintf("![bug]:btl::cal ... target not found\n");
                        continue;
                    }
                    if (A.unit_kind == BU_FORM) {
                        const int n = A.af_count(8, line, BTL_ALL);
                        p = A.af_attack(line, E.unit_kind, f);
                        const float h = A.hit_rate(line, t);
                        const int s = A.attack_count(line, t);
                        LogPrintf("btl:[%s:%d]攻撃力:%f\n", A.get_name(), line, p);
                        // Planes strike in packets of 50, the last taking the remainder: 120 make
                        // 50, 50 and 20, each with its share of p. The test on n avoids dividing
                        // by zero for an empty group.
                        for (int i = 0; i <= n / 50; ++i) {
                            const int size = i < n / 50 ? 50 : n - 50 * (n / 50);
                            E.line_hit(t, n > 0 ? p / n * size : 0.0f, h, s);
                        }
                    } else {
                        const float h = A.hit_rate(line, t);
                        p = A.line_attack(line, nullptr, f);
                        E.line_hit(t, p, h, A.cnt_ship(line));
                    }
                } else if (!A.is_fleet()) {
                    LogPrintf("!%s(%d) Not Fleet or Submarine! \n", "btl", __LINE__);
                    p = -1;
                } else {
                    p = A.div_attack(line, E.unit_kind) * f;
                    // Against an enemy that is no fleet the target array is not used: one group
                    // drawn at random takes the whole fire.
                    const int r = random_group(e);
                    if (r >= 0) E.aa_hit(r, line, p, A.hit_rate(line, r));
                }
            }
            if (!have_best || p >= best) {
                have_best = true;
                best = p;
                res()[0] = a;
                res()[2] = line;
            }
        }
    }
    bool have_dmg = false;
    float most = 0;
    // The second pass starts once both sides have handed over all their fire, so no line's damage
    // is worked out while shots are still to come.
    for (int a = 0; a < 2; ++a) {
        btl& A = btl_get_side(a);
        for (int line = 0; line < btl_lines(A.unit_kind); ++line) {
            if (!d3side_group(a, line)) continue;
            const cmn_rec* l = d3side_group_cmd(a, line);
            if (!l) continue;
            const cmn_cmd* c = chosen(l, cmds[a], line);
            // mod_a scaled the attack, mod_b goes into the damage of fleet lines; af_damage gets
            // no such factor. A line without a command uses 1.
            const float f = c ? btl_cmd_factor(c->mod_b, 0.75f) : 1.0f;
            float d = 0;
            if (A.is_fleet()) d = A.div_damage(line, nullptr, f);
            else if (A.unit_kind == BU_FORM) d = A.af_damage(line);
            if (!have_dmg || d >= most) {
                have_dmg = true;
                most = d;
                res()[1] = a;
                res()[3] = line;
                res()[5] = -1;
            }
        }
    }
}

void btl_rules::air_round(const int* c0, const int* c1)
{
    const int* cmds[2] = {c0, c1};
    // Side 0 opens the fire if its mode is 4, otherwise side 1 does.
    const int first = btl_get_side(0).mode == 4 ? 0 : 1;
    bool have_best = false, have_dmg = false;
    float best = 0, most = 0;
    for (int ord = 0; ord < 2; ++ord) {
        const int a = ord == 0 ? first : first ^ 1;
        const int e = a ^ 1;
        btl& A = btl_get_side(a);
        btl& E = btl_get_side(e);
        for (int line = 0; line < BTL_LINE_MAX; ++line) {
            if (!d3side_group(a, line)) continue;
            const cmn_rec* l = d3side_group_cmd(a, line);
            if (!l) continue;
            const cmn_cmd* c = chosen(l, cmds[a], line);
            if (!c) continue;
            const float f = btl_cmd_factor(c->mod_a, 0.5f);
            const int n = A.af_count(8, line, BTL_ALL);
            const float p = A.af_attack(line, E.unit_kind, f);
            if (!have_best || p >= best) {
                have_best = true;
                best = p;
                // This is the firing order, 0 for the side that opened, where cal stores the side
                // number.
                res()[0] = ord;
                res()[2] = line;
            }
            LogPrintf("btl:[%s:%d]攻撃力:%f\n", A.get_name(), line, p);
            // The share per plane is fixed from the count before the first packet.
            const float per = n > 0 ? p / n : 0.0f;
            for (int i = 0; i <= n / 50; ++i) {
                const int k = i < n / 50 ? 50 : n - 50 * (n / 50);
                // 100 planes make two full packets and an empty third, which is skipped.
                if (k == 0) continue;
                int m = -1;
                // Each packet goes to the line's current target unless a freshly drawn group has a
                // strictly better hit rate. A missing target rates -1, so a drawn group with a
                // rate of 0 already beats it.
                d3btl_line_state(a, line, &m);
                const float hm = m >= 0 ? A.hit_rate(line, m) : -1.0f;
                const int r = random_group(e);
                const float hr = r >= 0 ? A.hit_rate(line, r) : -1.0f;
                int t = m;
                float h = hm;
                if (r >= 0 && hr > hm) t = r, h = hr;
                const oad* o = E.entry(t);
                // Tested for each packet, since earlier packets may have used up the entry.
                if (!o || o->num <= 0) continue;
                E.aa_hit(t, line, k * per, h);
                const float d = E.af_damage(t);
                E.hit[t] = 0;
                // The damage is settled by now, so hit is cleared. A tenth of dmg stays after the
                // opening side's fire, 40 leaving 4, and nothing after the reply.
                E.dmg[t] = ord == 0 ? E.dmg[t] * 0.1f : 0.0f;
                if (!have_dmg || d >= most) {
                    have_dmg = true;
                    most = d;
                    res()[1] = e;
                    res()[3] = t;
                    res()[5] = -1;
                }
            }
        }
    }
}

void btl_rules::base_round(int c, int m)
{
    for (int i = 0; i < 2; ++i) {
        btl& b = btl_get_side(i);
        switch (b.unit_kind) {
        case BU_FORM:
            btl_af_bomb(i, c, m);
            // For an air group this is the side opposite the bombers; the fleet case below stores
            // the firing side itself.
            res()[0] = i ^ 1;
            break;
        case BU_FLEET: {
            btl_sh_bombard(i, c, m);
            res()[0] = i;
            // The lowest line that has a group, or 0 when none has.
            int first = 0;
            for (int l = 0; l < 5; ++l)
                if (d3side_group(i, l)) {
                    first = l;
                    break;
                }
            res()[2] = first;
            break;
        }
        case BU_BASE:
            // bs_loss_rate reads this when the round is judged and measures the loss in this
            // category.
            b.target_cat = static_cast<int16_t>(c);
            res()[1] = i;
            break;
        default: break;
        }
    }
}

int32_t* btl_round(int kind, const int* c0, const int* t0, const int* c1, const int* t1)
{
    // The same array is returned to the caller, so its values last only until the next round
    // clears them.
    std::memset(btl_w.result, 0, sizeof btl_w.result);
    // btl_judge compares this count with the round limit of the kind.
    ++btl_w.round;
    btl_set_round_cmds(c0, c1);
    switch (kind) {
    case BTL_AA: btl_rules::air_round(c0, c1); break;
    case BTL_AB:
    case BTL_SB:
    case BTL_BA:
    case BTL_BS:
        // Targets are shifted by one to give the category: -1 becomes 0 and 3 becomes 4. Side 0's
        // array is preferred when both are given. The cast turns a command of -1 into 65535.
        if (t0) btl_rules::base_round(t0[0] + 1, c0 ? static_cast<uint16_t>(c0[0]) : 0);
        else if (t1) btl_rules::base_round(t1[0] + 1, c1 ? static_cast<uint16_t>(c1[0]) : 0);
        break;
    // The land round writes nothing into the result, so it stays all zero.
    case BTL_MM: btl_cu_round(c0 ? c0[0] : 0); break;
    default: btl_rules::cal(c0, t0, c1, t1); break;
    }
    // The arrays belong to the caller, so the pointers are dropped before returning.
    btl_set_round_cmds(nullptr, nullptr);
    return btl_w.result;
}
