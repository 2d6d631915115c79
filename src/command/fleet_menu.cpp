// The fleet command menu: the fleet's name, flagship, counts and totals, and the buttons of every
// fleet order.
#include <cstdio>
#include <cstring>

#include "platform/le.h"
#include "command/cuwin.h"
#include "command/transm.h"
#include "command/baseinfo.h"
#include "command/bfsel.h"
#include "command/fl_air.h"
#include "command/fleet.h"
#include "command/flmn.h"
#include "command/florg.h"
#include "command/rute.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_loss.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "turn/op_query.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "ui/numpad.h"
#include "ui/panel.h"

// Offsets rather than screen positions, so the menu keeps its place when the layout changes. With
// inner_bottom at 600, y = -4 puts the top at 600 - 4 - 247 = 349 and the bottom edge at 596.
fl_menu_pos fl_menu_saved{10, -4};

namespace {

constexpr int MENU_W = 287, MENU_H = 247;
constexpr uint32_t KEY = 0xFFFF00FFu;

// Shared by the callbacks and commands below; kind -1 means no fleet is attached, and then cells
// stay empty and commands do nothing.
fl_menu_state g_menu;
// The tf or sf record behind the menu, kept untyped because baseinfo_open takes it with a mode. It
// is not cleared with g_menu, so it has meaning only while kind is not -1.
void* g_record = nullptr;
char g_name[sizeof(tf::name)]{};
std::vector<ctrl_rec> g_rows;

// Cell codes of the menus.
enum cell : int {
    // The order matters: the ship counts index kCellKind, C_CV to C_RANGE are laid out in one
    // loop, and C_GUN, C_AA and C_Y are turned into arguments by subtraction.
    C_NAME, C_FLAG, C_CV, C_WS, C_AUX, C_MC, C_SUB, C_SIZE, C_GUN, C_AA, C_TORP, C_AC, C_RANGE, C_X, C_Y, C_DEBUG
};
// Indexed by cell code; the two -1 entries fill the places of C_NAME and C_FLAG.
constexpr int kCellKind[] = {-1, -1, SK_CV, SK_WS, SK_AUX, SK_MC, SK_SUB};

int option(int n) { return gm ? gm->h.option[n] : 0; }

// Presents either kind of fleet as an array of list heads, so total and count_kind need one loop
// for both: TF_DIV_N heads for a task force, one for a submarine fleet.
const packed_i16* heads(int* n)
{
    if (g_menu.kind == 1) {
        *n = TF_DIV_N;
        return tf_data[g_menu.side][g_menu.index].div;
    }
    *n = 1;
    return &sf_data[g_menu.side][g_menu.index].head;
}

// A class value summed over the fleet's ships: 0 size, 1 anti-ship, 2 anti-air, 3 torpedo.
int total(int what)
{
    int n = 0, nh = 0;
    const packed_i16* h = heads(&nh);
    each_chained_ship(g_menu.side, h, nh, [&](int, const ship* sh) {
        // Submarines have their own class table and add only to size and torpedo. A ship whose
        // class is not found adds nothing.
        if (sh->kind() == SK_SUB) {
            if (const submclas* c = get_submclas(g_menu.side, sh->clas_no()))
                n += what == 0 ? c->size : what == 3 ? c->torpedo() : 0;
        } else if (const shipclas* c = get_shipclas(g_menu.side, sh->clas_no())) {
            n += what == 0 ? c->size : what == 1 ? c->gun : what == 2 ? c->aa : c->torpedo;
        }
    });
    return n;
}

int count_kind(int kind)
{
    int n = 0, nh = 0;
    const packed_i16* h = heads(&nh);
    each_chained_ship(g_menu.side, h, nh, [&](int, const ship* sh) { n += sh->kind() == kind; });
    return n;
}

// Returns the field itself, not its value, because cell_proc also writes a typed coordinate
// through it.
packed_i16* pos_of(int axis)
{
    if (g_menu.kind == 1) return axis ? &tf_data[g_menu.side][g_menu.index].y : &tf_data[g_menu.side][g_menu.index].x;
    return axis ? &sf_data[g_menu.side][g_menu.index].y : &sf_data[g_menu.side][g_menu.index].x;
}

bool enemy()
{
    return g_menu.kind == 1 ? aytf_isenemy(g_menu.side, g_menu.index) : aysf_isenemy(g_menu.side, g_menu.index);
}

}  // namespace

