// Loading goods and aircraft between a ship and a base, and the loading panels.
#include "command/fl_load.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/sh_names.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/numpad.h"
#include "ui/panel.h"

// Moves goods and aircraft between one ship and one base, and shows the panels where the player
// sets the amounts. The transfer functions change the live ship and base records at once and keep
// the totals balanced. Each panel builds its rows of cells and enters a shared modal loop, which
// first copies the affected fields. A click on a cell asks for a number, calls a transfer function
// and refreshes all cells from the live records. Confirming therefore has nothing left to write,
// while cancelling or quitting puts the copies back.
const int fl_supply_rows[10] = {1, 3, 2, 5, 6, 7, 4, 10, 11, 12};
const int fl_fuel_rows[3] = {0, 9, 8};

// Sums all the counts of each entry, not just num[0]. A negative branch takes every type; branch 0
// takes types with role 0 and branch 1 the rest. With a branch given, types without a record are
// skipped.
int cnt_ac_slots(int side, const ac_load* list, int branch)
{
    if (!list) return 0;
    int n = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        const ac_load& l = list[i];
        if (l.type == -1) continue;
        if (branch >= 0) {
            const actype* t = get_actype(side, l.type);
            if (!t || (t->role() != 0 ? 1 : 0) != branch) continue;
        }
        for (int16_t v : l.num) n += v;
    }
    return n;
}

namespace {

bool crew_rule() { return gm && gm->h.option[7] != 0; }

// Numbers the branches as cnt_ac_slots does, except that an unknown type falls into branch 0 here
// instead of being skipped.
int branch_of(int side, int type)
{
    const actype* t = get_actype(side, type);
    return t && t->role() != 0 ? 1 : 0;
}

// The entry of the type, else the first empty one; -1 none.
int slot_for(const ac_load* list, int type)
{
    // The whole list is searched for the type before an empty entry is considered. With an empty
    // entry 0 and the type in entry 2, the answer is 2, so the type is not split over two entries.
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (list[i].type == type) return i;
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (list[i].type == -1) return i;
    return -1;
}

int merchant_row(int side, const ship* sh)
{
    // The four merchant classes are numbered from 85 for side 0 and from 69 for the other side.
    // Class 87 of side 0 gives row 2; class 89 gives 4, which is out of range and becomes -1.
    const int r = sh->clas_no() - (side ? 69 : 85);
    return r >= 0 && r <= 3 ? r : -1;
}

}  // namespace

int sh_cargo_of(const ship* sh, int kind)
{
    if (!sh || kind < 0 || kind >= GOODS_N) return 0;
    return sh->cargo0_kind() == kind ? sh->cargo0 : 0;
}

// The first two rows take kinds 1-7 and 10-12, the last two kinds 0, 8 and 9, matching the split
// in sh_can_carry. A ship outside the four merchant classes gets 0 for every kind.
int sh_hold_cap(int side, int n, int kind)
{
    static const int caps[4][GOODS_N] = {
        {0, 36000, 36000, 36000, 36000, 36000, 36000, 36000, 0, 0, 2, 2, 2},
        {0, 45000, 45000, 45000, 45000, 45000, 45000, 45000, 0, 0, 3, 3, 3},
        {36000, 0, 0, 0, 0, 0, 0, 0, 36000, 36000, 0, 0, 0},
        {45000, 0, 0, 0, 0, 0, 0, 0, 45000, 45000, 0, 0, 0},
    };
    const ship* sh = get_ship(side, n);
    if (!sh || kind < 0 || kind >= GOODS_N) return 0;
    const int r = merchant_row(side, sh);
    return r < 0 ? 0 : caps[r][kind];
}

bool sh_can_carry(int side, int n, int kind)
{
    const ship* sh = get_ship(side, n);
    if (!sh || sh->kind() == SK_SUB || kind < 0 || kind >= GOODS_N) return false;
    const shipclas* c = get_shipclas(side, sh->clas_no());
    if (!c) return false;
    if (c->type() == 11) return (kind >= 1 && kind <= 7) || kind >= 10;
    if (c->type() == 12) return kind == 0 || kind == 8 || kind == 9;
    return false;
}

