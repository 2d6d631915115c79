/*
 * Answers questions about weather, contacts, positions, cargo and parked aircraft for the
 * operations, and applies two kinds of loss. Most queries look up a record by number and return a
 * neutral value, 0 or -1, when it is missing. The weather queries all end in weather_at, which
 * reads the same cell bits that the new turn writes. The two functions at the end change state:
 * tf_damage_step wears down and sinks ships, and bs_unit_loss removes one unit from a base.
 */
#include "turn/op_query.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "battle/btl_hit.h"
#include "data/accessors.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "data/geom.h"
#include "battle/btl.h"
#include "data/ac_loads.h"
#include "map/warstat.h"
#include "data/d_loss.h"

namespace {

constexpr int k_weather_option = 9;
constexpr int k_cell = 2000;
constexpr int k_cells_x = 16;
constexpr int k_cells_y = 6;

bool weather_on() { return gm && gm->h.option[k_weather_option] == 1; }

bool tf_at_sea(const tf* t) { return t && t->use && t->port == -1; }
bool sf_at_sea(const sf* f) { return f && f->use && f->port == -1; }

// The position must match exactly. If two valid bases share a point, the lower number is returned.
int base_at(int x, int y)
{
    if (!gm) return -1;
    for (int b = 0; b < BS_N; ++b) {
        const base& r = gm->bs[b];
        if (r.is_valid() && r.x == x && r.y == y) return b;
    }
    return -1;
}

}  // namespace

int weather_at(int x, int y)
{
    if (!weather_on()) return 0;
    // Positions off the weather map take the nearest cell.
    const int cx = std::clamp(x / k_cell, 0, k_cells_x - 1);
    // Cells are 2000 units wide and stored row by row: position (5000, 3000) is column 2, row 1,
    // so index 1 * 16 + 2 = 18.
    const int cy = std::clamp(y / k_cell, 0, k_cells_y - 1);
    return (static_cast<uint16_t>(gm->weat_map[cy * k_cells_x + cx]) >> 3) & 0xFF;
}

int get_tf_weather(int side, int tf_no)
{
    const tf* t = get_tf(side, tf_no);
    return t ? weather_at(t->x, t->y) : 0;
}

int get_sf_weather(int side, int sf_no)
{
    const sf* f = get_sf(side, sf_no);
    return f ? weather_at(f->x, f->y) : 0;
}

int get_bs_weather(int bs_no)
{
    const base* b = get_bs(bs_no);
    return b ? weather_at(b->x, b->y) : 0;
}

// The result is the lowest crew grade that can fly in the weather, or -1 when none can. With the
// weather option off it is 0 for any code.
int get_weather_skill(int code)
{
    static const int k_skill[10] = {0, 2, -1, 1, -1, 3, -1, -1, 1, -1};
    if (!weather_on()) return 0;
    return code >= 0 && code < 10 ? k_skill[code] : -1;
}

// An unknown fleet also gives 1, because its weather reads as 0.
int tf_air_weather_ok(int side, int tf_no)
{
    if (!weather_on()) return 1;
    const int w = get_tf_weather(side, tf_no);
    return w == 0 || w == 1 || w == 3 || w == 5;
}

// Returns the first enemy fleet by number within contact distance, not the nearest. The weather
// must allow flying at both fleets.
int tf_near_tf(int tf_no, int side)
{
    const tf* t = get_tf(side, tf_no);
    if (!tf_at_sea(t) || !tf_air_weather_ok(side, tf_no)) return -1;
    const int other = 1 - side;
    const int army = aytf(side, tf_no);
    for (int i = 0; i < TF_N; ++i) {
        const tf* e = get_tf(other, i);
        if (!tf_at_sea(e) || !aytf_isenemy(other, i, army) || !tf_air_weather_ok(other, i)) continue;
        if (calc_dist(t->x, t->y, e->x, e->y) < CONTACT_DIST) return i;
    }
    return -1;
}

int sf_near_tf(int sf_no, int side)
{
    const sf* f = get_sf(side, sf_no);
    if (!sf_at_sea(f)) return -1;
    const int other = 1 - side;
    const int army = aysf(side, sf_no);
    for (int i = 0; i < TF_N; ++i) {
        const tf* e = get_tf(other, i);
        // Fleets already marked as in contact with this submarine fleet are passed over, so a
        // repeated call can find another one. Weather plays no part here.
        if (!tf_at_sea(e) || e->sf_contact[sf_no] != 0 || !aytf_isenemy(other, i, army)) continue;
        if (calc_dist(f->x, f->y, e->x, e->y) < CONTACT_DIST) return i;
    }
    return -1;
}

int tf_at_bs(int tf_no, int side)
{
    const tf* t = get_tf(side, tf_no);
    return t ? base_at(t->x, t->y) : -1;
}

int sf_at_bs(int sf_no, int side)
{
    const sf* f = get_sf(side, sf_no);
    return f ? base_at(f->x, f->y) : -1;
}

int get_tf_cargo(int tf_no, int kind, int side)
{
    const tf* t = get_tf(side, tf_no);
    if (!t) return 0;
    int sum = 0;
    each_chained_ship(side, t->div, TF_DIV_N, [&](int, const ship* sh) {
        if (sh->cargo0_kind() == kind) sum += sh->cargo0;
    });
    return sum;
}

