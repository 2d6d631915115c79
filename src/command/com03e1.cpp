// The count window of one aircraft type of the formation window.
#include "command/com03e1.h"

#include <algorithm>
#include <cstdio>

#include "command/acform.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_arrays.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_tiles.h"
#include "map/weapon.h"
#include "srch_slot.h"
#include "turn/op_query.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/numpad.h"
#include "ui/panel.h"

namespace {

// W holds the figures of the one open window and is shared by all the helpers here. com03e1_open
// fills it together with g_rec, g_af and g_sector, so only one such window can run at a time.
com03e1_state W;
// The caller's mission record, which is not owned. The cells and limits read it for as long as the
// window is open.
rute_set_st* g_rec = nullptr;
int g_rate = 100;
int g_af = -1;
int g_sector = -1;
panel* g_pnl = nullptr;
std::vector<ctrl_rec> g_rows;
constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int WIN_W = 432, WIN_H = 360;

int option(int n) { return gm ? gm->h.option[n] : 0; }
bool weather_on() { return option(9) == 1; }
const actype* type_of(int side, int type) { return type < 0 ? nullptr : get_actype(side, type); }

af* grp() { return g_af >= 0 ? get_af(W.side, g_af) : nullptr; }
// In search the units are the sector's, as the formation window holds them.
bool in_sector() { return g_sector >= 0; }
// Null when there is no valid group, so the loops over units test the pointer before each index.
oad* units()
{
    if (in_sector()) return acform_units();
    return g_af >= 0 && g_af < AF_N ? af_oad[W.side][g_af] : nullptr;
}
int unit_num()
{
    if (in_sector()) return acform_unit_num();
    const af* a = grp();
    return a ? a->oad_num : 0;
}
// W.row keeps indexes, not pointers. The unit is looked up afresh on each call and the index is
// checked against the present unit count, so an unused row (-1) gives null.
oad* row_unit(int r) { return r >= 0 && r < 2 && W.row[r] >= 0 && W.row[r] < unit_num() ? &units()[W.row[r]] : nullptr; }
// Fuel that one aircraft takes with the row's equipment. It is 0 for an unused row, and limit_of
// then sets no fuel bound.
int per_of(int r)
{
    const actype* t = type_of(W.side, W.type);
    return t && W.eq[r] >= 0 ? t->load[W.eq[r]].fuel : 0;
}
bool bomber() { return type_of(W.side, W.type) && type_of(W.side, W.type)->role() != 0; }

// Sums over the formation's other units of this source (another type).
struct others {
    long long ac = 0, gas = 0;
    long long crew[4]{};
};
// Units of the window's own type are left out because limit_of and cell_text take the two rows off
// separately; counting them here would charge them twice. Aircraft and fuel are summed over all
// the other types of the source, but crews only over types on the same side of the role() test as
// W.type, since the two groups draw on different crew pools.
others other_units()
{
    others o;
    const oad* u = units();
    for (int i = 0; u && i < unit_num(); ++i) {
        if (u[i].type == -1 || u[i].type == W.type || u[i].ship != W.ship) continue;
        const actype* t = type_of(W.side, u[i].type);
        if (!t) continue;
        o.ac += u[i].num;
        if (u[i].equip_val >= 0 && u[i].equip_val < AC_LOADOUT_N) o.gas += static_cast<long long>(u[i].num) * t->load[u[i].equip_val].fuel;
        if ((t->role() != 0) == bomber())
            for (int g = 0; g < 4; ++g) o.crew[g] += u[i].grade[g];
    }
    return o;
}
long long from_other_sources()
{
    long long n = 0;
    const oad* u = units();
    for (int i = 0; u && i < unit_num(); ++i)
        if (u[i].type != -1 && u[i].ship != W.ship) n += u[i].num;
    return n;
}

// The edited level is skipped so that limit_of yields the highest total that level may hold, not
// how many can be added to it.
long long level_sum(const oad* u, int skip)
{
    long long n = 0;
    for (int g = 0; u && g < 4; ++g)
        if (g != skip) n += u->grade[g];
    return n;
}

// Each bound is a stock of the source less what the other types, the other row and the other
// levels of this row already take. With 10 ready aircraft, 3 in the other row and 2 in this row's
// other levels, the ready bound is 5, whatever the edited level holds now. Bounds may come out
// negative; com03e1_limit turns those into 0.
int limit_of(int r, int lv)
{
    const oad* me = row_unit(r);
    const oad* other = row_unit(1 - r);
    const others o = other_units();
    const long long mine = level_sum(me, lv);
    const long long other_total = other ? other->num : 0;
    com03e1_bounds b;
    const int per = per_of(r);
    // Fuel is turned into whole aircraft. With 1000 in stock, 200 used by other types, 100 by the
    // other row and 3 aircraft of this row at 100 each, 400 is left, which allows 4.
    if (per > 0) b.use_gas = true, b.gas = (W.gas - o.gas - other_total * per_of(1 - r) - mine * per) / per;
    b.ready = W.ready - other_total - mine;
    b.crews = W.crews[lv] - o.crew[lv] - (other ? other->grade[lv] : 0);
    b.capacity = W.capacity - o.ac - other_total - mine;
    b.sorties = W.sorties - o.ac - other_total - mine;
    if (g_rec->tag == AM_SEARCH) b.use_three = true, b.three = std::max(0LL, 3 - from_other_sources());
    if (g_rec->tag == AM_RECON) b.use_three = true, b.three = W.ship < 0 ? 3 - mine : std::max(0LL, 3 - from_other_sources());
    return com03e1_limit(b);
}

// Cell numbers carried in the user field of the control records. From K_EQ on, a number is block +
// 8 * row + column, so 74 is K_UNIT, row 1, column 2. The steps of 8 must agree between
// build_rows, cell_text and text_proc.
enum cell : int { K_MISSION, K_WEATHER, K_LEVEL, K_SOURCE, K_NAME, K_DIST, K_RATE, K_EQ = 16, K_FREE = 32, K_UNIT = 64 };

void cell_text(int c, char* out, int size)
{
    // Cells that return early or have nothing to show stay blank because of this.
    out[0] = 0;
    const actype* t = type_of(W.side, W.type);
    const bool supply = gm_supply_rule();
    char m[16];
    // A mission number outside the name table is shown in brackets, such as [12]. It is built in
    // m, which is declared at function level so that it still exists when the outer snprintf reads
    // it.
    if (c == K_MISSION) std::snprintf(out, size_t(size), "%s", (g_rec->tag >= 0 && g_rec->tag < AM_N ? af_mission_name[g_rec->tag] : (std::snprintf(m, sizeof m, "[%d]", g_rec->tag), m)));
    else if (c == K_WEATHER) {
        if (!weather_on()) std::snprintf(out, size_t(size), "オフ");
        else {
            const int code = g_rec->organize_kind == 0 ? get_bs_weather(g_rec->issuer_no)
                             : g_rec->organize_kind == 1 ? get_tf_weather(W.side, g_rec->issuer_no)
                                                         : get_sf_weather(W.side, g_rec->issuer_no);
            std::snprintf(out, size_t(size), "%s", code >= 0 && code < 10 ? weather_name[code] : "");
        }
    } else if (c == K_LEVEL) {
        if (!weather_on()) std::snprintf(out, size_t(size), "オフ");
        else std::snprintf(out, size_t(size), "%d", W.weather_lv + 1);
    } else if (c == K_SOURCE) {
        if (W.ship >= 0) {
            if (const ship* sh = get_ship(W.side, W.ship)) std::snprintf(out, size_t(size), "%s", sh->name);
        } else if (const base* b = get_bs(g_rec->issuer_no)) {
            std::snprintf(out, size_t(size), "%s", b->name);
        }
    } else if (c == K_NAME) {
        std::snprintf(out, size_t(size), "%s", t ? t->name : "");
    } else if (c == K_DIST) {
        if (g_rec->tag != AM_SEARCH) std::snprintf(out, size_t(size), "%d", g_rec->length);
    } else if (c == K_RATE) {
        std::snprintf(out, size_t(size), "%d", g_rate);
    } else if (c >= K_EQ && c < K_FREE) {
        const int r = (c - K_EQ) / 8, k = (c - K_EQ) % 8;
        if (!t || W.eq[r] < 0 || k >= 6) return;
        const ac_loadout& q = t->load[W.eq[r]];
        const int v[6] = {q.power, q.rounds, q.accuracy, q.range, q.fuel, q.high_alt};
        std::snprintf(out, size_t(size), "%d", v[k]);
    } else if (c >= K_FREE && c < K_UNIT) {
        const int r = (c - K_FREE) / 8, k = (c - K_FREE) % 8;
        if (W.eq[r] < 0) return;
        const oad* me = row_unit(r);
        const oad* other = row_unit(1 - r);
        const others o = other_units();
        // The free figures take off both rows, so a change in one row also changes what the other
        // row shows. That is why com03e1_set refreshes the whole panel and not one cell.
        const long long used = (me ? me->num : 0) + (other ? other->num : 0);
        if (k < 4) {
            // Without the crew rule a base's pool is a filler of 9999, so dashes are shown. A
            // ship's pool is counted from its aircraft and is shown in either case.
            if (!gm_crew_rule() && W.ship < 0) {
                std::snprintf(out, size_t(size), "----");
                return;
            }
            std::snprintf(out, size_t(size), "%lld",
                          W.crews[k] - o.crew[k] - (me ? me->grade[k] : 0) - (other ? other->grade[k] : 0));
        } else if (k == 4) {
            std::snprintf(out, size_t(size), "%lld", std::min(W.capacity, W.sorties) - o.ac - used);
        } else if (k == 5) {
            if (!supply) std::snprintf(out, size_t(size), "------");
            else
                std::snprintf(out, size_t(size), "%lld",
                              W.gas - o.gas - (me ? me->num : 0) * per_of(r) - (other ? other->num : 0) * per_of(1 - r));
        } else if (k == 6) {
            std::snprintf(out, size_t(size), "%lld", W.ready - used);
        }
    } else if (c >= K_UNIT) {
        const int r = (c - K_UNIT) / 8, k = (c - K_UNIT) % 8;
        const oad* me = row_unit(r);
        if (!me) return;
        if (k < 4) std::snprintf(out, size_t(size), "%d", int(me->grade[k]));
        else if (k == 4) std::snprintf(out, size_t(size), "%d", int(me->num));
        else if (k == 5) {
            if (!supply) std::snprintf(out, size_t(size), "------");
            else std::snprintf(out, size_t(size), "%lld", static_cast<long long>(me->num) * per_of(r));
        } else if (k == 6) {
            std::snprintf(out, size_t(size), "%d", int(me->num));
        }
    }
}

int text_proc(spr* s, int event)
{
    const int c = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[64];
        cell_text(c, t, sizeof t);
        s->set_text(t);
        return 0;
    }
    // Only the four level counts of the unit block react to the mouse. The edit starts on release,
    // and only if the pointer is still over the cell.
    if (c >= K_UNIT && (c - K_UNIT) % 8 < 4) {
        if (event == SPR_LDOWN) s->release_capture();
        if (event == SPR_LUP && s->is_mouse_over()) com03e1_set((c - K_UNIT) / 8, (c - K_UNIT) % 8);
    }
    return 0;
}

