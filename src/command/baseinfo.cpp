// The base information window, the base detail window and its commands, the anchored-fleets list
// and new fleet slots.
#include "platform/le.h"
#include "command/baseinfo.h"
#include "data/air_group.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "command/cuwin.h"
#include "command/acform.h"
#include "command/fl_load.h"
#include "command/fl_air.h"
#include "command/fleet.h"
#include "command/flmn.h"
#include "command/florg.h"
#include "command/trrsel.h"
#include "command/transm.h"
#include "command/rute.h"
#include "command/tyuki.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/infolist.h"
#include "turn/op_query.h"
#include "turn/turn.h"
#include "ui/inpstr.h"
#include "platform/sjis.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/na_msg.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/popup.h"
#include "ui/slider.h"

// Turns base records into on-screen text and runs the two windows built on it, a small information
// window and a full detail window, plus the list of anchored fleets and the claiming of new fleet
// slots. Each window is a table of control records whose user field tells a shared callback which
// figure, cell or button it stands for, and the callback asks a text function for the string and
// for whether the player may see it. Detail commands first pass bsdetail_shows, and those that
// open another screen close the detail window beforehand and usually return to the information
// window.
bs_win_pos baseinfo_saved{10, -4};


// Number of the base last opened by bsdetail_open, -1 before the first. detail_close clears
// g_detail_bs but leaves this value standing.
int bsdetail_base = -1;

namespace {

constexpr int INFO_W = 264, INFO_H = 420;
constexpr uint32_t KEY = 0xFFFF00FFu;

// Reads as 0 while no game data is loaded, so callers need no null test of their own.
int option(int n) { return gm ? gm->h.option[n] : 0; }

// The number is the record's offset in gm->bs, so b must point into that array; a copy of a base
// would give a meaningless number. Null, or no game loaded, gives -1.
int bs_no(const base* b) { return gm && b ? int(b - gm->bs) : -1; }

// A friendly base is open to the player at once, any other one only while it is sighted. The text
// functions return this result but fill in their text regardless.
bool visible(const base* b)
{
    const int no = bs_no(b);
    return aybs_isfriend(no) || is_bs_sighted(no);
}

template <typename... A>
void put(char* out, int size, const char* fmt, A... a)
{
    // Text longer than size is cut and still terminated, so size must be the real size of out.
    std::snprintf(out, size_t(size), fmt, a...);
}

void put_count(char* out, int size, int n)
{
    // Zero is written as a word here. Figures where 0 should stay a digit use put directly.
    if (n == 0)
        put(out, size, "%s", "なし");
    else
        put(out, size, "%d", n);
}

// Cut a name entered into a fleet to whole characters within limit bytes.
void cut_sjis(char* s, int limit)
{
    int i = 0;
    while (s[i]) {
        // A lead byte with nothing after it counts as one byte, which keeps i from stepping over
        // the terminator. With limit 5 and three double-byte characters, i reaches 4, 4 + 2
        // exceeds 5, and the text is cut at 4 rather than in the middle of the third.
        const int len = sjis_is_lead(uint8_t(s[i])) && s[i + 1] ? 2 : 1;
        if (i + len > limit) break;
        i += len;
    }
    s[i] = 0;
}

}  // namespace

// ---- figures

void disp_bs_mat(const base* b, int kind, char* out, int size)
{
    // Tested before the index is used: a null base or a kind outside 0-9 gives empty text. With
    // the supply rule off the stock has no meaning and dashes replace it.
    if (!b || kind < 0 || kind > 9)
        put(out, size, "%s", "");
    else if (!gm_supply_rule())
        put(out, size, "%s", "----");
    else
        put(out, size, "%d", b->goods[kind]);
}

void bs_food_text(const base* b, char* out, int size)
{
    if (!gm_supply_rule()) {
        put(out, size, "%s", "無限");
        return;
    }
    // Combat, construction and maintenance units all eat. Up to five in total feed themselves, so
    // stock and production are not looked at for them.
    const int units = b->combat + b->constr + b->maint;
    if (units <= 5) {
        put(out, size, "%s", "自給");
        return;
    }
    const int need = units * 10;
    // Local production counts against the need only when the base's resource is 4.
    const int prod = b->resource == 4 ? b->res_prod : 0;
    // Leaving here when production covers the need also keeps the divisor below above zero.
    if (prod >= need) {
        put(out, size, "%s", "無限");
        return;
    }
    // Whole turns, rounded down. With 12 units the need is 120; production of 20 leaves 100 a
    // turn, so a stock of 450 lasts 4 turns.
    put(out, size, "%dターン", b->goods[4] / (need - prod));
}

