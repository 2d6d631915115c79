// The air formation window and the base air command.
#include "command/acform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command/com03e1.h"
#include "command/rute.h"
#include "command/sh_names.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/air_group.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "command/pilot.h"
#include "turn/phase_base.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_tiles.h"
#include "map/map_view.h"
#include "map/weapon.h"
#include "turn/op_query.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/na_msg.h"
#include "ui/list_bar.h"
#include "ui/panel.h"
#include "ui/popup.h"

namespace {

// State of the one window that can be open. The list bars below keep pointers to the entries of
// S.first, so S is reset by assigning a fresh value to it and has to stay this same object.
acform_state S;
std::vector<ctrl_rec> g_rows;
constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int AC_ROWS = 12, SHIP_ROWS = 13, FORM_ROWS = 12;
constexpr int BTN_W = 112, BTN_H = 28;
// Ships, aircraft and formation: visible rows and the width of the cells left of each bar.
list_bar g_bars[3] = {{SHIP_ROWS, 20, 160, &S.first[0]}, {AC_ROWS, 20, 200, &S.first[1]},
                      {FORM_ROWS, 20, 300, &S.first[2]}};

int option(int n) { return gm ? gm->h.option[n] : 0; }
const char* mission_name(int tag, char* buf, int size)
{
    // A tag without a name is written into the caller's buffer as a number in brackets, so the
    // result may point there and lasts no longer than that buffer.
    if (tag >= 0 && tag < AM_N) return af_mission_name[tag];
    std::snprintf(buf, size_t(size), "[%d]", tag);
    return buf;
}
bool weather_on() { return option(9) == 1; }
bool scouting_on() { return option(10) == 1; }

// Null during a search, since acform_open sets S.af to -1 there; the units then belong to a sector
// and not to an air formation.
af* grp() { return S.af >= 0 ? get_af(S.side, S.af) : nullptr; }
bool searching() { return S.rec && S.rec->tag == AM_SEARCH; }
// The search sector being edited and its live unit array (a search formation keeps its units there).
srch_slot* sector_slot()
{
    // A null result is what sends the helpers below to the formation record instead. It is null
    // for all missions but search, for a sector out of range and for issuer kind 2.
    if (!searching() || S.sector < 0 || S.sector >= SRCH_SLOT_N) return nullptr;
    if (S.kind == 0) {
        base* b = get_bs(S.no);
        return b ? &b->srch[S.sector] : nullptr;
    }
    tf* t = S.kind == 1 ? get_tf(S.side, S.no) : nullptr;
    return t ? &t->srch[S.sector] : nullptr;
}
// Gives the address of the array pointer, not the array, because append_unit has to store the
// moved block back and cancel has to free it.
oad** sector_live()
{
    if (!sector_slot()) return nullptr;
    return S.kind == 0 ? &bs_srch_oad[S.no][S.sector] : &tf_srch_oad[S.side][S.no][S.sector];
}
// The one way to reach the units being edited, whichever store holds them. The pointer may be
// null, and it goes stale when append_unit grows a sector's array, so fetch it again after that.
oad* units()
{
    if (oad** live = sector_live()) return *live;
    return S.af >= 0 && S.af < AF_N ? af_oad[S.side][S.af] : nullptr;
}
int unit_num()
{
    // A negative sector count is read as empty, so loops over the units run zero times.
    if (const srch_slot* s = sector_slot()) return std::max<int>(s->oad_num, 0);
    const af* a = grp();
    return a ? a->oad_num : 0;
}
void set_unit_num(int n)
{
    // Changes just the count. Callers pack or grow the array themselves so that count and contents
    // agree.
    if (srch_slot* s = sector_slot()) s->oad_num = static_cast<int16_t>(n);
    else if (af* a = grp()) a->oad_num = static_cast<uint16_t>(n);
}
oad* append_unit()
{
    if (!sector_live()) return af_oad_append(S.side, S.af);
    oad*& live = *sector_live();
    const int n = unit_num();
    // A sector's array grows by one entry at a time. If there is no memory the old block and its
    // count stay valid, which is why the pointer and the count are stored only after the test.
    void* grown = std::realloc(live, sizeof(oad) * static_cast<size_t>(n + 1));
    if (!grown) return nullptr;
    live = static_cast<oad*>(grown);
    set_unit_num(n + 1);
    // The new entry holds whatever was in the memory until it is cleared here.
    oad_clear(&live[n]);
    return &live[n];
}
base* issuer_bs() { return S.kind == 0 ? get_bs(S.no) : nullptr; }
const actype* type_of(int type) { return type < 0 ? nullptr : get_actype(S.side, type); }
const char* fleet_name()
{
    if (S.kind == 1)
        if (const tf* t = get_tf(S.side, S.no)) return t->name;
    if (S.kind == 2)
        if (const sf* f = get_sf(S.side, S.no)) return f->name;
    return "";
}

// Aircraft in the formation of a type from a source (ship -1 the base); type -1 any.
long long formed(int type, int ship)
{
    long long n = 0;
    const oad* u = units();
    // The source has to match exactly, so with ship -1 only base aircraft count. Empty entries
    // carry type -1 and are passed over.
    for (int i = 0; u && i < unit_num(); ++i)
        if (u[i].type != -1 && (type < 0 || u[i].type == type) && u[i].ship == ship) n += u[i].num;
    return n;
}
long long formed_role(int role_bomber, int level)
{
    long long n = 0;
    const oad* u = units();
    for (int i = 0; u && i < unit_num(); ++i) {
        const actype* t = type_of(u[i].type);
        // Role 0 counts as fighter and every other role as bomber. With a negative level the whole
        // unit counts, otherwise just its aircraft with crews of that grade.
        if (!t || (t->role() != 0) != bool(role_bomber)) continue;
        n += level < 0 ? u[i].num : u[i].grade[level];
    }
    return n;
}
long long gas_use()
{
    long long n = 0;
    const oad* u = units();
    // Fuel is a figure per aircraft and loadout: a unit of 3 with a loadout that takes 20 adds 60.
    // Units with a loadout outside the table add nothing.
    for (int i = 0; u && i < unit_num(); ++i)
        if (const actype* t = type_of(u[i].type); t && u[i].equip_val >= 0 && u[i].equip_val < AC_LOADOUT_N)
            n += static_cast<long long>(u[i].num) * t->load[u[i].equip_val].fuel;
    return n;
}

// Header values of the issuer.
long long capacity()
{
    if (const base* b = issuer_bs()) return b->airfield;
    // Without a selected ship the capacity is 0 and so are the other ship figures, so the summary
    // shows zeros and does not fail.
    const int sh = acform_ship();
    return sh < 0 ? 0 : sh_ac_cap(S.side, sh);
}
long long gasoline()
{
    // With the supply rule off a base reports a large fixed stock; summary_text shows dashes in
    // place of the fuel values then.
    if (const base* b = issuer_bs()) return gm_supply_rule() ? static_cast<long long>(b->goods[9]) : 999999;
    const ship* sh = get_ship(S.side, acform_ship());
    return sh ? sh->gas : 0;
}
long long all_aircraft()
{
    // Aircraft beyond the size of the airfield do not count for a base. For a ship the whole load
    // counts.
    if (const base* b = issuer_bs()) return std::min<long long>(ac_loads_num(b->ac), b->airfield);
    const ship* sh = get_ship(S.side, acform_ship());
    return sh ? ac_loads_num(sh->ac) : 0;
}
// Rounded up, so a small share still gives one sortie: 10 aircraft at 75 percent give (750 + 99) /
// 100 = 8.
long long sorties() { return (all_aircraft() * S.rate + 99) / 100; }
int shown_weather()
{
    const int w = S.rec ? S.rec->weather : -1;
    // A base shows its own value. A fleet shows at least 3, or 4 when no skill suffices (-1); the
    // header adds 1, so fleets read 4 or 5.
    if (S.kind == 0) return w;
    return w < 0 ? 4 : std::max(w, 3);
}

void rebuild_work()
{
    // Must follow each change to the units: it packs out cleared entries, sets the count to what
    // is left and builds the working list S.work anew for the base or the selected ship.
    if (sector_slot()) {
        set_unit_num(oad_pack(unit_num(), units()));
        if (S.kind == 0) ac_loads_from_oad(S.side, S.work, unit_num(), units());
        else ac_loads_from_oad_sh(S.side, S.work, unit_num(), units(), acform_ship());
    } else {
        af* a = grp();
        if (!a) return;
        a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, units()));
        // A formation with aircraft in it is marked as in use. Emptying it does not take the mark
        // away here.
        if (a->oad_num > 0 && oad_ac_num(a->oad_num, units()) > 0) a->use = 1;
        if (S.kind == 0) ac_loads_from_af(S.work, S.af, S.side);
        else ac_loads_from_af_sh(S.work, S.af, acform_ship(), S.side);
    }
    const int rows = int(acform_rows().size());
    // Removing units can shorten the merged list below the selection; the last row is taken then,
    // or -1 when none is left.
    if (S.sel_row >= rows) S.sel_row = rows - 1;
}