int button_proc(spr* s, int event)
{
    const int b = get_ctrl_rec(s)->user;
    if (btn_push(s, event, btn_face_cells(96, 24, b).cell) != 1) return 0;
    if (b == 0) weapon_detail_open(g_pnl ? g_pnl->priority + 100 : 600, 0, W.side, W.type, 0, -1);
    if (b == 1) com03e1_clear();
    // A result other than 0 ends the message loop in com03e1_open, which then deletes the panel;
    // the button does not delete it itself.
    if (b == 2) W.result = 2;
    return 0;
}

void add(float x, float y, float w, float h, int font, int format, int user)
{
    g_rows.push_back(ctrl_rec{2, STR, 0, x, y, w, h, 255, 255, 255, 255, KEY, "", font, format, nullptr, text_proc, user});
}

void build_rows()
{
    g_rows.clear();
    // Info block: two columns of labelled wells.
    const float iy[7] = {12, 32, 52, 12, 32, 52, 72};
    const float ix[7] = {96, 96, 96, 300, 300, 300, 96};
    // The first seven cell numbers run in step with ix and iy: K_SOURCE is 3 and so lands at 300,
    // 12. Reordering the enum moves the figures to other wells.
    for (int k = 0; k < 7; ++k) add(ix[k], iy[k], 112, 18, 3, 4, K_MISSION + k);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 6; ++k) add(96 + 54.0f * k, 108 + 20.0f * r, 52, 18, 3, 6, K_EQ + 8 * r + k);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 7; ++k) add(96 + 46.0f * k, 170 + 20.0f * r, 44, 18, 3, 6, K_FREE + 8 * r + k);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 7; ++k) add(96 + 46.0f * k, 232 + 22.0f * r, 44, 20, 3, 6, K_UNIT + 8 * r + k);
    for (int b = 0; b < 3; ++b)
        g_rows.push_back(ctrl_rec{4, IMG, 0, 24 + 136.0f * b, 316, 96, 24, 255, 255, 255, 255, KEY,
                                  "gra/main/air/Com03e1_bot.bmp", 0, 0, nullptr, button_proc, b});
    g_rows.push_back(ctrl_rec{});
}