// The text of a menu cell; false when the cell is hidden from the player.
bool fl_cell_text(int code, char* out, int size)
{
    // The text is filled in even when the result is false, since cell_proc shows hidden cells
    // dimmed in developer mode. Clearing it first leaves a valid string on the early returns.
    out[0] = 0;
    if (g_menu.kind < 0) return false;
    const bool tfk = g_menu.kind == 1;
    const tf* t = tfk ? &tf_data[g_menu.side][g_menu.index] : nullptr;
    const sf* f = tfk ? nullptr : &sf_data[g_menu.side][g_menu.index];
    bool shown = g_menu.shown != 0;
    switch (code) {
    case C_NAME: std::snprintf(out, size_t(size), "%s", tfk ? t->name : f->name); break;
    case C_FLAG: {
        const int fs = tfk ? get_tf_flagship(g_menu.side, g_menu.index) : get_sf_flagship(g_menu.side, g_menu.index);
        const ship* sh = get_ship(g_menu.side, fs);
        std::snprintf(out, size_t(size), "%s", sh ? sh->name : "");
        // An enemy flagship's name needs more than a sighting: option 11 must be at least 2.
        if (enemy() && option(11) < 2) shown = false;
        break;
    }
    case C_CV:
    case C_WS:
    case C_AUX:
    case C_MC:
    case C_SUB: std::snprintf(out, size_t(size), "%d", count_kind(kCellKind[code])); break;
    case C_SIZE: std::snprintf(out, size_t(size), "%d", total(0)); break;
    case C_GUN:
    // The cell code doubles as the argument: C_GUN - C_SIZE is 1 (anti-ship) and C_AA - C_SIZE is
    // 2 (anti-air). Submarine fleets show 0 for both.
    case C_AA: std::snprintf(out, size_t(size), "%d", tfk ? total(code - C_SIZE) : 0); break;
    case C_TORP: std::snprintf(out, size_t(size), "%d", total(3)); break;
    case C_AC: std::snprintf(out, size_t(size), "%d", tfk ? t->ac_num : f->ac_num); break;
    case C_RANGE: std::snprintf(out, size_t(size), "%d", tfk ? t->range : f->range); break;
    case C_X:
    case C_Y: std::snprintf(out, size_t(size), "%d", *pos_of(code - C_X)); break;
    case C_DEBUG: {
        // Shows the port's name or raw number, A or M for computer control or not, E or F for
        // enemy or not, and the three bytes that begin at use.
        const int port = tfk ? t->port : f->port;
        const base* b = get_bs(port);
        char where[32];
        if (b && port >= 0 && port < BS_N)
            std::snprintf(where, sizeof where, "%s", b->name);
        else
            std::snprintf(where, sizeof where, "%d", port);
        const bool com = tfk ? aytf_is_com(g_menu.side, g_menu.index) : aysf_is_com(g_menu.side, g_menu.index);
        const uint8_t* raw = tfk ? &t->use : &f->use;
        std::snprintf(out, size_t(size), "%s %s %s %d %d %d", where, com ? "A" : "M", enemy() ? "E" : "F", raw[0],
                      raw[1], raw[2]);
        // Bypasses the sighting test; cell_proc alone decides whether this line is visible, by
        // developer mode.
        return true;
    }
    default: return false;
    }
    return shown;
}