bool ship_has_air(int side, int n)
{
    const ship* sh = get_ship(side, n);
    // Submarines pass with any state, other ships just with state 0 or 1. Without aircraft
    // capacity a ship is out in either case.
    if (!sh || sh->is_free()) return false;
    if (sh_ac_cap(side, n) <= 0) return false;
    return sh->kind() == SK_SUB || sh->state() <= 1;
}

// The eligible ships of a fleet issuer.
bool build_osa()
{
    rute_set_st* r = S.rec;
    // When list_req is not 1 the call sets it and succeeds without building a list, so ship_num
    // stays as it was.
    if (r->list_req != 1) {
        r->list_req = 1;
        return true;
    }
    // A list that is already there is not replaced, since the old array would be lost; the caller
    // has to hand over a record without one.
    if (r->ship_num != 0) {
        LogPrintf("!WindowCOM46subCOM: rute_set_st->ship_num != 0\n");
        return false;
    }
    if (r->osa) {
        LogPrintf("!WindowCOM46subCOM: rute_set_st->osa != NULL\n");
        return false;
    }
    std::vector<int> list;
    if (S.kind == 1) {
        const tf* t = get_tf(S.side, S.no);
        if (!t) return false;
        const std::vector<int> all = chain_ships(S.side, t->div, TF_DIV_N);
        // Carriers come first, then ships of kinds 1 and 4, each group in chain order. This order
        // is the row order of the ship list and the order in which the automatic fill goes through
        // the ships.
        for (int n : all)
            if (get_ship(S.side, n)->kind() == SK_CV && ship_has_air(S.side, n)) list.push_back(n);
        for (int n : all) {
            const int k = get_ship(S.side, n)->kind();
            if ((k == 1 || k == 4) && ship_has_air(S.side, n)) list.push_back(n);
        }
    } else {
        const sf* f = get_sf(S.side, S.no);
        if (!f) return false;
        for (int n : chain_ships(S.side, &f->head, 1))
            if (get_ship(S.side, n)->kind() == SK_SUB && ship_has_air(S.side, n)) list.push_back(n);
    }
    if (!list.empty()) {
        // The array belongs to rec. acform_open deletes it itself for a search; for other missions
        // it stays with the record.
        r->osa = new rute_osa[list.size()];
        for (size_t i = 0; i < list.size(); ++i) r->osa[i] = rute_osa{0, list[i]};
        r->ship_num = int(list.size());
    }
    return true;
}

bool window_com46()
{
    if (S.rec->mode == 0 && S.rec->organize_kind == 0) {
        LogPrintf("!WindowCOM46(): rute_set_st->organize_kind == 0\n");
        return false;
    }
    if (!build_osa()) return false;
    // A fleet without an eligible ship gets a message, but the call still succeeds and the window
    // opens with an empty ship list.
    if (S.rec->ship_num == 0) {
        char t[128];
        if (S.kind == 2 && S.rec->tag == AM_INTERCEPT) {
            LogPrintf("!rute_set_st->organize_kind = %d\n", S.rec->organize_kind);
        } else {
            std::snprintf(t, sizeof t, "%sからは発進できません。", fleet_name());
            msg_ok(t);
        }
    }
    const int code = S.kind == 1 ? get_tf_weather(S.side, S.no) : get_sf_weather(S.side, S.no);
    // The weather code is turned into the crew level it demands; -1 stands for weather in which
    // the checks below let nothing fly.
    S.rec->weather = get_weather_skill(code);
    return true;
}

int unit_gas_of(const oad& u)
{
    const actype* t = type_of(u.type);
    if (!t || u.equip_val < 0 || u.equip_val >= AC_LOADOUT_N) return 0;
    return u.num * t->load[u.equip_val].fuel;
}

// Whether every unit's aircraft find an entry of their type or a free one in the list.
bool units_fit(const ac_load* list, int ship)
{
    // ac_slot_add changes the list it is given, so the trial runs on a copy. Only when all units
    // find room does the caller add them to the real list, which avoids a return that stops
    // halfway.
    ac_load copy[AC_LOAD_N];
    std::memcpy(copy, list, sizeof copy);
    const oad* u = units();
    for (int i = 0; u && i < unit_num(); ++i)
        if (u[i].type != -1 && u[i].num > 0 && u[i].ship == ship && !ac_slot_add(S.side, copy, &u[i])) return false;
    return true;
}

// A sector that flies has its aircraft, crews and gasoline out of the base: they come back while
// the formation is edited, and the working copy shows the sector's units.
bool base_scout_init()
{
    base* b = issuer_bs();
    srch_slot* s = sector_slot();
    if (!b || !s) return false;
    S.rec->weather = get_weather_skill(get_bs_weather(S.no));
    // A sector in state 1 is in the air. If its array is missing or the base has no room for the
    // aircraft, the call fails before anything has been moved.
    if (s->state == 1 && s->oad_num > 0) {
        oad* u = units();
        if (!u) {
            LogPrintf("!%s(%d) : scout_ptr->oad == NULL!! \n", "base_scout_init", S.sector);
            return false;
        }
        if (!units_fit(b->ac, -1)) return false;
        for (int i = 0; i < unit_num(); ++i) {
            if (u[i].type == -1 || u[i].num <= 0) continue;
            // Aircraft, crews and fuel go back together, so the base's figures are right again
            // while the units are edited. exec_search sends them out afresh, and cancel drops the
            // units without a second return.
            ac_slot_add(S.side, b->ac, &u[i]);
            bs_crew_add(S.side, &u[i], S.no);
            if (gm_supply_rule()) b->goods[9] = b->goods[9] + unit_gas_of(u[i]);
        }
    }
    // Also run for a sector that is not flying, so that S.work and the row selection match its
    // units.
    rebuild_work();
    return true;
}

bool window_com46s()
{
    if (S.rec->mode == 0 && S.rec->organize_kind == 0) {
        LogPrintf("!WindowCOM46S: rute_set_st->organize_kind == 0\n");
        return false;
    }
    if (S.kind != 1 || !sector_slot()) return false;
    // The ship list comes first, since the marks set below are stored in its entries.
    if (!build_osa()) return false;
    if (S.rec->ship_num == 0) {
        char t[128];
        std::snprintf(t, sizeof t, "%sからは索敵できません。", fleet_name());
        msg_ok(t);
        return false;
    }
    S.rec->weather = get_weather_skill(get_tf_weather(S.side, S.no));
    const tf* t = get_tf(S.side, S.no);
    for (int i = 0; i < S.rec->ship_num; ++i) {
        int use = 0;
        for (int k = 0; k < SRCH_SLOT_N; ++k) {
            const oad* e = tf_srch_oad[S.side][S.no][k];
            // The mark is a pair of bits: 1 for aircraft in the sector being edited, 2 for
            // aircraft in another sector, so a ship with both gets 3.
            for (int j = 0; e && t->srch[k].state != -1 && j < t->srch[k].oad_num; ++j)
                if (e[j].type != -1 && e[j].ship == S.rec->osa[i].ship) use |= k == S.sector ? 1 : 2;
        }
        S.rec->osa[i].use = use;
    }
    srch_slot* s = sector_slot();
    if (s->state == 1 && s->oad_num > 0) {
        oad* u = units();
        if (!u) {
            LogPrintf("!%s(%d) : scout_ptr->oad == NULL!! \n", "WindowCOM46S", S.sector);
            return false;
        }
        // Two passes: the first checks that every ship can take its aircraft back, the second
        // moves them. Doing both in one pass could leave some ships changed when a later one has
        // no room.
        for (int i = 0; i < unit_num(); ++i) {
            if (u[i].type == -1 || u[i].num <= 0 || u[i].ship == -1) continue;
            const ship* sh = get_ship(S.side, u[i].ship);
            if (!sh || !units_fit(sh->ac, u[i].ship)) return false;
        }
        for (int i = 0; i < unit_num(); ++i) {
            if (u[i].type == -1 || u[i].num <= 0) continue;
            if (u[i].ship == -1) {
                LogPrintf("!%s(%d) : belong_ship_val == NG !! \n", "WindowCOM46S", S.sector);
                continue;
            }
            ship* sh = get_ship(S.side, u[i].ship);
            ac_slot_add(S.side, sh->ac, &u[i]);
            // A ship gets back the aircraft and the fuel. Unlike a base it has no crew pool to
            // refill.
            if (gm_supply_rule()) sh->gas = static_cast<int16_t>(sh->gas + unit_gas_of(u[i]));
        }
    }
    return true;
}

