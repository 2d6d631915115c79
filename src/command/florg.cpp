// The fleet organisation screen.
#include "command/florg.h"

#include <algorithm>
#include <cstdio>

#include "command/fl_load.h"
#include "command/fleet.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/na_msg.h"
#include "ui/panel.h"
#include "ui/slider.h"

namespace {

// Working copy for the open screen. load_lists fills the division and pool lists, insert and
// remove shift ship numbers between them, and the fleet chains stay untouched until ok() passes
// its checks and runs apply. Setting result to non-zero ends the loop in florg_open.
florg_state g_fo;
panel* g_pnl = nullptr;
std::vector<ctrl_rec> g_rows;
// One slider per list, the five divisions and the pool. row_proc creates and deletes them together
// with the first cell of their list.
SLIDER* g_sliders[6]{};
constexpr uint32_t KEY = 0xFFFF00FFu;

// Does no range check; a caller has to make sure that l lies between 0 and FO_POOL.
std::vector<int>& list_of(int l) { return l == FO_POOL ? g_fo.pool : g_fo.div[l]; }
int visible_rows(int l) { return l == FO_POOL ? FO_POOL_ROWS : g_fo.sub ? FO_SUB_ROWS : FO_DIV_ROWS; }

// bs and fleet2 together encode the job: a base means forming a new fleet, a second fleet without
// a base means splitting, and neither means reorganising. florg_open and valid_args keep a base
// and a second fleet from being set together.
bool splitting() { return g_fo.fleet2 >= 0 && g_fo.bs < 0; }
bool reorganising() { return g_fo.fleet2 < 0 && g_fo.bs < 0; }

// Flagship of the fleet being edited or split, read from the game data and not from the choice
// made on this screen.
int source_flagship()
{
    return g_fo.sub ? get_sf_flagship(g_fo.side, g_fo.fleet) : get_tf_flagship(g_fo.side, g_fo.fleet);
}

// Heavy oil (thousands) and gasoline a ship needs to fill up.
void need_of(int n, long* hoil, long* gas)
{
    *hoil = *gas = 0;
    const ship* sh = get_ship(g_fo.side, n);
    if (!sh) return;
    if (sh->kind() == SK_SUB) {
        // Submarines report gasoline alone; their heavy oil need stays 0.
        if (const submclas* c = get_submclas(g_fo.side, sh->clas_no())) *gas = c->gas_cap - sh->gas;
        return;
    }
    // Heavy oil is subtracted first and then cut to whole thousands: a capacity of 5000 with 2500
    // aboard gives a need of 2.
    if (const shipclas* c = get_shipclas(g_fo.side, sh->clas_no())) {
        *hoil = (long(c->hoil_cap) - sh->hoil) / 1000;
        *gas = long(c->gas_cap) - sh->gas;
    }
}

// Adds up need_of over the divisions, the pool or both. The callers choose the lists that matter
// for their job.
void need_sum(bool divs, bool pool, long* hoil, long* gas)
{
    *hoil = *gas = 0;
    auto add = [&](const std::vector<int>& l) {
        for (int n : l) {
            long h = 0, g = 0;
            need_of(n, &h, &g);
            *hoil += h, *gas += g;
        }
    };
    if (divs)
        for (auto& d : g_fo.div) add(d);
    if (pool) add(g_fo.pool);
}

// Yields the base a new fleet is formed from. Callers use a null result as their sign that an
// existing fleet is being edited or split.
base* fo_base() { return get_bs(g_fo.bs); }

// Fills the lists from the game data and discards edits. Reorganising shows the fleet's divisions
// and an empty pool, splitting shows the second fleet with the first as pool, and forming shows
// empty divisions with the base's ships as pool.
void load_lists()
{
    for (auto& d : g_fo.div) d.clear();
    g_fo.pool.clear();
    const int side = g_fo.side;
    // When splitting, the divisions belong to the second fleet, so ships moved out of the pool are
    // the ones that leave the first.
    const int src = g_fo.fleet2 >= 0 ? g_fo.fleet2 : g_fo.fleet;
    if (g_fo.bs < 0) {
        if (g_fo.sub) {
            g_fo.div[0] = chain_ships(side, &sf_data[side][src].head, 1);
        } else {
            for (int d = 0; d < TF_DIV_N; ++d) g_fo.div[d] = chain_ships(side, &tf_data[side][src].div[d], 1);
        }
        if (splitting()) {
            if (g_fo.sub)
                g_fo.pool = chain_ships(side, &sf_data[side][g_fo.fleet].head, 1);
            else
                g_fo.pool = chain_ships(side, tf_data[side][g_fo.fleet].div, TF_DIV_N);
        }
    } else if (const base* b = fo_base()) {
        // A new submarine fleet draws on the base's submarine list alone; the other new fleets
        // draw on the first three lists.
        if (g_fo.mode == FO_NEW_SF)
            g_fo.pool = chain_ships(side, &b->shlist[BL_SUB], 1);
        else
            g_fo.pool = chain_ships(side, b->shlist, 3);
    }
}

// Must follow an edit of the lists, because the stored row would then point at a different ship.
void clear_selection() { g_fo.sel_list = g_fo.sel_row = g_fo.sel_ship = -1; }

// Pulls the scroll positions back after lists have shrunk: 12 ships with 10 visible rows allow
// first up to 2, and a list that fits is held at 0.
void normalise()
{
    for (int l = 0; l < 6; ++l) {
        const int n = int(list_of(l).size()), v = visible_rows(l);
        g_fo.first[l] = std::clamp(g_fo.first[l], 0, std::max(0, n - v));
    }
}

void rebuild();

}  // namespace

