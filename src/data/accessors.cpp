/*
 * Turns numbers into records and owners: the getters check a side and an index and return a
 * pointer into the game's tables, or null. On top of them the owner functions find the army of a
 * base, fleet, air group or attack order, and small wrappers compare that army with another by
 * alliance, country or player control. An air group or order has no army of its own here, so its
 * owner is found through the base or fleet it points to. Much depends on the game state gm;
 * without it base lookups give null and the player counts as army 0. The rest stores the
 * computer's action flags, with logging, and adds to transports within fixed limits.
 */
#include "data/accessors.h"

#include <cstdio>

#include "platform/le.h"
#include "engine/dlog.h"

namespace {
// The side is the first index of the two-sided tables, so the getters test it before forming an
// address.
bool side_ok(int side) { return side == 0 || side == 1; }

// Alliance rows: scenarios 18 and 21 keep the Soviet Union apart.
constexpr int8_t kGroupsCommon[ARMY_N] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
// Only army 5 differs from the common row: it gets group 5, so armies 5 and 2 compare as 5 and 1
// here and are enemies, while the common row gives 1 and 1.
constexpr int8_t kGroupsUssrApart[ARMY_N] = {0, 1, 1, 1, 1, 5, 1, 1, 1};

// Country is narrower than alliance: armies 1, 2, 3 and 8 share country 8, but army 4 has country
// 4 although it is in their alliance group.
constexpr int8_t kCountry[ARMY_N] = {0, 8, 8, 8, 4, 5, 6, 7, 8};

// Army of an Allied task force 0-29.
constexpr int8_t kTfArmy[TF_N] = {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5,
                                  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Army of an Allied submarine fleet 0-14; the second row is for scenario variant 2.
constexpr int8_t kSfArmy[2][SF_N] = {
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4},
    {2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2},
};

// The player's side number doubles as an army number, so a player on side 1 is represented by army
// 1 in comparisons.
int player_army() { return gm ? gm->h.side : 0; }

// Copies at most n - 1 characters and always ends the copy with a zero, so a name that fills its
// whole field can still be printed. n must be at least 1, and the result is the caller's buffer.
const char* safe_name(const char* name, size_t n, char* buf)
{
    size_t i = 0;
    for (; i + 1 < n && name[i]; ++i) buf[i] = name[i];
    buf[i] = 0;
    return buf;
}
}  // namespace

// Bases live inside the game state, so this also needs gm; the getters with a side read global
// tables and work without it.
base* get_bs(int bs_no) { return gm && bs_no >= 0 && bs_no < BS_N ? &gm->bs[bs_no] : nullptr; }
ship* get_ship(int side, int no) { return side_ok(side) && no >= 0 && no < SHIP_N ? &ship_data[side][no] : nullptr; }
j_list* get_j_list(int side, int no) { return side_ok(side) && no >= 0 && no < SHIP_N ? &j_list_data[side][no] : nullptr; }
shipclas* get_shipclas(int side, int no)
{
    return side_ok(side) && no >= 0 && no < SHIPCLAS_N ? &shipclas_data[side][no] : nullptr;
}
submclas* get_submclas(int side, int no)
{
    return side_ok(side) && no >= 0 && no < SUBMCLAS_N ? &submclas_data[side][no] : nullptr;
}
actype* get_actype(int side, int no) { return side_ok(side) && no >= 0 && no < ACTYPE_N ? &actype_data[side][no] : nullptr; }
acdd* get_acdd(int side, int no) { return side_ok(side) && no >= 0 && no < ACTYPE_N ? &acdd_data[side][no] : nullptr; }
scdd* get_scdd(int side, int no) { return side_ok(side) && no >= 0 && no < SHIPCLAS_N ? &scdd_data[side][no] : nullptr; }
sbcdd* get_sbcdd(int side, int no) { return side_ok(side) && no >= 0 && no < SUBMCLAS_N ? &sbcdd_data[side][no] : nullptr; }
tf* get_tf(int side, int no) { return side_ok(side) && no >= 0 && no < TF_N ? &tf_data[side][no] : nullptr; }
sl* get_sl(int side, int no) { return side_ok(side) && no >= 0 && no < SL_N ? &sl_data[side][no] : nullptr; }
sf* get_sf(int side, int no) { return side_ok(side) && no >= 0 && no < SF_N ? &sf_data[side][no] : nullptr; }
af* get_af(int side, int no) { return side_ok(side) && no >= 0 && no < AF_N ? &af_data[side][no] : nullptr; }
cu* get_cu(int side, int no) { return side_ok(side) && no >= 0 && no < CU_N ? &cu_data[side][no] : nullptr; }

