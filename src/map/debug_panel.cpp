/*
 * Builds a draggable developer panel from a table of controls, each with a callback that reacts to
 * sprite events. A callback sets its look on create and refresh, changes a shared switch on a
 * click, and usually broadcasts a refresh so that the other controls show the new state. The live
 * panel, its popup, dialog, slider and weather box hang on one state record, which opening fills
 * and closing empties. Two text dumps, of the fleet orders and of the offshore routes, can be
 * started from the panel or called directly.
 */
#include "map/debug_panel.h"

#include <cstdio>
#include <cstring>

#include "ai/think_route.h"
#include "battle/battle_exec.h"
#include "data/accessors.h"
#include "data/geom.h"
#include "data/map_line_check.h"
#include "data/run_state.h"
#include "data/unit_arrays.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "engine/sound.h"
#include "gmdata.h"
#include "map/map_tiles.h"
#include "map/map_view.h"
#include "turn/game.h"
#include "ui/inpstr.h"
#include "ui/msgbox.h"
#include "ui/numpad.h"
#include "ui/panel.h"
#include "ui/popup.h"
#include "ui/slider.h"

// Offsets from the view's right and bottom edges to the panel's top left corner. With a panel 256
// wide, -270 leaves a gap of 14 at the edge.
int debug_panel_x = -270, debug_panel_y = -270;
int debug_skip_mode = 0;
int think_skip = 0;
int debug_ship_factor = 1;
float debug_scale_x = 16, debug_scale_y = 16;
void (*debug_device_reset)(int force) = nullptr;

namespace {

constexpr int kLeft = 0x24;

// The pointers belong to the open panel and are released when it closes. The plain values, such as
// the list position, the last pulldown choice and the typed text, stay and show again at the next
// opening.
struct dp_state {
    panel* pnl = nullptr;
    popup* pull = nullptr;
    int pull_last = -1;
    int32_t list_first = 0;
    SLIDER* slider = nullptr;
    spr* scale_img = nullptr;
    dlg_frame* dlg = nullptr;
    spr* weather_box = nullptr;
    int dlg_result = 0;
    int dlg_count = 0;
    char text[17] = "文字列";
    char key_echo[32] = "";
    char mouse_echo[32] = "";
};
dp_state g_dp;

void set_rgb(spr* s, int r, int g, int b) { s->set_color(r, g, b, 255); }

// The mouse must still be over the sprite when the event comes, so a button let go elsewhere does
// nothing.
bool pressed_here(spr* s, int event, int which) { return event == which && s->is_mouse_over(); }

// The name of a record field that may lack its terminator.
std::string field_name(const char* p, size_t n)
{
    // Stops at the first zero byte or after n bytes, so a name that fills its whole field is never
    // read past its end.
    size_t k = 0;
    while (k < n && p[k]) ++k;
    return std::string(p, k);
}

std::string base_name(int bs)
{
    if (!gm || bs < 0 || bs >= BS_N) return "";
    const char* n = gm->bs[bs].get_name();
    return n ? field_name(n, 21) : "";
}

const char* mode_name(int m, char* buf, size_t n)
{
    // The caller's buffer is used only for a mode outside 0 to 4. The result may point into it, so
    // the buffer must live as long as the text is used.
    static const char* const names[5] = {"拡大", "広域", "３Ｄ", "3D広", "倍拡"};
    if (m >= 0 && m < 5) return names[m];
    std::snprintf(buf, n, "Mode%d", m);
    return buf;
}

void store_offset()
{
    // The reverse of the sum in debug_panel_open: a panel at x 754 in a view whose right edge is
    // 1024 stores -270. The game record gets the same numbers when there is one.
    if (!g_dp.pnl) return;
    const map_rect v = map_view_rect();
    debug_panel_x = int(g_dp.pnl->x - v.r);
    debug_panel_y = int(g_dp.pnl->y - v.b);
    if (gm) {
        gm->h.dev_x = debug_panel_x;
        gm->h.dev_y = debug_panel_y;
    }
}

int frame_proc(spr* s, int event)
{
    // Closing clears the panel pointer before the delete, so an event that arrives during the
    // teardown ends here. Otherwise the drag runs first, because the offset has to be taken from
    // the moved position.
    if (!g_dp.pnl) return 0;
    const int r = g_dp.pnl->drag(s, event);
    if (event == SPR_MOVE || event == SPR_LUP) store_offset();
    return r;
}

int user_of(spr* s) { return get_ctrl_rec(s)->user; }

void refresh_all()
{
    if (g_dp.pnl) g_dp.pnl->broadcast(SPR_REFRESH);
}

// ---- controls

int rect_proc(spr* s, int event)
{
    // Passing -1 is used here to read the current outline setting; 0 or 1 sets it. The text below
    // is built after the switch, so it shows the new state within the same press.
    if (pressed_here(s, event, SPR_LDOWN)) spr::set_outline(spr::set_outline(-1) ? 0 : 1);
    if (event == SPR_CREATE || event == SPR_REFRESH || event == SPR_LDOWN) {
        char t[32];
        std::snprintf(t, sizeof t, "rectdisp %d", spr::set_outline(-1));
        s->set_text(t);
    }
    return 0;
}

int guide_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LUP)) {
        // Both flags take one value worked out from the developer mode, so they agree after a
        // click even if they differed before. The refresh goes to every sprite, not just this
        // panel, since the flags matter outside it too.
        g_developer_mode = g_debug_outline = g_developer_mode ? 0 : 1;
        spr::broadcast(SPR_REFRESH);
        map_redraw();
        return 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        if (g_developer_mode) set_rgb(s, 255, 0, 255);
        else set_rgb(s, 255, 255, 255);
    }
    return 0;
}

