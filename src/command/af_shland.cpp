// The carrier landing window.
#include "command/af_shland.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command/sh_names.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "map/weapon.h"
#include "turn/af_land.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/list_bar.h"

namespace {

// Runs a modal window in which the player lands an air group's units on the ships of a fleet.
// af_shland_open() checks its arguments, packs the ships' slots, saves a backup and pumps messages
// until L.done is set. Cell clicks select a unit and a ship or land aircraft through sh_inp2(),
// while buttons land everything, undo or close. Landings write straight into the live records, and
// undo_backup() puts back the state saved at opening. All callbacks share L, and refresh() must
// follow each change because it packs the units and rebuilds the ship list.
af_shland_state L;
panel* g_pnl = nullptr;
std::vector<ctrl_rec> g_rows;
constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int UNIT_ROWS = 12, SHIP_ROWS = 13, SLOT_ROWS = 12, ROW_H = 20;
// Per list: visible rows and the width of its cells (the bar stands just right).
list_bar g_bars[3] = {{UNIT_ROWS, ROW_H, 320, &L.first[0]}, {SHIP_ROWS, ROW_H, 340, &L.first[1]},
                      {SLOT_ROWS, ROW_H, 300, &L.first[2]}};

af* grp() { return get_af(L.side, L.af); }
// The range test guards the array index; an air group out of range gives null, to go with the
// count of 0 from unit_num().
oad* units() { return L.af >= 0 && L.af < AF_N ? af_oad[L.side][L.af] : nullptr; }
int unit_num()
{
    const af* a = grp();
    return a ? a->oad_num : 0;
}
const actype* type_of(int type) { return type < 0 ? nullptr : get_actype(L.side, type); }

void build_ships(bool pack)
{
    // The list is rebuilt on each refresh, and L.sel_ship is a position in it, not a ship number.
    L.ships.clear();
    std::vector<int> all;
    // Kind 1 gathers the ships of all divisions of a tf; kind 2 follows the single chain of an sf.
    if (L.kind == 1) {
        if (const tf* t = get_tf(L.side, L.fleet)) all = chain_ships(L.side, t->div, TF_DIV_N);
    } else if (const sf* f = get_sf(L.side, L.fleet)) {
        all = chain_ships(L.side, &f->head, 1);
    }
    for (int n : all) {
        ship* sh = get_ship(L.side, n);
        // Ships that cannot carry aircraft are left out, and for kind 2 everything but submarines
        // is as well.
        if (!sh || sh_ac_cap(L.side, n) <= 0) continue;
        if (L.kind == 2 && sh->kind() != SK_SUB) continue;
        // Done only on opening, before the backup is taken, so later refreshes leave the slots
        // where they are.
        if (pack) ac_loads_pack(sh->ac);
        L.ships.push_back({n, carry_check(L.side, n)});
    }
}

// -1 when no listed ship is selected.
int sel_ship_no() { return L.sel_ship >= 0 && L.sel_ship < int(L.ships.size()) ? L.ships[size_t(L.sel_ship)].ship : -1; }

// Slot rows of the selected ship: up to its last used slot.
int slot_rows()
{
    const ship* sh = get_ship(L.side, sel_ship_no());
    int n = 0;
    // Keeps the position of the last used slot plus one. With slots 0 and 3 in use the list has 4
    // rows, and the two empty ones between them show blank.
    for (int i = 0; sh && i < AC_LOAD_N; ++i)
        if (sh->ac[i].type != -1) n = i + 1;
    return n;
}

int list_total(int list) { return list == 0 ? unit_num() : list == 1 ? int(L.ships.size()) : slot_rows(); }

void sync_bars()
{
    for (int l = 0; l < 3; ++l) g_bars[l].sync(g_pnl, list_total(l));
}

// The window opens at priority 200, so 300 is the same level for calls made without a panel.
int detail_priority() { return g_pnl ? g_pnl->priority + 100 : 300; }

void refresh()
{
    af* a = grp();
    // Packing comes first because it can lower the count, on which the selection, the bars and the
    // cells all depend.
    if (a) a->oad_num = static_cast<uint16_t>(oad_pack(a->oad_num, units()));
    // Keeps the selection on the last unit: row 4 becomes 3 when four units remain, and -1 when
    // none do.
    if (L.sel_unit >= unit_num()) L.sel_unit = unit_num() - 1;
    build_ships(false);
    sync_bars();
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

void all_landed()
{
    // Sums the aircraft and not the units. At zero it tells the player and ends the message loop
    // through L.done.
    if (oad_ac_num(unit_num(), units()) > 0) return;
    msg_ok("全機着艦しました。");
    L.done = 1;
}

int cell_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    // The code packs the row in bits 0-7, the list in 8-9 and the column in 12-13: 0x2103 is list
    // 1, row 3, column 2.
    const int list = code >> 8 & 3, row = code & 0xFF, col = code >> 12 & 3;
    const int i = L.first[list] + row;
    // The first cell of each list acts as the owner of that list's scroll bar.
    const bool owner = row == 0 && col == 0;
    // The bar sees each event first, and one that it handles goes no further.
    if (g_bars[list].cell_event(g_pnl, s, event, owner, list_total(list))) return 0;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[48] = "";
        int alpha = 255;
        if (list == 0 && i < unit_num()) {
            const oad& u = units()[i];
            const actype* a = type_of(u.type);
            const ship* sh = get_ship(L.side, u.ship);
            if (col == 0) std::snprintf(t, sizeof t, "%s", a ? a->name : "");
            else if (col == 1) std::snprintf(t, sizeof t, "%d", int(u.num));
            else std::snprintf(t, sizeof t, "%s", sh ? sh->name : "");
        } else if (list == 1 && i < int(L.ships.size())) {
            const int n = L.ships[size_t(i)].ship;
            const ship* sh = get_ship(L.side, n);
            if (col == 0) std::snprintf(t, sizeof t, "%s", sh_type_name(L.side, n));
            else if (col == 1) std::snprintf(t, sizeof t, "%s", sh->name);
            else if (col == 2) std::snprintf(t, sizeof t, "%d", ac_loads_num(sh->ac));
            else std::snprintf(t, sizeof t, "%d", sh_ac_cap(L.side, n));
            // Ships flagged by carry_check() are drawn faint but can still be selected.
            if (L.ships[size_t(i)].full) alpha = 96;
        } else if (list == 2) {
            const ship* sh = get_ship(L.side, sel_ship_no());
            if (sh && i < AC_LOAD_N && sh->ac[i].type != -1) {
                const actype* a = type_of(sh->ac[i].type);
                if (col == 0) std::snprintf(t, sizeof t, "%s", !a ? "" : a->role() == 0 ? "F" : a->role() == 1 ? "B" : "");
                else if (col == 1) std::snprintf(t, sizeof t, "%s", a ? a->name : "");
                else std::snprintf(t, sizeof t, "%d", ac_load_num(&sh->ac[i]));
            }
        }
        s->set_text(t);
        const bool sel = (list == 0 && i == L.sel_unit) || (list == 1 && i == L.sel_ship);
        // Dropping green and blue turns the selected row red.
        s->set_color(255, sel ? 0 : 255, sel ? 0 : 255, uint8_t(alpha));
        return 0;
    }
    if (event == SPR_LDOWN) s->release_capture();
    if (event != SPR_LUP || !s->is_mouse_over()) return 0;
    if (list == 0 && i < unit_num()) {
        // The first click selects a unit and a second click on it opens its details.
        if (i == L.sel_unit) weapon_detail_open(detail_priority(), 0, L.side, units()[i].type, 0, -1);
        else af_shland_select(i, L.sel_ship);
    }
    if (list == 1 && i < int(L.ships.size())) {
        // The selected ship: its name shows the class, the other cells land on it.
        if (i != L.sel_ship) af_shland_select(L.sel_unit, i);
        else if (col == 1) sh_detail_open(detail_priority(), L.side, L.ships[size_t(i)].ship, 0);
        else sh_inp2();
    }
    if (list == 2) {
        const ship* sh = get_ship(L.side, sel_ship_no());
        if (sh && i < AC_LOAD_N && sh->ac[i].type != -1)
            weapon_detail_open(detail_priority(), 0, L.side, sh->ac[i].type, 0, -1);
    }
    return 0;
}

