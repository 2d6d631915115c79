/*
 * Loads Direct3D 8 at run time, records what each adapter offers and creates the device wrapper
 * from that record. InitDirectGraphics must come first, because CreateDevice3D returns null
 * without the Direct3D object, and UninitDirectGraphics undoes it. BuildPresentParams also sets
 * the shared depth format, which GetDepthFormat passes on to later render targets. The remaining
 * functions name errors and formats, count frames and turn screen points into pick rays. The state
 * lives in plain globals without locking.
 */
#include "engine/d3d_init.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/c3d.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "platform/d3dx8.h"

namespace {

const char kLibName[] = "d3d8.dll";
const char kReinstall[] = "DirectXが正しくインストールされているか確認してください\n";

D3D8Module* g_module = nullptr;
IDirect3D8* g_d3d = nullptr;
// g_formats and g_caps are sized together and indexed by adapter number; GetAdapterCount takes its
// answer from g_caps, and the range checks rely on the two being equal in length.
std::vector<D3DFORMAT> g_formats;
std::vector<D3DCAPS8> g_caps;
// Holds D16 until BuildPresentParams finds that a stencil format is wanted and usable.
D3DFORMAT g_depth_format = D3DFMT_D16;


}  // namespace

// A failure returns at once and keeps what was obtained so far; UninitDirectGraphics copes with
// that, as it releases only the parts that are present.
int InitDirectGraphics()
{
    LogPrintf("==============================================\n[[InitDirectGraphics]]\n\n");
    LogPrintf("■DirectGraphics初期化\n\n");
    g_module = d3d8_load_module(kLibName);
    if (!g_module) {
        LogPrintf("!!%sの読み込みに失敗\n%s", kLibName, kReinstall);
        return -1;
    }
    LogPrintf("  ●Read %s (0x%08x)\n", kLibName, LogAddr(g_module));
    Direct3DCreate8Fn create = d3d8_module_proc(g_module, "Direct3DCreate8");
    if (!create) {
        LogPrintf("!!%sからの関数読み込みに失敗\n%s", kLibName, kReinstall);
        return -1;
    }
    LogPrintf("  ●Read DLL proc\n");
    g_d3d = create(D3D_SDK_VERSION);
    if (!g_d3d) {
        LogPrintf("!!Direct3Dオブジェクト生成に失敗\n%s", kReinstall);
        return -1;
    }
    LogPrintf("  ●Create DirectGraphics object (0x%08x)\n\n", LogAddr(g_d3d));

    uint32_t n = g_d3d->GetAdapterCount();
    // Filled with defaults first, so an adapter whose queries fail still has an entry: an unknown
    // format and zeroed capabilities.
    g_formats.assign(n, D3DFMT_UNKNOWN);
    g_caps.assign(n, D3DCAPS8{});
    for (uint32_t i = 0; i < n; ++i) {
        LogPrintf("■GraphicBoard情報 ( adapter %d )\n\n", static_cast<int>(i));
        D3DADAPTER_IDENTIFIER8 id{};
        if (g_d3d->GetAdapterIdentifier(i, 0, &id) == D3D_OK) {
            // The strings come from the driver, so their last byte is forced to zero before they
            // are printed with %s.
            id.Description[sizeof id.Description - 1] = '\0';
            id.Driver[sizeof id.Driver - 1] = '\0';
            LogPrintf("  ●Adapter  [%s]\n", id.Description);
            LogPrintf("    *Driver      [%s]\n", id.Driver);
            // The driver version is four 16-bit parts. A high part of 0x0006000E and a low part of
            // 0x000A1AC8 print as product 6, version 14.10.6856.
            LogPrintf("    *Product     [%u]\n", id.DriverVersionHighPart >> 16);
            LogPrintf("    *Version     [%u.%u.%u]\n", id.DriverVersionHighPart & 0xffff,
                      id.DriverVersionLowPart >> 16, id.DriverVersionLowPart & 0xffff);
            LogPrintf("    *Windows Hardware Quality Lab (WHQL) 認証レベル\n");
            // 0 and 1 are special values; anything else packs the year in the high word, the month
            // in the next byte and the day in the lowest.
            if (id.WHQLLevel == 0)
                LogPrintf("        -非認証\n");
            else if (id.WHQLLevel == 1)
                LogPrintf("        -認証済：ただし利用できる日付情報無し\n");
            else
                LogPrintf("        -%u.%u.%u\n", id.WHQLLevel >> 16, (id.WHQLLevel >> 8) & 0xff, id.WHQLLevel & 0xff);
        }
        D3DDISPLAYMODE mode{};
        if (g_d3d->GetAdapterDisplayMode(i, &mode) == D3D_OK) {
            g_formats[i] = mode.Format;
            LogPrintf("    *DisplayMode [%d x %d x %d %s]\n\n", static_cast<int>(mode.Width),
                      static_cast<int>(mode.Height), static_cast<int>(mode.RefreshRate),
                      D3DFormatName(mode.Format, 0));
        }
        g_d3d->GetDeviceCaps(i, D3DDEVTYPE_HAL, &g_caps[i]);
    }
    return 0;
}

