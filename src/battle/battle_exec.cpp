/*
 * Takes a battle from the map to the battle engine and back. The wrappers at the end choose the
 * battle kind, the map position and the order of the two parties, putting the player's unit first,
 * then call battle_exec. That finds both armies, clears the map tools away, starts the battle,
 * waits while a watched one plays, restores the screen and replaces lost flagships. btl_skip turns
 * the wrappers off, and g_d3btl_active keeps the wait going.
 */
#include "battle/battle_exec.h"

#include <cstdio>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "command/fleet.h"
#include "data/accessors.h"
#include "data/shiplist.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "map/hqmap.h"
#include "map/map_view.h"
#include "map/soumenu.h"
#include "map/tmpie.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"

// Set before the wait for a watched battle. Unless the message pump reports the end of the
// program, the wait lasts until the 3D side sets this back to 0.
int g_d3btl_active = 0;
int btl_skip = 0;
// Called last, after the flagship checks. It is not called when an army is unknown or the program
// is closing.
void (*battle_exec_done)(int, const btl_party&, const btl_party&) = nullptr;

namespace {

// Indexed by the BTL_ kind, so the order has to follow those constants.
constexpr const char* k_kind_name[BTL_KIND_N] = {"BTL_AA", "BTL_AS", "BTL_AD", "BTL_AB", "BTL_SA",
                                                 "BTL_SS", "BTL_SD", "BTL_SB", "BTL_DA", "BTL_DS",
                                                 "BTL_DD", "BTL_MM", "BTL_BA", "BTL_BS"};
constexpr int k_special_base = 100;

const char* kind_name(int kind) { return kind >= 0 && kind < BTL_KIND_N ? k_kind_name[kind] : "BTL_??"; }

struct labels {
    char unit[64];
    char origin[80];
};

// The unit's label and the label line of its origin (empty when it has none).
labels side_labels(const btl_party& u)
{
    labels l{};
    btl_unit_label(l.unit, sizeof l.unit, u.kind, u.side, u.no);
    // For a land unit okind is a flag, nonzero for a task force and 0 for a base. Aircraft and
    // scouts carry a UK_ kind there.
    int okind = -1;
    if (u.kind == UK_AF || u.kind == UK_SCOUT) okind = u.okind;
    else if (u.kind == UK_CU) okind = u.okind ? UK_TF : UK_BS;
    // An okind of -1 falls outside and leaves origin as the empty string set by the zeroed struct.
    if (okind >= UK_BS && okind <= UK_SF) {
        char o[64];
        btl_unit_label(o, sizeof o, okind, u.side, u.ono);
        std::snprintf(l.origin, sizeof l.origin, "%d:%d:%d %s", u.side, okind, u.ono, o);
    }
    return l;
}

void dump_tf(int side, int no)
{
    const tf* t = get_tf(side, no);
    if (!t) {
        LogPrintf("TF side %d tfno %d!\n", side, no);
        return;
    }
    LogPrintf("TF %d:%d [%s] ---\n", side, no, t->name);
    each_chained_ship(side, t->div, TF_DIV_N, [](int n, const ship* sh) { LogPrintf("%5d:[%s]\n", n, sh->name); });
    LogPrintf("TF %d:%d END ---\n", side, no);
}

// One buffer serves every position lookup, so a returned pointer holds its values only until the
// next call of pos_of.
int16_t pos_buf[2];
const int16_t* pos_of(int x, int y)
{
    pos_buf[0] = static_cast<int16_t>(x);
    pos_buf[1] = static_cast<int16_t>(y);
    return pos_buf;
}
const int16_t* af_pos(int side, int no)
{
    const af* a = get_af(side, no);
    // A null position is allowed: battle_exec then leaves the map where it is.
    return a ? pos_of(a->x, a->y) : nullptr;
}
const int16_t* tf_pos(int side, int no)
{
    const tf* t = get_tf(side, no);
    return t ? pos_of(t->x, t->y) : nullptr;
}
const int16_t* sf_pos(int side, int no)
{
    const sf* f = get_sf(side, no);
    return f ? pos_of(f->x, f->y) : nullptr;
}
const int16_t* bs_pos(int no)
{
    const base* b = get_bs(no);
    return b ? pos_of(b->x, b->y) : nullptr;
}

// A formation's home: where it is to land, else where it flew from.
btl_party af_unit(int side, int no)
{
    btl_party u{side, UK_AF, no, -1, -1};
    if (const af* a = get_af(side, no)) {
        // Both the landing kind and the landing number must be set; 255 means no number. If either
        // is missing, the place of departure is used.
        const bool landing = a->ldp != AFP_NONE && a->landing_val != 255;
        u.okind = landing ? a->ldp : a->fdp;
        u.ono = landing ? a->landing_val : a->flyng_val;
    }
    return u;
}
btl_party bs_unit(int no) { return {get_bs_side(no), UK_BS, no, -1, -1}; }

}  // namespace

