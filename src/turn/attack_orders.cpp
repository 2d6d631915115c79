/*
 * Carries out the stored attack orders one by one and clears each after its single attempt. An
 * ordinary order is cut down to what its source holds, fought, and announced if the target changed
 * hands; a fleet run skips that check and goes straight to its own report and battle. The loops
 * test gm again on each round, so they stop once the game data is gone.
 */
#include "turn/attack_orders.h"

#include <algorithm>
#include <cstdio>

#include "battle/battle_exec.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_marker.h"
#include "map/map_view.h"
#include "platform/win.h"
#include "turn/diplo.h"
#include "turn/op_query.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/na_msg.h"
#include "view3d/map3d.h"

namespace {

// Ammo and food index both a base's goods and a task force's cargo; the combat index serves cargo
// only, as a base keeps its troops in a field of its own.
constexpr int k_ammo = 7, k_food = 4, k_combat = 10;
constexpr int k_weather_option = 9;
constexpr int k_no_map = 5;
constexpr int k_map3d_refresh = 13;
constexpr DWORD k_anim_step_ms = 100;

// For these orders atk_bs holds a task force number; for the rest it is a base number.
bool from_tf(const cu* c) { return c->ovf() || c->cbf(); }

// Source and target in range: a valid target base, a valid source base or a task force number.
bool order_ok(const cu* c, int side)
{
    const base* t = get_bs(c->tgt_bs());
    if (!t || !t->is_valid()) return false;
    if (from_tf(c)) return get_tf(side, c->atk_bs()) != nullptr;
    const base* s = get_bs(c->atk_bs());
    return s && s->is_valid();
}

void exec_one(int i, int side)
{
    cu* c = get_cu(side, i);
    if (!c || !c->use()) return;
    if (!order_ok(c, side)) {
        LogPrintf("!cu_exec_all: side %d cu %d source %d target %d out of range!\n", side, i, c->atk_bs(), c->tgt_bs());
        return;
    }
    const int tgt = c->tgt_bs();
    if (c->cbf()) {
        tf_run_report(c->atk_bs(), tgt, side);
        return;
    }
    const int army = aycu(side, i);
    if (aybs_isfriend(tgt, army)) return;
    // Read before the battle, which can change the garrison; the news wording depends on the
    // earlier state.
    const bool defended = get_bs(tgt)->combat > 0;
    if (!cu_check(i, side)) return;
    btl_cu_vs_bs(side, i);
    // The target was not friendly before the fight, so being friendly now means it was taken;
    // otherwise there is no news.
    if (!aybs_isfriend(tgt, army)) return;
    map3d_event(k_map3d_refresh, 0, 0);
    const int phrase = cu_news_phrase(c->ovf(), isfriend(army), defended);
    static char text[128];
    const char* p = news_phrase(phrase);
    std::snprintf(text, sizeof text, "%s%s%s", news_head(army), get_bs(tgt)->name, p ? p : "");
    snd_msg_open(text, side, army, tgt, phrase);
}

}  // namespace

// A task force of an unfriendly army gives 7 whether or not the base was defended. A friendly army
// attacking from a base gives 5 against a garrison and 4 against none.
int cu_news_phrase(bool tf_attacker, bool friendly, bool defended)
{
    if (tf_attacker) return friendly ? (defended ? 3 : 2) : 7;
    if (friendly) return defended ? 5 : 4;
    return defended ? 8 : 9;
}

void cu_exec_all(int first, int first_side)
{
    // The starting side applies to the first index only: from index 3, side 1 the order is 3/1,
    // 4/0, 4/1, 5/0 and so on.
    for (int i = std::max(0, first); i < CU_N && gm; ++i)
        for (int side = i == first ? std::clamp(first_side, 0, 1) : 0; side < 2 && gm; ++side) {
            const cu* c = get_cu(side, i);
            if (!c || !c->use()) continue;
            exec_one(i, side);
            if (gm) cu_clear(i, side);
        }
}