// Works in two passes: the first switch handles figures shown for any base, the second those that
// depend on sighting. A false result does not mean empty text, since a hidden figure is still
// written and the developer mode shows it faintly. A null base or an unknown figure gives false
// with empty text.
bool bs_fig_text(const base* b, int fig, char* out, int size)
{
    // Cleared first because some paths write nothing, such as the capacities of a base whose plant
    // is 0 or 7.
    out[0] = 0;
    if (!b) return false;
    const int no = bs_no(b);
    const int side = b->get_side();
    bool open = true;  // shown to anyone
    switch (fig) {
    case BF_READING: put(out, size, "%s", b->name2); break;
    case BF_NAME: put(out, size, "%s", b->name); break;
    case BF_KIND: {
        static const char* const k[] = {"通常根拠地", "重要根拠地", "出現根拠地", "連合軍本国", "日本本国"};
        // Kinds beyond the five names can be set through the keypad, which accepts 0-255, so they
        // are shown as a hexadecimal number instead of indexing past the table.
        if (b->kind < 5)
            put(out, size, "%s", k[b->kind]);
        else
            put(out, size, "[%02x]", b->kind);
        break;
    }
    case BF_OWNER:
        if (g_developer_mode) {
            const int a = b->army;
            put(out, size, "%s(%s)%s%s%s%s%s", army_str(a), army_abbr_str(a), is_player_army(a) ? "M" : "",
                is_com_army(a) ? "A" : "", isfriend(a) ? "F" : "", isenemy(a) ? "E" : "",
                aybs_is_same_country(no) ? "S" : "");
        } else {
            put(out, size, "%s", army_str(b->army));
        }
        break;
    case BF_POS:
        if (g_developer_mode)
            put(out, size, "%5d,%5d %+d,%+d", b->x, b->y, b->ofs_x, b->ofs_y);
        else
            put(out, size, "X:%5d Y:%5d", b->x, b->y);
        break;
    case BF_RESOURCE: put(out, size, "%s", b->get_mt_name()); break;
    case BF_PLANT: put(out, size, "%s", b->get_pt_name()); break;
    // Marks the figure as not handled yet, which sends it to the second switch.
    default: open = false; break;
    }
    if (open) return true;
    switch (fig) {
    case BF_FLAT: put(out, size, "%d", b->flat); break;
    // The field is signed 16-bit but holds 0-65535, so it is read through uint16_t; a stored -1
    // shows as 65535.
    case BF_AIRFIELD: put(out, size, "%d", uint16_t(b->airfield)); break;
    case BF_ANCHOR:
        // 65535 is the mark for unlimited anchorage, not a size. debug_edit stores the same mark
        // for large entries.
        if (b->anchorage == 65535)
            put(out, size, "%s", "無制限");
        else
            put_count(out, size, b->anchorage);
        break;
    case BF_ANCHOR_USE: {
        if (b->anchorage == 0) {
            put(out, size, "%s", "    -");
            break;
        }
        const int u = get_bs_anchor_use(no, side);
        // Use that no longer fits in 16 bits is shown as stars.
        if (u >= 65536)
            put(out, size, "%s", "*****");
        else
            put(out, size, "%d", u);
        break;
    }
    case BF_FORT: put(out, size, "%d", b->fort); break;
    case BF_AA: put(out, size, "%d", get_bs_cu_power(no)); break;
    case BF_PLANT_CAP:
    case BF_PROD_CAP:
        if (b->plant != 0 && b->plant != 7) put(out, size, "%d", fig == BF_PLANT_CAP ? b->plant_cap : b->plant_max);
        break;
    case BF_RES_PROD: put(out, size, "%d", b->res_prod); break;
    case BF_FLEETS: put_count(out, size, b->belong_tf(side) + b->belong_sf(side)); break;
    case BF_SHIPS: put_count(out, size, b->sh_num); break;
    case BF_AIRCRAFT: put_count(out, size, cnt_ac_slots(side, b->ac, -1)); break;
    case BF_COMBAT: put(out, size, "%d", b->combat); break;
    case BF_CONSTR: put(out, size, "%d", b->constr); break;
    case BF_MAINT: put(out, size, "%d", b->maint); break;
    case BF_FOOD: bs_food_text(b, out, size); break;
    default: return false;
    }
    // Reached by the figures of the second switch once their text is written; sighting alone
    // decides the result.
    return visible(b);
}

// ---- fleet slots

int fl_new(int priority, int kind, int side)
{
    // Kinds are 0 ordinary fleet, 1 submarine fleet, 2 transport fleet. They index the message and
    // name tables below, so other values are refused first.
    if (kind < 0 || kind > 2 || (side != 0 && side != 1)) return -1;
    // Task forces and transport fleets share tf_data: ordinary ones use the slots below
    // TF_TRANS_0, transport ones those from TF_TRANS_0 up to TF_N. Submarine fleets have their own
    // array but are searched over the same range as ordinary ones.
    const int lo = kind == 2 ? TF_TRANS_0 : 0, hi = kind == 2 ? TF_N : TF_TRANS_0;
    const int country = side == 0 ? 0 : 8;
    int slot = -1;
    for (int i = lo; i < hi && slot < 0; ++i) {
        const bool used = kind == 1 ? sf_data[side][i].use : tf_data[side][i].use;
        const int c = kind == 1 ? aysf_country(side, i) : aytf_country(side, i);
        // A slot must be unused and also belong to country 0 for side 0 or 8 for side 1. Free
        // slots of another country are passed over, so the search can fail while unused records
        // remain.
        if (!used && c == country) slot = i;
    }
    if (slot < 0) {
        static const char* const full[3] = {"通常艦隊の数が多すぎます。これ以上編成することはできません。",
                                            "潜水艦隊の数が多すぎます。これ以上編成することはできません。",
                                            "輸送艦隊の数が多すぎます。これ以上編成することはできません。"};
        msg_ok(full[kind]);
        return -1;
    }
    static const char* const jp[15] = {"一", "二", "三", "四", "五", "六", "七", "八",
                                       "九", "十", "十一", "十二", "十三", "十四", "十五"};
    static const char* const us[15] = {"１", "２", "３", "４", "５", "６", "７", "８",
                                       "９", "１０", "１１", "１２", "１３", "１４", "１５"};
    // Transport fleets are numbered from one within their own range, so slot TF_TRANS_0 + 2
    // becomes the third. The numeral tables hold 15 entries; a longer slot range needs longer
    // tables.
    const int n = kind == 2 ? slot - TF_TRANS_0 : slot;
    const char* numeral = side == 0 ? jp[n] : us[n];
    // The record is cleared before the name is asked for, so it is already blank if the player
    // cancels. Nothing here marks the slot as used; that is left to the caller's next step.
    if (kind == 1)
        sf_clear(slot, side);
    else
        tf_clear(slot, side);
    char name[sizeof(tf::name)];
    static const char* const fmt[3] = {"第%s艦隊", "第%s潜水艦隊", "第%s輸送艦隊"};
    std::snprintf(name, sizeof name, fmt[kind], numeral);
    // Any result but 1 ends in -1, which callers treat as a quiet stop. The default name is
    // offered for editing in the same buffer.
    if (inpstr_dlg(priority, name, int(sizeof name)) != 1) return -1;
    // Stored within 20 bytes and never cut inside a character.
    cut_sjis(name, int(sizeof name) - 1);
    char* dst = kind == 1 ? sf_data[side][slot].name : tf_data[side][slot].name;
    // Wiping the whole field first leaves no tail of a longer old name and supplies the terminator
    // that memcpy does not copy. The size comes from tf::name even for a submarine fleet, so both
    // name fields must offer the same room.
    std::memset(dst, 0, sizeof name);
    std::memcpy(dst, name, std::strlen(name));
    return slot;
}

// ---- the information window

