/*
 * Keeps the aircraft lists of bases and ships and fills air groups from them. A list has sixteen
 * slots, each with a type (-1 when empty) and seven counts: num[0] is ready to fly, and landed
 * aircraft wait in num[3] or later by maintenance class. Additions go through ac_loads_take, which
 * finds the type's slot or packs the list to gain one. The automatic fills choose equipment, check
 * where the group can land and append units, but do not deduct aircraft, crews or gas from the
 * base or ship. Merging arrivals at a base ends with booking whatever was not kept.
 */
#include "data/ac_loads.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base.h"
#include "command/tyuki.h"
#include "data/accessors.h"
#include "data/d_loss.h"
#include "ai/ai_acsupply.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "platform/win.h"
#include "ui/msgbox.h"

namespace {

constexpr int k_crew_option = 7;
constexpr int k_weather_option = 9;
// Indexes a base's goods; it shares its number with the weather option, which indexes another
// array.
constexpr int k_goods_gas = 9;
// Stands in for each crew grade's pool when the crew rule is off, so the fill can use the same
// minimum in both cases.
constexpr int k_pool_unlimited = 9999;

// Takes a long long so that the caller's sum cannot wrap before it is limited: 32000 + 1000 gives
// 32767, and a negative sum gives 0.
int clamp16(long long v) { return v < 0 ? 0 : v > INT16_MAX ? INT16_MAX : static_cast<int>(v); }

// Filters the empty mark -1 before it can be used as a table index.
const actype* type_of(int side, int type) { return type < 0 ? nullptr : get_actype(side, type); }

// Aircraft lands waiting in count 3 + the type's maintenance class.
int landing_count(int side, int type)
{
    const actype* t = type_of(side, type);
    // Class 2 waits in num[5]; an unknown type waits in num[3]. The class must be 0 to 3 to stay
    // within the seven counts.
    return 3 + (t ? t->crew_class() : 0);
}

// The weather's flying skill at a base (the weather map read as the operations read it; 0 with
// the weather option off, -1 no flying).
int bs_weather_skill(const base* b)
{
    static const int k_skill[10] = {0, 2, -1, 1, -1, 3, -1, -1, 1, -1};
    if (!gm || gm->h.option[k_weather_option] != 1 || !b) return 0;
    // One weather cell covers 2000 map units in a grid 16 wide and 6 high, and positions outside
    // use the edge cell. x 5000, y 3000 gives cell 2,1, index 18.
    const int cx = std::clamp(b->x / 2000, 0, 15);
    const int cy = std::clamp(b->y / 2000, 0, 5);
    // The weather code is the eight bits above the lowest three. The unsigned cast keeps a
    // negative map value from spreading its sign into them.
    const int code = (static_cast<uint16_t>(gm->weat_map[cy * 16 + cx]) >> 3) & 0xFF;
    return code < 10 ? k_skill[code] : -1;
}

void alloc_error(const char* text) { MessageBoxA(nullptr, text, "ERROR", MB_OK); }

}  // namespace

bool gm_crew_rule() { return gm && gm->h.option[k_crew_option] == 1; }

// Saturates instead of wrapping, so a full count stays at 32767 and the surplus is dropped.
int16_t ac_count_add(int16_t count, int add) { return static_cast<int16_t>(clamp16(static_cast<long long>(count) + add)); }

// An empty slot counts as 0 even if its counts hold leftovers.
int ac_load_num(const ac_load* e)
{
    if (!e || e->type == -1) return 0;
    int sum = 0;
    for (int c = 0; c < 7; ++c) sum += e->num[c];
    return sum;
}

int ac_loads_num(const ac_load* loads)
{
    if (!loads) return 0;
    int sum = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) sum += ac_load_num(&loads[i]);
    return sum;
}

// Adds up num and not the crew grades, so num must be kept equal to their sum by whoever changes a
// unit.
int oad_ac_num(int count, const oad* e)
{
    if (!e || count <= 0) return 0;
    int sum = 0;
    for (int i = 0; i < count; ++i)
        if (e[i].type != -1) sum += e[i].num;
    return sum;
}