bool tf_scout_init()
{
    // Runs after window_com46s, because the working list is built for the selected ship and that
    // needs the ship list.
    if (!sector_slot()) return false;
    rebuild_work();
    return true;
}

// Whether any slot of the issuer holds a type that may intercept.
bool any_interceptor()
{
    // Asks acform_type_ok without the dim checks, so it tells whether a type may intercept at all,
    // not whether crews are at hand this moment.
    if (S.kind == 0) {
        const base* b = issuer_bs();
        for (const ac_load& e : b->ac)
            if (e.type != -1 && ac_load_num(&e) > 0 && acform_type_ok(e.type)) return true;
        return false;
    }
    // Issuers of kind 2 have none, so an interception from them ends in acform_open with the
    // message and a cancel.
    if (S.kind == 2) return false;
    for (int i = 0; i < S.rec->ship_num; ++i) {
        const ship* sh = get_ship(S.side, S.rec->osa[i].ship);
        for (int k = 0; sh && k < AC_LOAD_N; ++k)
            if (sh->ac[k].type != -1 && ac_load_num(&sh->ac[k]) > 0 && acform_type_ok(sh->ac[k].type)) return true;
    }
    return false;
}

// ---- cells ----

enum cell : int {
    // text_proc tells the three groups apart by the thresholds 16 and 32, so each group has to
    // stay inside its range. The eight header values stand in the order in which build_rows places
    // their columns.
    C_MISSION, C_WEATHER, C_LEVEL, C_DIST, C_NUM, C_FTR, C_BMR, C_GAS,
    C_SUM = 16,   // 11 summary values
    C_CREW = 32,  // fighter 0-4, bomber 5-9
};

void header_text(int c, char* out, int size)
{
    // Values that do not apply, such as the distance during a search, leave the text empty.
    out[0] = 0;
    char m[16];
    switch (c) {
    case C_MISSION: std::snprintf(out, size_t(size), "%s", mission_name(S.rec->tag, m, sizeof m)); break;
    case C_WEATHER: {
        if (!weather_on()) {
            std::snprintf(out, size_t(size), "オフ");
            break;
        }
        const int code = S.kind == 0 ? get_bs_weather(S.no)
                         : S.kind == 1 ? get_tf_weather(S.side, S.no) : get_sf_weather(S.side, S.no);
        std::snprintf(out, size_t(size), "%s", code >= 0 && code < 10 ? weather_name[code] : "");
        break;
    }
    case C_LEVEL:
        if (!weather_on()) std::snprintf(out, size_t(size), "オフ");
        else std::snprintf(out, size_t(size), "%d", shown_weather() + 1);
        break;
    case C_DIST:
        if (!searching()) std::snprintf(out, size_t(size), "%d", S.rec->length);
        break;
    case C_NUM: std::snprintf(out, size_t(size), "%lld", formed(-1, S.kind == 0 ? -1 : acform_ship()) +
                                                          (S.kind == 0 ? 0 : 0)); break;
    case C_FTR: std::snprintf(out, size_t(size), "%lld", formed_role(0, -1)); break;
    case C_BMR: std::snprintf(out, size_t(size), "%lld", formed_role(1, -1)); break;
    case C_GAS:
        if (gm_supply_rule()) std::snprintf(out, size_t(size), "%lld", gas_use());
        else std::snprintf(out, size_t(size), "------");
        break;
    default: break;
    }
}

long long flying_here()
{
    // Counts what is formed from the base or from the selected ship, whereas the fighter and
    // bomber figures of the header take in all ships.
    const int sh = S.kind == 0 ? -1 : acform_ship();
    return formed(-1, sh);
}
long long gas_here()
{
    long long n = 0;
    const oad* u = units();
    const int sh = S.kind == 0 ? -1 : acform_ship();
    // The same sum as gas_use, limited to the units of the shown source, so that it can be set
    // against that source's own stock.
    for (int i = 0; u && i < unit_num(); ++i)
        if (const actype* t = type_of(u[i].type); t && u[i].ship == sh && u[i].equip_val >= 0 && u[i].equip_val < 5)
            n += static_cast<long long>(u[i].num) * t->load[u[i].equip_val].fuel;
    return n;
}

void summary_text(int k, char* out, int size)
{
    const long long cap = capacity(), fly = flying_here(), gas = gasoline(), use = gas_here(), all = all_aircraft();
    // The position in this array is the cell number less C_SUM, so its order has to match the
    // eleven rows of the window. k must lie between 0 and 10.
    const long long v[11] = {cap, fly, cap - fly, gas, use, gas - use, all, S.rate, sorties(), fly, sorties() - fly};
    if (!gm_supply_rule() && (k >= 3 && k <= 5)) {
        std::snprintf(out, size_t(size), "------");
        return;
    }
    std::snprintf(out, size_t(size), "%lld", v[k]);
}

// Crews still free: a base's pool less those flying; a ship's level-4 aircraft of the role.
long long crew_free(int bomber, int level)
{
    // For a base, level 4 is the total of levels 0 to 3. Each level is the pool less the crews of
    // that grade in the formation, so it falls as units are added.
    if (const base* b = issuer_bs()) {
        if (level == 4) {
            long long n = 0;
            for (int g = 0; g < 4; ++g) n += crew_free(bomber, g);
            return n;
        }
        return b->get_crew(bomber, level) - formed_role(bomber, level);
    }
    // Ships keep no pool by grade: their crews count as level 3, which therefore equals the total
    // shown at level 4, and the lower levels read 0.
    if (level != 3 && level != 4) return 0;
    const ship* sh = get_ship(S.side, acform_ship());
    long long n = 0;
    for (int k = 0; sh && k < AC_LOAD_N; ++k)
        if (const actype* t = type_of(sh->ac[k].type); t && (t->role() != 0) == bool(bomber))
            n += sh->ac[k].num[0];
    return n;
}

int text_proc(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    const int c = get_ctrl_rec(s)->user;
    char t[64] = "";
    if (c < C_SUM) header_text(c, t, sizeof t);
    else if (c < C_CREW) summary_text(c - C_SUM, t, sizeof t);
    else if (gm_crew_rule() || S.kind != 0) {
        const int k = c - C_CREW;
        // Cells 0 to 4 are fighters and 5 to 9 bombers, by level: cell 7 is bombers, level 2.
        std::snprintf(t, sizeof t, "%lld", crew_free(k >= 5, k % 5));
    }
    s->set_text(t);
    return 0;
}

// Rows of a list: the eligible ships, the source's slots up to its last used one, the formation.
int list_total(int list)
{
    if (list == 0) return S.rec ? S.rec->ship_num : 0;
    if (list == 2) return int(acform_rows().size());
    const ac_load* slots = acform_slots();
    int n = 0;
    // Gaps between used slots are kept as rows, so that the row number plus the scroll position is
    // the slot number itself.
    for (int k = 0; slots && k < AC_LOAD_N; ++k)
        if (slots[k].type != -1) n = k + 1;
    return n;
}

