/*
 * Keeps running loss counters for the two sides and, separately, counts what each side still has
 * by scanning the live unit tables. The adders and readers turn a category and sub-index into one
 * flat index into the loss_data blocks, while the count_ functions hold no state and rescan on
 * each call. The statistics window joins the two: build_rows packs what a cell shows into its user
 * value, and warstat_cell_text unpacks it and asks the readers or the tallies. warstat_open runs
 * the window modally, and the close button ends that run through g_ws_done.
 */
#include "map/warstat.h"

#include "data/accessors.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "engine/main_wnd.h"
#include "map/map_view.h"
#include "turn/turn.h"
#include "ui/panel.h"

#include <cstdio>
#include <vector>

namespace {

// Treats the block as a flat array of int32_t, so loss_blk must stay 38 such counters without
// gaps, in the order of the LOSS_ constants. The index is not checked here; the callers limit it.
int32_t* counter(loss_blk& b, int index) { return reinterpret_cast<int32_t*>(&b) + index; }

void add(int army, int index, int amount)
{
    // Month and total move together, so a loss is entered once. An army that is neither friend nor
    // enemy is counted nowhere.
    if (isfriend(army)) {
        *counter(loss_data.player_month, index) += amount;
        *counter(loss_data.player_total, index) += amount;
    } else if (isenemy(army)) {
        *counter(loss_data.enemy_month, index) += amount;
        *counter(loss_data.enemy_total, index) += amount;
    }
}

int get(int who, int period, int index)
{
    if (period != 0 && period != 1) return -1;
    loss_blk* blk[2][2] = {{&loss_data.player_month, &loss_data.player_total},
                           {&loss_data.enemy_month, &loss_data.enemy_total}};
    return *counter(*blk[who != 0 ? 1 : 0][period], index);
}

// The side a tally is for, taken as an army in the alliance predicates.
int side_of(int who)
{
    const int player = gm ? gm->h.side : 0;
    // Sides are 0 and 1, so the other one is 1 - player; without a game record the player is taken
    // as side 0.
    return who == 0 ? player : 1 - player;
}

// Nation of a ship's class (display record), -1 unknown.
int class_nation(int side, const ship& sh)
{
    // Submarine class numbers index their own table, so the kind has to be tested before the
    // lookup. side is the table half that holds the ship, which need not be the side being
    // tallied.
    const scdd* d = sh.kind() == SK_SUB ? get_sbcdd(side, sh.clas_no()) : get_scdd(side, sh.clas_no());
    return d ? d->nation : -1;
}

// A non-submarine ship whose class nation is not an enemy of the side.
bool friendly_surface_ship(int side, const ship& sh, int sw)
{
    if (sh.is_free() || sh.kind() == SK_SUB) return false;
    const int nation = class_nation(side, sh);
    // The class nation decides, not the table half the ship sits in. Not being an enemy is enough,
    // so a nation that is neither friend nor enemy is included; for_friendly_bases is stricter and
    // asks for isfriend.
    return nation >= 0 && !isenemy(nation, sw);
}

// The counted aircraft types: defined, role bits not all set, of the kind.
bool ac_of_kind(int side, int type, int kind)
{
    const actype* t = get_actype(side, type);
    return t && (t->flags & 1) && t->role() != 7 && t->kind() == kind;
}

// Unlike ac_of_kind this does not test the defined bit. The bomber value is compared with the role
// directly: 0 fighter, 1 bomber.
bool ac_of_role(int side, int type, int bomber)
{
    const actype* t = get_actype(side, type);
    return t && t->role() == bomber;
}

int load_sum(const ac_load& l)
{
    int n = 0;
    for (int16_t v : l.num) n += v;
    return n;
}

int loads_of_kind(int side, const ac_load* loads, int kind)
{
    int n = 0;
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (loads[i].type != -1 && ac_of_kind(side, loads[i].type, kind)) n += load_sum(loads[i]);
    return n;
}

int loads_of_role(int side, const ac_load* loads, int bomber)
{
    int n = 0;
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (loads[i].type != -1 && ac_of_role(side, loads[i].type, bomber)) n += load_sum(loads[i]);
    return n;
}

int units_of_kind(int side, const oad* units, int count, int kind)
{
    int n = 0;
    // The pointer is tested in the loop condition, so a null list counts as empty whatever count
    // says.
    for (int i = 0; units && i < count; ++i)
        if (units[i].type != -1 && ac_of_kind(side, units[i].type, kind)) n += units[i].num;
    return n;
}

int units_crew(int side, const oad* units, int count, int bomber, int grade)
{
    int n = 0;
    for (int i = 0; units && i < count; ++i)
        if (units[i].type != -1 && ac_of_role(side, units[i].type, bomber)) n += units[i].grade[grade];
    return n;
}

// Bases on the map friendly to the side, each in the pass of its own side only.
template <class F>
void for_friendly_bases(int pass, int sw, F f)
{
    if (!gm) return;
    for (int i = 0; i < BS_N; ++i) {
        const base& b = gm->bs[i];
        // gm->bs is one array for both sides, while the tallies run one pass per side. Without the
        // side test a friendly base would be counted in both passes, and its type numbers looked
        // up in the other side's table.
        if (!b.is_valid() || b.get_side() != pass || !isfriend(b.army, sw)) continue;
        f(i, b);
    }
}

}  // namespace

