// Sprites: every 2D element of every screen, in one list ordered by priority and then by y
// (the later of equals on top). The frame draws the list head to tail; input hit-tests it from
// the tail.
#pragma once

#include <cstdint>

#include "engine/emath.h"
#include "platform/win.h"

class CTex;
class CPrim;
class arms_view;

enum spr_kind { SPR_NONE = 0, IMG = 1, STR = 2, BOX = 3, LINE = 4, ARC = 5, MODEL = 6 };

enum spr_event {
    SPR_CREATE = 1,
    SPR_DESTROY = 2,
    SPR_LDOWN = 3,
    SPR_LUP = 4,
    SPR_MDOWN = 5,
    SPR_MUP = 6,
    SPR_RDOWN = 7,
    SPR_RUP = 8,
    SPR_ENTER = 9,
    SPR_LEAVE = 10,
    SPR_MOVE = 11,
    SPR_TICK = 12,
    SPR_REFRESH = 13,
    SPR_KILLFOCUS = 14,
    SPR_WHEEL = 15,
    SPR_KEYUP = 16,
    SPR_KEYDOWN = 17,
    SPR_CHAR = 18,
};

// Sprite flags.
constexpr int SPR_F_NOHOVER = 1;  // skipped when looking for the hovered sprite
constexpr int SPR_F_TICK = 2;     // wants tick events (12)
constexpr int SPR_F_MOVE = 4;     // wants mouse-move events (11)
constexpr int SPR_F_NOHIT = 8;    // never pressed, wheeled or hovered

// Render-state modes.
constexpr int RS_STANDARD = 1;
constexpr int RS_ADDITIVE = 2;
constexpr int RS_CUSTOM = 3;


struct spr;
using spr_cb = int (*)(spr* s, int event);

// One (render state, value) pair; a list ends with a pair whose state is negative.
struct spr_rs {
    int state;
    uint32_t value;
};

// A cell position in a bitmap (16-bit x, y).
struct spr_pos16 {
    int16_t x, y;
};

// A rectangle by corner and size.
struct spr_xywh {
    float x, y, w, h;
};

struct spr {
    int priority = 0;
    float x = 0, y = 0, w = 0, h = 0;
    int state = 0;  // kept by the widgets (button state)
    int serial = 0;
    spr* next = nullptr;
    spr* prev = nullptr;
    int flags = 0;
    int kind = SPR_NONE;
    int fill = 0;
    int weapon_type = 0, model_no = 0;
    float ofs_x = 0, ofs_y = 0;
    float center_x = 0, center_y = 0;
    char* image_path = nullptr;
    int image_w = 0, image_h = 0;
    uint32_t color_key = 0;
    ColorF colors[4]{};  // top-left, top-right, bottom-right, bottom-left
    float angle = 0;
    float sweep = 0;
    RECT src{0, 0, 0, 0};
    char* text = nullptr;
    int font = 0;
    int format = 5;
    spr_cb callback = nullptr;
    void* user1 = nullptr;
    void* user2 = nullptr;
    CTex* tex = nullptr;
    bool tex_shared = false;  // tex came from set_texture, not from the texture cache
    CPrim* prim = nullptr;
    int rs_mode = RS_STANDARD;
    spr_rs* rs_list = nullptr;
    arms_view* model = nullptr;

    // path_or_text: the bitmap path of an IMG, the text of a STR. format −1 gives 5;
    // a negative sweep is a full turn, a negative angle 0.
    spr(int priority, int kind, int fill, float x, float y, float w, float h, const char* path_or_text,
        uint32_t color_key, int font, int format, float angle, float sweep);
    ~spr();
    spr(const spr&) = delete;
    spr& operator=(const spr&) = delete;

    // w or h 0 take the image's size at the first draw.
    static spr* spr_img(int priority, const char* path, uint32_t color_key, float x, float y, float w, float h);
    static spr* spr_shape(int priority, int kind, int fill, float x, float y, float w, float h, float angle,
                          float sweep);
    static spr* spr_text(int priority, const char* text, int font, float x, float y, float w, float h, int format);