florg_state& florg() { return g_fo; }

void add_pool(int n)
{
    g_fo.pool.push_back(n);
}

// Inserts ship n before position pos. Negative positions count back from the end, where -1
// appends: with three ships, -1 becomes 3 + 1 - 1 = 3 and -4 becomes 0. A bad list or position is
// logged and changes nothing.
void ins_list(int l, int pos, int n)
{
    if (l < 0 || l > FO_POOL) {
        LogPrintf("!%s(%d): ins_list fldv %d!\n", "florg", __LINE__, l);
        return;
    }
    std::vector<int>& v = list_of(l);
    const int size = int(v.size());
    if (pos < 0) pos = size + 1 + pos;
    if (pos < 0 || pos > size) {
        LogPrintf("!%s(%d): ins_list pos NOT 0 <= %d <= %d!\n", "florg", __LINE__, pos, size);
        return;
    }
    v.insert(v.begin() + pos, n);
}

// Removes and returns the ship at pos, or returns -1 for a bad list or position. Negative
// positions work as in ins_list but without the extra slot: with three ships, -1 is index 2, the
// last.
int del_list(int l, int pos)
{
    if (l < 0 || l > FO_POOL) {
        LogPrintf("!%s(%d): ins_list fldv %d!\n", "florg", __LINE__, l);
        return -1;
    }
    std::vector<int>& v = list_of(l);
    const int size = int(v.size());
    if (pos < 0) pos = size + pos;
    if (pos < 0 || pos >= size) {
        LogPrintf("!%s(%d): del_list pos NOT 0 <= %d < %d!\n", "florg", __LINE__, pos, size);
        return -1;
    }
    const int n = v[size_t(pos)];
    v.erase(v.begin() + pos);
    return n;
}

// Tells whether ship n may serve in division div. The ship management screen uses it too, to
// filter a base's ships, so a change here alters both screens.
bool florg_div_accepts(int side, int n, int div, int sub)
{
    const ship* sh = get_ship(side, n);
    if (!sh || div < 0 || div >= TF_DIV_N) return false;
    // Submarines fit only division 0 of a submarine fleet, and the next line bars surface ships
    // from such a fleet.
    if (sh->kind() == SK_SUB) return div == 0 && sub;
    if (sub) return false;
    const shipclas* c = get_shipclas(side, sh->clas_no());
    if (!c) return false;
    const int t = c->type();
    // A type can fit several divisions: 6 is taken by 0, 1, 3 and 4 but not by 2, while 11 and 12
    // are left to 3 and 4.
    switch (div) {
    case 0: return t == 4 || t == 6 || t == 7;
    case 1: return t >= 5 && t <= 9;
    case 2: return t != 4 && t != 6 && t != 11 && t != 12 && t <= 12;
    default: return t <= 12;
    }
}