namespace {

base* g_info_bs = nullptr;
std::vector<ctrl_rec> g_info_rows;

// The information window's figures, top to bottom below the name.
constexpr int kInfoFigs[] = {BF_KIND,   BF_OWNER,   BF_POS,      BF_RESOURCE, BF_RES_PROD, BF_PLANT,  BF_PLANT_CAP,
                             BF_PROD_CAP, BF_ANCHOR, BF_ANCHOR_USE, BF_FLEETS, BF_SHIPS,    BF_FORT,   BF_AA,
                             BF_FLAT,   BF_AIRFIELD, BF_AIRCRAFT, BF_COMBAT,   BF_CONSTR,   BF_MAINT};

void show_fig(spr* s, const base* b, int fig)
{
    char text[96];
    const bool shown = bs_fig_text(b, fig, text, sizeof text);
    s->set_text(text);
    // A hidden figure keeps its text but gets alpha 0; the developer mode draws it at 85 so that
    // it can be read and told apart from an open one.
    s->set_alpha(shown ? 255 : g_developer_mode ? 85 : 0);
}

// Developer edits of a figure through the keypad: true when the value changed.
bool debug_edit(base* b, int fig, int priority)
{
    struct range {
        int fig, lo, hi;
    };
    // Serves both as the keypad's limits and as the list of editable figures. One that is absent
    // falls through to false, so a new entry needs a case in each of the two switches below.
    static const range ranges[] = {{BF_KIND, 0, 255},      {BF_OWNER, 0, 255},     {BF_PLANT, 0, 10},
                                   {BF_AIRFIELD, 0, 65535}, {BF_ANCHOR, 0, 999999}, {BF_PLANT_CAP, 0, 32767},
                                   {BF_COMBAT, 0, 255},    {BF_CONSTR, 0, 255},    {BF_MAINT, 0, 255}};
    for (const range& r : ranges) {
        if (r.fig != fig) continue;
        int cur = 0;
        switch (fig) {
        case BF_KIND: cur = b->kind; break;
        case BF_OWNER: cur = b->army; break;
        case BF_PLANT: cur = b->plant; break;
        case BF_AIRFIELD: cur = uint16_t(b->airfield); break;
        case BF_ANCHOR: cur = b->anchorage; break;
        case BF_PLANT_CAP: cur = b->plant_cap; break;
        case BF_COMBAT: cur = b->combat; break;
        case BF_CONSTR: cur = b->constr; break;
        case BF_MAINT: cur = b->maint; break;
        }
        const int v = inpnum(priority, r.lo, r.hi, cur);
        // A negative result leaves the field alone, and so does an unchanged value, which saves
        // the caller a redraw.
        if (v < 0 || v == cur) return false;
        switch (fig) {
        case BF_KIND: b->kind = uint8_t(v); break;
        case BF_OWNER: b->army = uint8_t(v); break;
        case BF_PLANT: b->plant = uint8_t(v); break;
        // Goes through uint16_t to keep the bits: 40000 is stored as -25536 and read back as 40000
        // by the matching cast above.
        case BF_AIRFIELD: b->airfield = int16_t(uint16_t(v)); break;
        // Entries from 32768 up become the unlimited mark. 32767 is stored as typed, while 40000
        // turns into 65535 and is shown as unlimited.
        case BF_ANCHOR: b->anchorage = v >= 32768 ? 65535 : uint16_t(v); break;
        case BF_PLANT_CAP: b->plant_cap = int16_t(v); break;
        case BF_COMBAT: b->combat = uint8_t(v); break;
        case BF_CONSTR: b->constr = uint8_t(v); break;
        case BF_MAINT: b->maint = uint8_t(v); break;
        }
        return true;
    }
    return false;
}

int info_fig_proc(spr* s, int event)
{
    base* b = static_cast<base*>(s->get_user2());
    const int fig = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        show_fig(s, b, fig);
    } else if (event == SPR_LUP && g_developer_mode && s->is_mouse_over()) {
        // The name is not editable; clicking it opens a news message about this base instead,
        // built from its owner's heading and a phrase that is left out when null.
        if (fig == BF_NAME) {
            char text[128];
            std::snprintf(text, sizeof text, "%s%s%s", news_head(b->army), b->name, news_phrase(1) ? news_phrase(1) : "");
            snd_msg_open(text, 0, b->army, bs_no(b), 1);
        } else if (debug_edit(b, fig, s->priority + 20) && g_map.info) {
            // One edit can alter other lines, as a changed owner does, so the whole window is
            // refreshed and not just this sprite.
            g_map.info->broadcast(SPR_REFRESH);
        }
    }
    return 0;
}

int info_btn_proc(spr* s, int event)
{
    const int which = get_ctrl_rec(s)->user;
    const btn_faces faces = btn_face_cells(120, 24, which);
    if (btn_push(s, event, faces.cell) != 1) return 0;
    base* b = static_cast<base*>(s->get_user2());
    // bsdetail_open closes the information window itself, so just the other button has to call
    // baseinfo_close. That one also drops the map selection and redraws the map without it.
    if (which == 0) {
        bsdetail_open(b);
    } else {
        baseinfo_close();
        map_set_select(nullptr, 0);
        map_redraw();
    }
    return 0;
}

int info_bg_proc(spr* s, int event)
{
    panel* p = static_cast<panel*>(s->get_user1());
    if (event == SPR_DESTROY) {
        g_info_bs = nullptr;
        return 0;
    }
    const int r = cb_panel_drag(s, event);
    if (p && (event == SPR_MOVE || event == SPR_LUP)) {
        const ScreenLayout& l = screen_layout();
        // Kept relative to the left and bottom edges, the inverse of the sum in baseinfo_create,
        // so the window returns to the same corner distance when the screen size differs. The
        // starting y of -4 puts the lower edge 4 pixels above the bottom.
        baseinfo_saved.x = int(p->x) - l.inner_left;
        baseinfo_saved.y = int(p->y) + INFO_H - l.inner_bottom;
    }
    return r;
}

void info_row(int order, int kind, float x, float y, float w, float h, const char* text, int font, int format,
              spr_cb cb, int user)
{
    g_info_rows.push_back(
        ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, font, format, nullptr, cb, user});
}

}  // namespace