void ac_load_clear(ac_load* e)
{
    if (!e) return;
    std::memset(e, 0, sizeof *e);
    e->type = -1;
}

// Cuts from the last count down, so ready aircraft go last. With 10 in num[0], 4 in num[3] and
// limit 8, it takes 4 from num[3] and 2 from num[0] and returns 6. The type stays set even when
// all counts reach 0.
int ac_load_cut(ac_load* e, int limit)
{
    if (!e || e->type == -1) return 0;
    int over = ac_load_num(e) - limit;
    if (over <= 0) return 0;
    int removed = 0;
    for (int c = 6; c >= 0 && over > 0; --c) {
        const int cut = std::min<int>(e->num[c], over);
        e->num[c] = static_cast<int16_t>(e->num[c] - cut);
        over -= cut;
        removed += cut;
    }
    return removed;
}

// Negative types give -1, so this cannot be used to look for an empty slot.
int ac_loads_find(int type, const ac_load* a)
{
    if (!a || type < 0) return -1;
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (a[i].type == type) return i;
    return -1;
}

// First moves the filled slots to the front, dropping those with no aircraft, then merges repeated
// types into their first slot. A merged slot is emptied where it stands: A A B becomes A, empty,
// B. Callers must therefore skip type -1 rather than stop at it.
void ac_loads_pack(ac_load* a)
{
    if (!a) return;
    int used = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        int sum = 0;
        for (int c = 0; c < 7; ++c) sum += a[i].num[c];
        if (a[i].type == -1 || sum == 0) continue;
        // used never passes i, so no unread slot is overwritten.
        a[used++] = a[i];
    }
    for (int i = used; i < AC_LOAD_N; ++i) ac_load_clear(&a[i]);
    for (int i = 0; i < used; ++i)
        for (int j = i + 1; j < used; ++j) {
            // Without the test for -1, two slots already emptied by merging would match each
            // other.
            if (a[i].type == -1 || a[j].type != a[i].type) continue;
            for (int c = 0; c < 7; ++c) a[i].num[c] = ac_count_add(a[i].num[c], a[j].num[c]);
            ac_load_clear(&a[j]);
        }
}

// Packs before searching, so slot indices and pointers taken earlier may name another type
// afterwards.
int ac_loads_free(ac_load* a)
{
    if (!a) return -1;
    ac_loads_pack(a);
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (a[i].type == -1) return i;
    return -1;
}

// Returns a pointer into the caller's list, good until the next pack, or null when sixteen other
// types fill it. The slot gets its type before it has any aircraft, and the next pack drops it if
// none are added. The type must not be negative.
ac_load* ac_loads_take(int type, ac_load* a)
{
    int at = ac_loads_find(type, a);
    if (at < 0) at = ac_loads_free(a);
    if (at < 0) return nullptr;
    ac_load& slot = a[at];
    if (slot.type == -1) {
        ac_load_clear(&slot);
        slot.type = static_cast<int8_t>(type);
    }
    return &slot;
}

void bs_ac_loads_pack(int bs_no)
{
    if (base* b = get_bs(bs_no)) ac_loads_pack(b->ac);
}

// Equal types are left apart, because units of one type may differ in equipment or ship. The array
// is not shrunk; the return value is the number in use.
int oad_pack(int count, oad* e)
{
    if (!e || count <= 0) return 0;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (e[i].num == 0) e[i].type = -1;
        if (e[i].type == -1) continue;
        e[used++] = e[i];
    }
    for (int i = used; i < count; ++i) oad_clear(&e[i]);
    return used;
}

// Type, equipment and ship together identify a unit, since a group may hold one type from several
// ships.
int oad_find(int type, int count, const oad* e, int equip, int ship)
{
    if (!e) return -1;
    for (int i = 0; i < count; ++i)
        if (e[i].type == type && e[i].equip_val == equip && e[i].ship == ship) return i;
    return -1;
}

