/*
 * Builds dialog windows and runs the modal message boxes made from them. msg_dlg turns a style
 * number into control rows and a dlg_frame, then pumps messages until a button or the border sets
 * a non-zero result. Each control finds its frame through user2, and the text control passes its
 * events to the frame's content callback. The short forms at the end only fill in the priority,
 * owner, style and content.
 */
#include "ui/msgbox.h"

#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "ui/slider.h"
#include "ui/strlist.h"

namespace {

constexpr int kVisibleLines = 3;

struct button {
    int x, y, value;
};

struct style_desc {
    int w, h;
    const char* background;
    int text_w, text_h;
    button buttons[5];
    int count;
    const char* bitmap;
};

// Entry 0 is empty so that the style number is the index. Each button gives x, y and the result it
// returns, and count tells how many of the five places are used.
const style_desc kStyles[MSG_STYLES + 1] = {
    {},
    {392, 96, "gra/dlg/bg_dialog01.bmp", 376, 56, {{144, 64, 1}}, 1, "gra/dlg/dialog01_bot.bmp"},
    {392, 96, "gra/dlg/bg_dialog02.bmp", 376, 56, {{8, 64, 1}, {280, 64, 2}}, 2, "gra/dlg/dialog02_bot.bmp"},
    {344, 96, "gra/dlg/bg_dialog03.bmp", 328, 56, {{8, 64, 1}, {120, 64, 2}, {232, 64, 3}}, 3,
     "gra/dlg/dialog03_bot.bmp"},
    {344, 96, "gra/dlg/bg_dialog04.bmp", 328, 56, {{8, 64, 1}, {120, 64, 2}, {232, 64, 3}}, 3,
     "gra/dlg/dialog04_bot.bmp"},
    {456, 96, "gra/dlg/Bg_dialog06.bmp", 444, 56, {{8, 64, 1}, {120, 64, 2}, {232, 64, 3}, {344, 64, 4}}, 4,
     "gra/dlg/dialog06_bot.bmp"},
    {344, 96, "gra/dlg/Bg_dialog07.bmp", 328, 56, {{8, 64, 1}, {120, 64, 2}, {232, 64, 5}}, 3,
     "gra/dlg/dialog07_bot.bmp"},
    {344, 96, "gra/dlg/Bg_dialog07b.bmp", 328, 56, {{8, 64, 1}, {232, 64, 2}}, 2, "gra/dlg/dialog07_bot.bmp"},
    {344, 128, "gra/dlg/Bg_dialog08.bmp", 328, 56, {{8, 64, 1}, {8, 96, 2}, {120, 64, 3}, {120, 96, 4}, {232, 64, 5}},
     5, "gra/dlg/dialog_bot08.bmp"},
};

// Button faces by image row: hidden at rest (the background shows the buttons), then hover and
// pressed side by side.
constexpr spr_pos16 kCells[5][3] = {
    {{-1, -1}, {0, 0}, {104, 0}},     {{-1, -1}, {0, 32}, {104, 32}},   {{-1, -1}, {0, 64}, {104, 64}},
    {{-1, -1}, {0, 96}, {104, 96}},   {{-1, -1}, {0, 128}, {104, 128}},
};

dlg_frame* dialog_of(spr* s) { return static_cast<dlg_frame*>(s->get_user2()); }

// The non-zero result ends the loop in msg_dlg; the refresh lets an owner sprite, if there is one,
// redraw itself.
void clicked(spr* s)
{
    dlg_frame* d = dialog_of(s);
    d->set_result(get_ctrl_rec(s)->user);
    d->notify(SPR_REFRESH);
}

int button_in_row(spr* s, int event, int row)
{
    if (btn_push(s, event, kCells[row]) == 1) clicked(s);
    return 0;
}

// The value doubles as the image row: value 3 takes row 2, whose faces start at y = 64. A button
// whose value does not match its row needs a callback of its own.
int dlg_btn_proc(spr* s, int event) { return button_in_row(s, event, get_ctrl_rec(s)->user - 1); }

// The third button of style 6 gives 5 but shows the image's third row.
int dlg_btn_row2_proc(spr* s, int event) { return button_in_row(s, event, 2); }

// The OK button of a notice also answers Enter and Space: a key-down presses it, a second
// Enter (key repeat) or the key-up releases it.
int dlg_ok_proc(spr* s, int event)
{
    // Keys are turned into the matching mouse events, so btn_push handles them like a click.
    const int key = int(g_spr_input.key);
    switch (event) {
    case SPR_CREATE:
        // Without the focus the button would get no key events; it is given up again on destroy.
        s->set_focus(false);
        break;
    case SPR_DESTROY:
        s->kill_focus();
        break;
    case SPR_KEYDOWN:
        if (key == VK_RETURN && s->state == 2) event = SPR_LUP;
        else if (key == VK_RETURN || key == VK_SPACE) event = SPR_LDOWN;
        break;
    case SPR_KEYUP:
        if (key == VK_RETURN || key == VK_SPACE) event = SPR_LUP;
        break;
    default:
        break;
    }
    return button_in_row(s, event, 0);
}

int dlg_text_proc(spr* s, int event)
{
    dlg_frame* d = dialog_of(s);
    return d && d->content ? d->content(s, event) : 0;
}

// Releasing the mouse over the border closes the dialog with -1. The constructor installs this
// only when bit 0 of flags is set.
int dlg_border_proc(spr* s, int event)
{
    if (event == SPR_LUP && s->is_mouse_over()) {
        dlg_frame* d = dialog_of(s);
        d->set_result(-1);
        d->notify(SPR_REFRESH);
    }
    return 0;
}

ctrl_rec row(int order, int kind, float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
             const char* text, spr_cb cb, int user)
{
    return ctrl_rec{order, kind, 0, x, y, w, h, r, g, b, a, 0, text, 4, -1, nullptr, cb, user};
}

std::vector<ctrl_rec> style_rows(int style)
{
    const style_desc& d = kStyles[style];
    std::vector<ctrl_rec> rows;
    const float tw = float(d.text_w), th = float(d.text_h);
    rows.push_back(row(1, SPR_NONE, 8, 8, tw, th, 255, 0, 255, 255, nullptr, cb_debug_frame, 0));
    rows.push_back(row(3, STR, 8, 8, tw, th, 0, 0, 0, 255, nullptr, dlg_text_proc, 0));
    for (int i = 0; i < d.count; ++i) {
        const button& b = d.buttons[i];
        // The key-driven callback belongs to style 1 alone, where the single button leaves no
        // doubt about what Enter means.
        spr_cb cb = style == 1 ? dlg_ok_proc : (style == 6 && b.value == 5) ? dlg_btn_row2_proc : dlg_btn_proc;
        rows.push_back(row(1, SPR_NONE, float(b.x), float(b.y), 104, 32, 255, 0, 255, 255, nullptr, cb_debug_frame, 0));
        rows.push_back(row(2, IMG, float(b.x), float(b.y), 104, 32, 255, 255, 255, style == 5 ? 255 : 0, d.bitmap, cb,
                           b.value));
    }
    // The zero row marks the end of the table; the copy in the constructor searches for it.
    rows.push_back(ctrl_rec{});
    return rows;
}

}  // namespace

