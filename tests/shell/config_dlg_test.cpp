// The settings dialog in its own window before the program's window exists, driven by SDL
// events through the platform layer, the sprite dispatch and the nested pump.
#include "shell/config_dlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "config_ui_fixture.h"
#include "engine/ini.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "shell/app.h"
#include "shell/wndproc.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "ui/msgpump.h"

using cfgt::ConfigUi;
using cfgt::Injector;

namespace {

std::function<void(HWND)> g_script;
int g_opened = 0;
void open_hook(HWND wnd)
{
    ++g_opened;
    if (g_script) g_script(wnd);
}

// Delivers everything queued, the way the dialog's own loop would.
void drain()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message != WM_QUIT) pump_msg_once();
}

Injector injector(HWND wnd) { return Injector{wnd, CONFIG_DLG_W, CONFIG_DLG_H}; }

class ConfigDlg : public ConfigUi {
protected:
    void SetUp() override
    {
        ConfigUi::SetUp();
        config_dlg_allow_headless(true);
        config_dlg_set_open_hook(open_hook);
        g_opened = 0;
        g_script = nullptr;
    }
    void TearDown() override
    {
        g_script = nullptr;
        config_dlg_set_open_hook(nullptr);
        config_dlg_allow_headless(false);
        // The dialog gave its window and device up again.
        EXPECT_EQ(get_main_device(), nullptr);
        ConfigUi::TearDown();
    }
};

const char* const kFile =
    "[CONFIG]\r\nANTI=0\r\nANISO=1\r\nZSORT=0\r\n3DWEAT=0\r\nSHADOW=1\r\nHARD=0\r\nBUMP=0\r\nWAVE=0\r\n"
    "REFLECT=1\r\nFILTER=3\r\nFORMAT=0\r\nMIPMAP=0\r\nADAPTER=0\r\nCURSOR=2\r\n";

}  // namespace

TEST_F(ConfigDlg, RoundTripChangesControlsAndOkWritesAndApplies)
{
    put_cfg(kFile);
    ASSERT_TRUE(config_file(-1));
    g_config[CFG_SCREEN] = 0;
    g_config[CFG_WINMODE] = 0;
    g_script = [](HWND wnd) {
        const config_dlg* d = config_dlg_current();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->reflect, 1);
        EXPECT_EQ(d->filter, 3);
        EXPECT_TRUE(d->mip_auto);
        EXPECT_EQ(d->cursor, 2);
        const Injector in = injector(wnd);
        // The slider is disabled while "自動生成" is checked.
        in.click(config_dlg_point(CDC_MIP, 6));
        drain();
        EXPECT_EQ(d->mip, 1);
        in.click(config_dlg_point(CDC_MIP_AUTO, -1));
        drain();
        EXPECT_FALSE(d->mip_auto);
        EXPECT_TRUE(d->mip_enabled);
        in.click(config_dlg_point(CDC_MIP, 6));
        in.click(config_dlg_point(CDC_CURSOR, 0));
        in.click(config_dlg_point(CDC_ANTI, -1));
        // The reflection list opens on the press and takes the row released on.
        in.click(config_dlg_point(CDC_REFLECT, -1));
        drain();
        in.click(config_dlg_point(CDC_REFLECT, 2));
        drain();
        EXPECT_EQ(d->mip, 6);
        EXPECT_EQ(d->cursor, 0);
        EXPECT_TRUE(d->anti);
        EXPECT_EQ(d->reflect, 2);
        // Drawn in the dialog's window: the face, the checked and the unchecked boxes.
        SendMessageA(wnd, WM_PAINT, 0, 0);
        EXPECT_EQ(cfgt::pixel_at(6, 390), 0xD4D0C8u);
        const POINT anti = config_dlg_point(CDC_ANTI, -1), zsort = config_dlg_point(CDC_ZSORT, -1);
        EXPECT_EQ(cfgt::pixel_at(anti.x, anti.y), cfgt::kChecked);
        EXPECT_EQ(cfgt::pixel_at(zsort.x, zsort.y), cfgt::kUnchecked);
        in.click(config_dlg_point(CDC_OK, -1));
    };
    EXPECT_EQ(config_dialog_show(0), 1);
    EXPECT_EQ(g_opened, 1);
    EXPECT_EQ(cfgt::g_hook_calls, 1);
    EXPECT_EQ(g_config[CFG_MIPMAP], 6);
    EXPECT_EQ(g_config[CFG_CURSOR], 0);
    EXPECT_EQ(g_config[CFG_ANTI], 1);
    EXPECT_EQ(g_config[CFG_REFLECT], 2);
    EXPECT_EQ(g_config[CFG_FILTER], 3);
    EXPECT_EQ(g_config[CFG_RESERVED], 1);
    EXPECT_EQ(g_config[CFG_SCREEN], 1);
    EXPECT_EQ(g_config[CFG_WINMODE], 2);
    EXPECT_EQ(ini_read_int("CONFIG", "MIPMAP", -1, cfg.c_str()), 6);
    EXPECT_EQ(ini_read_int("CONFIG", "CURSOR", -1, cfg.c_str()), 0);
    EXPECT_EQ(ini_read_int("CONFIG", "ANTI", -1, cfg.c_str()), 1);
    EXPECT_EQ(ini_read_int("CONFIG", "REFLECT", -1, cfg.c_str()), 2);
}

