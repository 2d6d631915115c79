// Aircraft launch from a fleet and the search-sector panel.
#include "command/fl_air.h"

#include "command/acform.h"

#include <cstdio>

#include "command/fleet.h"
#include "command/rute.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "map/scout_sel.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "turn/op_query.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/na_msg.h"
#include "ui/panel.h"

// Counts the aircraft a fleet can put up for each mission, takes the player through a launch, and
// runs the modal window for search sectors. A launch counts per mission through one filter by
// aircraft type, refuses with a message when a condition fails, then fills a formation record and
// hands it to the route and formation windows. The sector window keeps its state in one shared
// record. Its loop pumps messages while the cell's callback opens the formation form or sets
// flags, and the loop then acts on those flags outside the callback.
bool ac_counts_for(const actype* t, int mission)
{
    if (!t) return false;
    switch (mission) {
    case AM_MOVE: return true;
    case AM_BOMB: return t->load[2].range != 0 || t->load[3].range != 0;
    case AM_RECON: return t->role() != 0;
    // Search is narrower than reconnaissance: a type that passes here also passes AM_RECON, but
    // kind 11 or a type with no range in load[4] is turned away.
    case AM_SEARCH: return t->role() != 0 && t->kind() != 11 && t->load[4].range != 0;
    case AM_INTERCEPT: return t->role() != 1;
    default: return false;
    }
}

// Walks the fleet's ships and adds up all the counts of each matching aircraft entry. Ships whose
// class has no aircraft capacity are left out, even if they hold entries. A fleet that is not
// found gives 0, and a kind other than 1 is looked up as a submarine fleet.
int fl_ac_for(int kind, int side, int no, int mission)
{
    int n = 0;
    auto count = [&](int, const ship* sh) {
        bool carries = false;
        if (kind == 1) {
            const shipclas* c = get_shipclas(side, sh->clas_no());
            carries = sh->kind() != SK_SUB && c && c->ac_cap != 0;
        } else {
            const submclas* c = get_submclas(side, sh->clas_no());
            carries = sh->kind() == SK_SUB && c && c->ac_cap() != 0;
        }
        if (!carries) return;
        for (const ac_load& e : sh->ac) {
            if (e.type == -1 || !ac_counts_for(get_actype(side, e.type), mission)) continue;
            for (int16_t v : e.num) n += v;
        }
    };
    if (kind == 1) {
        if (const tf* t = get_tf(side, no)) each_chained_ship(side, t->div, TF_DIV_N, count);
    } else if (const sf* f = get_sf(side, no)) {
        each_chained_ship(side, &f->head, 1, count);
    }
    return n;
}

void fl_launch(int kind, int side, int no)
{
    tf* t = kind == 1 ? get_tf(side, no) : nullptr;
    sf* f = kind == 2 ? get_sf(side, no) : nullptr;
    if (!t && !f) {
        LogPrintf("!fl_launch: kind %d side %d no %d!\n", kind, side, no);
        return;
    }
    const int afn = af_new(side);
    const int weather = t ? get_tf_weather(side, no) : get_sf_weather(side, no);
    int aboard = 0, carriers = 0;
    if (t)
        tf_get_ac_num(side, no, &aboard, &carriers);
    else
        sf_get_ac_num(side, no, &aboard, &carriers);
    int avail[3];
    // The index is the mission code and also the menu choice less one, so choice 2 reads avail[1].
    // An aircraft fit for two missions is counted in both, which is fine because the sum is only
    // compared with 0.
    for (int m = 0; m < 3; ++m) avail[m] = fl_ac_for(kind, side, no, m);
    const char* name = t ? t->name : f->name;
    char text[128];
    if (avail[0] + avail[1] + avail[2] == 0) {
        msg_ok("発艦可能な航空機はありません。");
        return;
    }
    if (get_weather_skill(weather) < 0) {
        na_msg(19, "悪天候のため艦船からの発艦はできません。");
        return;
    }
    if (carriers == 0) {
        msg_ok("航空機搭載可能艦はありません。");
        return;
    }
    if (aboard == 0) {
        na_msg(4, "航空機がありません。");
        return;
    }
    if ((t ? t->af_flag : f->af_flag) != 0) {
        std::snprintf(text, sizeof text, "%sには発令ずみです。次のフェイズまで編成できません。", name);
        msg_ok(text);
        return;
    }
    if (afn < 0) {
        msg_ok("航空機編隊の数が多すぎます。次のフェイズまで編成できません。");
        return;
    }
    const bool three = t && gm && gm->h.option[10] != 0;
    const int choice = msg_dlg_sel(200, "任務を選択してください。", three ? 4 : 7, 0);
    // Choice 3 is accepted only for a task force with option 10 on; otherwise 1 and 2 are the
    // valid answers. The formation record has not been filled in at this point.
    if (choice < 1 || choice > (three ? 3 : 2)) return;
    const int mission = choice - 1;
    if (avail[mission] == 0) {
        std::snprintf(text, sizeof text, "%s可能な航空機はありません。", af_mission_name[mission]);
        msg_ok(text);
        return;
    }
    baseinfo_close();
    // The record is filled before the route window opens because the request refers to it only by
    // its number, in src_no.
    af& a = af_data[side][afn];
    a.mission = int16_t(mission);
    a.fdp = int16_t(t ? AFP_TF : AFP_SF);
    a.flyng_val = int16_t(no);
    rute_set_st r;
    r.mode = RM_ROUTE;
    r.src_kind = RU_AF;
    r.src_no = afn;
    r.organize_kind = t ? RI_TF : RI_SF;
    r.issuer_no = no;
    r.tag = mission;
    r.weather = 3;
    // An answer of 1 accepts the route: only then is the record marked in use and given the
    // route's length. Any other answer clears the record and the fleet's order flag again.
    if (rute_open_wait(&r, side) == 1) {
        a.use = 1;
        a.rest = int16_t(r.length);
        acform_open(200, &r, side, -1, 100);
        map_redraw();
    } else {
        af_clear(afn, side);
        if (t) t->af_flag = 0;
        if (f) f->af_flag = 0;
    }
    baseinfo_open(t ? static_cast<void*>(t) : static_cast<void*>(f), t ? MU_TF : MU_SF, 0);
}

