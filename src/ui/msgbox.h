// The dialog frame and the message boxes built on it: a bitmap frame with three lines of text and
// up to five buttons, run modally through the nested message pump.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win.h"
#include "ui/msgpump.h"
#include "ui/panel.h"

struct strlist;
struct SLIDER;

struct dlg_frame {
    panel* pnl = nullptr;       // owned
    spr_cb content = nullptr;   // the text row forwards all its events here
    int32_t value = 0;          // free value for the content callback
    int32_t priority = 0;
    int32_t x = 0, y = 0;
    spr* owner = nullptr;       // refreshed when the result is set
    int32_t result = 0;         // 0 while open

    // This box's own message text, so that a box opened while another waits leaves it alone.
    const char* text = nullptr;
    int32_t first_line = 0;
    strlist* lines = nullptr;
    SLIDER* slider = nullptr;
    // The style's rows, copied: two boxes of one style may be open at once.
    std::vector<ctrl_rec> rows;

    // Centred in the screen area. With flags bit 0 a click outside gives result −1; without it
    // outside clicks are swallowed. With copy_table the dialog works on its own copy of the rows.
    dlg_frame(int priority, spr* owner, spr_cb content, int value, int flags, int w, int h, ctrl_rec* table,
              const char* bitmap, uint32_t colour_key, int r, int g, int b, int a, const char* text = nullptr,
              bool copy_table = false);
    ~dlg_frame();
    dlg_frame(const dlg_frame&) = delete;
    dlg_frame& operator=(const dlg_frame&) = delete;

    // Styles 1-8; null for any other.
    static dlg_frame* dlg_style(int priority, spr* owner, int style, spr_cb content, int flags, int value,
                                const char* text = nullptr);
    static dlg_frame* dlg_custom(int priority, spr* owner, ctrl_rec* table, int flags, int value, int w, int h,
                                 const char* bitmap, uint32_t colour_key, int alpha);
    void close();
    void notify(int event);
    void set_result(int v) { result = v; }
};

// The content of message boxes: the text in three lines, with a slider when it needs more.
int msg_content_default(spr* s, int event);

// Runs a box of the given style until a button gives its value (flags bit 0: an outside click
// gives −1); 0 when the application quit meanwhile.
int msg_dlg(int priority, spr* owner, const char* text, int style, int flags, spr_cb content, int value);
int msg_dlg_spr(spr* sprite, const char* text, int style, int flags);
int msg_dlg_sel(int priority, const char* text, int style, int flags);
int msg_dlg_cb(int priority, spr_cb content, int style, int flags, int value);
// A notice with OK: 1 when chosen.
int msg_ok(const char* text);

// 0 for the left button, 6 for the right one, −1 when the application quit. The window, caption
// and type are accepted and not used.
int msg_yesno(HWND wnd, const char* text, const char* caption, UINT type);

// Test seam: while a hook is set, every message box hands its request to it and returns the
// hook's answer at once, opening nothing and pumping no messages.
struct msg_request {
    int priority;
    spr* owner;
    const char* text;
    int style;
    int flags;
    spr_cb content;
    int value;
};
using msg_dlg_hook = int (*)(const msg_request& req);
// Returns the previous hook; null restores the real boxes.
msg_dlg_hook set_msg_dlg_hook(msg_dlg_hook hook);

constexpr int MSG_STYLES = 8;
constexpr int MSG_PRIORITY = 500;
