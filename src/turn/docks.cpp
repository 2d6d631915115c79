/*
 * Advances the shipbuilding, repair and refit berths and sends finished ships to port. dock_proc
 * runs doc_work for both sides, doc_work picks the categories whose base is still in the right
 * country's hands, and doc_berth_pass adds work to val until it reaches the ship's class size. The
 * computer's own dock routines follow. A completion message can leave gm null, so the loops test
 * it before going on.
 */
#include "turn/docks.h"

#include <cstdio>
#include <cstring>

#include "ai/ai_dock.h"
#include "data/accessors.h"
#include "data/run_state.h"
#include "data/shiplist.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "map/debug_panel.h"
#include "turn/development.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"

namespace {

constexpr int G_STEEL = 5;
constexpr int BERTH_N = 8;
// Other state values are handled as new construction.
constexpr int STATE_REFIT = 2, STATE_REPAIR = 3;

ship_doc* category(int side, int cat)
{
    if (side == 0) return cat >= 0 && cat < DOC_JAP_N ? &gm->doc_jap[cat] : nullptr;
    return cat >= 0 && cat < DOC_AF_N ? &gm->doc_af[cat] : nullptr;
}

// Aircraft capacity of the ship's class.
int ac_capacity(int side, const ship* sh)
{
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? c->ac_cap() : 0;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->ac_cap : 0;
}

bool class_known(int side, const ship* sh)
{
    if (sh->is_free()) return false;
    if (sh->kind() == SK_SUB) return get_submclas(side, sh->clas_no()) != nullptr;
    return get_shipclas(side, sh->clas_no()) != nullptr;
}

// Aircraft above the capacity leave from the last entry backward, the longest wait first.
void trim_aircraft(ship* sh, int cap)
{
    int total = 0;
    for (const ac_load& a : sh->ac)
        if (a.type != -1)
            for (int16_t v : a.num) total += v;
    for (int i = AC_LOAD_N - 1; i >= 0 && total > cap; --i) {
        ac_load& a = sh->ac[i];
        if (a.type == -1) continue;
        for (int c = 6; c >= 0 && total > cap; --c) {
            // With 30 aircraft, a capacity of 24 and counts of 4 and 5 in the last two places, the
            // first pass cuts 4 and the next cuts 2.
            const int cut = a.num[c] < total - cap ? a.num[c] : total - cap;
            a.num[c] = int16_t(a.num[c] - cut);
            total -= cut;
        }
        int left = 0;
        for (int c = 0; c < 7; ++c) left += a.num[c];
        // An entry with no aircraft left gets type -1, the mark for a free entry; zero bytes alone
        // would read as type 0.
        if (left == 0) {
            std::memset(&a, 0, sizeof a);
            a.type = -1;
        }
    }
}

void empty_aircraft(ship* sh)
{
    std::memset(sh->ac, 0, sizeof sh->ac);
    for (ac_load& a : sh->ac) a.type = -1;
}

void finished_message(int side, int no, const ship* sh, const base* b, int state)
{
    char text[192];
    const bool merchant = sh->kind() == SK_MC;
    const char* what = state == STATE_REFIT ? "改装" : (state == STATE_REPAIR ? "修理" : "建造");
    if (b->is_player()) {
        std::snprintf(text, sizeof text, "%sの%s終了。", sh->name, what);
        if (state == STATE_REFIT || state == STATE_REPAIR) msg_ok(text);
        else na_msg(2, text);
    } else if (b->isfriend() && g_developer_mode) {
        std::snprintf(text, sizeof text, "[友軍%s建造]\n%sは%sで%sの%s終了。", merchant ? "商船" : "艦船",
                      army_str_seen(b->army, -1), b->name, sh->name, what);
        if (state == STATE_REFIT || state == STATE_REPAIR) msg_ok(text);
        else na_msg(2, text);
    }
    if (!gm) return;
    if (!merchant && class_size(side, sh) > 99) af_diplo(1, no, b->army);
}

}  // namespace

int doc_army(int side, int cat)
{
    if (side == 0) return 0;
    // On the other side, categories 0-7 belong to army 8, 8-11 to army 4 and the rest to army 5.
    return cat <= 7 ? 8 : (cat <= 11 ? 4 : 5);
}

int doc_passes(int army)
{
    if (is_player_army(army)) return gm->h.option[2];
    return army == 0 ? 5 : 2;
}