// Aircraft list: slot k (code 0x100 | row, column in bits 12-13).
int ac_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    // Code 0x1103 is row 3 in column 1. The scroll position is added to the row, so the same
    // controls serve all slots.
    const int row = code & 0xFF, col = (code >> 12) & 3;
    const int k = S.first[1] + row;
    // The bar sees each event first and takes those meant for scrolling. Just one cell, the first
    // row of column 0, is flagged to it.
    if (g_bars[1].cell_event(S.pnl, s, event, code == 0x100, list_total(1))) return 0;
    const ac_load* slots = acform_slots();
    const ac_load* e = slots && k < AC_LOAD_N ? &slots[k] : nullptr;
    const actype* t = e ? type_of(e->type) : nullptr;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char txt[48] = "";
        if (t) {
            if (col == 0) std::snprintf(txt, sizeof txt, "%s", t->name);
            else std::snprintf(txt, sizeof txt, "%lld", e->num[0] - formed(e->type, S.kind == 0 ? -1 : acform_ship()));
        }
        s->set_text(txt);
        // An unsuitable type is dimmed but can still be clicked, and acform_add then tells the
        // player the reason.
        const bool ok = t && acform_type_ok(e->type, 1, k);
        s->set_color(255, 255, 255, t ? (ok ? 255 : 96) : 255);
        return 0;
    }
    if (event == SPR_LDOWN) s->release_capture();
    // The number column adds aircraft and the name column opens the type's details.
    if (event == SPR_LUP && s->is_mouse_over() && t && col == 1) acform_add(k);
    else if (event == SPR_LUP && s->is_mouse_over() && t && col == 0)
        weapon_detail_open(S.pnl ? S.pnl->priority + 100 : 300, 0, S.side, e->type, 0, -1);
    return 0;
}

int ship_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const int row = code & 0xFF, col = (code >> 12) & 3;
    const int i = S.first[0] + row;
    if (g_bars[0].cell_event(S.pnl, s, event, code == 0, list_total(0))) return 0;
    const ship* sh = S.rec && i < S.rec->ship_num ? get_ship(S.side, S.rec->osa[i].ship) : nullptr;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        s->set_text(sh ? (col == 0 ? sh_type_name(S.side, S.rec->osa[i].ship) : sh->name) : "");
        // The selected ship is drawn in red. A click on another row selects it; a click on the
        // selected row opens its details.
        const bool sel = sh && i == S.sel_ship;
        s->set_color(255, sel ? 0 : 255, sel ? 0 : 255, 255);
        return 0;
    }
    if (event == SPR_LDOWN) s->release_capture();
    if (event == SPR_LUP && s->is_mouse_over() && sh) {
        if (i == S.sel_ship) sh_detail_open(S.pnl ? S.pnl->priority + 100 : 300, S.side, S.rec->osa[i].ship, 0);
        else acform_select_ship(i);
    }
    return 0;
}

int form_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const int row = code & 0xFF, col = (code >> 12) & 3;
    const int i = S.first[2] + row;
    if (g_bars[2].cell_event(S.pnl, s, event, code == 0x200, list_total(2))) return 0;
    // The rows are worked out anew at each event, because the units may have changed since the
    // last one. The index is tested against the fresh list.
    const std::vector<acform_row> rows = acform_rows();
    const acform_row* r = i < int(rows.size()) ? &rows[size_t(i)] : nullptr;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[48] = "";
        if (r) {
            const actype* a = type_of(r->type);
            // The ship column stays blank when no ship record is found for the row.
            const ship* sh = get_ship(S.side, r->ship);
            if (col == 0) std::snprintf(t, sizeof t, "%s", a ? a->name : "");
            else if (col == 1) std::snprintf(t, sizeof t, "%d", r->num);
            else std::snprintf(t, sizeof t, "%s", sh ? sh->name : "");
        }
        s->set_text(t);
        const bool sel = r && i == S.sel_row;
        s->set_color(255, sel ? 0 : 255, sel ? 0 : 255, 255);
        return 0;
    }
    if (event == SPR_LDOWN) s->release_capture();
    if (event == SPR_LUP && s->is_mouse_over() && r) {
        S.sel_row = i;
        acform_refresh();
    }
    return 0;
}

int button_proc(spr* s, int event)
{
    const int b = get_ctrl_rec(s)->user;
    // The buttons for one ship have no faces of their own: their distance from AFB_AUTO_SH picks
    // the face of the matching general button. The two groups must keep the same order.
    const int face = b >= AFB_AUTO_SH ? b - AFB_AUTO_SH + AFB_AUTO : b;
    if (btn_push(s, event, btn_face_cells(BTN_W, BTN_H, face).cell) == 1) acform_button(b);
    return 0;
}

void add(int order, int kind, float x, float y, float w, float h, const char* text, int font, int format, spr_cb cb,
         int user)
{
    g_rows.push_back(ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, font, format, nullptr, cb, user});
}

}  // namespace

// Layout: the base window is the fleet window without its ship list (its blocks shifted left).
namespace acform_layout {
constexpr float HDR_Y = 12, LIST_Y = 48, ROW_H = 20;
}

namespace {
void build_rows(bool fleet)
{
    using namespace acform_layout;
    g_rows.clear();
    // In the fleet window the ship list takes the left edge, and everything else moves 176 to the
    // right.
    const float ox = fleet ? 176 : 0;
    const float hx[8] = {16, 96, 176, 256, 352, 432, 512, 592};
    for (int c = 0; c < 8; ++c) add(2, STR, hx[c] + ox, HDR_Y, 76, 20, "", 3, 5, text_proc, C_MISSION + c);
    if (fleet)
        for (int r = 0; r < SHIP_ROWS; ++r)
            for (int c = 0; c < 2; ++c)
                add(3, STR, 16 + 40.0f * c, LIST_Y + ROW_H * r, c ? 120 : 40, ROW_H, "", 3, 4, ship_proc,
                    r | (c << 12));
    for (int r = 0; r < AC_ROWS; ++r) {
        // The code's base tells the list (0 ships, 0x100 aircraft, 0x200 formation), the low byte
        // the row and bits 12 and 13 the column.
        add(3, STR, ox + 16, LIST_Y + ROW_H * r, 140, ROW_H, "", 3, 4, ac_proc, 0x100 | r);
        add(3, STR, ox + 156, LIST_Y + ROW_H * r, 60, ROW_H, "", 3, 6, ac_proc, 0x100 | r | (1 << 12));
    }
    // Two lines of five cells under the aircraft list: fighters above, bombers below, levels 0 to
    // 4 from left to right.
    for (int k = 0; k < 10; ++k)
        add(2, STR, ox + 16 + 40.0f * (k % 5), LIST_Y + ROW_H * AC_ROWS + 8 + 20.0f * (k / 5), 40, 20, "", 3, 6,
            text_proc, C_CREW + k);
    for (int k = 0; k < 11; ++k) add(2, STR, ox + 300, LIST_Y + ROW_H * k, 80, ROW_H, "", 3, 6, text_proc, C_SUM + k);
    for (int r = 0; r < FORM_ROWS; ++r) {
        add(3, STR, ox + 400, LIST_Y + ROW_H * r, 130, ROW_H, "", 3, 4, form_proc, 0x200 | r);
        add(3, STR, ox + 530, LIST_Y + ROW_H * r, 50, ROW_H, "", 3, 6, form_proc, 0x200 | r | (1 << 12));
        add(3, STR, ox + 580, LIST_Y + ROW_H * r, 120, ROW_H, "", 3, 4, form_proc, 0x200 | r | (2 << 12));
    }
    const char* bot = "gra/main/flt/kanhakan_bot.bmp";
    const float bx = fleet ? 896 : 768;
    std::vector<int> btns = {AFB_CLEAR, AFB_REMOVE, AFB_AUTO};
    // A search takes a single type of bomber role, so the buttons that fill with fighters or
    // bombers alone are left out.
    if (!searching()) btns.insert(btns.end(), {AFB_AUTO_FTR, AFB_AUTO_BMR});
    if (fleet) {
        btns.push_back(AFB_AUTO_SH);
        if (!searching()) btns.insert(btns.end(), {AFB_AUTO_FTR_SH, AFB_AUTO_BMR_SH});
    }
    btns.insert(btns.end(), {AFB_EXEC, AFB_CANCEL});
    for (size_t i = 0; i < btns.size(); ++i)
        add(4, IMG, bx, 40 + (BTN_H + 4) * float(i), BTN_W, BTN_H, bot, 0, 0, button_proc, btns[i]);
    // An empty record closes the list.
    g_rows.push_back(ctrl_rec{});
}
}  // namespace

acform_state& acform() { return S; }
oad* acform_units() { return units(); }
int acform_unit_num() { return unit_num(); }
oad* acform_unit_append() { return append_unit(); }