bool is_atomic_ac(int type) { return type == 49 || type == 50; }

// Checks the aircraft kind against the ship kind first and the damage second, so the kind message
// wins when both apply. Ship kinds without a case accept every aircraft kind. Room on board is not
// examined here.
int land_rule_sh(int ship_no, int side, int type, int show)
{
    const ship* sh = get_ship(side, ship_no);
    const actype* t = type_of(side, type);
    if (!sh || !t) {
        LogPrintf("!land_rule_sh: ship[%d][%d] type %d\n", side, ship_no, type);
        return 0;
    }
    const int k = t->kind();
    const char* refusal = nullptr;
    switch (sh->kind()) {
    case SK_SUB:
        if (k != 9) refusal = "この機種は潜水艦に着艦できません。";
        break;
    case SK_WS:
        if (k != 8) refusal = "この機種は戦闘艦に着艦できません。";
        break;
    case SK_AUX:
        if (k != 8) refusal = "この機種は準戦闘艦に着艦できません。";
        break;
    case SK_CV:
        if (k != 2 && k != 5 && k != 7 && k != 12) refusal = "この機種は空母に着艦できません。";
        break;
    default:
        break;
    }
    if (!refusal && sh->state() >= SS_MEDIUM) refusal = "中破以上の損害の艦船には着艦できません。";
    if (!refusal) return 1;
    if (show) msg_ok(refusal);
    return 0;
}

// Returns 0 when the type can land and -1 when not. It tests for a slot, not for the ship's
// capacity, and may pack the ship's list while looking.
int can_land_sh(int ship_no, int type, int side, int show)
{
    if (!land_rule_sh(ship_no, side, type, show)) return -1;
    ship* sh = get_ship(side, ship_no);
    if (ac_loads_find(type, sh->ac) >= 0 || ac_loads_free(sh->ac) >= 0) return 0;
    if (show) msg_ok("１６機種以上着艦できません。");
    return -1;
}

int oad_land_sh(int ship_no, int unit, int count, oad* e, int number, int side, int show)
{
    if (!e || unit < 0 || unit >= count || e[unit].type == -1 || number < 0) return -1;
    if (!land_rule_sh(ship_no, side, e[unit].type, show)) return -1;
    ship* sh = get_ship(side, ship_no);
    ac_load* taken = ac_loads_take(e[unit].type, sh->ac);
    if (!taken) {
        if (show) msg_ok("１６機種以上着艦できません。");
        return -1;
    }
    // Limits the number to what the unit has; the crew loop below uses the request, so it must be
    // limited before that.
    number = std::min(number, static_cast<int>(e[unit].num));
    ac_load& slot = *taken;
    const int c = landing_count(side, e[unit].type);
    slot.num[c] = ac_count_add(slot.num[c], number);
    e[unit].num -= number;
    // The crews go with the aircraft, best grades last.
    int left = number;
    // With grades 2,3,0,4 and 4 aircraft landing, grade 0 gives 2 and grade 1 gives 2, leaving
    // 0,1,0,4.
    for (int g = 0; g < 4 && left > 0; ++g) {
        const int take = std::min<int>(e[unit].grade[g], left);
        e[unit].grade[g] -= take;
        left -= take;
    }
    // A unit with no aircraft left is emptied in place; the array keeps its length until oad_pack
    // moves the others up.
    if (e[unit].num <= 0) oad_clear(&e[unit]);
    return 0;
}

// Submarines take their capacity from a class table of their own, so the ship kind must be checked
// before the class number is used.
int sh_ac_cap(int side, int ship_no)
{
    const ship* sh = get_ship(side, ship_no);
    if (!sh || sh->is_free()) return 0;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? c->ac_cap() : 0;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->ac_cap : 0;
}