void UninitDirectGraphics()
{
    // Emptying the lists makes GetAdapterCount return 0, so the adapter queries answer with their
    // defaults from now on.
    g_formats.clear();
    g_formats.shrink_to_fit();
    g_caps.clear();
    g_caps.shrink_to_fit();
    LogPrintf("==============================================\n[[UninitDirectGraphics]]\n\n");
    LogPrintf("■:DirectGraphics解放\n\n");
    // The object goes before the module, because the code behind its Release lives in the DLL.
    if (g_d3d) {
        g_d3d->Release();
        g_d3d = nullptr;
        LogPrintf("  ●Release DirectGraphics object\n");
    }
    if (g_module) {
        d3d8_free_module(g_module);
        g_module = nullptr;
        LogPrintf("  ●Release d3d8.dll\n");
    }
    LogPrintf("\n");
}

uint32_t GetAdapterCount() { return static_cast<uint32_t>(g_caps.size()); }

// The text sits in one static record, so the next call overwrites it. A bad adapter number or a
// missing Direct3D object skips the query and leaves the empty string.
const char* GetAdapterName(int adapter)
{
    static D3DADAPTER_IDENTIFIER8 id;
    id.Description[0] = '\0';
    if (g_d3d && adapter >= 0 && static_cast<uint32_t>(adapter) < GetAdapterCount() &&
        g_d3d->GetAdapterIdentifier(static_cast<uint32_t>(adapter), 0, &id) != D3D_OK)
        id.Description[0] = '\0';
    id.Description[sizeof id.Description - 1] = '\0';
    return id.Description;
}

// An adapter out of range yields all-zero capabilities, which read as the weakest device. out must
// not be null.
D3DCAPS8* GetAdapterCaps(D3DCAPS8* out, int adapter)
{
    if (adapter >= 0 && static_cast<uint32_t>(adapter) < GetAdapterCount())
        *out = g_caps[static_cast<size_t>(adapter)];
    else
        *out = D3DCAPS8{};
    return out;
}

D3DFORMAT GetAdapterFormat(int adapter)
{
    if (adapter < 0 || static_cast<uint32_t>(adapter) >= GetAdapterCount()) return D3DFMT_UNKNOWN;
    return g_formats[static_cast<size_t>(adapter)];
}

D3DFORMAT GetDepthFormat() { return g_depth_format; }

IDirect3D8* GetDirect3D() { return g_d3d; }

