// The in-game configuration screen, opened by the window command 32776 and driven by SDL events
// through the real window and the nested pump.
#include "shell/config_screen.h"

#include <gtest/gtest.h>

#include "config_ui_fixture.h"
#include "shell/config_dlg.h"
#include "engine/c3d.h"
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

// The test body runs inside the open hook through this function, because the command does not
// return until the screen has closed. SetUp and TearDown both empty it, so one test's script
// cannot run in the next.
std::function<void()> g_script;
int g_opened = 0;
void open_hook()
{
    // Counted before the script runs, so a script that fails an expectation still leaves the
    // opening recorded.
    ++g_opened;
    if (g_script) g_script();
}

void drain()
{
    // PM_NOREMOVE leaves the message for pump_msg_once to take. A WM_QUIT at the front ends the
    // loop and stays queued, so an outer loop can still see it.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message != WM_QUIT) pump_msg_once();
}

constexpr uint32_t kBg = 0x203050;
// config_bot.bmp: one row per button, normal, hover and pressed faces side by side.
uint32_t face(int row, int state) { return uint32_t(0x28 * (row + 1)) << 16 | uint32_t(0x60 * state); }

// The program's window procedure answers the command; the rest is the frame and the dispatch.
LRESULT proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // The program's procedure gets only the command. Every other message except WM_PAINT goes to
    // spr_dispatch_msg, whose outcome is ignored, as this procedure answers 0.
    if (msg == WM_COMMAND) return main_wnd_proc(wnd, msg, wp, lp);
    if (msg == WM_PAINT) {
        // A paint can come before SetUp has registered the device or after TearDown has cleared
        // it, in which case nothing is drawn but the window is still validated.
        if (C3D* dev = get_main_device()) {
            dev->BeginScene(3, ColorF(0, 0, 0, 1), 1.0f, 0);
            change_rs();
            dev->EndScene();
        }
        // In Win32 a window that is not validated keeps producing WM_PAINT, and drain would then
        // never find the queue empty.
        ValidateRect(wnd, nullptr);
        return 0;
    }
    spr_dispatch_msg(wnd, msg, wp, lp);
    return 0;
}

// Adds a 1024x768 window, a device and the sprite system to the settings folder of ConfigUi. Test
// scripts run from the open hook while the screen is up, and what they changed is checked once
// command() has returned.
class ConfigScreen : public ConfigUi {
protected:
    void SetUp() override
    {
        // The base must go first: it fills g_config with defaults, which would overwrite the three
        // settings chosen below, and it starts Direct3D, which CreateDevice3D needs.
        ConfigUi::SetUp();
        cfgt::write_bmp(dir.path("dat/gra/config/config_bg.bmp"), 600, 540, [](int, int) { return kBg; });
        // Six rows of 32 pixels and three columns of 104. Pixel (110, 40) lies in row 1, state 1,
        // so its colour is 0x500060, and one pixel is enough to tell which button and which state
        // was drawn.
        cfgt::write_bmp(dir.path("dat/gra/config/config_bot.bmp"), 312, 192,
                        [](int x, int y) { return face(y / 32, x / 104); });
        g_config[CFG_SCREEN] = 1;
        g_config[CFG_WINMODE] = 2;
        g_config[CFG_CURSOR] = 2;
        set_screen_margin(0);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = proc;
        cls.lpszClassName = "CFGSCREEN";
        ASSERT_TRUE(RegisterClassExA(&cls));
        wnd = CreateWindowExA(0, "CFGSCREEN", "cfg", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd, nullptr);
        C3D* dev = CreateDevice3D(wnd, 1024, 768, make_device_flags(true, false, false), 0, 0);
        ASSERT_NE(dev, nullptr);
        set_main_device(dev);
        SetMainWindow(wnd);
        spr::init();
        config_screen_set_open_hook(open_hook);
        g_opened = 0;
        g_script = nullptr;
        in = Injector{wnd, 1024, 768};
    }
    void TearDown() override
    {
        // Googletest calls TearDown even when an ASSERT ended SetUp early, so the steps here must
        // cope with a missing device or window.
        g_script = nullptr;
        config_screen_set_open_hook(nullptr);
        EXPECT_FALSE(config_screen_is_open());
        // The base class restores g_config only, so the working copy is put back to defaults here.
        config_default(&g_config_work);
        // The sprites go while the device still exists, and before ConfigUi::TearDown checks that
        // the sprite list is empty.
        spr::uninit();
        C3D* dev = get_main_device();
        // The global pointer is cleared before the release, so a message handled while the window
        // is destroyed finds no device instead of a released one.
        set_main_device(nullptr);
        SafeRelease(dev);
        SetMainWindow(nullptr);
        if (IsWindow(wnd)) DestroyWindow(wnd);
        ConfigUi::TearDown();
    }
    // Posts the command as the title menu does and delivers it; the screen runs inside.
    void command()
    {
        // Posting only queues the command; drain delivers it. When this returns, the script has
        // run and the screen has been left through OK or Cancel.
        PostMessageA(wnd, WM_COMMAND, 32776, 0);
        drain();
    }
    HWND wnd = nullptr;
    Injector in;
};