// More than a query: it lowers troops, ammo and food in the order itself, and on success calls
// ussr_dec_chk for side 0 and draws the raid line for a base's order. Call it once, right before
// the battle.
bool cu_check(int i, int side)
{
    cu* c = get_cu(side, i);
    if (!c || !c->use() || !order_ok(c, side)) return false;
    const int tgt = c->tgt_bs();
    const bool tf_src = from_tf(c);
    // A base captured earlier in the phase no longer sends its side's troops.
    if (!tf_src && get_bs_side(c->atk_bs()) != side) return false;
    const int army = aycu(side, i);
    if (aybs_isfriend(tgt, army)) return false;
    if (gm->h.option[k_weather_option]) {
        const int w = get_bs_weather(tgt);
        // Landings need weather 0 or 3, while attacks from a base are barred only by 2, 6 and 7,
        // so weather 1 stops the first but not the second.
        if (tf_src && w != 0 && w != 3) return false;
        if (!tf_src && (w == 2 || w == 6 || w == 7)) return false;
    }
    const bool supply = gm_supply_rule();
    if (tf_src) {
        const tf* t = get_tf(side, c->atk_bs());
        if (!t || !t->use) return false;
        // An order for 12 troops with 8 aboard goes on with 8; with none aboard it is refused.
        c->troops = static_cast<uint8_t>(std::min<int>(c->troops, get_tf_cargo(c->atk_bs(), k_combat, side)));
        if (c->troops == 0) return false;
        c->ammo = supply ? std::min(c->ammo, get_tf_cargo(c->atk_bs(), k_ammo, side)) : 0;
        c->food = supply ? std::min(c->food, get_tf_cargo(c->atk_bs(), k_food, side)) : 0;
    } else {
        const base* s = get_bs(c->atk_bs());
        if (!aybs_isfriend(c->atk_bs(), army)) return false;
        c->troops = std::min(c->troops, s->combat);
        if (c->troops == 0) return false;
        c->ammo = supply ? std::min(c->ammo, s->goods[k_ammo]) : 0;
        c->food = supply ? std::min(c->food, s->goods[k_food]) : 0;
    }
    c->troops0 = c->troops;
    c->ammo0 = c->ammo;
    if (side == 0) ussr_dec_chk(tgt);
    if (!tf_src) cu_raid_anim(c->atk_bs(), tgt);
    return true;
}

void cu_raid_anim(int from_bs, int to_bs)
{
    const base* a = get_bs(from_bs);
    const base* t = get_bs(to_bs);
    // Only a shown map has a line to draw: headless or without the map it is skipped.
    if (!a || !t || !gm || !GetMainWindow() || gm->h.map_disp_mode == k_no_map) return;
    map_center_wait((a->x + t->x) / 2, (a->y + t->y) / 2);
    DWORD last = timeGetTime();
    for (int pass = 0; pass < 3 && gm; ++pass)
        for (int k = 0; k <= 10 && gm; ++k) {
            // Multiplying before dividing puts step 10 exactly on the target: from 100 to 150,
            // step 3 gives 115 and step 10 gives 150.
            const int x = a->x + k * (t->x - a->x) / 10;
            const int y = a->y + k * (t->y - a->y) / 10;
            map_set_move_mark(x, y, a->army);
            map_redraw_wait();
            // Messages are pumped during the wait so the window stays responsive; a true result
            // abandons the animation. The unsigned difference stays right when the timer wraps.
            while (timeGetTime() - last < k_anim_step_ms)
                if (pump_msg_once()) return;
            last = timeGetTime();
        }
    map_set_move_mark(-1, -1, -1);
}

void tf_run_report(int tf_no, int bs_no, int side)
{
    const tf* t = get_tf(side, tf_no);
    const base* b = get_bs(bs_no);
    if (!t || !t->use || !b) return;
    const int army = aytf(side, tf_no);
    if (aybs_isfriend(bs_no, army)) return;
    // Needed here as well, because fleet runs do not pass through cu_check.
    if (side == 0) ussr_dec_chk(bs_no);
    map_center_wait(t->x, t->y);
    char text[160];
    if (aytf_is_player(side, tf_no)) {
        std::snprintf(text, sizeof text, "%sより入電、「%sに突入す」", t->name, b->name);
        msg_ok(text);
    } else {
        // The defender hears of it when the base is the player's.
        std::snprintf(text, sizeof text, "%sより入電、「敵艦隊接近中」", b->name);
        if (b->is_player()) msg_ok(text);
        else LogPrintf("%s\n", text);
    }
    btl_tf_vs_bs(tf_no, bs_no, side);
}