// Stores the ship's number beside list and row, so the detail cells and the insert checks needn't
// look it up again. Rows past the end of the list are ignored.
void florg_select(int l, int row)
{
    if (l < 0 || l > FO_POOL || row < 0 || row >= int(list_of(l).size())) return;
    g_fo.sel_list = l;
    g_fo.sel_row = row;
    g_fo.sel_ship = list_of(l)[size_t(row)];
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

// Moves the selected pool ship into division d. The checks and loading dialogs come first and the
// lists change last, so a refusal or a cancelled dialog leaves the ship in the pool.
void florg_insert(int d)
{
    if (d < 0 || d >= TF_DIV_N || g_fo.sel_list != FO_POOL || g_fo.sel_row < 0) return;
    const int n = g_fo.sel_ship;
    // The fleet being split has to keep its own flagship.
    if (splitting() && n == source_flagship()) {
        msg_ok("旗艦は編入できません");
        return;
    }
    if (!florg_div_accepts(g_fo.side, n, d, g_fo.sub)) {
        msg_ok("この部隊には編入できません");
        return;
    }
    if (base* b = fo_base()) {
        long h = 0, g = 0, th = 0, tg = 0;
        // h and g are the needs of this ship, th and tg those of the ships already placed. With 10
        // in stock, 8 needed so far and 3 for this ship, 11 exceeds 10 and the ship is refused.
        need_of(n, &h, &g);
        need_sum(true, false, &th, &tg);
        if (gm_supply_rule() && b->get_mat(8) < h + th) {
            na_msg(39, "根拠地の重油が足りません。");
            return;
        }
        const ship* sh = get_ship(g_fo.side, n);
        const shipclas* c = sh && sh->kind() != SK_SUB ? get_shipclas(g_fo.side, sh->clas_no()) : nullptr;
        // Carriers of aircraft, type 11 and type 12 each go through their own loading dialog; a
        // result other than 1 abandons the insertion.
        if (c && c->ac_cap > 0 && fl_load_aircraft(210, g_fo.side, n, g_fo.bs) != 1) return;
        if (c && c->type() == 11 && fl_load_supplies(210, g_fo.side, n, g_fo.bs) != 1) return;
        if (c && c->type() == 12 && gm_supply_rule() &&
            fl_load_fuel(210, g_fo.side, n, g_fo.bs, int(h + th), int(g + tg)) != 1)
            return;
    }
    del_list(FO_POOL, g_fo.sel_row);
    // Position -1 appends, so a division keeps the order in which the player filled it.
    ins_list(d, -1, n);
    clear_selection();
    normalise();
    rebuild();
}

// Sends the selected ship of division d back to the pool; a selection in another list is ignored.
// While reorganising, the flagship stays chosen even in the pool, since ok() insists that it is
// placed again.
void florg_remove(int d)
{
    if (d < 0 || d >= TF_DIV_N || g_fo.sel_list != d || g_fo.sel_row < 0) return;
    const int n = del_list(d, g_fo.sel_row);
    if (n < 0) return;
    // Splitting or forming: a flagship sent back to the pool is no longer chosen.
    if (!reorganising() && n == g_fo.flagship) g_fo.flagship = -1;
    add_pool(n);
    clear_selection();
    normalise();
    rebuild();
}

namespace {

// Writes the lists into the game data in one of three ways: reorganise, split or form. It repeats
// none of the checks, so it must run after ok() has accepted the lists.
void apply()
{
    const int side = g_fo.side, fl = g_fo.fleet;
    if (reorganising()) {
        if (g_fo.sub) {
            sf& f = sf_data[side][fl];
            f.sh_num = 0;
            // Empties the chain before refilling it, so that no ship is linked twice. The loop
            // walks the numbers chain_ships gathered, not the links that ship_list_del is
            // changing.
            for (int n : chain_ships(side, &f.head, 1)) ship_list_del(&f.head, n, side);
            for (int n : g_fo.div[0]) sf_ins(fl, n, side);
            f.flagship = int16_t(g_fo.flagship);
        } else {
            tf& t = tf_data[side][fl];
            t.sh_num = 0;
            // All divisions are emptied before the first is refilled, because a ship may have
            // changed division and would otherwise still hang in its old chain.
            for (int d = 0; d < TF_DIV_N; ++d)
                for (int n : chain_ships(side, &t.div[d], 1)) ship_list_del(&t.div[d], n, side);
            for (int d = 0; d < TF_DIV_N; ++d)
                for (int n : g_fo.div[d]) tf_ins(fl, d, n, side);
            // Set after the insertions, so that the player's choice is the value that remains.
            t.flagship = int16_t(g_fo.flagship);
        }
        return;
    }
    if (splitting()) {
        const int f2 = g_fo.fleet2;
        // Serves both fleet kinds: in a submarine fleet only division 0 holds ships, and the empty
        // lists add nothing.
        for (int d = 0; d < TF_DIV_N; ++d)
            for (int n : g_fo.div[d]) {
                if (g_fo.sub)
                    sf_to_sf(fl, f2, n, side);
                else
                    tf_to_tf(fl, f2, n, side, d);
            }
        if (g_fo.sub) {
            sf_new(fl, f2, side, 1);
            sf_data[side][f2].flagship = int16_t(g_fo.flagship);
        } else {
            // The last argument 1 goes with a fleet number as the source; forming from a base
            // passes the base number and 0.
            tf_new(fl, f2, side, 1);
            tf_data[side][f2].flagship = int16_t(g_fo.flagship);
        }
        return;
    }
    // Not tested for null: valid_args has already required an existing base for the modes that
    // reach this point.
    base* b = fo_base();
    if (g_fo.sub) {
        sf_clear(fl, side);
        sf& f = sf_data[side][fl];
        f.use = 1;
        f.flagship = int16_t(g_fo.flagship);
        f.x = b->x, f.y = b->y;
    } else {
        // The record is wiped before use, flagship and position are set; in the other order the
        // wipe would undo them. The new fleet starts at the base's position.
        tf_clear(fl, side);
        tf& t = tf_data[side][fl];
        t.use = 1;
        t.flagship = int16_t(g_fo.flagship);
        t.x = b->x, t.y = b->y;
    }
    for (int d = 0; d < TF_DIV_N; ++d)
        for (int n : g_fo.div[d]) {
            ship* sh = get_ship(side, n);
            if (!sh) continue;
            // Fuel aboard returns to the base's stock and the tanks are zeroed, so the same fuel
            // isn't counted twice. Heavy oil goes back in whole thousands: 2500 aboard adds 2.
            if (gm_supply_rule()) {
                b->add_mat(8, sh->hoil / 1000);
                b->add_mat(9, sh->gas);
                sh->hoil = 0;
                sh->gas = 0;
            }
            if (sh->kind() == SK_MC && sh->cargo0_kind() < CARGO_EMPTY) b->add_mat(sh->cargo0_kind(), sh->cargo0);
            if (g_fo.sub)
                bs_to_sf(g_fo.bs, fl, n, side, -1);
            else
                bs_to_tf(g_fo.bs, fl, n, side, -1, d);
        }
    // Runs once the ships have been moved, so the fleet is complete when it is set up.
    if (g_fo.sub)
        sf_new(g_fo.bs, fl, side, 0);
    else
        tf_new(g_fo.bs, fl, side, 0);
    // The ships have left the base's lists, so its count is brought up to date last.
    b->set_ship_num();
}

// Checks the arrangement and, if it stands, applies it and ends the screen. A failed check returns
// with result still 0, so the player stays on the screen with the lists unchanged.
void ok()
{
    if (base* b = fo_base(); b && gm_supply_rule()) {
        long h = 0, g = 0;
        need_sum(true, false, &h, &g);
        // Lack of heavy oil forbids departure, whereas lack of gasoline, tested next, needs only
        // the player's consent.
        if (b->get_mat(8) - h < 0) {
            na_msg(39, "根拠地の重油が足りません。");
            return;
        }
        if (b->get_mat(9) - g < 0 &&
            msg_yesno(nullptr, "根拠地のガソリンが不足しています。\nこのまま出港しますか？", nullptr, 0) != 0)
            return;
    }
    char text[96];
    // apply empties the fleet's chains and refills them from the divisions, so a ship left in the
    // pool would end up in no fleet.
    if (reorganising() && !g_fo.pool.empty()) {
        std::snprintf(text, sizeof text, "%d隻が未配属です\nどれかの部隊に編入してください", int(g_fo.pool.size()));
        msg_ok(text);
        return;
    }
    // A split must leave at least one ship behind, or the first fleet would be empty.
    if (splitting() && g_fo.pool.empty()) {
        msg_ok("分割元艦隊に残る艦船がありません");
        return;
    }
    if (g_fo.flagship < 0) {
        msg_ok("旗艦が設定されていません");
        return;
    }
    // This mode needs at least one merchant ship, in whichever division it stands.
    if (g_fo.mode == FO_NEW_TR) {
        bool merchant = false;
        for (auto& d : g_fo.div)
            for (int n : d)
                if (const ship* sh = get_ship(g_fo.side, n); sh && sh->kind() == SK_MC) merchant = true;
        if (!merchant) {
            msg_ok("商船を１隻以上編入してください");
            return;
        }
    }
    apply();
    // Ends the message loop in florg_open, which then returns 1.
    g_fo.result = 1;
}

}  // namespace

void florg_button(int b)
{
    switch (b) {
    case FOB_FLAGSHIP:
        // The flagship must be a ship already placed in a division; one selected in the pool is
        // ignored.
        if (g_fo.sel_list >= 0 && g_fo.sel_list < FO_POOL && g_fo.sel_ship >= 0) {
            g_fo.flagship = g_fo.sel_ship;
            if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
        }
        break;
    case FOB_OK: ok(); break;
    case FOB_RESET:
        // Reset returns to the state at opening: the first flagship choice, and the lists read
        // again from the game data that the edits haven't changed.
        g_fo.flagship = g_fo.flagship0;
        load_lists();
        clear_selection();
        normalise();
        rebuild();
        break;
    // Leaves without calling apply, so the edited lists are simply dropped.
    case FOB_CANCEL: g_fo.result = 2; break;
    default: break;
    }
}

// ---- the screen

namespace {

// Cell codes: list << 8 | row for list rows (column in bits 12-15); the others below.
enum cell : int {
    // These codes start above the 16 bits used by list rows. FC_SEL_KIND to FC_SEL_NAME must stay
    // adjacent and in this order, since cell_text subtracts the first to get a column for
    // col_text.
    FC_NAME = 0x10000, FC_FLAG, FC_COUNT, FC_HOIL, FC_GAS, FC_SEL_KIND, FC_SEL_TYPE, FC_SEL_CLASS, FC_SEL_NAME,
    FC_SEL_DEBUG, FC_VAL = 0x10100, FC_DIVN = 0x10200
};
constexpr int LIST_TAG = 0x8000;

const char* loc_code(const ship& sh)
{
    static const char* const codes[8] = {"TF", "SL", "SF", "AN", "PL", "DK", "NV", "??"};
    // The mask keeps the index within the eight entries.
    return codes[sh.loc_code() & 7];
}

void col_text(int n, int col, bool pool, char* out, int size)
{
    const ship* sh = get_ship(g_fo.side, n);
    if (!sh) {
        out[0] = 0;
        return;
    }
    // Pool: kind, type, class, name, state; divisions: kind, type, class, state.
    const int c = pool ? col : col == 3 ? 4 : col;
    switch (c) {
    case 0: std::snprintf(out, size_t(size), "%s", sh_kind_name(g_fo.side, n)); break;
    case 1: std::snprintf(out, size_t(size), "%s", sh_type_name(g_fo.side, n)); break;
    case 2: std::snprintf(out, size_t(size), "%s", sh_class_name(g_fo.side, n)); break;
    case 3: std::snprintf(out, size_t(size), "%s", sh->name); break;
    default: std::snprintf(out, size_t(size), "%s", sh_state_name(sh->state())); break;
    }
}

// Produces the text for one information cell from its code and sets red for a negative fuel
// figure. A code without matching data, such as class values with a submarine selected, leaves the
// text empty.
void cell_text(int code, char* out, int size, int* red)
{
    out[0] = 0;
    *red = 0;
    const int side = g_fo.side;
    const ship* sel = get_ship(side, g_fo.sel_ship);
    const shipclas* cls = sel && sel->kind() != SK_SUB ? get_shipclas(side, sel->clas_no()) : nullptr;
    if (code == FC_NAME) {
        // When splitting, the name shown is that of the second fleet, whose divisions are on
        // screen.
        const int f = g_fo.fleet2 >= 0 ? g_fo.fleet2 : g_fo.fleet;
        std::snprintf(out, size_t(size), "%s", g_fo.sub ? sf_data[side][f].name : tf_data[side][f].name);
    } else if (code == FC_FLAG) {
        const ship* sh = get_ship(side, g_fo.flagship);
        std::snprintf(out, size_t(size), "%s", sh ? sh->name : "");
    } else if (code == FC_COUNT) {
        int n = 0;
        for (auto& d : g_fo.div) n += int(d.size());
        std::snprintf(out, size_t(size), "%d", n);
    } else if (code == FC_HOIL || code == FC_GAS) {
        long h = 0, g = 0;
        // Forming shows what the base would have left: 5 in stock and 8 needed gives -3, drawn in
        // red.
        if (const base* b = fo_base()) {
            need_sum(true, false, &h, &g);
            h = b->get_mat(8) - h;
            g = b->get_mat(9) - g;
        } else {
            // Without a base the figure is the ships' own need: the whole fleet when reorganising,
            // but just the ships staying in the pool when splitting.
            need_sum(reorganising(), true, &h, &g);
        }
        const long v = code == FC_HOIL ? h : g;
        *red = v < 0;
        std::snprintf(out, size_t(size), "%ld", v);
    } else if (code >= FC_SEL_KIND && code <= FC_SEL_NAME && sel) {
        // Passing true for pool picks the five-column layout, where column 3 is the ship's name.
        col_text(g_fo.sel_ship, code - FC_SEL_KIND, true, out, size);
    } else if (code == FC_SEL_DEBUG && sel) {
        std::snprintf(out, size_t(size), "%s(%d) dv[%d]", loc_code(*sel), sel->bel_val, sel->fldv);
    } else if (code >= FC_VAL && code < FC_VAL + 13 && cls) {
        const int k = code - FC_VAL;
        // The order matches the twelve value cells made in build_rows. Entry 12 is filler, because
        // that cell prints the ship's current figures instead. Speed appears twice, first as two
        // thirds: 30 gives 20.
        const int v[13] = {int(cls->hoil_cap / 1000), cls->hoil_use, cls->full_range, cls->speed * 2 / 3, cls->speed,
                           cls->size, cls->aa, cls->armour_af, cls->gun, cls->armour_tf, cls->torpedo, cls->ac_cap, 0};
        if (k < 12)
            std::snprintf(out, size_t(size), "%d", v[k]);
        else
            std::snprintf(out, size_t(size), "now_step%d 残航続%d 重油%ld GAS%d", sel->step, sel->range, long(sel->hoil),
                          sel->gas);
    } else if (code >= FC_DIVN && code < FC_DIVN + 5) {
        std::snprintf(out, size_t(size), "%d", int(g_fo.div[code - FC_DIVN].size()));
    }
}

int text_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    char text[96];
    int red = 0;
    cell_text(code, text, sizeof text, &red);
    s->set_text(text);
    const bool debug_only = code == FC_COUNT || code == FC_SEL_DEBUG || code == FC_VAL + 12;
    const bool fuel = code == FC_HOIL || code == FC_GAS;
    // Cells that don't apply still exist and get their text; alpha 0 hides them.
    const bool shown = debug_only ? g_developer_mode != 0 : fuel ? gm_supply_rule() : true;
    s->set_color(255, red ? 64 : 255, red ? 64 : 255, shown ? 255 : 0);
    return 0;
}

// Draws and handles one cell of a ship list. The first cell of a list also looks after that list's
// slider and passes its own events on to it.
int row_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    // Unpacks the code: 0x4503 is column 4 of list 5, row 3. Adding the list's scroll position
    // turns the row into an index.
    const int l = (code >> 8) & 7, row = code & 0xFF, col = (code >> 12) & 7;
    const int item = g_fo.first[l] + row;
    const std::vector<int>& v = list_of(l);
    switch (event) {
    case SPR_CREATE:
        if (row == 0 && col == 0) {
            const int vis = visible_rows(l);
            const int rh = l == FO_POOL ? 24 : 20;
            const int w = l == FO_POOL ? 600 : 400;
            // The slider is tied to first[l], the same value the rows use to pick their ships. It
            // is anchored to this cell and spans the height of the visible rows.
            g_sliders[l] = SLIDER::SLIDER_int(g_pnl, &g_fo.first[l], vis, int(v.size()), vis * rh, s, -w, w, 0);
        }
        // A new cell needs its text at once, so creation continues into the refresh branch.
        [[fallthrough]];
    case SPR_REFRESH: {
        char text[64] = "";
        if (item < int(v.size())) col_text(v[size_t(item)], col, l == FO_POOL, text, sizeof text);
        s->set_text(text);
        const bool sel = g_fo.sel_list == l && g_fo.sel_row == item;
        s->set_color(255, sel ? 0 : 255, sel ? 0 : 255, 255);
        break;
    }
    case SPR_DESTROY:
        // Pairs with the creation above, so the sliders disappear with the old controls whenever
        // the screen is rebuilt.
        if (row == 0 && col == 0) slider_delete(&g_sliders[l]);
        return 0;
    case SPR_LDOWN: s->release_capture(); break;
    case SPR_LUP:
        // Rows below the last ship ignore the click.
        if (s->is_mouse_over() && item < int(v.size())) florg_select(l, item);
        return 0;
    default: break;
    }
    if (row == 0 && col == 0 && g_sliders[l]) g_sliders[l]->ctrl_proc(s, event);
    return 0;
}