int check_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LUP)) offshore_check();
    return 0;
}

int mode_proc(spr* s, int event)
{
    // Ticks keep the label right when the display mode is changed from somewhere other than this
    // button.
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_TICK);
    if (pressed_here(s, event, SPR_LUP) && gm) {
        // Steps through 0 to 4 and wraps: 3 becomes 4, 4 becomes 0. A negative mode also restarts
        // at 0.
        map_set_disp_mode(gm->h.map_disp_mode >= 4 || gm->h.map_disp_mode < 0 ? 0 : gm->h.map_disp_mode + 1);
        map_redraw();
    }
    if (event == SPR_CREATE || event == SPR_REFRESH || event == SPR_TICK || event == SPR_LUP) {
        char buf[16];
        s->set_text(mode_name(gm ? gm->h.map_disp_mode : 0, buf, sizeof buf));
    }
    return 0;
}

int skip_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LUP)) {
        // Cycles 0, 1, 2, 3 and back to 0. It goes through the setter because the battle and
        // planning flags must follow the mode.
        debug_set_skip_mode((debug_skip_mode + 1) % 4);
        refresh_all();
        return 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        static const char* const names[4] = {"省略なし", "戦闘省略", "思考省略", "思考戦闘"};
        static const uint8_t rgb[4][3] = {{128, 128, 128}, {0, 255, 0}, {255, 0, 0}, {255, 255, 0}};
        // The mode is a global that other code can write, so the mask keeps the index inside the
        // two four-entry tables.
        const int m = debug_skip_mode & 3;
        s->set_text(names[m]);
        set_rgb(s, rgb[m][0], rgb[m][1], rgb[m][2]);
    }
    return 0;
}

// A switch shown green when on.
int switch_show(spr* s, int event, int on)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        if (on) set_rgb(s, 0, 255, 0);
        else set_rgb(s, 255, 255, 255);
    }
    return 0;
}

// While the weather is edited a translucent green box covers the view; clicks pass through it.
void weather_box_show()
{
    // The old box goes first, so calling this again never leaves two boxes, and calling it with
    // the flag off simply removes the box.
    spr_delete(&g_dp.weather_box);
    if (!weather_edit_flag) return;
    const map_rect v = map_view_rect();
    g_dp.weather_box = spr::spr_shape(9, BOX, 1, v.l, v.t, v.w, v.h, 0, -1);
    g_dp.weather_box->set_color(0, 255, 0, 127);
    g_dp.weather_box->set_flags(g_dp.weather_box->flags | SPR_F_NOHIT | SPR_F_NOHOVER);
}

