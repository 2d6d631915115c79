/*
 * Keeps the two battle sides and gives a uniform way to read them, whether a side is a fleet, a
 * submarine fleet, an air formation, land troops or a base. constructer binds a side to its unit
 * and sets its starting values; the other methods then pick their data by unit_kind. Fleet queries
 * walk ship chains, while formation queries read the sorted working copies and starting crews in
 * btl_w, so those must be filled first. A side finds its number and its opponent by its address in
 * the two-element array. Base battles also use a shared tally whose two slots can be compared, and
 * the views take their line records and camera state from here.
 */
#include "battle/btl.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/accessors.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "turn/op_query.h"
#include "view3d/d3obj.h"

namespace {

// Indexed by army 0-7; btl_nation_name answers army 8 itself.
const char* const kNation[8] = {"日本", "連合国", "米国", "米国", "英国", "ソ連", "中国", "オランダ"};
// Indexed by the class type 0-12. Submarines get type 13 from class_type, which lies outside this
// table, so their label is given separately.
const char* const kClassType[13] = {"装甲空母", "空母", "軽空母", "護衛空母", "戦艦", "航空戦艦", "重巡洋艦",
                                    "軽巡洋艦", "航空巡洋艦", "駆逐艦", "海防艦", "輸送船", "タンカー"};
// Shared fallback that lets entry_load return a reference even when there is no valid entry, type
// or loadout.
const ac_loadout kNoLoad{};

// btl_side_no and btl_other_side compare addresses with these two elements, so a side must be
// handled by reference: a copy would be taken for side 1.
btl g_side[2];
// Owns the ship lists of both slots; they are released with free, either by the next tally of the
// slot or by btl_stat_free.
btl_stat g_stat;

// Full strength of a ship, against which its current step is measured. Submarines have their own
// class table, so the ship's kind must be tested before its class number is looked up. 0 means
// ship or class not found, and callers must check for it before dividing.
int class_max(int side, int n)
{
    const ship* sh = ::get_ship(side, n);
    if (!sh) return 0;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? c->size : 0;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->size : 0;
}

int class_speed(int side, int n)
{
    const ship* sh = ::get_ship(side, n);
    if (!sh) return 0;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? c->speed : 0;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->speed : 0;
}

// Submarines have no type in their class record and get 13, the first value after the surface
// types; -1 means ship or class not found.
int class_type(int side, int n)
{
    const ship* sh = ::get_ship(side, n);
    if (!sh) return -1;
    if (sh->kind() == SK_SUB) return 13;
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->type() : -1;
}

// Rebuilds one slot from the current state of the base in g_stat.bs. Without a base the slot is
// left zeroed.
void tally(int slot)
{
    base* b = g_stat.bs;
    btl_stat_slot& s = g_stat.slot[slot];
    // The old lists must be freed before the memset below, which would otherwise wipe the only
    // pointers to them.
    for (bs_ship_ent*& l : s.list) {
        std::free(l);
        l = nullptr;
    }
    std::memset(&s, 0, sizeof s);
    if (!b) return;
    // The base number comes from the distance to the first base, so g_stat.bs must point into the
    // base table itself and not at a copy.
    const int bs_no = static_cast<int>(b - ::get_bs(0));
    const int side = get_bs_side(bs_no);
    s.val[0] = b->airfield;
    s.val[1] = b->combat;
    s.val[2] = b->plant_cap;
    s.val[3] = b->fort;
    s.val[4] = b->maint;
    s.val[5] = b->constr;
    s.val[6] = b->combat;
    s.val[7] = b->sh_num;
    for (int l = 0; l < 4; ++l) {
        s.list_n[l] = bs_ship_list(side, bs_no, l, &s.list[l]);
        for (int i = 0; i < s.list_n[l]; ++i) {
            const int type = class_type(side, s.list[l][i].no);
            const int st = s.list[l][i].state;
            // Each ship is entered twice, in the row of its type and in the total row 14. A ship
            // without a class record has type -1 and so appears only in the total.
            for (int row : {type, 14}) {
                if (row < 0 || row > 14) continue;
                if (st >= 0 && st <= 4) ++s.ships[row][st];
                ++s.ships[row][5];
                if (st == 5) ++s.ships[row][5];
            }
        }
    }
    // Bounded by both the base's load slots and the 16 entries of the tally arrays. Slots with a
    // negative type are recorded as such but add nothing to the totals.
    for (int i = 0; i < AC_LOAD_N && i < 16; ++i) {
        const ac_load& a = b->ac[i];
        s.ac_type[i] = a.type;
        s.ac_count[i] = a.type >= 0 ? a.num[0] : 0;
        if (a.type < 0) continue;
        ++s.ac_slots;
        const actype* t = get_actype(side, a.type);
        if (t && t->kind() < 13) s.ac_kind[t->kind()] += a.num[0];
        s.ac_total += a.num[0];
    }
}

}  // namespace

