/*
 * Shows the two battle report panels, one per side, as tables of text cells whose contents are
 * worked out on demand. d3rep_open picks a report kind for each side, lays out the control records
 * and creates the panel; each cell's callback then turns its user number into text and colour
 * through cell(). Page buttons change the state in g_r and broadcast a refresh, so the cells read
 * it again. The lower panel's OK button starts the retreat handling when it is created and polls
 * the list on its ticks, leaving a role and a side in g_r for d3rep_ok to judge. Closing deletes
 * the panels before the records they were built from.
 */
#include "view3d/d3rep.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/btl.h"
#include "command/bfsel.h"
#include "command/sh_names.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "data/sound_pool.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "turn/game.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "ui/panel.h"
#include "ui/popup.h"
#include "ui/slider.h"
#include "ui/spr.h"
#include "unitclas.h"
#include "view3d/d3btl.h"
#include "view3d/d3hud.h"
#include "view3d/d3side.h"
#include "battle/btl_land.h"
#include "view3d/nation_color.h"

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int ROWS = 11;

// Cell groups of a report table.
enum { G_HEAD = 1, G_PAGE, G_LIST, G_VAL, G_GRID, G_OK, G_BOX, G_FLAGICON };
// Packs a cell's place into one number that cell() takes apart again: list column 2, row 5 is 3 *
// 10000 + 2 * 100 + 5 = 30205. Column and row must both stay below 100.
constexpr int user_of(int group, int col, int row) { return group * 10000 + col * 100 + row; }

// Ship types of the grid rows (then all), aircraft categories of the grids (then all).
const int kShipRows[14] = {1, 3, 0, 2, 4, 5, 6, 8, 7, 9, 10, 11, 12, -1};
// The harbour grid has no "all" entry of -1; all 15 values index btl_stat_slot::ships directly.
const int kHarbourRows[15] = {1, 3, 0, 2, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13, 14};
const int kAcRows[14] = {0, 1, 2, 12, 5, 3, 4, 6, 7, 8, 9, 10, 11, -1};
const char* const kWeather[9] = {"晴天", "雨", "豪雨", "ｽｺｰﾙ", "霧", "雪", "吹雪", "台風", "しけ"};
const char* const kDamage[5] = {"無傷", "小破", "中破", "大破", "撃沈"};

// One line of the air list: an entry and one of its four levels. first marks the entry's top line,
// the one that carries the type texts.
struct AirRow {
    bool first;
    int entry, level;
};

// State of one side's report. The slider holds the address of scroll, and d3rep_cell reads sprites
// back out of rows, so neither may move while the panel is up.
struct Rep {
    panel* pnl = nullptr;
    std::vector<ctrl_rec> rows;
    int kind = REP_SEA;
    // -1 shows all groups together; the page buttons set 0 to 4 for a single group.
    int page = -1;
    int32_t scroll = 0;
    SLIDER* bar = nullptr;
    std::vector<AirRow> air;
    spr* flag = nullptr;
    int frame = 0;
};

struct State {
    Rep rep[2];
    spr* forward = nullptr;
    spr* ok = nullptr;
    // The arguments for d3btl_judge: a is the landing role (cu_role) of a side, b is that side's
    // number. Both are 0 until ok_created or poll_retreat sets them.
    int a = 0, b = 0;
    bfsel* retreat = nullptr;
    bool open = false;
} g_r;

// The road from the landing force's base to the attacked base, -1 from the sea or when the two
// are not adjacent.
int road_class(const cu* order)
{
    // An order with ovf() or cbf() set has no road to report, so it gives -1 just like a missing
    // order.
    if (!order || order->ovf() || order->cbf()) return -1;
    const base* from = ::get_bs(order->atk_bs());
    return from ? from->get_road(order->tgt_bs()) : -1;
}

void close_retreat()
{
    btl_cu_retreat(0, nullptr, 0);
    g_r.retreat = nullptr;
}

// The refuge the player chose; a click beside the list leaves it open, as the garrison must go.
void poll_retreat()
{
    // Runs on each tick of the OK button, so it must return quickly when no list is open.
    bfsel* l = g_r.retreat;
    if (!l) return;
    const int state = l->get_result();
    if (state == 2) {
        // Clearing the result and the armed mark lets the same popup take another choice.
        l->pop->result = 0;
        l->pop->armed = 0;
        return;
    }
    const bfsel_item* it = state == 1 ? l->get_item(l->get_sel()) : nullptr;
    if (!it) return;
    // The base number is taken out before close_retreat, because the item belongs to the list
    // being closed.
    const int bs = static_cast<const base*>(it->rec)->no;
    close_retreat();
    btl_get_side(0).cu_evac(0, bs);
    // The role is read after cu_evac, so the judgement sees side 0 as the evacuation left it.
    g_r.a = btl_get_side(0).cu_role(), g_r.b = 0;
}

struct Colour {
    int r = 255, g = 255, b = 255, a = 255;
};
const Colour kRed{255, 128, 128, 255};

int unit_of(int side)
{
    // d3btl_kind fills in the unit kinds of both sides at once; the mask keeps the index at 0 or
    // 1.
    int units[2] = {0, 0};
    d3btl_kind(units);
    return units[side & 1];
}

// Targets -1 and 3 lead to the full-width airfield and harbour reports; 0, 1 and 2 lead to the
// small base tables.
bool big_base_target(int t) { return t == -1 || t == 3; }

