/*
 * Runs the modal name-entry window on one global state, so only one such window can be open at a
 * time. inpstr_dlg copies the caller's text into a work buffer, builds the dialog from g_rows and
 * pumps messages until a button sets the result. The field's callback makes a linebuf from the
 * work buffer and sends keys and characters to it. Each edit then broadcasts a refresh, on which
 * update copies the text back to the work buffer and places the composition and the cursor bar.
 */
#include "ui/inpstr.h"

#include <cstring>
#include <string>

#include "engine/cime.h"
#include "engine/main_wnd.h"
#include "ui/linebuf.h"
#include "ui/msgbox.h"
#include "ui/strlist.h"

namespace {

constexpr int kW = 240, kH = 72;

// The single name-entry state: the working copy, its editor, the composition and its sprites.
struct name_entry {
    char* work = nullptr;  // as large as the caller's buffer
    int size = 0;
    linebuf* line = nullptr;
    // The composition last seen, kept so that a tick can tell whether it has changed.
    std::string comp;
    spr* comp_text = nullptr;
    spr* comp_bg = nullptr;
    spr* bar = nullptr;
};
name_entry g_ne;
CIme* g_ime_override = nullptr;

CIme* ime() { return g_ime_override ? g_ime_override : main_ime(); }

constexpr spr_pos16 kOkCells[3] = {{-1, -1}, {0, 0}, {104, 0}};
constexpr spr_pos16 kCancelCells[3] = {{-1, -1}, {0, 32}, {104, 32}};

ctrl_rec layout(float x, float y, float w, float h)
{
    return ctrl_rec{1, SPR_NONE, 0, x, y, w, h, 255, 0, 255, 255, 0, nullptr, 4, -1, nullptr, cb_debug_frame, 0};
}

// The last field of a button row is both the choice of its faces and the dialog's result: 1 OK, 2
// cancel. The empty row at the end must stay, as dlg_frame copies rows until it meets order 0.
ctrl_rec g_rows[] = {
    layout(22, 8, 24, 23),
    {3, STR, 0, 22, 8, 24, 23, 0, 0, 255, 255, 0, "入力モード", 4, 5, nullptr, inpstr_mode_cb, 0},
    layout(52, 8, 162, 24),
    {3, STR, 0, 52, 8, 162, 24, 0, 0, 0, 255, 0, "文字列入力", 4, 4, nullptr, inpstr_field_cb, 0},
    layout(8, 40, 104, 32),
    {2, IMG, 0, 8, 40, 104, 32, 255, 255, 255, 0, 0, "gra/dlg/dialog02_bot.bmp", 4, -1, nullptr, inpstr_btn_cb, 1},
    layout(128, 40, 104, 32),
    {2, IMG, 0, 128, 40, 104, 32, 255, 255, 255, 0, 0, "gra/dlg/dialog02_bot.bmp", 4, -1, nullptr, inpstr_btn_cb, 2},
    {},
};

dlg_frame* dialog_of(spr* s) { return static_cast<dlg_frame*>(s->get_user2()); }

void refresh_dialog(spr* s)
{
    if (dlg_frame* d = dialog_of(s); d && d->pnl) d->pnl->broadcast(SPR_REFRESH);
}

// Shows the edited text and puts the composition and the cursor bar after the cursor.
void update(spr* s)
{
    // There is no editor before the field is created or after it is destroyed; the work buffer
    // then keeps its last text.
    if (!g_ne.line) return;
    if (g_ne.work && g_ne.size > 0) {
        // strncpy writes no NUL when the text fills the buffer, so the last byte is set by hand.
        std::strncpy(g_ne.work, g_ne.line->text, size_t(g_ne.size));
        g_ne.work[g_ne.size - 1] = 0;
    }
    s->set_text(g_ne.line->text);
    // The width of the bytes before the cursor gives the place of the composition. With 30 pixels
    // of text before the cursor and a composition 20 wide, the bar stands 50 to the right of the
    // field's left edge.
    const float cx = s->x + float(text_width(s->font, g_ne.line->text, g_ne.line->cursor));
    const float cw = float(text_width(s->font, g_ne.comp.c_str(), int(g_ne.comp.size())));
    if (g_ne.comp_text) g_ne.comp_text->set_rect(cx, s->y, cw, s->h);
    if (g_ne.comp_bg) g_ne.comp_bg->set_rect(cx, s->y, cw, s->h);
    if (g_ne.bar) g_ne.bar->set_rect(cx + cw, s->y, 2, s->h);
}

spr* box(int priority, float x, float y, float w, float h, int r, int g, int b, int a)
{
    spr* s = spr::spr_shape(priority, BOX, 1, x, y, w, h, 0, 0);
    s->set_color(r, g, b, a);
    return s;
}

}  // namespace