// The largest amount the ship may end up with, not the amount to add. With 500 aboard, a stock of
// 5000 and 1200 reserved, spare is 3800 and the answer 4300, if the hold allows it. When the
// reserve exceeds the stock, the present cargo is still allowed, so a ship is not forced to
// unload.
int sh_cargo_max(int side, int n, int bs, int kind, int reserved)
{
    const ship* sh = get_ship(side, n);
    const base* b = get_bs(bs);
    if (!sh || !b || kind < 0 || kind >= GOODS_N) return 0;
    const int cur = sh_cargo_of(sh, kind);
    const long spare = long(b->get_mat(kind)) - reserved;
    const long most = spare < 0 ? cur : cur + spare;
    return int(std::min<long>(sh_hold_cap(side, n, kind), most));
}

void sh_unload_cargo(int side, int n, int bs)
{
    ship* sh = get_ship(side, n);
    base* b = get_bs(bs);
    if (!sh || !b) return;
    const int k = sh->cargo0_kind();
    if (k >= 0 && k < GOODS_N && sh->cargo0 > 0) b->add_mat(k, sh->cargo0);
    sh->set_cargo0_kind(CARGO_EMPTY);
    sh->cargo0 = 0;
}

// Credits the base but leaves the cargo on the ship, unlike sh_unload_cargo. A second call would
// credit the same goods again.
void sh_cargo_to_base(int side, int n, int bs)
{
    ship* sh = get_ship(side, n);
    base* b = get_bs(bs);
    if (!sh || !b) return;
    const int k = sh->cargo0_kind();
    if (k >= 0 && k < GOODS_N && sh->cargo0 > 0) b->add_mat(k, sh->cargo0);
}

// Sets the new total of one kind; it is not a difference. The hold has room for one kind, so
// loading another sends the old cargo back to the base first. The hold capacity is not tested
// here: the panel limits the number through sh_cargo_max beforehand.
void sh_set_cargo(int side, int n, int bs, int kind, int amount)
{
    ship* sh = get_ship(side, n);
    base* b = get_bs(bs);
    if (!sh || !b || kind < 0 || kind >= GOODS_N) return;
    if (amount < 0) amount = 0;
    // Asking for 0 of a kind that is not aboard also ends here, so a different cargo in the hold
    // stays untouched.
    if (amount == sh_cargo_of(sh, kind)) return;
    sh_unload_cargo(side, n, bs);
    // The limit is taken after unloading, when the old cargo is part of the stock again. Going
    // from 500 to 4300 with 5000 in stock first makes 5500, then leaves 1200.
    amount = std::min(amount, b->get_mat(kind));
    if (amount <= 0) return;
    b->add_mat(kind, -amount);
    sh->set_cargo0_kind(kind);
    sh->cargo0 = amount;
}

// Matches the aircraft kind to the ship kind only; space is not considered. get_ac_sh_num and
// move_ac_sh do not ask this themselves, so a caller has to, as the click handler does.
bool ac_can_board(int side, int type, int n)
{
    const actype* t = get_actype(side, type);
    const ship* sh = get_ship(side, n);
    if (!t || !sh) return false;
    switch (t->kind()) {
    case 2:
    case 5:
    case 7:
    case 12: return sh->kind() == SK_CV;
    case 8: return sh->kind() == SK_WS || sh->kind() == SK_AUX;
    case 9: return sh->kind() == SK_SUB;
    default: return false;
    }
}

int get_ac_sh_num(int bs, int side, int e, int n)
{
    const base* b = get_bs(bs);
    const ship* sh = get_ship(side, n);
    if (!b || !sh || e < 0 || e >= AC_LOAD_N) return 0;
    const ac_load& be = b->ac[e];
    if (be.type == -1) {
        LogPrintf("!get_ac_sh_num: an NG!\n");
        return 0;
    }
    if (slot_for(sh->ac, be.type) < 0) return 0;
    // The smallest of three limits counts. With 30 at the base, a capacity of 48 and 40 aboard, 8
    // can go; if the crew rule is on and 5 crews are present, 5. An overfull ship would give a
    // negative number, which becomes 0.
    int v = std::min<int>(be.num[0], sh_ac_cap(side, n) - cnt_ac_slots(side, sh->ac, -1));
    if (crew_rule()) v = std::min(v, b->get_crew(branch_of(side, be.type), 3));
    return std::max(v, 0);
}