// Top edge of a full-width report: 0 or 384, moved by 92 when the battle also has a small base
// table. With BTL_AB and base target 1, side 1 starts at 384 + 92 = 476. d3rep_place applies the
// same shift to the small table, so the pair moves together.
int offset_of(int side)
{
    const int kd = d3btl_kind(nullptr), t = d3btl_base_target();
    int shift = 0;
    if (!big_base_target(t)) {
        if (kd == BTL_BA || kd == BTL_BS) shift = -92;
        if (kd == BTL_AB || kd == BTL_SB) shift = 92;
    }
    return (side == 0 ? 0 : 384) + shift;
}

// The flag bitmap and row of a nation's waving flag.
const char* wave_flag(int army, int* row)
{
    switch (army2country(army)) {
    case 0: *row = 0; return "gra/main/flag0.bmp";
    case 4: *row = 0; return "gra/main/flag1.bmp";
    case 5: *row = 1; return "gra/main/flag1.bmp";
    case 6: *row = 0; return "gra/main/flag2.bmp";
    default: *row = 1; return "gra/main/flag0.bmp";
    }
}

// Number of positions the list can scroll over. The air count comes from r.air, so build_air has
// to run before the bar is made. The airfield list is a fixed 16 slots, of which the unused ones
// show blank, and the harbour adds up its four ship groups.
int list_count(int side)
{
    Rep& r = g_r.rep[side];
    btl& b = btl_get_side(side);
    switch (r.kind) {
    case REP_SEA:
    case REP_SUB: return std::max(0, b.cnt_ship(r.page < 0 ? BTL_ALL : r.page));
    case REP_AIR: return int(r.air.size());
    case REP_BASE_A: return 16;
    case REP_BASE_H: {
        const btl_stat& st = btl_get_stat();
        int n = 0;
        for (int k = 0; k < 4; ++k) n += std::max(0, st.slot[1].list_n[k]);
        return n;
    }
    default: return 0;
    }
}

// The list's scroll bar, 16 x 264, relative to the panel; false for a report without a list.
bool bar_place(int kind, int* x, int* y)
{
    switch (kind) {
    case REP_SEA:
    case REP_SUB: *x = 616, *y = 75; return true;
    case REP_AIR: *x = 656, *y = 76; return true;
    case REP_BASE_A: *x = 552, *y = 80; return true;
    case REP_BASE_H: *x = 616, *y = 85; return true;
    default: return false;
    }
}

// The bar rides on the list's first cell (x 10, the list's top); its wheel area spans the list.
SLIDER* make_bar(int side, spr* owner)
{
    Rep& r = g_r.rep[side];
    int x = 0, y = 0;
    if (!bar_place(r.kind, &x, &y)) return nullptr;
    const ctrl_rec* rec = get_ctrl_rec(owner);
    // Offsets are taken from the owner cell, not the panel. For the airfield list, whose first
    // cell is at 10, 78, the bar at 552, 80 gives dx 542 and dy 2.
    const int dx = x - int(rec->x), dy = y - int(rec->y);
    return SLIDER::SLIDER_int(r.pnl, &r.scroll, ROWS, list_count(side), ROWS * 24, owner, -dx, dx, dy);
}

// A new page has its own length: the bar is made again over it.
void remake_bar(int side)
{
    Rep& r = g_r.rep[side];
    if (!r.bar) return;
    // The owner must be fetched first, since it is stored in the slider about to be deleted.
    spr* owner = r.bar->owner;
    slider_delete(&r.bar);
    r.bar = make_bar(side, owner);
    // The owner cell's own create event is long past, so it is replayed for the new bar.
    if (r.bar) r.bar->ctrl_proc(owner, SPR_CREATE);
}

// Flattens the air entries into list lines. A level gets a line if it has a count under
// af_count(7) or still has planes in grade, so a level that was wiped out stays listed. An entry
// with levels 0 and 2 in use gives {true, e, 0} and {false, e, 2}.
void build_air(int side)
{
    Rep& r = g_r.rep[side];
    r.air.clear();
    btl& b = btl_get_side(side);
    int n = 0;
    oad* o = b.get_af(&n);
    for (int e = 0; o && e < n; ++e) {
        // Entries with a negative type are skipped, but e keeps counting, so AirRow::entry remains
        // the index in the side's own table.
        if (o[e].type < 0) continue;
        bool first = true;
        for (int l = 0; l < 4; ++l) {
            if (b.af_count(7, e, l) <= 0 && o[e].grade[l] <= 0) continue;
            r.air.push_back(AirRow{first, e, l});
            first = false;
        }
    }
}

// Shared by num, pct and the road text: a returned pointer holds its text until the next of these
// calls, so callers must use or copy it at once.
char g_buf[256];
const char* num(int v)
{
    std::snprintf(g_buf, sizeof g_buf, "%d", v);
    return g_buf;
}
const char* pct(int v)
{
    std::snprintf(g_buf, sizeof g_buf, "%d%%", v);
    return g_buf;
}

// Ship of a harbour list position: its group, number and state.
bool harbour_ship(int pos, int* group, const bs_ship_ent** ent)
{
    const btl_stat& st = btl_get_stat();
    for (int k = 0; k < 4; ++k) {
        const int n = std::max(0, st.slot[1].list_n[k]);
        if (pos < n) {
            *group = k;
            *ent = st.slot[1].list[k] ? &st.slot[1].list[k][pos] : nullptr;
            return *ent != nullptr;
        }
        pos -= n;
    }
    return false;
}

