// The layer's state: life cycle, the 3D clock, texture rules and the debug text.
#include "view3d/d3obj.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/config.h"
#include "engine/d3d_init.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/ctex.h"
#include "platform/win_seams.h"
#include "tests/view3d/d3obj_fixture.h"

namespace {
DWORD g_now = 0;
DWORD fake_clock() { return g_now; }
}  // namespace

TEST(D3objClock, AdvancesOn666PausesAndWrapsAt32Bits)
{
    win_set_clock(fake_clock);
    g_now = 5000;
    d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);  // takes the stamp
    const float t0 = d3obj::time_sec(0);
    g_now += 40;
    EXPECT_EQ(d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0), 0);
    EXPECT_FLOAT_EQ(d3obj::frame_sec(), 0.04f);
    g_now += 25;
    d3obj::wnd_hook(nullptr, WM_TIMER, 667, 0);  // other timers leave it
    d3obj::wnd_hook(nullptr, WM_TIMER, 777, 0);
    EXPECT_FLOAT_EQ(d3obj::frame_sec(), 0.04f);

    // Paused: the interval is zeroed at once, measured again by the next 666, but not added.
    EXPECT_EQ(d3obj::pause(1), 1);
    EXPECT_EQ(d3obj::frame_sec(), 0.0f);
    const float before = d3obj::time_sec(0);
    g_now += 30;
    d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
    EXPECT_FLOAT_EQ(d3obj::frame_sec(), 0.055f);
    EXPECT_EQ(d3obj::time_sec(0), before);
    EXPECT_EQ(d3obj::pause(-1), 1);  // reading while paused zeroes the interval again
    EXPECT_EQ(d3obj::frame_sec(), 0.0f);
    EXPECT_EQ(d3obj::pause(0x100), 0);  // the low byte
    g_now += 10;
    d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
    EXPECT_NEAR(d3obj::time_sec(0) - t0, 0.05f, 1e-3f);

    EXPECT_EQ(d3obj::add_time(1.2345f), 1234);  // truncated toward zero
    EXPECT_EQ(d3obj::add_time(-0.0019f), -1);
    EXPECT_FLOAT_EQ(d3obj::time_sec(1), static_cast<float>(g_now) * 0.001f);

    // Bring the clock to 2^32 - 1 ms, then one more.
    g_now += 0xFFFFFFFFu - d3obj::clock_ms();
    d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
    EXPECT_FLOAT_EQ(d3obj::time_sec(0), 4294967.295f);
    g_now += 1;
    d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
    EXPECT_EQ(d3obj::time_sec(0), 0.0f);
    win_set_clock(nullptr);

    EXPECT_FALSE(d3obj::user1_flag());
    d3obj::wnd_hook(nullptr, WM_USER + 1, 0, 0);
    EXPECT_TRUE(d3obj::user1_flag());
}

TEST_F(D3objRec, InitTakesTextureFormatAndFilterFromTheSettings)
{
    struct Case {
        int format, filter, d3d_format, d3dx_filter;
    } cases[] = {{0, 0, 26, 2}, {1, 1, 21, 5}, {2, 2, 0x31545844, 3}, {0, 3, 26, 0x80004}};
    for (const Case& c : cases) {
        d3obj::uninit();
        g_config[CFG_FORMAT] = c.format;
        g_config[CFG_FILTER] = c.filter;
        d3obj::init();
        EXPECT_TRUE(d3obj::initialized());
        EXPECT_EQ(d3obj::texture_format(), c.d3d_format);
        EXPECT_EQ(d3obj::image_filter(), c.d3dx_filter);
        EXPECT_FLOAT_EQ(d3obj::get_light_level(), 0.5f);
        EXPECT_NE(d3obj::get_camera(), nullptr);
    }
    g_config[CFG_FORMAT] = 0;
    g_config[CFG_FILTER] = 2;
}

