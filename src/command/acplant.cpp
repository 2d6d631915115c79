// The aircraft plant window and the production-type selection.
#include "command/acplant.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/bfsel.h"
#include "command/turn_screens.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "turn/plants.h"
#include "ui/msgbox.h"
#include "ui/msgpump.h"
#include "ui/na_msg.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/slider.h"

namespace {

// Runs two modal windows over a plant's production lines: one shows and edits the lines, the other
// picks the type a line builds. acplant_open() fills the shared view g_v, builds a table of cells
// and pumps messages until a callback sets a non-zero result. Each cell carries a code for its row
// and column, from which its callback draws text or starts an action. Actions write straight into
// the plant record, then run recalc() before refresh() so that the cells show the new figures.
// proacsel_open() works the same way on its own state g_s, and needs g_v to be set first.
constexpr uint32_t KEY = 0xFFFF00FFu;
constexpr int G_STEEL = 5, G_ALU = 6;

// Side 0 fills ten entries, and the language sets the other 21 to null. acplant_maker_name() turns
// those nulls into empty strings.
const char* const kMakers[2][MAKER_N] = {
    {"三菱", "中島", "愛知", "川西", "九州", "川崎", "立川", "昭和", "空廠", "航廠"},
    {"ブリュスター", "グラマン", "ヴォート", "ライアン", "マクドネル", "グッドイヤー", "ダグラス", "カーチス",
     "ロッキード", "コンソリデーテッド", "マーチン", "ベル", "リパブリック", "ノースアメリカン", "ノースロップ",
     "ボーイング", "フェアリー", "スーパーマリン", "ホーカー", "ブリストル", "ブラックバーン", "デハビランド", "アブロ",
     "ポリカルポフ", "イリューシン", "ツポレフ", "スホーイ", "ミグ", "ヤコブレフ", "ラボチキン", "ペトリャコフ"}};

// Makers offered when a line is added, by plant kind, and the kind's maker window.
struct maker_win {
    const char* bmp;
    // The height is 26 for each maker plus 26 for the cancel button: six makers give 7 * 26 = 182.
    // A longer maker list needs a larger height and a matching picture.
    int h;
    std::vector<int> makers;
};
// Indexed by plant_kind(), so the order of the entries is fixed. The numbers index the side's row
// of kMakers, and their order is the order of the buttons.
const maker_win kMakerWins[4] = {
    {"gra/main/acplant/mai_maker_jp_n.bmp", 182, {0, 1, 2, 3, 4, 7}},
    {"gra/main/acplant/mai_maker_jp_a.bmp", 130, {0, 1, 5, 6}},
    {"gra/main/acplant/mai_maker_us_n.bmp", 312, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
    {"gra/main/acplant/mai_maker_us_a.bmp", 286, {11, 12, 13, 14, 6, 7, 8, 15, 9, 10}},
};
// Maker buttons use the maker number 0-30 as their face row, so the cancel button takes the next
// row, 31.
constexpr int MAKER_BTN_W = 130, MAKER_BTN_H = 26, MAKER_CANCEL_ROW = 31;

// Button faces of "gra/main/acplant/kousei_bot.bmp": 104 x 28 each.
enum kbot : int { KB_CLOSE = 0, KB_STOP = 1, KB_OK = 2, KB_CANCEL = 3 };
constexpr int KB_W = 104, KB_H = 28;
constexpr const char* KB_BMP = "gra/main/acplant/kousei_bot.bmp";

// Every callback here finds its plant through this view. It is filled before the window is created
// and returns to side -1, plant -1 when the window closes.
acplant_view g_v;
panel* g_pnl = nullptr;
std::vector<ctrl_rec> g_rows;

// Null without game data or with a plant number out of range. The record is looked up on each
// call, so switching g_v.plant redirects every later action.
acplant* cur() { return acplant_rec(g_v.side, g_v.plant); }
// Side 0's plants 0 and 1 are kinds 0 and 1. Side 1's plants 0-1 share kind 2 and its plants 2-3
// share kind 3.
int plant_kind(int side, int plant) { return side == 0 ? plant : 2 + (plant >= 2); }

// When this is false, text_proc() draws the material columns fully transparent; the columns
// themselves stay in the table.
bool supply_cols() { return gm_supply_rule() && gm->h.scn_mode != 2; }

// Lines shown: at most sixteen.
int shown_lines(const acplant* p)
{
    const int n = p ? p->line_n : 0;
    // A negative count becomes 0 and one above 16 becomes 16, so loops bounded by this stay within
    // the rows shown even if the record is damaged.
    return std::clamp(n, 0, ACPLANT_ROWS);
}

// A line the window can show: a maker 0-30 and known types.
bool line_ok(int side, const acplant_line& l)
{
    // Read as signed 16 bits, so the -1 that abolish() leaves in an emptied slot fails the range
    // test.
    const int16_t maker = l.dev_idx;
    if (maker < 0 || maker >= MAKER_N) return false;
    // -1 means no type and is accepted in either field; any other number must be found in the
    // side's type table.
    const int8_t t = l.type, nt = l.next_type;
    if (t != -1 && !get_actype(side, t)) return false;
    if (nt != -1 && !get_actype(side, nt)) return false;
    return true;
}

// next_type alone marks a changeover. It is set by choose(), cleared by stop_line(), and while it
// is set the window counts the line's production and material use as 0.
bool changing(const acplant_line& l) { return l.next_type != -1; }

// The line's type for the display: the next type during a change.
int shown_type(const acplant_line& l) { return changing(l) ? l.next_type : l.type; }

void check_plant()
{
    const acplant* p = cur();
    if (!p) return;
    // Bad data is only logged, not repaired. Drawing and clicks cope with it through shown_lines()
    // and line_ok().
    if (p->line_n > ACPLANT_ROWS || p->line_n < 0) LogPrintf("!acplant_open: line_n %d!\n", p->line_n);
    for (int i = 0; i < shown_lines(p); ++i)
        if (!line_ok(g_v.side, p->line[i]))
            LogPrintf("!acplant_open: line %d maker %d type %d next %d!\n", i, int16_t(p->line[i].dev_idx),
                      p->line[i].type, p->line[i].next_type);
}

void refresh()
{
    // Makes every cell read its text again from the live records, so callers must finish their
    // changes first.
    if (g_pnl) g_pnl->broadcast(SPR_REFRESH);
}

void recalc()
{
    // Needed after every edit of a line, because the production figures the cells show are derived
    // from the line's fields.
    if (acplant* p = cur()) acplant_calc_prod(p, g_v.side);
}

// The format must hold exactly one int conversion.
void put(char* out, int size, const char* fmt, int v) { std::snprintf(out, size_t(size), fmt, v); }

// ---- cells

enum hcell : int { HC_BASE = 0x1000, HC_KIND, HC_TOTAL, HC_REST, HC_DEV, HC_IRON_LEFT, HC_ALU_LEFT };
// A grid cell's code is row | column << 8, at most 0x0F0F, which keeps it below the heading codes
// that start at 0x1000.
constexpr int COLS = 16;
// Each column starts where the one before it ends, such as 12 + 104 = 116, so changing a width
// means moving every later start.
constexpr float kColX[COLS] = {12, 116, 156, 256, 376, 424, 472, 520, 568, 612, 664, 728, 768, 824, 888, 928};
constexpr float kColW[COLS] = {104, 40, 100, 120, 48, 48, 48, 48, 44, 52, 64, 40, 56, 64, 40, 56};
// Sixteen rows of 22 from 72 end at 424, which leaves a gap of 8 above the totals at 432.
constexpr float ROW_Y = 72, ROW_H = 22, TOTAL_Y = 432;

// Iron and aluminium left before line `upto` (all lines for upto = 16).
void stocks_before(int upto, long* iron, long* alu)
{
    // A missing plant or base gives zero stocks instead of an error.
    const acplant* p = cur();
    const base* b = p ? get_bs(p->bs) : nullptr;
    *iron = b ? b->goods[G_STEEL] : 0;
    *alu = b ? b->goods[G_ALU] : 0;
    if (!p) return;
    // Lines draw on the stock in row order. With 500 iron and a first line using 10 for each of 8
    // aircraft, row 0 shows 500 and row 1 shows 420. The result is not held at zero, so a shortage
    // shows as a negative number.
    for (int i = 0; i < upto && i < shown_lines(p); ++i) {
        const acplant_line& l = p->line[i];
        // Lines that are invalid, without a type or in a changeover use no material; the type test
        // also guards the lookup below.
        if (!line_ok(g_v.side, l) || l.type == -1 || changing(l)) continue;
        const actype* t = get_actype(g_v.side, l.type);
        *iron -= long(t->b25) * l.prod;
        *alu -= long(t->b26) * l.prod;
    }
}

void line_cell(int row, int col, char* out, int size)
{
    // Emptied first, so each early return and each column without a value leaves a blank cell. The
    // buffer must hold at least one character.
    out[0] = 0;
    const acplant* p = cur();
    if (!p) return;
    // The stars mark a free row; text_proc() takes a click on them as a request for a new line.
    if (row >= shown_lines(p)) {
        if (col == 0) std::snprintf(out, size_t(size), "****");
        return;
    }
    const acplant_line& l = p->line[row];
    // A line with bad data stays blank, and text_proc() ignores clicks on it for the same reason.
    if (!line_ok(g_v.side, l)) return;
    const int side = g_v.side;
    const int st = shown_type(l);
    const actype* t = st == -1 ? nullptr : get_actype(side, st);
    const bool chg = changing(l);
    // Zero during a changeover, so the product in column 9 is also 0 although the work of the next
    // type is already shown.
    const int prod = chg ? 0 : l.prod;
    long iron = 0, alu = 0;
    switch (col) {
    case 0: std::snprintf(out, size_t(size), "%s", acplant_maker_name(side, l.dev_idx)); break;
    // A changeover takes precedence over the order: a line still holding an order reads as
    // changing until the change is over.
    case 1: std::snprintf(out, size_t(size), "%s", chg ? "変更" : l.order > 0 ? "生産" : "停止"); break;
    case 2: std::snprintf(out, size_t(size), "%s", t && ackind_str(t->kind()) ? ackind_str(t->kind()) : "未設定"); break;
    case 3: std::snprintf(out, size_t(size), "%s", t ? t->name : "未設定"); break;
    case 4: put(out, size, "%d", l.out); break;
    case 5: put(out, size, "%d", l.carry); break;
    case 6: put(out, size, "%d", chg ? 0 : l.order); break;
    case 7: put(out, size, "%d", prod); break;
    // From here on, columns that depend on the type stay blank when none is set; the two stock
    // columns are filled regardless.
    case 8: if (t) put(out, size, "%d", t->work); break;
    case 9: if (t) put(out, size, "%d", t->work * prod); break;
    // Shows the stock this line finds, before its own use is taken off.
    case 10: stocks_before(row, &iron, &alu); std::snprintf(out, size_t(size), "%ld", iron); break;
    case 11: if (t) put(out, size, "%d", t->b25); break;
    case 12: if (t) put(out, size, "%d", chg ? 0 : t->b25 * prod); break;
    case 13: stocks_before(row, &iron, &alu); std::snprintf(out, size_t(size), "%ld", alu); break;
    case 14: if (t) put(out, size, "%d", t->b26); break;
    case 15: if (t) put(out, size, "%d", chg ? 0 : t->b26 * prod); break;
    default: break;
    }
}

const char* const kKindText[2][4] = {{"日海軍航空機", "日陸軍航空機", "", ""},
                                     {"米海軍航空機", "米海軍航空機", "米陸軍航空機", "米陸軍航空機"}};

void head_cell(int code, char* out, int size)
{
    out[0] = 0;
    const acplant* p = cur();
    const base* b = p ? get_bs(p->bs) : nullptr;
    // Fetched from the plant rules on every draw, so it follows each change of capacity.
    const int rest = get_acplant_rest(g_v.side, g_v.plant);
    long iron = 0, alu = 0;
    switch (code) {
    case HC_BASE: std::snprintf(out, size_t(size), "%s", b ? b->name : ""); break;
    // The masks keep the indexes inside the table even for the -1 values of a closed view, which
    // would give 1 and 3.
    case HC_KIND: std::snprintf(out, size_t(size), "%s", kKindText[g_v.side & 1][g_v.plant & 3]); break;
    case HC_TOTAL: if (b) put(out, size, "%d", b->plant_cap); break;
    case HC_REST: if (b) put(out, size, "%d", rest); break;
    // The first 20 points of spare capacity do not count here: 50 left shows 30, and 12 left shows
    // 0.
    case HC_DEV: if (b) put(out, size, "%d", std::max(0, rest - 20)); break;
    // Passing the full row count takes off the use of every line, giving what remains at the end.
    case HC_IRON_LEFT: stocks_before(ACPLANT_ROWS, &iron, &alu); std::snprintf(out, size_t(size), "%ld", iron); break;
    case HC_ALU_LEFT: stocks_before(ACPLANT_ROWS, &iron, &alu); std::snprintf(out, size_t(size), "%ld", alu); break;
    default: break;
    }
}

bool mat_cell(int code)
{
    if (code == HC_IRON_LEFT || code == HC_ALU_LEFT) return true;
    if (code >= 0x1000) return false;
    // The high byte is the column: code 0x0A03 is column 10 of row 3, the first of the six
    // material columns.
    const int col = code >> 8;
    return col >= 10;
}

// ---- actions

int choose_maker()
{
    // Shows the maker buttons for the plant's kind and waits. The result is a maker number, or -1
    // for both the cancel button and a quit.
    const maker_win& w = kMakerWins[plant_kind(g_v.side, g_v.plant)];
    const ScreenLayout& l = screen_layout();
    int chosen = -1, done = 0;
    struct ctx { int* chosen; int* done; };
    // The callbacks capture nothing, so they reach this call's locals through a static. It is
    // refilled on each opening because those addresses are good for one call only.
    static ctx c;
    c = ctx{&chosen, &done};
    panel* pnl = new panel(g_v.priority + 100, l.inner_left + (l.inner_width - MAKER_BTN_W) / 2,
                           l.inner_top + (l.inner_height - w.h) / 2, MAKER_BTN_W, w.h);
    pnl->set_bg(w.bmp, KEY, 255, nullptr, nullptr, nullptr);
    pnl->bg->set_rect(pnl->x, pnl->y, pnl->w, pnl->h);
    pnl->set_border(nullptr, nullptr, nullptr);
    std::vector<ctrl_rec> rows;
    static const spr_cb cb = [](spr* s, int event) {
        // The user value is the maker number, or -1 on the cancel button, so storing it unchanged
        // already gives the right result for both.
        const int user = get_ctrl_rec(s)->user;
        const int row = user < 0 ? MAKER_CANCEL_ROW : user;
        const btn_faces f = btn_face_cells(MAKER_BTN_W, MAKER_BTN_H, row);
        if (btn_push(s, event, f.cell) == 1) {
            *c.chosen = user;
            *c.done = 1;
        }
        return 0;
    };
    static const spr_cb label = [](spr* s, int event) {
        if (event == SPR_CREATE) {
            // The label covers the same rectangle as its button; without these flags it could take
            // the mouse events meant for the button.
            s->flags |= SPR_F_NOHIT | SPR_F_NOHOVER;
            s->set_text(acplant_maker_name(g_v.side, get_ctrl_rec(s)->user));
        }
        return 0;
    };
    const int n = int(w.makers.size());
    for (int k = 0; k < n; ++k)
        rows.push_back(ctrl_rec{3, STR, 0, 0, float(MAKER_BTN_H * k), MAKER_BTN_W, MAKER_BTN_H, 255, 255, 255, 255, KEY,
                                "", 3, 5, nullptr, label, w.makers[size_t(k)]});
    // One pass more than there are makers: the last one adds the cancel button with user value -1.
    for (int k = 0; k <= n; ++k)
        rows.push_back(ctrl_rec{2, IMG, 0, 0, float(MAKER_BTN_H * k), MAKER_BTN_W, MAKER_BTN_H, 255, 255, 255, 255, KEY,
                                "gra/main/acplant/maker_bot.bmp", 0, 0, nullptr, cb, k < n ? w.makers[size_t(k)] : -1});
    // create_ctrls() gets a pointer without a count, so an empty record has to close the table.
    rows.push_back(ctrl_rec{});
    pnl->create_ctrls(rows.data(), nullptr, nullptr);
    const int quit = panel_run_modal(&pnl, &done);
    return quit ? -1 : chosen;
}

void add_line()
{
    acplant* p = cur();
    if (!p) return;
    // Both refusals come before the maker window, so the player is not asked for a choice that
    // cannot be used.
    if (get_acplant_rest(g_v.side, g_v.plant) <= 0) {
        msg_ok("生産力が足りません。");
        return;
    }
    if (p->line_n >= ACPLANT_ROWS) {
        msg_ok("生産ラインはこれ以上追加できません。");
        return;
    }
    const int maker = choose_maker();
    // The maker window pumps messages while it is open, so the game data is tested again before
    // the record is written.
    if (maker < 0 || !gm) return;
    // The new line goes in the slot just past the last used one; the count test above keeps that
    // index at 15 or less.
    acplant_line& l = p->line[p->line_n];
    // Zero would read as a type number, so both type fields need -1 after the clearing. The line
    // starts with no capacity and no order.
    std::memset(&l, 0, sizeof l);
    l.type = -1;
    l.next_type = -1;
    l.dev_idx = int16_t(maker);
    p->line_n = int8_t(p->line_n + 1);
    recalc();
    refresh();
}

void abolish(int row)
{
    acplant* p = cur();
    // This refers to the slot and not to a copy: after the shift below, it would show the
    // following line.
    const acplant_line& l = p->line[row];
    const int st = shown_type(l);
    const actype* t = st == -1 ? nullptr : get_actype(g_v.side, st);
    char text[160];
    std::snprintf(text, sizeof text, "%s工場  ( 生産機名 %s )\n廃止しますか？", acplant_maker_name(g_v.side, l.dev_idx),
                  t ? t->name : "未設定");
    // An answer of 0 is yes; anything else leaves the line as it is.
    if (msg_yesno(nullptr, text, "確認", 0) != 0 || !gm) return;
    const int n = shown_lines(p);
    // Closes the gap so that used lines stay contiguous. Removing row 1 of 5 moves rows 2-4 up to
    // 1-3, empties slot 4 and sets the count to 4.
    for (int i = row; i + 1 < n; ++i) p->line[i] = p->line[i + 1];
    acplant_line& last = p->line[n - 1];
    std::memset(&last, 0, sizeof last);
    last.type = -1;
    last.next_type = -1;
    // No maker, so line_ok() rejects the slot if it is ever read as a line.
    last.dev_idx = -1;
    p->line_n = int8_t(n - 1);
    recalc();
    refresh();
}

void add_capacity(int row)
{
    // The entry is limited to the capacity still free. A negative remainder becomes 0, which
    // leaves nothing to enter.
    const int rest = std::max(0, get_acplant_rest(g_v.side, g_v.plant));
    const int v = inpnum(g_v.priority + 100, 0, rest, 0);
    if (v <= 0 || !gm) return;
    // The line is looked up after the number entry and the test of gm, so no reference is held
    // across the modal window.
    acplant_line& l = cur()->line[row];
    l.out = int16_t(l.out + v);
    recalc();
    refresh();
}

void set_order(int row)
{
    acplant_line& l = cur()->line[row];
    // A line waiting for its first type also has type -1, so the changeover is tested too; it then
    // gets the message about the change below.
    if (l.type == -1 && !changing(l)) {
        msg_ok("生産機種が設定されていません。");
        return;
    }
    if (changing(l)) {
        msg_ok("生産機種変更中です。");
        return;
    }
    // The starting value is clamped into the entry range: a stored 5000 would be offered as 4000.
    const int v = inpnum(g_v.priority + 100, 0, ACPLANT_ORDER_MAX, std::clamp<int>(l.order, 0, ACPLANT_ORDER_MAX));
    // A negative result leaves the order alone, but 0 is a valid entry and halts production.
    if (v < 0 || !gm || v == l.order) return;
    l.order = int16_t(v);
    recalc();
    refresh();
}

void pick_plant(spr* cell)
{
    std::vector<bfsel_item> items;
    // Runs parallel to items. Plants without a base are left out, so a list row is not a plant
    // number: if side 1's plant 1 is skipped, row 1 stands for plant 2.
    std::vector<int> plants;
    for (int k = 0; k < acplant_count(g_v.side); ++k)
        if (base* b = get_bs(acplant_rec(g_v.side, k)->bs)) {
            items.push_back(bfsel_item{1, b});
            plants.push_back(k);
        }
    if (items.empty()) return;
    const int r = bfsel_modal(g_v.priority + 100, items.data(), int(items.size()), 5, int(cell->x),
                              int(cell->y + cell->h), int(cell->w));
    if (r < 0 || r >= int(plants.size()) || !gm) return;
    const int k = plants[size_t(r)];
    const int bs_no = acplant_rec(g_v.side, k)->bs;
    const base* b = get_bs(bs_no);
    // A plant at an enemy-held base is listed but cannot be shown; the window stays on the current
    // plant.
    if (aybs_isenemy(bs_no, g_v.side == 0 ? 0 : 1)) {
        char text[96];
        std::snprintf(text, sizeof text, "%sは%sが占領中！", b->name, army_str(b->army));
        msg_ok(text);
        return;
    }
    // From here cur() returns the new plant, so it is checked and then every cell is redrawn from
    // it.
    g_v.plant = k;
    check_plant();
    refresh();
}

int text_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char text[64];
        if (code >= 0x1000)
            head_cell(code, text, sizeof text);
        else
            line_cell(code & 0xFF, code >> 8, text, sizeof text);
        s->set_text(text);
        // The text is set in any case; alpha 0 just hides the material cells when supply_cols() is
        // false.
        s->set_color(255, 255, 255, mat_cell(code) && !supply_cols() ? 0 : 255);
        return 0;
    }
    if (event == SPR_LDOWN) {
        s->release_capture();
        return 0;
    }
    // Actions run on release, and only with the mouse still over the cell, so dragging away
    // cancels a click.
    if (event != SPR_LUP || !s->is_mouse_over()) return 0;
    if (code == HC_BASE) {
        pick_plant(s);
        return 0;
    }
    if (code >= 0x1000) return 0;
    const int row = code & 0xFF, col = code >> 8;
    acplant* p = cur();
    if (!p) return 0;
    // A click on any free row adds the line after the last used one, not at the row clicked.
    if (row >= shown_lines(p)) {
        if (col == 0) add_line();
        return 0;
    }
    if (!line_ok(g_v.side, p->line[row])) return 0;
    switch (col) {
    case 0: abolish(row); break;
    case 2:
    case 3:
        // The selection window may change or stop the line, so the cells are refreshed once it
        // returns, whatever its result.
        proacsel_open(g_v.priority + 100, row);
        refresh();
        break;
    case 4: add_capacity(row); break;
    case 6: set_order(row); break;
    default: break;
    }
    return 0;
}