int weather_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LUP)) {
        weather_edit_flag = !weather_edit_flag;
        // The flag is flipped before this call because the box is shown or removed according to
        // its new value.
        weather_box_show();
        map_redraw();
        refresh_all();
        return 0;
    }
    return switch_show(s, event, weather_edit_flag);
}

int land_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LUP)) {
        map_landmap_overlay = !map_landmap_overlay;
        map_redraw();
        refresh_all();
        return 0;
    }
    return switch_show(s, event, map_landmap_overlay);
}

int pull_row_proc(spr* s, int event)
{
    // The popup that owns the row travels in the sprite's user pointer. While it is null the row
    // only draws its label and reports 0.
    auto* p = static_cast<popup*>(s->get_user2());
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        const int k = get_ctrl_rec(s)->user;
        char t[24];
        if (k < 3) std::snprintf(t, sizeof t, "* item%d *", k);
        else std::snprintf(t, sizeof t, "Cancel");
        s->set_text(t);
    }
    return p ? p->row_proc(s, event, nullptr) : 0;
}

// The last field is the row's index, which picks the label: 0 to 2 are items, 3 is Cancel. Rows
// are 28 apart, so the last one ends at 116 inside the popup's height of 128. The zero record ends
// the table.
ctrl_rec g_pull_rows[] = {
    {1, STR, 0, 8, 8, 112, 24, 255, 255, 255, 255, 0, "", 3, 5, nullptr, pull_row_proc, 0},
    {1, STR, 0, 8, 36, 112, 24, 255, 255, 255, 255, 0, "", 3, 5, nullptr, pull_row_proc, 1},
    {1, STR, 0, 8, 64, 112, 24, 255, 255, 255, 255, 0, "", 3, 5, nullptr, pull_row_proc, 2},
    {1, STR, 0, 8, 92, 112, 24, 255, 255, 255, 255, 0, "", 3, 5, nullptr, pull_row_proc, 3},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
};

int pull_proc(spr* s, int event)
{
    // A second click while the popup is up is ignored; otherwise the pointer to the first would be
    // lost.
    if (pressed_here(s, event, SPR_LUP) && !g_dp.pull) {
        g_dp.pull = new popup(s->priority + 10, int(s->x), int(s->y + s->h), 128, 128, g_pull_rows, s, -1, nullptr);
        g_dp.pull->set_frame(0, 0, 64, 200);
        return 0;
    }
    // A nonzero result means the popup has finished. Only result 1 with the cursor on rows 0 to 2
    // is kept, so Cancel leaves the last choice as it was. The shared pointer is cleared before
    // the delete, so a callback that runs meanwhile finds no popup.
    if (event == SPR_REFRESH && g_dp.pull && g_dp.pull->result != 0) {
        if (g_dp.pull->result == 1 && g_dp.pull->cursor >= 0 && g_dp.pull->cursor < 3) g_dp.pull_last = g_dp.pull->cursor;
        popup* p = g_dp.pull;
        g_dp.pull = nullptr;
        delete p;
    }
    // If the control goes away while the popup is still up, the popup goes with it and no choice
    // is recorded.
    if (event == SPR_DESTROY && g_dp.pull) {
        popup* p = g_dp.pull;
        g_dp.pull = nullptr;
        delete p;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[24];
        std::snprintf(t, sizeof t, "Pulldown%d", g_dp.pull_last);
        s->set_text(t);
    }
    return 0;
}

constexpr int kListItems = 6, kListRows = 4;