std::vector<acform_row> acform_rows()
{
    std::vector<acform_row> out;
    const oad* u = units();
    for (int i = 0; u && i < unit_num(); ++i) {
        if (u[i].type == -1) continue;
        bool merged = false;
        // Units of the same type and source share a row: 6 and 3 aircraft of one type from one
        // ship show as 9. Rows stand in the order of first appearance, and S.sel_row counts these
        // rows, not the units.
        for (auto& r : out)
            if (r.type == u[i].type && r.ship == u[i].ship) r.num += u[i].num, merged = true;
        if (!merged) out.push_back({u[i].type, u[i].ship, u[i].num});
    }
    return out;
}

int acform_ship()
{
    // -1 serves as "no ship" and is also the source mark of base aircraft, so a base issuer
    // without a ship list comes out right.
    if (!S.rec || S.sel_ship < 0 || S.sel_ship >= S.rec->ship_num || !S.rec->osa) return -1;
    return S.rec->osa[S.sel_ship].ship;
}

ac_load* acform_slots()
{
    // The slots are the live ones of the base or ship, not a copy, and they are null when no ship
    // is selected.
    if (base* b = issuer_bs()) return b->ac;
    ship* sh = get_ship(S.side, acform_ship());
    return sh ? sh->ac : nullptr;
}

bool CheckZeroRange(int show)
{
    // A length of zero means that no target is set. It is still fine for an interception, for a
    // move by an issuer of kind 1 and for a record with wp_num above 1.
    if (S.rec->length != 0) return true;
    if (S.rec->tag == AM_MOVE && S.kind == 1) return true;
    if (S.rec->tag == AM_INTERCEPT) return true;
    if (S.rec->wp_num > 1) return true;
    if (show) {
        static const char* const t[3] = {"移動目標を設定してください。", "爆撃目標を設定してください。",
                                         "偵察目標を設定してください。"};
        // Just tags 0 to 2 have a text; for others the call fails without a message.
        if (S.rec->tag >= 0 && S.rec->tag < 3) msg_ok(t[S.rec->tag]);
    }
    return false;
}

bool Check_RideLevel()
{
    if (!weather_on()) return true;
    bool ok = true;
    // No crew will do in weather that demands -1, and this is tested before the crew rule. With
    // the rule off, or for a fleet, any other weather passes.
    if (S.rec->weather == -1) ok = false;
    else if (!gm_crew_rule() || S.kind != 0) ok = true;
    else {
        const base* b = issuer_bs();
        ok = false;
        // One crew of the demanded level or better is enough, fighter or bomber: with weather 2,
        // levels 2 and 3 are looked at.
        for (int g = std::max(S.rec->weather, 0); b && g < 4; ++g)
            ok = ok || b->get_crew(0, g) > 0 || b->get_crew(1, g) > 0;
    }
    if (!ok) msg_ok("搭乗員練度不足！");
    return ok;
}

bool acform_type_ok(int type, int dim, int slot)
{
    const actype* t = type_of(type);
    if (!t) return false;
    // A search depends on role and kind alone: no fighters and nothing of kind 11. Range, weather
    // and stock are not looked at.
    if (searching()) return t->role() != 0 && t->kind() != 11;
    if (af_land_check_af(S.side, S.af, type, 0) >= 0) return false;
    const int d = S.rec->length;
    // Each mission tests the loadout it flies with: a move 0, reconnaissance 1, bombing 2 or 3.
    // For bombing one of the two has to reach the distance.
    auto reach = [&](int q) { return t->load[q].range >= d; };
    switch (S.rec->tag) {
    case AM_MOVE:
        if (!reach(0)) return false;
        break;
    case AM_BOMB:
        if ((t->load[2].range == 0 && t->load[3].range == 0) || (!reach(2) && !reach(3))) return false;
        break;
    case AM_RECON:
        if (!reach(1) || t->role() == 0) return false;
        break;
    case AM_INTERCEPT:
        // Role 1 is refused. No distance is tested, since the interceptors stay at their issuer.
        if (t->role() == 1) return false;
        break;
    default: break;
    }
    if (weather_on() && S.rec->weather == -1) return false;
    // What follows depends on the present stock, crews and target. Callers that ask whether a type
    // fits the mission at all leave dim at 0 and stop here.
    if (!dim) return true;
    if (const base* b = issuer_bs()) {
        if (weather_on() && gm_crew_rule()) {
            bool crew = false;
            // Just crews of the type's own role count, at the demanded level or above.
            for (int g = std::max(S.rec->weather, 0); g < 4; ++g) crew = crew || b->get_crew(t->role() != 0, g) > 0;
            if (!crew) return false;
        }
        if (slot >= 0 && slot < AC_LOAD_N && b->ac[slot].num[0] <= 0) return false;
    }
    return CheckZeroRange(0);
}

void acform_refresh()
{
    // The working list and selection come first, then the bars, which need the new row totals, and
    // last the cells, which read both.
    rebuild_work();
    for (int l = 0; l < 3; ++l) g_bars[l].sync(S.pnl, list_total(l));
    if (S.pnl) S.pnl->broadcast(SPR_REFRESH);
}

void acform_select_ship(int row)
{
    if (!S.rec || row < 0 || row >= S.rec->ship_num) return;
    // Another ship has other slots, so its aircraft list starts from the top again.
    if (row != S.sel_ship) S.first[1] = 0;
    S.sel_ship = row;
    acform_refresh();
}

void acform_add(int slot)
{
    const ac_load* slots = acform_slots();
    // An empty or unknown slot ends the call before its type is used. During a search it is also
    // logged.
    const bool bad = !slots || slot < 0 || slot >= AC_LOAD_N || slots[slot].type == -1 || !type_of(slots[slot].type);
    if (bad && searching()) {
        if (S.kind == 0) LogPrintf("!DlgCOM03S_LBUTTONUP: blr %d\n", slot);
        else LogPrintf("!DlgCOM03_3S_LBUTTINUP: blr %d!\n", slot);
    }
    if (bad) return;
    const actype* t = type_of(slots[slot].type);
    const int tag = S.rec->tag;
    const bool fighter = t->role() == 0;
    if (searching()) {
        if (fighter) return void(msg_ok("戦闘機は索敵できません。"));
        if (t->kind() == 11) return void(msg_ok("輸送機は索敵できません。"));
        // One row of another type is enough to refuse; aircraft of the same type may be added to.
        for (const acform_row& r : acform_rows())
            if (r.type != slots[slot].type) return void(msg_ok("索敵は単一機種３機編成です。"));
        if (S.kind != 0) {
            long long others = 0;
            // Aircraft from the selected ship are not counted, as their number can still be
            // changed. Three from other ships already fill the search.
            for (const acform_row& r : acform_rows())
                if (r.ship != acform_ship()) others += r.num;
            if (others >= 3) return void(msg_ok("索敵は単一機種３機編成です。"));
            if (!can_add_ac_type(slots[slot].type, units(), unit_num()))
                return void(msg_ok("１６機種以上は設定できません。"));
        }
    } else {
        // Without a target the ranges cannot be judged, so this comes before the tests by type and
        // shows its own message.
        if (!CheckZeroRange(1)) {
            LogPrintf(S.kind == 0 ? "!DlgMFB: ZeroRange\n" : "!DlgMFT: ZeroRange\n");
            return;
        }
        if (S.kind != 0) {
            const ship* sh = get_ship(S.side, acform_ship());
            const int k = t->kind();
            // On a carrier just kinds 2, 5, 7 and 12 may be formed. Other ships are not held to
            // this list.
            if (sh && sh->kind() == SK_CV && k != 2 && k != 5 && k != 7 && k != 12)
                return void(msg_ok("艦上機ではないので編成できません。"));
        }
        if (tag == AM_BOMB && t->load[2].range == 0 && t->load[3].range == 0)
            return void(msg_ok("爆撃の装備がありません。"));
        if (tag == AM_RECON) {
            for (const acform_row& r : acform_rows())
                if (r.type != slots[slot].type) return void(msg_ok("偵察は単一機種３機編成です。"));
            if (fighter) return void(msg_ok("戦闘機は偵察できません。"));
            if (S.kind != 0) {
                long long others = 0;
                for (const acform_row& r : acform_rows())
                    if (r.ship != acform_ship()) others += r.num;
                if (others >= 3) return void(msg_ok("偵察は単一機種３機編成です。"));
            }
        }
        if (tag == AM_SEARCH && fighter) return void(msg_ok("戦闘機は索敵できません。"));
        if (tag == AM_INTERCEPT && t->role() == 1) return void(msg_ok("爆撃機は迎撃できません。"));
        if (S.kind != 0 && !can_add_ac_type(slots[slot].type, units(), unit_num()))
            return void(msg_ok("１６機種以上は設定できません。"));
    }
    // The number and loadout are chosen in this window. Whatever it did to the units is packed and
    // shown by the refresh.
    com03e1_open(S.pnl ? S.pnl->priority + 100 : 300, S.rec, S.rate, S.side, slot, acform_ship(), S.sector);
    acform_refresh();
}

