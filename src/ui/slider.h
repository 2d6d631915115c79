// The vertical scroll bar of every list and long text: arrows, page areas, a three-part thumb and
// a wheel area over the list. The value (first visible item) follows the thumb's pixel position.
#pragma once

#include <cstdint>

struct spr;
struct panel;

struct SLIDER {
    using change_fn = void (*)(SLIDER*);

    // Sprite slots.
    enum { WHEEL, UP, PAGE_UP, THUMB_TOP, THUMB_BODY, THUMB_BOTTOM, PAGE_DOWN, DOWN, SPRITES };
    // Callback slots.
    enum { CB_UP, CB_PAGE_UP, CB_THUMB, CB_PAGE_DOWN, CB_DOWN, CALLBACKS };

    spr* owner;
    panel* pnl;  // refreshed after every change
    int32_t x_offset, y_offset;
    int32_t pos;    // thumb position in pixels from the track's top, 0..travel
    int32_t thumb;  // thumb length in pixels
    int32_t track;  // track length in pixels
    int32_t value;  // first visible item, 0..total - page
    int32_t page;
    int32_t total;
    int32_t drag_x, drag_y, drag_pos;
    uint8_t dragging;
    int32_t wheel;  // wheel area width; negative: it reaches that far to the left
    spr* sprites[SPRITES];
    int (*callbacks[CALLBACKS])(spr*, int);
    change_fn on_change;
    int32_t* bound;
    int32_t travel;

    SLIDER(panel* pnl, change_fn on_change, int value, int page, int total, int length, spr* owner, int wheel,
           int x_offset, int y_offset);
    // A slider that keeps *bound equal to its value, starting from the variable's value.
    static SLIDER* SLIDER_int(panel* pnl, int32_t* bound, int page, int total, int length, spr* owner, int wheel,
                              int x_offset, int y_offset);
    ~SLIDER();
    SLIDER(const SLIDER&) = delete;
    SLIDER& operator=(const SLIDER&) = delete;

    void init(panel* pnl, change_fn on_change, int32_t* bound, int value, int page, int total, int length, spr* owner,
              int wheel, int x_offset, int y_offset);
    // The slider's part of the carrying control's callback: makes (1), places (13) and deletes (2)
    // its sprites at the control's position plus the offsets.
    void ctrl_proc(spr* control, int event);
    void set_pos(int px);
    // Pixels for n items: 0 when everything is visible, else at least 1.
    int items_px(int n) const;

    // Pixels of one arrow step, one page step and one wheel turn of d notches (positive away
    // from the user), signed as they move the thumb.
    int arrow_px() const;
    int page_px() const;
    int wheel_px(int d) const;
    // Moves the thumb by px pixels and refreshes the panel.
    void move_by(int px);
    // Height of the whole bar.
    int length() const { return track + 32; }

    void install_callbacks();
    void make_sprites(int priority);
    void place(int x, int y);
    void delete_sprites();
};

void slider_delete(SLIDER** holder);

// Press-and-hold repeat of the arrows and page areas, kept in the sprite's state word: the press
// sets it to kRepeatFirst; each tick counts it down and, on reaching 0, steps and rearms with
// kRepeatNext. True when a tick is due to step.
constexpr int kRepeatFirst = 10;
constexpr int kRepeatNext = 2;
bool slider_repeat_tick(int32_t& state);