void loss_add_ship(int army, int type, int amount)
{
    // The bound keeps a bad type out of the neighbouring group: type 14 would land on LOSS_AC, the
    // first aircraft counter.
    if (type >= 0 && type <= 13) add(army, LOSS_SHIP + type, amount);
}
void loss_add_ac(int army, int kind, int amount)
{
    if (kind >= 0 && kind <= 12) add(army, LOSS_AC + kind, amount);
}
void loss_add_crew_ftr(int army, int grade, int amount)
{
    if (grade >= 0 && grade <= 3) add(army, LOSS_CREW_FTR + grade, amount);
}
void loss_add_crew_bmr(int army, int grade, int amount)
{
    if (grade >= 0 && grade <= 3) add(army, LOSS_CREW_BMR + grade, amount);
}
void loss_add_combat_unit(int army, int amount) { add(army, LOSS_COMBAT, amount); }
void loss_add_maint_unit(int army, int amount) { add(army, LOSS_MAINT, amount); }
void loss_add_works_unit(int army, int amount) { add(army, LOSS_WORKS, amount); }

int loss_get_ship(int who, int period, int type)
{
    return type >= 0 && type <= 13 ? get(who, period, LOSS_SHIP + type) : -1;
}
int loss_get_ac(int who, int period, int kind)
{
    return kind >= 0 && kind <= 12 ? get(who, period, LOSS_AC + kind) : -1;
}
int loss_get_crew_ftr(int who, int period, int grade)
{
    return grade >= 0 && grade <= 3 ? get(who, period, LOSS_CREW_FTR + grade) : -1;
}
int loss_get_crew_bmr(int who, int period, int grade)
{
    return grade >= 0 && grade <= 3 ? get(who, period, LOSS_CREW_BMR + grade) : -1;
}
int loss_get_combat_unit(int who, int period) { return get(who, period, LOSS_COMBAT); }
int loss_get_maint_unit(int who, int period) { return get(who, period, LOSS_MAINT); }
int loss_get_works_unit(int who, int period) { return get(who, period, LOSS_WORKS); }

int count_ships(int who, int type)
{
    const int sw = side_of(who);
    int n = 0;
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < SHIP_N; ++i) {
            const ship& sh = ship_data[s][i];
            if (sh.is_free() || sh.state() >= SS_SUNK) continue;
            if (sh.kind() == SK_SUB) {
                // Submarines are matched by ship kind alone, without a class lookup, so 13 is
                // theirs; the test below keeps a surface class of type 13 out of that count.
                if (type != 13) continue;
            } else {
                const shipclas* c = get_shipclas(s, sh.clas_no());
                if (type == 13 || !c || c->type() != type) continue;
            }
            const int nation = class_nation(s, sh);
            if (nation >= 0 && !isenemy(nation, sw)) ++n;
        }
    }
    return n;
}

// Adds up four places: base stocks with their search slots, ship loads, task force search slots
// and air forces. s goes along with each list because an aircraft type number is looked up in the
// table of its side.
int count_ac(int who, int kind)
{
    const int sw = side_of(who);
    int n = 0;
    for (int s = 0; s < 2; ++s) {
        for_friendly_bases(s, sw, [&](int i, const base& b) {
            n += loads_of_kind(s, b.ac, kind);
            for (int k = 0; k < SRCH_SLOT_N; ++k) n += units_of_kind(s, bs_srch_oad[i][k], b.srch[k].oad_num, kind);
        });
        for (int i = 0; i < SHIP_N; ++i) {
            const ship& sh = ship_data[s][i];
            if (sh.state() < SS_SUNK && friendly_surface_ship(s, sh, sw)) n += loads_of_kind(s, sh.ac, kind);
        }
        for (int t = 0; t < TF_N; ++t) {
            if (!tf_data[s][t].use || !aytf_isfriend(s, t, sw)) continue;
            for (int k = 0; k < SRCH_SLOT_N; ++k)
                n += units_of_kind(s, tf_srch_oad[s][t][k], tf_data[s][t].srch[k].oad_num, kind);
        }
        for (int a = 0; a < AF_N; ++a) {
            if (!af_data[s][a].use || !ayaf_isfriend(s, a, sw)) continue;
            n += units_of_kind(s, af_oad[s][a], af_data[s][a].oad_num, kind);
        }
    }
    return n;
}