panel* baseinfo_create(int priority, base* b)
{
    // Refuses a null pointer and one outside the BS_N records, since the rows and commands all
    // work from the base's number.
    if (!b || bs_no(b) < 0 || bs_no(b) >= BS_N) {
        LogPrintf("!baseinfo_create: base %p!\n", static_cast<void*>(b));
        return nullptr;
    }
    // Done before the controls exist, because they read sh_num as soon as they are created.
    b->set_ship_num();
    g_info_bs = b;
    g_info_rows.clear();
    info_row(2, STR, 8, 4, 248, 14, "", 2, 4, info_fig_proc, BF_READING);
    info_row(2, STR, 8, 18, 248, 22, "", 4, 4, info_fig_proc, BF_NAME);
    // Twenty figures at 16 pixels each run from y 44 to 364, above the buttons at 388. One more
    // row would still fit; a second would run into them.
    for (int k = 0; k < int(std::size(kInfoFigs)); ++k)
        info_row(2, STR, 104, float(44 + 16 * k), 152, 16, "", 3, 4, info_fig_proc, kInfoFigs[k]);
    info_row(3, IMG, 8, 388, 120, 24, "gra/main/base/baseinf_bot.bmp", 0, 0, info_btn_proc, 0);
    info_row(3, IMG, 136, 388, 120, 24, "gra/main/base/baseinf_bot.bmp", 0, 0, info_btn_proc, 1);
    // An empty record ends the table. data() is taken only after this last push_back, since
    // growing the vector can move its storage.
    g_info_rows.push_back(ctrl_rec{});
    const ScreenLayout& l = screen_layout();
    panel* p = new panel(priority, baseinfo_saved.x + l.inner_left, baseinfo_saved.y + l.inner_bottom - INFO_H, INFO_W,
                         INFO_H);
    p->set_bg("gra/main/base/baseinf.bmp", KEY, 255, info_bg_proc, p, nullptr);
    p->bg->set_rect(p->x, p->y, p->w, p->h);
    p->create_ctrls(g_info_rows.data(), nullptr, b);
    return p;
}

// ---- the detail window

namespace {

panel* g_detail = nullptr;
base* g_detail_bs = nullptr;
std::vector<ctrl_rec> g_detail_rows;

// Cell codes beyond the figures.
constexpr int DC_FIG = 0;      // + figure
// Cell codes are block start plus offset, and blocks must not overlap. Codes below 100 are plain
// figures, which lets detail_cell_proc hand them to debug_edit unchanged. Code 155 is 140 + 8 × 1
// + 7, the total of role 1.
constexpr int DC_GOODS = 100;  // + kind 0-9
constexpr int DC_SHIPS = 120;  // + category 0-9 (8 submarines, 9 fleets)
constexpr int DC_AC = 140;     // + 8 × role + count 0-6, 7 the role's total
constexpr int DC_CREW = 160;   // + 4 × role + level 0-3
constexpr int DC_NEIGH = 180;  // + 3 × row + column
constexpr int DC_TITLE = 199;

// Anchored surface ships of a class category.
int ships_of(const base* b, int cat)
{
    // Class types of each category: carriers, battleships, cruisers (6 and 8), light cruisers,
    // destroyers, escorts, transports, tankers.
    static const int types[8][2] = {{0, 3}, {4, 5}, {6, 6}, {7, 7}, {9, 9}, {10, 10}, {11, 11}, {12, 12}};
    const int side = b->get_side();
    int n = 0;
    auto count = [&](int head) {
        int16_t h = int16_t(head);
        each_chained_ship(side, &h, 1, [&](int, const ship* sh) {
            // Task force chains can be walked without sorting out submarines first; those are
            // counted apart through cnt_sub.
            if (sh->kind() == SK_SUB) return;
            const shipclas* c = get_shipclas(side, sh->clas_no());
            if (!c) return;
            const int t = c->type();
            // Category 2 is tested by hand because its types 6 and 8 lie on both sides of type 7,
            // which belongs to category 3; a range of 6 to 8 would count light cruisers twice.
            if (cat == 2 ? (t == 6 || t == 8) : (t >= types[cat][0] && t <= types[cat][1])) ++n;
        });
    };
    // Ships at a base sit in two places: the base's own lists and the divisions of task forces in
    // its port. List 3 is left out, as it holds the submarines.
    for (int i = 0; i < 3; ++i) count(b->shlist[i]);
    for (const tf& t : tf_data[side])
        if (t.use && t.port == b->no)
            for (int16_t d : t.div) count(d);
    return n;
}

int ac_count(const base* b, int role, int k)
{
    const int side = b->get_side();
    int n = 0;
    for (const ac_load& l : b->ac) {
        if (l.type == -1) continue;
        const actype* t = get_actype(side, l.type);
        // Roles are folded into two groups, 0 and everything else. Slots whose aircraft type has
        // no record are skipped.
        if (!t || (t->role() != 0 ? 1 : 0) != role) continue;
        // k 0-6 picks one of the slot's counters, 7 adds them all up.
        if (k < 7)
            n += l.num[k];
        else
            for (int16_t v : l.num) n += v;
    }
    return n;
}

}  // namespace