int get_sh_ac_num(int n, int side)
{
    const ship* sh = get_ship(side, n);
    return sh ? ac_loads_num(sh->ac) : 0;
}

int bs_ac_find(int bs_no, int type)
{
    const base* b = get_bs(bs_no);
    if (!b) return -1;
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (b->ac[i].type == type) return i;
    return -1;
}

int bs_ac_free_slot(int bs_no)
{
    base* b = get_bs(bs_no);
    if (!b) return -1;
    // Packing comes before the search and can move entries, so look up slot indexes obtained
    // earlier again after this call.
    bs_ac_loads_pack(bs_no);
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (b->ac[i].type == -1) return i;
    return -1;
}

int bs_ac_slot_cnt(int bs_no)
{
    const base* b = get_bs(bs_no);
    if (!b) return 0;
    int n = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) n += b->ac[i].type != -1;
    return n;
}

int ac_slot_sum(int side, int kind, const ac_load* slots)
{
    if (!slots) return 0;
    int sum = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (slots[i].type == -1) continue;
        const actype* a = get_actype(side, slots[i].type);
        if (!a || a->kind() != kind) continue;
        for (int c = 0; c < 7; ++c) sum += slots[i].num[c];
    }
    return sum;
}

int ship_doc_cnt(const ship_doc* doc)
{
    if (!doc) return 0;
    int n = 0;
    for (int i = 0; i < 8; ++i) n += doc->ship[i] >= 0;
    return n;
}

int oad_list_crew_level(const srch_slot* rec, const oad* entries)
{
    if (!rec) return -1;
    if (rec->state == -1) return -1;
    // Starts at the top grade and drops to the lowest grade that has crews; a list without crews
    // therefore gives 3.
    int level = 3;
    for (int i = 0; entries && i < rec->oad_num; ++i) {
        const oad& e = entries[i];
        if (e.type == -1) continue;
        for (int g = 0; g < 4; ++g)
            if (e.grade[g] > 0 && g < level) level = g;
    }
    return level;
}

int get_bs_cu_power(int bs_no)
{
    const base* b = get_bs(bs_no);
    if (!b) return 0;
    return b->combat * 10 * get_tec_rate(1, get_bs_side(bs_no)) / 10;
}

void tf_damage_step(int tf_no, int side)
{
    tf* t = get_tf(side, tf_no);
    if (!t) return;
    for (int d = 0; d < TF_DIV_N; ++d) {
        int s = t->div[d];
        // The count limit ends the walk even if the chain loops back on itself.
        for (int k = 0; s != -1 && k < SHIP_N; ++k) {
            ship* sh = get_ship(side, s);
            const j_list* j = get_j_list(side, s);
            if (!sh || !j) break;
            // The successor is read first because sinking the ship may change its links.
            const int next = j->next;
            sh->step = static_cast<int16_t>(sh->step - 1);
            const int size = class_size(side, sh);
            // A class without a size gives no ratio; the ship keeps its state.
            if (size > 0) {
                // What remains of the ship in thousandths of its size. With size 20, a step of 17
                // gives 850 (light), 14 gives 700 (medium), 12 gives 600 (heavy) and 9 gives 450
                // (sunk). An SK_MC ship already sinks at 850. From 875 up the state is left alone.
                const int r = sh->step * 1000 / size;
                if ((sh->kind() == SK_MC && r < 875) || r < 500) {
                    if (side == 0) {
                        char text[96];
                        std::snprintf(text, sizeof text, "%sは沈没しました。", sh->name);
                        msg_ok(text);
                    }
                    tf_ship_sunk(tf_no, s, side);
                    // Once the force has ended, its remaining divisions must not be walked.
                    if (!t->use) return;
                } else if (r <= 624) {
                    sh->set_state(SS_HEAVY);
                } else if (r < 750) {
                    sh->set_state(SS_MEDIUM);
                } else if (r < 875) {
                    sh->set_state(SS_LIGHT);
                }
            }
            s = next;
        }
    }
}

void bs_unit_loss(int bs_no)
{
    base* b = get_bs(bs_no);
    if (!b) return;
    const int u = b->combat, kk = b->constr, m = b->maint;
    // e and d are limits on one roll from 0 to 99: below e a combat unit goes, from e up to d a
    // construction unit, and above that a maintenance unit. With combat units present and at least
    // two of both others, the limits 80 and 90 give shares of 80, 10 and 10 per cent.
    int e = 0, d = 0;
    if (u > 0) {
        if (kk >= 2) {
            e = m >= 2 ? 80 : 90;
            d = m >= 2 ? 90 : 100;
        } else {
            e = m >= 2 ? 90 : 100;
        }
    } else if (kk >= 2) {
        d = m >= 2 ? 50 : 100;
    }
    const int f = rnd(100);
    const int army = aybs(bs_no);
    if (f < e && u > 0) {
        --b->combat;
        // Each removal is also booked as a loss of the army holding the base.
        loss_add_combat_unit(army, 1);
    } else if (f < d && kk > 1) {
        --b->constr;
        loss_add_works_unit(army, 1);
    } else if (m > 1) {
        --b->maint;
        loss_add_maint_unit(army, 1);
    }
}
