/*
 * Shows the settings as a draggable panel over the running program and waits in its own message
 * loop for OK or Cancel. config_screen_open copies g_config into g_config_work, and the callbacks
 * edit that work copy directly, then broadcast SPR_REFRESH so that all controls redraw from it. OK
 * calls config_screen_ok once the panel is deleted; after Cancel the work copy is simply left, to
 * be overwritten at the next opening. The device's abilities are read once at opening and decide
 * which boxes can be used and how many wave names are offered.
 */
#include "shell/config_screen.h"

#include <cstdio>
#include <vector>

#include "shell/app.h"
#include "shell/config_choice.h"
#include "ui/msgpump.h"
#include "ui/panel.h"

namespace {

// Centred on a 1024 by 768 screen: 212 + 600 + 212 and 114 + 540 + 114.
constexpr int kX = 212, kY = 114, kW = 600, kH = 540;
constexpr const char* kBg = "gra/config/config_bg.bmp";
constexpr const char* kButtons = "gra/config/config_bot.bmp";
constexpr int kButtonW = 104, kButtonH = 32;
constexpr int kCheckX = 225, kCheckY = 50, kCheckStep = 30;
constexpr int kChoiceX = 345, kChoiceW = 182, kChoiceH = 16, kChoiceLabelX = 225;
constexpr int kChoiceY[5] = {260, 290, 350, 380, 410};
constexpr int kDimAlpha = 96;
constexpr const char* kVersion = "1.0";

// Entry i belongs to kCheckNames[i] and to the control CSC_CHECK0 + i, so both arrays keep one
// order.
constexpr int kCheckIndex[7] = {CFG_ANTI, CFG_ANISO, CFG_ZSORT, CFG_3DWEAT, CFG_SHADOW, CFG_HARD, CFG_BUMP};
const char* const kCheckNames[7] = {"アンチエイリアス", "異方性フィルタリング", "半透明モデルのZソート", "3D天候表現",
                                    "影", "ハードウェア頂点処理", "バンプマッピング"};
const char* const kChoiceLabels[5] = {"波", "映り込み", "マッピング", "フォーマット", "ミップマップ"};

// Lives on the stack of config_screen_open; the controls hold its address, so it must outlast the
// panel.
struct screen_view {
    panel* pnl = nullptr;
    config_choice choice;
    int choice_ctrl = -1;
    config_caps caps{};
    int done = 0;
    int ok = 0;
};

screen_view* g_screen = nullptr;
void (*g_open_hook)() = nullptr;

screen_view* view_of(spr* s) { return static_cast<screen_view*>(s->get_user2()); }
int ctrl_of(spr* s) { return get_ctrl_rec(s)->user; }

void refresh_all(screen_view* v)
{
    if (v->pnl) v->pnl->broadcast(SPR_REFRESH);
}

bool check_enabled(const screen_view* v, int i)
{
    if (kCheckIndex[i] == CFG_HARD) return v->caps.vs11;
    if (kCheckIndex[i] == CFG_BUMP) return v->caps.ps11;
    return true;
}

struct choice_def {
    int index;
    const char* const* names;
};
const choice_def kChoices[5] = {
    {CFG_WAVE, config_wave_names_screen}, {CFG_REFLECT, config_reflect_names}, {CFG_FILTER, config_filter_names},
    {CFG_FORMAT, config_format_names},    {CFG_MIPMAP, nullptr},
};

int choice_count(const screen_view* v, int c)
{
    switch (c) {
    // Limits what the list offers, not what is shown: without ps11 only two wave names can be
    // chosen, yet a stored value of 2 still shows its name, as choice_cb checks against kNamesN.
    case 0: return v->caps.ps11 ? 3 : 2;
    case 1: return 3;
    case 2: return 4;
    case 3: return 2;
    default: return 8;
    }
}

// Names in each table (the wave list may offer fewer).
constexpr int kNamesN[5] = {3, 3, 4, 2, 8};
// The mip-map entry of kChoices has no names, so its table is supplied here; use this function
// rather than the field.
const char* const* choice_names(int c) { return c == 4 ? config_mip_names : kChoices[c].names; }
int choice_index(int c) { return c == 4 ? CFG_MIPMAP : kChoices[c].index; }

int button_cb(spr* s, int event)
{
    screen_view* v = view_of(s);
    const int ctrl = ctrl_of(s);
    // The control's number selects its faces in the shared button image, so renumbering the
    // presets, OK or Cancel would change their pictures.
    const btn_faces faces = btn_face_cells(kButtonW, kButtonH, ctrl);
    if (!btn_push(s, event, faces.cell)) return 0;
    // The presets are numbered below CSC_OK; the only other controls using this callback are OK
    // and Cancel.
    if (ctrl < CSC_OK) {
        config_apply_preset(ctrl - CSC_PRESET0, nullptr, &g_config_work);
        refresh_all(v);
    } else {
        v->ok = ctrl == CSC_OK;
        v->done = 1;
    }
    return 0;
}

int check_cb(spr* s, int event)
{
    screen_view* v = view_of(s);
    const int i = ctrl_of(s) - CSC_CHECK0;
    const bool on = check_enabled(v, i);
    // A disabled box ignores the pointer but still handles creation and refresh, so it shows its
    // state, dimmed.
    if (!on && event >= SPR_LDOWN && event <= SPR_LEAVE) return 0;
    // A reference into the work copy, so the flip below is stored before the broadcast redraws the
    // box.
    int& value = g_config_work[kCheckIndex[i]];
    if (btn_checkbox(s, event, value != 0) == 1) {
        value = value ? 0 : 1;
        refresh_all(v);
    }
    if (event == SPR_CREATE || event == SPR_REFRESH || (event >= SPR_LDOWN && event <= SPR_LEAVE))
        s->set_alpha(on ? 255 : kDimAlpha);
    return 0;
}

int label_cb(spr* s, int event)
{
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_NOHIT);
    const int ctrl = ctrl_of(s);
    // Only check box labels are dimmed with their box. The labels of the lists carry −1, fall
    // outside this range and keep their full alpha.
    if ((event == SPR_CREATE || event == SPR_REFRESH) && ctrl >= CSC_CHECK0 && ctrl < CSC_WAVE)
        s->set_alpha(check_enabled(view_of(s), ctrl - CSC_CHECK0) ? 255 : 128);
    return 0;
}

