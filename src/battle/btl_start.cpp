/*
 * Sets up a two-sided battle in the shared working state btl_w, then hands it to the 3D view or
 * resolves it at once. btl_start copies both sides into place, and btl_init derives the bands, the
 * sorted aircraft copies and the starting crews from them, so that order is fixed. After that
 * d3btl_start carries the battle on by frames, or d3btl_auto finishes it and btl_view_free clears
 * the state. While suspended is set for a lost display device, neither btl_init nor btl_view_free
 * touches that state.
 */
#include "battle/btl_start.h"

#include <algorithm>
#include <cstring>

#include "battle/btl.h"
#include "view3d/d3side.h"
#include "data/accessors.h"
#include "turn/op_query.h"
#include "engine/main_wnd.h"
#include "view3d/d3btl.h"
#include "view3d/d3obj.h"

namespace {

// Sort position by actype kind, lowest first: kinds 5 and 6 (3 and 4) go ahead of kind 4 (5), and
// kind 3 (12) comes after all the other kinds in the table.
const int kRank[13] = {0, 1, 2, 12, 5, 3, 4, 6, 7, 8, 9, 10, 11};
const int kFa[10] = {1, 1, -1, 1, 2, 1, -1, -1, 1, 1};
const int kFg[10] = {1, 2, -1, 1, 1, 2, -1, -1, 1, 0};

int rank_of(int side, const oad& o)
{
    const actype* t = o.type >= 0 ? get_actype(side, o.type) : nullptr;
    if (!t) return 13;   // a missing type goes last
    const int k = t->kind();
    return k < 13 ? kRank[k] : 13;
}

void cut_shares(btl& b, int troops)
{
    // Full portions come first and the remainder last. Portions beyond BTL_SHARE_N are dropped,
    // and slots not reached keep their value, which is why init_land zeroes the array beforehand.
    for (int i = 0; i < BTL_SHARE_N && troops > 0; ++i) {
        b.share[i] = static_cast<int16_t>(troops > BTL_SHARE ? BTL_SHARE : troops);
        troops -= b.share[i];
    }
}

void init_land(btl& b)
{
    std::memset(b.share, 0, sizeof b.share);
    const cu* c = b.get_cu() ? b.get_cu() : b.enemy().get_cu();
    if (!c) return;
    const base* tgt = ::get_bs(c->tgt_bs());
    // The road value of the link from source to target replaces this 3 when the link is found; 255
    // ends the neighbour list early.
    int v = 3;
    if (!c->ovf()) {
        const base* src = ::get_bs(c->atk_bs());
        for (int i = 0; src && i < BS_NEIGH_N && src->neigh[i] != 255; ++i)
            if (src->neigh[i] == c->tgt_bs()) {
                v = src->road[i];
                break;
            }
    }
    const bool weather = gm && gm->h.option[9] != 0;
    // A negative unit_no marks the side that stands on the base's own combat value. With road
    // value 3 and weather off its power_rate is 3 + 2 = 5 against a flat 2 for the other side.
    if (b.unit_no < 0) {
        b.power_rate = static_cast<int16_t>(weather ? btl_land_factor(0, btl_weather()) * (v + 2) : v + 2);
        cut_shares(b, tgt ? tgt->combat : 0);
    } else {
        b.power_rate = static_cast<int16_t>(weather ? btl_land_factor(1, get_bs_weather(c->tgt_bs())) * 2 : 2);
        cut_shares(b, c->troops);
    }
}

}  // namespace

int btl_land_factor(int attacker, int w)
{
    if (w < 0 || w > 9) return 1;
    return attacker ? kFa[w] : kFg[w];
}

bool btl_is_watched(int nation0)
{
    if (!gm) return false;
    return (gm->h.side == 0 && nation0 == 0) || (gm->h.side == 1 && (nation0 == 2 || nation0 == 3));
}

void btl_start(int kind, const btl_desc& d0, const btl_desc& d1)
{
    if (kind < 0 || kind >= BTL_KIND_N) return;
    const btl_kind_rec& k = btl_kind_tab[kind];
    const bool watched = btl_is_watched(d0.nation);
    const btl_desc* d[2] = {&d0, &d1};
    for (int i = 0; i < 2; ++i) {
        btl* tmp = new btl;
        tmp->constructer(k.unit[i], d[i]->nation, d[i]->unit_no, d[i]->list, d[i]->source_kind);
        btl& s = btl_get_side(i);
        std::memcpy(static_cast<void*>(&s), tmp, sizeof s);
        delete tmp;
    }
    btl_init(kind, k.rounds, watched ? 0 : 1);
    // A watched battle goes on in the 3D view, frame by frame, when there is a window to pump
    // and draw it.
    if (watched && GetMainWindow() && get_main_device() && d3obj::initialized()) {
        d3btl_start(kind);
        return;
    }
    d3btl_auto(kind);
    // No frame comes to tear the battle down.
    btl_view_free();
}

