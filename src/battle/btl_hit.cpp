/*
 * Works out attack strength, hit chance and damage for the two sides of a battle. The strength and
 * hit_rate methods supply the numbers; line_hit and aa_hit roll them and add up hits in dmg, which
 * is indexed by ship number for fleets and by entry for formations. div_damage and af_damage then
 * turn dmg into lost ship steps or crews. They do not clear dmg afterwards, so a second call would
 * apply the same hits again. Distance and bearing come from the groups' current 3D matrices.
 */
#include "battle/btl_hit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/le.h"
#include "battle/btl.h"
#include "view3d/d3side.h"
#include "view3d/cmn.h"
#include "data/accessors.h"
#include "data/rnd.h"
#include "engine/dlog.h"
#include "map/warstat.h"

namespace {

// Indexed by division: ships in division 0 attack at double strength but keep only half their
// armour, while division 2 protects best.
const float kAtkDiv[5] = {2.0f, 1.0f, 1.0f, 0.8f, 0.8f};
const float kDefDiv[5] = {0.5f, 1.2f, 1.5f, 1.0f, 1.0f};
// Hit weight by crew level, from 0.3 for the lowest to 0.75 for the highest.
const float kCrewW[4] = {0.3f, 0.45f, 0.6f, 0.75f};
// Damage points a crew level shrugs off in af_damage. The lowest level is negative, so it suffers
// more than was dealt.
const int kCrewOfs[4] = {-5, 0, 5, 10};

// Only the pointers are kept, so the caller's arrays must stay alive and in place for as long as
// commands are looked up.
const int* g_cmds[2] = {nullptr, nullptr};

double uniform() { return rnd_raw() / (static_cast<double>(RAND_MAX) + 1.0); }

float band_factor(int side, int line)
{
    const std::vector<int8_t>& b = btl_w.range_band[side];
    if (line < 0 || line >= static_cast<int>(b.size())) return 1.0f;
    switch (b[line]) {
    case -1: return 0.5f;
    case 1: return 1.5f;
    default: return 1.0f;   // 0, or not set yet
    }
}

// Turns a percentage into a multiplier: a rate of 15 gives 1.15.
float tec(int kind, int side) { return 1.0f + get_tec_rate(kind, side) * 0.01f; }

// The command this line carries out now: the round's array holds an index into the group's own
// command list. Null if no array is set, the group has no list or the index is outside it.
const cmn_cmd* cur_cmd(int side, int line)
{
    const int* c = g_cmds[side];
    const cmn_rec* l = d3side_group_cmd(side, line);
    if (!c || !l || line < 0) return nullptr;
    const int k = c[line];
    return k >= 0 && k < l->count ? &l->cmd[k] : nullptr;
}

}  // namespace

void btl_set_round_cmds(const int* cmd0, const int* cmd1)
{
    g_cmds[0] = cmd0;
    g_cmds[1] = cmd1;
}
const int* btl_round_cmds(int side) { return side >= 0 && side < 2 ? g_cmds[side] : nullptr; }

// Bonus in per cent by technology level, rising in steps: kind 1 at level 250 gives 20, kind 4 at
// level 160 gives 30. Unknown kinds, bad sides and absent game data give 10, so callers need no
// check of their own.
int get_tec_rate(int kind, int side)
{
    if (!gm || side < 0 || side > 1 || kind < 0 || kind >= TEC_N) return 10;
    const int l = gm->tec.level[side][kind];
    switch (kind) {
    case 0: return l >= 300 ? 20 : l >= 200 ? 15 : 10;
    case 1:
    case 5: return l >= 300 ? 30 : l >= 200 ? 20 : l >= 100 ? 15 : 10;
    case 2: return l >= 500 ? 50 : l >= 400 ? 40 : l >= 300 ? 30 : l >= 200 ? 20 : l >= 100 ? 10 : 0;
    case 4:
        return l >= 300 ? 60 : l >= 250 ? 50 : l >= 200 ? 40 : l >= 150 ? 30 : l >= 100 ? 20 : l >= 50 ? 15 : 10;
    default: return 10;
    }
}

float btl_cmd_factor(int sign, float neg) { return sign > 0 ? 1.5f : sign == 0 ? 1.0f : neg; }