int version_cb(spr* s, int event)
{
    if (event == SPR_CREATE) {
        s->set_flags(s->flags | SPR_F_NOHIT);
        char text[32];
        std::snprintf(text, sizeof text, "Version.%s", kVersion);
        s->set_text(text);
    }
    return 0;
}

// The control both shows the current name and opens the list. The choice is collected on a later
// refresh, and only by the control that opened the popup.
int choice_cb(spr* s, int event)
{
    screen_view* v = view_of(s);
    const int ctrl = ctrl_of(s), c = ctrl - CSC_WAVE;
    int& value = g_config_work[choice_index(c)];
    if (event == SPR_LDOWN && !v->choice.is_open()) {
        v->choice_ctrl = ctrl;
        v->choice.open(s, choice_names(c), choice_count(v, c), kChoiceH, 3);
    } else if (event == SPR_REFRESH && v->choice_ctrl == ctrl && v->choice.finished()) {
        const int chosen = v->choice.take();
        v->choice_ctrl = -1;
        if (chosen >= 0) {
            value = chosen;
            // This broadcast reaches this control too, with the popup already closed, and sets the
            // new text; hence the return right after it.
            refresh_all(v);
            return 0;
        }
    }
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        // A value the list does not offer (a hand-edited file) shows nothing.
        s->set_text(value >= 0 && value < kNamesN[c] ? choice_names(c)[value] : "");
    }
    return 0;
}

// White, font 3 and format 4 are common to all rows of this screen; the caller gives only what
// differs.
ctrl_rec row(int order, int kind, int x, int y, int w, int h, int a, const char* text, spr_cb cb, int user)
{
    return ctrl_rec{order, kind, 0, float(x), float(y), float(w), float(h), 255, 255, 255, uint8_t(a), 0,
                    text, 3, 4, nullptr, cb, user};
}