int list_proc(spr* s, int event)
{
    // The row's place on screen plus the scroll position gives the item: scrolled to 2, row 3
    // shows item 5, the last of six.
    const int item = g_dp.list_first + (user_of(s) & 0xFF);
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[24];
        if (item == 0) std::snprintf(t, sizeof t, "造船x%d", debug_ship_factor);
        else if (item == 1) std::snprintf(t, sizeof t, "命令ﾁｪｷ");
        else std::snprintf(t, sizeof t, "list%d", item);
        s->set_text(t);
    }
    const int chosen = list_row_proc(s, event, nullptr, g_dp.list_first, kListItems, kListRows, -1, 0, nullptr);
    // The result is compared with the item numbers used for the labels: 0 asks for the ship
    // factor, 1 writes the fleet order dump, and other values do nothing.
    if (chosen == 0) {
        const int v = inpnum(s->priority + 10, 0, 999, debug_ship_factor);
        // A negative answer from the number pad leaves the factor alone, while 0 is accepted as a
        // value.
        if (v >= 0) debug_ship_factor = v;
        refresh_all();
    } else if (chosen == 1) {
        think_flag_dump();
    }
    return 0;
}

int slider_proc(spr* s, int event)
{
    if (event == SPR_CREATE) {
        // The slider needs the sprite of its own control, so it is made here on create, after any
        // earlier one is removed. It gets the address of the list position that the rows read,
        // which ties scrolling to the labels.
        slider_delete(&g_dp.slider);
        g_dp.slider = SLIDER::SLIDER_int(g_dp.pnl, &g_dp.list_first, kListRows, kListItems, int(s->h), s, -60, 0, 0);
    }
    if (g_dp.slider) g_dp.slider->ctrl_proc(s, event);
    if (event == SPR_DESTROY) slider_delete(&g_dp.slider);
    return 0;
}

int sound_proc(spr* s, int event)
{
    if (event == SPR_CREATE) s->set_srcrect(0, 0, 16, 16);
    if (pressed_here(s, event, SPR_LDOWN)) sound_play(1, "voice/T1_71.wav", 0);
    return 0;
}

int scale_x_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LDOWN)) {
        // The number pad opens on the press, before the button is let go, so this control gives up
        // the mouse capture first.
        s->release_capture();
        const int v = inpnum(s->priority + 10, 0, 987654, int(debug_scale_x));
        if (v >= 0) debug_scale_x = float(v);
        refresh_all();
        return 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[24];
        std::snprintf(t, sizeof t, "%g", double(debug_scale_x));
        s->set_text(t);
    }
    return 0;
}

int scale_y_proc(spr* s, int event)
{
    // Left lowers and right raises the height by 1, with no lower limit. From 16, seventeen left
    // clicks give -1, which the label shows as it is while scale_proc draws a height of 0.
    if (pressed_here(s, event, SPR_LDOWN)) debug_scale_y -= 1;
    if (pressed_here(s, event, SPR_RDOWN)) debug_scale_y += 1;
    if (event == SPR_CREATE || event == SPR_REFRESH || event == SPR_LDOWN || event == SPR_RDOWN) {
        char t[24];
        std::snprintf(t, sizeof t, "%g", double(debug_scale_y));
        s->set_text(t);
    }
    return 0;
}

int scale_proc(spr* s, int event)
{
    if (event == SPR_CREATE) {
        // The marker takes no clicks and resizes itself on ticks, so it follows the two scale
        // values without being told of a change.
        s->set_flags(s->flags | SPR_F_TICK | SPR_F_NOHIT);
        s->set_srcrect(80, 0, 16, 16);
    }
    if (event == SPR_CREATE || event == SPR_TICK || event == SPR_REFRESH) {
        // Negative scales are cut to 0 for drawing only; the stored values keep their sign.
        s->set_rect(s->x, s->y, debug_scale_x < 0 ? 0 : debug_scale_x, debug_scale_y < 0 ? 0 : debug_scale_y);
    }
    return 0;
}

int key_proc(spr* s, int event)
{
    // Cutting both values to 16 bits keeps each at four hex digits, so the echo has a fixed width.
    const unsigned k = unsigned(g_spr_input.key & 0xFFFF), d = unsigned(g_spr_input.key_data & 0xFFFF);
    if (event == SPR_KEYDOWN) {
        LogPrintf("Keydown: %04x %04x\n", k, d);
        std::snprintf(g_dp.key_echo, sizeof g_dp.key_echo, "Key:%04x %04x", k, d);
    } else if (event == SPR_KEYUP) {
        LogPrintf("Keyup:   %04x %04x\n", k, d);
        // Releasing a key empties the echo, so the text stands only while a key is held.
        g_dp.key_echo[0] = 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH || event == SPR_KEYDOWN || event == SPR_KEYUP) s->set_text(g_dp.key_echo);
    return 0;
}