// Returns 1 when the ship can take nothing more: missing, damaged to medium or worse, or full. 0
// means there is room.
int carry_check(int side, int ship_no)
{
    const ship* sh = get_ship(side, ship_no);
    if (!sh || sh->is_free()) {
        LogPrintf("!carry_check: ship[%d][%d].type == NG\n", side, ship_no);
        return 1;
    }
    if (sh->state() >= SS_MEDIUM) return 1;
    return ac_loads_num(sh->ac) >= sh_ac_cap(side, ship_no) ? 1 : 0;
}

// Builds the landing bits that ac_kind_usable reads: 1 for a carrier, 2 for a warship or
// auxiliary. Ships without aircraft capacity or with medium damage or worse add nothing.
int get_tf_land_flag(int side, int tf_no)
{
    const tf* t = get_tf(side, tf_no);
    if (!t) return 0;
    int flags = 0;
    for (int n : chain_ships(side, t->div, TF_DIV_N)) {
        const ship* sh = get_ship(side, n);
        const shipclas* c = get_shipclas(side, sh->clas_no());
        if (!c || c->ac_cap == 0 || sh->state() >= SS_MEDIUM) continue;
        if (c->kind() == SK_CV) flags |= 1;
        if (c->kind() == SK_WS || c->kind() == SK_AUX) flags |= 2;
    }
    return flags;
}

// Gives bit 4 as soon as one boat's class can carry aircraft, so it does not clash with the bits
// of get_tf_land_flag.
int get_sf_land_flag(int side, int sf_no)
{
    const sf* f = get_sf(side, sf_no);
    if (!f) return 0;
    int flags = 0;
    each_chained_ship(side, &f->head, 1, [&](int, const ship* sh) {
        const submclas* c = get_submclas(side, sh->clas_no());
        if (c && c->ac_cap() != 0) flags = 4;
    });
    return flags;
}

namespace {
int slot_add(int side, ac_load* list, const oad* e, bool waiting)
{
    if (!list || !e) return 0;
    // An empty unit counts as success for the waiting variant and as failure for the ready one, so
    // the two public wrappers differ in more than the count they fill.
    if (e->type == -1 || e->num <= 0) return waiting ? 1 : 0;
    ac_load* taken = ac_loads_take(e->type, list);
    if (!taken) return 0;
    ac_load& slot = *taken;
    const int c = waiting ? landing_count(side, e->type) : 0;
    slot.num[c] = ac_count_add(slot.num[c], e->num);
    return 1;
}
}  // namespace

int ac_slot_add(int side, ac_load* list, const oad* e) { return slot_add(side, list, e, false); }
int ac_slot_add_oad(int side, ac_load* list, const oad* e) { return slot_add(side, list, e, true); }

// Negative when more aircraft are aboard than the class allows, so callers should compare with 0
// and not only test for it.
int sh_ac_free(int side, int ship_no)
{
    ship* sh = get_ship(side, ship_no);
    if (!sh) return 0;
    ac_loads_pack(sh->ac);
    return sh_ac_cap(side, ship_no) - ac_loads_num(sh->ac);
}

// Does nothing with the crew rule off. Role 0 aircraft return their crews to pool 0, the others to
// pool 1, each grade separately.
void bs_crew_add(int side, const oad* e, int bs_no)
{
    base* b = get_bs(bs_no);
    if (!b || !e || e->type == -1 || !gm_crew_rule()) return;
    const actype* t = type_of(side, e->type);
    const int k = t && t->role() != 0 ? 1 : 0;
    for (int g = 0; g < 4; ++g)
        if (e->grade[g] > 0) b->add_crew(k, g, e->grade[g]);
}

// A type already in the group is accepted at any point in the scan; a new one only while fewer
// than sixteen different types are present. The collected types stop at sixteen, which keeps the
// local array in bounds.
int can_add_ac_type(int type, const oad* units, int count)
{
    int types[AC_LOAD_N];
    int n = 0;
    for (int i = 0; units && i < count; ++i) {
        if (units[i].type == -1) continue;
        if (units[i].type == type) return 1;
        bool seen = false;
        for (int k = 0; k < n; ++k) seen = seen || types[k] == units[i].type;
        if (!seen && n < AC_LOAD_N) types[n++] = units[i].type;
    }
    return n < AC_LOAD_N ? 1 : 0;
}