// Shift held at start opens the dialog on an existing file, with the standard preset; Cancel
// leaves the settings and the file as they were.
TEST_F(ConfigDlg, ShiftAtStartOpensItAndCancelChangesNothing)
{
    put_cfg(kFile);
    Injector{}.key(SDL_SCANCODE_RSHIFT, true);
    g_script = [](HWND wnd) {
        const config_dlg* d = config_dlg_current();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->filter, 2);
        EXPECT_EQ(d->mip, 5);
        EXPECT_FALSE(d->mip_auto);
        const Injector in = injector(wnd);
        in.click(config_dlg_point(CDC_ANTI, -1));
        in.click(config_dlg_point(CDC_PRESET0 + 3, -1));
        in.click(config_dlg_point(CDC_CANCEL, -1));
    };
    ASSERT_TRUE(config_file(0));
    Injector{}.key(SDL_SCANCODE_RSHIFT, false);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(g_opened, 1);
    EXPECT_EQ(cfgt::g_hook_calls, 0);
    EXPECT_EQ(wavt::read_text(cfg), kFile);
    EXPECT_EQ(g_config[CFG_FILTER], 3);
    EXPECT_EQ(g_config[CFG_ANTI], 0);
    EXPECT_EQ(g_config[CFG_MIPMAP], 0);
    // Without Shift the same file opens nothing.
    ASSERT_TRUE(config_file(0));
    EXPECT_EQ(g_opened, 1);
}

// First start with a display: the standard preset, confirmed by Enter, is what the file keeps.
TEST_F(ConfigDlg, FirstStartEnterKeepsTheStandardPreset)
{
    g_script = [](HWND wnd) { injector(wnd).key(SDL_SCANCODE_RETURN, true); };
    ASSERT_TRUE(config_file(0));
    EXPECT_EQ(g_opened, 1);
    const struct {
        const char* key;
        int value;
    } want[] = {{"ANTI", 0},    {"ANISO", 1},   {"ZSORT", 1},  {"3DWEAT", 1}, {"SHADOW", 1},
                {"REFLECT", 1}, {"WAVE", 1},    {"FILTER", 2}, {"FORMAT", 1}, {"MIPMAP", 5}};
    for (const auto& w : want) EXPECT_EQ(ini_read_int("CONFIG", w.key, -1, cfg.c_str()), w.value) << w.key;
}

// Without a display the first start counts as Cancel: no window, the defaults written.
TEST_F(ConfigDlg, HeadlessFirstStartIsCancel)
{
    config_dlg_allow_headless(false);
    ASSERT_TRUE(config_file(0));
    EXPECT_EQ(g_opened, 0);
    EXPECT_EQ(ini_read_int("CONFIG", "FILTER", -1, cfg.c_str()), 2);
    EXPECT_EQ(ini_read_int("CONFIG", "MIPMAP", -1, cfg.c_str()), 1);
    EXPECT_EQ(ini_read_int("CONFIG", "ANISO", -1, cfg.c_str()), 0);
    EXPECT_EQ(cfgt::g_hook_calls, 0);
}