int text_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LUP)) {
        char buf[17] = {};
        // Editing works on a copy, so a cancelled entry leaves the text alone. At most 16 bytes
        // are copied, and the 17th stays zero as the terminator.
        std::memcpy(buf, g_dp.text, sizeof buf - 1);
        if (inpstr_dlg(s->priority + 10, buf, 17) == 1) {
            std::snprintf(g_dp.text, sizeof g_dp.text, "%s", buf);
            LogPrintf("!inpstr: [%s]\n", g_dp.text);
        }
        refresh_all();
        return 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) s->set_text(g_dp.text);
    return 0;
}

int seed_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LUP)) {
        seed_reuse = !seed_reuse;
        refresh_all();
        return 0;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        if (seed_reuse) set_rgb(s, 0, 255, 0);
        else set_rgb(s, 128, 0, 0);
    }
    return 0;
}

int mouse_proc(spr* s, int event)
{
    // Move events are asked for explicitly. The echo below does not test whether the mouse is over
    // the control, so it shows each mouse event that reaches this callback.
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_MOVE);
    if (event == SPR_LDOWN || event == SPR_LUP || event == SPR_RDOWN || event == SPR_RUP || event == SPR_MOVE) {
        std::snprintf(g_dp.mouse_echo, sizeof g_dp.mouse_echo, "MK %d %d %x", g_spr_input.mouse_x, g_spr_input.mouse_y,
                      unsigned(g_spr_input.buttons));
        s->set_text(g_dp.mouse_echo);
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) s->set_text(g_dp.mouse_echo);
    return 0;
}

int coord_proc(spr* s, int event)
{
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_TICK);
    if (pressed_here(s, event, SPR_LUP)) {
        map_center_cross = !map_center_cross;
        // The steps build on one another: the margin is set, the screen layout is worked out
        // again, the map sprites are released and restored, and only then is the map redrawn. The
        // device reset comes last and is skipped when no handler is set.
        set_screen_margin(map_center_cross ? 10 : 0);
        calc_screen_layout();
        map_spr_release();
        map_spr_restore();
        map_redraw();
        if (debug_device_reset) debug_device_reset(1);
    }
    if (event == SPR_CREATE || event == SPR_REFRESH || event == SPR_TICK || event == SPR_LUP) {
        char t[64];
        std::snprintf(t, sizeof t, "mapx %g mapy %g", double(g_map.cx), double(g_map.cy));
        s->set_text(t);
        if (map_center_cross) set_rgb(s, 255, 0, 0);
        else set_rgb(s, 255, 255, 255);
    }
    return 0;
}

int dlg_content(spr* s, int event)
{
    // Ticks and refreshes both read "UPDATE". Each handled event adds one to the count, so the
    // number runs on by itself while the dialog is open, and dialog_proc shows it afterwards.
    const char* what = event == SPR_CREATE ? "MAKE" : event == SPR_LDOWN ? "LDOWN" : event == SPR_LUP ? "LUP" : "UPDATE";
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_TICK);
    if (event == SPR_CREATE || event == SPR_LDOWN || event == SPR_LUP || event == SPR_TICK || event == SPR_REFRESH) {
        ++g_dp.dlg_count;
        char t[48];
        std::snprintf(t, sizeof t, "%s %d", what, g_dp.dlg_count);
        s->set_text(t);
    }
    return 0;
}

int dialog_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LUP) && !g_dp.dlg) {
        g_dp.dlg = dlg_frame::dlg_style(s->priority + 10, s, 1, dlg_content, 1, 0);
        return 0;
    }
    // On refresh the dialog is collected only once it has a result; on destroy it is removed in
    // any case, and an unfinished one stores the result it has, 0.
    if ((event == SPR_REFRESH || event == SPR_DESTROY) && g_dp.dlg && (g_dp.dlg->result != 0 || event == SPR_DESTROY)) {
        g_dp.dlg_result = g_dp.dlg->result;
        dlg_frame* d = g_dp.dlg;
        g_dp.dlg = nullptr;
        delete d;
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        char t[32];
        std::snprintf(t, sizeof t, "time %d %d", g_dp.dlg_result, g_dp.dlg_count);
        s->set_text(t);
    }
    return 0;
}