int close_proc(spr* s, int event)
{
    const btn_faces f = btn_face_cells(KB_W, KB_H, KB_CLOSE);
    // Only sets the result. The loop in acplant_open() then ends and deletes the panel, so the
    // button is not destroyed inside its own callback.
    if (btn_push(s, event, f.cell) == 1) g_v.result = 1;
    return 0;
}

void add(float x, float y, float w, float h, int format, int user)
{
    // All text cells share text_proc(), which tells them apart by the user code. Callers pass
    // format 4 for words and 6 for numbers.
    g_rows.push_back(
        ctrl_rec{2, STR, 0, x, y, w, h, 255, 255, 255, 255, KEY, "", 3, format, nullptr, text_proc, user});
}

void build_rows()
{
    g_rows.clear();
    add(100, 12, 180, 24, 4, HC_BASE);
    add(380, 12, 150, 24, 4, HC_KIND);
    add(620, 12, 70, 24, 6, HC_TOTAL);
    add(780, 12, 70, 24, 6, HC_REST);
    add(940, 12, 70, 24, 6, HC_DEV);
    // Cells exist for all sixteen rows, used or not, so adding or removing a line needs a refresh
    // and no new controls. Row 3, column 6 gets code 0x0603.
    for (int r = 0; r < ACPLANT_ROWS; ++r)
        for (int c = 0; c < COLS; ++c)
            add(kColX[c], ROW_Y + ROW_H * float(r), kColW[c], ROW_H, c <= 3 ? 4 : 6, r | (c << 8));
    add(kColX[10], TOTAL_Y, kColW[10], ROW_H, 6, HC_IRON_LEFT);
    add(kColX[13], TOTAL_Y, kColW[13], ROW_H, 6, HC_ALU_LEFT);
    g_rows.push_back(ctrl_rec{3, IMG, 0, 904, 478, KB_W, KB_H, 255, 255, 255, 255, KEY, KB_BMP, 0, 0, nullptr,
                              close_proc, KB_CLOSE});
    g_rows.push_back(ctrl_rec{});
}

