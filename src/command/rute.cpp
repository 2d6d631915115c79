// The movement and target dialog.
#include "command/rute.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/bfsel.h"
#include "command/fleet.h"
#include "data/ac_loads.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/geom.h"
#include "data/run_state.h"
#include "data/shiplist.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/landmap.h"
#include "map/map_marker.h"
#include "map/soumenu.h"
#include "turn/op_query.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/na_msg.h"
#include "ui/panel.h"
#include "view3d/map3d.h"

// Indexed by af_mission, so the order must follow that enum: AM_BOMB is 1 and picks 爆撃.
const char* const af_mission_name[AM_N] = {"移動", "爆撃", "偵察", "索敵", "迎撃"};

namespace {

constexpr uint32_t KEY = 0xFFFF00FFu;
// State of the one dialog; opening another deletes its panel and resets it. rec points at the
// caller's record, so rute_open_wait clears it before returning.
rute_dlg g_r;
std::vector<ctrl_rec> g_rows;

// Codes carried in the user field of the text rows and read by cell_text. They start at 100, apart
// from the rute_btn values that button rows keep in the same field.
enum cell : int { C_TITLE = 100, C_RANGE, C_REST, C_COUNT, C_HOVER, C_PROMPT };

bool fleet_source() { return g_r.rec && (g_r.rec->src_kind == RU_TF || g_r.rec->src_kind == RU_SF); }
bool target_mode() { return g_r.rec && g_r.rec->mode == RM_TARGET; }

// Start of the next leg: the last waypoint, or the unit's start position while the route is empty.
void last_point(int* x, int* y)
{
    const rute_set_st& r = *g_r.rec;
    if (r.wp_num > 0) {
        *x = r.wp[r.wp_num - 1].x, *y = r.wp[r.wp_num - 1].y;
    } else {
        *x = g_r.start_x, *y = g_r.start_y;
    }
}

void refresh()
{
    // rute_open runs compute() before the panel exists, hence the test.
    if (g_r.pnl) g_r.pnl->broadcast(SPR_REFRESH);
}

// The route as the map draws it and the segments of the record.
void draw_route(bool rings_of_fleet, int remaining)
{
    rute_set_st& r = *g_r.rec;
    // Room for the start, ten waypoints and the -1, -1 end mark: 12 pairs, 24 values.
    short pts[2 * (RUTE_WP_N + 2)];
    int16_t flags[RUTE_WP_N + 2]{};
    int n = 0;
    pts[n++] = short(g_r.start_x), pts[n++] = short(g_r.start_y);
    for (int i = 0; i < r.wp_num; ++i) {
        pts[n++] = r.wp[i].x, pts[n++] = r.wp[i].y;
        if (rings_of_fleet) flags[i] = g_r.land[i];
    }
    pts[n++] = -1, pts[n++] = -1;
    // Blanks segments left from a longer route. Segment i then joins points i and i + 1 of pts,
    // where point 0 is the start, so three waypoints fill segments 0 to 2.
    for (auto& s : r.seg) s = rute_seg{-1, -1, -1, -1};
    for (int i = 0; i < r.wp_num; ++i)
        r.seg[i] = rute_seg{pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3]};
    map_set_route(pts, rings_of_fleet ? flags : nullptr, 1);
    // A fleet shows the range it has left; an air formation, which has no range check here, gets
    // fixed distances.
    if (rings_of_fleet)
        map_set_range_rings(remaining, 0, 0, 0);
    else
        map_set_range_rings(500, 1000, 1500, 2000);
}

// After every change; false when a fleet's range is exceeded.
bool compute()
{
    if (target_mode()) return true;
    const double len = rute_length();
    if (fleet_source()) {
        const double rem = double(g_r.range) - len;
        // Fails before the record or the map is touched, so the caller must take the last point
        // back. With range 500, legs of 300 and 100 leave 100; a further leg of 200 gives -100 and
        // is refused.
        if (rem < 0) return false;
        g_r.rec->length = int(rem);
        draw_route(true, int(rem));
    } else {
        // The same field means distance flown for an air formation, but range left for a fleet.
        g_r.rec->length = int(len);
        draw_route(false, 0);
    }
    map_redraw();
    refresh();
    return true;
}

