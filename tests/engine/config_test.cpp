/*
 * Follows the graphics settings between the file, the live record g_config, the dialog and the
 * in-game screen's working copy g_config_work. config_file reads the file, clamps what is out of
 * range and writes the defaults when there is no file, unless it is called with -1. Both OK paths
 * put their values into g_config, save them and call the reset hook. The records are globals, so
 * the fixture gives each test a scratch folder and afterwards puts the program path, the hook and
 * g_config back.
 */
#include "engine/config.h"

#include <gtest/gtest.h>

#include "engine/ini.h"
#include "tests/support/test_home.h"
#include "sound_test_util.h"

using namespace wavt;

namespace {

int g_hook_calls = 0;
int g_hook_arg = 0;
void hook(int force)
{
    ++g_hook_calls;
    g_hook_arg = force;
}

// In the order of the CFG_ indices, 17 values: the 14 keys of kDefaultFile and the three that are
// not stored, CFG_RESERVED, CFG_SCREEN and CFG_WINMODE.
constexpr int kDefaults[CFG_N] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 1, 0, 1, 2, 1};

struct Config : testing::Test {
    scratch_dir dir;
    std::string cfg = dir.path("korvel5.cfg");
    void SetUp() override
    {
        // The settings file is looked for beside the program first, so this path makes cfg the
        // file in use.
        config_set_program_path(dir.path("korvel5").c_str());
        config_default(&g_config);
        config_set_reset_hook(hook);
        g_hook_calls = g_hook_arg = 0;
    }
    void TearDown() override
    {
        config_set_program_path(kvtest::program_path().c_str());
        config_set_reset_hook(nullptr);
        config_default(&g_config);
    }
    void put(const std::string& text) { write_file(cfg, bytes(text.begin(), text.end())); }
};

const char* const kDefaultFile =
    "[CONFIG]\r\nANTI=0\r\nANISO=0\r\nZSORT=0\r\n3DWEAT=0\r\nSHADOW=0\r\nHARD=0\r\nBUMP=0\r\nWAVE=0\r\n"
    "REFLECT=0\r\nFILTER=2\r\nFORMAT=0\r\nMIPMAP=1\r\nADAPTER=0\r\nCURSOR=1\r\n";

}  // namespace

TEST_F(Config, DefaultsBeforeAnythingRuns)
{
    config_rec r;
    config_default(&r);
    for (int i = 0; i < CFG_N; ++i) EXPECT_EQ(r[i], kDefaults[i]) << i;
    // SetUp assigns g_config alone; the working copy is read here as it stands when the test
    // starts.
    for (int i = 0; i < CFG_N; ++i) EXPECT_EQ(g_config_work[i], kDefaults[i]) << i;
}

// No file yet: the dialog is offered, and cancelled or not the file is written with the defaults.
TEST_F(Config, FirstStartWritesTheDefaults)
{
    ASSERT_TRUE(config_file(0));
    EXPECT_EQ(read_text(cfg), kDefaultFile);
    for (int i = 0; i < CFG_N; ++i) EXPECT_EQ(g_config[i], kDefaults[i]) << i;
    EXPECT_EQ(g_hook_calls, 0);
    // A read-only pass writes nothing.
    std::remove(cfg.c_str());
    // Returns true although the file is gone.
    ASSERT_TRUE(config_file(-1));
    EXPECT_EQ(read_text(cfg), "");
}

TEST_F(Config, MissingKeysKeepValuesAndBadValuesAreClamped)
{
    const std::string text =
        "[CONFIG]\r\nCURSOR=2\r\nWAVE=9\r\nMIPMAP=-3\r\nANTI=5\r\nADAPTER=-1\r\nREFLECT=2\r\nBUMP=1\r\n";
    put(text);
    g_config[CFG_SCREEN] = 0;
    ASSERT_TRUE(config_file(0));
    EXPECT_EQ(g_config[CFG_CURSOR], 2);
    EXPECT_EQ(g_config[CFG_FILTER], 2);  // not in the file
    EXPECT_EQ(g_config[CFG_WAVE], 2);
    EXPECT_EQ(g_config[CFG_MIPMAP], 0);
    EXPECT_EQ(g_config[CFG_ANTI], 1);
    EXPECT_EQ(g_config[CFG_ADAPTER], 0);
    EXPECT_EQ(g_config[CFG_REFLECT], 2);
    EXPECT_EQ(g_config[CFG_BUMP], 1);
    EXPECT_EQ(g_config[CFG_SCREEN], 0);  // never read from the file
    EXPECT_EQ(read_text(cfg), text);     // an existing file is not rewritten
    // The lines follow the reader's own order of keys, not the file's, where WAVE comes before
    // ANTI. REFLECT=2 and CURSOR=2 are in range and leave no line.
    EXPECT_EQ(dir.log(),
              "!config_file ANTI 5 out of range, 1 used!\n"
              "!config_file WAVE 9 out of range, 2 used!\n"
              "!config_file MIPMAP -3 out of range, 0 used!\n"
              "!config_file ADAPTER -1 out of range, 0 used!\n");
}