// Angle in radians from 0 to pi between heading and direction, seen from above: the height
// component is left out. The vectors need not have unit length.
float btl_bearing_angle(const float h[3], const float d[3])
{
    const float hl = std::sqrt(h[0] * h[0] + h[2] * h[2]);
    const float dl = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    if (hl <= 0.0f || dl <= 0.0f) return 0.0f;   // coincident groups face each other
    float c = (h[0] * d[0] + h[2] * d[2]) / (hl * dl);
    // Rounding can carry the cosine just past 1, where acos would return NaN.
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    return std::acos(c);
}

// Returns -1 if either group is missing or, between units of the same kind, if their form_band
// values differ. Callers must test for it, as btl_range_factor does by giving 0.
float btl_line_distance(int side, int line, int target, float* bearing)
{
    const int other = side ^ 1;
    if (!d3side_group(side, line) || !d3side_group(other, target)) return -1.0f;
    float a[16], b[16];
    d3side_group_matrix_now(a, side, line, -1);
    d3side_group_matrix_now(b, other, target, -1);
    float heading[3] = {a[8], a[9], a[10]};
    const cmn_cmd* c = cur_cmd(side, line);
    // Under command code 10 the bearing is measured from the opposite of the group's heading.
    if (c && c->code == 10) {
        for (float& v : heading) v = -v;
    }
    const float dir[3] = {b[12] - a[12], b[13] - a[13], b[14] - a[14]};
    // Written before the band test, so the bearing is set even when that test returns -1. It is
    // untouched only if a group is missing.
    if (bearing) *bearing = btl_bearing_angle(heading, dir);
    if (btl_get_side(0).unit_kind == btl_get_side(1).unit_kind) {
        const std::vector<int8_t>& fa = btl_w.form_band[side];
        const std::vector<int8_t>& fb = btl_w.form_band[other];
        const int va = line < static_cast<int>(fa.size()) ? fa[line] : 0;
        const int vb = target >= 0 && target < static_cast<int>(fb.size()) ? fb[target] : 0;
        if (va != vb) return -1.0f;
    }
    // Height counts here, unlike in the bearing.
    return std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
}

// Falls by 0.2 for each further multiple of g and is 0 beyond five. Kind 1 without x has g 1500,
// so distance 3200 lies in the third band and gives 0.6. A positive x replaces the default: 1000
// gives g 500 for kinds 0 to 2 and 250 for the rest.
float btl_range_factor(float d, int kind, int x)
{
    if (d < 0) return 0.0f;
    const bool ftr = kind >= 0 && kind <= 2;
    float g = ftr ? 1500.0f : 500.0f;
    if (x > 0) g = x * (ftr ? 0.5f : 0.25f);
    if (d <= g) return 1.0f;
    if (d <= 2 * g) return 0.8f;
    if (d <= 3 * g) return 0.6f;
    if (d <= 4 * g) return 0.4f;
    if (d <= 5 * g) return 0.2f;
    return 0.0f;
}

bool btl_angle_check(float angle, float d, int kind)
{
    float deg = angle * 180.0f / 3.14159265358979f;
    while (deg > 180.0f) deg -= 180.0f;
    while (deg < -180.0f) deg += 180.0f;
    float c = d < 250.0f ? 90.0f : 60.0f;
    if (d > 250.0f && d < 1500.0f) c = 60.0f + (d - 250.0f) * 0.048f;
    const float a = std::fabs(deg);
    if (kind >= 0 && kind <= 2) return a < c;
    // These kinds may also fire at targets far enough behind them. At distance 2000 the limit is
    // 60 degrees, so they pass below 60 or above 120, while kinds 0 to 2 pass only below 60. Kinds
    // in neither group are not limited.
    if ((kind >= 5 && kind <= 9) || kind == 12) return a < c || a > 2 * c;
    return true;
}