// Applies the limits of get_ac_sh_num again, so a count that is too high is cut down instead of
// refused. Returns the number really moved, which may be less than asked, or 0 when nothing
// changed.
int move_ac_sh(int bs, int side, int e, int n, int count)
{
    base* b = get_bs(bs);
    ship* sh = get_ship(side, n);
    if (!b || !sh || e < 0 || e >= AC_LOAD_N || count < 1) return 0;
    const int type = b->ac[e].type;
    if (type == -1) return 0;
    const int s = slot_for(sh->ac, type);
    if (s < 0) {
        LogPrintf("!move_ac_sh: %s 機種数超過\n", sh->name);
        return 0;
    }
    const int room = sh_ac_cap(side, n) - cnt_ac_slots(side, sh->ac, -1);
    if (room <= 0) {
        LogPrintf("!move_ac_sh: %s 搭載能力なし\n", sh->name);
        return 0;
    }
    if (count > room) {
        LogPrintf("!move_ac_sh: %s 搭載能力制限 %d -> %d\n", sh->name, count, room);
        count = room;
    }
    const int branch = branch_of(side, type);
    if (crew_rule()) count = std::min(count, b->get_crew(branch, 3));
    count = std::min<int>(count, b->ac[e].num[0]);
    if (count <= 0) return 0;
    if (sh->ac[s].type == -1) {
        // Clearing the entry removes counts left over from an earlier type before the new type is
        // written.
        std::memset(&sh->ac[s], 0, sizeof(ac_load));
        sh->ac[s].type = int8_t(type);
    }
    sh->ac[s].num[0] = int16_t(sh->ac[s].num[0] + count);
    b->ac[e].num[0] = int16_t(b->ac[e].num[0] - count);
    if (crew_rule()) b->add_crew(branch, 3, -count);
    // Packing comes last because s and e are positions in the lists as they stood before it.
    ac_loads_pack(sh->ac);
    ac_loads_pack(b->ac);
    return count;
}

int get_ac_bs_num(int n, int e, int side, int bs)
{
    const base* b = get_bs(bs);
    const ship* sh = get_ship(side, n);
    if (!b || !sh || e < 0 || e >= AC_LOAD_N) return 0;
    const ac_load& se = sh->ac[e];
    if (se.type == -1) {
        LogPrintf("!get_ac_bs_num: an NG!\n");
        return 0;
    }
    return slot_for(b->ac, se.type) < 0 ? 0 : std::max<int>(se.num[0], 0);
}

// Unloading is limited only by num[0] of the ship's entry and by a free or matching entry at the
// base. Under the crew rule, one crew per aircraft returns to the base, the reverse of move_ac_sh.
int move_ac_bs(int n, int e, int side, int bs, int count)
{
    base* b = get_bs(bs);
    ship* sh = get_ship(side, n);
    if (!b || !sh || e < 0 || e >= AC_LOAD_N || count < 1) return 0;
    const int type = sh->ac[e].type;
    if (type == -1) return 0;
    const int s = slot_for(b->ac, type);
    if (s < 0) {
        LogPrintf("!move_ac_bs: %s 機種数超過\n", b->name);
        return 0;
    }
    count = std::min<int>(count, sh->ac[e].num[0]);
    if (count <= 0) return 0;
    if (b->ac[s].type == -1) {
        std::memset(&b->ac[s], 0, sizeof(ac_load));
        b->ac[s].type = int8_t(type);
    }
    b->ac[s].num[0] = int16_t(b->ac[s].num[0] + count);
    sh->ac[e].num[0] = int16_t(sh->ac[e].num[0] - count);
    if (crew_rule()) b->add_crew(branch_of(side, type), 3, count);
    ac_loads_pack(sh->ac);
    ac_loads_pack(b->ac);
    return count;
}

// ---- the panels

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;

enum panel_kind : int { PK_SUPPLY, PK_FUEL, PK_AIR };

struct load_panel {
    int kind = PK_SUPPLY;
    int side = 0, ship = -1, bs = -1;
    int reserve[GOODS_N]{};
    int result = 0;
    panel* pnl = nullptr;
    std::vector<ctrl_rec> rows;
    // Copies taken at opening.
    int32_t goods[10]{};
    uint8_t troops[3]{};
    uint16_t bits = 0;
    int32_t cargo = 0;
    ac_load bs_ac[AC_LOAD_N]{}, sh_ac[AC_LOAD_N]{};
    int32_t fcrew[4]{}, bcrew[4]{};
};
load_panel* g_lp = nullptr;

// The high byte of a cell's code says what it shows and the low byte which goods kind, list entry
// or button it belongs to. C_LOAD | 8 is 0x208, the load of kind 8. The base codes must stay below
// the ship codes, as cell_text tells them apart by comparison.
enum cell : int { C_STOCK = 0x100, C_LOAD = 0x200, C_NAME = 0x300, C_BS_NAME = 0x400, C_BS_CNT = 0x500,
                  C_SH_NAME = 0x600, C_SH_CNT = 0x700, C_INFO = 0x800, C_BTN = 0x900 };