namespace {

// Reconnaissance: one type, three aircraft, the first candidate with three available.
bool single_type_fill(bool this_ship)
{
    base* b = issuer_bs();
    // Loadout 4 for a search and 1 for reconnaissance; range, fuel and the new units all go by it.
    const int eq = searching() ? 4 : 1;
    std::vector<int> ships;
    if (S.kind != 0) {
        if (this_ship) ships.push_back(acform_ship());
        else
            for (int i = 0; i < S.rec->ship_num; ++i) ships.push_back(S.rec->osa[i].ship);
    }
    std::vector<int> cand;
    auto consider = [&](const ac_load& e) {
        if (e.type == -1 || ac_load_num(&e) == 0 || !acform_type_ok(e.type)) return;
        if (searching() && type_of(e.type)->load[4].range == 0) return;
        // Each type is tried once, in the order in which it is first met in the slots, and the
        // first that can give three wins.
        if (std::find(cand.begin(), cand.end(), e.type) == cand.end()) cand.push_back(e.type);
    };
    if (b)
        for (const ac_load& e : b->ac) consider(e);
    for (int n : ships)
        if (const ship* sh = get_ship(S.side, n))
            for (const ac_load& e : sh->ac) consider(e);
    for (int type : cand) {
        const actype* t = type_of(type);
        const int per = t->load[eq].fuel;
        long long avail = 0;
        if (b) {
            const int k = ac_loads_find(type, b->ac);
            long long crews = 0;
            // Crews below the demanded level are left out. With the crew rule off each level
            // counts as 9999, so crews set no limit.
            for (int g = std::max(S.rec->weather, 0); g < 4; ++g)
                crews += gm_crew_rule() ? b->get_crew(t->role() != 0, g) : 9999;
            avail = std::min<long long>(k >= 0 ? b->ac[k].num[0] : 0, crews);
            if (gm_supply_rule() && per > 0 && b->goods[9] / per < avail) avail = 0;
            avail = std::min<long long>(avail, b->airfield);
        } else {
            for (int n : ships) {
                const ship* sh = get_ship(S.side, n);
                const int k = sh ? ac_loads_find(type, sh->ac) : -1;
                if (k < 0) continue;
                long long a = sh->ac[k].num[0];
                if (gm_supply_rule() && per > 0) a = std::min<long long>(a, sh->gas / per);
                // Each ship gives no more than its stock, its fuel and its capacity allow, and the
                // sum over the ships decides. Two ships with 1 and 2 aircraft are enough together.
                avail += std::min<long long>(a, sh_ac_cap(S.side, n));
            }
        }
        if (avail <= 2) continue;
        // One type of three: the earlier formation gives way.
        for (int i = 0; i < unit_num(); ++i) oad_clear(&units()[i]);
        set_unit_num(oad_pack(unit_num(), units()));
        int left = 3;
        if (b) {
            oad* u = append_unit();
            if (!u) return false;
            u->type = static_cast<int16_t>(type);
            u->equip_val = static_cast<int16_t>(eq);
            u->ship = -1;
            // The best crews go first: with 1 crew of level 3 and 4 of level 2 the unit gets 1 and
            // 2. It stops at the demanded level, and the earlier count has made sure that three
            // are found.
            for (int g = 3; g >= std::max(S.rec->weather, 0) && left > 0; --g) {
                const int n = std::min(left, gm_crew_rule() ? b->get_crew(t->role() != 0, g) : 3);
                u->grade[g] = n;
                left -= n;
            }
            u->num = u->grade[0] + u->grade[1] + u->grade[2] + u->grade[3];
        } else {
            // Ship by ship, each unit from one ship with level-4 crews.
            for (int n : ships) {
                if (left <= 0) break;
                const ship* sh = get_ship(S.side, n);
                const int k = sh ? ac_loads_find(type, sh->ac) : -1;
                if (k < 0) {
                    LogPrintf("!afrcopat_reg: badpos NG %s %s\n", sh ? sh->name : "", t->name);
                    continue;
                }
                // Takes what the ship has until three are reached: ships with 1 and 5 aircraft
                // give units of 1 and 2.
                const int give = std::min<int>(left, sh->ac[k].num[0]);
                if (give <= 0) continue;
                oad* v = append_unit();
                if (!v) return false;
                v->type = static_cast<int16_t>(type);
                v->equip_val = static_cast<int16_t>(eq);
                v->ship = static_cast<int16_t>(n);
                v->grade[3] = give;
                v->num = give;
                left -= give;
            }
        }
        rebuild_work();
        return true;
    }
    return false;
}

int fill_kind(int b)
{
    // The value tells the fill what to take: 2 fighters, 1 bombers, 0 both.
    if (b == AFB_AUTO_FTR || b == AFB_AUTO_FTR_SH) return 2;
    if (b == AFB_AUTO_BMR || b == AFB_AUTO_BMR_SH) return 1;
    return 0;
}

bool exec_base()
{
    const std::vector<acform_row> rows = acform_rows();
    // A false result keeps the window open, since acform_button sets S.result just on success.
    if (rows.empty()) return msg_ok("編隊が編成されていません。"), false;
    if (S.rec->tag == AM_RECON && (rows.size() > 1 || rows[0].num != 3))
        return msg_ok("偵察は単一機種３機編成です。"), false;
    af* a = grp();
    for (const acform_row& r : rows)
        if (r.num > 0) a->use = 1;
    // Interceptors stay at their base, so they are formed in place and the steps for carrying
    // crews are passed over.
    if (S.rec->tag == AM_INTERCEPT) {
        af_form_bs(S.af, S.no, S.side);
        return true;
    }
    af_calc_trans_cap(S.side, S.af);
    // The crews to be carried are chosen anew each time. The capacity has to be worked out before,
    // because it decides whether the player is asked at all.
    for (int g = 0; g < 8; ++g) a->crew[g] = 0;
    // Any answer but 1 stops the departure before the formation is taken from the base.
    if (a->pilot_cap > 0 && gm_crew_rule() &&
        afld_trans_pilot(S.pnl ? S.pnl->priority + 100 : 300, S.side, S.af, S.no) != 1)
        return false;
    af_set_base(S.af, S.no, S.side);
    return true;
}

bool exec_fleet()
{
    af* a = grp();
    // At most 20 units may leave a fleet, the same limit at which autoform_tf stops filling.
    if (unit_num() >= 21) return msg_ok("編成部隊数が多過ぎます。"), false;
    // Cleared entries are packed out before the tests, so that the count and the number of
    // aircraft speak of real units.
    a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, units()));
    const long long n = oad_ac_num(a->oad_num, units());
    if (S.rec->tag == AM_INTERCEPT) {
        if (a->oad_num == 0 || n == 0) return msg_ok("迎撃する航空機が設定されていません。"), false;
        af_form_tf(S.af, S.no, S.side);
        af_set_ship(S.side, S.af);
        // The message comes after the group has been formed, so it reports what is already done.
        na_msg(62, "迎撃を開始します！");
        return true;
    }
    if (S.rec->tag == AM_RECON && n < 3) return msg_ok("偵察は単一機種３機編成です。"), false;
    if (a->oad_num == 0 || n == 0) return msg_ok("出撃する航空機が設定されていません。"), false;
    af_set_fleet(S.af, S.no, S.side, S.kind);
    af_set_ship(S.side, S.af);
    return true;
}