// Indexed by btl_kind, so the rows must keep the order of that enum. Example: row BTL_AS is {2,
// 1}, a formation on side 0 against a fleet on side 1, fought for one round.
const btl_kind_rec btl_kind_tab[BTL_KIND_N] = {
    {{2, 2}, 15000.0f, 3}, {{2, 1}, 15000.0f, 1}, {{2, 4}, 15000.0f, 1}, {{2, 5}, 15000.0f, 1},
    {{1, 2}, 15000.0f, 1}, {{1, 1}, 15000.0f, 5}, {{1, 4}, 15000.0f, 5}, {{1, 5}, 15000.0f, 1},
    {{4, 2}, 15000.0f, 1}, {{4, 1}, 15000.0f, 5}, {{4, 4}, 15000.0f, 5}, {{3, 3}, 10000.0f, -1},
    {{5, 2}, 15000.0f, 1}, {{5, 1}, 15000.0f, 1},
};

btl_work btl_w;

// These counts bound the line numbers btl_get_line accepts and must not exceed BTL_LINE_MAX, the
// size of the per-line arrays; the formation's 20 just fits.
int btl_lines(int unit_kind)
{
    static const int n[6] = {0, 5, 20, 8, 5, 1};
    return unit_kind >= 1 && unit_kind <= 5 ? n[unit_kind] : 0;
}

const char* btl_nation_name(int army)
{
    if (army >= 0 && army < 8) return kNation[army];
    if (army == 8) return "米国";
    return "国籍不明";
}

float btl_state_factor(int state)
{
    static const float f[5] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    return state >= 0 && state < 5 ? f[state] : 0.0f;
}

// Grades the remaining step in thousandths of the class size: below 500 is level 4, then each
// further 125 improves it by one. Example: step 7 of 10 gives 700, which is level 2. A missing
// ship or class counts as level 4.
int ship_damage_level(int side, int n)
{
    const ship* sh = ::get_ship(side, n);
    if (!sh) return 4;
    const int max = class_max(side, n);
    if (max <= 0) return 4;
    const int r = sh->step * 1000 / max;
    int lv = r < 500 ? 4 : r < 625 ? 3 : r < 750 ? 2 : r < 875 ? 1 : 0;
    // Submarines know no partial damage: from half strength up they count as intact, below it as
    // level 4.
    if (sh->kind() == SK_SUB) return lv < 4 ? 0 : 4;
    // An SK_MC ship is at level 4 as soon as it has lost any step, whatever the ratio says.
    if (sh->kind() == SK_MC && sh->step < max) return 4;
    return lv;
}

btl::btl() { clear(); }
btl::~btl() { clear(); }

// Wipes the object bytewise, which works only while btl holds plain data. A member with its own
// constructor, such as a vector, would be corrupted here. The unit and list pointers are borrowed,
// so nothing has to be freed.
void btl::clear() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

btl& btl::enemy() const { return btl_other_side(*this); }

btl& btl_get_side(int flag) { return g_side[flag == 0 ? 0 : 1]; }
// Takes the number of the asking side: 1 gives side 0 and 0 gives side 1.
btl& btl_get_enemy(int n) { return g_side[n == 1 ? 0 : 1]; }
btl& btl_other_side(const btl& b) { return &b == &g_side[0] ? g_side[1] : g_side[0]; }
int btl_side_no(const btl& b) { return &b == &g_side[0] ? 0 : 1; }
btl_stat& btl_get_stat() { return g_stat; }
void btl_stat_tally(int slot) { tally(slot == 0 ? 0 : 1); }

// Only the lists go; list_n and the other figures keep their values, so the lists must not be
// walked by list_n until the slot is tallied again.
void btl_stat_free()
{
    for (btl_stat_slot& s : g_stat.slot)
        for (bs_ship_ent*& l : s.list) {
            std::free(l);
            l = nullptr;
        }
}