TEST_F(D3objRec, MissingShaderFilesFallBackToTheFixedFunctionShader)
{
    // The built data has a program for every mesh shader.
    for (int i = 1; i < D3OBJ_SHADERS; ++i) EXPECT_NE(d3obj::mesh_shader(i), d3obj::mesh_shader(0)) << i;
    char home[4096];
    ASSERT_NE(getcwd(home, sizeof home), nullptr);
    ASSERT_EQ(chdir(dir_.path.c_str()), 0);  // a folder without data
    d3obj::uninit();
    d3obj::init();
    for (int i = 1; i < D3OBJ_SHADERS; ++i) EXPECT_EQ(d3obj::mesh_shader(i), d3obj::mesh_shader(0)) << i;
    {
        // Logged once for the life of the program, not at every start.
        ObjLog log;
        d3obj::uninit();
        d3obj::init();
        EXPECT_FALSE(log.has("vp000.eff not found"));
    }
    d3obj::uninit();
    ASSERT_EQ(chdir(home), 0);
    d3obj::init();
}

TEST_F(D3objRec, UninitDetachesLeftoversSoALaterDeleteLeavesTheNewListsAlone)
{
    ObjLog log;
    d3obj* left = plain(7, at(0, 0, 5), D3F_SHARED | D3F_PICKABLE);
    d3obj::uninit();
    EXPECT_TRUE(log.has("Leftover! #3D :plane:7 0\n"));
    EXPECT_TRUE(log.has("*** d3obj::uninit\n"));
    d3obj::init();
    look_down_z();
    d3obj* fresh = plain(7, at(0, 0, 1));
    delete left;
    EXPECT_EQ(d3obj::layer_head(7), fresh);
    EXPECT_EQ(d3obj::layer_tail(7), fresh);
    EXPECT_EQ(d3obj::layer_count(7), 1);
    EXPECT_EQ(d3obj::layer_count(D3OBJ_PICK_LAYER), 0);
    delete fresh;
    EXPECT_EQ(d3obj::layer_count(7), 0);
}

TEST_F(D3objRec, LoadTexFormatRules)
{
    // A 2 × 2 image under each name the rules tell apart.
    const std::vector<uint8_t> tga = MakeTga(2, 2, {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF});
    for (const char* n : {"a.tga", "a.bmp", "b.BMP"}) put_file(dir_.file(n), tga);
    struct Case {
        int format_setting;
        const char* name;
        uint32_t key, flags, d3d_format;
    } cases[] = {
        {1, "a.tga", 0, 0, D3DFMT_A8R8G8B8},
        {1, "a.bmp", 0, 0, D3DFMT_R8G8B8},
        {0, "a.bmp", 0, 0, D3DFMT_R5G6B5},
        {0, "a.bmp", 0xFF000000, 0, D3DFMT_A1R5G5B5},
        {1, "a.bmp", 0xFF000000, 0, D3DFMT_A8R8G8B8},
        {1, "b.BMP", 0, 0, D3DFMT_A8R8G8B8},  // only a lower-case ending counts
        {1, "a.tga", 0, D3F_TEX16, D3DFMT_A4R4G4B4},
    };
    for (const Case& c : cases) {
        d3obj::uninit();
        g_config[CFG_FORMAT] = c.format_setting;
        d3obj::init();
        const std::string path = dir_.file(c.name);
        CTex* t = d3obj::load_tex(path.c_str(), c.key, c.flags, D3DPOOL_MANAGED);
        ASSERT_NE(t, nullptr) << c.name;
        ColorF key{0, 0, 0, 0};
        if (c.key) key.FromArgb(c.key);
        EXPECT_TRUE(t->Matches(path.c_str(), 1, static_cast<int32_t>(c.d3d_format), d3obj::image_filter(), key))
            << c.name << " " << c.d3d_format;
        t->Release();
    }
    g_config[CFG_FORMAT] = 0;
    EXPECT_EQ(d3obj::load_tex(nullptr, 0, 0, 1), nullptr);
    ObjLog log;
    EXPECT_EQ(d3obj::load_tex(dir_.file("none.tga").c_str(), 0, 0, 1), nullptr);
    EXPECT_TRUE(log.has("!d3obj: " + dir_.file("none.tga") + " not found\n"));
    EXPECT_FALSE(log.has("!!"));
}

