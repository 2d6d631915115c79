// Panels: a window built from a static table of control records, one sprite per visible row,
// with the generic control callbacks (layout frames, hover highlight, buttons, check boxes).
#pragma once

#include <cstdint>

#include "ui/spr.h"

// One row of a control table; a table ends with a row whose order is 0.
struct ctrl_rec {
    int32_t order;  // priority offset over the panel's priority
    int32_t kind;   // spr_kind; 0 only records a rectangle
    int32_t fill;
    float x, y;  // relative to the panel's corner
    float w, h;  // 0 for a bitmap takes the bitmap's own size
    uint8_t r, g, b, a;  // a = 0 creates the sprite hidden
    uint32_t colour_key;
    const char* text;  // bitmap path (kind 1) or label (kind 2)
    int32_t font;
    int32_t format;  // −1: centred (5)
    spr* sprite;     // set while the row's sprite exists
    spr_cb callback;
    int32_t user;
};

struct panel {
    int32_t priority = 0;
    float x = 0, y = 0, w = 0, h = 0;
    uint8_t colour[4]{};  // R, G, B, A
    spr* bg = nullptr;
    spr* border = nullptr;
    ctrl_rec* table = nullptr;
    uint8_t dragging = 0;
    int32_t drag_x = 0, drag_y = 0;

    panel(int priority, int x, int y, int w, int h);
    ~panel();
    panel(const panel&) = delete;
    panel& operator=(const panel&) = delete;

    void set_frame(int r, int g, int b, int a, spr_cb cb, void* user1, void* user2);
    void set_bg(const char* path, uint32_t colour_key, int alpha, spr_cb cb, void* user1, void* user2);
    void set_bg_callback(spr_cb cb, void* user1, void* user2);
    // An invisible sprite over the whole screen just under the panel: clicks outside the window
    // reach it and nothing below.
    void set_border(spr_cb cb, void* user1, void* user2);
    void notify_border(int event);
    void create_ctrls(ctrl_rec* table, void* user1, void* user2);
    void destroy_ctrls();
    void broadcast(int event, spr_cb only = nullptr);
    void move_by(float dx, float dy);
    int drag(spr* s, int event);
    void close();
};

void panel_delete(panel** holder);
// A panel of w x h centred in the screen's inner area, its background picture keyed on colour key
// and no border.
panel* panel_centred(int priority, int w, int h, const char* bg, uint32_t key);
ctrl_rec* get_ctrl_rec(spr* s);
// The background callback that drags the panel given as user pointer 1.
int cb_panel_drag(spr* s, int event);

// Runs a modal screen: pumps messages until *done is set or the application quits, then
// deletes the panel. Returns 1 when the application is quitting (the quit message stays queued).
int panel_run_modal(panel** holder, const int* done);

// Generic control callbacks.
int cb_debug_frame(spr* s, int event);
int cb_debug_only(spr* s, int event);
int cb_hover_show(spr* s, int event);
// Shows cells[state], or hides the sprite when that cell has a negative coordinate.
int btn_set_cell(spr* s, int event, const spr_pos16* cells, int state);
// State 0 normal, 1 hover, 2 pressed; 1 on a click.
int btn_push(spr* s, int event, const spr_pos16* cells);
// State bits: hover 1, pressed 2, checked 4 (set by the caller); cells for states 0-7; 1 on a click.
int btn_toggle(spr* s, int event, const spr_pos16* cells);
// Alphas per state (negative hides); 1 on a click.
int btn_push_alpha(spr* s, int event, const int32_t* alphas);
// Check box from "gra/btn/checkbox.bmp" in 16 × 16 cells; 1 on a click.
int btn_checkbox(spr* s, int event, int checked);

// Button bitmaps hold one button per row of cells: the normal, hover and pressed faces side by
// side, each w × h. The cells of the button in row `row`.
struct btn_faces {
    spr_pos16 cell[3];
};
constexpr btn_faces btn_face_cells(int w, int h, int row)
{
    return btn_faces{{{0, static_cast<int16_t>(row * h)},
                      {static_cast<int16_t>(w), static_cast<int16_t>(row * h)},
                      {static_cast<int16_t>(2 * w), static_cast<int16_t>(row * h)}}};
}

// The check box's cells by state.
extern const spr_pos16 g_checkbox_cells[8];