// Only -1 is replaced by entry 0; other numbers out of range, or a bad side, still give null.
ship* get_ship_or_first(int side, int no) { return get_ship(side, no == -1 ? 0 : no); }
j_list* get_j_list_or_first(int side, int no) { return get_j_list(side, no == -1 ? 0 : no); }
shipclas* get_shipclas_or_first(int side, int no) { return get_shipclas(side, no == -1 ? 0 : no); }
submclas* get_submclas_or_first(int side, int no) { return get_submclas(side, no == -1 ? 0 : no); }
actype* get_actype_or_first(int side, int no) { return get_actype(side, no == -1 ? 0 : no); }

// Side 0 needs an existing base of army 0; everything else, including a number outside the table,
// gives 1.
int get_bs_side(int bs_no)
{
    const base* b = get_bs(bs_no);
    return b && b->army != 0 ? 1 : 0;
}

int army2side(int army)
{
    if (army == 0) return 0;
    if (army >= 1 && army < ARMY_N) return 1;
    LogPrintf("!army2side: army %d unknown nation!\n", army);
    // The side getters answer null for -1, but it must not be used as a direct array index.
    return -1;
}

int army2country(int army) { return army >= 0 && army < ARMY_N ? kCountry[army] : -1; }

// Does not check army; both callers check the range first.
int alliance_group(int scn, int army)
{
    const int8_t* row = (scn == 18 || scn == 21) ? kGroupsUssrApart : kGroupsCommon;
    return row[army];
}

bool isfriend(int army1, int army2)
{
    // A negative second army stands for the player's. The first has no such default, so the range
    // test below rejects a negative army1 only.
    if (army2 < 0) army2 = player_army();
    if (army1 < 0 || army1 >= ARMY_N || army2 >= ARMY_N) {
        LogPrintf("!isfriend: n1 %d n2 %d!\n", army1, army2);
        return false;
    }
    const int scn = gm ? gm->h.scn_no : 0;
    return alliance_group(scn, army1) == alliance_group(scn, army2);
}

// Not simply the opposite of isfriend: for an army out of range both return false.
bool isenemy(int army1, int army2)
{
    if (army2 < 0) army2 = player_army();
    if (army1 < 0 || army1 >= ARMY_N || army2 >= ARMY_N) {
        LogPrintf("!isenemy: n1 %d n2 %d!\n", army1, army2);
        return false;
    }
    const int scn = gm ? gm->h.scn_no : 0;
    return alliance_group(scn, army1) != alliance_group(scn, army2);
}

// On side 1 the player controls just the armies of country 8. Army 4 is then friendly but still
// counts as the computer's.
bool is_player_army(int army)
{
    if (player_army() == 0) return army == 0;
    return army == 1 || army == 2 || army == 3 || army == 8;
}

bool is_com_army(int army) { return !is_player_army(army); }