D3DPRESENT_PARAMETERS* BuildPresentParams(D3DPRESENT_PARAMETERS* out, HWND wnd, uint32_t width, uint32_t height,
                                          uint32_t flags, uint32_t, int adapter)
{
    // One byte per flag, and any non-zero byte counts as set. make_device_flags(true, true, false)
    // is 0x00000101, which gives windowed and stencil here and no hardware processing in
    // CreateDevice3D.
    const bool windowed = (flags & 0xff) != 0;
    const bool stencil = ((flags >> 8) & 0xff) != 0;
    const D3DFORMAT display = GetAdapterFormat(adapter);
    // Reset on each call, so an earlier stencil choice does not carry over.
    g_depth_format = D3DFMT_D16;
    // Both checks are needed: the first asks whether the adapter can make D24S8 depth surfaces in
    // this display mode, the second whether they work with a colour target of the display format.
    // If either fails, D16 stays and there is no stencil.
    if (stencil && g_d3d && adapter >= 0) {
        auto a = static_cast<uint32_t>(adapter);
        if (g_d3d->CheckDeviceFormat(a, D3DDEVTYPE_HAL, display, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                     D3DFMT_D24S8) == D3D_OK &&
            g_d3d->CheckDepthStencilMatch(a, D3DDEVTYPE_HAL, display, display, D3DFMT_D24S8) == D3D_OK)
            g_depth_format = D3DFMT_D24S8;
    }
    *out = D3DPRESENT_PARAMETERS{};
    out->BackBufferWidth = width;
    out->BackBufferHeight = height;
    out->BackBufferFormat = display;
    out->BackBufferCount = 1;
    out->MultiSampleType = D3DMULTISAMPLE_NONE;
    // The copy swap effect permits exactly one back buffer, which ties this line to the count
    // above.
    out->SwapEffect = D3DSWAPEFFECT_COPY;
    out->hDeviceWindow = wnd;
    out->Windowed = windowed ? 1 : 0;
    out->EnableAutoDepthStencil = 1;
    out->AutoDepthStencilFormat = g_depth_format;
    // Lets the back buffer be locked for direct access; Direct3D accepts this only without
    // multisampling, as set above.
    out->Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    out->FullScreen_RefreshRateInHz = 0;
    // Direct3D 8 requires the default interval in a window. In full screen, immediate presents
    // without waiting for the vertical retrace.
    out->FullScreen_PresentationInterval = windowed ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    return out;
}