namespace {

int cell_proc(spr* s, int event)
{
    const ctrl_rec* r = get_ctrl_rec(s);
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[64];
        const bool shown = fl_cell_text(r->user, text, sizeof text);
        s->set_text(text);
        // A cell hidden from the player gets alpha 0, or a faint 85 in developer mode; the debug
        // line is either fully there or gone.
        if (r->user == C_DEBUG)
            s->set_alpha(g_developer_mode ? 255 : 0);
        else
            s->set_alpha(shown ? 255 : g_developer_mode ? 85 : 0);
        return 0;
    }
    // In developer mode a click on a coordinate edits the fleet's position directly in its record.
    if (event == SPR_LUP && g_developer_mode && (r->user == C_X || r->user == C_Y) && s->is_mouse_over()) {
        packed_i16* p = pos_of(r->user - C_X);
        const int v = inpnum(g_menu.pnl ? g_menu.pnl->priority + 20 : 200, 0, 32000, *p);
        // A negative result leaves the position alone; otherwise the map is redrawn and the cells
        // are refreshed to show the new point.
        if (v >= 0) {
            *pos_of(r->user - C_X) = int16_t(v);
            map_redraw();
            if (g_menu.pnl) g_menu.pnl->broadcast(SPR_REFRESH);
        }
    }
    return 0;
}

int button_proc(spr* s, int event)
{
    // The number means an fl_tcmd in the transport menu and an fl_cmd in the other, so the width
    // and the enable array must be chosen by the same flag.
    const int cmd = get_ctrl_rec(s)->user;
    const bool tr = g_menu.transport != 0;
    const int w = tr ? 96 : cmd == FLC_CLOSE ? 96 : 40;
    const btn_faces faces = btn_face_cells(w, 24, cmd);
    const int on = tr ? g_menu.tenable[cmd] : g_menu.enable[cmd];
    // A disabled button is made invisible and returns before btn_push, so it takes no clicks
    // either.
    if (!on) {
        if (event == SPR_CREATE || event == SPR_REFRESH) s->set_alpha(0);
        return 0;
    }
    if (btn_push(s, event, faces.cell) == 1) fl_menu_command(cmd);
    return 0;
}

int bg_proc(spr* s, int event)
{
    panel* p = static_cast<panel*>(s->get_user1());
    if (event == SPR_DESTROY) {
        // Resets the state only if the dying panel is the current one. When a new menu has already
        // been opened, the late end of the old panel must not wipe the new state.
        if (g_menu.pnl == p) g_menu = fl_menu_state{};
        return 0;
    }
    const int r = cb_panel_drag(s, event);
    // Stores the place as the exact reverse of the sum in fl_open; change both together. A panel
    // at y 349 with inner_bottom 600 gives 349 + 247 - 600 = -4.
    if (p && (event == SPR_MOVE || event == SPR_LUP)) {
        const ScreenLayout& l = screen_layout();
        fl_menu_saved.x = int(p->x) - l.inner_left;
        fl_menu_saved.y = int(p->y) + MENU_H - l.inner_bottom;
    }
    return r;
}

void add(int order, int kind, float x, float y, float w, float h, const char* text, int font, int format, spr_cb cb,
         int user)
{
    g_rows.push_back(ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, font, format, nullptr, cb, user});
}