// Returns the load index a mission uses, or -1 when the type cannot fly it. Missions 2 and 3
// choose between loads 2 and 3; mission 5 takes load 2 without a range test.
int sel_equip_val(int side, int type, int mission, int distance)
{
    const actype* t = type_of(side, type);
    if (!t) return -1;
    // A load with range 0 does not exist for this purpose, even at distance 0.
    auto reaches = [&](int q) { return t->load[q].range > 0 && t->load[q].range >= distance; };
    switch (mission) {
    case 0:
        return reaches(0) ? 0 : -1;
    case 2:
    case 3: {
        const bool r2 = reaches(2), r3 = reaches(3);
        if (!r2 && !r3) return -1;
        if (r2 != r3) return r2 ? 2 : 3;
        // Power times rounds decides, and mission 3 also weighs accuracy. 250 x 4 beats 800 x 1,
        // but with accuracies 10 and 20 it is 10000 against 16000 and load 3 wins. A tie goes to
        // load 2.
        long long w2 = static_cast<long long>(t->load[2].power) * t->load[2].rounds;
        long long w3 = static_cast<long long>(t->load[3].power) * t->load[3].rounds;
        if (mission == 3) {
            w2 *= t->load[2].accuracy;
            w3 *= t->load[3].accuracy;
        }
        return w2 >= w3 ? 2 : 3;
    }
    case 5:
        return 2;
    default:
        return -1;
    }
}

// Tests whether an aircraft kind can land where the group ends. For a fleet the landing bits
// decide; for a base the port matters to some kinds. Kind 9 needs bit 4 in both cases, and a port
// as well at a base.
bool ac_kind_usable(int kind, bool fleet, int flags, int port)
{
    switch (kind) {
    case 0: case 1: case 3: case 4: case 6: case 11:
        return !fleet;
    case 2: case 5: case 7: case 12:
        return !fleet || (flags & 1);
    case 8:
        return fleet ? (flags & 2) != 0 : port != 0;
    case 9:
        if (!fleet && port == 0) return false;
        return (flags & 4) != 0;
    case 10:
        return !fleet && port != 0;
    default:
        return kind >= 13 && kind <= 15;
    }
}

// Growing the array may move it, so pointers to earlier units are invalid after this call. On
// failure the old array and its count stay as they were.
oad* af_oad_append(int side, int af_no)
{
    af* a = get_af(side, af_no);
    if (!a) return nullptr;
    oad*& live = af_oad[side][af_no];
    const int n = a->oad_num;
    void* grown = std::realloc(live, sizeof(oad) * static_cast<size_t>(n + 1));
    if (!grown) return nullptr;
    live = static_cast<oad*>(grown);
    a->oad_num = static_cast<uint16_t>(n + 1);
    oad_clear(&live[n]);
    return &live[n];
}

namespace {
// Port capacity of the group's landing base (0 when it lands on a fleet or names no base).
int landing_port(const af* a)
{
    if (a->ldp != AFP_BS) return 0;
    const base* b = get_bs(a->landing_val);
    return b ? b->anchorage : 0;
}

long long percent_limit(long long limit, int percent, int direction)
{
    // Rounds up, so a small share still gives an aircraft: 50 percent of 7 is 4. Directions 0 to 3
    // then hold the result to at most 3.
    limit = (limit * percent + 99) / 100;
    if (direction >= 0 && direction <= 3) limit = std::min(limit, 3LL);
    return limit;
}
}  // namespace

