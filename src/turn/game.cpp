/*
 * Takes the program from the title screen into a running game and back out at the end. Menu
 * presses arrive in title_menu_cb, which starts a new game, loads a slot, opens the weapon list or
 * settings, or quits. A new game and a loaded one put their record in gm by different ways and
 * meet in game_common_start, which tells them apart by start_mode. So gm and start_mode must both
 * be set before that call. The title panel and the full-screen picture are owned here and freed
 * before they are replaced.
 */
#include "turn/game.h"

#include "base.h"
#include "data/change_hash.h"
#include "data/slot_dlg.h"
#include "map/map_view.h"
#include "view3d/map3d.h"
#include "map/scnop.h"
#include "data/unit_tables.h"
#include "unitclas.h"
#include "map/env.h"
#include "map/weapon.h"
#include "map/soumenu.h"
#include "data/rnd.h"
#include "data/scn_event.h"
#include "data/scn_load.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/dlog.h"
#include "engine/sound.h"
#include "data/sound_pool.h"
#include "gmdata.h"
#include "platform/win.h"
#include "turn/new_turn.h"
#include "turn/turn.h"
#include "ui/msgbox.h"
#include "ui/panel.h"
#include "ui/spr.h"

int16_t start_mode = 0;
int cur_slot = 0;
int seed_reuse = 1;
uint32_t gm_start_hash = 0;

namespace {

panel* g_title = nullptr;
spr* g_fullpic = nullptr;

// New game, load, weapon data, settings, quit.
ctrl_rec g_title_tbl[] = {
    {1, IMG, 0, 0, 0, TITLE_BTN_W, TITLE_BTN_H, 255, 255, 255, 255, TITLE_KEY, "gra/start/newgame.bmp", 0, -1,
     nullptr, title_menu_cb, TA_NEW},
    {1, IMG, 0, 0, 64, TITLE_BTN_W, TITLE_BTN_H, 255, 255, 255, 255, TITLE_KEY, "gra/start/newgame.bmp", 0, -1,
     nullptr, title_menu_cb, TA_LOAD},
    {1, IMG, 0, 0, 128, TITLE_BTN_W, TITLE_BTN_H, 255, 255, 255, 255, TITLE_KEY, "gra/start/newgame.bmp", 0, -1,
     nullptr, title_menu_cb, TA_WEAPON},
    {1, IMG, 0, 0, 192, TITLE_BTN_W, TITLE_BTN_H, 255, 255, 255, 255, TITLE_KEY, "gra/start/newgame.bmp", 0, -1,
     nullptr, title_menu_cb, TA_CONFIG},
    {1, IMG, 0, 0, 256, TITLE_BTN_W, TITLE_BTN_H, 255, 255, 255, 255, TITLE_KEY, "gra/start/newgame.bmp", 0, -1,
     nullptr, title_menu_cb, TA_QUIT},
    {},
};

// The load entry: a slot from the dialog over the title; a slot that cannot be read leaves the
// title as it was.
void title_load()
{
    const int slot = select_save_slot(TITLE_PANEL_NO + 10, 0);
    // A negative slot means that none was chosen, and the title stays open.
    if (slot < 0) return;
    cur_slot = slot;
    load_start(slot);
}

void title_quit()
{
    // Zero is the yes answer; anything else returns to the menu.
    if (msg_yesno(nullptr, "終了します\nよろしいですか？", nullptr, 0) != 0) return;
    set_fullscreen_pic(nullptr);
    panel_delete(&g_title);
    if (HWND w = GetMainWindow()) DestroyWindow(w);
}

}  // namespace

panel* title_panel() { return g_title; }
spr* fullscreen_pic() { return g_fullpic; }

void game::start()
{
    LogPrintf("game::start [%p]\n", static_cast<void*>(GetMainWindow()));
    sound_init(GetMainWindow());
    spr::debug_overlay();
}

void game::end()
{
    delete gm;
    gm = nullptr;
    sound_uninit();
    map_uninit();
    mainscr_close();
    map3d_free();
    panel_delete(&g_title);
    set_fullscreen_pic(nullptr);
    // Comes after the panel and the picture are deleted, so that those are not reported as
    // leftovers.
    spr::dump_leftover();
}

void set_fullscreen_pic(const char* path)
{
    delete g_fullpic;
    // The pointer is cleared at once, because a null path returns here and fullscreen_pic must not
    // hand out the deleted sprite.
    g_fullpic = nullptr;
    if (!path) return;
    const ScreenLayout& l = screen_layout();
    // Centred on the screen: a width of 1280 gives (1280 - 1024) / 2 = 128 at the left.
    g_fullpic = spr::spr_img(1, path, 0, float((l.width - FULLPIC_W) / 2), float((l.height - FULLPIC_H) / 2), 0, 0);
}

