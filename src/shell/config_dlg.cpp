/*
 * Shows the settings as a panel of sprites and runs a message loop of its own until OK or Cancel.
 * config_dlg_run fills a dlg_view on its stack, and the control callbacks reach it through their
 * user pointer. They change only the settings copy in it and then broadcast SPR_REFRESH, on which
 * the controls redraw themselves from that copy. Drop-down results travel the same way, being
 * picked up by the list that opened the popup when its refresh comes. The copy goes to
 * config_dlg_ok only on OK, after the panel and any window and device of the dialog's own are
 * gone.
 */
#include "shell/config_dlg.h"

#include <vector>

#include "engine/c3d.h"
#include "shell/config_choice.h"
#include "engine/d3d_init.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "platform/msgbox.h"
#include "ui/msgpump.h"
#include "ui/panel.h"

namespace {

constexpr const char* kCaption = "コルベル5 - ｺﾝﾌｨｸﾞ";
constexpr const char* kClass = "KORVEL5CFG";
constexpr int kPriority = 500;

// Pixels, relative to the dialog's corner.
constexpr int kTitleH = 22;
// Preset i starts at x = 100 + 104·i, which leaves 8 pixels between buttons 96 wide.
constexpr int kPresetX = 100, kPresetY = 34, kPresetW = 96, kPresetH = 24, kPresetStep = 104;
constexpr int kListY = 74, kListStep = 30, kListX = 116, kListW = 140, kListH = 20, kListRowH = 18;
constexpr int kCheckX = 280, kCheckY = 74, kCheckStep = 24;
constexpr int kAutoX = 116, kAutoY = 204;
constexpr int kSliderX = 52, kSliderW = 168, kSliderH = 28, kSliderMargin = 10;
constexpr int kMipY = 230, kCursorY = 292;
constexpr int kOkX = 300, kCancelX = 412, kButtonY = 356, kButtonW = 96, kButtonH = 28;

// Colours of the system's dialogs.
constexpr uint8_t kFace[3] = {212, 208, 200};
constexpr uint8_t kButton[3] = {224, 220, 212};
constexpr uint8_t kHover[3] = {240, 238, 232};
constexpr uint8_t kPressed[3] = {176, 172, 164};
constexpr int kDimAlpha = 96;

struct slider_parts {
    spr* track = nullptr;
    // Seven is for the mip-map positions 1 to 7; the cursor slider fills the first three and
    // leaves the rest null, so code that walks the array must allow for null.
    spr* ticks[7]{};
    spr* thumb = nullptr;
    bool dragging = false;
};

// The state of one open dialog. It lives on the stack of config_dlg_run while the sprites hold its
// address, so the panel must be deleted before that function returns.
struct dlg_view {
    config_dlg d;
    panel* pnl = nullptr;
    config_choice choice;
    // The list control that opened the popup, or −1. A refresh reaches all four lists, and this
    // tells each whether the finished popup is its own.
    int choice_ctrl = -1;
    slider_parts sliders[2];  // mip-map, cursor
    // A nonzero done ends the loop. It says nothing of the outcome: closing the window sets done
    // alone, and result, still 0, makes that a Cancel.
    int done = 0;
    int result = 0;
};

// Not null exactly while a dialog is open. It refuses a second run and lets the window procedure
// and config_dlg_current find the view.
dlg_view* g_view = nullptr;
int g_origin_x = 0, g_origin_y = 0;
bool g_allow_headless = false;
void (*g_open_hook)(HWND) = nullptr;
C3D* g_own_device = nullptr;

dlg_view* view_of(spr* s) { return static_cast<dlg_view*>(s->get_user2()); }
int ctrl_of(spr* s) { return get_ctrl_rec(s)->user; }

void refresh_all(dlg_view* v)
{
    if (v->pnl) v->pnl->broadcast(SPR_REFRESH);
}

// Null for a control that has no flag, which toggle takes as nothing to do and check_cb draws as
// unchecked.
bool* check_flag(config_dlg& d, int ctrl)
{
    switch (ctrl) {
    case CDC_HARD: return &d.hard;
    case CDC_ANISO: return &d.aniso;
    case CDC_WEATHER: return &d.weather;
    case CDC_ZSORT: return &d.zsort;
    case CDC_ANTI: return &d.anti;
    case CDC_SHADOW: return &d.shadow;
    case CDC_BUMP: return &d.bump;
    case CDC_MIP_AUTO: return &d.mip_auto;
    default: return nullptr;
    }
}

bool enabled(const config_dlg& d, int ctrl)
{
    switch (ctrl) {
    case CDC_HARD: return d.hard_enabled;
    case CDC_BUMP: return d.bump_enabled;
    case CDC_MIP: return d.mip_enabled;
    default: return true;
    }
}

void toggle(dlg_view* v, int ctrl)
{
    bool* f = check_flag(v->d, ctrl);
    if (!f || !enabled(v->d, ctrl)) return;
    // Automatic mip-maps go through config_dlg_set_auto instead of a plain flip. The broadcast
    // afterwards makes dependent controls, such as the mip-map slider and its labels, read their
    // enabled state again.
    if (ctrl == CDC_MIP_AUTO) config_dlg_set_auto(&v->d, !*f);
    else *f = !*f;
    refresh_all(v);
}

// ---- lists

struct list_def {
    const char* const* names;
    // A pointer to member, so that list_cb and list_text_cb serve all four lists by reading or
    // writing v->d.*l.value.
    int config_dlg::*value;
};
// In the order CDC_REFLECT to CDC_FORMAT, because the callbacks index it with ctrl - CDC_REFLECT.
const list_def kLists[4] = {
    {config_reflect_names, &config_dlg::reflect},
    {config_wave_names_dlg, &config_dlg::wave},
    {config_filter_names, &config_dlg::filter},
    {config_format_names, &config_dlg::format},
};

int list_count(const config_dlg& d, int ctrl)
{
    switch (ctrl) {
    case CDC_REFLECT: return 3;
    case CDC_WAVE: return d.wave_items;
    case CDC_FILTER: return 4;
    default: return 2;
    }
}

// ---- sliders

struct slider_def {
    int lo, hi;
    int y;
};
// Whatever is not CDC_MIP counts as the cursor slider, here and in slider_value, so pass only the
// two slider controls.
slider_def slider_of(int ctrl) { return ctrl == CDC_MIP ? slider_def{1, 7, kMipY} : slider_def{0, 2, kCursorY}; }
int* slider_value(config_dlg& d, int ctrl) { return ctrl == CDC_MIP ? &d.mip : &d.cursor; }

// The mark of position i, from the slider's left edge.
int mark_x(const slider_def& s, int i)
{
    // The marks share 168 − 2·10 = 148 pixels. Multiplying before dividing keeps rounding from
    // adding up: mip-map position 4 lies at 10 + 3·148/6 = 84, and the cursor's three positions at
    // 10, 84 and 158.
    return kSliderMargin + (i - s.lo) * (kSliderW - 2 * kSliderMargin) / (s.hi - s.lo);
}

// The reverse of mark_x: turns a pointer position into the nearest mark.
int position_at(spr* area, const slider_def& sd, int mouse_x)
{
    const int span = kSliderW - 2 * kSliderMargin, steps = sd.hi - sd.lo;
    const int rel = mouse_x - int(area->x + area->ofs_x) - kSliderMargin;
    // Half a span is added to round to the nearest mark, and subtracted left of the first one
    // because integer division truncates towards zero. On the mip-map slider a pointer 60 pixels
    // from the left edge gives rel 50, (50·6 + 74)/148 = 2, so position 3, whose mark is at 59.
    int i = sd.lo + (rel * steps + (rel >= 0 ? span / 2 : -span / 2)) / span;
    // Pointers beyond either end stay on the last mark there, which keeps the value inside the
    // slider's range.
    return i < sd.lo ? sd.lo : (i > sd.hi ? sd.hi : i);
}

// The parts are sprites of their own with absolute positions, so they are laid out from the area's
// place each time the value or the enabled state may have changed.
void place_slider(spr* area, slider_parts& p, const slider_def& sd, int value, bool on)
{
    const float x = area->x + area->ofs_x, y = area->y + area->ofs_y;
    const int shade = on ? 64 : 160;
    if (p.track) {
        p.track->set_pos(x + kSliderMargin, y + 12);
        p.track->set_color(shade, shade, shade, 255);
    }
    for (int i = sd.lo; i <= sd.hi; ++i)
        if (spr* t = p.ticks[i - sd.lo]) {
            t->set_pos(x + float(mark_x(sd, i)), y + 21);
            t->set_color(shade, shade, shade, 255);
        }
    if (p.thumb) {
        // The thumb is 10 pixels wide; 5 to the left puts its middle on the mark.
        p.thumb->set_pos(x + float(mark_x(sd, value)) - 5, y + 3);
        if (on) p.thumb->set_color(64, 80, 160, 255);
        else p.thumb->set_color(168, 168, 168, 255);
    }
}

// One callback for both sliders. The table's row is only the area that takes the pointer; the
// visible track, ticks and thumb are created with it and deleted with it. Input changes the value
// and broadcasts, and the thumb moves when that broadcast returns here as SPR_REFRESH.
int slider_cb(spr* s, int event)
{
    dlg_view* v = view_of(s);
    const int ctrl = ctrl_of(s);
    slider_parts& p = v->sliders[ctrl == CDC_MIP ? 0 : 1];
    const slider_def sd = slider_of(ctrl);
    int* value = slider_value(v->d, ctrl);
    switch (event) {
    case SPR_CREATE: {
        s->set_flags(s->flags | SPR_F_MOVE);
        p.track = spr::spr_shape(s->priority - 2, BOX, 1, 0, 0, float(kSliderW - 2 * kSliderMargin), 4, 0, -1);
        // The parts take no hits, so a press on the track, a tick or the thumb still goes to the
        // area and starts a drag.
        p.track->set_flags(SPR_F_NOHIT);
        for (int i = sd.lo; i <= sd.hi; ++i) {
            p.ticks[i - sd.lo] = spr::spr_shape(s->priority - 2, BOX, 1, 0, 0, 1, 5, 0, -1);
            p.ticks[i - sd.lo]->set_flags(SPR_F_NOHIT);
        }
        p.thumb = spr::spr_shape(s->priority - 1, BOX, 1, 0, 0, 10, 22, 0, -1);
        p.thumb->set_flags(SPR_F_NOHIT);
        place_slider(s, p, sd, *value, enabled(v->d, ctrl));
        break;
    }
    case SPR_REFRESH: place_slider(s, p, sd, *value, enabled(v->d, ctrl)); break;
    case SPR_DESTROY:
        spr_delete(&p.track);
        for (spr*& t : p.ticks) spr_delete(&t);
        spr_delete(&p.thumb);
        p.dragging = false;
        break;
    case SPR_LDOWN:
        if (!enabled(v->d, ctrl)) break;
        // The press itself moves the thumb to the nearest mark, and the drag continues from there.
        p.dragging = true;
        *value = position_at(s, sd, g_spr_input.mouse_x);
        refresh_all(v);
        break;
    case SPR_MOVE:
        if (!p.dragging) break;
        // The pointer crosses many pixels within one mark, so the whole panel is refreshed only
        // when the position really changes.
        if (const int i = position_at(s, sd, g_spr_input.mouse_x); i != *value) {
            *value = i;
            refresh_all(v);
        }
        break;
    case SPR_LUP: p.dragging = false; break;
    default: break;
    }
    return 0;
}

// ---- callbacks

// Texts that take no input.
int text_cb(spr* s, int event)
{
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_NOHIT);
    return 0;
}