// rute_open sets at most one of these pointers, and none for a target selection, where the result
// is null.
route_pt* unit_route()
{
    if (g_r.t) return g_r.t->route;
    if (g_r.f) return g_r.f->route;
    if (g_r.a) return g_r.a->wp;
    return nullptr;
}

void close_dialog(int result)
{
    // A non-zero result ends the loop of rute_open_wait and makes rute_click and rute_button
    // ignore further input.
    g_r.result = result;
    map_set_route(nullptr, nullptr, 0);
    map_redraw();
    const rute_set_st* r = g_r.rec;
    if (r) {
        void* rec = nullptr;
        int mode = 0;
        if (r->organize_kind == RI_BS) rec = get_bs(r->issuer_no), mode = MU_BS;
        if (r->organize_kind == RI_TF) rec = get_tf(g_r.side, r->issuer_no), mode = MU_TF;
        if (r->organize_kind == RI_SF) rec = get_sf(g_r.side, r->issuer_no), mode = MU_SF;
        if (rec) baseinfo_open(rec, mode, 0);
    }
    panel_delete(&g_r.pnl);
}

// Writes the record's waypoints into the unit.
void store_route()
{
    route_pt* dst = unit_route();
    if (!dst) return;
    // Unused entries become -1, -1, the mark at which rute_open stops reading a stored route.
    for (int i = 0; i < ROUTE_PT_N; ++i) dst[i] = i < g_r.rec->wp_num ? g_r.rec->wp[i] : route_pt{-1, -1};
}

// -1, -1 means that no fleet is followed. Has no effect for an air formation.
void set_follow(int side, int no)
{
    if (g_r.t) g_r.t->tgt_side = int16_t(side), g_r.t->tgt_no = int16_t(no);
    if (g_r.f) g_r.f->tgt_side = int16_t(side), g_r.f->tgt_no = int16_t(no);
}
// 255 means no destination base; click_fleet_route writes it when a fleet is to follow another.
void set_dest(int bs)
{
    if (g_r.t) g_r.t->target_bs = uint8_t(bs);
    if (g_r.f) g_r.f->target_bs = uint8_t(bs);
}

bool ask(const char* fmt, const char* name)
{
    char text[96];
    std::snprintf(text, sizeof text, fmt, name);
    // Answer 0 is yes.
    return msg_yesno(nullptr, text, nullptr, 0) == 0;
}

void say(const char* fmt, const char* name)
{
    char text[96];
    std::snprintf(text, sizeof text, fmt, name);
    msg_ok(text);
}

// Until this point route edits live only in the record. The unit's own waypoints are first
// overwritten here, which is why a cancel need not restore them.
void decide()
{
    store_route();
    close_dialog(1);
}

int unit_x(int kind, void* rec)
{
    float x = 0, y = 0;
    map_unit_pos(rec, kind, &x, &y);
    return int(x);
}
int unit_y(int kind, void* rec)
{
    float x = 0, y = 0;
    map_unit_pos(rec, kind, &x, &y);
    return int(y);
}

// Landing or docking at a base. click_unit has already added the base as the last waypoint, so the
// record's length includes the final leg. If the base does not qualify by side or country, or the
// player answers no, it stays an ordinary waypoint and the dialog remains open.
void click_base_route(base* b)
{
    // The base number is its position in the array that starts at get_bs(0).
    const int bs = int(b - get_bs(0));
    const int src = g_r.rec->src_kind;
    if (b->get_side() != g_r.side || b->isenemy(g_r.army) || !b->is_same_country(g_r.army)) return;
    bool yes = false;
    if (src == RU_AF) {
        yes = ask("%sに着陸しますか？", b->name);
    } else {
        // A transport fleet ordered by a base may not end at that same base, so the waypoint just
        // added is removed again.
        if (src == RU_TF && g_r.no >= TF_TRANS_0 && g_r.rec->organize_kind == RI_BS && g_r.rec->issuer_no == bs) {
            msg_ok("輸送元根拠地です。他の根拠地を指定してください。");
            rute_del_point();
            return;
        }
        const int need = src == RU_TF ? get_tf_anchor_size(g_r.no, g_r.side) : get_sf_anchor_size(g_r.no, g_r.side);
        if (b->anchorage == 0) {
            say("%sには泊地がありません。", b->name);
            return;
        }
        // 0xFFFF skips the size test. Otherwise an anchorage of 4 admits a fleet that needs 4 and
        // refuses one that needs 5.
        if (b->anchorage != 0xFFFF && int(b->anchorage) < need) {
            say("艦隊が大きすぎて%sには入港できません。", b->name);
            return;
        }
        yes = ask("%sに入港しますか？", b->name);
    }
    if (!yes) return;
    if (g_r.a) {
        g_r.a->ldp = AFP_BS;
        g_r.a->landing_val = uint8_t(bs);
        // A base is stored with 255 here, a fleet with its own land flag.
        g_r.a->land_caps = 255;
        g_r.a->rest = int16_t(g_r.rec->length);
    } else {
        set_dest(bs);
        // Destination base and followed fleet exclude each other: choosing one clears the other.
        set_follow(-1, -1);
    }
    decide();
}