void title_menu_open()
{
    // An open menu is removed first, so calling this twice does not leave a second panel behind.
    panel_delete(&g_title);
    const ScreenLayout& l = screen_layout();
    g_title = new panel(TITLE_PANEL_NO, (l.width - TITLE_W) / 2, (l.height - TITLE_H) / 2, TITLE_W, TITLE_H);
    g_title->create_ctrls(g_title_tbl, nullptr, nullptr);
}

void title_close()
{
    set_fullscreen_pic(nullptr);
    panel_delete(&g_title);
}

void title_return()
{
    set_fullscreen_pic("gra/t_title.bmp");
    title_menu_open();
}

void title_start()
{
    set_fullscreen_pic(nullptr);
    bgm_play("bgm/qmtai.wav");
    title_return();
}

int title_menu_cb(spr* s, int event)
{
    const ctrl_rec* r = get_ctrl_rec(s);
    // The user value picks the image row as well as the action below. Results of btn_push other
    // than 1 start nothing.
    const btn_faces faces = btn_face_cells(TITLE_BTN_W, TITLE_BTN_H, r->user);
    if (btn_push(s, event, faces.cell) != 1) return 0;
    switch (r->user) {
    case TA_NEW:
        // This deletes the panel holding the pressed sprite, so neither the sprite nor its record
        // is used afterwards.
        title_close();
        new_game();
        break;
    case TA_LOAD:
        title_load();
        break;
    case TA_WEAPON:
        // The tables as their files hold them, over the title.
        loaddata_ac(AC_FILE_NAME);
        loaddata_clas(SHIP_FILE_NAME);
        loaddata_subm(SUBM_FILE_NAME);
        load_ac_disp_data(ACD_FILE_NAME);
        load_ship_disp_data(SHIPD_FILE_NAME);
        load_subm_disp_data(SUBMD_FILE_NAME);
        weapon_list_open(TITLE_PANEL_NO + 10);
        break;
    case TA_CONFIG:
        // Posted, not sent: the settings command is handled after this callback has returned.
        PostMessageA(GetMainWindow(), WM_COMMAND, CMD_CONFIG_SCREEN, 0);
        break;
    case TA_QUIT:
        title_quit();
        break;
    default:
        break;
    }
    return 0;
}

void new_game()
{
    if (gm) {
        LogPrintf("!new_game: delete gm!\n");
        delete gm;
        gm = nullptr;
    }
    new_game_setup();
}

void new_game_setup()
{
    scn_events_clear();
    gm = new gmdata;
    gm->h.side = 0;
    gm->h.scn_no = 1;
    env_default(gm);
    officer_clear();
    // The options the scenario loader reads are chosen before it runs.
    options_edit(200);
    LogPrintf("base_data_set %d\n", 1);
    gm->bd_n = base::load(gm->bs, 1);
    gm->bd_n = 198;
    scn_load(gm, 1);
    gm->h.bgmno = 0;
    gm->h.bgm_on = 1;
    scnop::open();
    start_mode = 0;
    game_common_start();
}

int load_start(int slot)
{
    // The slot is read into its own record first. The running game is deleted only once that has
    // worked, so a failed load leaves it untouched.
    gmdata* g = gmdata::load(slot, 1);
    if (!g) {
        LogPrintf("!load_start: slot %d load error!\n", slot);
        msg_ok("セーブデータを読み込めません。");
        return -1;
    }
    title_close();
    delete gm;
    gm = g;
    cur_slot = slot;
    start_mode = 1;
    game_common_start();
    return 0;
}

void game_common_start()
{
    set_fullscreen_pic(nullptr);
    set_game_bgm(-1);
    // The stored seed is used only for a loaded game with seed_reuse on; otherwise -1 is passed.
    seed_random(start_mode != 0 && seed_reuse && gm ? gm->h.seed : -1);
    phase_end_cnt = 0;
    turn_stop_req = 1;
    map_init();
    mainscr_open();
    // A loaded game resumes within its saved turn, so the new-turn step runs for a new game only.
    if (start_mode == 0) new_turn_proc();
    if (start_mode == 1) start_mode = 0;
    // Taken last, so changes made by the start itself, such as those of new_turn_proc, do not
    // count as changes to the game.
    gm_start_hash = gm ? gm_change_hash(gm) : 0;
}