// Labels greyed with their control: the "min" and "max" of the mip-map slider.
int dim_text_cb(spr* s, int event)
{
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_NOHIT);
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        const int c = enabled(view_of(s)->d, ctrl_of(s)) ? 0 : 128;
        s->set_color(c, c, c, 255);
    }
    return 0;
}

// A check box's label: greyed with it, and a click on it toggles it too.
int check_label_cb(spr* s, int event)
{
    dlg_view* v = view_of(s);
    const int ctrl = ctrl_of(s);
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        const int c = enabled(v->d, ctrl) ? 0 : 128;
        s->set_color(c, c, c, 255);
    }
    // The release counts only over the label, so a press can be taken back by moving off it.
    // toggle itself turns away a disabled control.
    if (event == SPR_LUP && s->is_mouse_over()) toggle(v, ctrl);
    return 0;
}

int check_cb(spr* s, int event)
{
    dlg_view* v = view_of(s);
    const int ctrl = ctrl_of(s);
    const bool on = enabled(v->d, ctrl);
    // A disabled box shows its state and takes no input.
    if (!on && event >= SPR_LDOWN && event <= SPR_LEAVE) return 0;
    const bool* f = check_flag(v->d, ctrl);
    // A result of 1 is a click. toggle flips the flag and broadcasts, and the box draws its new
    // state when the refresh comes back here.
    if (btn_checkbox(s, event, f && *f) == 1) toggle(v, ctrl);
    // The alpha is set after btn_checkbox has handled the event. The range test relies on the
    // pointer events from SPR_LDOWN to SPR_LEAVE being numbered without a gap.
    if (event == SPR_CREATE || event == SPR_REFRESH || (event >= SPR_LDOWN && event <= SPR_LEAVE))
        s->set_alpha(on ? 255 : kDimAlpha);
    return 0;
}