// Landing on a fleet, or following one. The fleet's position is already the last waypoint; an
// early return leaves it there and the dialog open.
void click_fleet_route(int kind, void* rec)
{
    const bool is_tf = kind == MU_TF;
    const int side = is_tf ? tf_ptr_side(rec) : sf_ptr_side(rec);
    const int no = is_tf ? tf_ptr_index(rec) : sf_ptr_index(rec);
    const char* name = is_tf ? static_cast<tf*>(rec)->name : static_cast<sf*>(rec)->name;
    if (side < 0 || no < 0) return;
    // Aircraft may land on a task force numbered below TF_TRANS_0 or on a submarine fleet, if it
    // is on the dialog's side, of the same country and its land flag is not zero.
    if (g_r.a) {
        if (side != g_r.side) return;
        if (is_tf && no >= TF_TRANS_0) return;
        const bool enemy = is_tf ? aytf_isenemy(side, no, g_r.army) : aysf_isenemy(side, no, g_r.army);
        const bool same = is_tf ? aytf_is_same_country(side, no, g_r.army) : aysf_is_same_country(side, no, g_r.army);
        const int flag = is_tf ? get_tf_land_flag(side, no) : get_sf_land_flag(side, no);
        if (enemy || !same || flag == 0) return;
        if (!ask("%sに着艦しますか？", name)) return;
        g_r.a->ldp = uint8_t(is_tf ? AFP_TF : AFP_SF);
        g_r.a->landing_val = uint8_t(no);
        g_r.a->land_caps = uint8_t(flag);
        g_r.a->rest = int16_t(g_r.rec->length);
        decide();
        return;
    }
    // A transport fleet needs a destination port, so it follows no fleet.
    if (!is_tf || (g_r.t && g_r.no >= TF_TRANS_0)) return;
    if (!ask("%sに追従しますか？", name)) return;
    // The side is stored with the number because this branch does not compare it with the dialog's
    // side.
    set_follow(side, no);
    set_dest(255);
    decide();
}