tf* btl::get_tf() const { return unit_kind == BU_FLEET ? static_cast<tf*>(unit) : nullptr; }
sf* btl::get_sf() const { return unit_kind == BU_SUB ? static_cast<sf*>(unit) : nullptr; }
// A formation's unit pointer has two possible types, told apart by unit_no: 0 or above is an air
// formation record, negative a bare entry list. This and get_list rely on constructer setting both
// together.
af* btl::get_afrec() const
{
    return unit_kind == BU_FORM && unit_no >= 0 ? static_cast<af*>(unit) : nullptr;
}
btl_af_list* btl::get_list() const
{
    return unit_kind == BU_FORM && unit_no < 0 ? static_cast<btl_af_list*>(unit) : nullptr;
}
cu* btl::get_cu() const { return unit_kind == BU_LAND ? static_cast<cu*>(unit) : nullptr; }
base* btl::get_bs() const { return unit_kind == BU_BASE ? static_cast<base*>(unit) : nullptr; }

// Binds the side to a unit, given either by kind, source and number or as a bare entry list. The
// unit stays owned by its table or by the caller and must outlive the battle. On failure the side
// ends with unit_kind 0, which makes the typed getters return null.
void btl::constructer(int kind, int nat, int no, btl_af_list* list, int source)
{
    clear();
    // Nation 0 is side 0 and every other nation shares side 1; the unit tables are looked up by
    // side, not by nation.
    side = nat == 0 ? 0 : 1;
    nation = nat;
    unit_kind = kind;
    unit_no = no;
    loss_ratio = 1.0f;
    survive = 1;
    spare = -1;
    // Must be -1 and not the 0 left by clear, because 0 is a valid ship number and would start a
    // chain.
    for (int16_t& h : grp_head) h = -1;
    if (list) {
        if (kind != BU_FORM) {
            LogPrintf("!btl::constructer : %s(%d) Not Formation! \n", "btl", __LINE__);
            unit_kind = 0;
            unit_no = -1;
            return;
        }
        // With a list, source and no describe the home the formation came from, not the unit
        // itself; unit_no becomes -1 to mark the list form.
        unit = list;
        home_kind = static_cast<int16_t>(source);
        home_no = static_cast<int16_t>(no);
        mode = 3;
        unit_no = -1;
        for (int i = 0; i < list->count && list->entries; ++i)
            if (list->entries[i].type >= 0) start_value += list->entries[i].num;
        return;
    }
    bool ok = false;
    switch (source) {
    case BSRC_BS:
        if (kind == BU_BASE) {
            base* b = ::get_bs(no);
            if (b) {
                unit = b;
                g_stat.bs = b;
                // Both slots start from the same state, so slot 1 holds valid figures even before
                // an attack has been tallied into it.
                tally(0);
                tally(1);
                ok = true;
            }
        } else if (kind == BU_LAND) {
            // A garrison has no unit record of its own. Its base is found through the attacker's
            // order, so name and position depend on the enemy side being set up too.
            unit = nullptr;
            unit_no = -1;
            ok = true;
        }
        break;
    case BSRC_TF:
        if (kind == BU_FLEET) {
            tf* t = ::get_tf(side, no);
            if (t) {
                unit = t;
                // Each ship counts as 4 points of starting value, for submarine fleets as well.
                start_value = 4 * t->sh_num;
                ok = true;
            }
        }
        break;
    case BSRC_SF:
        if (kind == BU_SUB) {
            sf* f = ::get_sf(side, no);
            if (f) {
                unit = f;
                std::vector<int> boats;
                // The counter k ends the walk even if the chain loops back on itself.
                for (int s = f->head, k = 0; s >= 0 && k < SHIP_N; ++k) {
                    const j_list* j = get_j_list(side, s);
                    if (!j) break;
                    boats.push_back(s);
                    s = j->next;
                }
                start_value = 4 * f->sh_num;
                for (j_list& j : grp_link) j = {0, -1, -1};
                const int n = static_cast<int>(boats.size());
                int sizes[BTL_SUB_GRP] = {0, 0, 0, 0, 0};
                // Up to 25 boats fill groups of five in turn: 12 boats give 5, 5, 2, 0, 0. Beyond
                // that the five groups share them evenly, the first ones taking the remainder: 27
                // boats give 6, 6, 5, 5, 5.
                if (n > 5 * 5) {
                    for (int g = 0; g < 5; ++g) sizes[g] = n / 5 + (g < n % 5 ? 1 : 0);
                } else {
                    for (int g = 0, left = n; g < 5 && left > 0; ++g, left -= 5) sizes[g] = left < 5 ? left : 5;
                }
                int at = 0;
                for (int g = 0; g < 5; ++g) {
                    int prev = -1;
                    for (int i = 0; i < sizes[g]; ++i, ++at) {
                        const int s = boats[at];
                        // Links are indexed by ship number and live in the side itself, so cutting
                        // the groups leaves the fleet's real chain untouched.
                        grp_link[s].kind = SK_SUB;
                        grp_link[s].prev = static_cast<int16_t>(prev);
                        grp_link[s].next = -1;
                        if (prev < 0) grp_head[g] = static_cast<int16_t>(s);
                        else grp_link[prev].next = static_cast<int16_t>(s);
                        prev = s;
                    }
                }
                ok = true;
            }
        }
        break;
    case BSRC_AF:
        if (kind == BU_FORM) {
            af* a = ::get_af(side, no);
            if (a) {
                unit = a;
                home_kind = a->ldp;
                home_no = a->landing_val;
                mode = a->mission;
                const oad* e = af_oad[side][no];
                for (int i = 0; e && i < a->oad_num; ++i)
                    if (e[i].type >= 0) start_value += e[i].num;
                ok = true;
            }
        }
        break;
    case BSRC_CU:
        if (kind == BU_LAND) {
            cu* c = ::get_cu(side, no);
            if (c) {
                unit = c;
                const base* t = ::get_bs(c->tgt_bs());
                if (t) {
                    btl_w.g_troops = t->combat;
                    // Capped because the stock can exceed what the 16-bit field holds; a plain
                    // cast could turn a large stock negative.
                    btl_w.g_ammo = static_cast<int16_t>(t->goods[7] > 32767 ? 32767 : t->goods[7]);
                    btl_w.g_ref = t->fort;
                }
                ok = true;
            }
        }
        break;
    default: break;
    }
    // Clearing the unit kind keeps later calls from casting a null or foreign pointer; they see a
    // side without a unit.
    if (!ok) {
        LogPrintf("!btl::constructer : %s(%d) unit not found (%d:%d:%d)\n", "btl", __LINE__, kind, source, no);
        unit_kind = 0;
        unit = nullptr;
        unit_no = -1;
        start_value = 0;
    }
}