// Text and colour of one cell, read fresh from the battle state at each call. An empty string
// means a blank cell, while nullptr means the group has no text at all. Numbers come back in
// g_buf.
const char* cell(int side, int user, Colour* c)
{
    Rep& r = g_r.rep[side];
    btl& b = btl_get_side(side);
    const int group = user / 10000, col = user / 100 % 100, row = user % 100;
    const btl_stat& st = btl_get_stat();
    const btl_stat_slot& s0 = st.slot[0];
    const btl_stat_slot& s1 = st.slot[1];
    *c = Colour{};
    switch (group) {
    case G_HEAD: {
        ColorF f;
        // The nation colour is scaled from fractions to the 0 to 255 range that set_color is
        // given.
        nation_color(&f, b.nation, 0);
        *c = Colour{int(f.r * 255), int(f.g * 255), int(f.b * 255), 255};
        return b.get_name();
    }
    case G_VAL:
        switch (r.kind) {
        case REP_SEA:
        case REP_SUB: {
            // The submarine report has no page buttons, so its totals cover all groups whatever
            // the page.
            const int line = r.kind == REP_SUB || r.page < 0 ? BTL_ALL : r.page;
            switch (col) {
            case 0: return num(gm ? gm->tec.level[side][1] : 0);
            case 1: return r.kind == REP_SUB ? "" : num(int(b.div_attack(line, 1)));
            case 2: return num(int(b.div_attack(line, 4)));
            default: return num(b.get_speed(line));
            }
        }
        case REP_AIR:
            switch (col) {
            case 0: return num(b.af_count(4, 0, BTL_ALL));
            case 1: return num(b.af_count(4, 1, BTL_ALL));
            case 2: return pct(b.af_count(5, -1, BTL_ALL));
            default: return num(b.af_count(6, -1, BTL_ALL));
            }
        case REP_LAND: {
            // Indexed by column, in the order build() places the cells. The third value is
            // strength scaled by a percentage in whole numbers: 250 at 35 gives 8750 / 100 = 87.
            // The fourth and fifth are losses: a start of 1000 with 800 left gives 200, in red.
            const int v[7] = {b.start_value, btl_get_side(side).cu_supply0(), btl_get_side(side).cu_strength() * btl_get_side(side).cu_power_rate() / 100,
                              b.start_value - btl_get_side(side).cu_strength(), btl_get_side(side).cu_supply0() - btl_get_side(side).cu_supply(),
                              btl_get_side(side).cu_strength(), btl_get_side(side).cu_supply()};
            if (col >= 7) return "";
            if ((col == 3 || col == 4) && v[col] != 0) *c = kRed;
            // Without the supply rule the three supply figures have no meaning as numbers and show
            // as unlimited.
            if ((col == 1 || col == 4 || col == 6) && !gm_supply_rule()) return "∞";
            return num(v[col]);
        }
        case REP_BASE_A:
            switch (col) {
            case 0: return num(s0.val[0]);
            case 1:
                // Slot 0 holds the figures from before the battle and slot 1 those after it; a
                // drop turns the value red.
                if (s1.val[0] < s0.val[0]) *c = kRed;
                return num(s1.val[0]);
            case 2:
                if (s1.val[1] < s0.val[1]) *c = kRed;
                return num(s1.val[1]);
            case 3: return num(s1.crew[1][0]);
            default: return num(s1.crew[1][1]);
            }
        case REP_BASE_H:
            if (s1.val[1] < s0.val[1]) *c = kRed;
            return num(s1.val[1]);
        case REP_BASE_D: {
            // Maps the column to its index in val; the fortification table below does the same
            // with a longer map.
            const int k = col == 0 ? 3 : 1;
            if (s1.val[k] < s0.val[k]) *c = kRed;
            return num(s1.val[k]);
        }
        case REP_BASE_F: {
            const int k[4] = {6, 5, 4, 1};
            if (col > 3) return "";
            if (s1.val[k[col]] < s0.val[k[col]]) *c = kRed;
            return num(s1.val[k[col]]);
        }
        case REP_BASE_FA:
            if (col == 0) return st.bs ? st.bs->get_pt_name() : "";
            if (col == 1) {
                if (s1.val[2] < s0.val[2]) *c = kRed;
                return num(s1.val[2]);
            }
            if (s1.val[1] < s0.val[1]) *c = kRed;
            return num(s1.val[1]);
        default: return "";
        }
    case G_BOX: {
        // Both sides' land reports get these boxes, but the base, road and weather are filled in
        // on the upper one alone.
        if (side != 0) return "";
        // The attacked base: the landing force's target.
        const cu* order = b.get_cu() ? b.get_cu() : b.enemy().get_cu();
        const base* t = order ? ::get_bs(order->tgt_bs()) : nullptr;
        switch (col) {
        case 0: {
            const int v = t ? t->fort : 0;
            // Red when the fort value is below side 0's cu_limit(); with no target base the value
            // counts as 0.
            if (v < btl_get_side(side).cu_limit()) *c = kRed;
            return num(v);
        }
        case 1: {
            const int road = road_class(order);
            if (road < 0) return "";
            // Road classes are stored from 0 and shown from 1, so a stored 0 reads as 1級道路.
            std::snprintf(g_buf, sizeof g_buf, "%d級道路", road + 1);
            return g_buf;
        }
        default: return d3rep_weather_name(btl_weather());
        }
    }
    case G_GRID:
        switch (r.kind) {
        case REP_SEA:
        case REP_SUB: {
            const int line = r.page < 0 || r.kind == REP_SUB ? BTL_ALL : r.page;
            const int type = kShipRows[row] < 0 ? -1 : kShipRows[row];
            // Columns 0 to 4 each ask for one ship state and column 5 for all of them together.
            // The submarine report asks for all types, having a single row.
            const int n = b.cnt_ship_state(line, r.kind == REP_SUB ? -1 : type, col == 5 ? BTL_ALL : col);
            // A result with this bit set is not a count and leaves the cell blank; a plain -1 has
            // the bit set too.
            if (n & 0x8000) return "";
            if (col == 4 && n > 0) *c = kRed;
            return num(n);
        }
        case REP_AIR: {
            const int n = b.af_count(col, kAcRows[row], BTL_ALL);
            if (col == 1 && n > 0) *c = kRed;
            return col == 3 ? pct(n) : num(n);
        }
        case REP_BASE_A: {
            const int k = kAcRows[row];
            auto count = [&](const btl_stat_slot& s) { return k < 0 ? s.ac_total : s.ac_kind[k]; };
            // The last grid row has k = -1 and takes the slot's total in place of one category.
            const int before = count(s0), after = count(s1);
            if (col == 0) return num(before);
            if (col == 1) {
                if (before - after > 0) *c = kRed;
                return num(before - after);
            }
            return num(after);
        }
        case REP_BASE_H: {
            const int t = kHarbourRows[row];
            if (col < 4) return num(s1.ships[t][col]);
            if (col == 4) {
                // Ships lost are the fall in the overall count between the slots: 8 before and 6
                // after shows 2 in red. Column 5 then shows the count before the battle, while
                // columns 0 to 3 show slot 1.
                const int d = s0.ships[t][5] - s1.ships[t][5];
                if (d > 0) *c = kRed;
                return num(d);
            }
            return num(s0.ships[t][5]);
        }
        default: return "";
        }
    case G_LIST: {
        // The cells stay where they are and scrolling changes which position they show. Rows past
        // the end return blank, which also wipes text left from a longer page.
        const int pos = r.scroll + row;
        if (pos >= list_count(side)) return "";
        switch (r.kind) {
        case REP_SEA:
        case REP_SUB: {
            int line = 0;
            const int sh = b.get_ship(r.page, pos, &line);
            if (sh < 0) return "";
            const int dmg = b.sh_damage(sh);
            if (d3side_in_area(side, line, 0) == 0) c->a = 128;
            // Just the three colour channels are changed, so a sunk ship of a group outside the
            // area keeps its half-transparent alpha of 128.
            if (dmg == 4) c->r = kRed.r, c->g = kRed.g, c->b = kRed.b;
            switch (col) {
            case 0: {
                const char* n = d3btl_group_name(side, line, "", "");
                return n ? n : "";
            }
            case 1: {
                const char* n = b.get_type_name(sh);
                return n ? n : "";
            }
            case 2: {
                const char* n = b.get_type_data(sh);
                return n ? n : "";
            }
            case 3: {
                const ship* p = get_ship(side, sh);
                return p ? p->name : "";
            }
            case 4: return dmg >= 0 && dmg <= 4 ? kDamage[dmg] : "";
            default: return sh == b.get_flagship() ? "*" : "";
            }
        }
        case REP_AIR: {
            const AirRow& a = r.air[size_t(pos)];
            const oad* o = b.entry(a.entry);
            const int left = o ? o->grade[a.level] : 0;
            const int cnt = b.af_count(7, a.entry, a.level);
            // Red marks a level that had planes and has none left.
            if (cnt > 0 && left == 0) *c = kRed;
            switch (col) {
            case 0: {
                const char* n = a.first ? b.get_type_data(a.entry) : nullptr;
                return n ? n : "";
            }
            case 1: {
                const char* n = a.first ? b.get_type_name(a.entry) : nullptr;
                return n ? n : "";
            }
            case 2: return o && o->ship >= 0 ? "艦載" : "基地";
            case 3: {
                const char* n = b.af_origin_name(a.entry);
                return n ? n : "";
            }
            case 4: return num(a.level + 1);
            case 5: return num(cnt);
            default: return num(left);
            }
        }
        case REP_BASE_A: {
            const int type = s0.ac_type[pos];
            if (type < 0) return "";
            const int before = s0.ac_count[pos], after = s1.ac_count[pos];
            if (before > 0 && after == 0) *c = kRed;
            // The type tables are looked up by the side that holds the base, which need not be the
            // side whose panel is drawn. The harbour list does the same.
            const int sd = st.bs ? (st.bs->get_side() & 1) : 0;
            const actype* t = get_actype(sd, type);
            switch (col) {
            case 0: {
                // The role sits in the low four bits of the flags, so they are masked before
                // comparing.
                const int role = t ? (t->flags & 15) : -1;
                return role == 0 || role == 1 ? "戦闘機" : role == 2 || role == 3 ? "爆撃機" : "";
            }
            case 1: return t ? ackind_str(t->kind()) : "";
            case 2: {
                const acdd* d = get_acdd(sd, type);
                return d ? d->name : "";
            }
            case 3: return num(before);
            case 4:
                if (before - after > 0) *c = kRed;
                return num(before - after);
            default: return num(after);
            }
        }
        case REP_BASE_H: {
            int grp = 0;
            const bs_ship_ent* e = nullptr;
            if (!harbour_ship(pos, &grp, &e)) return "";
            const int sd = st.bs ? (st.bs->get_side() & 1) : 0;
            const int dmg = ship_damage_level(sd, e->no);
            if (dmg == 4) *c = kRed;
            switch (col) {
            case 0: return "";
            case 1:
                // Ships of the fourth group get the same general word in both type columns, so
                // neither their kind nor their type is shown.
                if (grp == 3) return "潜水艦";
                { const char* n = sh_kind_name(sd, e->no); return n ? n : ""; }
            case 2:
                if (grp == 3) return "潜水艦";
                { const char* n = sh_type_name(sd, e->no); return n ? n : ""; }
            case 3: {
                const ship* p = get_ship(sd, e->no);
                return p ? p->name : "";
            }
            default: return dmg >= 0 && dmg <= 4 ? kDamage[dmg] : "";
            }
        }
        default: return "";
        }
    }
    default: return nullptr;
    }
}

