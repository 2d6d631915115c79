/*
 * Drives Direct3D 8 start-up, device creation and shutdown against a recording fake, and checks
 * the name tables, the frame rate meter and screen picking on their own. A fixture test sets up
 * the fake's adapters, accepted modes or failures through d3d, calls the engine, then reads back
 * the log text and the recorded calls. InitDirectGraphics has to succeed before BuildPresentParams
 * or CreateDevice3D is used, and UninitDirectGraphics ends the session so that a test can start
 * another one with other capabilities.
 */
#include "engine/d3d_init.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/c3d.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "rec_fixture.h"

namespace {

using D3DInit = RecFixture;

// Three adapters cover the log's branches: full data, nothing readable, and an identifier without
// a dated certificate. A failed query on one adapter must not stop start-up or shift the indices
// of the others.
TEST_F(D3DInit, StartUpLogsEveryAdapter)
{
    RecAdapter& a = d3d->adapters[0];
    std::snprintf(a.id.Description, sizeof a.id.Description, "Board A");
    std::snprintf(a.id.Driver, sizeof a.id.Driver, "a.drv");
    // Each version word holds two 16-bit halves. 6 and 14 in the high part and 10 and 4523 in the
    // low part must come out as product 6 and version 14.10.4523.
    a.id.DriverVersionHighPart = 6u << 16 | 14;
    a.id.DriverVersionLowPart = 10u << 16 | 4523;
    // The certificate date is packed as year in the upper 16 bits, month in the next byte and day
    // in the lowest, so this value prints as 2001.7.31.
    a.id.WHQLLevel = 2001u << 16 | 7u << 8 | 31u;
    a.mode = D3DDISPLAYMODE{1280, 1024, 75, D3DFMT_R5G6B5};
    RecAdapter b;
    b.id_ok = false;   // no identifier lines
    b.mode_ok = false;  // no mode line, format stays 0
    b.caps = rec_capable_caps();
    // A value unlike the capable default proves below that GetAdapterCaps(…, 1) answers for this
    // adapter and not for adapter 0.
    b.caps.MaxVertexBlendMatrices = 2;
    d3d->adapters.push_back(b);
    RecAdapter c = b;
    c.id_ok = true;
    // Level 1 is the Windows value for certified without a date, so the log must print the no-date
    // sentence instead of unpacking 1 as 0.0.1.
    c.id.WHQLLevel = 1;
    c.mode_ok = true;
    d3d->adapters.push_back(c);

    ASSERT_EQ(InitDirectGraphics(), 0);
    EXPECT_EQ(GetAdapterCount(), 3u);
    EXPECT_EQ(GetAdapterFormat(0), D3DFMT_R5G6B5);
    EXPECT_EQ(GetAdapterFormat(1), 0u);
    EXPECT_STREQ(GetAdapterName(0), "Board A");
    D3DCAPS8 caps;
    // The caps go into the caller's struct and its address comes back, which is why the call can
    // be dereferenced here and caps read afterwards.
    EXPECT_EQ(GetAdapterCaps(&caps, 1)->MaxVertexBlendMatrices, 2u);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);

    std::string log = log_text();
    // One unbroken string runs from adapter 0 into adapter 2, so a stray line printed for the
    // unreadable adapter 1 would break the match.
    const std::string expect_a =
        "■GraphicBoard情報 ( adapter 0 )\n\n"
        "  ●Adapter  [Board A]\n"
        "    *Driver      [a.drv]\n"
        "    *Product     [6]\n"
        "    *Version     [14.10.4523]\n"
        "    *Windows Hardware Quality Lab (WHQL) 認証レベル\n"
        "        -2001.7.31\n"
        "    *DisplayMode [1280 x 1024 x 75 R5G6B5]\n\n"
        "■GraphicBoard情報 ( adapter 1 )\n\n"
        "■GraphicBoard情報 ( adapter 2 )\n\n"
        "  ●Adapter  []\n";
    EXPECT_NE(log.find(expect_a), std::string::npos) << log;
    EXPECT_NE(log.find("        -認証済：ただし利用できる日付情報無し\n"), std::string::npos);
    // Position 0 is required, so nothing may be logged ahead of this banner. The text stops at 0x
    // because the module address differs from run to run.
    EXPECT_EQ(log.find("==============================================\n[[InitDirectGraphics]]\n\n"
                       "■DirectGraphics初期化\n\n  ●Read d3d8.dll (0x"),
              0u)
        << log;
    EXPECT_NE(log.find("  ●Read DLL proc\n  ●Create DirectGraphics object (0x"), std::string::npos);