// Rows forward the wheel to their list's slider.
int wheel_row_proc(spr* s, int event)
{
    // Handled before row_proc, so the wheel works over any cell of a list and not just over the
    // first, which owns the slider.
    if (event == SPR_WHEEL) {
        const int l = (get_ctrl_rec(s)->user >> 8) & 7;
        if (g_sliders[l]) g_sliders[l]->move_by(g_sliders[l]->wheel_px(g_spr_input.wheel));
        return 0;
    }
    return row_proc(s, event);
}

int button_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    if (code >= 0x100) {
        // Insert and remove of a division: 48 × 23 cells, rows 0 and 1.
        const int d = code & 0xFF, remove = (code >> 8) - 1;
        const btn_faces f = btn_face_cells(48, 23, remove);
        // Insert and remove can rebuild the screen and destroy s, so nothing may touch it
        // afterwards.
        if (btn_push(s, event, f.cell) == 1) {
            if (remove)
                florg_remove(d);
            else
                florg_insert(d);
        }
        return 0;
    }
    // Flagship, OK, Reset, Cancel: 112 × 40 cells below the two small buttons.
    btn_faces f = btn_face_cells(112, 40, code);
    // Skips the two rows of small buttons at the top of the same image, 2 * 23 = 46.
    for (auto& c : f.cell) c.y = int16_t(c.y + 46);
    if (btn_push(s, event, f.cell) == 1) florg_button(code);
    return 0;
}