TEST_F(D3objRec, RenderTargetsTakeAnOpaqueFormat)
{
    struct Case {
        int format_setting;
        uint32_t d3d_format;
    } cases[] = {{0, D3DFMT_R5G6B5}, {1, D3DFMT_X8R8G8B8}, {2, D3DFMT_X8R8G8B8}};
    for (const Case& c : cases) {
        d3obj::uninit();
        g_config[CFG_FORMAT] = c.format_setting;
        d3obj::init();
        const size_t first = rd_->calls.size();
        CTex* t = d3obj::create_rt(64, 32, 1);
        ASSERT_NE(t, nullptr);
        std::vector<std::string> made = calls_from(first, "CreateTexture(");
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.front().rfind("CreateTexture(64,32,1,1," + std::to_string(c.d3d_format) + ",", 0), 0u)
            << made.front();
        // Cleared once to opaque black.
        EXPECT_FALSE(calls_from(first, "Clear(1,3,0xff000000,1,0)").empty() &&
                     calls_from(first, "Clear(0,3,0xff000000,1,0)").empty());
        t->Release();
    }
    g_config[CFG_FORMAT] = 0;
}

TEST_F(D3objRec, BeginFrameClearsOnlyWithAlpha)
{
    size_t first = rd_->calls.size();
    d3obj::begin_frame(1, 0, 0, 0);
    EXPECT_TRUE(calls_from(first, "Clear(").empty());
    d3obj::begin_frame(0, 0, 1, 1);
    std::vector<std::string> c = calls_from(first, "Clear(");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NE(c[0].find("0xff0000ff,1,0)"), std::string::npos) << c[0];
}

TEST_F(D3objRec, CameraDistanceAndProjection)
{
    EXPECT_FLOAT_EQ(d3obj::cam_dist(3, 4, -10, 0), 5.0f);
    EXPECT_FLOAT_EQ(d3obj::cam_dist(3, 40, -6, 1), 5.0f);  // heights ignored
    Vector3 s;
    d3obj::project(&s, Vector3{0, 0, 0});
    EXPECT_NEAR(s.x, 320.0f, 1e-3f);
    EXPECT_NEAR(s.y, 240.0f, 1e-3f);
    d3obj::set_camera(nullptr);
    EXPECT_NE(d3obj::get_camera(), nullptr);  // the default camera
}

TEST_F(D3objRec, SetModeStoresTheModeAndClearsTheCompareCallbacks)
{
    d3obj::set_zsort_cmp(7, [](CCam*, d3obj*, d3obj*) { return true; });
    g_config[CFG_ANISO] = 1;
    const size_t first = rd_->calls.size();
    d3obj::set_mode(2, 0);
    EXPECT_EQ(d3obj::get_mode(), 2);
    EXPECT_EQ(calls_from(first, "SetTextureStageState(7,16,3)").size(), 1u);  // anisotropic
    g_config[CFG_ANISO] = 0;
    // Without the callback, layer 7 places by depth again: the nearer one goes to the tail.
    d3obj* far = plain(7, at(0, 0, 50));
    d3obj* near = plain(7, at(0, 0, 5));
    EXPECT_EQ(d3obj::layer_tail(7), near);
    delete far;
    delete near;
    d3obj::end_mode();
    EXPECT_EQ(d3obj::get_mode(), 0);
    set_main_device(nullptr);
    d3obj::set_mode(1, 0);  // no device: nothing
    EXPECT_EQ(d3obj::get_mode(), 0);
    set_main_device(dev_);
    d3obj::put_mode(1);
    EXPECT_EQ(d3obj::get_mode(), 1);
    d3obj::put_mode(0);
}

TEST_F(D3objRec, DebugTextOverflowAndTheFrameRateLine)
{
    ObjLog log;
    EXPECT_EQ(d3obj::printf("a=%d\n", 1), 4);
    d3obj::draw_debug_text(0);  // emptied without drawing
    d3obj::printf("b=%d\n", 2);
    d3obj::draw_debug_text(1);
    std::string drawn = d3obj::last_debug_text();
    EXPECT_EQ(drawn.rfind("b=2\nfps:", 0), 0u) << drawn;
    EXPECT_NE(drawn.find(" VRAM使用量"), std::string::npos);
    EXPECT_NE(drawn.find("MB [MAX:64MB]\n"), std::string::npos) << drawn;

    std::string big(1500, 'x');
    EXPECT_EQ(d3obj::printf("%s", big.c_str()), 1023);  // cut to the 1024-byte buffer
    EXPECT_TRUE(log.has(" d3obj: [" + std::string(900, 'x')));  // the log line itself is cut
    log.clear();
    EXPECT_EQ(d3obj::printf("more"), 0);  // would reach 1024 with what is there
    EXPECT_TRUE(log.has(" d3obj: [more] buffer overrun!\n"));
    d3obj::draw_debug_text(0);
}