// Plans units from a base's ready aircraft. Crews, gas, airfield room and the overall limit are
// copied into locals and used up across the types in slot order, so earlier slots are served
// first. The base's stocks are not reduced, though its list is packed.
void af_fill_auto_bs(int side, int af_no, int bs_no, int distance, int min_grade, int mission, int percent,
                     int direction, int filter)
{
    af* a = get_af(side, af_no);
    base* b = get_bs(bs_no);
    if (!a || !b) return;
    const bool fleet = a->ldp != AFP_BS;
    const int flags = a->land_caps;
    const int port = landing_port(a);
    min_grade = std::max(min_grade, bs_weather_skill(b));
    // A group landing on a fleet may use only the top crew grade, whatever the caller asked for.
    if (fleet) min_grade = 3;
    ac_loads_pack(b->ac);
    long long limit = std::min<long long>(ac_loads_num(b->ac), b->airfield);
    if (percent != -1) limit = percent_limit(limit, percent, direction);
    const bool supply = gm_supply_rule();
    // Without the supply rule the gas never runs out, as the subtraction below is skipped too.
    long long gas = supply ? static_cast<long long>(b->goods[k_goods_gas]) : LLONG_MAX;
    long long pool[2][4];
    const bool crews = gm_crew_rule();
    for (int g = 0; g < 4; ++g) {
        pool[0][g] = crews ? b->fcrew[g] : k_pool_unlimited;
        pool[1][g] = crews ? b->bcrew[g] : k_pool_unlimited;
    }
    long long field = b->airfield;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        const ac_load e = b->ac[i];
        if (e.type == -1 || ac_load_num(&e) == 0) continue;
        const actype* t = type_of(side, e.type);
        if (!t) {
            LogPrintf("!af_fill_auto_bs: base %d type %d\n", bs_no, e.type);
            continue;
        }
        const int cls = t->role() != 0 ? 1 : 0;
        if (mission == 5 && cls) continue;
        if ((filter == 1 && t->role() != 1) || (filter == 2 && t->role() != 0)) continue;
        if (side == 1 && mission == 3 && is_atomic_ac(e.type)) continue;
        if (!ac_kind_usable(t->kind(), fleet, flags, port)) continue;
        const int eq = sel_equip_val(side, e.type, mission, distance);
        if (eq < 0) continue;
        oad* u = af_oad_append(side, af_no);
        if (!u) {
            alloc_error("根拠地航空機編隊自動編成:メモリ確保エラー");
            return;
        }
        u->type = e.type;
        u->equip_val = static_cast<int16_t>(eq);
        u->ship = -1;
        const int per = t->load[eq].fuel;
        long long ready = e.num[0];
        if (min_grade <= 3) {
            // Takes the best crews first. With 10 ready, 4 crews of grade 3, 8 of grade 2 and a
            // lowest grade of 2, the unit gets 4 and 6, if no other limit is tighter.
            for (int g = 3; g >= std::max(min_grade, 0); --g) {
                long long n = std::min({ready, field, pool[cls][g], limit});
                if (side == 0 && supply) {
                    // A load without fuel use would divide by zero below. The unit is totalled
                    // first, so its num still matches its grades, and the whole fill ends.
                    if (per == 0) {
                        LogPrintf("![%s].gas = 0\n", t->name);
                        u->num = u->grade[0] + u->grade[1] + u->grade[2] + u->grade[3];
                        return;
                    }
                    n = std::min(n, gas / per);
                }
                n = std::max(n, 0LL);
                u->grade[g] = static_cast<int32_t>(n);
                ready -= n;
                pool[cls][g] -= n;
                field -= n;
                limit -= n;
                if (supply) gas -= n * per;
            }
        }
        u->num = u->grade[0] + u->grade[1] + u->grade[2] + u->grade[3];
        bool pools_empty = true;
        for (int c = 0; c < 2; ++c)
            for (int g = 0; g < 4; ++g) pools_empty = pools_empty && pool[c][g] <= 0;
        // Stops once a shared resource is used up, since later types could get nothing either.
        // Crews count as gone only when every grade of both pools is empty.
        if (field <= 0 || gas <= 0 || limit <= 0 || pools_empty) break;
    }
}