// Scouts have no army of their own and take that of the base or fleet they flew from, so orgno and
// okind matter only for them. The -1 for an unknown kind makes battle_exec skip the battle.
int btl_army(int no, int orgno, int okind, int kind, int side)
{
    switch (kind) {
    case UK_BS: return aybs(no);
    case UK_TF: return aytf(side, no);
    case UK_SF: return aysf(side, no);
    case UK_AF: return ayaf(side, no, "btl_army");
    case UK_CU: return aycu(side, no);
    case UK_SCOUT:
        switch (okind) {
        case UK_BS: return aybs(orgno);
        case UK_TF: return aytf(side, orgno);
        case UK_SF: return aysf(side, orgno);
        default: LogPrintf("!btl_army: scout okind %d orgno %d!\n", okind, orgno); return -1;
        }
    default:
        LogPrintf("!btl_army: side %d kind %d no %d okind %d orgno %d!\n", side, kind, no, okind, orgno);
        return -1;
    }
}

// Returns out, so it can be used inside another call. A unit that is not found gets empty brackets
// rather than an error.
const char* btl_unit_label(char* out, int size, int kind, int side, int no)
{
    switch (kind) {
    case UK_BS: {
        const base* b = get_bs(no);
        std::snprintf(out, size, "根拠地[%s]", b ? b->name : "");
        break;
    }
    case UK_TF: {
        const tf* t = get_tf(side, no);
        std::snprintf(out, size, "艦隊[%s]", t ? t->name : "");
        break;
    }
    case UK_SF: {
        const sf* f = get_sf(side, no);
        std::snprintf(out, size, "潜水艦隊[%s]", f ? f->name : "");
        break;
    }
    case UK_AF: std::snprintf(out, size, "編隊[%d]", no); break;
    case UK_CU: std::snprintf(out, size, "陸戦部隊[%d]", no); break;
    case UK_SCOUT: std::snprintf(out, size, "索敵編隊[%d]", no); break;
    default: std::snprintf(out, size, "?[%d]", no); break;
    }
    return out;
}