// Shader versions below 1.1: hardware vertex processing and bump mapping cannot be checked,
// the wave list has two rows and a preset's high wave quality becomes standard.
TEST_F(ConfigDlg, WithoutShadersTheirControlsAreDisabled)
{
    const config_caps none{false, false};
    config_set_caps(&none);
    g_config[CFG_HARD] = 1;
    g_script = [](HWND wnd) {
        const config_dlg* d = config_dlg_current();
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->hard_enabled);
        EXPECT_FALSE(d->hard);
        EXPECT_EQ(d->wave_items, 2);
        const Injector in = injector(wnd);
        in.click(config_dlg_point(CDC_HARD, -1));
        in.click(config_dlg_point(CDC_BUMP, -1));
        in.click(config_dlg_point(CDC_PRESET0 + 3, -1));
        drain();
        EXPECT_FALSE(d->hard);
        EXPECT_FALSE(d->bump);
        EXPECT_EQ(d->wave, 1);
        EXPECT_TRUE(d->anti);
        EXPECT_TRUE(d->mip_auto);
        // A third wave row is not there: a click where it would be closes the list unchanged.
        in.click(config_dlg_point(CDC_WAVE, -1));
        drain();
        in.click(config_dlg_point(CDC_WAVE, 2));
        drain();
        EXPECT_EQ(d->wave, 1);
        in.click(config_dlg_point(CDC_WAVE, -1));
        drain();
        in.click(config_dlg_point(CDC_WAVE, 0));
        drain();
        EXPECT_EQ(d->wave, 0);
        injector(wnd).key(SDL_SCANCODE_ESCAPE, true);
    };
    EXPECT_EQ(config_dialog_show(0), 0);
    EXPECT_EQ(g_opened, 1);
    EXPECT_EQ(g_config[CFG_HARD], 1);
    EXPECT_EQ(cfgt::g_hook_calls, 0);
}

// The whole start: on a first start the dialog comes and goes before the program's window,
// which then gets its own device with the settings just confirmed.
TEST_F(ConfigDlg, FirstStartDialogHandsOverToTheProgramsWindow)
{
    // The program's window opens on the title screen: its picture, menu sheet and music.
    const std::string built = std::string(KV_RUNTIME_DIR) + "/dat";
    for (const char* item : {"gra/t_title.bmp", "gra/start", "bgm"})
        ASSERT_EQ(symlink((built + "/" + item).c_str(), dir.path(std::string("dat/") + item).c_str()), 0) << item;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string keep = old ? old : "";
    setenv("XDG_RUNTIME_DIR", dir.path("").c_str(), 1);  // the single-instance lock
    g_script = [](HWND wnd) {
        const Injector in = injector(wnd);
        in.click(config_dlg_point(CDC_CURSOR, 2));  // the system arrow: no cursor bitmap needed
        in.click(config_dlg_point(CDC_OK, -1));
    };
    std::thread closer([] {
        for (int i = 0; i < 500 && !GetMainWindow(); ++i) Sleep(10);
        Sleep(200);
        PostMessageA(GetMainWindow(), WM_COMMAND, 105, 0);
    });
    UninitDirectGraphics();   // the program sets up its own
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    closer.join();
    if (old) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_opened, 1);
    EXPECT_EQ(g_config[CFG_CURSOR], 2);
    EXPECT_EQ(ini_read_int("CONFIG", "CURSOR", -1, cfg.c_str()), 2);
    EXPECT_EQ(ini_read_int("CONFIG", "MIPMAP", -1, cfg.c_str()), 5);
    const std::string log = dir.log();
    // Two devices one after the other: the dialog's, given up before the window's comes.
    const size_t first = log.find("*** spr::init"), gone = log.find("*** spr::uninit");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(gone, std::string::npos);
    EXPECT_NE(log.find("*** spr::init", gone), std::string::npos) << log;
}