// ---- accessors

#define BTL_WRONG(msg) LogPrintf(msg, "btl", __LINE__)

// Gives the start of a line's ship chain: the division head inside the fleet record, or the battle
// group head for submarines. BTL_ALL is out of range here, so walking it visits no ship.
packed_i16* btl::div_head(int line)
{
    if (line < 0 || line >= 5) return nullptr;
    if (tf* t = get_tf()) return &t->div[line];
    if (unit_kind == BU_SUB) return &grp_head[line];
    return nullptr;
}

// Submarine fleets follow the battle's own group links; fleets follow the global ship chain.
// each_div_ship depends on this to stay within one group.
j_list* btl::ship_link(int s)
{
    if (unit_kind == BU_SUB) return s >= 0 && s < SHIP_N ? &grp_link[s] : nullptr;
    return get_j_list(side, s);
}

// A line's speed is the mean of its ships' class speeds, each scaled by its state factor. Example:
// speed 30 in state 0 and speed 20 in state 2 give (30 + 10) / 2 = 20.
int btl::get_speed(int line)
{
    if (!is_fleet()) {
        BTL_WRONG("!%s(%d) Not Fleet or Submarine! \n");
        return -1;
    }
    // The whole side is the mean of its lines, not of its ships, and lines without speed are left
    // out. One ship at 30 in one line and four at 20 in another give 25.
    if (line == BTL_ALL) {
        int sum = 0, n = 0;
        for (int d = 0; d < 5; ++d) {
            const int v = get_speed(d);
            if (v > 0) sum += v, ++n;
        }
        return n ? static_cast<int>(std::lround(static_cast<double>(sum) / n)) : 0;
    }
    double sum = 0;
    int n = 0;
    each_div_ship(line, [&](int s) {
        sum += class_speed(side, s) * btl_state_factor(::get_ship(side, s)->state());
        ++n;
    });
    return n ? static_cast<int>(std::lround(sum / n)) : 0;
}

int btl::cnt_ship(int line)
{
    if (!is_fleet()) {
        BTL_WRONG("!%s(%d) Not Fleet or Submarine! \n");
        return -1;
    }
    // The whole side takes the count stored in the unit record, while a single line is counted by
    // walking its chain.
    if (line == BTL_ALL) return get_tf() ? get_tf()->sh_num : get_sf()->sh_num;
    int n = 0;
    each_div_ship(line, [&](int) { ++n; });
    return n;
}

int btl::sh_damage(int s) const { return ship_damage_level(side, s); }