bool exec_search()
{
    srch_slot* s = sector_slot();
    set_unit_num(oad_pack(unit_num(), units()));
    const oad* u = units();
    int first = -1;
    // The first unit with aircraft stands for the whole sector, as a search is of one type.
    for (int i = 0; u && i < unit_num() && first < 0; ++i)
        if (u[i].type != -1 && u[i].num > 0) first = i;
    if (first < 0) return msg_ok("編隊が編成されていません。"), false;
    if (S.kind == 0 && u[0].num != 3) return msg_ok("偵察は単一機種３機編成です。"), false;
    const actype* t = type_of(u[first].type);
    const int eq = u[first].equip_val >= 0 && u[first].equip_val < AC_LOADOUT_N ? u[first].equip_val : 4;
    s->state = 1;
    // A third of the loadout's range, at most 1500: range 3000 gives 1000 and range 6000 gives
    // 1500.
    s->radius = static_cast<int16_t>(std::min(1500, (t ? t->load[eq].range : 0) / 3));
    // State and radius are set before the takeoff. It comes last because the units are final by
    // then; on a base the slots are packed first.
    if (base* b = issuer_bs()) {
        ac_loads_pack(b->ac);
        base_scout_part_takeoff(S.no, S.sector);
    } else {
        tf_scout_part_takeoff(S.side, S.no, S.sector);
    }
    return true;
}

void cancel()
{
    if (srch_slot* s = sector_slot()) {
        // Whatever the sector held went back to its source when the window opened.
        for (int i = 0; i < unit_num(); ++i) oad_clear(&units()[i]);
        set_unit_num(oad_pack(unit_num(), units()));
        // The array itself goes as well, and state -1 marks the sector as unused.
        oad_free(sector_live());
        s->state = -1;
        rebuild_work();
    } else {
        af_clear(S.af, S.side);
        // The fleet's mark goes with the formation, so the issuer is not left pointing to a
        // cleared group.
        if (tf* t = S.kind == 1 ? get_tf(S.side, S.no) : nullptr) t->af_flag = 0;
        if (sf* f = S.kind == 2 ? get_sf(S.side, S.no) : nullptr) f->af_flag = 0;
    }
    // Any value but 0 ends the loop in acform_open; 2 tells its caller that nothing was sent.
    S.result = 2;
}

}  // namespace

void acform_button(int b)
{
    // Needs a formation or a sector to work on; without one the buttons do nothing.
    if (!S.rec || (!grp() && !sector_slot())) return;
    switch (b) {
    case AFB_CLEAR:
        // The entries are just emptied here. The refresh at the end packs them out and corrects
        // the count.
        for (int i = 0; i < unit_num(); ++i) oad_clear(&units()[i]);
        S.sel_row = -1;
        break;
    case AFB_REMOVE: {
        const std::vector<acform_row> rows = acform_rows();
        if (S.sel_row < 0 || S.sel_row >= int(rows.size())) break;
        const acform_row r = rows[size_t(S.sel_row)];
        // A row may stand for several units, so all units of its type and source are cleared.
        for (int i = 0; i < unit_num(); ++i)
            if (units()[i].type == r.type && units()[i].ship == r.ship) oad_clear(&units()[i]);
        break;
    }
    case AFB_AUTO: case AFB_AUTO_FTR: case AFB_AUTO_BMR:
    case AFB_AUTO_SH: case AFB_AUTO_FTR_SH: case AFB_AUTO_BMR_SH: {
        // Relies on the three buttons for one ship having the highest codes of the six.
        const bool this_ship = b >= AFB_AUTO_SH;
        if (this_ship && S.sel_ship < 0) {
            msg_ok("艦船を選択してください。");
            break;
        }
        const int kind = fill_kind(b);
        const int tag = S.rec->tag;
        // Both missions take three aircraft of one type, which single_type_fill picks; the general
        // fill returns for them without doing anything.
        if (tag == AM_RECON || tag == AM_SEARCH) {
            if (tag == AM_RECON && kind == 2) {
                msg_ok("戦闘機で編成することはできません。");
                break;
            }
            if (!single_type_fill(this_ship)) msg_ok("編成できません。");
            break;
        }
        const bool ok = S.kind == 0 ? autoform_bs(S.sel_ship, kind)
                        : this_ship ? autoform_tf(S.rec->ship_num, S.sel_ship, kind) : autoform_all(kind);
        // A fill that ran but found no aircraft is reported here. A failed fill does not get this
        // message, as its checks show their own.
        if (ok && oad_ac_num(unit_num(), units()) == 0) msg_ok("編成できません。");
        break;
    }
    case AFB_EXEC:
        if (searching() ? exec_search() : S.kind == 0 ? exec_base() : exec_fleet()) S.result = 1;
        break;
    case AFB_CANCEL:
        cancel();
        break;
    default: break;
    }
    // Once a result is set the units may have been sent off or freed, so the window is not drawn
    // from them again.
    if (S.result == 0) acform_refresh();
}

bool autoform_bs(int, int kind)
{
    if (!Check_RideLevel()) {
        LogPrintf("!autoform_bs: Check_RideLevel\n");
        return false;
    }
    if (!CheckZeroRange(1)) {
        LogPrintf("!autoform_bs: CheckZeroRange\n");
        return false;
    }
    // These missions are filled by single_type_fill, so this counts as success with the units
    // untouched.
    if (S.rec->tag == AM_RECON || S.rec->tag == AM_SEARCH) return true;
    af* a = grp();
    if (!a) return false;
    // The fill starts from an empty formation: what the player had chosen by hand is replaced.
    for (int i = 0; i < a->oad_num; ++i) oad_clear(&units()[i]);
    a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, units()));
    static const int mode[5] = {0, 2, -1, -1, 5};
    // A demanded level of -1 is raised to 0, which happens when the weather option is off and
    // Check_RideLevel lets it pass.
    af_fill_auto_bs(S.side, S.af, S.no, S.rec->length, std::max(S.rec->weather, 0), mode[S.rec->tag], S.rate, -1,
                    kind);
    // The fill may leave empty entries, so the units are packed before the working list is made
    // from them.
    a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, units()));
    ac_loads_from_af(S.work, S.af, S.side);
    return true;
}

bool autoform_tf(int count, int row, int kind)
{
    if (!S.rec || row < 0 || row >= count || row >= S.rec->ship_num) {
        LogPrintf("!autoform_tf: osapos %d!\n", row);
        return false;
    }
    if (!CheckZeroRange(1)) {
        LogPrintf("!autoform_tf: CheckZeroRange\n");
        return false;
    }
    if (S.rec->tag == AM_RECON || S.rec->tag == AM_SEARCH) return true;
    af* a = grp();
    if (!a) return false;
    const int n = S.rec->osa[row].ship;
    // Just this ship's units give way, so the ships of a fleet can be filled one after the other.
    for (int i = 0; i < a->oad_num; ++i)
        if (units()[i].ship == n) oad_clear(&units()[i]);
    a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, units()));
    // A formation of 20 units is full; the ship adds nothing, and that is not an error.
    if (a->oad_num >= 20) return true;
    static const int mode[5] = {0, 2, -1, -1, 5};
    const int16_t one[1] = {static_cast<int16_t>(n)};
    // The sortie rate counts for an interception; other missions take 100 percent. The ship is
    // handed over as a list of one.
    af_fill_auto_tf(S.side, S.af, 0, one, S.rec->length, mode[S.rec->tag], S.rec->tag == AM_INTERCEPT ? S.rate : 100,
                    -1, kind);
    a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, units()));
    ac_loads_from_af_sh(S.work, S.af, n, S.side);
    return true;
}

bool autoform_all(int kind)
{
    bool ok = true;
    // The fill stands before the && so that it runs for each ship even after one has failed. The
    // result is true if all succeeded.
    for (int i = 0; S.rec && i < S.rec->ship_num; ++i) ok = autoform_tf(S.rec->ship_num, i, kind) && ok;
    // Each fill left the working list set to its own ship, so it is put back to the selected one.
    if (S.kind != 0) ac_loads_from_af_sh(S.work, S.af, acform_ship(), S.side);
    return ok;
}