int button_proc(spr* s, int event)
{
    const int b = get_ctrl_rec(s)->user;
    if (btn_push(s, event, btn_face_cells(112, 28, b).cell) == 1) af_shland_button(b);
    return 0;
}

void add(float x, float y, float w, int user, int format = 4)
{
    g_rows.push_back(ctrl_rec{3, STR, 0, x, y, w, 20, 255, 255, 255, 255, KEY, "", 3, format, nullptr, cell_proc, user});
}

void build_rows()
{
    g_rows.clear();
    for (int r = 0; r < UNIT_ROWS; ++r) {
        add(16, 40 + 20.0f * r, 160, r);
        add(176, 40 + 20.0f * r, 60, r | 1 << 12, 6);
        add(236, 40 + 20.0f * r, 100, r | 2 << 12);
    }
    for (int r = 0; r < SHIP_ROWS; ++r) {
        add(352, 40 + 20.0f * r, 60, 0x100 | r);
        add(412, 40 + 20.0f * r, 160, 0x100 | r | 1 << 12);
        add(572, 40 + 20.0f * r, 60, 0x100 | r | 2 << 12, 6);
        add(632, 40 + 20.0f * r, 60, 0x100 | r | 3 << 12, 6);
    }
    for (int r = 0; r < SLOT_ROWS; ++r) {
        add(708, 40 + 20.0f * r, 24, 0x200 | r);
        add(732, 40 + 20.0f * r, 200, 0x200 | r | 1 << 12);
        add(932, 40 + 20.0f * r, 76, 0x200 | r | 2 << 12, 6);
    }
    // Four buttons, 112 wide at steps of 124, which leaves gaps of 12. The user value is the
    // button number passed to af_shland_button().
    for (int b = 0; b < 4; ++b)
        g_rows.push_back(ctrl_rec{4, IMG, 0, 16 + 124.0f * b, 400, 112, 28, 255, 255, 255, 255, KEY,
                                  "gra/main/flt/kantyakkan_bot.bmp", 0, 0, nullptr, button_proc, b});
    g_rows.push_back(ctrl_rec{});
}

}  // namespace