void build_rows(bool transport)
{
    g_rows.clear();
    if (!transport) {
        add(2, STR, 8, 6, 200, 16, "", 3, 4, cell_proc, C_NAME);
        add(2, STR, 8, 26, 136, 16, "", 3, 4, cell_proc, C_FLAG);
        // Button positions indexed by fl_cmd, so a change in the order of that enum must be made
        // here too.
        static const float bx[FLC_N] = {8, 52, 8, 52, 8, 52, 8, 52, 96, 8};
        static const float by[FLC_N] = {50, 50, 78, 78, 106, 106, 134, 134, 134, 215};
        for (int c = 0; c < FLC_N; ++c)
            add(3, IMG, bx[c], by[c], c == FLC_CLOSE ? 96 : 40, 24, "gra/main/flt/flcmd_bot.bmp", 0, 0, button_proc, c);
        // Eleven rows 17 apart, from y 26 for C_CV down to y 196 for C_RANGE.
        for (int c = C_CV; c <= C_RANGE; ++c)
            add(2, STR, 226, float(26 + 17 * (c - C_CV)), 54, 16, "", 3, 6, cell_proc, c);
        add(2, STR, 30, 166, 44, 16, "", 3, 6, cell_proc, C_X);
        add(2, STR, 96, 166, 44, 16, "", 3, 6, cell_proc, C_Y);
        add(2, STR, 8, 190, 272, 16, "", 2, 4, cell_proc, C_DEBUG);
    } else {
        add(2, STR, 72, 6, 200, 16, "", 3, 4, cell_proc, C_NAME);
        add(2, STR, 72, 26, 110, 16, "", 3, 4, cell_proc, C_FLAG);
        // Listed by hand because this menu has no submarine row; the loop bound 10 must match the
        // length of the list.
        static const int cells[] = {C_CV, C_WS, C_AUX, C_MC, C_SIZE, C_GUN, C_AA, C_TORP, C_AC, C_RANGE};
        for (int k = 0; k < 10; ++k) add(2, STR, 100, float(46 + 17 * k), 60, 16, "", 3, 6, cell_proc, cells[k]);
        for (int c = 0; c < FLT_N; ++c)
            add(3, IMG, 183, c == FLT_CLOSE ? 215.f : float(50 + 30 * c), 96, 24, "gra/main/flt/flcmd_y_bot.bmp", 0, 0,
                button_proc, c);
        add(2, STR, 8, 220, 172, 16, "", 2, 4, cell_proc, C_DEBUG);
    }
    // The default record ends the table: create_ctrls is handed only the pointer, without a count.
    g_rows.push_back(ctrl_rec{});
}

// Starts with every command on or off according to who controls the fleet, then takes away those
// that cannot apply. Both close buttons are set before the early return, so a fleet of the other
// side can still be closed.
void set_enables()
{
    const int side = g_menu.side, no = g_menu.index;
    const bool tfk = g_menu.kind == 1;
    bool player = tfk ? aytf_is_player(side, no) : aysf_is_player(side, no);
    // Developer mode gives the commands of any fleet, but the removals below still apply.
    if (!player && g_developer_mode) {
        LogPrintf("!プレイヤー操作可能とします\n");
        player = true;
    }
    for (int& e : g_menu.enable) e = player ? 1 : 0;
    for (int& e : g_menu.tenable) e = player ? 1 : 0;
    g_menu.enable[FLC_CLOSE] = 1;
    g_menu.tenable[FLT_CLOSE] = 1;
    if (!player) return;
    if (option(10) == 0) g_menu.enable[FLC_SCOUT] = 0, g_menu.tenable[FLT_SCOUT] = 0;
    if (tfk) {
        const tf& t = tf_data[side][no];
        if (get_tf_warship_num(side, no) == 0) g_menu.enable[FLC_BOMBARD] = 0;
        // A fleet in port can neither join nor split; at sea, joining needs at least one partner
        // on the same point.
        if (t.port >= 0) {
            g_menu.enable[FLC_JOIN] = 0;
            g_menu.enable[FLC_SPLIT] = 0;
        } else {
            int n = 0;
            map_hit* list = tf_join_list(side, no, &n);
            // Only the count is wanted here; flcmd_join builds the list afresh when the command
            // runs.
            delete[] list;
            if (n == 0) g_menu.enable[FLC_JOIN] = 0;
        }
    } else {
        // Submarine fleets have no landing, bombardment, scouting or joining, and can split only
        // at sea.
        g_menu.enable[FLC_LANDING] = g_menu.enable[FLC_BOMBARD] = g_menu.enable[FLC_SCOUT] = 0;
        g_menu.enable[FLC_JOIN] = 0;
        if (sf_data[side][no].port >= 0) g_menu.enable[FLC_SPLIT] = 0;
    }
}

}  // namespace

const fl_menu_state& fl_menu() { return g_menu; }