// A press opens the list and returns at once. The choice waits in the popup until a refresh
// reaches the control named by choice_ctrl, and only that control takes it.
int list_cb(spr* s, int event)
{
    dlg_view* v = view_of(s);
    const int ctrl = ctrl_of(s);
    const list_def& l = kLists[ctrl - CDC_REFLECT];
    // A popup that has finished but is not yet taken still counts as open, so a new press cannot
    // discard its result.
    if (event == SPR_LDOWN && !v->choice.is_open()) {
        v->choice_ctrl = ctrl;
        v->choice.open(s, l.names, list_count(v->d, ctrl), kListRowH, 3);
    } else if (event == SPR_REFRESH && v->choice_ctrl == ctrl && v->choice.finished()) {
        const int chosen = v->choice.take();
        // By now take has closed the popup, and the owner is cleared as well, before the broadcast
        // below enters this callback again.
        v->choice_ctrl = -1;
        if (chosen >= 0) {
            v->d.*l.value = chosen;
            refresh_all(v);
        }
    }
    return 0;
}

int list_text_cb(spr* s, int event)
{
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_NOHIT);
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        dlg_view* v = view_of(s);
        const int ctrl = ctrl_of(s);
        const list_def& l = kLists[ctrl - CDC_REFLECT];
        // An index outside the offered names shows empty text instead of reading past them. With
        // wave_items at 2, a stored wave value of 2 therefore shows nothing.
        const int i = v->d.*l.value;
        s->set_text(i >= 0 && i < list_count(v->d, ctrl) ? l.names[i] : "");
    }
    return 0;
}