    UninitDirectGraphics();
    EXPECT_EQ(GetAdapterCount(), 0u);
    log = log_text();
    EXPECT_NE(log.find("==============================================\n[[UninitDirectGraphics]]\n\n"
                       "■:DirectGraphics解放\n\n  ●Release DirectGraphics object\n  ●Release d3d8.dll\n\n"),
              std::string::npos);
}

TEST_F(D3DInit, StartUpFailuresAreFatal)
{
    struct Case {
        bool loadable;
        bool has_proc;
        const char* line;
    } cases[] = {
        {false, true, "!!d3d8.dllの読み込みに失敗\nDirectXが正しくインストールされているか確認してください\n"},
        {true, false, "!!d3d8.dllからの関数読み込みに失敗\nDirectXが正しくインストールされているか確認してください\n"},
    };
    for (const auto& c : cases) {
        // A null proc plays a DLL that loads but lacks the Direct3D entry point, which must give a
        // different message from a DLL that does not load.
        d3d8_override_module(c.loadable, c.has_proc ? &rec_d3d_create : nullptr);
        EXPECT_EQ(InitDirectGraphics(), -1);
        EXPECT_NE(log_text().find(c.line), std::string::npos) << c.line;
        // Shutdown is called after a start that failed, so it has to cope with having no Direct3D
        // object.
        UninitDirectGraphics();
    }
    // Module and entry point work again here, which leaves object creation as the one step that
    // can fail.
    d3d8_override_module(true, &rec_d3d_create);
    rec_set_current(nullptr);  // Direct3DCreate8 answers null
    EXPECT_EQ(InitDirectGraphics(), -1);
    EXPECT_NE(log_text().find("!!Direct3Dオブジェクト生成に失敗\nDirectXが正しくインストールされているか確認してください\n"),
              std::string::npos);
}

TEST_F(D3DInit, PresentParamsAndDepthFormat)
{
    ASSERT_EQ(InitDirectGraphics(), 0);
    D3DPRESENT_PARAMETERS pp;
    HWND wnd = reinterpret_cast<HWND>(0x1234);
    BuildPresentParams(&pp, wnd, 1024, 768, make_device_flags(true, false, false), 0, 0);
    EXPECT_EQ(pp.BackBufferWidth, 1024u);
    EXPECT_EQ(pp.BackBufferHeight, 768u);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
    // Direct3D 8 allows the COPY swap effect with a single back buffer and no multisampling, so
    // these three values have to change together.
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(pp.MultiSampleType, 0u);
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_COPY);
    EXPECT_EQ(pp.hDeviceWindow, wnd);
    EXPECT_EQ(pp.Windowed, 1);
    EXPECT_EQ(pp.EnableAutoDepthStencil, 1);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(pp.Flags, 1u);
    // A windowed device must have refresh rate 0 and the default presentation interval 0, or
    // Direct3D rejects the parameters.
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(pp.FullScreen_PresentationInterval, 0u);
    // GetDepthFormat reports what the last BuildPresentParams chose: D16 here, D24S8 after the
    // next call.
    EXPECT_EQ(GetDepthFormat(), D3DFMT_D16);

    BuildPresentParams(&pp, wnd, 800, 600, make_device_flags(false, true, false), 0, 0);
    EXPECT_EQ(pp.Windowed, 0);
    // 0x80000000 is D3DPRESENT_INTERVAL_IMMEDIATE, presenting without waiting for the vertical
    // retrace.
    EXPECT_EQ(pp.FullScreen_PresentationInterval, 0x80000000u);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(GetDepthFormat(), D3DFMT_D24S8);

    // Support is withdrawn after start-up and the same request now gives D16, so the depth format
    // is checked at each build and not remembered from the start.
    d3d->adapters[0].d24s8_ok = false;
    BuildPresentParams(&pp, wnd, 800, 600, make_device_flags(false, true, false), 0, 0);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D16);
}