int battle_exec(int kind, const int16_t* pos, const btl_party& u0, const btl_party& u1, btl_af_list* list0,
                btl_af_list* list1)
{
    const btl_party* u[2] = {&u0, &u1};
    btl_af_list* list[2] = {list0, list1};
    int army[2];
    btl_desc d[2];
    for (int i = 0; i < 2; ++i) {
        army[i] = btl_army(u[i]->no, u[i]->ono, u[i]->okind, u[i]->kind, u[i]->side);
        // With an aircraft list the last field is the kind of place the unit came from; without
        // one it is the unit's own kind.
        d[i] = list[i] ? btl_desc{army[i], u[i]->no, list[i], u[i]->okind}
                       : btl_desc{army[i], u[i]->no, nullptr, u[i]->kind};
    }
    const labels l0 = side_labels(u0), l1 = side_labels(u1);
    // This comes before the screen is touched, so the early return has nothing to restore.
    if (army[0] < 0 || army[0] >= ARMY_N || army[1] < 0 || army[1] >= ARMY_N) {
        LogPrintf("!battle_exec: %s 軍隊不明のためスキップ\n  %d,%d,%d,%d %s %s %p\n  %d,%d,%d,%d %s %s %p\n",
                  kind_name(kind), u0.side, army[0], u0.no, u0.kind, l0.unit, l0.origin, static_cast<void*>(list0),
                  u1.side, army[1], u1.no, u1.kind, l1.unit, l1.origin, static_cast<void*>(list1));
        return 0;
    }
    if (log_get_verbose()) {
        LogPrintf("!battle_exec: %s\n  %d,%d,%d,%d %s %s %s %p\n  %d,%d,%d,%d %s %s %s %p\n", kind_name(kind),
                  u0.side, army[0], u0.no, u0.kind, army_str(army[0]), l0.unit, l0.origin,
                  static_cast<void*>(list0), u1.side, army[1], u1.no, u1.kind, army_str(army[1]), l1.unit,
                  l1.origin, static_cast<void*>(list1));
        if (kind == BTL_SS) {
            dump_tf(u0.side, u0.no);
            dump_tf(u1.side, u1.no);
        }
    }

    // One player army is enough. Battles between computer armies leave the map tools alone.
    const bool player = is_player_army(army[0]) || is_player_army(army[1]);
    int hq_mode = 0, tmpie_state = 0;
    if (player) {
        // The returned values are kept and passed back after the battle, so the two displays
        // return to how they were.
        hq_mode = hqmap_disp(0);
        tmpie_state = tmpie_disp(0);
        toolbar_close();
    }
    // Read now, since pos may point to the shared buffer, which another lookup can overwrite
    // during the battle.
    if (pos) {
        wait_redraw(100);
        map_scroll_to(pos[0], pos[1]);
        wait_redraw(0);
    }
    if (player) {
        map_show(0);
        // Marks the first air attack on this base in a battle with a player army. The base is the
        // second party in BTL_AB and the first in BTL_BA, hence the two tests.
        if (gm && gm->h.b505 == 0 &&
            ((kind == BTL_AB && u1.no == k_special_base) || (kind == BTL_BA && u0.no == k_special_base)))
            gm->h.b505 = 1;
    }

    btl_start(kind, d[0], d[1]);
    // A watched battle goes on in the 3D view, frame by frame; an unseen one is over already.
    bool quitting = false;
    // Without a main window there is nothing to pump messages for, so no wait is started.
    if (btl_w.running && btl_is_watched(army[0]) && GetMainWindow()) {
        g_d3btl_active = 1;
        while (g_d3btl_active)
            if (pump_msg_once()) {
                // A nonzero result from the pump means the program is ending, so the wait stops
                // even though the battle is still active.
                quitting = true;
                break;
            }
        g_d3btl_active = 0;
    }

    // A program closing during the battle has torn the map down: nothing is put back.
    if (quitting || !gm) return 0;
    // Must use the same condition as before the battle, as only then were the tools closed and the
    // states saved.
    if (player) {
        map_show(1);
        toolbar_create();
        hqmap_disp(hq_mode);
        tmpie_disp(tmpie_state);
        map_redraw();
        wait_redraw(0);
    }
    // The battle may have cost a fleet its flagship. This comes after the map is back because the
    // checks can open a message box for the player.
    for (const btl_party* s : u) {
        if (s->kind == UK_TF) check_tf_flagship(s->side, s->no);
        else if (s->kind == UK_SF) check_sf_flagship(s->side, s->no);
    }
    if (battle_exec_done) battle_exec_done(kind, u0, u1);
    return 0;
}