int first_plant(int side)
{
    // Picks the lowest-numbered plant at a friendly base. Plants with an invalid base are logged
    // and passed over, and -1 means none qualifies.
    for (int k = 0; k < acplant_count(side); ++k) {
        const acplant* p = acplant_rec(side, k);
        if (!get_bs(p->bs)) {
            LogPrintf("!acplant_open: plant %d base %d!\n", k, p->bs);
            continue;
        }
        if (aybs_isfriend(p->bs, side == 0 ? 0 : 1)) return k;
    }
    return -1;
}

}  // namespace

namespace {
turn_screen_hook g_turn_hook = nullptr;
}  // namespace

turn_screen_hook set_turn_screen_hook(turn_screen_hook hook)
{
    // The earlier hook is returned so that a caller can put it back afterwards.
    const turn_screen_hook old = g_turn_hook;
    g_turn_hook = hook;
    return old;
}
turn_screen_hook turn_screen_hook_now() { return g_turn_hook; }

acplant_view& acplant_state() { return g_v; }
panel* acplant_panel() { return g_pnl; }

// Any other side has no plants, which makes acplant_rec() return null for it.
int acplant_count(int side) { return side == 0 ? 2 : side == 1 ? 4 : 0; }

acplant* acplant_rec(int side, int plant)
{
    if (!gm || plant < 0 || plant >= acplant_count(side)) return nullptr;
    // Both sides share one array: side 0 uses records 0-1 and side 1 uses 2-5, so side 1's plant 3
    // is record 5.
    return &gm->ac_pnt[side == 0 ? plant : 2 + plant];
}