// Strength of one division, or of all five for BTL_ALL, against an opponent of kind k. The
// opponent decides which weapon counts: guns against fleets and bases, anti-aircraft fire against
// formations, torpedoes against submarines. Submarines add torpedoes against fleets and submarines
// and nothing otherwise. The result is -1 if this side is not a fleet.
float btl::div_attack(int line, int k, int* out_count)
{
    if (!is_fleet()) {
        LogPrintf("!%s(%d) Not Fleet or Submarine! \n", "btl", __LINE__);
        return -1.0f;
    }
    if (line == BTL_ALL) {
        float sum = 0;
        for (int d = 0; d < 5; ++d) sum += div_attack(d, k);
        if (out_count) *out_count = cnt_ship(BTL_ALL);
        return sum;
    }
    if (line < 0 || line >= 5) return 0.0f;
    float sum = 0;
    bool took_t = false, flag = false;
    const int fs = get_flagship();
    int n = 0;
    each_div_ship(line, [&](int s) {
        const ship* sh = ::get_ship(side, s);
        int v = 0;
        if (sh->kind() == SK_SUB) {
            const submclas* c = get_submclas(side, sh->clas_no());
            if (c && (k == BU_FLEET || k == BU_SUB)) v = c->torpedo(), took_t = true;
        } else {
            const shipclas* c = get_shipclas(side, sh->clas_no());
            if (c) {
                if (k == BU_FLEET || k == BU_BASE) v = c->gun;
                else if (k == BU_FORM) v = c->aa;
                else if (k == BU_SUB) v = c->torpedo, took_t = true;
            }
        }
        sum += v * btl_state_factor(sh->state());
        if (s == fs) flag = true;
        ++n;
    });
    if (out_count) *out_count = n;
    float e = sum * kAtkDiv[line];
    // The flagship doubles its whole division. In division 0, an anti-aircraft sum of 100 becomes
    // 200 by the division factor, 400 with the flagship and 440 at the lowest technology rate of
    // 10.
    if (flag) e *= 2.0f;
    if (k == BU_FORM) return e * tec(1, side);
    // A single torpedo carrier is enough for the entire sum to take this factor.
    if (took_t) return e * tec(0, side);
    return e;
}

// Average strength per ship, rounded before the factor is applied. The -1 of div_attack and an
// empty division both end as 0, and out still receives the ship count.
float btl::line_attack(int line, int* out, float factor)
{
    int n = 0;
    const float a = div_attack(line, enemy().unit_kind, &n);
    if (out) *out = n;
    if (n <= 0 || a < 0) return 0.0f;
    return static_cast<float>(std::lround(a / n)) * factor;
}

float btl::af_attack(int e, int k, float factor)
{
    // Entry -1 stands for the whole formation and sums its entries.
    if (e == -1) {
        int n = 0;
        get_af(&n);
        float sum = 0;
        for (int i = 0; i < n; ++i) sum += af_attack(i, k, factor);
        return sum;
    }
    const oad* o = entry(e);
    if (!o || oad_check_order(e)) return 0.0f;
    const actype* t = entry_type(e);
    float v = 0;
    if (k == BU_FLEET || k == BU_SUB || k == BU_BASE) {
        const ac_loadout& l = entry_load(e);
        v = static_cast<float>(l.power) * l.rounds;
    } else if (k == BU_FORM && t) {
        // Against aircraft the value is one of two four-bit fields in flags: bits 8 to 11 for role
        // 0, bits 12 to 15 for other roles.
        v = t->role() == 0 ? ((t->flags >> 8) & 0xF) : ((t->flags >> 12) & 0xF);
    }
    return v * factor * o->num;
}

float btl::hit_rate(int line, int t)
{
    const btl& e = enemy();
    const int si = btl_side_no(*this);
    float r = 0;
    if (is_fleet()) {
        // Between surface fleets only the range band matters, giving 0.25, 0.5 or 0.75. If a
        // submarine force is involved, technology is added. Against other targets the chance is 5
        // or 6 per cent at random.
        if (unit_kind == BU_FLEET && e.unit_kind == BU_FLEET) r = band_factor(si, line) * 0.5f;
        else if (e.is_fleet()) r = band_factor(si, line) * 0.5f * tec(5, side);
        else r = (rnd(2) + 5) * 0.01f;
    } else if (unit_kind == BU_FORM) {
        const oad* o = entry(line);
        if (o && o->type >= 0 && o->num > 0 && !oad_check_order(line)) {
            const ac_loadout& l = entry_load(line);
            const actype* ty = entry_type(line);
            float base;
            if (e.is_fleet()) {
                base = l.accuracy * 0.005f + 0.5f;
            } else {
                const float d = btl_line_distance(si, line, t, nullptr);
                // A distance of -1 makes the base 0, so a target in another band cannot be hit.
                // The weapon's own range counts only in mode 4.
                base = btl_range_factor(d, ty ? ty->kind() : 0, mode == 4 ? l.range : 0);
            }
            const int c = o->grade[0] + o->grade[1] + o->grade[2] + o->grade[3];
            float w = 0;
            for (int i = 0; i < 4; ++i) w += o->grade[i] * kCrewW[i];
            // The base is multiplied by the average crew weight. Accuracy 60 against a fleet gives
            // 0.8; ten crews of level 0 and ten of level 3 average 0.525, so the rate is 0.42.
            r = c > 0 ? base * w / c : 0.0f;
        }
    }
    LogPrintf("btl:[%d]命中率算出:%f\n", line, r);
    return r;
}