// Shore bombardment by the issuing task force. The order itself goes into a cu_data slot; the
// record is left unchanged, so the caller learns only the result 1.
void bombard_target(base* b, int bs)
{
    const int no = g_r.rec->issuer_no;
    const tf* t = get_tf(g_r.side, no);
    if (!t) return;
    const int army = aytf(g_r.side, no);
    if (b->is_same_country(army)) {
        msg_ok("わが国の根拠地です。");
        return;
    }
    if (b->isfriend(army)) {
        msg_ok("友軍の根拠地です。");
        return;
    }
    // A distance of exactly 30 is still in range.
    if (calc_dist(t->x, t->y, b->x, b->y) > RUTE_BOMBARD_RANGE) {
        msg_ok("射程外です。");
        return;
    }
    // The last argument is 1 for a bombardment and 0 for a land battle.
    const int slot = cu_alloc(no, bs, g_r.side, 1);
    if (slot < 0) {
        msg_ok("これ以上艦砲射撃命令は発令できません。");
        return;
    }
    cu& c = cu_data[g_r.side][slot];
    if (c.ovf()) {
        msg_ok("これ以上陸戦命令は発令できません。");
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%sに艦砲射撃を実行！", b->name);
    na_msg(24, text);
    c.set_use(true);
    c.set_cbf(true);
    clear_route(tf_data[g_r.side][no].route);
    close_dialog(1);
}

// Land battle from the issuing base. The target must be another base, neither of the same country
// nor friendly, and joined to the issuer by a road. The chosen base is returned in the record.
void land_target(base* b, int bs)
{
    const int from = g_r.rec->issuer_no;
    const base* ib = get_bs(from);
    if (!ib) return;
    if (bs == from) {
        msg_ok("発令元の根拠地です。");
        return;
    }
    const int army = ib->get_army();
    if (b->is_same_country(army)) {
        // Developer mode still shows the message but lets the order go on.
        msg_ok(g_developer_mode ? "我が軍の根拠地です。\nが、陸戦可能とします" : "我が軍の根拠地です。");
        if (!g_developer_mode) return;
    } else if (b->isfriend(army)) {
        msg_ok(g_developer_mode ? "友軍の根拠地です。\nが、陸戦可能とします" : "友軍の根拠地です。");
        if (!g_developer_mode) return;
    }
    if (ib->get_road(bs) < 0) {
        say("%sとは道路が通じていません。", b->name);
        return;
    }
    // The weather test applies only when game option 9 is on; weather values 2, 6 and 7 then
    // forbid the battle.
    if (gm && gm->h.option[9] != 0) {
        const int w = get_bs_weather(bs);
        if (w == 2 || w == 6 || w == 7) {
            msg_ok("荒天のため陸上戦闘を行うことはできません。");
            return;
        }
    }
    // cu_alloc may already have filled a slot when the order is refused below, so the side's whole
    // table is copied first and put back.
    cu before[CU_N];
    std::memcpy(before, cu_data[g_r.side], sizeof before);
    const int slot = cu_alloc(from, bs, g_r.side, 0);
    // Scenario 18 accepts slots 0 to 8 only: slot 9 is allocated, then refused and rolled back.
    if (slot < 0 || (gm && gm->h.scn_no == 18 && slot > 8)) {
        // A refused order keeps no slot.
        std::memcpy(cu_data[g_r.side], before, sizeof before);
        msg_ok("次のフェイズまでこれ以上の陸戦命令は発令できません。");
        return;
    }
    // These fields carry the answer to the caller: src_no is now the target base, not a fleet,
    // although src_kind holds the value of RU_TF.
    g_r.rec->src_kind = RU_TF;
    g_r.rec->src_no = bs;
    g_r.rec->tgt_side = int16_t(b->get_side());
    close_dialog(1);
}

// The issuer decides the kind of attack. A task force needs the AM_BOMB tag; a submarine fleet as
// issuer has no target action, so its clicks do nothing.
void click_target(base* b)
{
    const int bs = int(b - get_bs(0));
    if (g_r.rec->organize_kind == RI_TF) {
        if (g_r.rec->tag == AM_BOMB) bombard_target(b, bs);
    } else if (g_r.rec->organize_kind == RI_BS) {
        land_target(b, bs);
    }
}

void click_unit(const map_hit& h)
{
    if (target_mode()) {
        if (h.kind == MU_BS) click_target(static_cast<base*>(h.rec));
        return;
    }
    // The unit's position must first pass as a waypoint. If land, range or the waypoint limit
    // refuses it, no question about landing, docking or following is asked.
    if (!rute_add_point(float(unit_x(h.kind, h.rec)), float(unit_y(h.kind, h.rec)))) return;
    if (h.kind == MU_BS)
        click_base_route(static_cast<base*>(h.rec));
    else
        click_fleet_route(h.kind, h.rec);
}

// ---- controls

void cell_text(int code, char* out, int size)
{
    // Cells without a value stay blank, such as the range of an air formation.
    out[0] = 0;
    const rute_set_st* r = g_r.rec;
    if (!r) return;
    switch (code) {
    case C_TITLE:
        if (g_r.a) {
            // Shown when the issuer of the air formation cannot be found.
            const char* who = "みなしご";
            if (r->organize_kind == RI_BS && get_bs(r->issuer_no)) who = get_bs(r->issuer_no)->name;
            if (r->organize_kind == RI_TF && get_tf(g_r.side, r->issuer_no)) who = get_tf(g_r.side, r->issuer_no)->name;
            if (r->organize_kind == RI_SF && get_sf(g_r.side, r->issuer_no)) who = get_sf(g_r.side, r->issuer_no)->name;
            std::snprintf(out, size_t(size), "%s飛行隊", who);
        } else {
            std::snprintf(out, size_t(size), "%s", g_r.t ? g_r.t->name : g_r.f ? g_r.f->name : "");
        }
        break;
    case C_RANGE:
        if (!g_r.a) std::snprintf(out, size_t(size), "%d", g_r.range);
        break;
    case C_REST: std::snprintf(out, size_t(size), "%d", r->length); break;
    case C_COUNT: std::snprintf(out, size_t(size), "%d", r->wp_num); break;
    case C_HOVER: std::snprintf(out, size_t(size), "%s", g_r.hover); break;
    case C_PROMPT: std::snprintf(out, size_t(size), "マップ上の目標をクリックして選択してください"); break;
    }
}

int text_proc(spr* s, int event)
{
    if (event != SPR_CREATE && event != SPR_REFRESH) return 0;
    char text[96];
    cell_text(get_ctrl_rec(s)->user, text, sizeof text);
    s->set_text(text);
    return 0;
}

int button_proc(spr* s, int event)
{
    const int b = get_ctrl_rec(s)->user;
    // While OK is not allowed, the button is drawn fully transparent and takes no events.
    if (b == RB_OK && !g_r.ok_enabled) {
        if (event == SPR_CREATE || event == SPR_REFRESH) s->set_alpha(0);
        return 0;
    }
    // The push may close the panel this sprite belongs to, so s is not used afterwards.
    if (btn_push(s, event, btn_face_cells(RUTE_BTN_W, RUTE_BTN_H, b).cell) == 1) rute_button(b);
    return 0;
}

void add(int order, int kind, float x, float y, float w, float h, const char* text, int font, int format, spr_cb cb,
         int user)
{
    g_rows.push_back(ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, font, format, nullptr, cb, user});
}