// The scripts capture nothing and cannot reach the fixture's member, so each test copies its
// injector here before it sends the command.
Injector g_in;

}  // namespace

TEST_F(ConfigScreen, RoundTripThroughTheWindowCommand)
{
    // The three starting values 2, 3 and 0 all differ from the expected 1, 0 and 1, so a click
    // that has no effect cannot pass unnoticed.
    g_config[CFG_FILTER] = 2;
    g_config[CFG_MIPMAP] = 3;
    g_config[CFG_ANTI] = 0;
    g_in = in;
    g_script = [] {
        EXPECT_EQ(g_config_work[CFG_FILTER], 2);
        // The panel at (212, 114) on its background, the buttons at rest, a box unchecked.
        SendMessageA(GetMainWindow(), WM_PAINT, 0, 0);
        // The 600x540 panel is centred in 1024x768: (1024 - 600) / 2 = 212 and (768 - 540) / 2 =
        // 114. The probe at x 590 is still inside the panel, near its right edge.
        EXPECT_EQ(cfgt::pixel_at(212 + 590, 114 + 10), kBg);
        EXPECT_EQ(cfgt::pixel_at(212 + 62, 114 + 82), face(0, 0));
        EXPECT_EQ(cfgt::pixel_at(212 + 192, 114 + 492), face(4, 0));
        // A second argument of -1 gives the point of the control itself; 0 and up give a row of
        // its drop-down list.
        const POINT anti = config_screen_point(CSC_CHECK0, -1);
        EXPECT_EQ(cfgt::pixel_at(anti.x, anti.y), cfgt::kUnchecked);
        g_in.click(anti);
        g_in.click(config_screen_point(CSC_FILTER, -1));
        // The clicks so far are only queued SDL events. They are handled here so that the filter
        // list is open before one of its rows is clicked.
        drain();
        g_in.click(config_screen_point(CSC_FILTER, 1));
        g_in.click(config_screen_point(CSC_MIP, -1));
        drain();
        g_in.click(config_screen_point(CSC_MIP, 0));
        drain();
        EXPECT_EQ(g_config_work[CFG_ANTI], 1);
        EXPECT_EQ(g_config_work[CFG_FILTER], 1);
        EXPECT_EQ(g_config_work[CFG_MIPMAP], 0);
        EXPECT_EQ(g_config[CFG_ANTI], 0);  // only the copy so far
        SendMessageA(GetMainWindow(), WM_PAINT, 0, 0);
        EXPECT_EQ(cfgt::pixel_at(anti.x, anti.y), cfgt::kChecked);
        // Left undrained, so OK is handled after the script has returned and not in the middle of
        // it.
        g_in.click(config_screen_point(CSC_OK, -1));
    };
    command();
    EXPECT_EQ(g_opened, 1);
    EXPECT_EQ(g_config[CFG_ANTI], 1);
    EXPECT_EQ(g_config[CFG_FILTER], 1);
    EXPECT_EQ(g_config[CFG_MIPMAP], 0);
    EXPECT_EQ(cfgt::g_hook_calls, 1);
    // The fallback of -1 tells a key that was never written from one stored as 0, which matters
    // for MIPMAP below.
    EXPECT_EQ(ini_read_int("CONFIG", "FILTER", -1, cfg.c_str()), 1);
    EXPECT_EQ(ini_read_int("CONFIG", "MIPMAP", -1, cfg.c_str()), 0);
    EXPECT_EQ(ini_read_int("CONFIG", "ANTI", -1, cfg.c_str()), 1);
}