void add(int order, int kind, float x, float y, float w, float h, const char* text, int font, int format, spr_cb cb,
         int user)
{
    g_rows.push_back(ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, font, format, nullptr, cb, user});
}

// Lists the controls for the current state: header, details of the selected ship, pool, divisions
// and buttons. A submarine fleet gets a single, longer division.
void build_rows()
{
    g_rows.clear();
    add(2, STR, 24, 12, 300, 24, "", 4, 4, text_proc, FC_NAME);
    add(2, STR, 340, 12, 300, 24, "", 4, 4, text_proc, FC_FLAG);
    add(2, STR, 660, 12, 100, 24, "", 3, 4, text_proc, FC_COUNT);
    add(2, STR, 800, 14, 96, 20, "", 3, 6, text_proc, FC_HOIL);
    add(2, STR, 904, 14, 96, 20, "", 3, 6, text_proc, FC_GAS);
    for (int k = 0; k < 4; ++k) add(2, STR, 740, float(64 + 20 * k), 260, 20, "", 3, 4, text_proc, FC_SEL_KIND + k);
    add(2, STR, 660, 144, 340, 20, "", 2, 4, text_proc, FC_SEL_DEBUG);
    for (int k = 0; k < 12; ++k) add(2, STR, 900, float(168 + 18 * k), 100, 18, "", 3, 6, text_proc, FC_VAL + k);
    add(2, STR, 660, 386, 340, 18, "", 2, 4, text_proc, FC_VAL + 12);
    static const float pcx[5] = {0, 80, 180, 340, 530}, pcw[5] = {80, 100, 160, 190, 70};
    for (int r = 0; r < FO_POOL_ROWS; ++r)
        for (int c = 0; c < 5; ++c)
            add(3, STR, 24 + pcx[c], float(64 + 24 * r), pcw[c], 24, "", 3, 4, wheel_row_proc,
                (FO_POOL << 8) | r | (c << 12));
    // Divisions 0 to 2 stand in the left column; 3 and 4 stand to the right, level with 1 and 2.
    static const float dx[5] = {24, 24, 24, 460, 460}, dy[5] = {300, 444, 588, 444, 588};
    static const float dcx[4] = {0, 64, 160, 340}, dcw[4] = {64, 96, 180, 60};
    const int ndiv = g_fo.sub ? 1 : 5;
    for (int d = 0; d < ndiv; ++d) {
        const int rows = g_fo.sub ? FO_SUB_ROWS : FO_DIV_ROWS;
        add(2, STR, dx[d] + 200, dy[d], 60, 20, "", 3, 6, text_proc, FC_DIVN + d);
        add(4, IMG, dx[d] + 272, dy[d] - 2, 48, 23, "gra/main/flt/kanhen_botan.bmp", 0, 0, button_proc, 0x100 | d);
        add(4, IMG, dx[d] + 324, dy[d] - 2, 48, 23, "gra/main/flt/kanhen_botan.bmp", 0, 0, button_proc, 0x200 | d);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 4; ++c)
                add(3, STR, dx[d] + dcx[c], dy[d] + 24 + 20 * float(r), dcw[c], 20, "", 3, 4, wheel_row_proc,
                    (d << 8) | r | (c << 12));
    }
    static const float by[4] = {444, 500, 556, 612};
    // b is the control's code, the number handed to florg_button and the image row in one, so
    // these orders have to agree.
    for (int b = 0; b < 4; ++b)
        add(4, IMG, 896, by[b], 112, 40, "gra/main/flt/kanhen_botan.bmp", 0, 0, button_proc, b);
    // End marker for create_ctrls, which is given no count.
    g_rows.push_back(ctrl_rec{});
}