void build_rows()
{
    g_rows.clear();
    const char* bot = "gra/main/flt/Bg_dialog05_bot.bmp";
    if (target_mode()) {
        add(2, STR, 16, 16, 387, 20, "", 3, 4, text_proc, C_PROMPT);
        add(2, STR, 16, 52, 387, 20, "", 3, 4, text_proc, C_HOVER);
        add(3, IMG, 291, 92, RUTE_BTN_W, RUTE_BTN_H, bot, 0, 0, button_proc, RB_CANCEL);
    } else {
        add(2, STR, 16, 10, 387, 20, "", 4, 4, text_proc, C_TITLE);
        add(2, STR, 200, 38, 80, 18, "", 3, 6, text_proc, C_RANGE);
        add(2, STR, 200, 58, 80, 18, "", 3, 6, text_proc, C_REST);
        add(2, STR, 200, 78, 80, 18, "", 3, 6, text_proc, C_COUNT);
        add(2, STR, 16, 104, 387, 20, "", 3, 4, text_proc, C_HOVER);
        // b is both the column and the rute_btn code, so the columns must keep the enum's order:
        // OK at x 16, clear at 153, cancel at 290.
        for (int b = 0; b < 3; ++b)
            add(3, IMG, float(16 + 137 * b), 134, RUTE_BTN_W, RUTE_BTN_H, bot, 0, 0, button_proc, b);
    }
    // The empty record ends the list, as create_ctrls gets no count.
    g_rows.push_back(ctrl_rec{});
}

// Shows the name of the first unit under the mouse, or the rounded map position when there is
// none. The array from map_pick belongs to the caller and must be deleted even when it has no
// hits.
void set_hover(int mx, int my)
{
    int n = 0;
    map_hit* hits = map_pick(mx, my, &n);
    if (n > 0) {
        std::snprintf(g_r.hover, sizeof g_r.hover, "%s", map_unit_name(hits[0].rec, hits[0].kind));
    } else {
        float x = float(mx), y = float(my);
        if (map_is_3d())
            map3d_screen_to_map(mx, my, &x, &y);
        else
            map_scr2world(&x, &y);
        std::snprintf(g_r.hover, sizeof g_r.hover, "X:%5d Y:%5d", int(std::lround(x)), int(std::lround(y)));
    }
    delete[] hits;
    refresh();
}

}  // namespace