int button_cb(spr* s, int event)
{
    dlg_view* v = view_of(s);
    const int ctrl = ctrl_of(s);
    // btn_push comes before the colour is chosen, because the colour follows the state it leaves
    // in the sprite: 2 pressed, 1 under the pointer, anything else plain.
    const int click = btn_push(s, event, nullptr);
    const uint8_t* c = s->state == 2 ? kPressed : (s->state == 1 ? kHover : kButton);
    s->set_color(c[0], c[1], c[2], 255);
    if (!click) return 0;
    if (ctrl >= CDC_PRESET0 && ctrl < CDC_PRESET0 + CONFIG_PRESET_N) {
        // The preset is written to the dialog's copy alone, so it can still be cancelled or
        // altered by hand before OK.
        config_apply_preset(ctrl - CDC_PRESET0, &v->d, nullptr);
        refresh_all(v);
    } else if (ctrl == CDC_OK || ctrl == CDC_CANCEL) {
        v->result = ctrl == CDC_OK ? 1 : 0;
        v->done = 1;
    }
    return 0;
}

// The background holds the keyboard: Enter is OK, Escape is Cancel; an open list takes them.
int bg_cb(spr* s, int event)
{
    dlg_view* v = view_of(s);
    switch (event) {
    case SPR_CREATE: s->set_focus(false); break;
    case SPR_DESTROY: s->kill_focus(); break;
    case SPR_KEYDOWN: {
        const int vk = int(g_spr_input.key);
        if (v->choice.is_open()) {
            v->choice.key(vk);
        } else if (vk == VK_RETURN || vk == VK_ESCAPE) {
            v->result = vk == VK_RETURN ? 1 : 0;
            v->done = 1;
        }
        break;
    }
    default: break;
    }
    return 0;
}

// ---- the table

ctrl_rec row(int order, int kind, int fill, int x, int y, int w, int h, const uint8_t* rgb, int a, const char* text,
             int font, int format, spr_cb cb, int user)
{
    // The last field, user, is what ctrl_of reads back; rows that belong to no control carry −1
    // and must not use a callback that looks a control up.
    return ctrl_rec{order, kind, fill, float(x), float(y), float(w), float(h), rgb[0], rgb[1], rgb[2], uint8_t(a), 0,
                    text, font, format, nullptr, cb, user};
}