int close_proc(spr* s, int event)
{
    if (pressed_here(s, event, SPR_LDOWN)) {
        // The record is cleared so that it agrees with the closed panel. The close deletes the
        // panel this control belongs to, so nothing may use s afterwards.
        if (gm) gm->h.dev_panel = 0;
        debug_panel_close();
    }
    return 0;
}

constexpr uint8_t W = 255;

// The order must match the debug_ctrl enum, since the place and text lookups index this table with
// it. The callbacks do not use the position: the list rows carry their own numbers 0 to 3 in the
// last field. The extra entry is the zero record that ends the table.
ctrl_rec g_rows[DP_N + 1] = {
    {2, STR, 0, 10, 20, 80, 16, W, W, 0, W, 0, "", 2, kLeft, nullptr, rect_proc, DP_RECT},
    {2, STR, 0, 174, 20, 80, 16, W, W, W, W, 0, "guidebox", 2, kLeft, nullptr, guide_proc, DP_GUIDE},
    {2, STR, 0, 100, 20, 72, 32, W, W, W, W, 0, "[開発]", 2, kLeft, nullptr, check_proc, DP_CHECK},
    {2, STR, 0, 10, 40, 80, 24, W, W, W, W, 0, "", 2, kLeft, nullptr, mode_proc, DP_MODE},
    {2, STR, 0, 10, 64, 80, 24, W, W, W, W, 0, "", 2, kLeft, nullptr, skip_proc, DP_SKIP},
    {2, STR, 0, 10, 88, 80, 24, W, W, W, W, 0, "[天候編集]", 2, kLeft, nullptr, weather_proc, DP_WEATHER},
    {2, STR, 0, 100, 64, 80, 24, W, W, W, W, 0, "", 2, kLeft, nullptr, pull_proc, DP_PULL},
    {2, STR, 0, 100, 88, 80, 24, W, W, W, W, 0, "Landmap", 2, kLeft, nullptr, land_proc, DP_LAND},
    {2, STR, 0, 180, 40, 60, 32, W, W, W, W, 0, "", 2, kLeft, nullptr, list_proc, 0},
    {2, STR, 0, 180, 72, 60, 32, W, W, W, W, 0, "", 2, kLeft, nullptr, list_proc, 1},
    {2, STR, 0, 180, 104, 60, 32, W, W, W, W, 0, "", 2, kLeft, nullptr, list_proc, 2},
    {2, STR, 0, 180, 136, 60, 32, W, W, W, W, 0, "", 2, kLeft, nullptr, list_proc, 3},
    {3, STR, 0, 240, 40, 16, 128, 0, 0, 0, 0, 0, "", 2, 0, nullptr, slider_proc, 0},
    {2, IMG, 0, 0, 116, 16, 16, W, W, W, W, 0xFFFF00FFu, "gra/main/Marker.bmp", 0, 0, nullptr, sound_proc, DP_SOUND},
    {2, STR, 0, 96, 116, 32, 16, W, W, W, W, 0, "", 2, kLeft, nullptr, scale_x_proc, DP_SCALE_X},
    {2, STR, 0, 128, 116, 32, 16, W, W, W, W, 0, "", 2, kLeft, nullptr, scale_y_proc, DP_SCALE_Y},
    {2, IMG, 0, 96, 132, 16, 16, W, W, W, W, 0xFFFF00FFu, "gra/main/Marker.bmp", 0, 0, nullptr, scale_proc, DP_SCALE},
    {2, STR, 0, 0, 160, 64, 16, W, W, W, W, 0, "", 2, kLeft, nullptr, key_proc, DP_KEY},
    {2, STR, 0, 0, 176, 150, 16, W, W, W, W, 0, "", 4, kLeft, nullptr, text_proc, DP_TEXT},
    {2, STR, 0, 80, 160, 80, 16, W, W, W, W, 0, "[keeprand]", 2, kLeft, nullptr, seed_proc, DP_SEED},
    {2, STR, 0, 154, 176, 100, 16, W, W, W, W, 0, "", 2, kLeft, nullptr, mouse_proc, DP_MOUSE},
    {2, STR, 0, 0, 200, 256, 16, W, W, W, W, 0, "", 2, kLeft, nullptr, coord_proc, DP_COORD},
    {2, STR, 0, 0, 220, 256, 16, W, 0, 0, W, 0, "", 2, kLeft, nullptr, dialog_proc, DP_DIALOG},
    {2, STR, 0, 100, 240, 156, 16, W, W, 0, W, 0, "Press M to open/close", 2, kLeft, nullptr, close_proc, DP_CLOSE},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
};

}  // namespace