// Replaces the controls after a list has changed. A plain refresh isn't enough, because the
// sliders receive the list's length when they are created. Without a panel only the lists have
// changed and nothing is drawn.
void rebuild()
{
    if (!g_pnl) return;
    g_pnl->destroy_ctrls();
    build_rows();
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
}

// Rejects arguments that would index outside the fleet tables or mix two jobs. Forming needs an
// existing base and no second fleet, and a fleet can't be split into itself.
bool valid_args(int mode, int fleet, int side, int bs, int fleet2)
{
    if (side != 0 && side != 1) return false;
    const int hi = mode == FO_SF || mode == FO_NEW_SF ? SF_N : TF_N;
    if (fleet < 0 || fleet >= hi) return false;
    if (fleet2 >= hi || fleet2 == fleet) return false;
    if (mode >= FO_NEW_TF && !get_bs(bs)) return false;
    if (mode >= FO_NEW_TF && fleet2 >= 0) return false;
    return true;
}

}  // namespace

// Runs the screen modally and returns 1 after OK, 2 after Cancel, 0 if the application quits and
// -1 for bad arguments.
int florg_open(int mode, int fleet, int side, int bs, int fleet2)
{
    if (mode < 0 || mode > 4) {
        LogPrintf("!florg_open: %d,%d,%d,%d,%d!\n", mode, fleet, side, bs, fleet2);
        return -1;
    }
    if (fleet2 < -1 || !valid_args(mode, fleet, side, bs, fleet2)) {
        LogPrintf("!florg_open: %d,%d,%d,%d!\n", mode, fleet, side, bs);
        return -1;
    }
    g_fo = florg_state{};
    g_fo.mode = mode;
    g_fo.side = side;
    g_fo.fleet = fleet;
    g_fo.fleet2 = fleet2;
    // The base is dropped for modes that work on an existing fleet. splitting() and reorganising()
    // read this field, so it must be set before load_lists and the flagship are worked out.
    g_fo.bs = mode >= FO_NEW_TF ? bs : -1;
    g_fo.sub = mode == FO_SF || mode == FO_NEW_SF;
    load_lists();
    // Only reorganising starts with a flagship; a split or a new fleet makes the player name one
    // before OK is accepted.
    g_fo.flagship = reorganising() ? (g_fo.sub ? sf_data[side][fleet].flagship : tf_data[side][fleet].flagship) : -1;
    g_fo.flagship0 = g_fo.flagship;
    const int shown = map_show(0);
    const ScreenLayout& l = screen_layout();
    g_pnl = new panel(200, l.inner_left + (l.inner_width - 1024) / 2, l.inner_top + (l.inner_height - 768) / 2, 1024, 768);
    g_pnl->set_bg(g_fo.sub ? "gra/main/flt/kanhen2.bmp" : "gra/main/flt/kanhen.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_pnl->bg->set_rect(g_pnl->x, g_pnl->y, g_pnl->w, g_pnl->h);
    g_pnl->set_border(nullptr, nullptr, nullptr);
    build_rows();
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
    int quit = 0;
    // Clicks are handled inside pump_msg_once; the loop ends when a button has set result or the
    // pump reports a quit.
    while (g_fo.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    panel_delete(&g_pnl);
    map_show(shown);
    wait_redraw(0);
    const int r = quit ? 0 : g_fo.result;
    // Marks the screen as closed. The result was copied just before, and the other fields stay
    // readable through florg().
    g_fo.mode = -1;
    return r;
}