constexpr uint8_t kBlack[3] = {0, 0, 0};
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kGrey[3] = {96, 96, 96};
constexpr uint8_t kTitle[3] = {10, 36, 106};

const char* const kCheckNames[7] = {"ハードウェア頂点処理", "異方性フィルタリング", "3D天候表現", "半透明モデルのZソート",
                                    "アンチエイリアス", "影", "バンプマッピング"};
const char* const kListLabels[4] = {"映り込み", "波の品質", "マッピング", "フォーマット"};
const char* const kCursorLabels[3] = {"app", "soft", "hard"};

// Three layers in one place: the filled box takes the input, while the outline and the label over
// it use text_cb and let the pointer through to the box.
void add_button(std::vector<ctrl_rec>& t, int x, int y, int w, int h, const char* label, int ctrl)
{
    t.push_back(row(1, BOX, 1, x, y, w, h, kButton, 255, nullptr, 3, -1, button_cb, ctrl));
    t.push_back(row(2, BOX, 0, x, y, w, h, kGrey, 255, nullptr, 3, -1, text_cb, ctrl));
    t.push_back(row(3, STR, 0, x, y, w, h, kBlack, 255, label, 3, -1, text_cb, ctrl));
}

std::vector<ctrl_rec> build_table()
{
    std::vector<ctrl_rec> t;
    t.push_back(row(1, BOX, 1, 0, 0, CONFIG_DLG_W, kTitleH, kTitle, 255, nullptr, 3, -1, text_cb, -1));
    t.push_back(row(2, STR, 0, 8, 0, CONFIG_DLG_W - 16, kTitleH, kWhite, 255, kCaption, 3, 4, text_cb, -1));
    t.push_back(row(1, STR, 0, 12, kPresetY, 84, kPresetH, kBlack, 255, "プリセット", 3, 4, text_cb, -1));
    for (int i = 0; i < CONFIG_PRESET_N; ++i)
        add_button(t, kPresetX + i * kPresetStep, kPresetY, kPresetW, kPresetH, config_preset_names[i], CDC_PRESET0 + i);
    // The index ties the label, the CDC_ value and the entry of kLists together, so the three
    // orders must change together.
    for (int i = 0; i < 4; ++i) {
        const int y = kListY + i * kListStep, ctrl = CDC_REFLECT + i;
        t.push_back(row(1, STR, 0, 12, y, 100, kListH, kBlack, 255, kListLabels[i], 3, 4, text_cb, -1));
        t.push_back(row(1, BOX, 1, kListX, y, kListW, kListH, kWhite, 255, nullptr, 3, -1, list_cb, ctrl));
        t.push_back(row(2, BOX, 0, kListX, y, kListW, kListH, kGrey, 255, nullptr, 3, -1, text_cb, ctrl));
        t.push_back(row(2, STR, 0, kListX + 4, y, kListW - 24, kListH, kBlack, 255, nullptr, 3, 4, list_text_cb, ctrl));
        t.push_back(row(2, STR, 0, kListX + kListW - 20, y, 20, kListH, kBlack, 255, "▼", 3, -1, text_cb, ctrl));
    }
    // kCheckNames follows the enum from CDC_HARD to CDC_BUMP; a different order would put a name
    // beside another control's box.
    for (int i = 0; i < 7; ++i) {
        const int y = kCheckY + i * kCheckStep, ctrl = CDC_HARD + i;
        t.push_back(row(1, IMG, 0, kCheckX, y + 2, 16, 16, kWhite, 255, nullptr, 3, -1, check_cb, ctrl));
        t.push_back(row(1, STR, 0, kCheckX + 22, y, 206, 20, kBlack, 255, kCheckNames[i], 3, 4, check_label_cb, ctrl));
    }
    t.push_back(row(1, STR, 0, 12, kAutoY, 100, 20, kBlack, 255, "ミップマップ", 3, 4, text_cb, -1));
    t.push_back(row(1, IMG, 0, kAutoX, kAutoY + 2, 16, 16, kWhite, 255, nullptr, 3, -1, check_cb, CDC_MIP_AUTO));
    t.push_back(row(1, STR, 0, kAutoX + 22, kAutoY, 120, 20, kBlack, 255, "自動生成", 3, 4, check_label_cb, CDC_MIP_AUTO));
    t.push_back(row(1, STR, 0, 12, kMipY + 2, 36, 24, kBlack, 255, "min", 3, 6, dim_text_cb, CDC_MIP));
    // Alpha 0 keeps this box invisible; it only gives slider_cb its area, and what is seen are the
    // parts made there.
    t.push_back(row(3, BOX, 1, kSliderX, kMipY, kSliderW, kSliderH, kWhite, 0, nullptr, 3, -1, slider_cb, CDC_MIP));
    t.push_back(row(1, STR, 0, kSliderX + kSliderW + 4, kMipY + 2, 36, 24, kBlack, 255, "max", 3, 4, dim_text_cb, CDC_MIP));
    t.push_back(row(1, STR, 0, 12, kCursorY - 22, 100, 20, kBlack, 255, "カーソル", 3, 4, text_cb, -1));
    t.push_back(row(3, BOX, 1, kSliderX, kCursorY, kSliderW, kSliderH, kWhite, 0, nullptr, 3, -1, slider_cb, CDC_CURSOR));
    const slider_def cur = slider_of(CDC_CURSOR);
    // Each label is 48 wide and starts 24 left of its mark, which centres it: the middle one
    // starts at 52 + 84 − 24 = 112.
    for (int i = 0; i < 3; ++i)
        t.push_back(row(1, STR, 0, kSliderX + mark_x(cur, i) - 24, kCursorY + kSliderH, 48, 16, kBlack, 255,
                        kCursorLabels[i], 3, -1, text_cb, -1));
    add_button(t, kOkX, kButtonY, kButtonW, kButtonH, "OK", CDC_OK);
    add_button(t, kCancelX, kButtonY, kButtonW, kButtonH, "キャンセル", CDC_CANCEL);
    // The zero row marks the end of the table, so new rows go before it.
    t.push_back(ctrl_rec{});
    return t;
}

}  // namespace