// Strength falls linearly from the full value m at full step to 0 at half step, the same point
// where damage level 4 begins. With whole set, damage is ignored and m is returned.
float btl::sh_strength(int s, int whole) const
{
    const ship* sh = ::get_ship(side, s);
    if (!sh) return 0;
    const scdd* d = sh->kind() == SK_SUB ? get_sbcdd(side, sh->clas_no()) : get_scdd(side, sh->clas_no());
    int32_t a = 0;
    int16_t b = 0;
    if (d) {
        // Copied bytewise because the values sit in a byte array with no promise of alignment.
        std::memcpy(&a, d->b27, 4);
        std::memcpy(&b, d->b27 + 4, 2);
    }
    if (a == 0) a = 100;
    if (b == 0) b = 50;
    // With both fallbacks this is 100 / 50 * 0.5 + 5 = 6; a ship at three quarters of its step
    // then yields 6 * 2 * 0.25 = 3.
    const float m = static_cast<float>(a) / b * 0.5f + 5.0f;
    if (whole) return m;
    const int max = class_max(side, s);
    if (max <= 0) return 0;
    const float o = m * 2.0f * (static_cast<float>(sh->step) / max - 0.5f);
    return o < 0 ? 0 : o;
}

// Hands out the battle's working copy, not the formation's stored entries. The pointer goes into a
// vector and is lost when that vector is resized.
oad* btl::get_af(int* count)
{
    if (unit_kind != BU_FORM) {
        BTL_WRONG("!%s(%d) Not Formation! \n");
        if (count) *count = 0;
        return nullptr;
    }
    const int i = btl_side_no(*this);
    if (count) *count = btl_w.count[i];
    return btl_w.copy[i].empty() ? nullptr : btl_w.copy[i].data();
}

int btl::af_flag() const
{
    if (unit_kind != BU_FORM) {
        BTL_WRONG("!%s(%d) Not Formation! \n");
        return 0;
    }
    return wiped;
}

// Counts aircraft in one of three places: 0 the working copy, 1 the stored formation record, 2 the
// bare list. A source that does not fit the side gives 0; empty entries are skipped.
int btl::af_total(int source)
{
    if (unit_kind != BU_FORM) {
        BTL_WRONG("!%s(%d) Not Formation! \n");
        return -1;
    }
    const oad* e = nullptr;
    int n = 0;
    if (source == 0) {
        e = get_af(&n);
    } else if (source == 1 && get_afrec()) {
        e = af_oad[side][unit_no];
        n = get_afrec()->oad_num;
    } else if (source == 2 && get_list()) {
        e = get_list()->entries;
        n = get_list()->count;
    }
    int sum = 0;
    for (int i = 0; e && i < n; ++i)
        if (e[i].type >= 0) sum += e[i].num;
    return sum;
}

oad* btl::entry(int e)
{
    int n = 0;
    oad* o = unit_kind == BU_FORM ? get_af(&n) : nullptr;
    return o && e >= 0 && e < n ? &o[e] : nullptr;
}

const actype* btl::entry_type(int e)
{
    const oad* o = entry(e);
    return o && o->type >= 0 ? get_actype(side, o->type) : nullptr;
}

const ac_loadout& btl::entry_load(int e)
{
    const oad* o = entry(e);
    const actype* t = entry_type(e);
    if (!o || !t || o->equip_val < 0 || o->equip_val >= AC_LOADOUT_N) return kNoLoad;
    return t->load[o->equip_val];
}

int btl::entry_crews(int e) const
{
    const int i = btl_side_no(*this);
    const oad* o = e >= 0 && e < btl_w.count[i] && !btl_w.copy[i].empty() ? &btl_w.copy[i][e] : nullptr;
    return o ? o->grade[0] + o->grade[1] + o->grade[2] + o->grade[3] : 0;
}

// 0 means the entry can attack the enemy's kind of unit, 1 that it cannot. Fleets and bases need
// loadout 2 or 3, submarines loadout 4; against other enemies any entry with aircraft left will
// do.
int btl::oad_check_order(int e)
{
    const oad* o = entry(e);
    if (!o || o->type < 0 || o->num <= 0) return 1;
    const int ek = enemy().unit_kind;
    const int lk = o->equip_val;
    if (ek == BU_FLEET || ek == BU_BASE) return lk == 2 || lk == 3 ? 0 : 1;
    if (ek == BU_SUB) return lk == 4 ? 0 : 1;
    return 0;
}