// The unit (type, equipment, source) of the group, appended when missing; -1 when it cannot grow.
int unit_row(int eq)
{
    // An existing unit with the same type, equipment and source is reused, so opening the window
    // again edits its counts instead of adding a second unit.
    const int at = oad_find(W.type, unit_num(), units(), eq, W.ship);
    if (at >= 0) return at;
    oad* u = in_sector() ? acform_unit_append() : af_oad_append(W.side, g_af);
    if (!u) return -1;
    u->type = static_cast<int16_t>(W.type);
    u->equip_val = static_cast<int16_t>(eq);
    u->ship = static_cast<int16_t>(W.ship);
    // The appended unit is the last one, and the count must be read after the append for this
    // index to be right.
    return unit_num() - 1;
}

}  // namespace

com03e1_state& com03e1() { return W; }

// Returns the number of the reason why an aircraft category cannot land at the destination, or -1
// when it can. dest_kind 0 is a base and anything else a fleet, whose abilities are the bits of
// caps; the anchorage matters only for a base. Category 8 at a base with anchorage 0 gives 2, and
// on a fleet without bit 2 it gives 3. With show 0 the answer comes without a log line or message.
int af_land_check(int cat, int dest_kind, int caps, int anchorage, const char* name, int show)
{
    const bool fleet = dest_kind != 0;
    int no = -1;
    switch (cat) {
    case 2: case 5: case 7: case 12:
        if (fleet && !(caps & 1)) no = 1;
        break;
    case 8:
        if (fleet && !(caps & 2)) no = 3;
        else if (!fleet && anchorage == 0) no = 2;
        break;
    case 9:
        if (!fleet && anchorage == 0) no = 4;
        else if (!(caps & 4)) no = 5;
        break;
    case 10:
        if (fleet) no = 7;
        else if (anchorage == 0) no = 6;
        break;
    default:
        // Categories above 12 that have no case of their own pass everywhere; the remaining ones
        // can land only at a base.
        if (cat <= 12 && fleet) no = 0;
        break;
    }
    if (no < 0 || !show) return no;
    name = name ? name : "";
    if (no == 0) LogPrintf("!Landerr0: %d [%s]%d\n", dest_kind, name, cat);
    else if (no == 2 || no == 4 || no == 6) LogPrintf("!Landerr%d: %d %d [%s]%d\n", no, 0, 0, name, cat);
    else LogPrintf("!Landerr%d: %d %d [%s]%d\n", no, dest_kind, caps, name, cat);
    const char* text = no == 0 ? "移動先に着艦できません。"
                       : no == 7 ? "移動先が根拠地ではありません。"
                       : (no == 2 || no == 4 || no == 6) ? "移動先根拠地に泊地能力が有りません。"
                                                         : "移動先に着陸（着艦）できません。";
    msg_ok(text);
    return no;
}

