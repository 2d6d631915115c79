#include "view3d/d3obj.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/config.h"
#include "engine/d3d_init.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "platform/win_seams.h"
#include "view3d/d3btl.h"

namespace {
DWORD g_now = 0;
DWORD fake_clock() { return g_now; }
}  // namespace

TEST(D3obj, ClockAdvancesOn666UnlessPaused)
{
    win_set_clock(fake_clock);
    g_now = 5000;
    d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);  // takes the stamp
    DWORD c0 = d3obj::clock_ms();
    g_now += 40;
    EXPECT_EQ(d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0), 0);
    EXPECT_EQ(d3obj::clock_ms() - c0, 40u);
    EXPECT_FLOAT_EQ(d3obj::frame_sec(), 0.04f);
    g_now += 25;
    d3obj::wnd_hook(nullptr, WM_TIMER, 667, 0);  // other timers leave it
    d3obj::wnd_hook(nullptr, WM_TIMER, 777, 0);
    EXPECT_EQ(d3obj::clock_ms() - c0, 40u);
    d3obj::set_clock_paused(true);
    d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);
    EXPECT_EQ(d3obj::clock_ms() - c0, 40u);
    d3obj::set_clock_paused(false);
    g_now += 10;
    d3obj::wnd_hook(nullptr, WM_TIMER, 666, 0);  // the paused span is not made up
    EXPECT_EQ(d3obj::clock_ms() - c0, 50u);
    win_set_clock(nullptr);

    EXPECT_FALSE(d3obj::user1_flag());
    d3obj::wnd_hook(nullptr, WM_USER + 1, 0, 0);
    EXPECT_TRUE(d3obj::user1_flag());
}

TEST(D3obj, InitTakesTextureFormatAndFilterFromTheSettings)
{
    struct Case {
        int format, filter, d3d_format, d3dx_filter;
    } cases[] = {{0, 0, 26, 2}, {1, 1, 21, 5}, {2, 2, 0x31545844, 3}, {0, 3, 26, 0x80004}};
    for (const Case& c : cases) {
        g_config[CFG_FORMAT] = c.format;
        g_config[CFG_FILTER] = c.filter;
        d3obj::init();
        EXPECT_TRUE(d3obj::initialized());
        EXPECT_EQ(d3obj::texture_format(), c.d3d_format);
        EXPECT_EQ(d3obj::image_filter(), c.d3dx_filter);
    }
    d3obj::uninit();
    EXPECT_FALSE(d3obj::initialized());
    g_config[CFG_FORMAT] = 0;
    g_config[CFG_FILTER] = 2;
}

TEST(D3obj, DebugTextIsDrawnOnlyWithTheInfoFlagAndAlwaysEmptied)
{
    d3obj::debug_printf("a=%d\n", 1);
    d3obj::draw_debug_text(0);
    d3obj::debug_printf("b=%d\n", 2);
    d3obj::draw_debug_text(1);
    std::string drawn = d3obj::last_debug_text();
    EXPECT_EQ(drawn, "fps:0.000 VRAM使用量0MB [MAX:0MB]\nb=2\n");
    d3obj::draw_debug_text(1);
    const std::string fps = "fps:0.000 VRAM使用量0MB [MAX:0MB]\n";
    EXPECT_EQ(std::string(d3obj::last_debug_text()), fps);
    std::string big(2000, 'x');
    d3obj::debug_printf("%s", big.c_str());
    d3obj::debug_printf("more");
    d3obj::draw_debug_text(1);
    EXPECT_EQ(std::string(d3obj::last_debug_text()).size(), fps.size() + 1023);  // the 1024-byte buffer
}

TEST(D3btl, RenderReportsAFinishedViewOnce)
{
    EXPECT_EQ(d3btl_render(), 0);
    d3btl_set_finished();
    EXPECT_EQ(d3btl_render(), 1);
    EXPECT_EQ(d3btl_render(), 0);
}