// The meaning of e changes with the mode: an aircraft kind in 0-3 (negative for all), a role in 4,
// an entry number in 7-9. Modes 5 and 6 ignore it. Crews at the start come from btl_w.crew0,
// current ones from the working copy.
int btl::af_count(int md, int e, int level)
{
    if (unit_kind != BU_FORM) {
        BTL_WRONG("!%s(%d) Not Formation! \n");
        return -1;
    }
    const int si = btl_side_no(*this);
    int n = 0;
    oad* o = get_af(&n);
    if (!o) return 0;
    // Entries beyond the recorded starting crews read as 0, so an unfilled crew0 gives zero counts
    // and not an access past its end.
    auto start = [&](int i, int l) { return btl_w.crew0[si].size() >= size_t(4 * (i + 1)) ? btl_w.crew0[si][4 * i + l] : 0; };
    auto start_all = [&](int i) { return start(i, 0) + start(i, 1) + start(i, 2) + start(i, 3); };
    auto now_all = [&](int i) { return o[i].grade[0] + o[i].grade[1] + o[i].grade[2] + o[i].grade[3]; };
    auto of_kind = [&](int i) {
        if (e < 0) return true;
        const actype* t = entry_type(i);
        return t && t->kind() == e;
    };
    int a = 0, b = 0;
    switch (md) {
    case 0:
    case 1:
    case 2:
    case 3:
        for (int i = 0; i < n; ++i) {
            if (o[i].type < 0 || !of_kind(i)) continue;
            a += start_all(i);
            b += now_all(i);
        }
        if (md == 0) return a;
        if (md == 1) return a - b;
        if (md == 2) return b;
        // Loss in whole percent, rounded down: 40 crews at the start and 30 now give 25. The test
        // avoids dividing by zero when nothing started.
        return a ? (a - b) * 100 / a : 0;
    case 4:
        for (int i = 0; i < n; ++i) {
            const actype* t = entry_type(i);
            if (t && t->role() == e) a += o[i].num;
        }
        return a;
    case 5:
        for (int i = 0; i < n; ++i)
            if (o[i].type >= 0) a += start_all(i), b += now_all(i);
        return a ? (a - b) * 100 / a : 0;
    case 6:
        for (int i = 0; i < n; ++i)
            if (o[i].equip_val == 2 || o[i].equip_val == 3) a += entry_load(i).power * o[i].num;
        return a;
    case 7:
        if (level < 0 || level > 3) return 0;
        for (int i = 0; i < n; ++i)
            if (e < 0 || e == i) a += start(i, level);
        return a;
    case 8:
        if (e >= n) return -1;
        for (int i = 0; i < n; ++i) {
            if (e >= 0 && e != i) continue;
            a += level == BTL_ALL ? start_all(i) : level >= 0 && level < 4 ? start(i, level) : 0;
        }
        return a;
    case 9:
        if (e < 0 || e >= n) return -1;
        // Any level outside 0-3 means the entry's crews of all grades together.
        if (level == BTL_ALL || level < 0 || level > 3) {
            a = start_all(e);
            b = now_all(e);
        } else {
            a = start(e, level);
            b = o[e].grade[level];
        }
        return a ? (a - b) * 100 / a : 0;
    default: return 0;
    }
}

const char* btl::get_type_data(int u)
{
    if (unit_kind == BU_FORM) {
        const actype* t = entry_type(u);
        if (!t) return nullptr;
        return t->role() == 0 ? "戦闘機" : "爆撃機";
    }
    const ship* sh = ::get_ship(side, u);
    if (!is_fleet() || !sh) return nullptr;
    const scdd* d = sh->kind() == SK_SUB ? get_sbcdd(side, sh->clas_no()) : get_scdd(side, sh->clas_no());
    return d ? d->name : nullptr;
}

const char* btl::get_type_name(int u)
{
    if (unit_kind == BU_FORM) {
        const actype* t = entry_type(u);
        return t ? ackind_str(t->kind()) : nullptr;
    }
    if (unit_kind == BU_SUB) return "潜水艦";
    if (unit_kind == BU_FLEET) {
        const int t = class_type(side, u);
        return t >= 0 && t < 13 ? kClassType[t] : nullptr;
    }
    return nullptr;
}

// Finds the n-th ship, counted from 0. Here a negative line means the whole side; BTL_ALL would
// find nothing. On failure out_line is still set, to the last line searched.
int btl::get_ship(int line, int n, int* out_line)
{
    if (!is_fleet()) {
        BTL_WRONG("!%s(%d) Not Fleet or Submarine! \n");
        return -1;
    }
    const int d0 = line < 0 ? 0 : line, d1 = line < 0 ? 4 : line;
    int k = 0;
    for (int d = d0; d <= d1; ++d) {
        int found = -1;
        each_div_ship(d, [&](int s) {
            if (found < 0 && k++ == n) found = s;
        });
        if (found >= 0) {
            if (out_line) *out_line = d;
            return found;
        }
    }
    if (out_line) *out_line = d1;
    return -1;
}