// The detail window's cell text; false when hidden from the player.
bool bsdetail_cell_text(const base* b, int code, char* out, int size)
{
    out[0] = 0;
    // Figures settle their own visibility, so this returns before the general sighting test.
    if (code < DC_GOODS) return bs_fig_text(b, code - DC_FIG, out, size);
    const bool vis = visible(b);
    if (code < DC_GOODS + 10) {
        disp_bs_mat(b, code - DC_GOODS, out, size);
        return vis;
    }
    if (code < DC_SHIPS + 10) {
        const int c = code - DC_SHIPS;
        const int side = b->get_side();
        // Categories 0-7 are surface ships by class, 8 counts the submarines in list 3, and 9
        // counts fleets rather than ships.
        const int n = c < 8 ? ships_of(b, c) : c == 8 ? cnt_sub(b->shlist[3], side) : b->belong_tf(side) + b->belong_sf(side);
        put(out, size, "%d", n);
        return vis;
    }
    if (code >= DC_AC && code < DC_AC + 16) {
        put(out, size, "%d", ac_count(b, (code - DC_AC) / 8, (code - DC_AC) % 8));
        return vis;
    }
    if (code >= DC_CREW && code < DC_CREW + 8) {
        const int role = (code - DC_CREW) / 4, lv = (code - DC_CREW) % 4;
        // Option 7 set to 0 replaces the crew figures with dashes.
        if (option(7) == 0)
            put(out, size, "%s", "----");
        else
            put(out, size, "%d", role == 0 ? b->fcrew[lv] : b->bcrew[lv]);
        return vis;
    }
    if (code >= DC_NEIGH && code < DC_NEIGH + 15) {
        const int row = (code - DC_NEIGH) / 3, col = (code - DC_NEIGH) % 3;
        const int nb = b->neigh[row];
        // Numbers above 203 mark an unused neighbour entry; the cell then stays empty. Neighbours
        // are listed for any base, sighted or not, hence the fixed true.
        const base* o = nb <= 203 ? get_bs(nb) : nullptr;
        if (o) put(out, size, "%s", col == 0 ? o->name : col == 1 ? o->get_pt_name() : o->get_mt_name());
        return true;
    }
    if (code == DC_TITLE) {
        char kind[32];
        bs_fig_text(b, BF_KIND, kind, sizeof kind);
        put(out, size, "%s　%s　%s　%s", b->name, kind, b->get_pt_name(), b->get_mt_name());
        return true;
    }
    return false;
}

// Decides both whether a button is drawn and whether its command runs, since detail_btn_proc and
// bsdetail_button ask it separately. A new button needs a case here or it stays hidden.
bool bsdetail_shows(const base* b, int btn)
{
    if (!b) return false;
    const int no = bs_no(b);
    const bool own = aybs_is_player(no);
    switch (btn) {
    case BB_LIST:
    case BB_CLOSE: return true;
    case BB_AIR: return cnt_ac_slots(b->get_side(), b->ac, -1) > 0 && visible(b);
    case BB_TYPE_TEST: return g_developer_mode != 0;
    case BB_FLEETS: return b->sh_num > 0;
    case BB_LAND: {
        if (!own) return false;
        for (uint8_t n : b->neigh) {
            // The neighbour list ends at the first number above 203. Land combat is offered once
            // one enemy base is found among the entries before it.
            if (n > 203) break;
            if (aybs_isenemy(n)) return true;
        }
        return false;
    }
    case BB_TRANSPORT:
    case BB_UNITS: return own;
    default: return false;
    }
}

namespace {

// Closes the detail window and shows the map again.
void detail_close()
{
    // May be called with no window open, as bsdetail_open does; the map is then left as it is.
    if (!g_detail) return;
    panel_delete(&g_detail);
    g_detail_bs = nullptr;
    map_show(1);
    wait_redraw(0);
}

int detail_cell_proc(spr* s, int event)
{
    base* b = static_cast<base*>(s->get_user2());
    const int code = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[128];
        const bool shown = bsdetail_cell_text(b, code, text, sizeof text);
        s->set_text(text);
        s->set_alpha(shown ? 255 : g_developer_mode ? 85 : 0);
    } else if (event == SPR_LUP && g_developer_mode && s->is_mouse_over()) {
        bool changed = false;
        if (code < DC_GOODS) {
            changed = debug_edit(b, code, s->priority + 20);
        } else if (code < DC_GOODS + 10) {
            const int v = inpnum(s->priority + 20, 0, 999999, b->goods[code - DC_GOODS]);
            // Zero is a valid entry; just a negative result leaves the stock alone. Unlike
            // debug_edit, an equal value also counts as a change, which costs no more than a
            // refresh.
            if (v >= 0) b->goods[code - DC_GOODS] = v, changed = true;
        } else if (code >= DC_CREW && code < DC_CREW + 8) {
            packed_i32* c = (code - DC_CREW) / 4 == 0 ? &b->fcrew[(code - DC_CREW) % 4] : &b->bcrew[(code - DC_CREW) % 4];
            const int v = inpnum(s->priority + 20, 0, 9999, *c);
            if (v >= 0) *c = v, changed = true;
        }
        if (changed && g_detail) g_detail->broadcast(SPR_REFRESH);
    }
    return 0;
}

int detail_btn_proc(spr* s, int event)
{
    base* b = static_cast<base*>(s->get_user2());
    const int which = get_ctrl_rec(s)->user;
    if (!bsdetail_shows(b, which)) {
        // A button that does not apply is made invisible and returns before btn_push, so it cannot
        // be pressed either. It is checked again on each refresh and on each click.
        if (event == SPR_CREATE || event == SPR_REFRESH) s->set_alpha(0);
        return 0;
    }
    const btn_faces faces = btn_face_cells(112, 32, which);
    // The command may close this window, so nothing after it touches the sprite.
    if (btn_push(s, event, faces.cell) == 1) bsdetail_button(which);
    return 0;
}

void drow(int order, int kind, float x, float y, float w, float h, const char* text, int font, int format, spr_cb cb,
          int user)
{
    g_detail_rows.push_back(
        ctrl_rec{order, kind, 0, x, y, w, h, 255, 255, 255, 255, KEY, text, font, format, nullptr, cb, user});
}