// Creation walks vertex processing from hardware (0x40) through mixed (0x80) to software (0x20),
// first on the HAL device (type 1), then on the reference device (type 2). The adapter's
// capabilities and the HARD flag decide where the walk starts; refusals by the driver move it on.
TEST_F(D3DInit, VertexProcessingAndDeviceTypeFallback)
{
    struct Case {
        const char* what;
        uint32_t vs_version;
        uint32_t blend_matrices, blend_index, texture_caps;
        bool hard;
        // Pairs of device type and behaviour flag that the fake driver accepts; an empty list
        // accepts everything.
        std::vector<std::pair<uint32_t, uint32_t>> accept;
        std::vector<std::string> tried;
        // Indexes into the two fallback lists, not Direct3D values: vp_pos 2 is software
        // processing and type_pos 1 is the reference device.
        int vp_pos, type_pos;
    };
    const uint32_t vs11 = d3d_vs_version(1, 1), vs10 = d3d_vs_version(1, 0), cube = D3DPTEXTURECAPS_CUBEMAP;
    const Case cases[] = {
        {"capable", vs11, 4, 255, cube, true, {}, {"CreateDevice(0,1,0x40)"}, 0, 0},
        {"old shaders start mixed", vs10, 4, 255, cube, true, {}, {"CreateDevice(0,1,0x80)"}, 1, 0},
        {"HARD off", vs11, 4, 255, cube, false, {}, {"CreateDevice(0,1,0x20)"}, 2, 0},
        {"no cube maps", vs11, 4, 255, 0, true, {}, {"CreateDevice(0,1,0x20)"}, 2, 0},
        {"three blend matrices", vs11, 3, 255, cube, true, {}, {"CreateDevice(0,1,0x20)"}, 2, 0},
        {"blend index 0", vs11, 4, 0, cube, true, {}, {"CreateDevice(0,1,0x20)"}, 2, 0},
        {"falls to mixed", vs11, 4, 255, cube, true, {{1, 0x80}},
         {"CreateDevice(0,1,0x40)", "CreateDevice(0,1,0x80)"}, 1, 0},
        {"falls to the reference device",
         vs11,
         4,
         255,
         cube,
         true,
         {{2, 0x20}},
         {"CreateDevice(0,1,0x40)", "CreateDevice(0,1,0x80)", "CreateDevice(0,1,0x20)", "CreateDevice(0,2,0x40)",
          "CreateDevice(0,2,0x80)", "CreateDevice(0,2,0x20)"},
         2,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d3d->calls.clear();
        D3DCAPS8& caps = d3d->adapters[0].caps;
        caps.VertexShaderVersion = c.vs_version;
        caps.MaxVertexBlendMatrices = c.blend_matrices;
        caps.MaxVertexBlendMatrixIndex = c.blend_index;
        caps.TextureCaps = c.texture_caps;
        d3d->accept = c.accept;
        d3d->accept_all = c.accept.empty();
        ASSERT_EQ(InitDirectGraphics(), 0);
        // Drops the calls recorded during start-up, so tried holds those made by CreateDevice3D.
        d3d->calls.clear();
        C3D* dev = CreateDevice3D(nullptr, 640, 480, make_device_flags(true, false, c.hard), 0, 0);
        ASSERT_NE(dev, nullptr);
        std::vector<std::string> tried;
        // rfind with position 0 is a prefix test; other recorded calls are skipped, and the order
        // of the attempts is kept.
        for (auto& s : d3d->calls)
            if (s.rfind("CreateDevice", 0) == 0) tried.push_back(s);
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(dev->GetVertexProcessingPosition(), c.vp_pos);
        EXPECT_EQ(dev->GetDeviceTypePosition(), c.type_pos);
        // The level is 11 in the vertex shader 1.0 case too, so it does not follow
        // VertexShaderVersion.
        EXPECT_EQ(dev->GetShaderLevel(), 11);
        // The caller holds the single reference, so the Release below ends the device before
        // UninitDirectGraphics ends the session.
        EXPECT_EQ(dev->RefCount(), 1);
        D3DVIEWPORT8 full = dev->GetFullViewport();
        EXPECT_EQ(full.Width, 640u);
        EXPECT_EQ(full.Height, 480u);
        EXPECT_EQ(full.MaxZ, 1.0f);
        dev->Release();
        UninitDirectGraphics();
    }
}

TEST_F(D3DInit, NoDeviceInAnyModeIsFatalAndAdapterFallsBackToZero)
{
    ASSERT_EQ(InitDirectGraphics(), 0);
    d3d->accept_all = false;
    EXPECT_EQ(CreateDevice3D(nullptr, 640, 480, make_device_flags(true, false, true), 0, 0), nullptr);
    EXPECT_NE(log_text().find("!!DirectGraphicsが無効になっているか壊れています\n"
                              "DirectXが正しくインストールされているか確認してください\n"),
              std::string::npos);
    EXPECT_EQ(d3d->devices.size(), 0u);

    // No new InitDirectGraphics is needed: a failed creation leaves the session usable for another
    // try.
    d3d->accept_all = true;
    // Adapter 5 does not exist, and the request is served by adapter 0 instead of failing.
    c3d = CreateDevice3D(nullptr, 640, 480, make_device_flags(true, false, true), 0, 5);
    ASSERT_NE(c3d, nullptr);
    EXPECT_EQ(c3d->GetAdapter(), 0);
    EXPECT_EQ(d3d->devices.back()->adapter, 0u);
}

TEST_F(D3DInit, ViewportFailureIsFatalAndDestroysTheDevice)
{
    ASSERT_EQ(InitDirectGraphics(), 0);
    // The device does not exist yet, so the failure is armed on d3d for the next one it creates.
    d3d->next_device_failures.fail("SetViewport", D3DERR_INVALIDCALL);
    EXPECT_EQ(CreateDevice3D(nullptr, 640, 480, 1, 0, 0), nullptr);
    EXPECT_NE(log_text().find("!!DirectGraphicsの設定に失敗\nDirectXが正しくインストールされているか確認してください\n"),
              std::string::npos);
    ASSERT_EQ(d3d->devices.size(), 1u);
    EXPECT_EQ(d3d->devices[0]->calls_starting("SetViewport"), std::vector<std::string>{"SetViewport(0,0,640,480,0,1)"});
}

TEST(D3DNames, ErrorNames)
{
    struct Case {
        HRESULT hr;
        const char* name;
    } cases[] = {
        {D3D_OK, "D3D_OK"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
        {D3DERR_TOOMANYOPERATIONS, "3DERR_TOOMANYOPERATIONS"},
        {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
        {D3DERR_CONFLICTINGTEXTUREPALETTE, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
        {D3DXERR_INVALIDDATA, "不明"},
        {E_FAIL, "不明"},
        {1, "不明"},
    };
    // Codes without an entry, here a D3DX error, E_FAIL and the plain value 1, share the text 不明,
    // so the result can go straight into a log line.
    for (const auto& c : cases) EXPECT_STREQ(D3DErrorName(c.hr), c.name);
}

TEST(D3DNames, FormatNamesAndPadding)
{
    EXPECT_STREQ(D3DFormatName(D3DFMT_X8R8G8B8, 0), "X8R8G8B8");
    EXPECT_STREQ(D3DFormatName(D3DFMT_D24S8, 0), "D24S8");
    EXPECT_STREQ(D3DFormatName(D3DFMT_DXT1, 0), "DXT1");
    EXPECT_STREQ(D3DFormatName(D3DFMT_INDEX16, 0), "INDEX16");
    EXPECT_STREQ(D3DFormatName(12345, 0), "UNKNOWN");
    // A second argument of 1 pads with spaces to 14 characters for log columns: 6 letters and 8
    // spaces here, 11 and 3 for A2W10V10U10.
    EXPECT_STREQ(D3DFormatName(D3DFMT_R5G6B5, 1), "R5G6B5        ");
    EXPECT_EQ(std::strlen(D3DFormatName(D3DFMT_A2W10V10U10, 1)), 14u);
}

// fake_now takes no argument, so the time it returns sits in a global that the test moves by hand.
uint32_t g_now = 0;
uint32_t fake_now() { return g_now; }

// The rate is calls divided by elapsed seconds, renewed once at least 500 ms have passed; until
// then GetFps returns the previous rate. The call that closes a window is counted in it, and the
// next window starts from zero calls at that moment.
TEST(Fps, MeasuresOverHalfSecondWindows)
{
    g_now = 1000;
    SetFpsClock(&fake_now);
    EXPECT_EQ(GetFps(), 0.0f);  // first call: the clock starts, count 1
    for (int i = 0; i < 28; ++i) {
        g_now += 17;
        GetFps();
    }
    EXPECT_EQ(g_now - 1000, 476u);
    EXPECT_EQ(GetFps(), 0.0f);  // 493 ms: still the old rate
    g_now = 1500;
    // 31 calls over 500 ms
    EXPECT_FLOAT_EQ(GetFps(), 31.0f / 0.5f);
    g_now = 1600;
    // 100 ms into the second window: this call is counted, but the rate of the first window is
    // still returned.
    EXPECT_FLOAT_EQ(GetFps(), 62.0f);
    g_now = 2250;
    // The second window runs from 1500 to 2250 and holds two calls, so the divisor is the true
    // 0.75 s and not a fixed half second.
    EXPECT_FLOAT_EQ(GetFps(), 2.0f / 0.75f);
    // Takes fake_now out again, so later tests do not run on a clock that stands still.
    SetFpsClock(nullptr);
}

TEST(ScreenToRay, CentreRayFollowsTheViewAndNullOutputsWriteNothing)
{
    ViewTransforms t;
    t.world.SetIdentity();
    Matrix::LookAt(&t.view, 0, Vector3{0, 5, -10}, Vector3{0, 5, 0}, Vector3{0, 1, 0});
    Matrix::PerspectiveFov(&t.proj, 0, 1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    Vector3 o, d;
    const float w = static_cast<float>(GetScreenWidth()), h = static_cast<float>(GetScreenHeight());
    // The screen centre unprojects to x = y = 0 in view space, so the ray starts at the eye and
    // runs along the view axis, here +z.
    ScreenToRay(&o, &d, w / 2, h / 2, &t);
    EXPECT_NEAR(o.x, 0, 1e-5f);
    EXPECT_NEAR(o.y, 5, 1e-5f);
    EXPECT_NEAR(o.z, -10, 1e-5f);
    EXPECT_NEAR(d.x, 0, 1e-5f);
    EXPECT_NEAR(d.y, 0, 1e-5f);
    EXPECT_NEAR(d.z, 1, 1e-5f);
    // The top-left corner: the ray leans left and up by the projection's scale.
    ScreenToRay(&o, &d, 0, 0, &t);
    // The direction has view depth 1 and is not normalised. With this projection 1 / _22 is
    // tan(0.5), about 0.546, and 1 / _11 is 4/3 of that, about 0.728.
    EXPECT_NEAR(d.x, -1.0f / t.proj._11, 1e-5f);
    EXPECT_NEAR(d.y, 1.0f / t.proj._22, 1e-5f);
    // A world matrix moves the ray into model space.
    Matrix::Translation(&t.world, 0, 5, 0);
    // The model stands 5 units up, so the eye at height 5 is at height 0 in model space.
    ScreenToRay(&o, &d, w / 2, h / 2, &t);
    EXPECT_NEAR(o.y, 0, 1e-5f);
    Vector3 keep{7, 7, 7};
    // One null output is enough to stop the other from being written too.
    ScreenToRay(&keep, nullptr, 0, 0, &t);
    EXPECT_EQ(keep.x, 7);
}

}  // namespace