int af_land_check_af(int side, int af_no, int type, int show)
{
    const af* a = get_af(side, af_no);
    const actype* t = type_of(side, type);
    // An unknown group or type gives the same -1 as a permitted landing, so callers have to check
    // those themselves if the difference matters.
    if (!a || !t) return -1;
    const base* b = a->ldp == AFP_BS ? get_bs(a->landing_val) : nullptr;
    return af_land_check(t->kind(), a->ldp, a->land_caps, b ? b->anchorage : 0, t->name, show);
}

// Picks the loadout index for each of the two rows, -1 meaning no such row; row0 at -1 makes
// com03e1_open refuse. Search and intercept take a fixed loadout without looking at the distance
// d.
com03e1_eq com03e1_equip(int side, int type, int mission, int d)
{
    com03e1_eq e{-1, -1};
    const actype* t = type_of(side, type);
    if (!t) return e;
    auto reach = [&](int q) { return t->load[q].range >= d; };
    switch (mission) {
    case AM_MOVE: e.row0 = reach(0) ? 0 : -1; break;
    case AM_BOMB:
        // Loadout 2 is preferred and 3 is the fallback. At distance 300 with ranges 500 and 400
        // both rows are used, as 2 and 3. With ranges 200 and 400 row0 becomes 3 and row1 stays
        // -1, so the same loadout never fills both rows.
        e.row0 = reach(2) ? 2 : reach(3) ? 3 : -1;
        // At distance 0 a loadout with range 0 would pass reach, so the range of at least 1 is
        // asked for separately.
        if (e.row0 == 2 && t->load[3].range >= 1 && reach(3)) e.row1 = 3;
        break;
    case AM_RECON: e.row0 = reach(1) ? 1 : -1; break;
    case AM_SEARCH: e.row0 = 4; break;
    case AM_INTERCEPT: e.row0 = 2; break;
    default: break;
    }
    return e;
}

