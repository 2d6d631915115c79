// The game layer's life: the title screen and its menu, the start of a new game, the common
// start of every game and the end at window destruction.
#pragma once

#include <cstdint>

struct panel;
struct spr;

namespace game {
// Sound output and the sprite overlay; called at window creation before title_start.
void start();
// Frees the game record, sound, the map and the main screen, and reports leftover sprites.
void end();
}  // namespace game

constexpr int TITLE_PANEL_NO = 100;
constexpr int TITLE_W = 256, TITLE_H = 320;        // the menu panel
constexpr int TITLE_BTN_W = 256, TITLE_BTN_H = 64;  // one entry
constexpr int FULLPIC_W = 1024, FULLPIC_H = 768;
constexpr uint32_t TITLE_KEY = 0xFFFF00FFu;
constexpr int CMD_CONFIG_SCREEN = 32776;

// Menu entries by user value; the entry's image row in "gra/start/newgame.bmp" is its value.
enum title_act { TA_NEW = 0, TA_LOAD = 1, TA_WEAPON = 2, TA_CONFIG = 3, TA_QUIT = 4 };

void title_start();
void title_return();
void title_menu_open();
void title_close();
// Replaces the full-screen picture; null only removes it.
void set_fullscreen_pic(const char* path);
int title_menu_cb(spr* s, int event);

void new_game();
void new_game_setup();
void game_common_start();
// Starts the game kept in a save slot: 0; -1 when it cannot be read (a message says so, and the
// running game and the title stay as they were).
int load_start(int slot);

// 0 new game, 1 a game being loaded; the common start sets it back to 0.
extern int16_t start_mode;
// Slot last chosen.
extern int cur_slot;
// Reuse a loaded game's seed (on at start; a main-screen button flips it).
extern int seed_reuse;
// Change hash of the game as it stood at the end of the common start.
extern uint32_t gm_start_hash;

// The title menu and the full-screen picture while they exist (null otherwise).
panel* title_panel();
spr* fullscreen_pic();