// The interceptor's origin comes from the caller, while the raider's is looked up. The map goes to
// the raider, whichever party is listed first.
int btl_intercept(int raid_side, int raid_af, int icpt_side, int icpt_af, int icpt_okind, int icpt_ono)
{
    if (btl_skip) return 0;
    const btl_party raider = af_unit(raid_side, raid_af);
    const btl_party icpt{icpt_side, UK_AF, icpt_af, icpt_okind, icpt_ono};
    const bool mine = ayaf_is_player(icpt_side, icpt_af, "btl_intercept");
    const btl_party& a = mine ? icpt : raider;
    const btl_party& b = mine ? raider : icpt;
    // Logged in battle order, so the player's interceptor stands first and otherwise the raider.
    LogPrintf("!迎撃戦 %d:%d:%d vs %d:%d:%d\n", a.side, UK_AF, a.no, b.side, UK_AF, b.no);
    return battle_exec(BTL_AA, af_pos(raid_side, raid_af), a, b, nullptr, nullptr);
}

// With btl_skip on, this returns the kind that would have been fought; the other wrappers return
// 0.
int btl_af_vs_tf(int af_side, int af_no, int tf_side, int tf_no)
{
    const bool mine = ayaf_is_player(af_side, af_no, "btl_af_vs_tf");
    const int kind = mine ? BTL_AS : BTL_SA;
    if (btl_skip) return kind;
    const btl_party a = af_unit(af_side, af_no);
    const btl_party t{tf_side, UK_TF, tf_no, -1, -1};
    const int16_t* pos = af_pos(af_side, af_no);
    return mine ? battle_exec(kind, pos, a, t, nullptr, nullptr) : battle_exec(kind, pos, t, a, nullptr, nullptr);
}

// The kind and the order change together: the player's aircraft give BTL_AB with the base second,
// others BTL_BA with the base first.
int btl_af_vs_bs(int af_side, int af_no, int bs)
{
    if (btl_skip) return 0;
    const btl_party a = af_unit(af_side, af_no);
    const btl_party b = bs_unit(bs);
    const int16_t* pos = bs_pos(bs);
    if (ayaf_is_player(af_side, af_no, "btl_af_vs_bs")) return battle_exec(BTL_AB, pos, a, b, nullptr, nullptr);
    return battle_exec(BTL_BA, pos, b, a, nullptr, nullptr);
}

int btl_tf_vs_tf(int side1, int tf1, int side2, int tf2)
{
    if (btl_skip) return 0;
    const btl_party a{side1, UK_TF, tf1, -1, -1};
    const btl_party b{side2, UK_TF, tf2, -1, -1};
    const int16_t* pos = tf_pos(side1, tf1);
    // The parties swap only when the second fleet alone is the player's. The kind stays BTL_SS,
    // and the position is that of the first fleet given, even after a swap.
    if (aytf_is_player(side2, tf2) && !aytf_is_player(side1, tf1))
        return battle_exec(BTL_SS, pos, b, a, nullptr, nullptr);
    return battle_exec(BTL_SS, pos, a, b, nullptr, nullptr);
}

// The map goes to the submarines' position, not the task force's.
int btl_sf_vs_tf(int tf_side, int tf_no, int sf_side, int sf_no)
{
    if (btl_skip) return 0;
    const btl_party t{tf_side, UK_TF, tf_no, -1, -1};
    const btl_party s{sf_side, UK_SF, sf_no, -1, -1};
    const int16_t* pos = sf_pos(sf_side, sf_no);
    if (aysf_is_player(sf_side, sf_no)) return battle_exec(BTL_DS, pos, s, t, nullptr, nullptr);
    return battle_exec(BTL_SD, pos, t, s, nullptr, nullptr);
}