const rute_dlg& rute_state() { return g_r; }

// Sum of the straight legs from the start through each waypoint. From (0, 0) by (30, 40) to (30,
// 100) it is 50 + 60 = 110.
double rute_length()
{
    if (!g_r.rec) return 0;
    double len = 0;
    double px = g_r.start_x, py = g_r.start_y;
    for (int i = 0; i < g_r.rec->wp_num; ++i) {
        const double x = g_r.rec->wp[i].x, y = g_r.rec->wp[i].y;
        len += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
        px = x, py = y;
    }
    return len;
}

// Adds one leg, or refuses it without changing the route. A full list of ten waypoints is refused
// without a message.
bool rute_add_point(float x, float y)
{
    rute_set_st* r = g_r.rec;
    if (!r || target_mode() || r->wp_num >= RUTE_WP_N) return false;
    int lx = 0, ly = 0;
    last_point(&lx, &ly);
    int16_t land = 0;
    // Only fleets in RM_ROUTE are tested against land; RM_ROUTE_FREE and air formations may cross
    // it. Developer mode lets the leg through but marks it in land, which draw_route passes to the
    // map.
    if (r->mode == RM_ROUTE && fleet_source() && landmap_line_ok(float(lx), float(ly), x, y, 0) != 1) {
        land = 1;
        if (!g_developer_mode) {
            na_msg(16, "陸上につき通過不可。");
            return false;
        }
    }
    // The point must be in the record before compute(), which measures the route from there; a
    // failure is undone by rute_del_point, which also recomputes the shorter route.
    r->wp[r->wp_num] = route_pt{int16_t(x), int16_t(y)};
    g_r.land[r->wp_num] = land;
    ++r->wp_num;
    if (!compute()) {
        rute_del_point();
        na_msg(10, "航続距離が足りません。");
        return false;
    }
    return true;
}

void rute_del_point()
{
    rute_set_st* r = g_r.rec;
    if (!r || r->wp_num <= 0) return;
    --r->wp_num;
    r->wp[r->wp_num] = route_pt{-1, -1};
    g_r.land[r->wp_num] = 0;
    compute();
}

// Compacts the array in place and keeps the order; k never passes i, so no unread entry is
// overwritten. A fleet being routed is dropped, so it cannot dock with or follow itself.
int rute_filter(map_hit* hits, int n)
{
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const map_hit h = hits[i];
        if (target_mode() && h.kind != MU_BS) continue;
        if (g_r.t && h.rec == g_r.t) continue;
        if (g_r.f && h.rec == g_r.f) continue;
        hits[k++] = h;
    }
    return k;
}

void rute_click(const map_hit* hits, int n, float wx, float wy)
{
    if (!g_r.rec || g_r.result) return;
    // A copy, because rute_filter rewrites its input. Null hits give an empty list, whatever n is.
    std::vector<map_hit> v(hits, hits + (hits ? n : 0));
    const int k = rute_filter(v.data(), int(v.size()));
    if (k == 1) {
        click_unit(v[0]);
    } else if (k > 1) {
        // Several units under the mouse: the player picks one from a list. A row outside 0 to k -
        // 1 chooses nothing.
        const int row = bfsel_modal(210, v.data(), k);
        if (row >= 0 && row < k) click_unit(v[size_t(row)]);
    } else if (!target_mode()) {
        rute_add_point(wx, wy);
    }
}

void rute_button(int b)
{
    if (!g_r.rec || g_r.result) return;
    switch (b) {
    case RB_OK:
        if (g_r.ok_enabled && !target_mode()) decide();
        break;
    case RB_CLEAR:
        if (target_mode()) break;
        while (g_r.rec->wp_num > 0) rute_del_point();
        // Redraws even if the route was already empty and the loop did not run.
        compute();
        break;
    case RB_CANCEL:
        // Puts back the followed fleet and destination base that rute_open saved.
        set_follow(g_r.saved_tgt_side, g_r.saved_tgt_no);
        if (g_r.t || g_r.f) set_dest(g_r.saved_dest);
        close_dialog(2);
        break;
    }
}