af_shland_state& af_shland() { return L; }

void af_shland_select(int unit_row, int ship_row)
{
    // Another ship has its own slots, so their list goes back to the top; picking another unit
    // keeps the scroll position.
    if (ship_row != L.sel_ship) L.first[2] = 0;
    L.sel_unit = unit_row;
    L.sel_ship = ship_row;
    refresh();
}

void sh_inp2()
{
    if (L.sel_unit < 0) return;
    if (L.sel_unit >= unit_num()) {
        LogPrintf("!sh_inp2: afl_cur %d >= oad_num %d\n", L.sel_unit, unit_num());
        return;
    }
    const int n = sel_ship_no();
    const ship* sh = get_ship(L.side, n);
    if (!sh) return;
    oad* u = &units()[L.sel_unit];
    // Any result but 0 is a refusal, and the click then has no effect.
    if (can_land_sh(n, u->type, L.side, 1) != 0) return;
    // A ship with room for 40 that holds 33 has space for 7, so a unit of 12 can land at most 7
    // here. An overfull ship gives 0.
    const int space = std::max(0, sh_ac_cap(L.side, n) - ac_loads_num(sh->ac));
    const int v = inpnum(g_pnl ? g_pnl->priority + 100 : 300, 0, std::min<int>(u->num, space), 0);
    if (v <= 0) return;
    oad_land_sh(n, L.sel_unit, unit_num(), units(), v, L.side, 1);
    // The refresh packs the units first, so all_landed() then counts the current list.
    refresh();
    all_landed();
}