void debug_set_skip_mode(int mode)
{
    // Only the low two bits count. Mode 2 gives battle skip 0 and planning skip 1, mode 3 sets
    // both, and 5 acts as 1.
    debug_skip_mode = mode & 3;
    btl_skip = debug_skip_mode & 1;
    think_skip = debug_skip_mode >> 1 & 1;
}

int debug_panel_toggle()
{
    if (g_dp.pnl) {
        // The record is written here and not in debug_panel_close, so a close from other code
        // leaves the stored state as it was.
        if (gm) gm->h.dev_panel = 0;
        debug_panel_close();
    } else {
        if (gm) gm->h.dev_panel = 1;
        debug_panel_open();
    }
    return 0;
}

void debug_panel_open()
{
    if (g_dp.pnl) return;
    const map_rect v = map_view_rect();
    // The pointer must be set before the controls are created, because slider_proc reads it during
    // its create event.
    g_dp.pnl = new panel(DEBUG_PANEL_PRIORITY, int(v.r) + debug_panel_x, int(v.b) + debug_panel_y, DEBUG_PANEL_W,
                         DEBUG_PANEL_H);
    g_dp.pnl->set_frame(0, 0, 255, 128, frame_proc, g_dp.pnl, nullptr);
    g_dp.pnl->create_ctrls(g_rows, nullptr, nullptr);
    // Closing removes the weather box but leaves the edit flag on, so a reopened panel has to put
    // the box back.
    weather_box_show();
}

void debug_panel_close()
{
    if (!g_dp.pnl) return;
    // The shared pointer is cleared before anything is deleted. Callbacks that run during the
    // teardown then see no panel and neither store an offset nor broadcast to it.
    panel* p = g_dp.pnl;
    g_dp.pnl = nullptr;
    // The popup and the dialog were opened from controls of this panel, so they are deleted before
    // it.
    if (g_dp.pull) {
        delete g_dp.pull;
        g_dp.pull = nullptr;
    }
    if (g_dp.dlg) {
        delete g_dp.dlg;
        g_dp.dlg = nullptr;
    }
    delete p;
    // slider_proc also removes the slider when its control is destroyed. Both use the same
    // pointer, and this call covers a slider that is still there after the panel is gone.
    slider_delete(&g_dp.slider);
    spr_delete(&g_dp.weather_box);
}

panel* debug_panel() { return g_dp.pnl; }

dp_place debug_ctrl_place(int ctrl)
{
    // Read from the table, so it works with the panel closed. The position is relative to the
    // panel, and an unknown control gives an empty place.
    if (ctrl < 0 || ctrl >= DP_N) return {0, 0, 0, 0};
    const ctrl_rec& r = g_rows[ctrl];
    return {int(r.x), int(r.y), int(r.w), int(r.h)};
}

std::string debug_ctrl_text(int ctrl)
{
    // The panel test comes first, because the sprite stored in a row has meaning only while the
    // panel exists.
    if (!g_dp.pnl || ctrl < 0 || ctrl >= DP_N || !g_rows[ctrl].sprite) return "";
    const char* t = g_rows[ctrl].sprite->get_text();
    return t ? t : "";
}