int rute_border_proc(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE: s->set_flags(s->flags | SPR_F_MOVE); return 0;
    // Nothing happens until the button is released, and the press is not passed on to the map.
    case SPR_LDOWN: return 0;
    case SPR_LUP: {
        const int mx = g_spr_input.mouse_x, my = g_spr_input.mouse_y;
        int n = 0;
        map_hit* hits = map_pick(mx, my, &n);
        float x = float(mx), y = float(my);
        if (map_is_3d())
            map3d_screen_to_map(mx, my, &x, &y);
        else
            map_scr2world(&x, &y);
        rute_click(hits, n, x, y);
        // Returning here keeps s out of the dispatch below, since the click may have closed the
        // dialog.
        delete[] hits;
        return 0;
    }
    case SPR_RDOWN:
        g_r.rx = g_spr_input.mouse_x, g_r.ry = g_spr_input.mouse_y;
        break;
    case SPR_RUP:
        // Only a right click without movement removes the last waypoint; releasing elsewhere
        // counts as a drag.
        if (g_r.rx == g_spr_input.mouse_x && g_r.ry == g_spr_input.mouse_y && !target_mode()) rute_del_point();
        g_r.rx = g_r.ry = -1;
        break;
    case SPR_ENTER:
        set_hover(g_spr_input.mouse_x, g_spr_input.mouse_y);
        break;
    case SPR_LEAVE:
        g_r.hover[0] = 0;
        refresh();
        break;
    case SPR_MOVE:
        set_hover(g_spr_input.mouse_x, g_spr_input.mouse_y);
        break;
    default: break;
    }
    // The map below still scrolls.
    if (event >= SPR_LDOWN && event <= SPR_CHAR && event != SPR_ENTER && event != SPR_LEAVE) spr::dispatch(event, s);
    return 0;
}