int count_crew(int who, int bomber, int grade)
{
    if (grade < 0 || grade > 3 || (bomber != 0 && bomber != 1)) return 0;
    const int sw = side_of(who);
    // The crew array of an air force holds the four fighter grades, then the four bomber grades:
    // bomber grade 2 is slot 6. Bases keep two arrays instead, indexed by grade.
    const int slot = 4 * bomber + grade;
    int n = 0;
    for (int s = 0; s < 2; ++s) {
        for_friendly_bases(s, sw, [&](int i, const base& b) {
            n += bomber ? b.bcrew[grade] : b.fcrew[grade];
            for (int k = 0; k < SRCH_SLOT_N; ++k)
                n += units_crew(s, bs_srch_oad[i][k], b.srch[k].oad_num, bomber, grade);
        });
        for (int i = 0; i < SHIP_N; ++i) {
            const ship& sh = ship_data[s][i];
            if (sh.state() < SS_SUNK || !friendly_surface_ship(s, sh, sw)) continue;
            n += sh.crew[slot];
            if (grade == 3) n += loads_of_role(s, sh.ac, bomber);
        }
        for (int t = 0; t < TF_N; ++t) {
            if (!tf_data[s][t].use || !aytf_isfriend(s, t, sw)) continue;
            for (int k = 0; k < SRCH_SLOT_N; ++k)
                n += units_crew(s, tf_srch_oad[s][t][k], tf_data[s][t].srch[k].oad_num, bomber, grade);
        }
        for (int a = 0; a < AF_N; ++a) {
            const af& f = af_data[s][a];
            if (!f.use || !ayaf_isfriend(s, a, sw)) continue;
            n += units_crew(s, af_oad[s][a], f.oad_num, bomber, grade) + f.crew[slot];
        }
    }
    return n;
}

int count_units(int who, int kind)
{
    if (kind < 10 || kind > 12) return 0;
    const int sw = side_of(who);
    int n = 0;
    for (int s = 0; s < 2; ++s) {
        for_friendly_bases(s, sw, [&](int, const base& b) {
            n += kind == 10 ? b.combat : kind == 11 ? b.constr : b.maint;
        });
        for (int i = 0; i < SHIP_N; ++i) {
            const ship& sh = ship_data[s][i];
            if (sh.state() < SS_SUNK || !friendly_surface_ship(s, sh, sw)) continue;
            if (sh.cargo0_kind() == kind) n += sh.cargo0;
        }
    }
    return n;
}

// ---- the statistics screen