std::vector<ctrl_rec> build_table()
{
    std::vector<ctrl_rec> t;
    // The button positions here, 60, 80 and 40 and below 190, 306 and 490, are repeated as numbers
    // in config_screen_point and must be changed in both places.
    for (int i = 0; i < CONFIG_PRESET_N; ++i)
        t.push_back(row(2, IMG, 60, 80 + 40 * i, kButtonW, kButtonH, 255, kButtons, button_cb, CSC_PRESET0 + i));
    for (int i = 0; i < 7; ++i) {
        const int y = kCheckY + kCheckStep * i;
        t.push_back(row(2, IMG, kCheckX, y, 16, 16, 255, nullptr, check_cb, CSC_CHECK0 + i));
        t.push_back(row(1, STR, kCheckX + 22, y - 2, 200, 20, 255, kCheckNames[i], label_cb, CSC_CHECK0 + i));
    }
    for (int c = 0; c < 5; ++c) {
        t.push_back(row(1, STR, kChoiceLabelX, kChoiceY[c], kChoiceX - kChoiceLabelX - 8, kChoiceH, 255,
                        kChoiceLabels[c], label_cb, -1));
        t.push_back(row(2, STR, kChoiceX, kChoiceY[c], kChoiceW, kChoiceH, 255, nullptr, choice_cb, CSC_WAVE + c));
    }
    t.push_back(row(1, STR, 10, 450, 200, 16, 255, nullptr, version_cb, -1));
    t.push_back(row(2, IMG, 190, 490, kButtonW, kButtonH, 255, kButtons, button_cb, CSC_OK));
    t.push_back(row(2, IMG, 306, 490, kButtonW, kButtonH, 255, kButtons, button_cb, CSC_CANCEL));
    t.push_back(ctrl_rec{});
    return t;
}

}  // namespace

POINT config_screen_point(int ctrl, int item)
{
    // The panel can be dragged, so an open screen is measured from where the panel is now; the
    // constants serve only while it is closed.
    const float px = g_screen && g_screen->pnl ? g_screen->pnl->x : float(kX);
    const float py = g_screen && g_screen->pnl ? g_screen->pnl->y : float(kY);
    int x = 0, y = 0;
    if (ctrl >= CSC_PRESET0 && ctrl < CSC_OK) {
        x = 60 + kButtonW / 2, y = 80 + 40 * (ctrl - CSC_PRESET0) + kButtonH / 2;
    } else if (ctrl == CSC_OK || ctrl == CSC_CANCEL) {
        x = (ctrl == CSC_OK ? 190 : 306) + kButtonW / 2, y = 490 + kButtonH / 2;
    } else if (ctrl >= CSC_CHECK0 && ctrl < CSC_WAVE) {
        x = kCheckX + 8, y = kCheckY + kCheckStep * (ctrl - CSC_CHECK0) + 8;
    } else if (ctrl >= CSC_WAVE && ctrl < CSC_N) {
        x = kChoiceX + kChoiceW / 2, y = kChoiceY[ctrl - CSC_WAVE] + kChoiceH / 2;
        // For item 1 of the wave list the control's middle is 260 + 8 = 268, and 8 + 16 + 8 more
        // gives 300, the middle of the row from 292 to 308.
        if (item >= 0) y += kChoiceH / 2 + item * kChoiceH + kChoiceH / 2;
    }
    return POINT{LONG(px) + x, LONG(py) + y};
}

bool config_screen_is_open() { return g_screen != nullptr; }
void config_screen_set_open_hook(void (*hook)()) { g_open_hook = hook; }

int config_screen_open(int priority)
{
    // Already open, or no window to show it in (nothing could close it).
    if (g_screen || !GetMainWindow()) return 0;
    // Each opening starts from the settings in force, so edits left by an earlier Cancel are lost
    // here.
    g_config_work = g_config;
    screen_view v;
    v.caps = config_get_caps();
    std::vector<ctrl_rec> table = build_table();
    g_screen = &v;
    v.pnl = new panel(priority, kX, kY, kW, kH);
    v.pnl->set_bg(kBg, 0, 255, cb_panel_drag, v.pnl, nullptr);
    v.pnl->create_ctrls(table.data(), nullptr, &v);
    v.pnl->set_border(nullptr, nullptr, nullptr);
    if (g_open_hook) g_open_hook();
    // A nonzero return from the pump leaves the loop with ok still 0, which counts as Cancel.
    while (!v.done)
        if (pump_msg_once()) break;
    // Closed before the panel, since the popup's owner is one of the panel's controls.
    v.choice.close();
    panel_delete(&v.pnl);
    g_screen = nullptr;
    // The device is rebuilt only once the screen is gone.
    if (v.ok) config_screen_ok();
    return v.ok;
}
