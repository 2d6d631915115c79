// The weapon data screens: a sortable list of the aircraft types or warship classes of both
// sides filtered by nation, and the modal detail window of one type or class with its picture,
// figures and description, stepping through the list. The cell functions also serve other
// screens that show a class or an aircraft type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct spr;
struct panel;
struct listwin;
struct shipclas;
struct submclas;
struct scdd;

struct weapon_entry {
    int32_t rank;
    int32_t category;  // 0 aircraft types, 1 warship classes, 2 submarine classes
    int32_t side;
    int32_t number;
};

int weapon_list_open(int priority);
void weapon_list_close();
void weapon_list_build();
// Column 0 the kind or type name, 1 the name; direction 0 ascending, 1 descending; ties keep
// the previous order.
void weapon_list_sort(int column, int direction);
const std::vector<weapon_entry>& weapon_list_entries();
listwin* weapon_list_win();
extern int weapon_list_category, weapon_list_filter;
// The name of nation filter 0-5 and whether it takes an army.
const char* weapon_filter_name(int filter);
bool weapon_filter_has(int filter, int army);

// Kind 0 aircraft type, 1 warship class, 2 submarine class; flags bit 0 a previous entry exists,
// bit 1 a next one; ship: the ship whose own values the developer row shows (-1 none). Returns 1
// closed, 2 previous, 3 next (0 when the application quit); out of range: 1 without a window.
int weapon_detail_open(int priority, int kind, int side, int number, int flags, int ship);
// The window alone, without its modal loop (false out of range), and its removal.
bool weapon_detail_create(int priority, int kind, int side, int number, int flags, int ship);
void weapon_detail_destroy();
// The detail of a ship's class.
int sh_detail_open(int priority, int side, int ship, int flags);
// The detail window while it is open.
panel* weapon_detail_panel();
// The text of the detail control at (x, y) of its table ("" for none).
std::string weapon_detail_text(int x, int y);

// Cells shared with other screens: each acts on create and refresh; the field is the row's
// user value unless it is passed.
int weapon_pic_disp(spr* s, int event, int side, int kind, int number);
int acd_pic_disp(spr* s, int event, int side, int type);
int acd_maker_text(spr* s, int event, int side, int type);
int acd_kind_text(spr* s, int event, int side, int type);
int acd_role_text(spr* s, int event, int side, int type);
int acd_disp_num(spr* s, int event, int side, int type);
int acd_disp_text(spr* s, int event, int side, int type);
int acd_disp_fixed(spr* s, int event, int side, int type);
int acd_disp_perf(spr* s, int event, int side, int type);
int acd_disp_byte(spr* s, int event, int side, int type);
int acd_disp_level(spr* s, int event, int side, int type);
int shclass_disp_num(spr* s, int event, const shipclas* c, int field);
int subclass_disp_num(spr* s, int event, const submclas* c, int field);
int shdoc_disp_val(spr* s, int event, const scdd* d, int index);
int shdoc_disp_byte(spr* s, int event, const scdd* d, int index);

// The texts the cells show.
int shclass_field(const shipclas* c, int field);
int subclass_field(const submclas* c, int field);
// A display value in hundredths: "%5.3g" of v / 100, or "%5d" when v is a multiple of 100.
std::string hundredths_text(int v);
// Maker entry of a side (empty outside 0-30).
const char* acd_maker_name(int side, int maker);
// Refit type 0-5 of a warship class (empty above).
const char* refit_name(int refit);
// At most 52 bytes of a description line, never cut inside a double-byte character.
std::string desc_line(const char* p, int max);

constexpr int WEAPON_LIST_W = 328, WEAPON_LIST_H = 504, WEAPON_LIST_ROWS = 19;
constexpr int WEAPON_DETAIL_W = 800, WEAPON_DETAIL_H = 600;
struct wp_place {
    int x, y, w, h;
};
wp_place weapon_list_row(int row);
wp_place weapon_list_header(int column);
wp_place weapon_list_category_btn(int category);
wp_place weapon_list_filter_place();
wp_place weapon_list_close_place();
// Previous (0), next (1) and close (2) of the detail window.
wp_place weapon_detail_btn(int which);