int btl_cu_vs_bs(int cu_side, int cu_no)
{
    if (btl_skip) return 0;
    const cu* c = get_cu(cu_side, cu_no);
    if (!c) {
        LogPrintf("!btl_cu_vs_bs: side %d cu %d!\n", cu_side, cu_no);
        return 0;
    }
    // Either flag makes the origin a task force, and atk_bs() is then read as its number: with
    // ovf() set and atk_bs() 3, the label names task force 3. With neither set, it names base 3.
    const btl_party land{cu_side, UK_CU, cu_no, c->ovf() || c->cbf() ? 1 : 0, c->atk_bs()};
    const btl_party garrison = bs_unit(c->tgt_bs());
    const int16_t* pos = bs_pos(c->tgt_bs());
    if (aycu_is_player(cu_side, cu_no)) return battle_exec(BTL_MM, pos, land, garrison, nullptr, nullptr);
    return battle_exec(BTL_MM, pos, garrison, land, nullptr, nullptr);
}

// The side comes last here, unlike in the other wrappers, and all three arguments are int, so a
// mix-up would compile.
int btl_tf_vs_bs(int tf_no, int bs, int tf_side)
{
    if (btl_skip) return 0;
    const btl_party t{tf_side, UK_TF, tf_no, -1, -1};
    const btl_party b = bs_unit(bs);
    const int16_t* pos = bs_pos(bs);
    if (aytf_is_player(tf_side, tf_no)) return battle_exec(BTL_SB, pos, t, b, nullptr, nullptr);
    return battle_exec(BTL_BS, pos, b, t, nullptr, nullptr);
}

int btl_scout_vs_sf(int scout_side, btl_af_list* list, int sf_side, int sf_no, int okind, int ono, int scout_no)
{
    if (btl_skip) return 0;
    const btl_party sc{scout_side, UK_SCOUT, scout_no, okind, ono};
    const btl_party s{sf_side, UK_SF, sf_no, -1, -1};
    const int16_t* pos = sf_pos(sf_side, sf_no);
    // The scout's army depends on its origin, so the test goes through btl_army. The aircraft list
    // must stay with the scout: it is list0 when the scout is first and list1 when second.
    if (is_player_army(btl_army(scout_no, ono, okind, UK_SCOUT, scout_side)))
        return battle_exec(BTL_AD, pos, sc, s, list, nullptr);
    return battle_exec(BTL_DA, pos, s, sc, nullptr, list);
}

void check_tf_flagship(int side, int tf_no)
{
    tf* t = get_tf(side, tf_no);
    // A flagship number of 0 or more is left as it is, so repeated calls do nothing more.
    if (!t || !t->use || t->flagship >= 0) return;
    const int fs = get_tf_flagship(side, tf_no);
    const ship* sh = get_ship(side, fs);
    // When no ship can take over, the flagship stays negative and the next check tries again.
    if (!sh) {
        LogPrintf("!check_tf_flagship: [%s] NG!\n", t->name);
        return;
    }
    t->flagship = static_cast<int16_t>(fs);
    // Computer fleets get their new flagship without a message.
    if (!aytf_is_player(side, tf_no)) return;
    char text[128];
    std::snprintf(text, sizeof text, "%sの旗艦を%sにしました。", t->name, sh->name);
    msg_ok(text);
}

// Works as for task forces, but the player's message is also written to the log.
void check_sf_flagship(int side, int sf_no)
{
    sf* f = get_sf(side, sf_no);
    if (!f || !f->use || f->flagship >= 0) return;
    const int fs = get_sf_flagship(side, sf_no);
    const ship* sh = get_ship(side, fs);
    if (!sh) {
        LogPrintf("!check_sf_flagship: [%s] NG!\n", f->name);
        return;
    }
    f->flagship = static_cast<int16_t>(fs);
    if (!aysf_is_player(side, sf_no)) return;
    char text[128];
    std::snprintf(text, sizeof text, "%sの旗艦を%sにしました。", f->name, sh->name);
    LogPrintf("%s\n", text);
    msg_ok(text);
}