// ---- task forces
int aytf(int side, int tf_no)
{
    // Side 0 has a single army, so the fleet number is not checked here.
    if (side == 0) return 0;
    if (side == 1 && tf_no >= 0 && tf_no < TF_N) return kTfArmy[tf_no];
    LogPrintf("!aytf: side %d tfno %d unknown nation!\n", side, tf_no);
    return 0;
}
int aytf_country(int side, int tf_no) { return army2country(aytf(side, tf_no)); }
bool aytf_is_player(int side, int tf_no) { return is_player_army(aytf(side, tf_no)); }
bool aytf_is_com(int side, int tf_no) { return is_com_army(aytf(side, tf_no)); }
bool aytf_isfriend(int side, int tf_no, int army) { return isfriend(aytf(side, tf_no), army); }
bool aytf_isenemy(int side, int tf_no, int army) { return isenemy(aytf(side, tf_no), army); }
bool aytf_is_same_country(int side, int tf_no, int army)
{
    // The default must be resolved before the conversion, because army2country turns a negative
    // army into -1 instead of the player's country.
    return aytf_country(side, tf_no) == army2country(army < 0 ? player_army() : army);
}
bool aytf_is_visible(int side, int tf_no, int army)
{
    return aytf_isfriend(side, tf_no, army) || is_tf_sighted(side, tf_no) != 0;
}

// ---- submarine fleets
int aysf(int side, int sf_no)
{
    if (side == 0) return 0;
    // The scenario mode picks the row: fleet 10 is army 4 normally and army 2 in mode 2. Without a
    // game the first row applies.
    if (side == 1 && sf_no >= 0 && sf_no < SF_N) return kSfArmy[gm && gm->h.scn_mode == 2 ? 1 : 0][sf_no];
    LogPrintf("!aysf: side %d sfno %d unknown nation!\n", side, sf_no);
    return 0;
}
int aysf_country(int side, int sf_no) { return army2country(aysf(side, sf_no)); }
bool aysf_is_player(int side, int sf_no) { return is_player_army(aysf(side, sf_no)); }
bool aysf_is_com(int side, int sf_no) { return is_com_army(aysf(side, sf_no)); }
bool aysf_isfriend(int side, int sf_no, int army) { return isfriend(aysf(side, sf_no), army); }
bool aysf_isenemy(int side, int sf_no, int army) { return isenemy(aysf(side, sf_no), army); }
bool aysf_is_same_country(int side, int sf_no, int army)
{
    return aysf_country(side, sf_no) == army2country(army < 0 ? player_army() : army);
}
bool aysf_is_visible(int side, int sf_no, int army)
{
    return aysf_isfriend(side, sf_no, army) || is_sf_sighted(side, sf_no) != 0;
}

// ---- bases
int aybs(int bs_no)
{
    const base* b = get_bs(bs_no);
    if (!b) {
        LogPrintf("!aybs: bid %d!\n", bs_no);
        return 0;
    }
    // Read from the base record on each call, so the answer follows a change of the base's army,
    // unlike the fixed fleet tables.
    return b->army;
}
int aybs_country(int bs_no) { return army2country(aybs(bs_no)); }
bool aybs_is_player(int bs_no) { return is_player_army(aybs(bs_no)); }
bool aybs_is_com(int bs_no) { return is_com_army(aybs(bs_no)); }
bool aybs_isfriend(int bs_no, int army) { return isfriend(aybs(bs_no), army); }
bool aybs_isenemy(int bs_no, int army) { return isenemy(aybs(bs_no), army); }
bool aybs_is_same_country(int bs_no, int army)
{
    return aybs_country(bs_no) == army2country(army < 0 ? player_army() : army);
}