void doc_berth_pass(int side, int cat)
{
    ship_doc* d = category(side, cat);
    if (!d) return;
    const int bs_no = d->bs;
    base* b = get_bs(bs_no);
    if (!b) return;
    const bool supply = gm->h.option[5] != 0;
    for (int k = 0; k < BERTH_N && gm; ++k) {
        const int no = d->ship[k];
        if (no == -1) continue;
        ship* sh = get_ship(side, no);
        if (!sh || !class_known(side, sh)) {
            LogPrintf("!doc: side %d category %d berth %d ship %d unknown!\n", side, cat, k, no);
            // A berth whose ship is free or of no known class is emptied, since its size and so
            // its work cannot be looked up.
            d->ship[k] = -1;
            d->val[k] = 0;
            continue;
        }
        const int w_need = class_size(side, sh);
        int p = d->val[k];
        const int p_before = p;
        const bool player = b->is_player();
        const bool on_map = b->in_scn(-1);
        const bool charge = player && on_map && supply;
        if (sh->kind() == SK_MC) {
            if (p < w_need && (!player || (supply && b->goods[G_STEEL] > 99) || !on_map || !supply)) {
                int w = 50;
                // A player's merchant ship gains a point for 100 steel, up to 10 a pass: 750 steel
                // gives 7 points and costs 700. Off the map or without the supply rule it gains 10
                // for nothing, and a computer's gains 50.
                if (player) w = !on_map || !supply ? 10 : (b->goods[G_STEEL] < 1000 ? b->goods[G_STEEL] / 100 : 10);
                if (charge) b->add_mat(G_STEEL, -w * 100);
                p += w;
            }
        } else if (p < w_need && ((supply && b->goods[G_STEEL] > 99) || !supply || !player || !on_map)) {
            // Other ships gain one point a pass, and where steel is charged it costs 100.
            if (charge) b->add_mat(G_STEEL, -100);
            p += 1;
        }
        if (p >= w_need) {
            p = w_need;
            d->val[k] = int16_t(p);
            // The message comes on the pass that reaches the full size. A ship waiting for room
            // keeps val at w_need and passes here again in silence.
            if (p_before < w_need) {
                finished_message(side, no, sh, b, d->state[k]);
                if (!gm) return;
            }
        } else {
            d->val[k] = int16_t(p);
            continue;
        }
        const bool unlimited = b->anchorage == 65535;
        // With an anchorage of 500 and 450 in use, a ship of size 60 stays in its berth and is
        // tried again on the next pass.
        if (!unlimited && int(b->anchorage) - get_bs_anchor_use(bs_no, side) < w_need) continue;
        sh->set_state(SS_NORMAL);
        sh->set_cargo0_kind(CARGO_EMPTY);
        sh->cargo0 = 0;
        sh->cargo1_kind = CARGO_EMPTY;
        sh->cargo1 = 0;
        sh->cargo2_kind = CARGO_EMPTY;
        sh->cargo2 = 0;
        sh->hoil = 0;
        sh->gas = 0;
        sh->range = 0;
        sh->step = int16_t(w_need);
        const int state = d->state[k];
        // A refit may have lowered the capacity, so the surplus goes; a repaired ship keeps its
        // aircraft and a new one starts with none.
        if (state == STATE_REFIT) trim_aircraft(sh, ac_capacity(side, sh));
        else if (state != STATE_REPAIR) empty_aircraft(sh);
        if (j_list* j = get_j_list(side, no)) {
            j->prev = -1;
            j->next = -1;
        }
        bs_ins(bs_no, no, side);
        d->ship[k] = -1;
        d->val[k] = 0;
    }
}

void doc_work(int side)
{
    const int n = side == 0 ? DOC_JAP_N : DOC_AF_N;
    for (int c = 0; c < n && gm; ++c) {
        const ship_doc* d = category(side, c);
        const int army = doc_army(side, c);
        // A berth at a base lost to another country keeps its progress and waits; 255 stands for
        // no base.
        if (d->bs == 255 || !get_bs(d->bs) || !aybs_is_same_country(d->bs, army)) continue;
        const int passes = doc_passes(army);
        for (int p = 0; p < passes && gm; ++p) doc_berth_pass(side, c);
    }
}

void dock_proc()
{
    // The developer panel's shipbuilding factor repeats the work.
    for (int k = 0; k < debug_ship_factor; ++k) {
        if (!gm) return;
        doc_work(0);
        if (!gm) return;
        doc_work(1);
    }
    if (!gm) return;
    // These run after the berth work, so places freed this turn are already open.
    if (is_com_army(8)) ai_dock_af();
    if (is_com_army(4)) ai_dock_af2();
    if (is_com_army(5)) ai_dock_ussr();
    if (is_com_army(0)) ai_dock_jap();
    ai_carrier_reload();
    if (is_com_army(0)) ai_carrier_reload_jap();
}