void btl_init(int kind, int rounds, int unwatched)
{
    // A second start is refused while a battle runs or is held over a device loss.
    if (btl_w.running || btl_w.suspended) return;
    btl_w.unwatched = static_cast<uint8_t>(unwatched);
    btl_w.running = 1;
    btl_w.kind = static_cast<uint8_t>(kind);
    btl_w.rounds = static_cast<int16_t>(rounds);
    for (int i = 0; i < 2; ++i) {
        btl& b = btl_get_side(i);
        btl_w.view_rec[i] = true;
        btl_w.form_band[i].assign(b.unit_kind == BU_FORM ? BTL_LINE_MAX : 0, 127);
        btl_w.range_band[i].assign(BTL_LINE_MAX, 127);
        btl_w.third[i].assign(BTL_LINE_MAX, 0);
        btl_w.view[i] = btl_view_work{};
        if (b.unit_kind == BU_FORM) {
            if (btl_w.copy[i].empty()) {
                const oad* e = nullptr;
                int n = 0;
                if (btl_af_list* l = b.get_list()) {
                    e = l->entries;
                    n = l->count;
                } else if (b.get_afrec()) {
                    e = af_oad[b.side][b.unit_no];
                    n = b.get_afrec()->oad_num;
                }
                if (!e) n = 0;
                std::vector<int16_t> order(n);
                for (int j = 0; j < n; ++j) order[j] = static_cast<int16_t>(j);
                // order holds original indexes, so pos[i] leads from a sorted line back to its
                // entry: kinds 3, 0, 5 rank 12, 0, 3 and give order 1, 2, 0. Entries of equal rank
                // may come out in either order.
                const int sd = b.side;
                std::sort(order.begin(), order.end(),
                          [&](int16_t x, int16_t y) { return rank_of(sd, e[x]) < rank_of(sd, e[y]); });
                btl_w.copy[i].resize(n);
                for (int j = 0; j < n; ++j) btl_w.copy[i][j] = e[order[j]];
                btl_w.pos[i] = order;
                btl_w.count[i] = static_cast<int16_t>(n);
                for (int j = 0; j < n && j < BTL_LINE_MAX; ++j)
                    b.small[j] = btl_w.copy[i][j].num <= 50 ? 1 : 0;
            }
            // Four crew counts per entry, found at 4 * j + l, taken from the sorted copy before
            // any fighting changes it.
            if (btl_w.crew0[i].empty()) {
                btl_w.crew0[i].resize(4 * btl_w.count[i]);
                for (int j = 0; j < btl_w.count[i]; ++j)
                    for (int l = 0; l < 4; ++l) btl_w.crew0[i][4 * j + l] = btl_w.copy[i][j].grade[l];
            }
        }
        if (kind == BTL_MM && b.unit_kind == BU_LAND) init_land(b);
    }
}

void btl_view_free()
{
    if (btl_w.suspended) return;
    for (int i = 0; i < 2; ++i) {
        btl_w.view_rec[i] = false;
        btl_w.form_band[i].clear();
        btl_w.range_band[i].clear();
        btl_w.third[i].clear();
        btl_w.copy[i].clear();
        btl_w.pos[i].clear();
        btl_w.crew0[i].clear();
        btl_w.count[i] = 0;
    }
    btl_w.round = 0;
    btl_w.rounds = 0;
    btl_w.running = 0;
}

void btl_view_reset(int lost)
{
    btl_w.suspended = static_cast<uint8_t>(lost);
    if (lost) {
        if (btl_w.running && btl_w.cam_mode == 1) btl_w.cam_time = 50.0f;
        return;
    }
    // After a reset, a battle that was running is started again in the view from the kept state
    // and drawn once.
    if (!btl_w.running) return;
    btl_w.cam_lock = 1;
    d3btl_start(btl_w.kind);
    btl_w.cam_lock = 0;
    d3btl_render();
}