// ---- air groups
int ayaf(int side, int af_no, const char* tag)
{
    const af* a = get_af(side, af_no);
    if (a) {
        int kind = a->ldp, val = a->landing_val;
        // The landing place decides the owner; 255 in either half means there is none, and then
        // both halves are taken from the flying pair, so a kind is not combined with the other
        // pair's number.
        if (kind == 255 || val == 255) {
            kind = a->fdp;
            val = a->flyng_val;
        }
        // The kind decides what val counts: a base, task force or submarine fleet number. An
        // unknown kind drops to the log line and army 0.
        switch (kind) {
        case AFP_BS: return aybs(val);
        case AFP_TF: return aytf(side, val);
        case AFP_SF: return aysf(side, val);
        default: break;
        }
    }
    LogPrintf("!ayaf: %s: side %d afno %d use %d fdp %d flyng_val %d ldp %d landing_val %d unknown army!\n",
              tag ? tag : "", side, af_no, a ? a->use : -1, a ? a->fdp : -1, a ? a->flyng_val : -1,
              a ? a->ldp : -1, a ? a->landing_val : -1);
    return 0;
}
bool ayaf_is_player(int side, int af_no, const char* tag) { return is_player_army(ayaf(side, af_no, tag)); }
bool ayaf_is_com(int side, int af_no, const char* tag) { return is_com_army(ayaf(side, af_no, tag)); }
bool ayaf_isfriend(int side, int af_no, int army, const char* tag) { return isfriend(ayaf(side, af_no, tag), army); }
bool ayaf_isenemy(int side, int af_no, int army, const char* tag) { return isenemy(ayaf(side, af_no, tag), army); }
bool ayaf_is_visible(int side, int af_no, int army, const char* tag)
{
    return ayaf_isfriend(side, af_no, army, tag) || is_af_sighted(side, af_no) != 0;
}

// ---- attack orders
int aycu(int side, int cu_no)
{
    const cu* c = get_cu(side, cu_no);
    if (c && c->use()) {
        // With neither flag set the target number is a base. With either set it is a task force
        // number, looked up in the same army table aytf uses.
        if (!c->ovf() && !c->cbf()) return aybs(c->atk_bs());
        if (side == 0) return 0;
        if (c->atk_bs() < TF_N) return kTfArmy[c->atk_bs()];
    }
    LogPrintf("!aycu: side %d cuno %d use %d ovf %d cbf %d atk_bs %d unknown nation!\n", side, cu_no,
              c ? int(c->use()) : -1, c ? int(c->ovf()) : -1, c ? int(c->cbf()) : -1, c ? c->atk_bs() : -1);
    return 0;
}
bool aycu_is_player(int side, int cu_no) { return is_player_army(aycu(side, cu_no)); }

// ---- computer order entries
namespace {
// The position is the action code, so the order must follow the codes: 2 prints as OVLOAD.
const char* const kThinkAction[TA_N] = {"none",    "AIRATK",   "OVLOAD",  "FLYNG",    "WPACK",
                                        "RETBS",   "ESCAPE",   "DISPOSE", "WARP_ATK", "FLYNG_2",
                                        "FLYNG_3", "OVLOAD_2", "REDUCE",  "AIRATK_2", "OVLOAD_3"};

// The flag tables have no side index; their entries belong to the side opposite the player.
int com_side() { return gm ? 1 - gm->h.side : 1; }

think_flg* tf_think(int n) { return gm && n >= 0 && n < THINK_FLG_N ? &gm->tf_think_flg[n] : nullptr; }
think_flg* sf_think(int n) { return gm && n >= 0 && n < THINK_FLG_N ? &gm->sf_think_flg[n] : nullptr; }

void log_tf_think(const char* fn, int n, int action)
{
    const tf* t = get_tf(com_side(), n);
    // Only the log line is skipped for a fleet not in use; the setter has already stored the flag.
    if (!t || !t->use) return;
    char name[sizeof t->name];
    LogPrintf("%s:[%s]/[%d:%s]\n", fn, think_action_name(action), n, safe_name(t->name, sizeof name, name));
}

void log_sf_think(const char* fn, int n, int action)
{
    const sf* s = get_sf(com_side(), n);
    if (!s || !s->use) return;
    char name[sizeof s->name];
    LogPrintf("%s:[%s]/[%d:%s]\n", fn, think_action_name(action), n, safe_name(s->name, sizeof name, name));
}
}  // namespace

const char* think_action_name(int action) { return action >= 0 && action < TA_N ? kThinkAction[action] : "?"; }

void SetTfThinkFlagAction(int tf_no, int action)
{
    think_flg* f = tf_think(tf_no);
    if (!f) return;
    f->action = uint8_t(action);
    log_tf_think("SetTfThinkFlagAction", tf_no, action);
}