// Spreads n attacks over a division of this fleet, each hit adding a to the ship's dmg. Misses are
// free as long as the pass over the ships has a hit; a pass without one costs one attack, which
// also guarantees an end. With n 2, a pass with one hit followed by an empty pass uses up both.
void btl::line_hit(int t, float a, float h, int n)
{
    if (t < 0 || t >= 5 || !is_fleet()) return;
    std::vector<int> ships;
    each_div_ship(t, [&](int s) { ships.push_back(s); });
    if (ships.empty() || n <= 0) return;
    int spent = 0;
    while (spent < n) {
        bool hit_any = false;
        for (size_t i = 0; i < ships.size() && spent < n; ++i) {
            if (h > uniform()) {
                dmg[ships[i]] += a;
                LogPrintf("btl:[%s:%d:%s]攻撃命中\n", get_name(), t, ::get_ship(side, ships[i])->name);
                ++spent;
                hit_any = true;
            }
        }
        if (!hit_any) ++spent;
    }
}

// Called on the side being shot at: b is its own entry and line is the attacker's.
void btl::aa_hit(int b, int line, float a, float h)
{
    const oad* o = entry(b);
    if (!o || o->type < 0 || o->num <= 0 || oad_check_order(b)) return;
    btl& at = enemy();
    if (at.unit_kind == BU_FORM) {
        const oad* ao = at.entry(line);
        const actype* aty = at.entry_type(line);
        if (!ao || at.oad_check_order(line) || !aty) return;
        float bearing = 0;
        const float d = btl_line_distance(btl_side_no(at), line, b, &bearing);
        if (d < 0) return;
        // Range and bearing reduce the strength only while unwatched is not set; a target out of
        // reach is refused above in either case.
        if (!btl_w.unwatched) {
            const int x = at.mode == 4 ? at.entry_load(line).range : 0;
            a *= btl_range_factor(d, aty->kind(), x);
            if (!btl_angle_check(bearing, d, aty->kind())) a = 0;
        }
    }
    // The fraction is dropped and each whole point becomes one roll worth 1 damage: strength 9.8
    // at range factor 0.6 makes 5.88, so five rolls.
    const int n = static_cast<int>(a);
    int hits = 0;
    for (int i = 0; i < n && h != 0.0f; ++i) {
        if (uniform() < h) {
            dmg[b] += 1.0f;
            ++hits;
        }
    }
    if (hits > 0) {
        // Sets the mark that af_damage tests when it decides whether the aircraft's own rating
        // counts against a formation.
        hit[b] = uint64_t(1) << 48;
        const char* nm = get_type_data(b);
        LogPrintf("btl:[航空編隊：%d:%d:%s]攻撃命中\n", btl_side_no(*this), b, nm ? nm : "");
    }
}

float btl::div_damage(int line, const float* set, float f)
{
    if (!is_fleet() || line < 0 || line >= 5) return 0.0f;
    const int ek = enemy().unit_kind;
    const int fs = get_flagship();
    bool fs_here = false;
    // A pass of its own, because each ship's protection depends on whether the flagship is
    // anywhere in the division, and it may come last.
    each_div_ship(line, [&](int s) { fs_here |= s == fs; });
    float sum = 0;
    static const char* const kLevel[5] = {"通常", "小破", "中破", "大破", "沈没"};
    each_div_ship(line, [&](int c) {
        ship* sh = ::get_ship(side, c);
        float cv = 0;
        int max = 0;
        if (sh->kind() == SK_SUB) {
            const submclas* k = get_submclas(side, sh->clas_no());
            if (k) cv = k->armour, max = k->size;
        } else {
            const shipclas* k = get_shipclas(side, sh->clas_no());
            if (k) {
                cv = ek == BU_FLEET ? k->armour_tf : ek == BU_FORM ? k->armour_af : 0;
                max = k->size;
            }
        }
        // Protection is armour scaled by division, ship state and f. It is taken off the ship's
        // summed damage once, not off each hit.
        float l = cv * kDefDiv[line] * btl_state_factor(sh->state()) * f;
        if (set) dmg[c] = *set;
        const float m = sh_strength(c, 1);
        float o = sh_strength(c, 0);
        float t = dmg[c];
        // Leaves only this ship; the walk goes on with the next.
        if (t <= 0) return;
        // The flagship's armour counts 1.5 times against a fleet and 3 times against others; its
        // companions get 1.25 and 1.5.
        if (c == fs) l *= ek == BU_FLEET ? 1.5f : 3.0f;
        else if (fs_here) l *= ek == BU_FLEET ? 1.25f : 1.5f;
        t = t - l > 0 ? t - l : 0;
        o -= t;
        // Maps remaining strength to the upper half of the class size, and anything below 0 to
        // step 0. With size 100, full strength 80 and 40 left, the step is 75.
        sh->step = static_cast<int16_t>(o < 0 ? 0 : static_cast<int>((o / m + 1.0f) * 0.5f * max));
        LogPrintf("btl:[%s:%d:%s:%s]ダメージ:%f\n", get_name(), line, sh->name, kLevel[sh_damage(c)], o);
        sum += t;
    });
    return sum;
}