TEST_F(ConfigScreen, PresetThenCancelChangesNothing)
{
    g_in = in;
    g_script = [] {
        // The second preset has to undo the first, not add to it: ANTI goes from 1 back to 0 and
        // MIPMAP from 0 to 3, all in the working copy.
        g_in.click(config_screen_point(CSC_PRESET0 + 3, -1));
        drain();
        EXPECT_EQ(g_config_work[CFG_ANTI], 1);
        EXPECT_EQ(g_config_work[CFG_REFLECT], 2);
        EXPECT_EQ(g_config_work[CFG_MIPMAP], 0);
        g_in.click(config_screen_point(CSC_PRESET0 + 1, -1));
        drain();
        EXPECT_EQ(g_config_work[CFG_ANTI], 0);
        EXPECT_EQ(g_config_work[CFG_MIPMAP], 3);
        g_in.click(config_screen_point(CSC_CANCEL, -1));
    };
    // Copied after SetUp has made its own changes, so the loop below compares every setting with
    // what the screen was opened on.
    const config_rec before = g_config;
    command();
    EXPECT_EQ(g_opened, 1);
    for (int i = 0; i < CFG_N; ++i) EXPECT_EQ(g_config[i], before[i]) << i;
    EXPECT_EQ(cfgt::g_hook_calls, 0);
    EXPECT_EQ(wavt::read_text(cfg), "");  // nothing written
}

TEST_F(ConfigScreen, WithoutShadersHardwareAndBumpStayAndTheWaveListIsShort)
{
    const config_caps none{false, false};
    // ConfigUi::TearDown passes null again, so the override ends with the test even if an
    // expectation fails.
    config_set_caps(&none);
    g_in = in;
    g_script = [] {
        g_in.click(config_screen_point(CSC_CHECK0 + 5, -1));  // HARD
        g_in.click(config_screen_point(CSC_CHECK0 + 6, -1));  // BUMP
        g_in.click(config_screen_point(CSC_WAVE, -1));
        drain();
        g_in.click(config_screen_point(CSC_WAVE, 2));  // no third row: outside the list
        drain();
        EXPECT_EQ(g_config_work[CFG_HARD], 0);
        EXPECT_EQ(g_config_work[CFG_BUMP], 0);
        EXPECT_EQ(g_config_work[CFG_WAVE], 0);
        // The click below the two rows chose nothing, so the list is opened afresh before row 1 is
        // picked.
        g_in.click(config_screen_point(CSC_WAVE, -1));
        drain();
        g_in.click(config_screen_point(CSC_WAVE, 1));
        g_in.click(config_screen_point(CSC_OK, -1));
    };
    command();
    EXPECT_EQ(g_config[CFG_HARD], 0);
    EXPECT_EQ(g_config[CFG_BUMP], 0);
    EXPECT_EQ(g_config[CFG_WAVE], 1);
    // A second command while none is open opens it again; the hook's script is gone.
    g_script = [] { g_in.click(config_screen_point(CSC_CANCEL, -1)); };
    command();
    // The counter is not cleared between the two commands, so 2 means one opening for each.
    EXPECT_EQ(g_opened, 2);
}

namespace {
int g_dlg_opened = 0;
// Runs the same g_script as open_hook but keeps its own count, so an opening of the dialog is not
// mistaken for one of the screen.
void dlg_hook(HWND)
{
    ++g_dlg_opened;
    if (g_script) g_script();
}
}  // namespace

// Once the program's window exists the settings dialog opens over its screen, centred, and
// leaves the window's device alone.
TEST_F(ConfigScreen, SettingsDialogOverTheRunningWindow)
{
    // The fixture does not know about this switch or the dialog's hook, so both are undone by hand
    // after the dialog returns.
    config_dlg_allow_headless(true);
    config_dlg_set_open_hook(dlg_hook);
    g_dlg_opened = 0;
    C3D* dev = get_main_device();
    g_in = in;
    g_script = [] {
        const POINT ok = config_dlg_point(CDC_OK, -1);
        // The first term centres the dialog in the 1024x768 window; 348 and 370 are the offsets of
        // the OK point inside the dialog.
        EXPECT_EQ(ok.x, (1024 - CONFIG_DLG_W) / 2 + 348);
        EXPECT_EQ(ok.y, (768 - CONFIG_DLG_H) / 2 + 370);
        g_in.click(config_dlg_point(CDC_ANTI, -1));
        g_in.click(ok);
    };
    EXPECT_EQ(config_dialog_show(0), 1);
    config_dlg_set_open_hook(nullptr);
    config_dlg_allow_headless(false);
    EXPECT_EQ(g_dlg_opened, 1);
    EXPECT_EQ(g_config[CFG_ANTI], 1);
    // The same pointer as before the dialog shows that the window's device was neither replaced
    // nor cleared.
    EXPECT_EQ(get_main_device(), dev);
    EXPECT_EQ(cfgt::g_hook_calls, 1);
}