// Does the same for one ship of a list, with all aircraft crewed at grade 3. Repeated calls for
// further ships keep appending to the same group.
void af_fill_auto_tf(int side, int af_no, int entry, const int16_t* ships, int distance, int mission, int percent,
                     int direction, int filter)
{
    af* a = get_af(side, af_no);
    if (!a || !ships || entry < 0) return;
    const int ship_no = ships[entry];
    ship* sh = get_ship(side, ship_no);
    if (!sh || sh->is_free()) return;
    const bool fleet = a->ldp != AFP_BS;
    const int flags = a->land_caps;
    const int port = landing_port(a);
    const shipclas* sc = sh->kind() == SK_SUB ? nullptr : get_shipclas(side, sh->clas_no());
    long long cap = sh_ac_cap(side, ship_no);
    (void)sc;
    const bool supply = gm_supply_rule();
    long long gas = supply ? static_cast<long long>(sh->gas) : LLONG_MAX;
    ac_loads_pack(sh->ac);
    const long long aboard = ac_loads_num(sh->ac);
    long long limit = aboard;
    if (mission == 5) limit = percent_limit(aboard, percent, direction);
    // A ship has no crew pools here, so the aircraft aboard stand for them, split by role and
    // counted over all seven counts, waiting ones included.
    long long crew_a = 0, crew_b = 0;
    for (const ac_load& e : sh->ac) {
        const actype* t = type_of(side, e.type);
        if (!t) continue;
        if (t->role() == 0) crew_a += ac_load_num(&e);
        else if (t->role() == 1) crew_b += ac_load_num(&e);
    }
    for (int i = 0; i < AC_LOAD_N; ++i) {
        const ac_load e = sh->ac[i];
        const actype* t = type_of(side, e.type);
        if (!t) continue;
        const int k = t->kind();
        bool offered = false;
        if (sh->kind() == SK_CV) offered = k == 2 || k == 5 || k == 12;
        else if (sh->kind() == SK_WS) offered = k == 8;
        else if (sh->kind() == SK_SUB) offered = k == 9;
        if (!offered || !ac_kind_usable(k, fleet, flags, port)) continue;
        if ((filter == 1 && t->role() != 1) || (filter == 2 && t->role() != 0)) continue;
        // For side 0 a group holds at most sixteen types; a type already in it may still come from
        // another ship.
        if (side == 0 && !can_add_ac_type(e.type, af_oad[side][af_no], a->oad_num)) continue;
        const bool bomber = t->role() != 0;
        if (mission == 5 && bomber) continue;
        const int eq = sel_equip_val(side, e.type, mission, distance);
        if (eq < 0) continue;
        oad* u = af_oad_append(side, af_no);
        if (!u) {
            alloc_error("艦隊航空機編隊自動編成:メモリ確保エラー");
            return;
        }
        u->type = e.type;
        u->equip_val = static_cast<int16_t>(eq);
        u->ship = static_cast<int16_t>(ship_no);
        // A reference, so the subtraction below reduces the right pool for the following slots.
        long long& crew = bomber ? crew_b : crew_a;
        long long n = std::min({static_cast<long long>(e.num[0]), cap, crew, limit});
        const int per = t->load[eq].fuel;
        if (side == 0 && supply) {
            if (per == 0) {
                LogPrintf("![%s].eqd[%d].gas = 0\n", t->name, eq);
                return;
            }
            n = std::min(n, gas / per);
        }
        n = std::max(n, 0LL);
        u->grade[3] = static_cast<int32_t>(n);
        u->num = static_cast<int32_t>(n);
        cap -= n;
        limit -= n;
        crew -= n;
        if (supply) gas -= n * per;
        if (cap <= 0 || gas <= 0 || limit <= 0 || (crew_a <= 0 && crew_b <= 0)) break;
    }
}