    int set_flags(int flags);
    int set_priority(int p);
    void set_image(const char* path, uint32_t color_key);
    void set_image_path(const char* path);
    // An IMG shows this part of a texture its caller keeps (one reference held until the image
    // changes or the device objects go), in place of the cache's texture of its bitmap: sprites
    // sharing one texture draw as one batch. The sprite takes the part's size when it has none.
    void set_texture(CTex* t, const RECT& part);
    void set_model(int weapon_type, int model_no);
    void set_colors(const ColorF c[4]);
    void set_colorf(float r, float g, float b, float a);
    // A negative channel keeps its value.
    void set_color(int r, int g, int b, int a);
    void set_alpha(int a);
    void alpha_on() { set_alpha(255); }
    void alpha_off() { set_alpha(0); }
    spr_cb get_callback() const { return callback; }
    void set_user1(void* p) { user1 = p; }
    void* get_user1() const { return user1; }
    void set_user2(void* p) { user2 = p; }
    void* get_user2() const { return user2; }
    void set_rect_ofs(float x, float y, float ox, float oy, float w, float h);
    void set_rect(float x, float y, float w, float h);
    void set_pos_ofs(float x, float y, float ox, float oy);
    void set_pos(float x, float y);
    void set_srcrect(float x, float y, float w, float h);
    void set_srcrect_p(const spr_xywh* r);
    void set_srcpos(const spr_pos16* p);
    // null frees the text; font when ≥ 0, format when not −1.
    void set_text(const char* text, int font = -1, int format = -1);
    void set_text_d(int n, int font = -1, int format = -1);
    void set_text_ld(long n, int font = -1, int format = -1);
    const char* get_text() const { return text; }
    void set_center(float cx, float cy);
    void set_angle(float a);
    void set_arc(float radius, float start, float sweep);
    void setrs(int mode, const spr_rs* list);
    // Binds them and sends the created event (1).
    void set_callback(spr_cb cb, void* u1, void* u2);
    void send_event(int event, spr_cb only = nullptr);
    void draw();

    // True when the point lies in the sprite (IMG, STR and BOX only).
    bool hit(int px, int py) const;
    bool is_mouse_over() const;
    bool is_left_down_over() const;
    void release_capture();
    void clear_hover();
    void set_focus(bool with_caret);
    void kill_focus();
    bool is_focused() const;
    // n < 0: after the whole text.
    void place_caret(int n);

    // Program-wide operations.
    static int set_outline(int on);
    static void calcrect(RECT* out, int font, int format, const char* text);
    static void init();
    static void uninit();
    static int kill_layer() { return 0; }
    static void debug_overlay();
    static void dump_leftover();
    // Delivers a button, wheel or key event at the mouse to the topmost sprite below `below`.
    static void dispatch(int event, spr* below);
    static void broadcast(int event, spr_cb only = nullptr);
    static spr* find_at(int x, int y, spr* below);
    static void clear_capture_all();
    static spr* head();
    static spr* tail();
    static spr* focused();
    static spr* hovered();
    static spr* pressed(int button);  // 0 left, 1 middle, 2 right

    // Unlinks and places the sprite again by priority and y.
    void resort();
    void update_prim();
    void make_device_objects();
    void release_device_objects();
    void drop_texture();
    // "#serial address priority name x y w h".
    void describe(char* out, int size) const;
};

// Destroys and frees the sprite held and clears the holder.
void spr_delete(spr** holder);

// Input state every callback may read.
struct spr_input {
    int mouse_x = 0, mouse_y = 0;  // back-buffer pixels
    WPARAM buttons = 0;            // wParam of the last mouse message
    int wheel = 0;                 // wheel steps of the last wheel message, else 0
    WPARAM key = 0;                // wParam and lParam of the last key or character message
    LPARAM key_data = 0;
};
extern spr_input g_spr_input;

// Turns one window message into sprite events; always 0.
LRESULT spr_dispatch_msg(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
// Draws the whole list, head to tail, sending render states only when the mode changes.
void change_rs();

// The shared fonts (index 0-9), null while the device is down.
class CFont;
CFont* spr_font(int index);
constexpr int SPR_FONTS = 10;

// Developer aids: the "info" sprite of developer mode, null when absent.
spr* spr_info_sprite();

// The shell's mouse-cursor sprite: an image at priority 1000, never hit-tested; moved in
// window coordinates.
void* cursor_sprite_create(const char* path, int w, int h);
void cursor_sprite_move(void* sprite, int x, int y);
void cursor_sprite_destroy(void* sprite);