// ---- the dialog's own window

LRESULT config_dlg_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
    case WM_DESTROY: return 0;
    case WM_PAINT:
        // Messages can arrive before CreateDevice3D has succeeded; without a device the paint is
        // only validated.
        if (g_own_device) {
            g_own_device->BeginScene(3, ColorF(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
            change_rs();
            g_own_device->EndScene();
            g_own_device->Present(nullptr, nullptr);
        }
        // BeginPaint is not used here, so the area must be validated by hand, or Windows would go
        // on sending WM_PAINT.
        ValidateRect(wnd, nullptr);
        return 0;
    case WM_SETCURSOR:
        SetCursor(LoadCursorArrow());
        return 1;
    case WM_CLOSE:
        // Only ends the loop. The window is destroyed by config_dlg_run, after the panel and the
        // device that depend on it.
        if (g_view) g_view->done = 1;
        return 0;
    default: break;
    }
    spr_dispatch_msg(wnd, msg, wp, lp);
    // Whatever the input changed shows at the next paint.
    InvalidateRect(wnd, nullptr, FALSE);
    return DefWindowProcA(wnd, msg, wp, lp);
}

namespace {

HWND make_own_window()
{
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = config_dlg_proc;
    cls.hCursor = LoadCursorArrow();
    cls.lpszClassName = kClass;
    if (!RegisterClassExA(&cls)) return nullptr;
    // Caption, system menu and minimise box; placed in the middle of the desktop.
    return CreateWindowExA(0, kClass, kCaption, 0x02CA0000u, 0, 0, CONFIG_DLG_W, CONFIG_DLG_H, nullptr, nullptr,
                           nullptr, nullptr);
}

}  // namespace

// Works from the same layout constants as build_table, so the points follow when the layout moves.
// A control it does not know gives the dialog's top left corner.
POINT config_dlg_point(int ctrl, int item)
{
    int x = 0, y = 0;
    if (ctrl >= CDC_PRESET0 && ctrl < CDC_PRESET0 + CONFIG_PRESET_N) {
        x = kPresetX + (ctrl - CDC_PRESET0) * kPresetStep + kPresetW / 2, y = kPresetY + kPresetH / 2;
    } else if (ctrl >= CDC_REFLECT && ctrl <= CDC_FORMAT) {
        x = kListX + kListW / 2, y = kListY + (ctrl - CDC_REFLECT) * kListStep + kListH / 2;
        // The popup starts at the control's lower edge. For item 1 of the wave list the control's
        // middle is 74 + 30 + 10 = 114, and 10 + 18 + 9 more gives 151, the middle of the row from
        // 142 to 160.
        if (item >= 0) y += kListH / 2 + item * kListRowH + kListRowH / 2;
    } else if (ctrl >= CDC_HARD && ctrl <= CDC_BUMP) {
        x = kCheckX + 8, y = kCheckY + (ctrl - CDC_HARD) * kCheckStep + 10;
    } else if (ctrl == CDC_MIP_AUTO) {
        x = kAutoX + 8, y = kAutoY + 10;
    } else if (ctrl == CDC_MIP || ctrl == CDC_CURSOR) {
        const slider_def sd = slider_of(ctrl);
        // The item is held to the slider's range, so −1 gives the first mark.
        x = kSliderX + mark_x(sd, item < sd.lo ? sd.lo : (item > sd.hi ? sd.hi : item)), y = sd.y + kSliderH / 2;
    } else if (ctrl == CDC_OK || ctrl == CDC_CANCEL) {
        x = (ctrl == CDC_OK ? kOkX : kCancelX) + kButtonW / 2, y = kButtonY + kButtonH / 2;
    }
    return POINT{g_origin_x + x, g_origin_y + y};
}