panel* fl_open(int priority, void* record, int mode)
{
    // Clears the state first, so a record that cannot be resolved leaves kind at -1 and the
    // fallback panel below has no commands.
    g_menu = fl_menu_state{};
    const ScreenLayout& l = screen_layout();
    const int left = fl_menu_saved.x + l.inner_left, top = fl_menu_saved.y + l.inner_bottom - MENU_H;
    int side = -1, no = -1;
    if (mode == 2) side = tf_ptr_side(record), no = tf_ptr_index(record);
    if (mode == 3) side = sf_ptr_side(record), no = sf_ptr_index(record);
    if (side < 0 || no < 0) {
        if (mode != 2 && mode != 3)
            LogPrintf("!fl_open: mode %d!\n", mode);
        else
            LogPrintf("!fl_open: record %p mode %d!\n", record, mode);
        // An empty menu that only closes.
        panel* p = new panel(priority, left, top, MENU_W, MENU_H);
        p->set_bg("gra/main/flt/flcmd.bmp", KEY, 211, bg_proc, p, nullptr);
        p->bg->set_rect(p->x, p->y, p->w, p->h);
        return p;
    }
    // Two numberings meet here: mode 2 becomes kind 1 (task force) and mode 3 becomes kind 2
    // (submarine fleet).
    g_menu.kind = mode == 2 ? 1 : 2;
    g_menu.side = side;
    g_menu.index = no;
    g_record = record;
    // Task forces from index TF_TRANS_0 up are transport fleets and get the other background, rows
    // and command set.
    g_menu.transport = mode == 2 && no >= TF_TRANS_0;
    // Decides whether the player sees the figures: friendly fleets, or those sighted.
    g_menu.shown = mode == 2 ? aytf_isfriend(side, no) || is_tf_sighted(side, no)
                             : aysf_isfriend(side, no) || is_sf_sighted(side, no);
    // Must come before create_ctrls, whose controls read the enable arrays and g_menu in their
    // create event.
    set_enables();
    build_rows(g_menu.transport);
    panel* p = new panel(priority, left, top, MENU_W, MENU_H);
    g_menu.pnl = p;
    p->set_bg(g_menu.transport ? "gra/main/flt/flcmd_y.bmp" : "gra/main/flt/flcmd.bmp", KEY, 211, bg_proc, p, nullptr);
    p->bg->set_rect(p->x, p->y, p->w, p->h);
    p->create_ctrls(g_rows.data(), nullptr, nullptr);
    return p;
}