int btl::get_flagship() const
{
    if (tf* t = get_tf()) return t->flagship;
    if (sf* f = get_sf()) return f->flagship;
    return -1;
}

// Picks the highest-numbered line that does not hold the flagship and still has a ship with step
// left. -1 means that no such line exists, for example when all survivors sail with the flagship.
int btl::flagship_div()
{
    if (!is_fleet()) {
        BTL_WRONG("!%s(%d) Not Fleet or Submarine! \n");
        return -1;
    }
    const int fs = get_flagship();
    for (int d = 4; d >= 0; --d) {
        bool holds = false, alive = false;
        each_div_ship(d, [&](int s) {
            if (s == fs) holds = true;
            if (::get_ship(side, s) && ::get_ship(side, s)->step > 0) alive = true;
        });
        if (!holds && alive) return d;
    }
    return -1;
}

int btl::div_count(int md, int line)
{
    if (!is_fleet()) {
        BTL_WRONG("!%s(%d) Not Fleet or Submarine! \n");
        return -1;
    }
    // In modes 5 and 6 the argument line is a ship number: its full strength, and its damage this
    // round cut to a whole number.
    if (md == 5) return class_max(side, line);
    if (md == 6) return line >= 0 && line < SHIP_N ? static_cast<int>(dmg[line]) : 0;
    const int fs = get_flagship();
    int n = 0;
    each_div_ship(line, [&](int s) {
        const int k = ::get_ship(side, s)->kind();
        switch (md) {
        case 0: n += k != SK_MC && k != SK_SUB; break;
        case 1: n += k == SK_MC; break;
        case 2: n += k == SK_SUB; break;
        case 3: n += s == fs; break;
        case 4: n += k == SK_CV; break;
        default: break;
        }
    });
    return n;
}

int btl::cnt_ship_state(int line, int type, int level)
{
    if (!is_fleet()) {
        BTL_WRONG("!%s(%d) Not Fleet or Submarine! \n");
        return -1;
    }
    int n = 0;
    for (int d = 0; d < 5; ++d) {
        if (line != BTL_ALL && line != d) continue;
        each_div_ship(d, [&](int s) {
            // The type filter applies to surface fleets only; for a submarine fleet it is ignored,
            // as is a negative type.
            if (unit_kind == BU_FLEET && type >= 0 && class_type(side, s) != type) return;
            if (level != BTL_ALL && sh_damage(s) != level) return;
            ++n;
        });
    }
    return n;
}

namespace {
// Falls back to an empty string and not null, because the result goes straight into a %s.
const char* home_name(int kind, int no, int side)
{
    switch (kind) {
    case 0: { const base* b = ::get_bs(no); return b ? b->name : ""; }
    case 1: { const tf* t = ::get_tf(side, no); return t ? t->name : ""; }
    case 2: { const sf* f = ::get_sf(side, no); return f ? f->name : ""; }
    default: return "";
    }
}
}  // namespace

// Fleets and bases return the name in their own record; formations and land troops are composed in
// name_buf, which the next call on the same side overwrites.
const char* btl::get_name()
{
    name_buf[0] = 0;
    switch (unit_kind) {
    case BU_FLEET: return get_tf()->name;
    case BU_SUB: return get_sf()->name;
    case BU_FORM: std::snprintf(name_buf, sizeof name_buf, "%s飛行隊", home_name(home_kind, home_no, side)); break;
    case BU_LAND:
        if (cu* c = get_cu()) {
            const base* b = ::get_bs(c->tgt_bs());
            std::snprintf(name_buf, sizeof name_buf, "%s攻略部隊", b ? b->name : "");
        } else {
            // The garrison reads its base from the attacker's order; if that is missing too, the
            // base name stays empty.
            const cu* c2 = enemy().get_cu();
            const base* b = c2 ? ::get_bs(c2->tgt_bs()) : nullptr;
            std::snprintf(name_buf, sizeof name_buf, "%s守備隊", b ? b->name : "");
        }
        break;
    case BU_BASE: return get_bs()->name;
    default: break;
    }
    return name_buf;
}

const char* btl::af_origin_name(int e)
{
    if (unit_kind != BU_FORM) {
        BTL_WRONG("!%s(%d) Not Formation! \n");
        return nullptr;
    }
    const oad* o = entry(e);
    // An entry that belongs to a ship is named after that ship, any other after the formation's
    // home.
    if (o && o->ship >= 0) {
        const ship* sh = ::get_ship(side, o->ship);
        if (sh) return sh->name;
    }
    return home_name(home_kind, home_no, side);
}