TEST_F(Config, DialogRoundTrip)
{
    put("[CONFIG]\r\nREFLECT=1\r\nWAVE=2\r\nFILTER=3\r\nFORMAT=1\r\nANISO=1\r\nSHADOW=1\r\nMIPMAP=0\r\n"
        "CURSOR=2\r\nHARD=1\r\n");
    ASSERT_TRUE(config_file(-1));
    // Set to 0 so that the 1, 2 and 1 found after OK must come from config_dlg_ok.
    g_config[CFG_SCREEN] = 0;
    g_config[CFG_WINMODE] = 0;
    g_config[CFG_RESERVED] = 0;

    config_dlg d;
    config_dlg_init(&d, g_config, 0);
    EXPECT_EQ(d.reflect, 1);
    // Without pixel shader 1.1 the third wave choice is not offered, and the 2 from the file is
    // shown as 1.
    EXPECT_EQ(d.wave_items, d.caps.ps11 ? 3 : 2);
    EXPECT_EQ(d.wave, d.caps.ps11 ? 2 : 1);
    EXPECT_EQ(d.filter, 3);
    EXPECT_EQ(d.format, 1);
    EXPECT_TRUE(d.aniso);
    EXPECT_TRUE(d.shadow);
    EXPECT_FALSE(d.anti);
    EXPECT_EQ(d.hard, d.caps.vs11);
    EXPECT_EQ(d.hard_enabled, d.caps.vs11);
    // MIPMAP=0 stands for automatic, so the box is ticked and the slider is disabled.
    EXPECT_TRUE(d.mip_auto);
    EXPECT_FALSE(d.mip_enabled);
    EXPECT_EQ(d.cursor, 2);

    // The player unchecks "自動生成", moves the slider, checks anti-aliasing.
    config_dlg_set_auto(&d, false);
    EXPECT_TRUE(d.mip_enabled);
    d.mip = 6;
    d.anti = true;
    d.cursor = 0;
    config_dlg_ok(d);
    EXPECT_EQ(g_hook_calls, 1);
    EXPECT_EQ(g_hook_arg, 1);
    EXPECT_EQ(g_config[CFG_MIPMAP], 6);
    EXPECT_EQ(g_config[CFG_ANTI], 1);
    EXPECT_EQ(g_config[CFG_CURSOR], 0);
    EXPECT_EQ(g_config[CFG_RESERVED], 1);
    EXPECT_EQ(g_config[CFG_SCREEN], 1);
    EXPECT_EQ(g_config[CFG_WINMODE], 2);

    // Going through the defaults first shows that the values come back from the file and are not
    // left over in memory.
    const config_rec written = g_config;
    config_default(&g_config);
    ASSERT_TRUE(config_file(-1));
    for (int i = 0; i < CFG_N; ++i)
        if (i != CFG_RESERVED && i != CFG_SCREEN && i != CFG_WINMODE) {
            EXPECT_EQ(g_config[i], written[i]) << i;
        }
    // -9 is the result for a missing key, so the 6 must have been in the file.
    EXPECT_EQ(ini_read_int("CONFIG", "MIPMAP", -9, cfg.c_str()), 6);
}

TEST_F(Config, StartFlagAppliesTheStandardPreset)
{
    config_dlg d;
    config_dlg_init(&d, g_config, 1);
    // The same values as row 2 of the preset table in PresetsIntoARecord.
    EXPECT_TRUE(d.aniso && d.zsort && d.weather && d.shadow);
    EXPECT_FALSE(d.anti);
    EXPECT_EQ(d.reflect, 1);
    EXPECT_EQ(d.wave, 1);
    EXPECT_EQ(d.filter, 2);
    EXPECT_EQ(d.format, 1);
    EXPECT_EQ(d.mip, 5);
    EXPECT_FALSE(d.mip_auto);
    EXPECT_EQ(config_dialog_show(1), 0);  // no interface to show it: cancelled
}