void SetTfThinkFlag(int tf_no, int action, int val1, int val2)
{
    think_flg* f = tf_think(tf_no);
    if (!f) return;
    // Goes through the action setter so that the change is logged as well.
    SetTfThinkFlagAction(tf_no, action);
    f->val1 = uint8_t(val1);
    f->val2 = uint8_t(val2);
}

void SetSfThinkFlagAction(int sf_no, int action)
{
    think_flg* f = sf_think(sf_no);
    if (!f) return;
    f->action = uint8_t(action);
    log_sf_think("SetSfThinkFlagAction", sf_no, action);
}

void SetSfThinkFlag(int sf_no, int action, int val1, int val2)
{
    think_flg* f = sf_think(sf_no);
    if (!f) return;
    SetSfThinkFlagAction(sf_no, action);
    f->val1 = uint8_t(val1);
    f->val2 = uint8_t(val2);
}

unsigned GetTfThinkFlagAction(int tf_no)
{
    const think_flg* f = tf_think(tf_no);
    // A missing entry reads as 0, the same as the action "none".
    return f ? f->action : 0;
}
unsigned GetTfThinkFlagVal1(int tf_no)
{
    const think_flg* f = tf_think(tf_no);
    return f ? f->val1 : 0;
}
unsigned GetTfThinkFlagVal2(int tf_no)
{
    const think_flg* f = tf_think(tf_no);
    return f ? f->val2 : 0;
}
unsigned GetSfThinkFlagAction(int sf_no)
{
    const think_flg* f = sf_think(sf_no);
    if (!f) return 0;
    // Reading a submarine fleet's action writes a log line, which the task force getter does not
    // do.
    log_sf_think("GetSfThinkFlagAction", sf_no, f->action);
    return f->action;
}
unsigned GetSfThinkFlagVal1(int sf_no)
{
    const think_flg* f = sf_think(sf_no);
    return f ? f->val1 : 0;
}
unsigned GetSfThinkFlagVal2(int sf_no)
{
    const think_flg* f = sf_think(sf_no);
    return f ? f->val2 : 0;
}

// ---- clamps and transports
int lim9999(int v) { return v < 0 ? 0 : (v > 9999 ? 9999 : v); }
int lim255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
int lim999999(int v) { return v < 0 ? 0 : (v > 999999 ? 999999 : v); }

int trans_add_crew(trans* t, int group, int grade, int amount)
{
    // Another group changes nothing and returns group - 1, so group 2 gives 1; a missing transport
    // or bad grade gives -1.
    if (group != 0 && group != 1) return group - 1;
    if (!t || grade < 0 || grade > 3) return -1;
    packed_i32* c = group == 0 ? &t->crew0[grade] : &t->crew1[grade];
    // Summed in 64 bits so that a large amount cannot overflow before the limit applies: 9990 + 50
    // becomes 10040 and is stored as 9999. The stored count is returned.
    const int64_t v = int64_t(*c) + amount;
    *c = int32_t(v < 0 ? 0 : (v > 9999 ? 9999 : v));
    return *c;
}

int trans_add_goods(trans* t, int kind, int amount)
{
    // Kinds 0 to 12 are valid; beyond them nothing changes and kind - 12 comes back, such as 1 for
    // kind 13.
    if (kind < 0 || kind > 12) return kind - 12;
    if (!t) return -1;
    if (kind <= 9) {
        const int64_t v = int64_t(t->goods[kind]) + amount;
        t->goods[kind] = int32_t(v < 0 ? 0 : (v > 999999 ? 999999 : v));
        return t->goods[kind];
    }
    // A reference, so the store below reaches the chosen field. These three are bytes, hence the
    // limit of 255: 250 + 10 is held at 255 instead of wrapping to 4.
    uint8_t& troop = kind == 10 ? t->combat : (kind == 11 ? t->constr : t->maint);
    const int64_t v = int64_t(troop) + amount;
    troop = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
    return troop;
}