void refresh(int side)
{
    if (g_r.rep[side].pnl) g_r.rep[side].pnl->broadcast(SPR_REFRESH);
}

// Shared callback of the text cells. User data 2 is the side number that d3rep_open gave to
// create_ctrls. The cell at list column 0, row 0 also owns the scroll bar: it makes it on create,
// passes its events on and deletes it on destroy.
int cell_cb(spr* s, int event)
{
    const ctrl_rec* rec = get_ctrl_rec(s);
    if (!rec) return 0;
    const int side = int(reinterpret_cast<intptr_t>(s->get_user2()));
    Rep& r = g_r.rep[side & 1];
    const bool owner = rec->user == user_of(G_LIST, 0, 0);
    // The bar is made ahead of the forwarding below, so it receives this same create event.
    if (event == SPR_CREATE && owner) r.bar = make_bar(side & 1, s);
    if (event == SPR_WHEEL && rec->user / 10000 == G_LIST) {
        if (r.bar) r.bar->move_by(r.bar->wheel_px(g_spr_input.wheel));
        // Any list cell can scroll the bar. Returning here keeps the owner cell from handing the
        // same wheel event to the bar a second time.
        return 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        Colour c;
        const char* t = cell(side, rec->user, &c);
        s->set_text(t ? t : "");
        s->set_color(c.r, c.g, c.b, c.a);
    }
    if (owner && r.bar) r.bar->ctrl_proc(s, event);
    if (event == SPR_DESTROY && owner) slider_delete(&r.bar);
    return 0;
}