const config_dlg* config_dlg_current() { return g_view ? &g_view->d : nullptr; }
void config_dlg_allow_headless(bool on) { g_allow_headless = on; }
void config_dlg_set_open_hook(void (*hook)(HWND)) { g_open_hook = hook; }

// Blocks until the dialog is closed, pumping the thread's messages meanwhile. The early returns of
// 0 come before g_view is set, so a failed start does not block a later call.
int config_dlg_run(int start)
{
    if (g_view) return 0;  // one at a time
    if (win_headless() && !g_allow_headless) return 0;
    dlg_view v;
    config_dlg_init(&v.d, g_config, start);

    // Before the program's window exists the dialog brings its own window and device, and
    // gives both up before that window is made.
    const bool own = get_main_device() == nullptr;
    HWND wnd = nullptr;
    if (own) {
        wnd = make_own_window();
        if (!wnd) return 0;
        g_own_device = CreateDevice3D(wnd, CONFIG_DLG_W, CONFIG_DLG_H, make_device_flags(true, false, false), 0,
                                      g_config[CFG_ADAPTER]);
        if (!g_own_device) {
            DestroyWindow(wnd);
            return 0;
        }
        set_main_device(g_own_device);
        spr::init();
        g_origin_x = g_origin_y = 0;
        ShowWindow(wnd, SW_SHOW);
    } else {
        wnd = GetMainWindow();
        const ScreenLayout& l = screen_layout();
        // Centres the dialog in the inner area: an inner width of 1024 puts it (1024 − 520)/2 =
        // 252 pixels from the left edge.
        g_origin_x = l.inner_left + (l.inner_width - CONFIG_DLG_W) / 2;
        g_origin_y = l.inner_top + (l.inner_height - CONFIG_DLG_H) / 2;
    }

    // Kept in scope until the panel is deleted, as the callbacks look up their rows through
    // get_ctrl_rec the whole time.
    std::vector<ctrl_rec> table = build_table();
    // Set before the open hook and the loop, so that config_dlg_current answers inside both and
    // WM_CLOSE can end the loop.
    g_view = &v;
    v.pnl = new panel(kPriority, g_origin_x, g_origin_y, CONFIG_DLG_W, CONFIG_DLG_H);
    // The &v given here and to create_ctrls is the pointer that view_of casts back; any other type
    // would break every callback that uses it.
    v.pnl->set_frame(kFace[0], kFace[1], kFace[2], 255, bg_cb, nullptr, &v);
    v.pnl->create_ctrls(table.data(), nullptr, &v);
    v.pnl->set_border(nullptr, nullptr, nullptr);
    if (g_open_hook) g_open_hook(wnd);

    while (!v.done)
        if (pump_msg_once()) break;  // the application is quitting: Cancel

    // The popup goes before the panel, because its owner is one of the panel's controls.
    v.choice.close();
    panel_delete(&v.pnl);
    g_view = nullptr;
    if (own) {
        // Taken down in the reverse order of the setup: sprites, main device, device, window.
        // Clearing the main device also keeps others from getting a released one and makes a later
        // run see that none exists.
        spr::uninit();
        set_main_device(nullptr);
        SafeRelease(g_own_device);
        DestroyWindow(wnd);
    }
    // Comes last, so that whatever config_dlg_ok sets off finds the dialog closed and its own
    // device already released.
    if (v.result == 1) config_dlg_ok(v.d);
    return v.result;
}