namespace {

// Reopens the fleet's own window.
void reopen(void* rec, int mode) { baseinfo_open(rec, mode, 0); }

// A slot counts as free only when both use and done are off, so a finished order still holds its
// place.
int free_cu_slot(int side)
{
    for (int i = 0; i < CU_N; ++i)
        if (!cu_data[side][i].use() && !cu_data[side][i].done()) return i;
    return -1;
}

void landing(int side, int no)
{
    if (g_menu.kind != 1) {
        msg_ok("潜水艦隊からは上陸戦不可。");
        return;
    }
    // May be -1 when the fleet stands on no base; that is only reported further down, after the
    // slot and weather tests.
    const int bs = get_tf_port_base(side, no);
    // Without a slot nothing may be touched.
    bool have = free_cu_slot(side) >= 0;
    for (int i = 0; i < CU_N && !have; ++i) {
        const cu& c = cu_data[side][i];
        // An order this fleet already has against the same base also counts as a slot. The target
        // is compared in nine bits, so a bs of -1 compares as 511.
        have = c.use() && c.atk_bs() == no && c.tgt_bs() == (bs & 0x1FF);
    }
    if (!have) {
        msg_ok("攻撃命令の枠がありません。");
        return;
    }
    const int slot = cu_alloc(no, bs, side, 1);
    if (slot < 0) {
        msg_ok("攻撃命令の枠がありません。");
        return;
    }
    // The weather matters only when option 9 is on. Landing accepts codes 0 and 3, fewer than the
    // 0, 1, 3 and 5 that bombard accepts.
    if (option(9) != 0) {
        const int w = get_tf_weather(side, no);
        if (w != 0 && w != 3) {
            msg_ok("荒天のため上陸戦不可能！");
            return;
        }
    }
    if (bs < 0) {
        msg_ok("上陸先の根拠地はありません。");
        return;
    }
    if (get_bs_side(bs) == side) {
        msg_ok("わが国の根拠地です。");
        return;
    }
    cu& c = cu_data[side][slot];
    // A slot already in use means this order was given before; it is reported and left as it
    // stands.
    if (c.use()) {
        msg_ok("攻撃命令は発令済みです。");
        return;
    }
    // The ovf flag marks the order as a landing before its window opens; bombard looks for the
    // same flag to refuse a second order.
    c.set_ovf(true);
    cuwin_open(side, slot, 1, no);
}

void bombard(int side, int no, void* rec)
{
    if (g_menu.kind != 1) {
        msg_ok("潜水艦隊からは艦砲射撃不可。");
        return;
    }
    if (free_cu_slot(side) < 0) {
        msg_ok("攻撃命令の枠がありません。");
        return;
    }
    if (option(9) != 0) {
        const int w = get_tf_weather(side, no);
        if (w != 0 && w != 1 && w != 3 && w != 5) {
            na_msg(20, "荒天のため艦砲射撃不可能！");
            return;
        }
    }
    // One attack order per fleet: a landing (ovf) or a bombardment (cbf) already issued by this
    // fleet blocks a new one.
    for (const cu& c : cu_data[side])
        if (c.use() && c.atk_bs() == no && (c.ovf() || c.cbf())) {
            msg_ok("攻撃命令は発令済みです。");
            return;
        }
    // The window is closed while the target is picked on the map and opened again afterwards,
    // whatever the outcome.
    baseinfo_close();
    rute_set_st r;
    r.mode = RM_TARGET;
    r.organize_kind = RI_TF;
    r.issuer_no = no;
    r.tag = AM_BOMB;
    rute_open_wait(&r, side);
    reopen(rec, 2);
}

// The fleet and its ships' ranges as they were before it left port.
struct fleet_backup {
    tf t{};
    sf f{};
    // Ship number and range. Ranges live in the ship records, so copying the fleet record alone
    // would not bring them back.
    std::vector<std::pair<int, int16_t>> ranges;
};

void move(int side, int no, void* rec, int mode)
{
    baseinfo_close();
    fleet_backup b;
    const bool tfk = mode == 2;
    const int port = tfk ? tf_data[side][no].port : sf_data[side][no].port;
    // Only a fleet in port needs the backup, because leaving its home changes the records before
    // the route is known. The copies must be taken before the lose_home call.
    if (port >= 0) {
        b.t = tf_data[side][no];
        b.f = sf_data[side][no];
        const packed_i16* h = tfk ? tf_data[side][no].div : &sf_data[side][no].head;
        each_chained_ship(side, h, tfk ? TF_DIV_N : 1, [&](int n, const ship* sh) { b.ranges.push_back({n, sh->range}); });
        if (tfk)
            tf_lose_home(no, side);
        else
            sf_lose_home(no, side);
    }
    const int r = fl_rute_open(tfk ? &tf_data[side][no] : nullptr, tfk ? nullptr : &sf_data[side][no]);
    // Any result but 1 counts as cancelled. A fleet already at sea has nothing to restore, since
    // nothing was changed here.
    if (r != 1 && port >= 0) {
        // Cancelled: the fleet lies in port as before.
        if (tfk)
            tf_data[side][no] = b.t;
        else
            sf_data[side][no] = b.f;
        for (auto& [n, range] : b.ranges) ship_data[side][n].range = range;
    }
    reopen(rec, mode);
}

void ships(int side, int no, void* rec, int mode)
{
    char name[sizeof g_name];
    // Copied before the ship window opens, because the fleet may be dissolved there and the
    // closing message still needs its name.
    std::memcpy(name, mode == 2 ? tf_data[side][no].name : sf_data[side][no].name, sizeof name);
    name[sizeof name - 1] = 0;
    baseinfo_close();
    flmn_open(side, mode == 2 ? 1 : 2, no, 0);
    // The fleet survives only if its record is in use and still holds a ship; otherwise its window
    // is not reopened.
    const bool alive = mode == 2 ? tf_data[side][no].use && tf_data[side][no].sh_num > 0
                                 : sf_data[side][no].use && sf_data[side][no].sh_num > 0;
    if (alive) {
        reopen(rec, mode);
        return;
    }
    // The map selection may still point at the dissolved fleet, so it is dropped before the
    // redraw.
    map_set_select(nullptr, 0);
    map_redraw();
    char text[64];
    std::snprintf(text, sizeof text, "%sは消滅しました。", name);
    msg_ok(text);
}

void close_menu()
{
    baseinfo_close();
    map_set_select(nullptr, 0);
    map_redraw();
}

}  // namespace