void build_detail_rows()
{
    g_detail_rows.clear();
    drow(2, STR, 24, 16, 976, 28, "", 5, 4, detail_cell_proc, DC_TITLE);
    static const int nine[9] = {BF_FLAT, BF_AIRFIELD, BF_ANCHOR, BF_ANCHOR_USE, BF_FORT,
                                BF_AA,   BF_PLANT_CAP, BF_PROD_CAP, BF_RES_PROD};
    for (int k = 0; k < 9; ++k) drow(2, STR, 144, float(72 + 24 * k), 96, 20, "", 3, 6, detail_cell_proc, nine[k]);
    for (int k = 0; k < 10; ++k)
        drow(2, STR, 384, float(72 + 24 * k), 96, 20, "", 3, 6, detail_cell_proc, DC_GOODS + k);
    // The food line sits directly below the ten stocks, at y 72 + 240 = 312.
    drow(2, STR, 384, 72 + 24 * 10, 96, 20, "", 3, 6, detail_cell_proc, DC_FIG + BF_FOOD);
    for (int k = 0; k < 10; ++k)
        drow(2, STR, 624, float(72 + 24 * k), 64, 20, "", 3, 6, detail_cell_proc, DC_SHIPS + k);
    for (int role = 0; role < 2; ++role)
        for (int k = 0; k < 8; ++k)
            drow(2, STR, float(144 + 64 * k), float(376 + 24 * role), 60, 20, "", 3, 6, detail_cell_proc,
                 DC_AC + 8 * role + k);
    for (int role = 0; role < 2; ++role)
        for (int k = 0; k < 4; ++k)
            drow(2, STR, float(144 + 64 * k), float(456 + 24 * role), 60, 20, "", 3, 6, detail_cell_proc,
                 DC_CREW + 4 * role + k);
    drow(2, STR, 544, 456, 60, 20, "", 3, 6, detail_cell_proc, DC_FIG + BF_COMBAT);
    drow(2, STR, 544, 480, 60, 20, "", 3, 6, detail_cell_proc, DC_FIG + BF_CONSTR);
    drow(2, STR, 544, 504, 60, 20, "", 3, 6, detail_cell_proc, DC_FIG + BF_MAINT);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            drow(2, STR, float(144 + 160 * c), float(552 + 24 * r), 152, 20, "", 3, 4, detail_cell_proc,
                 DC_NEIGH + 3 * r + c);
    // k is the button's code, its place in the row and its face in the bitmap at once, so the BB_
    // order must match the picture. Hidden buttons leave a gap.
    for (int k = 0; k < BB_N; ++k)
        drow(3, IMG, float(24 + 124 * k), 712, 112, 32, "gra/main/base/konsyou_bot.bmp", 0, 0, detail_btn_proc, k);
    g_detail_rows.push_back(ctrl_rec{});
}

}  // namespace

panel* bsdetail_panel() { return g_detail; }

panel* bsdetail_open(base* b)
{
    if (!b) return nullptr;
    baseinfo_close();
    // Must come before map_show(0) and the setting of g_detail_bs, because closing an open window
    // shows the map again and clears that pointer.
    detail_close();
    b->set_ship_num();
    map_show(0);
    g_detail_bs = b;
    bsdetail_base = bs_no(b);
    build_detail_rows();
    const ScreenLayout& l = screen_layout();
    // Centres the 1024 × 768 window: an inner width of 1280 gives a left margin of 128.
    g_detail = new panel(120, l.inner_left + (l.inner_width - 1024) / 2, l.inner_top + (l.inner_height - 768) / 2, 1024,
                         768);
    g_detail->set_bg(aybs_isfriend(bs_no(b)) ? "gra/main/base/konsyou.bmp" : "gra/main/base/konsyou_e.bmp", KEY, 255,
                     nullptr, nullptr, nullptr);
    g_detail->bg->set_rect(g_detail->x, g_detail->y, g_detail->w, g_detail->h);
    g_detail->set_border(nullptr, nullptr, nullptr);
    g_detail->create_ctrls(g_detail_rows.data(), nullptr, b);
    return g_detail;
}

namespace {

void reopen_info(base* b) { baseinfo_open(b, MU_BS, 0); }

// The launch check of the air button; true when the choice may go on.
bool air_check(base* b, int choice)
{
    const int no = bs_no(b);
    // Choices 0-2 send out an air group, 3 sets the search, 4 only lists aircraft. Weather and
    // runway checks therefore stop at 3, the checks on new groups at 2.
    if (choice <= 3 && get_weather_skill(get_bs_weather(no)) == -1) {
        na_msg(18, "悪天候のため航空機の発進はできません。");
        return false;
    }
    const int side = b->get_side();
    const bool parked = cnt_ac_slots(side, b->ac, -1) > 0;
    char text[128];
    // Stock 9 matters only under the supply rule; without it an empty stock does not stop a
    // launch.
    if (choice <= 3 && (b->flat == 0 || b->airfield == 0 || (gm_supply_rule() && b->goods[9] == 0))) {
        std::snprintf(text, sizeof text, "%sからは一機も出撃できません。", b->name);
        msg_ok(text);
        return false;
    }
    if (choice <= 2) {
        if (b->af_flag == 1) {
            std::snprintf(text, sizeof text, "%sには既に発令済みです。次のフェイズまで編成できません。", b->name);
            msg_ok(text);
            return false;
        }
        // Just the sign is used here: a negative answer means there is no room for another group.
        if (af_new_bs(no, side) < 0) {
            msg_ok("航空機編隊の数が多すぎます。次のターンまで編成できません。");
            return false;
        }
    }
    // With no aircraft parked a search choice may still go on if one is already set, so that it
    // can be changed; the other choices stop here.
    if (!parked && (choice != 3 || !scout_is_set(b->srch))) {
        msg_ok("航空機がありません。");
        return false;
    }
    return true;
}

void air_button(base* b)
{
    const int no = bs_no(b);
    // At a base that is not the player's the button leads to the reconnaissance view, with no
    // mission choice.
    if (!aybs_is_player(no)) {
        tyuki_bs_open(no, TY_RECON);
        return;
    }
    const int m = bsair_sel_mission(no);
    if (m < 0 || m > 4 || !air_check(b, m)) return;
    // Choices 0-3 open another screen, so the detail window closes first and the information
    // window follows. Choice 4 keeps the detail window and refreshes it.
    if (m <= 2) {
        detail_close();
        bsair_cmd(no, m);
        reopen_info(b);
    } else if (m == 3) {
        detail_close();
        scout_sector_open(0, b->get_side(), no);
        reopen_info(b);
    } else {
        tyuki_bs_open(no, TY_LIST);
        if (g_detail) g_detail->broadcast(SPR_REFRESH);
    }
}

void type_test(base* b)
{
    int filled = 0;
    for (ac_load& l : b->ac) {
        // Fills at most two empty slots and never touches an occupied one; a base with no empty
        // slot stays as it was. The whole strength goes into the first counter, with the others
        // zeroed.
        if (filled == 2) break;
        if (l.type != -1) continue;
        l.type = int8_t(rnd(80));
        for (size_t i = 0; i < sizeof l.num / sizeof l.num[0]; ++i) l.num[i] = 0;
        l.num[0] = int16_t(1 + rnd(100));
        ++filled;
    }
    if (g_detail) g_detail->broadcast(SPR_REFRESH);
}

}  // namespace