TEST_F(Config, PresetsIntoARecord)
{
    // ANTI ANISO ZSORT 3DWEAT SHADOW REFLECT WAVE FILTER FORMAT MIPMAP
    const int want[4][10] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                             {0, 1, 0, 1, 0, 0, 0, 1, 0, 3},
                             {0, 1, 1, 1, 1, 1, 1, 2, 1, 5},
                             {1, 1, 1, 1, 1, 2, 2, 3, 1, 0}};
    const int idx[10] = {CFG_ANTI, CFG_ANISO, CFG_ZSORT, CFG_3DWEAT, CFG_SHADOW, CFG_REFLECT, CFG_WAVE,
                         CFG_FILTER, CFG_FORMAT, CFG_MIPMAP};
    const config_caps caps = config_get_caps();
    for (int p = 0; p < CONFIG_PRESET_N; ++p) {
        config_rec r;
        config_default(&r);
        // 7 is no value a preset writes to these two, so it shows when the preset leaves them
        // alone, which it does without the shader support they need.
        r[CFG_HARD] = r[CFG_BUMP] = 7;
        config_apply_preset(p, nullptr, &r);
        for (int i = 0; i < 10; ++i) {
            int w = want[p][i];
            if (idx[i] == CFG_WAVE && w == 2 && !caps.ps11) w = 1;
            EXPECT_EQ(r[idx[i]], w) << "preset " << p << " index " << idx[i];
        }
        EXPECT_EQ(r[CFG_HARD], caps.vs11 ? (p == 3) : 7);
        EXPECT_EQ(r[CFG_BUMP], caps.ps11 ? (p == 3) : 7);
        EXPECT_EQ(r[CFG_RESERVED], 0);
    }
    config_dlg d;
    config_dlg_init(&d, g_config, 0);
    config_apply_preset(3, &d, nullptr);
    EXPECT_TRUE(d.mip_auto);
    EXPECT_FALSE(d.mip_enabled);
    EXPECT_EQ(d.reflect, 2);
    // Preset 3 ticked the automatic box, so preset 0 has to clear it as well as set the level.
    config_apply_preset(0, &d, nullptr);
    EXPECT_FALSE(d.mip_auto);
    EXPECT_EQ(d.mip, 1);
}

TEST_F(Config, InGameScreenOkTakesTheWorkingCopy)
{
    g_config[CFG_FILTER] = 1;
    // The working copy starts equal to the live settings, so FILTER is the one value that differs
    // at OK.
    g_config_work = g_config;
    g_config_work[CFG_FILTER] = 3;
    EXPECT_EQ(g_config[CFG_FILTER], 1);
    config_screen_ok();
    EXPECT_EQ(g_config[CFG_FILTER], 3);
    // SetUp makes no file, so OK has to create it.
    EXPECT_EQ(ini_read_int("CONFIG", "FILTER", -1, cfg.c_str()), 3);
    EXPECT_EQ(g_hook_calls, 1);
}

TEST_F(Config, FileBesideTheProgramOrInTheUsersFolder)
{
    char path[4096];
    ASSERT_TRUE(config_file_path(path, sizeof path));
    EXPECT_EQ(std::string(path), cfg);

    // A folder nobody can write to, whatever the test's rights: its path runs through a file.
    const std::string ro = dir.path("file");
    write_file(ro, bytes{1});
    config_set_program_path((ro + "/korvel5").c_str());
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string keep = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.path("xdg").c_str(), 1);
    ASSERT_TRUE(config_file_path(path, sizeof path));
    EXPECT_EQ(std::string(path), dir.path("xdg/korvel5/korvel5.cfg"));
    // The test makes neither xdg nor the folder in it, so both have to be created on the way to
    // writing the file.
    ASSERT_TRUE(config_file(0));
    EXPECT_EQ(read_text(path), kDefaultFile);
    // A relative XDG_CONFIG_HOME is ignored, and the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", dir.path("home").c_str(), 1);
    ASSERT_TRUE(config_file_path(path, sizeof path));
    EXPECT_EQ(std::string(path), dir.path("home/.config/korvel5/korvel5.cfg"));
    if (old) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}
