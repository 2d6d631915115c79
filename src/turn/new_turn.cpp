/*
 * Runs the steps of a new turn in a fixed order, with new_turn_proc as the entry point. It calls
 * the weather, crew, delivery and officer steps defined here between the economy, event and
 * diplomacy steps of other modules, all working on the shared gm state. Since a step may show a
 * screen during which the game ends, gm is checked again between steps. The smaller steps decide
 * for themselves whether the turn number or an option lets them act.
 */
#include "turn/new_turn.h"

#include <cstdio>
#include <cstring>

#include "platform/le.h"
#include "command/pilot.h"
#include "data/accessors.h"
#include "data/rnd.h"
#include "data/scn_event.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "turn/development.h"
#include "turn/diplo.h"
#include "turn/docks.h"
#include "turn/economy.h"
#include "turn/scout.h"
#include "turn/plants.h"
#include "turn/turn.h"
#include "ui/msgbox.h"


namespace {

// [season][weather 0-8][climate 0-7], per cent.
const uint8_t kWeatherP[2][9][8] = {
    {{60, 50, 50, 40, 60, 50, 70, 50},
     {20, 30, 20, 20, 20, 0, 20, 30},
     {0, 10, 0, 40, 0, 10, 0, 0},
     {0, 0, 0, 0, 0, 40, 0, 0},
     {20, 10, 10, 0, 0, 0, 10, 10},
     {0, 0, 0, 0, 0, 0, 10, 10},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 20, 0, 0, 0},
     {0, 0, 0, 20, 0, 0, 0, 0}},
    {{30, 60, 40, 80, 70, 60, 90, 80},
     {0, 20, 10, 10, 10, 0, 10, 10},
     {0, 0, 0, 0, 10, 0, 0, 0},
     {0, 0, 0, 10, 10, 30, 0, 0},
     {10, 10, 10, 0, 0, 0, 0, 10},
     {30, 10, 10, 0, 0, 0, 0, 0},
     {30, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 30, 0, 0, 10, 0, 10}},
};

// Common filter for loops over base numbers; it also covers a null gm and numbers beyond the bases
// in use.
bool scn_base(int b) { return gm && b >= 0 && b < gm->bd_n && b < BS_N && gm->bs[b].in_scn(-1); }

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Tops up four crew pools to cover n aircraft, grade 0 first.
void crew_top_up(packed_i32* pool, int n)
{
    if (n >= 40005) {
        for (int i = 0; i < 4; ++i) pool[i] = 9999;
        return;
    }
    int sum = 0;
    for (int i = 0; i < 4; ++i) sum += pool[i];
    if (sum >= n) return;
    int left = n - sum;
    // No pool is raised above an even quarter, rounded up. For 10 aircraft and pools 4, 0, 0, 0
    // the quarter is 3 and 6 crews are missing: the first pool is passed over, the next two get 3
    // each and the last stays at 0.
    const int q = (n + 3) / 4;
    for (int i = 0; i < 4; ++i) {
        const int p = pool[i];
        if (left <= 0) break;
        if (p >= q) continue;
        const int add = q - p < left ? q - p : left;
        pool[i] = p + add;
        left -= add;
    }
}

}  // namespace

int weather_chance(int season, int w, int climate)
{
    if (season < 0 || season > 1 || w < 0 || w > 8 || climate < 0 || climate > 7) return 0;
    return kWeatherP[season][w][climate];
}

void weather_change()
{
    if (!gm || gm->h.option[9] != 1) return;
    const int season = gm->h.season ? 1 : 0;
    for (int c = 0; c < WEAT_MAP_N; ++c) {
        const int cell = gm->weat_map[c];
        int r = rnd(100);
        const int climate = cell & 7;
        for (int w = 0; w <= 8; ++w) {
            // The chances are subtracted in turn until the roll is used up. A roll of 45 in season
            // 1, climate 0 falls to 15 at weather 0, to 5 at weather 4 and to -25 at weather 5,
            // which is taken. If the roll outlasts the list, the cell keeps its weather.
            r -= kWeatherP[season][w][climate];
            if (r <= 0) {
                // Weather sits in bits 3 to 10 and climate in bits 0 to 2. Only the weather bits
                // are replaced, since the next draw needs the climate.
                gm->weat_map[c] = static_cast<int16_t>((cell & ~(0xFF << 3)) | (w << 3));
                break;
            }
        }
    }
}