CIme* set_inpstr_ime(CIme* i)
{
    CIme* old = g_ime_override;
    g_ime_override = i;
    return old;
}

int inpstr_dlg(int priority, char* buf, int size)
{
    if (!buf || size < 1) return 2;
    // The buffer of the previous call is freed here and not on closing, because the result is
    // copied from it after the dialog has been deleted.
    delete[] g_ne.work;
    g_ne.work = new char[size_t(size)]();
    g_ne.size = size;
    std::strncpy(g_ne.work, buf, size_t(size));
    g_ne.work[size - 1] = 0;

    dlg_frame* d = new dlg_frame(priority, nullptr, nullptr, 0, 0, kW, kH, g_rows, "gra/dlg/Bg_name.bmp", 0, 255,
                                 255, 255, 255, nullptr, true);
    // When the pump reports 1 the loop ends with the result still 0, so the caller's buffer is
    // left alone.
    while (d->result == 0)
        if (pump_msg_once() == 1) break;
    const int result = d->result;
    // This destroys the field and its linebuf, but not g_ne.work, which already holds the last
    // edit.
    delete d;
    if (result == 1) {
        std::strncpy(buf, g_ne.work, size_t(size));
        buf[size - 1] = 0;
    }
    return result;
}

int inpstr_btn_cb(spr* s, int event)
{
    const spr_pos16* cells = get_ctrl_rec(s)->user == 1 ? kOkCells : kCancelCells;
    if (btn_push(s, event, cells) == 1) {
        dlg_frame* d = dialog_of(s);
        d->set_result(get_ctrl_rec(s)->user);
        d->notify(SPR_REFRESH);
    }
    return 0;
}

int inpstr_mode_cb(spr* s, int event)
{
    // Ticks are needed because the input mode can change without any event reaching this control.
    if (event == SPR_CREATE) s->set_flags(s->flags | SPR_F_TICK);
    if ((event == SPR_CREATE || event == SPR_TICK || event == SPR_REFRESH) && ime()) {
        const char* label = nullptr;
        ime()->GetInputMode(&label);
        // The label is set only when it differs, so that a tick without a change does no work.
        if (label && (!s->get_text() || std::strcmp(s->get_text(), label) != 0)) s->set_text(label);
    }
    return 0;
}

int inpstr_field_cb(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE:
        // Clears whatever an earlier field left in the shared state before new sprites are made.
        g_ne.comp.clear();
        spr_delete(&g_ne.bar);
        spr_delete(&g_ne.comp_text);
        spr_delete(&g_ne.comp_bg);
        // The composition's background lies one priority above the field and its text and the bar
        // two above, so both stay visible over the edited text.
        g_ne.bar = box(s->priority + 2, s->x, s->y, 2, s->h, 0, 0, 255, 255);
        g_ne.comp_text = spr::spr_text(s->priority + 2, "ing", s->font, s->x, s->y, 32, 16, s->format);
        g_ne.comp_text->set_color(255, 0, 0, 255);
        g_ne.comp_bg = box(s->priority + 1, s->x, s->y, 32, 16, 0, 0, 255, 127);
        s->set_flags(s->flags | SPR_F_TICK);
        delete g_ne.line;
        // The editor starts from the work buffer, so inpstr_dlg must fill that before it builds
        // the dialog.
        g_ne.line = new linebuf(g_ne.work, g_ne.size);
        if (!s->is_focused()) s->set_focus(false);
        update(s);
        break;
    case SPR_DESTROY:
        if (ime()) ime()->SetInputMode(0);
        g_ne.comp.clear();
        spr_delete(&g_ne.bar);
        spr_delete(&g_ne.comp_text);
        spr_delete(&g_ne.comp_bg);
        delete g_ne.line;
        g_ne.line = nullptr;
        break;
    case SPR_TICK:
        if (g_ne.comp_text) {
            // The composition is polled on each tick, and null counts as empty. It is only shown
            // beside the text here; it does not enter the linebuf.
            const char* now = ime() ? ime()->GetText(0) : nullptr;
            if (!now) now = "";
            if (g_ne.comp != now) {
                g_ne.comp = now;
                g_ne.comp_text->set_text(now);
                refresh_dialog(s);
            }
        }
        break;
    case SPR_KEYDOWN:
        if (g_ne.line) g_ne.line->on_key(int(g_spr_input.key));
        refresh_dialog(s);
        break;
    case SPR_CHAR:
        if (g_ne.line) g_ne.line->on_char(int(g_spr_input.key));
        refresh_dialog(s);
        break;
    case SPR_REFRESH:
        update(s);
        break;
    default:
        break;
    }
    return 0;
}