void undo_backup()
{
    af* a = grp();
    if (!a) return;
    // A reference to the table entry, so that the address returned by realloc replaces the old one
    // there.
    oad*& live = af_oad[L.side][L.af];
    if (!live) LogPrintf("!undo_backup: oad NULL!\n");
    const size_t n = L.backup_units.size();
    // At least one element is asked for, since a size of 0 may free the block and return null. On
    // failure the old block stays valid and nothing has been changed.
    oad* fresh = static_cast<oad*>(std::realloc(live, sizeof(oad) * std::max<size_t>(n, 1)));
    if (!fresh) return;
    live = fresh;
    if (n) std::memcpy(live, L.backup_units.data(), sizeof(oad) * n);
    a->oad_num = static_cast<uint16_t>(n);
    // Puts back the slots of every ship listed at opening. The backup is kept, so undo works
    // repeatedly and always returns to the opening state, not one step back.
    for (auto& [no, slots] : L.backup_slots)
        if (ship* sh = get_ship(L.side, no)) std::memcpy(sh->ac, slots.data(), sizeof sh->ac);
    refresh();
}

void af_shland_button(int b)
{
    switch (b) {
    case SLB_ALL:
        if (L.kind == 1) af_land_tf(L.side, L.af);
        else af_land_sf(L.side, L.af, L.fleet);
        refresh();
        all_landed();
        break;
    case SLB_UNDO:
    case SLB_UNDO2: undo_backup(); break;
    case SLB_CLOSE:
        // Closes without a question when no aircraft are left.
        if (oad_ac_num(unit_num(), units()) == 0) {
            L.done = 1;
            break;
        }
        if (msg_yesno(nullptr, "残機は失われます。よろしいですか？", "", 0) == 0) {
            // The loss is booked before the window ends, and only after a yes; any other answer
            // keeps the window open.
            af_book_loss(L.side, L.af);
            L.done = 1;
        }
        break;
    default: break;
    }
}

int af_shland_open(int side, int af_no, int kind, int fleet)
{
    // The fleet number is checked against the table for its kind. Bad arguments are logged and
    // return 1, the same value as a normal close.
    if ((side != 0 && side != 1) || !get_af(side, af_no) || (kind != 1 && kind != 2) ||
        (kind == 1 ? !get_tf(side, fleet) : !get_sf(side, fleet))) {
        LogPrintf("!af_shland_open: %d %d %d %d!\n", side, af_no, kind, fleet);
        return 1;
    }
    // Assigned in place, so the addresses of L.first held by g_bars stay valid. The reset happens
    // here and not on closing, so af_shland() still gives the last state afterwards.
    L = af_shland_state{};
    L.side = side, L.af = af_no, L.kind = kind, L.fleet = fleet;
    build_ships(true);
    const oad* u = units();
    // Taken after the ships were packed and before any landing. A null unit list gives an empty
    // range.
    L.backup_units.assign(u, u + (u ? unit_num() : 0));
    for (const af_shland_ship& s : L.ships) {
        const ship* sh = get_ship(side, s.ship);
        L.backup_slots.push_back({s.ship, std::vector<ac_load>(sh->ac, sh->ac + AC_LOAD_N)});
    }
    const ScreenLayout& l = screen_layout();
    g_pnl = new panel(200, l.inner_left + (l.inner_width - 1024) / 2, l.inner_top + (l.inner_height - 448) / 2, 1024, 448);
    g_pnl->set_bg("gra/main/flt/kantyakkan.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_pnl->bg->set_rect(g_pnl->x, g_pnl->y, g_pnl->w, g_pnl->h);
    g_pnl->set_border(nullptr, nullptr, nullptr);
    build_rows();
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
    // Ends when L.done is set or the pump reports a quit; a quit skips the question about the
    // aircraft left.
    while (!L.done)
        if (pump_msg_once()) break;
    panel_delete(&g_pnl);
    return 1;
}