// The smallest of the bounds in force, each raised to at least 0. Ready 7, crews 4, capacity 12
// and sorties -2 give 0. Fuel and the three-aircraft bound count only when their flags are set.
int com03e1_limit(const com03e1_bounds& b)
{
    long long n = std::max(0LL, b.ready);
    n = std::min(n, std::max(0LL, b.crews));
    n = std::min(n, std::max(0LL, b.capacity));
    n = std::min(n, std::max(0LL, b.sorties));
    if (b.use_gas) n = std::min(n, std::max(0LL, b.gas));
    if (b.use_three) n = std::min(n, std::max(0LL, b.three));
    return static_cast<int>(std::min<long long>(n, 0x7FFFFFFF));
}

void com03e1_set(int r, int lv)
{
    oad* u = row_unit(r);
    if (!W.open || !u || lv < 0 || lv > 3) return;
    // weather_lv is the lowest level index allowed to fly. At 4, which com03e1_open sets when the
    // weather has no usable level, all four levels are refused.
    if (weather_on() && lv < W.weather_lv) return void(msg_ok("搭乗員練度不足！"));
    const af* a = grp();
    // A group that lands anywhere but at a base takes only the top level, index 3. Search has no
    // group to ask and is exempt.
    if (g_rec->tag != AM_SEARCH && a && a->ldp != AFP_BS && lv < 3)
        return void(msg_ok("艦船に着艦できるのは錬度４の搭乗員のみです。"));
    const int limit = limit_of(r, lv);
    // The starting value is cut to the limit, because the stored count may exceed what the stocks
    // now allow. A negative answer leaves the unit unchanged.
    const int v = inpnum(g_pnl ? g_pnl->priority + 100 : 500, 0, limit, std::min<int>(u->grade[lv], limit));
    if (v < 0) return;
    u = row_unit(r);
    u->grade[lv] = v;
    // num must stay the sum of the four levels: the limits, the fuel use and the free figures are
    // worked out from it.
    u->num = u->grade[0] + u->grade[1] + u->grade[2] + u->grade[3];
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

// Empties the two rows of this window only. The units stay in the group with a count of 0, so the
// row indexes remain valid.
void com03e1_clear()
{
    for (int r = 0; r < 2; ++r)
        if (oad* u = row_unit(r)) {
            for (int g = 0; g < 4; ++g) u->grade[g] = 0;
            u->num = 0;
        }
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

// Runs the window modally for one aircraft slot of a base or ship and returns 2 once it has
// closed, or -1 when it refuses to open. The counts are written straight into the group's units as
// they are edited, so there is nothing to commit on closing. sortie is a percentage that caps how
// many of the source's aircraft may fly.
int com03e1_open(int priority, rute_set_st* rec, int sortie, int side, int slot, int sel_ship, int sector)
{
    if (!rec || slot < 0 || slot >= AC_LOAD_N || (side != 0 && side != 1)) {
        LogPrintf("!com03e1_open: slot %d!\n", slot);
        return -1;
    }
    W = com03e1_state{};
    W.side = side;
    W.slot = slot;
    g_rec = rec;
    g_rate = sortie;
    // Search works on the formation window's sector units and has no group, so exactly one of
    // g_sector and g_af is in use; units() and unit_row choose by that.
    g_sector = rec->tag == AM_SEARCH ? sector : -1;
    g_af = in_sector() ? -1 : rec->src_no;
    if (rec->tag == AM_SEARCH ? sector < 0 || sector >= SRCH_SLOT_N : !grp()) {
        LogPrintf("!com03e1_open: af %d sector %d!\n", rec->src_no, sector);
        return -1;
    }
    const bool supply = gm_supply_rule();
    const ac_load* e = nullptr;
    int code = 0;
    if (rec->organize_kind == 0) {
        const base* b = get_bs(rec->issuer_no);
        if (!b) return -1;
        e = &b->ac[slot];
        // Without the supply rule the stock is a large filler, so the same limit arithmetic runs
        // in both cases.
        W.gas = supply ? static_cast<long long>(b->goods[9]) : 999999;
        W.capacity = b->airfield;
        code = get_bs_weather(rec->issuer_no);
        const bool crews = gm_crew_rule();
        W.type = e->type;
        const actype* t = type_of(side, W.type);
        for (int g = 0; g < 4; ++g) W.crews[g] = !crews ? 9999 : t ? b->get_crew(t->role() != 0, g) : 0;
        W.weather_lv = get_weather_skill(code);
        if (W.weather_lv < 0) W.weather_lv = 4;
        // Rounded up: 7 aircraft at 50 percent give (350 + 99) / 100 = 4. A base's total is first
        // cut to its airfield capacity.
        W.sorties = (std::min<long long>(ac_loads_num(b->ac), b->airfield) * sortie + 99) / 100;
    } else {
        const ship* sh = get_ship(side, sel_ship);
        if (!sh) return -1;
        W.ship = sel_ship;
        e = &sh->ac[slot];
        W.gas = supply ? sh->gas : 999999;
        W.capacity = sh_ac_cap(side, sel_ship);
        code = rec->organize_kind == 1 ? get_tf_weather(side, rec->issuer_no) : get_sf_weather(side, rec->issuer_no);
        const int sk = get_weather_skill(code);
        // The floor of 3 lets only the top level fly from a ship, whatever the weather. That is
        // also why only crews[3] is filled below.
        W.weather_lv = sk < 0 ? 4 : std::max(sk, 3);
        W.type = e->type;
        const actype* t = type_of(side, W.type);
        // A ship's crews are counted as the num[0] aircraft of all its slots whose type is on the
        // same side of the role() test as the chosen one.
        for (const ac_load& q : sh->ac)
            if (const actype* qt = type_of(side, q.type); qt && t && (qt->role() != 0) == (t->role() != 0))
                W.crews[3] += q.num[0];
        W.sorties = (static_cast<long long>(ac_loads_num(sh->ac)) * sortie + 99) / 100;
    }
    const actype* t = type_of(side, W.type);
    if (!t) return -1;
    W.ready = e->num[0];
    // This check and the ones down to the range test come before unit_row, so a refusal there
    // leaves the group without a new empty unit.
    if (rec->tag != AM_SEARCH && af_land_check_af(side, g_af, W.type, 1) >= 0) return -1;
    const com03e1_eq eq = com03e1_equip(side, W.type, rec->tag, rec->length);
    if (rec->tag < AM_MOVE || rec->tag > AM_INTERCEPT) return -1;
    if (eq.row0 < 0) {
        msg_dlg_sel(500, "航続距離が足りません。", 1, 0);
        return -1;
    }
    // Asked only for a base; from a ship the window still opens with no ready aircraft, and the
    // ready bound then holds new counts at 0.
    if (rec->organize_kind == 0 && W.ready <= 0) {
        msg_dlg_sel(500, "稼動機がありません。", 1, 0);
        return -1;
    }
    // Catches search and intercept too, whose loadout was chosen without a range test.
    if (t->load[eq.row0].range < 1) return -1;
    W.eq[0] = eq.row0;
    W.eq[1] = eq.row1;
    W.row[0] = unit_row(eq.row0);
    if (W.row[0] < 0) {
        if (in_sector()) LogPrintf("!航空機編隊編成:メモリ確保エラー\n");
        else msg_ok("航空機編隊編成:メモリ確保エラー");
        return -1;
    }
    if (eq.row1 >= 0) {
        W.row[1] = unit_row(eq.row1);
        if (W.row[1] < 0) {
            msg_ok("航空機編隊編成:メモリ確保エラー");
            return -1;
        }
    }
    // com03e1_set does nothing unless this is set, so it is raised only when both rows are settled
    // and dropped again after the loop.
    W.open = 1;
    const ScreenLayout& l = screen_layout();
    g_pnl = new panel(priority, l.inner_left + (l.inner_width - WIN_W) / 2, l.inner_top + (l.inner_height - WIN_H) / 2,
                      WIN_W, WIN_H);
    g_pnl->set_bg("gra/main/air/Com03e1.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_pnl->bg->set_rect(g_pnl->x, g_pnl->y, g_pnl->w, g_pnl->h);
    g_pnl->set_border(nullptr, nullptr, nullptr);
    build_rows();
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
    // Ends on the close button or when the message pump reports a stop. Both ways lead to the same
    // clean-up and the same return value.
    while (W.result == 0)
        if (pump_msg_once()) break;
    panel_delete(&g_pnl);
    W.open = 0;
    return 2;
}