const char* acplant_maker_name(int side, int maker)
{
    if (side < 0 || side > 1 || maker < 0 || maker >= MAKER_N) return nullptr;
    // A number in range without a name gives an empty string: side 0's maker 12 is "", while 31 is
    // null on either side.
    return kMakers[side][maker] ? kMakers[side][maker] : "";
}

int acplant_change_turns(int side, int line_maker, int cur_type, int new_type)
{
    const actype* nt = get_actype(side, new_type);
    const actype* ct = cur_type == -1 ? nullptr : get_actype(side, cur_type);
    // The group is tested before the maker, so a type of the same group takes 5 turns whoever
    // makes it. A line with no type cannot match here and needs at least 10; an unknown new type
    // gives 15.
    if (ct && nt && ct->w28 == nt->w28) return 5;
    return nt && nt->maker == line_maker ? 10 : 15;
}

int acplant_open(int priority, int side)
{
    // An installed hook replaces the whole window, and its return value is passed on before any
    // check is made.
    if (g_turn_hook) return g_turn_hook("acplant_open", priority, side);
    if (!gm || (side != 0 && side != 1)) return -1;
    const int k = first_plant(side);
    if (k < 0) {
        if (side == 1)
            msg_ok("日本軍占領中！");
        else
            na_msg(42, "連合軍占領中！");
        return -1;
    }
    // Set before the controls are built, since the cells read the side and plant from it to draw
    // their first text.
    g_v = acplant_view{side, k, 0, priority};
    check_plant();
    const ScreenLayout& l = screen_layout();
    g_pnl = new panel(priority, l.inner_left + (l.inner_width - 1024) / 2, l.inner_top + (l.inner_height - 520) / 2, 1024,
                      520);
    g_pnl->set_bg("gra/main/acplant/mai_kousei.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_pnl->bg->set_rect(g_pnl->x, g_pnl->y, g_pnl->w, g_pnl->h);
    g_pnl->set_border(nullptr, nullptr, nullptr);
    build_rows();
    g_pnl->create_ctrls(g_rows.data(), nullptr, nullptr);
    int quit = 0;
    // The window is modal: messages are pumped here until close_proc() sets the result. A non-zero
    // return from the pump means quitting, which gives 0 instead of 1.
    while (g_v.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    panel_delete(&g_pnl);
    g_v = acplant_view{};
    return quit ? 0 : 1;
}

// ---- production-type selection

namespace {

// State of the type selection while it is open. Its callbacks are plain functions, so they share
// it through g_s, and it is reset on closing.
struct sel_state {
    int line = -1;
    // 0 keeps the window open, 2 is a choice made, 1 a line stopped, and -2 the close button,
    // which is reported to the caller as 0.
    int result = 0;
    // Index in types of the top visible row. The slider is given its address, so scrolling changes
    // it directly.
    int first = 0;
    int sel = -1;
    std::vector<int> types;
    panel* pnl = nullptr;
    SLIDER* slider = nullptr;
    std::vector<ctrl_rec> rows;
    int priority = 0;
};
sel_state g_s;
constexpr int SEL_ROWS = 17;
constexpr float SEL_ROW_Y = 56, SEL_ROW_H = 20;
constexpr float kSelX[5] = {16, 120, 300, 360, 420}, kSelW[5] = {104, 180, 60, 60, 60};

std::vector<int> candidate_types(const acplant* p, const acplant_line& l)
{
    std::vector<int> out;
    // The type shown for the line is not offered again; during a changeover that is the pending
    // type, so the old type can still be picked.
    const int skip = changing(l) ? l.next_type : l.type;
    for (const acplant_grp& g : p->grp)
        for (const auto& pr : g.pair) {
            const int t = pr[0];
            // 255 marks an unused pair, and only pairs whose second value is 1 are offered.
            if (t == 255 || pr[1] != 1 || t == skip) continue;
            if (!get_actype(g_v.side, t)) {
                LogPrintf("!proacsel_open: type %d!\n", t);
                continue;
            }
            // A type may stand in several groups; it is listed once, where it first appears.
            if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
        }
    return out;
}

// The type's data sheet: 1 OK, 2 cancelled.
int sheet_open(int type)
{
    const actype* t = get_actype(g_v.side, type);
    const acdd* d = get_acdd(g_v.side, type);
    // Static because the button callback captures nothing; it must return to 0 on each opening or
    // the window would end at once with the last answer.
    static int done;
    done = 0;
    const ScreenLayout& l = screen_layout();
    panel* pnl = new panel(g_s.priority + 100, l.inner_left + (l.inner_width - 800) / 2,
                           l.inner_top + (l.inner_height - 768) / 2, 800, 768);
    pnl->set_bg("gra/main/acplant/mai_kousei3.bmp", KEY, 255, nullptr, nullptr, nullptr);
    pnl->bg->set_rect(pnl->x, pnl->y, pnl->w, pnl->h);
    pnl->set_border(nullptr, nullptr, nullptr);
    // The control records point at these buffers, so they have to live as long as the panel does.
    static char cells[12][64];
    const int a_mk = t ? t->maker : -1;
    std::snprintf(cells[0], 64, "%s", t ? t->name : "");
    std::snprintf(cells[1], 64, "%s", d ? d->name : "");
    // The name is null for maker -1, and a null must not reach %s.
    std::snprintf(cells[2], 64, "%s", acplant_maker_name(g_v.side, a_mk) ? acplant_maker_name(g_v.side, a_mk) : "");
    std::snprintf(cells[3], 64, "%s", t && ackind_str(t->kind()) ? ackind_str(t->kind()) : "");
    std::snprintf(cells[4], 64, "%s", t && t->role() ? "爆撃機搭乗員" : "戦闘機搭乗員");
    std::snprintf(cells[5], 64, "%d", t ? t->work : 0);
    std::snprintf(cells[6], 64, "%d", t ? t->b25 : 0);
    std::snprintf(cells[7], 64, "%d", t ? t->b26 : 0);
    // The sheet has four range cells; those beyond the loadouts a type has, or with no type found,
    // show 0.
    for (int k = 0; k < 4; ++k)
        std::snprintf(cells[8 + k], 64, "%d", t && k < AC_LOADOUT_N ? int(t->load[k].range) : 0);
    std::vector<ctrl_rec> rows;
    for (int k = 0; k < 12; ++k)
        rows.push_back(ctrl_rec{2, STR, 0, 200, float(80 + 28 * k), 400, 24, 255, 255, 255, 255, KEY, cells[k], 3, 4,
                                nullptr, nullptr, k});
    static const spr_cb btn = [](spr* s, int event) {
        const int code = get_ctrl_rec(s)->user;
        const btn_faces f = btn_face_cells(KB_W, KB_H, code);
        if (btn_push(s, event, f.cell) == 1) done = code == KB_OK ? 1 : 2;
        return 0;
    };
    rows.push_back(ctrl_rec{3, IMG, 0, 560, 716, KB_W, KB_H, 255, 255, 255, 255, KEY, KB_BMP, 0, 0, nullptr, btn, KB_OK});
    rows.push_back(
        ctrl_rec{3, IMG, 0, 680, 716, KB_W, KB_H, 255, 255, 255, 255, KEY, KB_BMP, 0, 0, nullptr, btn, KB_CANCEL});
    rows.push_back(ctrl_rec{});
    pnl->create_ctrls(rows.data(), nullptr, nullptr);
    const int quit = panel_run_modal(&pnl, &done);
    // Quitting counts as a cancel, so choose() makes no change.
    return quit ? 2 : done;
}

void choose(int type)
{
    acplant* p = cur();
    acplant_line& l = p->line[g_s.line];
    const int side = g_v.side;
    const int cur_type = l.type;
    // Counted from the type built now, not from a pending one: picking another type during a
    // changeover replaces it and starts a new count.
    const int turns = acplant_change_turns(side, l.dev_idx, cur_type, type);
    // Cancelling the sheet or declining the question below returns with g_s.result still 0, so the
    // list stays open for another pick.
    if (sheet_open(type) != 1 || !gm) return;
    const actype* nt = get_actype(side, type);
    const actype* ct = cur_type == -1 ? nullptr : get_actype(side, cur_type);
    char text[200];
    if (!ct)
        std::snprintf(text, sizeof text, "%s を生産します。生産開始は %d ターン後です。よろしいですか？", nt->name, turns);
    else
        std::snprintf(text, sizeof text, "%s から %s への変更には %d ターン掛かります。実行しますか？", ct->name, nt->name,
                      turns);
    if (msg_yesno(nullptr, text, nullptr, 0) != 0 || !gm) return;
    // Only the pending type and the turns are stored; l.type keeps the old type.
    l.next_type = int8_t(type);
    l.change = int16_t(turns);
    std::memset(l.name, 0, sizeof l.name);
    // The field was zeroed and one byte less than its size is copied, so a long name is cut but
    // still ends in a zero.
    std::strncpy(l.name, nt->name, sizeof l.name - 1);
    recalc();
    g_s.result = 2;
}

void stop_line()
{
    acplant_line& l = cur()->line[g_s.line];
    // With no order and no changeover there is nothing to stop, so the click is ignored and the
    // list stays open.
    if (l.order <= 0 && !changing(l)) return;
    char text[160];
    // Integer division drops the remainder: a capacity of 130 gives 6 points.
    std::snprintf(text, sizeof text, "生産停止します。（開発ボーナスは %d ポイント）\nよろしいですか？", l.out / 20);
    if (msg_yesno(nullptr, text, "確認", 0) != 0 || !gm) return;
    // Clears the type, any changeover and the order. The line keeps its maker and its out value.
    l.type = -1;
    l.next_type = -1;
    l.order = 0;
    l.change = 0;
    recalc();
    g_s.result = 1;
}

int sel_row_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const int row = code & 0xFF, col = code >> 8;
    // Cells stay in place and the list scrolls under them: with first at 5, row 3 shows item 8.
    const int item = g_s.first + row;
    switch (event) {
    case SPR_CREATE:
        // One cell owns the slider: it creates it, passes events on to it and deletes it. Other
        // cells must not, or there would be several sliders.
        if (row == 0 && col == 0)
            g_s.slider = SLIDER::SLIDER_int(g_s.pnl, &g_s.first, SEL_ROWS, int(g_s.types.size()), int(SEL_ROWS * SEL_ROW_H),
                                            s, -480, 480, 0);
        [[fallthrough]];
    case SPR_REFRESH: {
        char text[64] = "";
        // Rows past the end of the list get an empty text, which also clears what they showed
        // before scrolling.
        if (item < int(g_s.types.size())) {
            const actype* t = get_actype(g_v.side, g_s.types[size_t(item)]);
            switch (col) {
            case 0: std::snprintf(text, sizeof text, "%s", ackind_str(t->kind()) ? ackind_str(t->kind()) : ""); break;
            case 1: std::snprintf(text, sizeof text, "%s", t->name); break;
            case 2: std::snprintf(text, sizeof text, "%d", t->b25); break;
            case 3: std::snprintf(text, sizeof text, "%d", t->b26); break;
            default: std::snprintf(text, sizeof text, "%d", t->work); break;
            }
        }
        s->set_text(text);
        break;
    }
    case SPR_DESTROY:
        if (row == 0 && col == 0) slider_delete(&g_s.slider);
        // Returns at once, because the slider is gone and must not receive this event below.
        return 0;
    case SPR_LDOWN: s->release_capture(); break;
    case SPR_WHEEL:
        if (g_s.slider) g_s.slider->move_by(g_s.slider->wheel_px(g_spr_input.wheel));
        return 0;
    case SPR_LUP:
        if (s->is_mouse_over() && item < int(g_s.types.size())) {
            g_s.sel = item;
            choose(g_s.types[size_t(item)]);
        }
        return 0;
    default: break;
    }
    if (row == 0 && col == 0 && g_s.slider) g_s.slider->ctrl_proc(s, event);
    return 0;
}

int sel_btn_proc(spr* s, int event)
{
    const int code = get_ctrl_rec(s)->user;
    const btn_faces f = btn_face_cells(KB_W, KB_H, code);
    if (btn_push(s, event, f.cell) != 1) return 0;
    if (code == KB_STOP)
        stop_line();
    else
        g_s.result = -2;
    return 0;
}

}  // namespace

panel* proacsel_panel() { return g_s.pnl; }

int proacsel_open(int priority, int line)
{
    acplant* p = cur();
    // The line must be one the window shows and pass line_ok(), since the code below looks up its
    // types without further checks.
    if (!p || line < 0 || line >= shown_lines(p) || !line_ok(g_v.side, p->line[line])) {
        LogPrintf("!proacsel_open: line %d!\n", line);
        return -1;
    }
    sel_state s;
    s.line = line;
    s.priority = priority;
    s.types = candidate_types(p, p->line[line]);
    if (s.types.empty()) {
        msg_ok("開発の終了している機種はありません。");
        return -1;
    }
    // Moved into g_s only once there is something to choose, so a refusal leaves g_s untouched. It
    // has to happen before the controls are created, because they read g_s.
    g_s = std::move(s);
    const ScreenLayout& l = screen_layout();
    g_s.pnl = new panel(priority, l.inner_left + (l.inner_width - 512) / 2, l.inner_top + (l.inner_height - 472) / 2,
                        512, 472);
    g_s.pnl->set_bg("gra/main/acplant/mai_kousei2.bmp", KEY, 255, nullptr, nullptr, nullptr);
    g_s.pnl->bg->set_rect(g_s.pnl->x, g_s.pnl->y, g_s.pnl->w, g_s.pnl->h);
    g_s.pnl->set_border(nullptr, nullptr, nullptr);
    for (int r = 0; r < SEL_ROWS; ++r)
        for (int c = 0; c < 5; ++c)
            g_s.rows.push_back(ctrl_rec{2, STR, 0, kSelX[c], SEL_ROW_Y + SEL_ROW_H * float(r), kSelW[c], SEL_ROW_H, 255,
                                        255, 255, 255, KEY, "", 3, c < 2 ? 4 : 6, nullptr, sel_row_proc, r | (c << 8)});
    g_s.rows.push_back(ctrl_rec{3, IMG, 0, 272, 428, KB_W, KB_H, 255, 255, 255, 255, KEY, KB_BMP, 0, 0, nullptr,
                                sel_btn_proc, KB_STOP});
    g_s.rows.push_back(ctrl_rec{3, IMG, 0, 392, 428, KB_W, KB_H, 255, 255, 255, 255, KEY, KB_BMP, 0, 0, nullptr,
                                sel_btn_proc, KB_CLOSE});
    g_s.rows.push_back(ctrl_rec{});
    g_s.pnl->create_ctrls(g_s.rows.data(), nullptr, nullptr);
    int quit = 0;
    while (g_s.result == 0)
        if (pump_msg_once()) {
            quit = 1;
            break;
        }
    // Deleted before g_s is reset, as the owning cell still needs g_s.slider to delete the slider
    // when it is destroyed.
    panel_delete(&g_s.pnl);
    const int r = quit ? 0 : g_s.result == -2 ? 0 : g_s.result;
    g_s = sel_state{};
    return r;
}