// ---- search sectors

namespace {

scout_panel_state g_sc;
std::vector<ctrl_rec> g_rows;
spr* g_cell = nullptr;   // the panel's cell, owner of the sector window
bool g_renew = false;    // the sector window is made again with the slots as they now are

const srch_slot* slots_of()
{
    if (g_sc.kind == 0) {
        const base* b = get_bs(g_sc.no);
        return b ? b->srch : nullptr;
    }
    const tf* t = get_tf(g_sc.side, g_sc.no);
    return t ? t->srch : nullptr;
}

// The window is removed after the pump returns, never inside one of its own callbacks.
void close_panel() { g_sc.done = 1; }

int cell_proc(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE:
        g_cell = s;
        // Priorities build on the panel's own: with the panel at 200, this window gets 210 and the
        // formation form 220.
        g_sc.win = new scout_sel(g_sc.pnl ? g_sc.pnl->priority + 10 : 210, s, slots_of());
        srchwin_sector_on = 1;
        map_redraw();
        return 0;
    case SPR_DESTROY: scout_sel_delete(&g_sc.win); return 0;
    case SPR_REFRESH: {
        if (!g_sc.win) return 0;
        const int st = g_sc.win->get_sel_state();
        if (st == 1) {
            g_sc.sector = g_sc.win->sector;
            // The state goes back to 0 before the form opens, so that a later refresh does not
            // take the same pick again.
            g_sc.win->set_state(0);
            scout_form_open(g_sc.pnl ? g_sc.pnl->priority + 20 : 220, g_sc.sector);
            // The window holds a copy of the slots: it is made again once this callback is left.
            g_renew = true;
            map_redraw();
        } else if (st == 2) {
            close_panel();
        }
        return 0;
    }
    case SPR_LUP:
        if (s->is_mouse_over()) close_panel();
        return 0;
    case SPR_RDOWN:
    case SPR_RUP:
    case SPR_WHEEL: spr::dispatch(event, s); return 0;
    default: return 0;
    }
}

}  // namespace

const scout_panel_state& scout_panel() { return g_sc; }

// Takes the side and the issuing base or task force from the shared panel state, so it depends on
// scout_sector_open having set that up. No formation exists yet, hence src_no -1.
int scout_form_open(int priority, int sector)
{
    rute_set_st r;
    r.organize_kind = g_sc.kind;
    r.issuer_no = g_sc.no;
    r.tag = AM_SEARCH;
    r.weather = 3;
    r.mode = RM_ROUTE_FREE;
    r.src_kind = RU_AF;
    r.src_no = -1;
    r.length = 0;
    return acform_open(priority, &r, g_sc.side, sector, 100);
}

void scout_sector_open(int kind, int side, int no)
{
    if (kind == 2) {
        LogPrintf("!scout_sector_open: kind 2!\n");
        return;
    }
    if ((kind == 0 && !get_bs(no)) || (kind == 1 && !get_tf(side, no)) || (kind != 0 && kind != 1)) {
        LogPrintf("!scout_sector_open: kind %d side %d no %d!\n", kind, side, no);
        return;
    }
    // A fresh state also puts done back to 0; a value left from the last closing would end the
    // loop below at once.
    g_sc = scout_panel_state{};
    g_sc.kind = kind, g_sc.side = side, g_sc.no = no;
    const ScreenLayout& l = screen_layout();
    g_sc.pnl = new panel(200, l.inner_left, l.inner_top, l.inner_width, l.inner_height);
    g_rows.clear();
    g_rows.push_back(ctrl_rec{1, STR, 0, 0, 0, float(l.inner_width), float(l.inner_height), 255, 255, 255, 0, 0,
                              "索敵背景", 0, 5, nullptr, cell_proc, 0});
    g_rows.push_back(ctrl_rec{});
    g_sc.pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
    while (!g_sc.done) {
        if (pump_msg_once()) break;
        if (g_renew && g_cell) {
            g_renew = false;
            scout_sel_delete(&g_sc.win);
            g_sc.win = new scout_sel(g_sc.pnl->priority + 10, g_cell, slots_of());
            map_redraw();
        }
    }
    g_renew = false;
    scout_sel_delete(&g_sc.win);
    srchwin_sector_on = 0;
    panel_delete(&g_sc.pnl);
    g_cell = nullptr;
    map_redraw();
    // Only kind is reset to mark the panel as closed; side, no and the last chosen sector can
    // still be read through scout_panel.
    g_sc.kind = -1;
}