// Weather at the battle's position, 0 when option 9 is off or no position is found. Side 0 is
// asked first; a bare list has no position, so the other side then decides.
int btl_weather()
{
    if (!gm || gm->h.option[9] == 0) return 0;
    int x = -1, y = -1;
    for (int i = 0; i < 2 && x < 0; ++i) {
        btl& b = btl_get_side(i);
        switch (b.unit_kind) {
        case BU_FLEET: x = b.get_tf()->x, y = b.get_tf()->y; break;
        case BU_SUB: x = b.get_sf()->x, y = b.get_sf()->y; break;
        case BU_FORM:
            if (af* a = b.get_afrec()) x = a->x, y = a->y;
            break;
        case BU_LAND: {
            const cu* c = b.get_cu() ? b.get_cu() : b.enemy().get_cu();
            const base* s = c ? ::get_bs(c->tgt_bs()) : nullptr;
            if (s) x = s->x, y = s->y;
            break;
        }
        case BU_BASE: x = b.get_bs()->x, y = b.get_bs()->y; break;
        default: break;
        }
    }
    if (x < 0 || y < 0) return 0;
    // The map has 16 cells per row, each 2000 units wide and high: x = 5000, y = 7000 gives 3 * 16
    // + 2 = cell 50.
    const int cell = (y / 2000) * 16 + x / 2000;
    if (cell < 0 || cell >= WEAT_MAP_N) return 0;
    return (gm->weat_map[cell] >> 3) & 0xFF;
}

btl_line* btl_get_line(int sd, int ln, int* changed)
{
    // One static record serves all calls, so the returned pointer is valid only until the next
    // one; the side keeps its own copy in line.
    static btl_line out;
    btl& b = btl_get_side(sd);
    std::memset(&out, 0, sizeof out);
    if (changed) *changed = 0;
    if (ln < 0 || ln >= btl_lines(b.unit_kind)) return nullptr;
    auto put = [&](int model, int id, const char* name) {
        if (out.shown >= BTL_LINE_MAX) return;
        out.model[out.shown] = model;
        out.id[out.shown] = id;
        std::snprintf(out.name[out.shown], sizeof out.name[0], "%s", name ? name : "");
        ++out.shown;
    };
    switch (b.unit_kind) {
    case BU_FLEET:
    case BU_SUB:
        b.each_div_ship(ln, [&](int s) {
            const ship* sh = ::get_ship(b.side, s);
            ++out.count;
            // The count above covers the whole line, but only the first five ships get a model.
            // Formations and land shares likewise show fewer units than they count.
            if (out.shown >= 5) return;
            const scdd* d = sh->kind() == SK_SUB ? get_sbcdd(b.side, sh->clas_no()) : get_scdd(b.side, sh->clas_no());
            put(d ? d->model : -1, s, sh->name);
        });
        break;
    case BU_FORM: {
        const oad* o = b.entry(ln);
        const actype* t = b.entry_type(ln);
        if (!o || !t) break;
        out.count = o->num;
        out.desc[0] = t->role() == 0 ? 0 : 1;
        out.desc[1] = t->kind();
        out.desc[2] = o->type;
        const acdd* d = get_acdd(b.side, o->type);
        for (int i = 0; i < 4 && i < o->num; ++i) put(d ? d->model : -1, i, d ? d->name : t->name);
        break;
    }
    case BU_LAND:
        out.count = b.share[ln];
        for (int i = 0; i < 17 && i < b.share[ln]; ++i) put(0, i, nullptr);
        break;
    case BU_BASE:
        out.count = 1;
        put(0, 0, b.get_bs()->name);
        break;
    default: break;
    }
    // Must run before the new record replaces the kept one. Only the count is compared, so one
    // ship replaced by another does not register as a change.
    if (changed) *changed = out.count != b.line[ln].count;
    b.line[ln] = out;
    return &out;
}

// A negative v advances the time by the last frame's length, any other value sets it. While
// cam_lock is 1, this and the other camera setters do nothing.
void btl_cam_time_add(float v)
{
    if (btl_w.cam_lock == 1) return;
    btl_w.cam_time = v < 0 ? btl_w.cam_time + d3obj::frame_sec() : v;
}
void btl_cam_time_reset()
{
    if (btl_w.cam_lock != 1) btl_w.cam_time = 0;
}
void btl_cam_set_mode(int v)
{
    if (btl_w.cam_lock != 1) btl_w.cam_mode = static_cast<uint8_t>(v);
}
void btl_cam_set_flag(int v)
{
    if (btl_w.cam_lock != 1) btl_w.cam_flag = static_cast<uint8_t>(v);
}