void bs_sea_transport(base* b)
{
    const int side = b->get_side();
    if (b->anchorage == 0) {
        msg_ok("泊地が存在しません。");
        return;
    }
    if (b->shlist[BL_MC] == -1) {
        msg_ok("商船が在泊していません。");
        return;
    }
    // Asked for after both port checks, so the player is not made to name a fleet that cannot
    // sail. A negative slot returns with the detail window still open.
    const int slot = fl_new(200, 2, side);
    if (slot < 0) return;
    detail_close();
    trans_sea_order(side, bs_no(b), slot);
    reopen_info(b);
}

void bs_fleet_cmd(base* b, int choice)
{
    const int side = b->get_side(), no = bs_no(b);
    char text[128];
    switch (choice) {
    case 1:
    case 2: {
        const bool sub = choice == 2;
        // Submarines have one list of their own, while a task force may draw on any of the three
        // surface lists, so one filled list is enough.
        const bool has = sub ? b->shlist[BL_SUB] != -1
                             : b->shlist[BL_CV] != -1 || b->shlist[BL_WS] != -1 || b->shlist[BL_MC] != -1;
        if (!has) {
            std::snprintf(text, sizeof text, sub ? "%sには停泊潜水艦は一隻もありません。" : "%sには停泊艦船は一隻もありません。",
                          b->name);
            msg_ok(text);
            return;
        }
        const int slot = fl_new(200, sub ? 1 : 0, side);
        if (slot < 0) return;
        detail_close();
        baseinfo_close();
        // On 1 the new fleet is selected on the map, given a route and shown in the information
        // window. Any other result goes back to the base.
        if (florg_open(sub ? FO_NEW_SF : FO_NEW_TF, slot, side, no, -1) == 1) {
            void* rec = sub ? static_cast<void*>(&sf_data[side][slot]) : static_cast<void*>(&tf_data[side][slot]);
            map_set_select(rec, sub ? MU_SF : MU_TF);
            map_redraw();
            fl_rute_open(sub ? nullptr : &tf_data[side][slot], sub ? &sf_data[side][slot] : nullptr);
            baseinfo_open(rec, sub ? MU_SF : MU_TF, 0);
        } else {
            reopen_info(b);
        }
        return;
    }
    case 3: {
        void* rec = nullptr;
        const int kind = bs_fleet_list(b, &rec);
        // Cancelling the list, or having no fleet in port, leaves the detail window open.
        if (kind < 0) return;
        detail_close();
        baseinfo_open(rec, kind, 0);
        return;
    }
    case 4:
        detail_close();
        flmn_open(side, 0, no, 0);
        reopen_info(b);
        return;
    default: return;
    }
}

void bsdetail_button(int btn)
{
    // Copied to a local because detail_close sets g_detail_bs to null, and several commands still
    // need the base afterwards to reopen its information.
    base* b = g_detail_bs;
    if (!b || !bsdetail_shows(b, btn)) return;
    const int no = bs_no(b), side = b->get_side();
    switch (btn) {
    case BB_LIST: detail_close(); bslist_open(200); break;
    case BB_AIR: air_button(b); break;
    case BB_TYPE_TEST: type_test(b); break;
    case BB_FLEETS:
        // For a base that is not the player's the ships are only opened in the other mode of
        // flmn_open, without the command menu and with the detail window left in place.
        if (!aybs_is_player(no)) {
            flmn_open(side, 0, no, 1);
        } else {
            bs_fleet_cmd(b, msg_dlg_sel(200, "命令を選択して下さい。", 5, 0));
        }
        break;
    case BB_LAND:
        if (b->cu_flag == 1) {
            msg_ok("次のターンまで陸戦命令は発令できません。");
            break;
        }
        detail_close();
        cuwin_open(side, 0, 0, no);
        reopen_info(b);
        break;
    case BB_TRANSPORT: {
        const int k = trans_kind_ask(200);
        if (k == 1 || k == 2) {
            detail_close();
            // Answers 1 and 2 share one screen that counts its kinds from 0, hence k - 1. Answer 3
            // goes by sea and runs its own checks; other answers do nothing.
            trrsel_open_main(no, k - 1);
            reopen_info(b);
        } else if (k == 3) {
            bs_sea_transport(b);
        }
        break;
    }
    case BB_UNITS:
        if (cu_unit_open(200, no) == 1 && g_detail) g_detail->broadcast(SPR_REFRESH);
        break;
    case BB_CLOSE:
        detail_close();
        reopen_info(b);
        break;
    }
}

// ---- the anchored-fleets list