void af_pilot_set()
{
    if (!gm) return;
    for (int i = 0; i < BS_N; ++i) {
        if (!scn_base(i)) continue;
        base& b = gm->bs[i];
        if (!b.is_com()) continue;
        b.goods[9] = 999999;
        const int side = b.get_side();
        int f = 0, bm = 0;
        for (const ac_load& e : b.ac) {
            if (e.type < 0) continue;
            const actype* t = get_actype(side, e.type);
            if (!t) continue;
            int n = 0;
            for (int16_t c : e.num) n += c;
            (t->role() == 0 ? f : bm) += n;
        }
        // This check only logs, once per base; the pools are topped up regardless.
        for (int g = 0; g < 4; ++g)
            if (b.fcrew[g] < 0 || b.fcrew[g] > 9999 || b.bcrew[g] < 0 || b.bcrew[g] > 9999) {
                LogPrintf("!af_pilot_set():パイロット数異常！！\n");
                break;
            }
        crew_top_up(b.fcrew, f);
        crew_top_up(b.bcrew, bm);
    }
}

void uboat_delivery()
{
    if (!gm || gm->h.turn >= 415) return;
    int chance = 25;
    // Each of these bases held by army 0 adds 25, so the chance runs from 25 to 100 per cent.
    for (int b : {2, 33, 86})
        if (gm->bs[b].army == 0) chance += 25;
    if (rnd(100) >= chance) return;
    const int r = rnd(6);
    packed_i16* lv = &gm->tec.level[0][r];
    *lv = static_cast<int16_t>(clamp(*lv + 50, 0, 999));
    if (r == 3 && gm->h.scn_mode != 2) {
        base& b = gm->bs[38];
        b.plant_cap = static_cast<int16_t>(clamp(b.plant_cap + 50, 0, 999));
        // Keeps the plant's maximum from falling below its raised capacity.
        if (b.plant_max < b.plant_cap) b.plant_max = b.plant_cap;
    }
    char t[160];
    std::snprintf(t, sizeof t, "ドイツよりＵボートが到着！%sに５０ポイント追加されます。", tec_name(r));
    msg_ok(t);
}

void officer_growth()
{
    if (!gm || gm->h.turn % 25 != 0) return;
    officer.pool = clamp(officer.pool + 5, 0, OFFICER_POOL_MAX);
    for (int i = 0; i < BS_N; ++i) {
        if (!scn_base(i) || gm->bs[i].army == 0) continue;
        officer_ent& e = officer.bs[i];
        // A negative maximum counts as 0, so such a base ends up with no officers.
        e.num = clamp(e.num + 1, 0, e.max < 0 ? 0 : e.max);
    }
}

void new_turn_proc()
{
    if (!gm) return;
    const int turn = gm->h.turn;
    // Screens and redraws pump messages: a game that ended meanwhile stops the steps.
    auto alive = [] { return gm != nullptr; };
    weather_change();
    // Every sighting word starts the turn with all bits set, or with none when option 10 is on.
    const uint16_t mask = gm->h.option[10] ? 0 : 0xFFFF;
    for (uint16_t& w : bs_sight_w) w = mask;
    map_redraw();
    wait_redraw(0);
    if (!alive()) return;
    // Read before tec_proc so that the notice appears only in the turn that crosses 360, for
    // example from 355 to 362.
    const int nuke = gm->tec.level[1][6];
    tec_proc();
    if (!alive()) return;
    if (nuke < 360 && gm->tec.level[1][6] >= 360 && gm->h.side == 1) msg_ok("核兵器が実用化されました。");
    if (!alive()) return;
    acdev_proc();
    if (!alive()) return;
    if (gm->h.scn_mode != 2) bs_resource_proc();
    if (!alive()) return;
    factory_proc();
    if (!alive()) return;
    acplant_proc();
    if (!alive()) return;
    if (turn % 60 == 0) {
        crew_train_proc();
        if (alive() && gm->h.option[7]) pilot_open(100, PM_EDUCATE);
        if (!alive()) return;
    }
    // Comes after the training step, so the top-up sees the pools as training left them.
    af_pilot_set();
    food_proc();
    if (!alive()) return;
    troop_proc();
    if (!alive()) return;
    dock_proc();
    if (!alive()) return;
    if (turn % 30 == 0 && gm->h.scn_mode != 2 && gm->h.side == 0) uboat_delivery();
    if (!alive()) return;
    turn_event_check();
    if (!alive()) return;
    gDiploEvent.turn_check();
    if (!alive()) return;
    officer_growth();
    diplo_renewal();
    if (!alive()) return;
    gOccupyEvent.occupy_turn_check();
}
