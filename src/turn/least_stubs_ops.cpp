// Least forms of services that other parts of the game own; a merge with the real ones drops this file.
#include "turn/least_stubs_ops.h"

#include <climits>
#include <cstring>
#include <deque>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "turn/op_query.h"

namespace {

std::vector<least_battle> g_battles;

void sink_common(ship* sh) { sh->set_state(SS_SUNK); }




}  // namespace

void tf_ship_sunk(int tf_no, int n, int side)
{
    tf* t = get_tf(side, tf_no);
    ship* sh = get_ship(side, n);
    if (!t || !sh) return;
    sink_common(sh);
    const int d = tf_find_div(side, tf_no, n);
    if (d >= 0) list_renum(side, &t->div[d]);
    t->sh_num = static_cast<int16_t>(tf_ship_num(side, tf_no, -1));
    if (t->sh_num == 0) {
        tf_clear(tf_no, side);
        return;
    }
    tf_calc_range(tf_no, side);
    tf_calc_speed(tf_no, side);
    tf_set_ac_num(side, tf_no);
}

void sf_ship_sunk(int sf_no, int n, int side)
{
    sf* f = get_sf(side, sf_no);
    ship* sh = get_ship(side, n);
    if (!f || !sh) return;
    sink_common(sh);
    list_renum(side, &f->head);
    f->sh_num = static_cast<int16_t>(ship_list_num(f->head, side));
    if (f->sh_num == 0) {
        sf_clear(sf_no, side);
        return;
    }
    sf_calc_range(sf_no, side);
    sf_calc_speed(sf_no, side);
    sf_set_ac_num(side, sf_no);
}


int btl_tf_vs_tf(int side1, int tf1, int side2, int tf2)
{
    g_battles.push_back({0, side1, tf1, side2, tf2});
    LogPrintf("btl_tf_vs_tf: %d:%d vs %d:%d (no battle)\n", side1, tf1, side2, tf2);
    return 0;
}

int btl_sf_vs_tf(int tf_side, int tf_no, int sf_side, int sf_no)
{
    g_battles.push_back({1, tf_side, tf_no, sf_side, sf_no});
    LogPrintf("btl_sf_vs_tf: %d:%d vs %d:%d (no battle)\n", tf_side, tf_no, sf_side, sf_no);
    return 0;
}

void sf_sighted_set(int side, int sf_no) { LogPrintf("sf_sighted_set: %d:%d contact\n", side, sf_no); }
void sf_sighted_clear(int, int) {}
void tf_sighting_pass() {}




int af_speed(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    if (!a) return INT_MAX;
    const oad* e = af_oad[side][af_no];
    for (int i = 0; e && i < a->oad_num; ++i)
        if (e[i].type != -1) return 100;
    return INT_MAX;
}

int get_af_weather(int side, int af_no)
{
    const af* a = get_af(side, af_no);
    return a ? weather_at(a->x, a->y) : 0;
}

void trtf_load(int tf_no, int bs_no, int side) { LogPrintf("trtf_load: %d:%d at %d\n", side, tf_no, bs_no); }
void trtf_unload(int tf_no, int bs_no, int side) { LogPrintf("trtf_unload: %d:%d at %d\n", side, tf_no, bs_no); }

std::vector<least_battle>& least_battles() { return g_battles; }

void least_ops_reset()
{
    g_battles.clear();
}