// Does not test its pointers; run checks that ship and base exist before calling it. Whatever a
// transfer changes has to be copied both here and in restore, or cancelling would leave it
// changed.
void keep(load_panel& p)
{
    base* b = get_bs(p.bs);
    ship* sh = get_ship(p.side, p.ship);
    for (int k = 0; k < 10; ++k) p.goods[k] = b->goods[k];
    p.troops[0] = b->combat, p.troops[1] = b->constr, p.troops[2] = b->maint;
    p.bits = sh->bits;
    p.cargo = sh->cargo0;
    std::memcpy(p.bs_ac, b->ac, sizeof p.bs_ac);
    std::memcpy(p.sh_ac, sh->ac, sizeof p.sh_ac);
    for (int g = 0; g < 4; ++g) p.fcrew[g] = b->fcrew[g], p.bcrew[g] = b->bcrew[g];
}

void restore(const load_panel& p)
{
    base* b = get_bs(p.bs);
    ship* sh = get_ship(p.side, p.ship);
    for (int k = 0; k < 10; ++k) b->goods[k] = p.goods[k];
    b->combat = p.troops[0], b->constr = p.troops[1], b->maint = p.troops[2];
    sh->bits = p.bits;
    sh->cargo0 = p.cargo;
    std::memcpy(b->ac, p.bs_ac, sizeof p.bs_ac);
    std::memcpy(sh->ac, p.sh_ac, sizeof p.sh_ac);
    for (int g = 0; g < 4; ++g) b->fcrew[g] = p.fcrew[g], b->bcrew[g] = p.bcrew[g];
}

const char* good_label(int k)
{
    static const char* const names[GOODS_N] = {"原油", "鉄鉱石", "石炭", "鉄礬土", "食料", "鉄", "軽銀",
                                               "弾薬", "重油", "ガソリン", "戦闘", "設営", "整備"};
    return k >= 0 && k < GOODS_N ? names[k] : "";
}

void refresh()
{
    if (g_lp && g_lp->pnl) g_lp->pnl->broadcast(SPR_REFRESH);
}

void cell_text(int code, char* out, int size, int* red, int* dim)
{
    out[0] = 0;
    *red = *dim = 0;
    const load_panel& p = *g_lp;
    const base* b = get_bs(p.bs);
    const ship* sh = get_ship(p.side, p.ship);
    const int v = code & 0xFF;
    switch (code & 0xFF00) {
    case C_NAME: std::snprintf(out, size_t(size), "%s", good_label(v)); break;
    case C_STOCK: {
        // The reserve is taken off the displayed stock only. A stock of 1000 with 1200 reserved
        // shows -200, in red.
        const int s = b->get_mat(v) - p.reserve[v];
        *red = s < 0;
        std::snprintf(out, size_t(size), "%d", s);
        break;
    }
    case C_LOAD:
        if (const int n = sh_cargo_of(sh, v)) std::snprintf(out, size_t(size), "%d", n);
        break;
    case C_BS_NAME:
    case C_BS_CNT:
    case C_SH_NAME:
    case C_SH_CNT: {
        const bool of_bs = (code & 0xFF00) <= C_BS_CNT;
        const ac_load& e = of_bs ? b->ac[v] : sh->ac[v];
        if (e.type == -1) break;
        const actype* t = get_actype(p.side, e.type);
        if ((code & 0xFF00) == C_BS_NAME || (code & 0xFF00) == C_SH_NAME)
            std::snprintf(out, size_t(size), "%s", t ? t->name : "");
        else
            std::snprintf(out, size_t(size), "%d", e.num[0]);
        if (of_bs) *dim = !ac_can_board(p.side, e.type, p.ship);
        break;
    }
    case C_INFO: {
        int n = 0;
        switch (v) {
        case 0: std::snprintf(out, size_t(size), "%s", b->name); return;
        case 1: std::snprintf(out, size_t(size), "%s", sh_type_name(p.side, p.ship)); return;
        case 2: std::snprintf(out, size_t(size), "%s", sh->name); return;
        case 3: n = sh_ac_cap(p.side, p.ship); break;
        case 4:
            for (const ac_load& e : b->ac)
                if (e.type != -1) n += e.num[0];
            break;
        case 5: n = cnt_ac_slots(p.side, sh->ac, -1); break;
        case 6: n = b->get_crew(0, 3); break;
        case 7: n = b->get_crew(1, 3); break;
        case 8: n = cnt_ac_slots(p.side, sh->ac, 0); break;
        case 9: n = cnt_ac_slots(p.side, sh->ac, 1); break;
        }
        std::snprintf(out, size_t(size), "%d", n);
        break;
    }
    }
}