namespace {

struct fleet_row {
    int kind;  // MU_TF or MU_SF
    void* rec;
};
// Lives on the stack of bs_fleet_list, with g_fl pointing at it while the list is open. result
// stays 0 while the list runs, 1 accepts the selection, 2 cancels.
struct fleet_list_state {
    std::vector<fleet_row> rows;
    int first = 0;
    int sel = -1;
    int result = 0;
    SLIDER* slider = nullptr;
    panel* pnl = nullptr;
    spr* highlight = nullptr;
    std::vector<ctrl_rec> table;
};
fleet_list_state* g_fl = nullptr;

constexpr int FL_ROWS = 7;

int fl_row_text(const fleet_row& r, int col, char* out, int size)
{
    const bool tfk = r.kind == MU_TF;
    const int side = tfk ? tf_ptr_side(r.rec) : sf_ptr_side(r.rec);
    const int no = tfk ? tf_ptr_index(r.rec) : sf_ptr_index(r.rec);
    const int fs = tfk ? get_tf_flagship(side, no) : get_sf_flagship(side, no);
    switch (col) {
    case 0: put(out, size, "%s", tfk ? static_cast<tf*>(r.rec)->name : static_cast<sf*>(r.rec)->name); break;
    // A negative flagship number means there is none; type, class and ship name are then blank
    // while the fleet's own name still shows.
    case 1: put(out, size, "%s", fs >= 0 && sh_type_name(side, fs) ? sh_type_name(side, fs) : ""); break;
    case 2: put(out, size, "%s", fs >= 0 && sh_class_name(side, fs) ? sh_class_name(side, fs) : ""); break;
    default: {
        const ship* sh = get_ship(side, fs);
        put(out, size, "%s", sh ? sh->name : "");
        break;
    }
    }
    return 0;
}

int fl_cell_proc(spr* s, int event)
{
    fleet_list_state* st = g_fl;
    if (!st) return 0;
    const ctrl_rec* r = get_ctrl_rec(s);
    // Row and column share the user field: row 2, column 3 is stored as 2 + 3 × 256 = 770. Adding
    // first to the row gives the fleet shown there after scrolling.
    const int row = (r->user & 0xFF), col = r->user >> 8;
    const int item = st->first + row;
    switch (event) {
    case SPR_CREATE:
        // The first cell owns the slider, which changes first directly through the pointer.
        // Creation then falls through to fill in the text.
        if (col == 0 && row == 0) {
            st->slider = SLIDER::SLIDER_int(st->pnl, &st->first, FL_ROWS, int(st->rows.size()), FL_ROWS * 24, s, -620,
                                            624, 0);
        }
        [[fallthrough]];
    case SPR_REFRESH: {
        char text[64] = "";
        if (item < int(st->rows.size())) fl_row_text(st->rows[size_t(item)], col, text, sizeof text);
        s->set_text(text);
        if (col == 0) {
            // The first cell of the selected row draws the bar, one priority below the text and
            // wide enough for the four columns. It is deleted and made again because scrolling
            // moves the row.
            if (item == st->sel) {
                spr_delete(&st->highlight);
                st->highlight = spr::spr_shape(s->priority - 1, BOX, 0, s->x, s->y, 616, s->h, 0, -1);
                st->highlight->set_color(255, 0, 0, 255);
            } else if (st->sel < st->first || st->sel >= st->first + FL_ROWS) {
                spr_delete(&st->highlight);
            }
        }
        break;
    }
    case SPR_DESTROY:
        if (col == 0 && row == 0) slider_delete(&st->slider);
        if (col == 0) spr_delete(&st->highlight);
        return 0;
    case SPR_LUP:
        if (s->is_mouse_over() && item < int(st->rows.size())) {
            // The first click selects a row; a click on the row already selected accepts it.
            if (st->sel == item) {
                st->result = 1;
            } else {
                st->sel = item;
                st->pnl->broadcast(SPR_REFRESH);
            }
        }
        return 0;
    default: break;
    }
    // Passed on by the first cell alone, so the slider sees an event once and not 28 times.
    // Release and destroy events have returned earlier.
    if (col == 0 && row == 0 && st->slider) st->slider->ctrl_proc(s, event);
    return 0;
}

int fl_btn_proc(spr* s, int event)
{
    const int which = get_ctrl_rec(s)->user;
    const btn_faces faces = btn_face_cells(96, 24, which);
    if (btn_push(s, event, faces.cell) != 1 || !g_fl) return 0;
    if (which == 0) {
        // Accepting with nothing selected is ignored and the list stays open.
        if (g_fl->sel >= 0) g_fl->result = 1;
    } else {
        g_fl->result = 2;
    }
    return 0;
}

}  // namespace

int bs_fleet_list(base* b, void** record)
{
    // Cleared before anything can fail, so the caller gets null whenever the result is -1.
    if (record) *record = nullptr;
    if (!b) return -1;
    const int side = b->get_side();
    fleet_list_state st;
    for (tf& t : tf_data[side])
        if (t.use && t.port == b->no) st.rows.push_back({MU_TF, &t});
    for (sf& f : sf_data[side])
        if (f.use && f.port == b->no) st.rows.push_back({MU_SF, &f});
    if (st.rows.empty()) {
        msg_ok("停泊艦隊はありません");
        return -1;
    }
    for (int r = 0; r < FL_ROWS; ++r) {
        static const float cx[4] = {16, 224, 352, 480}, cw[4] = {204, 124, 124, 152};
        for (int c = 0; c < 4; ++c)
            st.table.push_back(ctrl_rec{2, STR, 0, cx[c], float(40 + 24 * r), cw[c], 22, 255, 255, 255, 255, 0, "", 3,
                                        4, nullptr, fl_cell_proc, r | (c << 8)});
    }
    st.table.push_back(ctrl_rec{3, IMG, 0, 232, 204, 96, 24, 255, 255, 255, 255, KEY, "gra/main/flt/kantaiiti_bot.bmp",
                                0, 0, nullptr, fl_btn_proc, 0});
    st.table.push_back(ctrl_rec{3, IMG, 0, 352, 204, 96, 24, 255, 255, 255, 255, KEY, "gra/main/flt/kantaiiti_bot.bmp",
                                0, 0, nullptr, fl_btn_proc, 1});
    st.table.push_back(ctrl_rec{});
    const ScreenLayout& l = screen_layout();
    // Set before the controls are created, since fl_cell_proc does nothing without it and would
    // neither fill the cells nor make the slider.
    g_fl = &st;
    st.pnl = new panel(200, l.inner_left + (l.inner_width - 680) / 2, l.inner_top + (l.inner_height - 232) / 2, 680, 232);
    st.pnl->set_bg("gra/main/flt/kantaiiti.bmp", KEY, 255, nullptr, nullptr, nullptr);
    st.pnl->bg->set_rect(st.pnl->x, st.pnl->y, st.pnl->w, st.pnl->h);
    st.pnl->set_border(nullptr, nullptr, nullptr);
    st.pnl->create_ctrls(st.table.data(), nullptr, nullptr);
    // Runs its own message loop until a callback sets result. If pumping asks to stop, result is
    // still 0 and the list counts as cancelled.
    while (st.result == 0)
        if (pump_msg_once()) break;
    // The panel goes before g_fl is cleared: the cells need the state on SPR_DESTROY to remove the
    // slider and the highlight.
    panel_delete(&st.pnl);
    g_fl = nullptr;
    if (st.result != 1 || st.sel < 0) return -1;
    // The record points into tf_data or sf_data, so it stays valid after the local row list is
    // gone. The returned kind tells the caller which type it is.
    if (record) *record = st.rows[size_t(st.sel)].rec;
    return st.rows[size_t(st.sel)].kind;
}