// Loads the unit's stored route into the record and builds the panel. The record must outlive the
// dialog, which keeps the pointer and edits through it.
void rute_open(int side, rute_set_st* rec)
{
    panel_delete(&g_r.pnl);
    g_r = rute_dlg{};
    g_r.side = side;
    g_r.rec = rec;
    if (!rec) return;
    int w = RUTE_W, h = RUTE_H;
    const char* bg = "gra/main/flt/Bg_dialog05.bmp";
    route_pt* stored = nullptr;
    if (rec->mode != RM_TARGET) {
        if (rec->src_kind == RU_TF && (g_r.t = get_tf(side, rec->src_no))) {
            g_r.no = rec->src_no;
            g_r.army = aytf(side, g_r.no);
            // A transport fleet has no OK button and can be decided only by clicking a base.
            g_r.ok_enabled = g_r.no < TF_TRANS_0;
            g_r.start_x = g_r.t->x, g_r.start_y = g_r.t->y;
            g_r.range = g_r.t->range;
            stored = g_r.t->route;
        } else if (rec->src_kind == RU_SF && (g_r.f = get_sf(side, rec->src_no))) {
            g_r.no = rec->src_no;
            g_r.army = aysf(side, g_r.no);
            g_r.ok_enabled = 1;
            g_r.start_x = g_r.f->x, g_r.start_y = g_r.f->y;
            g_r.range = g_r.f->range;
            stored = g_r.f->route;
        } else if (rec->src_kind == RU_AF && (g_r.a = get_af(side, rec->src_no))) {
            g_r.no = rec->src_no;
            // The old landing place is dropped. OK stays disabled for an air formation, so it is
            // decided only by clicking a place to land.
            g_r.a->ldp = AFP_NONE;
            g_r.a->landing_val = 255;
            g_r.army = ayaf(side, g_r.no, "rute_open0");
            bg = "gra/main/flt/Bg_dialog10.bmp";
            float x = -1, y = -1;
            if (rec->organize_kind == RI_BS) map_unit_pos(get_bs(rec->issuer_no), MU_BS, &x, &y);
            if (rec->organize_kind == RI_TF) map_unit_pos(get_tf(side, rec->issuer_no), MU_TF, &x, &y);
            if (rec->organize_kind == RI_SF) map_unit_pos(get_sf(side, rec->issuer_no), MU_SF, &x, &y);
            g_r.start_x = int(x), g_r.start_y = int(y);
            stored = g_r.a->wp;
        } else {
            LogPrintf("!rute_open: kind %d no %d!\n", rec->src_kind, rec->src_no);
        }
    } else {
        bg = "gra/main/flt/Bg_dialog09b.bmp";
        h = RUTE_TGT_H;
        if (rec->organize_kind == RI_BS) g_r.army = aybs(rec->issuer_no);
        if (rec->organize_kind == RI_TF) g_r.army = aytf(side, rec->issuer_no);
        if (rec->organize_kind == RI_SF) g_r.army = aysf(side, rec->issuer_no);
    }
    // Must be read before any click can change them; cancel writes them back.
    if (g_r.t) g_r.saved_tgt_side = g_r.t->tgt_side, g_r.saved_tgt_no = g_r.t->tgt_no, g_r.saved_dest = g_r.t->target_bs;
    if (g_r.f) g_r.saved_tgt_side = g_r.f->tgt_side, g_r.saved_tgt_no = g_r.f->tgt_no, g_r.saved_dest = g_r.f->target_bs;
    // Whatever waypoints the caller left in the record are discarded. Stored points are copied up
    // to the first negative one, so ROUTE_PT_N must not exceed RUTE_WP_N.
    rec->wp_num = 0;
    for (auto& p : rec->wp) p = route_pt{-1, -1};
    if (stored && rec->mode != RM_TARGET)
        for (int i = 0; i < ROUTE_PT_N && stored[i].x >= 0 && stored[i].y >= 0; ++i) rec->wp[rec->wp_num++] = stored[i];
    compute();
    const ScreenLayout& l = screen_layout();
    // Docked 4 units inside the right edge: with inner_right at 1000 and width 419, x is 577.
    g_r.pnl = new panel(200, l.inner_right - w - 4, l.inner_top + 48, w, h);
    g_r.pnl->set_bg(bg, KEY, 255, cb_panel_drag, g_r.pnl, nullptr);
    g_r.pnl->bg->set_rect(g_r.pnl->x, g_r.pnl->y, g_r.pnl->w, g_r.pnl->h);
    // The border callback receives the clicks meant for the map.
    g_r.pnl->set_border(rute_border_proc, nullptr, nullptr);
    build_rows();
    g_r.pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
}

int rute_open_wait(rute_set_st* rec, int side)
{
    const int menu = soumenu_suspend();
    rute_open(side, rec);
    int quit = 0;
    // A missing panel also ends the loop, for example when rute_open was given no record.
    while (g_r.pnl && g_r.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    // Reached with result 0 when the application quits; it is treated as a cancel, so the fleet's
    // saved settings return.
    if (g_r.result == 0) rute_button(RB_CANCEL);
    panel_delete(&g_r.pnl);
    soumenu_restore(menu);
    // Quitting counts as cancelled, whatever the dialog's result.
    const int r = quit ? 2 : g_r.result == 1 ? 1 : 2;
    // The record may be a local of the caller, as in fl_rute_open, so the pointer must not survive
    // this call.
    g_r.rec = nullptr;
    return r;
}

// t takes precedence over f. The local record is dropped on return, because a decided route is
// already stored in the fleet.
int fl_rute_open(tf* t, sf* f)
{
    rute_set_st r;
    r.mode = RM_ROUTE;
    r.src_kind = t ? RU_TF : RU_SF;
    r.src_no = t ? tf_ptr_index(t) : sf_ptr_index(f);
    const int side = t ? tf_ptr_side(t) : sf_ptr_side(f);
    if (side < 0 || r.src_no < 0) {
        LogPrintf("!fl_rute_open: tf %p sf %p!\n", static_cast<void*>(t), static_cast<void*>(f));
        return 2;
    }
    return rute_open_wait(&r, side);
}