// Steps through the eight frames of the waving flag, one per tick. A nation takes two lines of
// four 64-pixel frames: frame 6 of a row 1 flag is at x 64 * 2 = 128, y 64 * (1 + 2) = 192.
int flag_cb(spr* s, int event)
{
    const int side = int(reinterpret_cast<intptr_t>(s->get_user2()));
    Rep& r = g_r.rep[side & 1];
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_TICK);
    if (event == SPR_CREATE || event == SPR_TICK) {
        if (event == SPR_TICK) r.frame = (r.frame + 1) % 8;
        int row = 0;
        wave_flag(btl_get_side(side).nation, &row);
        s->set_srcrect(float(64 * (r.frame % 4)), float(64 * (r.frame / 4 + 2 * row)), 64, 64);
    }
    return 0;
}

int page_cb(spr* s, int event)
{
    const ctrl_rec* rec = get_ctrl_rec(s);
    const int side = int(reinterpret_cast<intptr_t>(s->get_user2()));
    Rep& r = g_r.rep[side & 1];
    // Button 0 stands for all groups (-1) and buttons 1 to 5 for groups 0 to 4.
    const int v = rec->user % 100 - 1;
    const btn_faces f = btn_face_cells(80, 24, v + 1);
    spr_pos16 c[3];
    // The button of the current page uses its third face in all three states, so it stays marked
    // as chosen.
    for (int i = 0; i < 3; ++i) c[i] = f.cell[r.page == v ? 2 : i];
    if (btn_push(s, event, c)) {
        // The page and the zeroed scroll must be set before remake_bar, which takes the new length
        // from list_count, and before the refresh that redraws the cells from both.
        r.page = v;
        r.scroll = 0;
        remake_bar(side & 1);
        refresh(side);
    }
    return 0;
}

// Announces each of side 0's groups that left the battle area.
void announce_departures()
{
    for (int i = 0; i < d3side_slots(0); ++i)
        if (d3side_in_area(0, i, 2) == 0) {
            const char* n = d3btl_group_name(0, i, "", "、戦線離脱！");
            if (n) {
                std::string t = n;
                msg_dlg_sel(500, t.c_str(), 1, 0);
            }
        }
}