int cell_proc(spr* s, int event);

void click(int code)
{
    load_panel& p = *g_lp;
    const int v = code & 0xFF;
    const int pr = p.pnl ? p.pnl->priority + 20 : 300;
    switch (code & 0xFF00) {
    case C_LOAD: {
        // Without the supply rule, only the kinds from 10 up can be changed in the supply panel.
        if (p.kind == PK_SUPPLY && !gm_supply_rule() && v < 10) return;
        const int most = sh_cargo_max(p.side, p.ship, p.bs, v, p.reserve[v]);
        const int n = inpnum(pr, 0, std::max(most, 0), sh_cargo_of(get_ship(p.side, p.ship), v));
        // A negative answer leaves the cargo alone, whereas 0 is a valid entry and empties the
        // hold.
        if (n >= 0) sh_set_cargo(p.side, p.ship, p.bs, v, n);
        break;
    }
    case C_BS_CNT: {
        const base* b = get_bs(p.bs);
        if (b->ac[v].type == -1) return;
        if (!ac_can_board(p.side, b->ac[v].type, p.ship)) {
            char text[96];
            std::snprintf(text, sizeof text, "%sには搭載できません。", get_ship(p.side, p.ship)->name);
            msg_ok(text);
            return;
        }
        const int n = inpnum(pr, 0, get_ac_sh_num(p.bs, p.side, v, p.ship), 0);
        if (n > 0) move_ac_sh(p.bs, p.side, v, p.ship, n);
        break;
    }
    case C_SH_CNT: {
        if (get_ship(p.side, p.ship)->ac[v].type == -1) return;
        const int n = inpnum(pr, 0, get_ac_bs_num(p.ship, v, p.side, p.bs), 0);
        if (n > 0) move_ac_bs(p.ship, v, p.side, p.bs, n);
        break;
    }
    case C_BTN:
        // Button 1 undoes all transfers made since the panel opened. Setting the result ends the
        // loop in run, and the refresh is skipped.
        if (v == 1) restore(p);
        p.result = v == 0 ? 1 : 2;
        return;
    default: return;
    }
    refresh();
}

int cell_proc(spr* s, int event)
{
    if (!g_lp) return 0;
    const int code = get_ctrl_rec(s)->user;
    if ((code & 0xFF00) == C_BTN) {
        if (btn_push(s, event, btn_face_cells(FL_BTN_W, FL_BTN_H, code & 0xFF).cell) == 1) click(code);
        return 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[64];
        int red = 0, dim = 0;
        cell_text(code, text, sizeof text, &red, &dim);
        s->set_text(text);
        s->set_color(255, red ? 64 : 255, red ? 64 : 255, dim ? 85 : 255);
        return 0;
    }
    if (event == SPR_LUP && s->is_mouse_over()) click(code);
    return 0;
}

void add(load_panel& p, float x, float y, float w, float h, int code, int kind = STR, const char* text = "")
{
    p.rows.push_back(ctrl_rec{2, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, 3, kind == STR ? 6 : 0, nullptr,
                              cell_proc, code});
}

// Shows the panel until a button sets the result, and returns 1 for confirmed or 2 for cancelled.
// A missing ship or base and a quit from the message pump also return 2.
int run(load_panel& p, int priority, const char* bg, int w, int h)
{
    base* b = get_bs(p.bs);
    ship* sh = get_ship(p.side, p.ship);
    if (!b || !sh) {
        LogPrintf("!fl_load: side %d ship %d bs %d!\n", p.side, p.ship, p.bs);
        return 2;
    }
    keep(p);
    // The previous panel is remembered and put back at the end. This also keeps g_lp from pointing
    // at p after the caller's local variable is gone.
    load_panel* outer = g_lp;
    g_lp = &p;
    const ScreenLayout& l = screen_layout();
    p.pnl = new panel(priority, l.inner_left + (l.inner_width - w) / 2, l.inner_top + (l.inner_height - h) / 2, w, h);
    p.pnl->set_bg(bg, KEY, 255, nullptr, nullptr, nullptr);
    p.pnl->bg->set_rect(p.pnl->x, p.pnl->y, p.pnl->w, p.pnl->h);
    p.pnl->set_border(nullptr, nullptr, nullptr);
    const char* bot = "gra/main/flt/kanhen_sin_bot.bmp";
    add(p, float(w / 2 - FL_BTN_W - 8), float(h - FL_BTN_H - 8), FL_BTN_W, FL_BTN_H, C_BTN | 0, IMG, bot);
    add(p, float(w / 2 + 8), float(h - FL_BTN_H - 8), FL_BTN_W, FL_BTN_H, C_BTN | 1, IMG, bot);
    p.rows.push_back(ctrl_rec{});
    p.pnl->create_ctrls(p.rows.data(), nullptr, nullptr);
    int quit = 0;
    while (p.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    if (quit) restore(p);
    panel_delete(&p.pnl);
    g_lp = outer;
    return quit ? 2 : p.result;
}

}  // namespace