// Leaves in dellist what work had and kept does not, count by count: 5 in work and 3 kept gives 2.
// A fully kept type remains listed with zero counts. dellist needs room for AC_WORK_N slots.
void acdel_delbad(const ac_load* work, const ac_load* kept, ac_load* dellist)
{
    if (!dellist) {
        LogPrintf("!acdel_delbad: dellist NULL!\n");
        return;
    }
    for (int i = 0; i < AC_WORK_N; ++i) dellist[i] = work[i];
    for (int k = 0; k < AC_LOAD_N; ++k) {
        if (kept[k].type == -1) continue;
        // What is still to be matched, carried across slots, so a type repeated in the work list
        // is not credited twice with the same kept aircraft.
        int16_t left[7];
        for (int c = 0; c < 7; ++c) left[c] = kept[k].num[c];
        for (int i = 0; i < AC_WORK_N; ++i) {
            if (dellist[i].type != kept[k].type) continue;
            for (int c = 0; c < 7; ++c) {
                const int16_t take = dellist[i].num[c] < left[c] ? dellist[i].num[c] : left[c];
                dellist[i].num[c] = static_cast<int16_t>(dellist[i].num[c] - take);
                left[c] = static_cast<int16_t>(left[c] - take);
            }
        }
    }
}

// Joins arriving and parked aircraft in a work list that may exceed sixteen types, lets kept be
// chosen from it, books the rest as lost and returns how many that was. The parked list is packed
// in place; writing kept back to the base is left to the caller.
int ac_merge_bs(const ac_load* arriving, ac_load* parked, ac_load* kept, int side, int bs, int mode)
{
    if (!parked || !kept) return 0;
    ac_load in[AC_LOAD_N];
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (arriving) in[i] = arriving[i];
        else ac_load_clear(&in[i]);
    }
    ac_loads_pack(in);
    ac_loads_pack(parked);
    ac_load work[AC_WORK_N];
    for (ac_load& e : work) ac_load_clear(&e);
    int n = 0;
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (parked[i].type != -1) work[n++] = parked[i];
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (in[i].type == -1) continue;
        int at = -1;
        for (int j = 0; j < n; ++j)
            if (work[j].type == in[i].type) at = j;
        if (at < 0) {
            if (n < AC_WORK_N) work[n++] = in[i];
            continue;
        }
        ac_load& w = work[at];
        int32_t sum[7];
        int32_t total = 0;
        for (int c = 0; c < 7; ++c) {
            // Summed in 32 bits because two full 16-bit counts would overflow.
            sum[c] = int32_t(w.num[c]) + in[i].num[c];
            total += sum[c];
        }
        // Over the limit: the excess goes from the longest wait first, the ready aircraft last.
        for (int c = 6; c >= 0 && total > AC_LOAD_MAX; --c) {
            // With an excess of 5, 2 aircraft in the last count and 4 in num[3], it takes 2 and
            // then 3.
            const int32_t cut = sum[c] < total - AC_LOAD_MAX ? sum[c] : total - AC_LOAD_MAX;
            sum[c] -= cut;
            total -= cut;
        }
        for (int c = 0; c < 7; ++c) w.num[c] = static_cast<int16_t>(std::min<int32_t>(sum[c], INT16_MAX));
    }
    // Cleared first because the chooser may fill only some slots. Under a mode other than 0, 1 or
    // 2 kept stays empty and everything is given up.
    for (int i = 0; i < AC_LOAD_N; ++i) ac_load_clear(&kept[i]);
    if (mode == 0 || mode == 1) ac_slots_pick(side, mode, work, kept);
    else if (mode == 2) tyuki_del_open(side, bs, work, kept);
    ac_load del[AC_WORK_N];
    // Must follow the choice, since the losses and the goods are booked from this difference.
    acdel_delbad(work, kept, del);
    acdel_addloss(side, bs, del, AC_WORK_N);
    acdel_bsgoods(side, bs, del, AC_WORK_N);
    int given_up = 0;
    for (const ac_load& e : del)
        if (e.type != -1)
            for (int c = 0; c < 7; ++c) given_up += e.num[c];
    return given_up;
}