// Decides, once per OK button, whether a landing force has to leave. It sets g_r.a and g_r.b and
// opens the retreat list; the choice itself is picked up later by poll_retreat. g_r.ok must
// already be set, as the list is attached to it.
void ok_created()
{
    se_reset();
    g_r.retreat = nullptr;
    g_r.a = g_r.b = 0;
    for (int s = 0; s < 2; ++s)
        if (btl_get_side(s).cu_role() == 2 && btl_cu_strength(s) == 0) {
            btl_get_side(s).cu_evac(-1, -1);
            return;
        }
    // The messages and retreat lists belong to camera mode 2, the same mode in which d3rep_ok
    // judges the battle.
    if (btl_w.cam_mode != 2) return;
    if (d3btl_kind(nullptr) != BTL_MM) {
        announce_departures();
        return;
    }
    const int j = btl_get_side(0).cu_judge();
    // A judgement of 0 concerns side 0 and 1 concerns side 1; both end the function. Any other
    // result leaves it to whether groups have left the area.
    if (j == 0) {
        g_r.a = btl_get_side(0).cu_role(), g_r.b = 0;
        na_msg(g_r.a == 2 ? 46 : 48, nullptr);
        g_r.retreat = btl_cu_retreat(0, g_r.ok, 0);
        return;
    }
    bool left1 = false;
    for (int i = 0; i < d3side_slots(1); ++i) left1 = left1 || d3side_in_area(1, i, 2) == 0;
    if (j == 1 || left1) {
        na_msg(45, nullptr);
        g_r.a = btl_get_side(1).cu_role(), g_r.b = 1;
        g_r.retreat = btl_cu_retreat(1, g_r.ok, 0);
        // If the judgement was not 1, side 1 was here because a group left, and side 0 is still
        // checked. When both sides left, side 0's role, number and list replace those of side 1.
        if (j == 1) return;
    }
    bool left0 = btl_get_side(0).cu_flag() != 0;
    for (int i = 0; i < d3side_slots(0); ++i) left0 = left0 || d3side_in_area(0, i, 2) == 0;
    if (left0) {
        g_r.a = btl_get_side(0).cu_role(), g_r.b = 0;
        na_msg(g_r.a == 2 ? 44 : 50, nullptr);
        g_r.retreat = btl_cu_retreat(0, g_r.ok, 0);
    }
}

int ok_cb(spr* s, int event)
{
    static constexpr btn_faces f{{{0, 144}, {96, 144}, {192, 144}}};
    switch (event) {
    case SPR_CREATE:
        g_r.ok = s;
        // Without the tick flag poll_retreat would not run and a chosen refuge would go unnoticed.
        s->set_flags(s->flags | SPR_F_TICK);
        ok_created();
        break;
    case SPR_TICK:
        poll_retreat();
        break;
    case SPR_DESTROY:
        close_retreat();
        if (g_r.ok == s) g_r.ok = nullptr;
        break;
    default: break;
    }
    if (btn_push(s, event, f.cell)) d3rep_ok();
    return 0;
}

// Callback of the full-screen sprite laid over the reports. Releasing the right button acts as OK,
// its press is swallowed, and other mouse buttons, the wheel and keys are sent on so the controls
// still work.
int forward_cb(spr* s, int event)
{
    if (event == SPR_RUP) {
        // In camera mode 2 d3rep_ok deletes this very sprite, so s must not be touched after the
        // call.
        d3rep_ok();
        return 0;
    }
    if (event == SPR_RDOWN) return 0;
    // Relies on the mouse button events being consecutive in the enum; the right button's two are
    // dealt with above.
    if ((event >= SPR_LDOWN && event <= SPR_MUP) || event == SPR_WHEEL || event == SPR_KEYDOWN || event == SPR_KEYUP)
        spr::dispatch(event, s);
    return 0;
}

ctrl_rec text_row(float x, float y, float w, float h, int font, int user, int format = 0x25)
{
    return ctrl_rec{3, STR, 0, x, y, w, h, 255, 255, 255, 255, 0, "", font, format, nullptr, cell_cb, user};
}

// Adds ROWS lines of cells. The first record is column 0, row 0, the one cell_cb treats as the
// scroll bar's owner. Heights other than 24 would no longer match the bar's length of ROWS * 24.
void add_list(std::vector<ctrl_rec>& t, float y0, const float* xs, const float* ws, int cols, int row_h = 24)
{
    for (int rr = 0; rr < ROWS; ++rr)
        for (int c = 0; c < cols; ++c)
            t.push_back(text_row(xs[c], y0 + float(row_h * rr), ws[c], float(row_h), 3, user_of(G_LIST, c, rr)));
}