dlg_frame::dlg_frame(int priority_, spr* owner_, spr_cb content_, int value_, int flags, int w, int h,
                     ctrl_rec* table, const char* bitmap, uint32_t colour_key, int r, int g, int b, int a,
                     const char* text_, bool copy_table)
    : content(content_), value(value_), priority(priority_), owner(owner_), text(text_)
{
    const ScreenLayout& l = screen_layout();
    // Centred in the inner screen area: with an inner width of 800 a box 392 wide starts 204 from
    // its left edge.
    x = l.inner_left + (l.inner_width - w) / 2;
    y = l.inner_top + (l.inner_height - h) / 2;
    pnl = new panel(priority, x, y, w, h);
    // The frame keeps its own rows when asked to, since a table such as the local vector in
    // dlg_style is gone once that call returns.
    if (copy_table && table) {
        ctrl_rec* end = table;
        while (end->order != 0) ++end;
        // The end row is copied too, hence end + 1.
        rows.assign(table, end + 1);
        table = rows.data();
    }
    // Creating the controls may already call the content, which uses the panel and the text, so
    // those members are set before this. The frame goes along as user2, where dialog_of reads it.
    if (table) pnl->create_ctrls(table, nullptr, this);
    if (bitmap)
        pnl->set_bg(bitmap, colour_key, a, cb_panel_drag, pnl, nullptr);
    else
        pnl->set_frame(r, g, b, a, cb_panel_drag, pnl, nullptr);
    pnl->set_border((flags & 1) ? dlg_border_proc : nullptr, nullptr, this);
}

dlg_frame::~dlg_frame() { close(); }