// Gives 0 both while the open panel is undecided and when none is open. The final result comes
// from the panel function's return value.
int fl_load_result() { return g_lp ? g_lp->result : 0; }

int fl_load_supplies(int priority, int side, int ship, int bs)
{
    load_panel p;
    p.kind = PK_SUPPLY, p.side = side, p.ship = ship, p.bs = bs;
    for (int r = 0; r < 10; ++r) {
        const int k = fl_supply_rows[r];
        const float y = float(FLS_ROW_Y + FL_ROW_H * r);
        add(p, 24, y, 100, FL_ROW_H, C_NAME | k);
        add(p, 160, y, 100, FL_ROW_H, C_STOCK | k);
        add(p, FLS_LOAD_X, y, 80, FL_ROW_H, C_LOAD | k);
    }
    return run(p, priority, "gra/main/flt/kanhen_siny.bmp", FLS_W, FLS_H);
}

// The two reserves apply to kinds 8 and 9. They lower the displayed stock and the limit for
// loading, but the stock itself is not touched.
int fl_load_fuel(int priority, int side, int ship, int bs, int hoil_reserve, int gas_reserve)
{
    load_panel p;
    p.kind = PK_FUEL, p.side = side, p.ship = ship, p.bs = bs;
    p.reserve[8] = hoil_reserve;
    p.reserve[9] = gas_reserve;
    for (int r = 0; r < 3; ++r) {
        const int k = fl_fuel_rows[r];
        const float y = float(FLF_ROW_Y + FL_ROW_H * r);
        add(p, 12, y, 60, FL_ROW_H, C_NAME | k);
        add(p, 76, y, 70, FL_ROW_H, C_STOCK | k);
        add(p, FLF_LOAD_X, y, 60, FL_ROW_H, C_LOAD | k);
    }
    return run(p, priority, "gra/main/flt/kanhen_sint.bmp", FLF_W, FLF_H);
}

int fl_load_aircraft(int priority, int side, int ship, int bs)
{
    load_panel p;
    p.kind = PK_AIR, p.side = side, p.ship = ship, p.bs = bs;
    for (int i = 0; i < 4; ++i) add(p, 120, float(12 + 18 * i), 300, 18, C_INFO | i);
    for (int r = 0; r < AC_LOAD_N; ++r) {
        const float y = float(FLA_ROW_Y + FL_ROW_H * r);
        add(p, 16, y, 130, FL_ROW_H, C_BS_NAME | r);
        add(p, FLA_BS_CNT_X, y, 60, FL_ROW_H, C_BS_CNT | r);
        add(p, 240, y, 130, FL_ROW_H, C_SH_NAME | r);
        add(p, FLA_SH_CNT_X, y, 60, FL_ROW_H, C_SH_CNT | r);
    }
    const float ty = float(FLA_ROW_Y + FL_ROW_H * AC_LOAD_N + 4);
    add(p, FLA_BS_CNT_X, ty, 60, FL_ROW_H, C_INFO | 4);
    add(p, FLA_SH_CNT_X, ty, 60, FL_ROW_H, C_INFO | 5);
    // The crew rows appear only under the rule that makes transfers move crews. Codes 6 and 7 show
    // the base's crews by branch, 8 and 9 the ship's aircraft by branch; i = 3 gives the ship
    // column, second row, code 9.
    if (gm && gm->h.option[7] != 0)
        for (int i = 0; i < 4; ++i)
            add(p, i < 2 ? FLA_BS_CNT_X : FLA_SH_CNT_X, float(ty + 24 + 18 * (i % 2)), 60, 18, C_INFO | (6 + i));
    return run(p, priority, "gra/main/flt/kanhen_sinc.bmp", FLA_W, FLA_H);
}