int acform_open(int priority, rute_set_st* rec, int side, int sector, int sortie)
{
    // Returns 1 when the units were sent, 2 when the player cancelled and -1 when the window could
    // not open. All arguments are tested before S is touched.
    if (!rec || (side != 0 && side != 1)) {
        LogPrintf("!acform_open: rec %p side %d!\n", static_cast<void*>(rec), side);
        return -1;
    }
    const int kind = rec->organize_kind;
    if ((kind == 0 && !get_bs(rec->issuer_no)) || (kind == 1 && !get_tf(side, rec->issuer_no)) ||
        (kind == 2 && !get_sf(side, rec->issuer_no)) || kind < 0 || kind > 2) {
        LogPrintf("!acform_open: organize_kind %d no %d!\n", kind, rec->issuer_no);
        return -1;
    }
    if (rec->tag < AM_MOVE || rec->tag > AM_INTERCEPT) {
        LogPrintf("!acform_open: tag %d!\n", rec->tag);
        return -1;
    }
    const bool search = rec->tag == AM_SEARCH;
    if (!search && (rec->src_no < 0 || rec->src_no >= AF_N)) {
        LogPrintf("!acform_open: af %d!\n", rec->src_no);
        return -1;
    }
    // A search needs a sector in range, and every other mission has to pass -1, so that a stray
    // sector is noticed.
    if (search ? sector < 0 || sector >= SRCH_SLOT_N : sector != -1) {
        LogPrintf("!acform_open: sector %d!\n", sector);
        return -1;
    }
    // Starts from a fresh state, so nothing of an earlier window, such as its result or selection,
    // is carried over.
    S = acform_state{};
    S.rec = rec;
    S.side = side;
    S.sector = sector;
    S.rate = sortie;
    S.kind = kind;
    S.no = rec->issuer_no;
    S.af = search ? -1 : rec->src_no;
    af* a = grp();
    if (search) {
        // For a fleet the order matters: window_com46s builds the ship list and brings the
        // aircraft back before tf_scout_init makes the working list from them.
        const bool ok = kind == 0 ? base_scout_init() : kind == 1 && window_com46s() && tf_scout_init();
        if (!ok) {
            LogPrintf(kind == 0 ? "!base_scout_init error!\n" : "!WindowCOM46S error!\n");
            // The ship list may have been built before the failure, so it is freed here and the
            // record left without one.
            delete[] rec->osa;
            rec->osa = nullptr;
            rec->ship_num = 0;
            S = acform_state{};
            return -1;
        }
    } else if (rec->tag == AM_INTERCEPT) {
        // The group comes home to its issuer.
        a->ldp = static_cast<uint8_t>(kind == 0 ? AFP_BS : kind == 1 ? AFP_TF : AFP_SF);
        a->landing_val = static_cast<uint8_t>(S.no);
        // A base sets the full mask of 255; a fleet sets the flags of what it can land.
        a->land_caps = static_cast<uint8_t>(kind == 0 ? 255 : kind == 1 ? get_tf_land_flag(side, S.no)
                                                                        : get_sf_land_flag(side, S.no));
        a->mission = AM_INTERCEPT;
    }
    // The weather has to be known before the working list and the interceptor test, since
    // acform_type_ok reads it.
    if (!search && kind == 0) rec->weather = get_weather_skill(get_bs_weather(S.no));
    else if (!search && !window_com46()) return -1;
    rebuild_work();
    // With no type that may intercept, the prepared group is cleared again and the call ends like
    // a cancel, before a panel exists.
    if (rec->tag == AM_INTERCEPT && !any_interceptor()) {
        msg_ok("迎撃可能な航空機がありません。");
        cancel();
        return 2;
    }
    const bool fleet = kind != 0;
    const int w = fleet ? 1024 : 896, h = fleet ? 448 : 376;
    const ScreenLayout& l = screen_layout();
    S.pnl = new panel(priority, l.inner_left + (l.inner_width - w) / 2, l.inner_top + (l.inner_height - h) / 2, w, h);
    const char* bg = fleet ? (search ? "gra/main/flt/kansakuteki.bmp" : "gra/main/flt/kanhakan.bmp")
                           : (search ? "gra/main/base/kon_sakuteki.bmp" : "gra/main/base/kon_hasin.bmp");
    S.pnl->set_bg(bg, KEY, 255, nullptr, nullptr, nullptr);
    S.pnl->bg->set_rect(S.pnl->x, S.pnl->y, S.pnl->w, S.pnl->h);
    S.pnl->set_border(nullptr, nullptr, nullptr);
    build_rows(fleet);
    S.pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
    // The window is modal: messages are pumped here until a button sets a result. A nonzero return
    // of the pump ends the loop as a cancel, so that no half-made formation stays behind.
    while (S.result == 0)
        if (pump_msg_once()) {
            cancel();
            break;
        }
    panel_delete(&S.pnl);
    // The list built for a search lasts as long as the window; a second search with the same
    // record can then build its own.
    if (search) {
        delete[] rec->osa;
        rec->osa = nullptr;
        rec->ship_num = 0;
    }
    return S.result;
}

// ---- the base air command ----

int bsair_sel_mission(int bs) { return bsair_sel_mission(200, bs); }

namespace {
// Set while the mission popup exists. An event that comes before the assignment or after the reset
// finds null and is ignored.
popup* g_choice = nullptr;
// Rows are built while the popup is constructed: their events reach it once it exists.
int choice_row_cb(spr* s, int event) { return g_choice ? g_choice->row_proc(s, event, nullptr) : 0; }
}  // namespace

int bsair_sel_mission(int priority, int bs)
{
    (void)bs;
    static const char* const all[5] = {"移動", "爆撃", "偵察", "索敵", "駐機"};
    // Leads from a popup row to a mission number. With scouting off row 2 means mission 4, so the
    // row itself must not be returned.
    static const int five[5] = {0, 1, 2, 3, 4}, three[3] = {0, 1, 4};
    const bool scout = scouting_on();
    const int n = scout ? 5 : 3;
    std::vector<ctrl_rec> rows;
    for (int i = 0; i < n; ++i) {
        const int c = scout ? five[i] : three[i];
        rows.push_back(ctrl_rec{2, STR, 0, 0, 24.0f * i, 160, 24, 24, 32, 48, 255, 0, all[c], 3, 5, nullptr,
                                choice_row_cb, c});
    }
    rows.push_back(ctrl_rec{});
    const ScreenLayout& l = screen_layout();
    popup* p = g_choice = new popup(priority, l.inner_left + (l.inner_width - 160) / 2, l.inner_top + (l.inner_height - 24 * n) / 2,
                         160, 24 * n, rows.data(), nullptr, -1, nullptr);
    while (p->get_sel_state() == 0)
        if (pump_msg_once()) break;
    // Closing without a choice, or a cursor outside the rows, gives -1.
    const int choice = p->result == 1 && p->cursor >= 0 && p->cursor < n ? (scout ? five : three)[p->cursor] : -1;
    // Cleared before the delete, so that row events sent while the popup is taken down do not
    // reach it.
    g_choice = nullptr;
    delete p;
    return choice;
}

int bsair_cmd(int bs, int mission)
{
    base* b = get_bs(bs);
    // Takes missions up to reconnaissance; search and interception are refused here.
    if (!b || mission < AM_MOVE || mission > AM_RECON) {
        LogPrintf("!bsair_cmd: bs %d tag %d!\n", bs, mission);
        return -1;
    }
    const int side = b->get_side();
    // Claims a formation slot of the base's side. From here on each way out either hands it to the
    // window or gives it back.
    const int slot = af_new(side);
    if (slot < 0) {
        LogPrintf("!bsair_cmd: af_val NG!\n");
        return -1;
    }
    baseinfo_close();
    af* a = get_af(side, slot);
    a->mission = static_cast<int16_t>(mission);
    a->fdp = AFP_BS;
    a->flyng_val = static_cast<int16_t>(bs);
    rute_set_st rec;
    rec.mode = 0;
    rec.src_kind = 0;
    rec.src_no = slot;
    rec.organize_kind = 0;
    rec.issuer_no = bs;
    rec.tag = mission;
    int r = 2;
    // The route is set first, since the window needs its length to judge ranges. Any answer but 1
    // means that no formation window is opened and r stays 2, the same as a cancel.
    if (rute_open_wait(&rec, side) == 1) {
        a->use = 1;
        r = acform_open(200, &rec, side, -1, 100);
        map_redraw();
    } else {
        // Gives the slot back: not in use, its units freed and the count zero, so that no count is
        // left for an array that is gone.
        a->use = 0;
        oad_free(&af_oad[side][slot]);
        a->oad_num = 0;
    }
    // The base window was closed for the map and comes back in both cases, showing the base as it
    // is now.
    baseinfo_open(b, MU_BS, 0);
    return r;
}