dlg_frame* dlg_frame::dlg_style(int priority, spr* owner, int style, spr_cb content, int flags, int value,
                                const char* text)
{
    // Style 0 and numbers past the table give null, which the caller must test.
    if (style < 1 || style > MSG_STYLES) return nullptr;
    const style_desc& d = kStyles[style];
    std::vector<ctrl_rec> rows = style_rows(style);
    return new dlg_frame(priority, owner, content, value, flags, d.w, d.h, rows.data(), d.background, 0, 255, 255,
                         255, 255, text, true);
}

dlg_frame* dlg_frame::dlg_custom(int priority, spr* owner, ctrl_rec* table, int flags, int value, int w, int h,
                                 const char* bitmap, uint32_t colour_key, int alpha)
{
    return new dlg_frame(priority, owner, nullptr, value, flags, w, h, table, bitmap, colour_key, 255, 255, 255,
                         alpha);
}

void dlg_frame::close()
{
    // The panel goes first, so that the destroy events of its controls still find the slider and
    // the lines.
    panel_delete(&pnl);
    // The content frees these on its destroy event; a custom content may not have made them.
    slider_delete(&slider);
    strlist_delete(&lines);
}

void dlg_frame::notify(int event)
{
    if (owner) owner->send_event(event);
}

int msg_content_default(spr* s, int event)
{
    dlg_frame* d = dialog_of(s);
    switch (event) {
    case SPR_CREATE:
        // Splits the text into lines and sets up the slider with the address of first_line.
        // Scrolling thus changes first_line, and the next refresh shows the lines from there.
        textlist_setup(s, &d->lines, &d->slider, d->pnl, d->text, s->font, &d->first_line, kVisibleLines, int(s->w),
                       int(s->h));
        [[fallthrough]];
    case SPR_REFRESH: {
        char* shown = d->lines ? d->lines->join(d->first_line, kVisibleLines) : nullptr;
        s->set_text(shown);
        delete[] shown;
        break;
    }
    case SPR_DESTROY:
        slider_delete(&d->slider);
        strlist_delete(&d->lines);
        break;
    default:
        break;
    }
    // On destroy the slider has just been deleted, so this test relies on slider_delete clearing
    // the pointer.
    if (d->slider) d->slider->ctrl_proc(s, event);
    return 0;
}

namespace {
msg_dlg_hook g_msg_hook = nullptr;
}

// The previous hook is returned so that the caller can put it back.
msg_dlg_hook set_msg_dlg_hook(msg_dlg_hook hook)
{
    msg_dlg_hook old = g_msg_hook;
    g_msg_hook = hook;
    return old;
}

int msg_dlg(int priority, spr* owner, const char* text, int style, int flags, spr_cb content, int value)
{
    // A hook takes the place of the whole dialog: no window is made, and its return value is the
    // answer.
    if (g_msg_hook) return g_msg_hook(msg_request{priority, owner, text, style, flags, content, value});
    dlg_frame* d = dlg_frame::dlg_style(priority, owner, style, content, flags, value, text);
    // An unknown style returns 0, the same value as when the application quits during the dialog.
    if (!d) {
        LogPrintf("!msg_dlg: style %d!\n", style);
        return 0;
    }
    // Button values start at 1 and the border gives -1, so 0 can stand for no answer yet.
    while (d->result == 0)
        if (pump_msg_once() == 1) break;
    int result = d->result;
    delete d;
    return result;
}

int msg_dlg_spr(spr* sprite, const char* text, int style, int flags)
{
    // Ten priorities above the sprite puts the box in front of it. The sprite is also the owner
    // and gets the refresh when a button is pressed.
    return msg_dlg(sprite->priority + 10, sprite, text, style, flags, msg_content_default, 0);
}

int msg_dlg_sel(int priority, const char* text, int style, int flags)
{
    return msg_dlg(priority, nullptr, text, style, flags, msg_content_default, 0);
}

// No text is passed; the callback must supply what the text control shows and may read value from
// the frame.
int msg_dlg_cb(int priority, spr_cb content, int style, int flags, int value)
{
    return msg_dlg(priority, nullptr, nullptr, style, flags, content, value);
}

int msg_ok(const char* text) { return msg_dlg(MSG_PRIORITY, nullptr, text, 1, 0, msg_content_default, 0); }

// Only the text is used; the window, the caption and the flags are ignored. The first button gives
// 0 and the second 6, while -1 covers a dialog that ended without either.
int msg_yesno(HWND, const char* text, const char*, UINT)
{
    switch (msg_dlg(MSG_PRIORITY, nullptr, text, 2, 0, msg_content_default, 0)) {
    case 1:
        return 0;
    case 2:
        return 6;
    default:
        return -1;
    }
}