std::string think_flag_dump()
{
    std::string out;
    for (int i = 0; i < THINK_FLG_N; ++i) {
        // Each line pairs the records of both sides at the same index; the action and its value
        // are looked up once by that index.
        const tf& a = tf_data[0][i];
        const tf& b = tf_data[1][i];
        const unsigned act = GetTfThinkFlagAction(i), val = GetTfThinkFlagVal1(i);
        // For these actions the value is a base number. It is held unsigned, so a negative one
        // becomes huge, fails the range test below and is printed as a plain number.
        const bool names_base = act == TA_AIRATK || act == TA_OVLOAD || act == TA_WPACK || act == TA_RETBS ||
                                act == TA_OVLOAD_2 || act == TA_AIRATK_2 || act == TA_OVLOAD_3;
        char line[256];
        // A value that is not a base number stays a number.
        if (names_base && val < unsigned(BS_N))
            std::snprintf(line, sizeof line, "%s(%d)/%s(%d) : %s[%s]\n", field_name(a.name, sizeof a.name).c_str(),
                          int(a.use), field_name(b.name, sizeof b.name).c_str(), int(b.use), think_action_name(int(act)),
                          base_name(int(val)).c_str());
        else
            std::snprintf(line, sizeof line, "%s(%d)/%s(%d) : %s[%d]\n", field_name(a.name, sizeof a.name).c_str(),
                          int(a.use), field_name(b.name, sizeof b.name).c_str(), int(b.use), think_action_name(int(act)),
                          int(val));
        out += line;
    }
    LogPrintf("!%s", out.c_str());
    return out;
}

std::string offshore_check()
{
    // The scenario mode only selects the heading; the same checks run for every map.
    const int map = gm ? gm->h.scn_mode : 0;
    std::string out = map == 2   ? "[西海岸マップ：問題のある沖合い座標]\n"
                      : map == 3 ? "[統合マップ：問題のある沖合い座標]\n"
                                 : "[その他マップ：問題のある沖合い座標]\n";
    int rows = 0, cols = 0;
    ai_offshore_dims(&rows, &cols);
    char line[160];
    for (int r = 0; r < rows; ++r) {
        std::snprintf(line, sizeof line, "●step%d\n", r);
        out += line;
        for (int c = 0; c < cols; ++c) {
            const ai_offshore_ent* e = ai_offshore_rec(r, c);
            // Entries without a record or with a base number out of range are passed over. Without
            // a game only the headings of the steps come out.
            if (!e || !gm || e->bs < 0 || e->bs >= BS_N) continue;
            const base& b = gm->bs[e->bs];
            const std::string name = base_name(e->bs);
            const int d = calc_dist(b.x, b.y, e->x, e->y);
            // An offshore point 1000 or more from its base gets a line. The route is still checked
            // afterwards, so one entry can give two lines.
            if (d >= 1000) {
                std::snprintf(line, sizeof line, "  %s:%dm\n", name.c_str(), d);
                out += line;
            }
            // The points: the offshore point, then the waypoints up to the first x of -1.
            int16_t px[1 + ROUTE_PT_N], py[1 + ROUTE_PT_N];
            // The arrays have room for the offshore point plus a full waypoint list, so a list
            // with no -1 mark still fits.
            int n = 0;
            px[n] = e->x, py[n] = e->y, ++n;
            for (int k = 0; k < ROUTE_PT_N && e->wp[k].x != -1; ++k) px[n] = e->wp[k].x, py[n] = e->wp[k].y, ++n;
            for (int k = 0; k < n; ++k) {
                // The last point joins back to the first, so the route is checked as a closed
                // loop: three points give 0-1, 1-2 and 2-0. A lone point has no segment and ends
                // the loop at once.
                const int a = k, z = k + 1 < n ? k + 1 : 0;
                if (a == z) break;
                // The sign is tested before the low bit, since -1 also has that bit set. Only the
                // first odd hit of an entry is reported, with the number of the segment's starting
                // point counted from 0.
                if (const int hit = map_line_check(px[a], py[a], px[z], py[z]); hit > 0 && (hit & 1)) {
                    std::snprintf(line, sizeof line, "陸!%s:%d番目\n", name.c_str(), k);
                    out += line;
                    break;
                }
            }
        }
    }
    LogPrintf("!%s", out.c_str());
    return out;
}