// Fills r.rows with the layout of the side's kind, in panel coordinates. It must finish before
// create_ctrls gets the pointer, since a later push_back could move the records.
void build(int side)
{
    Rep& r = g_r.rep[side];
    auto& t = r.rows;
    t.clear();
    const bool lower = side == 1;
    float hx = 48, hy = 4;
    float okx = 920, oky = 353;
    switch (r.kind) {
    case REP_SEA:
    case REP_SUB: {
        if (r.kind == REP_SEA)
            for (int k = 0; k < 6; ++k)
                t.push_back(ctrl_rec{2, IMG, 0, float(8 + 80 * k), 353, 80, 24, 255, 255, 255, 255, KEY,
                                     "gra/btl/report_bot.bmp", 0, -1, nullptr, page_cb, user_of(G_PAGE, 0, k)});
        // The sixth column, the flagship mark, sits between the third and fourth: 190 + 195 = 385,
        // and 385 + 16 = 401.
        const float xs[6] = {10, 97, 190, 401, 575, 385}, ws[6] = {87, 93, 195, 174, 40, 16};
        add_list(t, 75, xs, ws, 6);
        for (int k = 0; k < 4; ++k) t.push_back(text_row(float(424 + 52 * k), 30, 52, 24, 3, user_of(G_VAL, k, 0)));
        for (int row = 0; row < (r.kind == REP_SUB ? 1 : 14); ++row)
            for (int c = 0; c < 6; ++c)
                t.push_back(text_row(float(726 + 48 * c), float(27 + 24 * row), 48, 24, 3, user_of(G_GRID, c, row)));
        break;
    }
    case REP_AIR: {
        const float xs[7] = {10, 69, 194, 264, 540, 569, 611}, ws[7] = {59, 125, 70, 276, 29, 42, 42};
        add_list(t, 76, xs, ws, 7);
        for (int k = 0; k < 4; ++k) t.push_back(text_row(float(454 + 52 * k), 28, 52, 24, 3, user_of(G_VAL, k, 0)));
        for (int row = 0; row < 14; ++row)
            for (int c = 0; c < 4; ++c)
                t.push_back(text_row(float(782 + 56 * c), float(29 + 24 * row), 56, 24, 3, user_of(G_GRID, c, row)));
        break;
    }
    case REP_LAND:
        t.push_back(ctrl_rec{2, IMG, 0, 330, 44, 0, 0, 255, 255, 255, 255, KEY, "gra/btl/report_l_2.bmp", 0, -1, nullptr,
                             nullptr, 0});
        for (int k = 0; k < 3; ++k) t.push_back(text_row(440, float(52 + 28 * k), 160, 24, 3, user_of(G_BOX, k, 0)));
        // The first four values run down the left column; 4 to 6 start again at the top in the
        // right one, so value 5 is at x 250, y 52 + 28 = 80.
        for (int k = 0; k < 7; ++k)
            t.push_back(text_row(float(k < 4 ? 130 : 250), float(52 + 28 * (k % 4)), 80, 24, 3, user_of(G_VAL, k, 0)));
        okx = 520, oky = 150;
        break;
    case REP_BASE_A: {
        hx = 52, hy = 12;
        const float xs[6] = {10, 69, 194, 384, 440, 496}, ws[6] = {59, 125, 190, 56, 56, 56};
        add_list(t, 78, xs, ws, 6);
        // The total row is placed by hand at 337, as the 24-pixel step would put it at 23 + 312 =
        // 335.
        for (int row = 0; row < 14; ++row)
            for (int c = 0; c < 3; ++c)
                t.push_back(text_row(float(688 + 56 * c), row == 13 ? 337.0f : float(23 + 24 * row), 56, 24, 3,
                                     user_of(G_GRID, c, row)));
        t.push_back(text_row(920, 25, 60, 24, 3, user_of(G_VAL, 0, 0)));
        t.push_back(text_row(920, 49, 60, 24, 3, user_of(G_VAL, 1, 0)));
        t.push_back(text_row(920, 96, 60, 24, 3, user_of(G_VAL, 2, 0)));
        t.push_back(text_row(465, 25, 50, 24, 3, user_of(G_VAL, 3, 0)));
        t.push_back(text_row(515, 25, 50, 24, 3, user_of(G_VAL, 4, 0)));
        okx = 480, oky = 353;
        break;
    }
    case REP_BASE_H: {
        hx = 52, hy = 16;
        t.push_back(text_row(575, 27, 56, 24, 3, user_of(G_VAL, 0, 0)));
        const float xs[5] = {10, 97, 190, 380, 575}, ws[5] = {87, 93, 190, 195, 40};
        add_list(t, 85, xs, ws, 5);
        // Rows here are 22 high to fit fifteen; the last is set at 340 where the step would give
        // 337.
        for (int row = 0; row < 15; ++row)
            for (int c = 0; c < 6; ++c)
                t.push_back(text_row(float(726 + 48 * c), row == 14 ? 340.0f : float(29 + 22 * row), 48, 22, 3,
                                     user_of(G_GRID, c, row)));
        okx = 520, oky = 353;
        break;
    }
    case REP_BASE_D:
        hx = 52, hy = 16;
        t.push_back(text_row(193, 65, 224, 24, 4, user_of(G_VAL, 0, 0)));
        t.push_back(text_row(193, 89, 224, 24, 4, user_of(G_VAL, 1, 0)));
        okx = 164, oky = 118;
        break;
    case REP_BASE_F:
        hx = 52, hy = 16;
        for (int k = 0; k < 4; ++k) t.push_back(text_row(193, float(65 + 24 * k), 224, 24, 4, user_of(G_VAL, k, 0)));
        okx = 164, oky = 166;
        break;
    case REP_BASE_FA:
        hx = 52, hy = 16;
        for (int k = 0; k < 3; ++k) t.push_back(text_row(193, float(65 + 24 * k), 224, 24, 4, user_of(G_VAL, k, 0)));
        okx = 164, oky = 142;
        break;
    default: break;
    }
    t.push_back(ctrl_rec{4, STR, 0, hx, hy, 400, 32, 255, 255, 255, 255, 0, "", 5, 0x24, nullptr, cell_cb,
                         user_of(G_HEAD, 0, 0)});
    int frow = 0;
    // Just the bitmap name is needed here; flag_cb asks wave_flag again for the row when the
    // sprite is created.
    t.push_back(ctrl_rec{4, IMG, 0, hx - 40, hy, 32, 32, 255, 255, 255, 255, KEY, wave_flag(btl_get_side(side).nation, &frow),
                         0, -1, nullptr, flag_cb, user_of(G_FLAGICON, 0, 0)});
    // One OK button serves both reports, on side 1's panel. It is built last, so side 0's panel
    // already exists when ok_created runs.
    if (lower)
        t.push_back(ctrl_rec{5, IMG, 0, okx, oky, 96, 24, 255, 255, 255, 255, KEY, "gra/btl/report_bot.bmp", 0, -1, nullptr,
                             ok_cb, user_of(G_OK, 0, 0)});
    // The empty record ends the table for create_ctrls, which is given no count; d3rep_cell skips
    // it by its zero order.
    t.push_back(ctrl_rec{});
}