// Turns an entry's damage into lost crews and aircraft and returns the crews lost. A given ov
// replaces the stored damage, which is how the base's anti-aircraft fire is applied.
float btl::af_damage(int b, const float* ov)
{
    float s = b >= 0 && b < SHIP_N ? dmg[b] : 0;
    if (ov) {
        s = *ov;
        if (b >= 0 && b < SHIP_N) dmg[b] = *ov;
    }
    oad* o = entry(b);
    if (!o || o->type < 0 || o->num <= 0 || oad_check_order(b)) return 0.0f;
    const actype* t = entry_type(b);
    const acdd* dd = get_acdd(side, o->type);
    if (!t || !dd) return 0.0f;
    const btl& e = enemy();
    int q = 0;
    if (e.is_fleet() || e.unit_kind == BU_BASE) q = t->rating2 & 0xF;
    else if (e.unit_kind == BU_FORM) q = (hit[b] >> 48) ? (t->rating2 & 0xF) : 0;
    if (s <= 0) return 0.0f;
    const ac_loadout& ld = entry_load(b);
    const int old = o->num;
    float lost = 0;
    for (int i = 0; i < 4; ++i) {
        const int n = o->grade[i];
        if (n <= 0) continue;
        float u = (dd->w47 ? static_cast<float>(dd->l51) / dd->w47 : 0.0f) + 0.8f * dd->w49 -
                  0.15f * (t->w23 ? static_cast<float>(dd->w43) / t->w23 : 0.0f);
        u *= e.unit_kind == BU_FORM || e.unit_kind == BU_BASE ? 0.01f : 0.005f;
        u -= dd->b45;
        if (e.unit_kind == BU_FORM) {
            // Against a formation, mode 4 adds the load's high_alt value, while in other modes the
            // carried weapon load counts against the aircraft.
            if (mode == 4) u += ld.high_alt;
            else u -= static_cast<float>(ld.rounds) * ld.power;
        }
        // Each crew level faces the full damage, not a share. With s 30, q 5 and u at most 1,
        // level 0 loses up to 30 crews and level 3 up to 15. The divisor is held at 1 or more, so
        // a poor u neither magnifies the damage nor divides by zero.
        int v = static_cast<int>(std::floor((s - (kCrewOfs[i] + q)) / (u > 1.0f ? u : 1.0f) + 0.5f));
        if (v < 1) v = 0;
        if (v > n) v = n;   // no more crews lost than were there
        o->grade[i] = n - v;
        if (v > 0) {
            if (t->role() == 0) loss_add_crew_ftr(nation, i, v);
            else loss_add_crew_bmr(nation, i, v);
        }
        lost += v;
    }
    // The aircraft count is rebuilt from the crews so that the two always agree, and the
    // difference is booked as aircraft lost.
    o->num = o->grade[0] + o->grade[1] + o->grade[2] + o->grade[3];
    if (old > o->num) loss_add_ac(nation, t->kind(), old - o->num);
    LogPrintf("btl:[ダメージ:航空編隊:%d:%d:%s:%d→%d]\n", btl_side_no(*this), b, t->name, old, o->num);
    return lost;
}

// The smaller of the entry's aircraft and the target division's ships: 12 aircraft against 5 ships
// make 5 attacks. It is 0 if the entry is missing or the enemy is no fleet.
int btl::attack_count(int e, int t)
{
    const oad* o = entry(e);
    const int a = o ? o->num : 0;
    btl& en = enemy();
    const int s = en.is_fleet() ? en.cnt_ship(t) : 0;
    return a < s ? a : s;
}