C3D* CreateDevice3D(HWND wnd, uint32_t width, uint32_t height, uint32_t flags, uint32_t reserved, int adapter)
{
    if (!g_d3d) return nullptr;
    auto* c3d = new C3D();
    // An adapter out of range becomes 0. This has to happen before the parameters are built, as
    // they take their format from the adapter.
    if (adapter < 0 || static_cast<uint32_t>(adapter) >= GetAdapterCount()) adapter = 0;
    D3DPRESENT_PARAMETERS pp;
    BuildPresentParams(&pp, wnd, width, height, flags, reserved, adapter);
    c3d->adapter_ = adapter;

    D3DCAPS8 caps;
    GetAdapterCaps(&caps, adapter);
    static const uint32_t modes[3] = {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    static const uint32_t types[2] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
    // The low word holds major and minor version: 0xFFFE0101 gives 0x0101 and starts at hardware
    // processing, while 0xFFFE0000 gives 0 and starts at mixed.
    int start = (caps.VertexShaderVersion & 0xffff) >= 0x0101 ? 0 : 1;
    const bool hardware_allowed = ((flags >> 16) & 0xff) != 0;
    // Weak matrix blending, no cube maps or a cleared hardware flag rules out both faster modes
    // and leaves software processing.
    if (caps.MaxVertexBlendMatrixIndex < 1 || caps.MaxVertexBlendMatrices < 4 ||
        !(caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP) || !hardware_allowed)
        start = 2;

    IDirect3DDevice8* dev = nullptr;
    // Tries the modes from start downwards on the hardware device, then the same ones on the
    // reference device. With start 1 the order is HAL mixed, HAL software, REF mixed, REF
    // software. The indices of the first success are kept in the wrapper.
    for (int t = 0; t < 2 && !dev; ++t) {
        for (int m = start; m < 3; ++m) {
            if (g_d3d->CreateDevice(static_cast<uint32_t>(adapter), types[t], wnd, modes[m], &pp, &dev) == D3D_OK &&
                dev) {
                c3d->vp_position_ = static_cast<uint8_t>(m);
                c3d->type_position_ = static_cast<uint8_t>(t);
                break;
            }
            dev = nullptr;
        }
    }
    c3d->shader_level_ = 11;
    if (!dev) {
        DestroyUnlinked(c3d);
        LogPrintf("!!DirectGraphicsが無効になっているか壊れています\n%s", kReinstall);
        return nullptr;
    }
    // The wrapper holds the device from here on, so the failure paths below destroy just the
    // wrapper.
    c3d->device_ = dev;
    // Converts bytes to megabytes: 134217728 bytes become 128.0. Read before the sprite is
    // created, so its use is not yet counted.
    c3d->texture_mem_at_creation_ = static_cast<float>(dev->GetAvailableTextureMem()) * (1.0f / 1048576.0f);

    // Takes the size from pp rather than from the arguments, because CreateDevice can fill in a
    // size given as 0 for a window.
    D3DVIEWPORT8 vp{0, 0, pp.BackBufferWidth, pp.BackBufferHeight, 0.0f, 1.0f};
    if (dev->SetViewport(&vp) != D3D_OK) {
        DestroyUnlinked(c3d);
        LogPrintf("!!DirectGraphicsの設定に失敗\n%s", kReinstall);
        return nullptr;
    }
    c3d->full_viewport_ = vp;
    ID3DXSprite* sprite = nullptr;
    if (D3DXCreateSprite(dev, &sprite) != D3D_OK || !sprite) {
        DestroyUnlinked(c3d);
        LogPrintf("!!スプライトデバイス生成に失敗\n%s", kReinstall);
        return nullptr;
    }
    c3d->sprite_ = sprite;
    c3d->pp_ = pp;
    c3d->AddRef();
    return c3d;
}

// Compares the whole code, so a value outside the table, including other failure codes, yields the
// fixed text for unknown.
const char* D3DErrorName(HRESULT hr)
{
    struct Name {
        HRESULT hr;
        const char* name;
    };
    static const Name names[] = {
        {D3D_OK, "D3D_OK"},
        {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
        {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
        {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
        {D3DERR_UNSUPPORTEDCOLORARG, "D3DERR_UNSUPPORTEDCOLORARG"},
        {D3DERR_UNSUPPORTEDALPHAOPERATION, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
        {D3DERR_UNSUPPORTEDALPHAARG, "D3DERR_UNSUPPORTEDALPHAARG"},
        {D3DERR_TOOMANYOPERATIONS, "3DERR_TOOMANYOPERATIONS"},
        {D3DERR_CONFLICTINGTEXTUREFILTER, "D3DERR_CONFLICTINGTEXTUREFILTER"},
        {D3DERR_UNSUPPORTEDFACTORVALUE, "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE"},
        {D3DERR_UNSUPPORTEDTEXTUREFILTER, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
        {D3DERR_CONFLICTINGTEXTUREPALETTE, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
        {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
        {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
    };
    for (const auto& n : names)
        if (n.hr == hr) return n.name;
    return "不明";
}

// A format missing from the table reads "UNKNOWN". Both forms share one static buffer, so two
// calls within a single log statement would show the same text twice.
const char* D3DFormatName(D3DFORMAT format, int pad)
{
    struct Name {
        D3DFORMAT f;
        const char* name;
    };
    static const Name names[] = {
        {D3DFMT_R8G8B8, "R8G8B8"},     {D3DFMT_A8R8G8B8, "A8R8G8B8"},       {D3DFMT_X8R8G8B8, "X8R8G8B8"},
        {D3DFMT_R5G6B5, "R5G6B5"},     {D3DFMT_X1R5G5B5, "X1R5G5B5"},       {D3DFMT_A1R5G5B5, "A1R5G5B5"},
        {D3DFMT_A4R4G4B4, "A4R4G4B4"}, {D3DFMT_R3G3B2, "R3G3B2"},           {D3DFMT_A8, "A8"},
        {D3DFMT_A8R3G3B2, "A8R3G3B2"}, {D3DFMT_X4R4G4B4, "X4R4G4B4"},       {D3DFMT_A2B10G10R10, "A2B10G10R10"},
        {D3DFMT_G16R16, "G16R16"},     {D3DFMT_A8P8, "A8P8"},               {D3DFMT_P8, "P8"},
        {D3DFMT_L8, "L8"},             {D3DFMT_A8L8, "A8L8"},               {D3DFMT_A4L4, "A4L4"},
        {D3DFMT_V8U8, "V8U8"},         {D3DFMT_L6V5U5, "L6V5U5"},           {D3DFMT_X8L8V8U8, "X8L8V8U8"},
        {D3DFMT_Q8W8V8U8, "Q8W8V8U8"}, {D3DFMT_V16U16, "V16U16"},           {D3DFMT_W11V11U10, "W11V11U10"},
        {D3DFMT_A2W10V10U10, "A2W10V10U10"}, {D3DFMT_UYVY, "UYVY"},         {D3DFMT_YUY2, "YUY2"},
        {D3DFMT_DXT1, "DXT1"},         {D3DFMT_DXT2, "DXT2"},               {D3DFMT_DXT3, "DXT3"},
        {D3DFMT_DXT4, "DXT4"},         {D3DFMT_DXT5, "DXT5"},               {D3DFMT_D16_LOCKABLE, "D16_LOCKABLE"},
        {D3DFMT_D32, "D32"},           {D3DFMT_D15S1, "D15S1"},             {D3DFMT_D24S8, "D24S8"},
        {D3DFMT_D16, "D16"},           {D3DFMT_D24X8, "D24X8"},             {D3DFMT_D24X4S4, "D24X4S4"},
        {D3DFMT_VERTEXDATA, "VERTEXDATA"}, {D3DFMT_INDEX16, "INDEX16"},     {D3DFMT_INDEX32, "INDEX32"},
    };
    static char buf[32];
    const char* name = "UNKNOWN";
    for (const auto& n : names)
        if (n.f == format) name = n.name;
    if (pad)
        std::snprintf(buf, sizeof buf, "%-14s", name);
    else
        std::snprintf(buf, sizeof buf, "%s", name);
    return buf;
}

namespace {
uint32_t steady_ms() { return timeGetTime(); }

// The initialisers are the restart state: SetFpsClock assigns a fresh counter to return to them.
struct FpsCounter {
    bool started = false;
    uint32_t last = 0;
    uint32_t frames = 0;
    float rate = 0.0f;
    uint32_t (*now)() = &steady_ms;
} g_fps;
}  // namespace

// Counts its own calls, so it belongs in the frame loop once per frame. 30 counted calls over 500
// ms give 30 / 0.5 = 60. Between updates it returns the last rate, and 0 until the first window
// ends.
float GetFps()
{
    uint32_t now = g_fps.now();
    if (!g_fps.started) {
        g_fps.started = true;
        g_fps.last = now;
    }
    ++g_fps.frames;
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512.
    uint32_t elapsed = now - g_fps.last;
    if (elapsed >= 500) {
        g_fps.rate = static_cast<float>(g_fps.frames) / (static_cast<float>(elapsed) * 0.001f);
        g_fps.frames = 0;
        g_fps.last = now;
    }
    return g_fps.rate;
}

void SetFpsClock(uint32_t (*now_ms)())
{
    g_fps = FpsCounter{};
    if (now_ms) g_fps.now = now_ms;
}

// The direction is not normalised, so distances measured along it are in multiples of its length.
void ScreenToRay(Vector3* origin, Vector3* dir, float x, float y, const ViewTransforms* t)
{
    if (!origin || !dir || !t) return;
    const float sw = static_cast<float>(GetScreenWidth()), sh = static_cast<float>(GetScreenHeight());
    // Maps the pixel to -1..1, flips y because screen y grows downwards, and divides out the
    // projection scale to get a view-space point at depth 1. The top left corner with _11 = 1 and
    // _22 = 2 gives (-1, 0.5, 1).
    Vector3 v{(2.0f * x / sw - 1.0f) / t->proj._11, -(2.0f * y / sh - 1.0f) / t->proj._22, 1.0f};
    Matrix wv, m;
    // World times view leads from model to view space, so its inverse brings the ray back to model
    // space.
    t->world.Multiply(&wv, t->view);
    m.SetIdentity();
    wv.Inverse(&m);
    // Uses the upper 3x3 part alone, since a direction must not be translated.
    dir->x = v.x * m._11 + v.y * m._21 + v.z * m._31;
    dir->y = v.x * m._12 + v.y * m._22 + v.z * m._32;
    dir->z = v.x * m._13 + v.y * m._23 + v.z * m._33;
    // The eye is the origin of view space, so the inverse's translation row is its position in
    // model space.
    origin->Set(m._41, m._42, m._43);
}