const char* bitmap_of(int kind)
{
    switch (kind) {
    case REP_SEA: return "gra/btl/report.bmp";
    case REP_SUB: return "gra/btl/report_s.bmp";
    case REP_AIR: return "gra/btl/report_a.bmp";
    case REP_LAND: return "gra/btl/report_l.bmp";
    case REP_BASE_A: return "gra/btl/report_b_a.bmp";
    case REP_BASE_H: return "gra/btl/report_b_h.bmp";
    case REP_BASE_D: return "gra/btl/report_b_d.bmp";
    case REP_BASE_F: return "gra/btl/report_b_f.bmp";
    default: return "gra/btl/report_b_fa.bmp";
    }
}

}  // namespace

// A base's report depends on which part was attacked; -1 and unlisted targets give the airfield
// report. Units without a case of their own get the ship report.
int d3rep_kind_of(int side)
{
    switch (unit_of(side)) {
    case BU_SUB: return REP_SUB;
    case BU_FORM: return REP_AIR;
    case BU_LAND: return REP_LAND;
    case BU_BASE:
        switch (d3btl_base_target()) {
        case 3: return REP_BASE_H;
        case 1: return REP_BASE_D;
        case 2: return REP_BASE_F;
        case 0: return REP_BASE_FA;
        default: return REP_BASE_A;
        }
    default: return REP_SEA;
    }
}

void d3rep_place(int side, int* x, int* y)
{
    const int k = d3rep_kind_of(side);
    if (k == REP_LAND) {
        *x = 196, *y = side == 0 ? 200 : 384;
        return;
    }
    const int kd = d3btl_kind(nullptr);
    if (k == REP_BASE_D || k == REP_BASE_F || k == REP_BASE_FA) {
        int shift = 0;
        if (kd == BTL_BA || kd == BTL_BS) shift = -92;
        if (kd == BTL_AB || kd == BTL_SB) shift = 92;
        *x = 300, *y = shift + (side == 0 ? 184 : 384);
        return;
    }
    *x = 0, *y = offset_of(side);
}

// Needs the battle's sides to be ready and does nothing before that. A side that already has a
// panel is left as it is, so calling again does not reset its page or scroll.
void d3rep_open()
{
    if (!d3side_ready()) return;
    for (int side = 0; side < 2; ++side) {
        Rep& r = g_r.rep[side];
        if (r.pnl) continue;
        r.kind = d3rep_kind_of(side);
        r.page = -1;
        r.scroll = 0;
        r.frame = 0;
        // Has to come before create_ctrls, because the cells' create events already read r.air for
        // their text and for the bar's length.
        if (r.kind == REP_AIR) build_air(side);
        int x = 0, y = 0;
        d3rep_place(side, &x, &y);
        const bool small = r.kind == REP_LAND;
        r.pnl = new panel(110, x, y, small ? 632 : 1024, small ? 184 : 768);
        r.pnl->set_bg(bitmap_of(r.kind), KEY, 255, nullptr, nullptr, nullptr);
        build(side);
        r.pnl->create_ctrls(r.rows.data(), nullptr, reinterpret_cast<void*>(intptr_t(side)));
    }
    if (!g_r.forward) {
        g_r.forward = spr::spr_img(120, nullptr, 0, 0, 0, 1024, 768);
        g_r.forward->set_text("[report forward]");
        g_r.forward->set_flags(g_r.forward->flags | SPR_F_NOHOVER);
        g_r.forward->set_callback(forward_cb, nullptr, nullptr);
    }
    g_r.open = true;
}

// The rows and air lines are cleared after the panel is gone, as the destroy events still go
// through the cell callbacks. Those events normally delete the bar already; the call here covers
// one that is left.
void d3rep_close()
{
    spr_delete(&g_r.forward);
    for (Rep& r : g_r.rep) {
        // The OK button's destroy event closes the retreat list.
        panel_delete(&r.pnl);
        slider_delete(&r.bar);
        r.rows.clear();
        r.air.clear();
    }
    g_r.open = false;
}

void d3rep_forget() { d3rep_close(); }
bool d3rep_shown() { return g_r.rep[0].pnl || g_r.rep[1].pnl; }
spr* d3rep_ok_button() { return g_r.ok; }
bfsel* d3rep_retreat_list() { return g_r.retreat; }

// In camera mode 2 the battle is judged with the role and side gathered so far, and goes on to
// mode 3 if it is over or back to 0 if not. In mode 0 the order display opens instead. The else
// matters: a change from 2 to 0 must not open the orders in the same press.
void d3rep_ok()
{
    if (btl_w.cam_mode == 2) {
        const bool over = d3btl_judge(g_r.a, g_r.b);
        btl_cam_set_mode(over ? 3 : 0);
        spr_delete(&g_r.forward);
        d3hud_mark_targets_unset();
    } else if (btl_w.cam_mode == 0) {
        d3hud_order_open();
    }
    btl_cam_set_flag(0);
}

// Returns the same text the cell shows, without its colour. Numbers are in the shared buffer, so
// copy them before asking for another cell.
const char* d3rep_cell_text(int side, int user)
{
    Colour c;
    return cell(side & 1, user, &c);
}

// Searches the side's records for the user number; nullptr when this report kind has no such cell
// or the report is closed.
spr* d3rep_cell(int side, int user)
{
    for (const ctrl_rec& r : g_r.rep[side & 1].rows)
        if (r.order && r.user == user) return r.sprite;
    return nullptr;
}

const char* d3rep_weather_name(int w) { return w >= 0 && w < 9 ? kWeather[w] : ""; }