namespace {

panel* g_ws = nullptr;
int g_ws_done = 0;
std::vector<ctrl_rec> g_ws_rows;

constexpr uint32_t WS_KEY = 0xFFFF00FFu;

int ws_cell_proc(spr* s, int event)
{
    // Filled on creation only, so the figures are those at opening and a refresh event does not
    // recount them.
    if (event != SPR_CREATE) return 0;
    const ctrl_rec* r = get_ctrl_rec(s);
    char text[32];
    warstat_cell_text(r->fill, r->user, text, sizeof text);
    s->set_text(text);
    return 0;
}

int ws_close_proc(spr* s, int event)
{
    static const btn_faces faces = btn_face_cells(96, 24, 0);
    if (btn_push(s, event, faces.cell) != 1) return 0;
    // Undoes the map_show(0) of warstat_open. The done flag is a file variable, so it can still be
    // set after the panel is gone.
    map_show(1);
    wait_redraw(0);
    panel_delete(&g_ws);
    g_ws_done = 1;
    return 0;
}

void add_cell(int block, int user, float x, float y, float w)
{
    // fill carries the block; cells are text, so it draws nothing else.
    g_ws_rows.push_back(ctrl_rec{2, STR, block, x, y, w, 20, 0, 0, 0, 255, 0, "", 2, -1, nullptr, ws_cell_proc, user});
}

void build_rows()
{
    g_ws_rows.clear();
    // user is the sub-index times 16 plus the column. Columns 0-2 belong to the player's side and
    // 3-5 to the enemy: ship type 1 in column 4 gives 20.
    for (int r = 0; r < 14; ++r)
        for (int n = 0; n < 6; ++n) add_cell(0, warstat_ship_rows[r] * 16 + n, float(120 + 64 * n), float(96 + 26 * r), 60);
    for (int r = 0; r < 13; ++r)
        for (int n = 0; n < 6; ++n) add_cell(1, warstat_ac_rows[r] * 16 + n, float(624 + 64 * n), float(96 + 26 * r), 60);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c) {
            const int who = c / 2, lost = c % 2;
            // Bits 0-1 hold the grade, bit 3 bomber, bit 4 lost, bit 5 the side. Row 6, column 3
            // gives 2 + 8 + 16 + 32 = 58: bomber grade 2, lost, enemy.
            add_cell(2, r % 4 + 8 * (r / 4) + 16 * lost + 32 * who, float(120 + 80 * c), float(496 + 22 * r), 76);
        }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const int who = c / 2, lost = c % 2;
            // Here the low four bits are the goods kind: row 1, column 2 gives 11 + 32 = 43, the
            // construction units tallied for the enemy.
            add_cell(3, 10 + r + 16 * lost + 32 * who, float(624 + 80 * c), float(496 + 22 * r), 76);
        }
    g_ws_rows.push_back(ctrl_rec{2, IMG, 0, 464, 684, 96, 24, 255, 255, 255, 255, 0, "gra/btn/close_bot01.bmp", 0, 0,
                                 nullptr, ws_close_proc, 0});
    g_ws_rows.push_back(ctrl_rec{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0});
}

int unit_loss(int who, int kind)
{
    switch (kind) {
    case 10: return loss_get_combat_unit(who, 1);
    case 11: return loss_get_works_unit(who, 1);
    case 12: return loss_get_maint_unit(who, 1);
    default: return -1;
    }
}

}  // namespace

const int warstat_ship_rows[14] = {1, 2, 3, 0, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13};
const int warstat_ac_rows[13] = {2, 0, 1, 12, 5, 3, 4, 7, 6, 8, 9, 10, 11};

void warstat_cell_text(int block, int user, char* out, int size)
{
    long v = 0;
    if (block == 0 || block == 1) {
        const int what = user / 16, n = user % 16;
        const int who = n / 3, col = n % 3;
        const long lost = block == 0 ? loss_get_ship(who, 1, what) : loss_get_ac(who, 1, what);
        const long have = block == 0 ? count_ships(who, what) : count_ac(who, what);
        // Columns are the sum, the tally and the total loss: 3 lost and 10 existing show 13, 10
        // and 3.
        v = col == 0 ? lost + have : col == 1 ? have : lost;
    } else {
        const int lost = user >> 4 & 1, who = user >> 5 & 1;
        if (block == 2) {
            const int grade = user & 3, bomber = user >> 3 & 1;
            if (lost) {
                v = bomber ? loss_get_crew_bmr(who, 1, grade) : loss_get_crew_ftr(who, 1, grade);
            } else if (gm && gm->h.option[OPT_CREW] == 0) {
                std::snprintf(out, size_t(size), "-----");
                return;
            } else {
                v = count_crew(who, bomber, grade);
            }
        } else {
            const int kind = user & 15;
            v = lost ? unit_loss(who, kind) : count_units(who, kind);
        }
    }
    std::snprintf(out, size_t(size), "%ld", v);
}

panel* warstat_panel() { return g_ws; }

void warstat_open(int priority)
{
    if (g_ws) return;
    map_show(0);
    const ScreenLayout& l = screen_layout();
    g_ws = new panel(priority, (l.width - WARSTAT_W) / 2, (l.height - WARSTAT_H) / 2, WARSTAT_W, WARSTAT_H);
    g_ws->set_bg("gra/main/jyo/Jyo_senson.bmp", WS_KEY, 255, cb_panel_drag, g_ws, nullptr);
    // The table must be complete before data() is taken, as a later push_back could move the
    // records.
    build_rows();
    g_ws->create_ctrls(g_ws_rows.data(), nullptr, g_ws);
    // Cleared before the modal run, since it is still 1 from the last time the window was closed.
    g_ws_done = 0;
    panel_run_modal(&g_ws, &g_ws_done);
}