void flcmd_join()
{
    // Tested here as well as by the button, because this function can be called directly from
    // elsewhere.
    if (g_menu.kind != 1) {
        LogPrintf("!flcmd_join: flkind %d!\n", g_menu.kind);
        return;
    }
    const int side = g_menu.side, no = g_menu.index;
    int n = 0;
    map_hit* list = tf_join_list(side, no, &n);
    if (!list) {
        LogPrintf("!flcmd_join: joinlist NULL!\n");
        return;
    }
    const int row = bfsel_modal(200, list, n);
    // A row outside the list means nothing was chosen. The pointer leads into tf_data, not into
    // the list, so it stays valid after the delete[].
    void* target = row >= 0 && row < n ? list[row].rec : nullptr;
    delete[] list;
    if (!target) return;
    const int dst = tf_ptr_index(target);
    char text[64];
    std::snprintf(text, sizeof text, "%sに合流します。", tf_data[side][dst].name);
    // Only the answer 0 goes ahead with the merge.
    if (msg_yesno(nullptr, text, nullptr, 0) != 0) return;
    baseinfo_close();
    Confluence(side, no, dst);
    // Shows the fleet that was joined, because a completed merge clears the source record.
    baseinfo_open(target, 2, 0);
}

void fl_menu_command(int cmd)
{
    if (g_menu.kind < 0) return;
    // Copied to locals because a command may close the menu, and the destruction of its panel
    // resets g_menu while the handler still needs these values.
    const int side = g_menu.side, no = g_menu.index;
    void* rec = g_record;
    const int mode = g_menu.kind == 1 ? 2 : 3;
    if (g_menu.transport) {
        // Range and enable flag are tested here too, so a call that does not come from a button
        // cannot run a disabled command.
        if (cmd < 0 || cmd >= FLT_N || !g_menu.tenable[cmd]) return;
        switch (cmd) {
        case FLT_SHIPS: ships(side, no, rec, mode); break;
        case FLT_SCOUT: scout_sector_open(1, side, no); break;
        case FLT_TRANSPORT: transm_open(200, side, no); break;
        case FLT_CLOSE: close_menu(); break;
        }
        return;
    }
    if (cmd < 0 || cmd >= FLC_N || !g_menu.enable[cmd]) return;
    // A third numbering for the same thing: a task force is kind 1 in g_menu, mode 2 for the
    // windows and 0 for florg_open and fl_new.
    const int kind = mode == 2 ? 0 : 1;
    switch (cmd) {
    case FLC_MOVE: move(side, no, rec, mode); break;
    case FLC_SHIPS: ships(side, no, rec, mode); break;
    case FLC_LANDING: landing(side, no); break;
    case FLC_BOMBARD: bombard(side, no, rec); break;
    case FLC_LAUNCH: fl_launch(mode == 2 ? 1 : 2, side, no); break;
    case FLC_SCOUT: scout_sector_open(1, side, no); break;
    case FLC_ORG:
        baseinfo_close();
        florg_open(kind, no, side, -1, -1);
        reopen(rec, mode);
        break;
    case FLC_JOIN: flcmd_join(); break;
    case FLC_SPLIT: {
        // The slot for the new fleet is asked for while the menu is still open, so a negative
        // answer just returns to it. Otherwise the slot goes to florg_open as the last argument,
        // where plain reorganising passes -1.
        const int slot = fl_new(200, kind, side);
        if (slot < 0) return;
        baseinfo_close();
        florg_open(kind, no, side, -1, slot);
        reopen(rec, mode);
        break;
    }
    case FLC_CLOSE: close_menu(); break;
    }
}
