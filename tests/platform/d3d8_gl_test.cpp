/*
 * Draws small figures through the Direct3D 8 interfaces on top of OpenGL, in a hidden window, and
 * checks the back buffer pixels and result codes. One fixture builds window, handle, Direct3D
 * object and device in that order and takes them down in reverse; a second one derives from it,
 * turns on alpha blending and opens a scene before the test body runs. Tests set state, draw
 * between BeginScene and EndScene, then read the picture back as rows of 32-bit colours. The later
 * tests change textures, blending or depth between draws of one scene, because a draw must show
 * the state it was issued with even when it reaches GL afterwards.
 */
#include "platform/d3d8_gl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/d3d8_res.h"
#include "platform/d3dx_shader.h"
#include "platform/win_sdl.h"

namespace {

// Size of the window and the back buffer. A pixel is found at y * kW + x, so (42, 12) is entry 12
// * 64 + 42 = 810 of a picture read back.
constexpr int kW = 64, kH = 48;

// The fields must stay in the order and sizes kTlFvf describes, 20 bytes a vertex, since draws
// pass sizeof(TlVertex) as the stride. Positions are already in pixels, so no transform applies to
// them.
struct TlVertex {
    float x, y, z, rhw;
    D3DCOLOR c;
};
constexpr uint32_t kTlFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Untransformed counterpart of 16 bytes, matched to kXyzFvf. Its positions go through the world,
// view and projection transforms; the tests set only the projection, so x, y and z are in effect
// view space.
struct XyzVertex {
    float x, y, z;
    D3DCOLOR c;
};
constexpr uint32_t kXyzFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Holds a device for one test. The handle wraps the SDL window and the device draws into that
// window, so the window has to outlive both of them.
class GlDeviceTest : public ::testing::Test {
protected:
    // An ASSERT here returns at once and GoogleTest then skips the test body but still runs
    // TearDown, which is why the members start as null.
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // SDL applies GL attributes only to windows created after they are set, so this has to
        // come before SDL_CreateWindow.
        win_sdl_gl_attributes();
        win_ = SDL_CreateWindow("t", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(win_, nullptr) << SDL_GetError();
        hwnd_ = win_wrap_sdl_window(win_);
        d3d_ = d3d8_gl_create(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(d3d_->GetAdapterDisplayMode(0, &mode), D3D_OK);
        // Filled by position: one back buffer, no multisampling, windowed, and an automatic 16-bit
        // depth buffer. The format is the one the display mode reports.
        pp_ = D3DPRESENT_PARAMETERS{kW, kH, mode.Format, 1, 0, D3DSWAPEFFECT_COPY, hwnd_, 1, 1, D3DFMT_D16,
                                    D3DPRESENTFLAG_LOCKABLE_BACKBUFFER, 0, D3DPRESENT_INTERVAL_IMMEDIATE};
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, hwnd_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp_, &dev_),
                  D3D_OK);
        // Direct3D starts with lighting on and counter-clockwise triangles culled. With both off,
        // vertex colours reach the screen unchanged and the winding of a test triangle does not
        // matter until a test asks for it.
        dev_->SetRenderState(D3DRS_LIGHTING, 0);
        dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // Goes in the reverse order of SetUp: the device before the Direct3D object, and both before
    // the handle and window they draw into. The null checks cover a SetUp that stopped half way.
    void TearDown() override
    {
        if (dev_) dev_->Release();
        if (d3d_) d3d_->Release();
        win_unwrap(hwnd_);
        if (win_) SDL_DestroyWindow(win_);
        SDL_Quit();
    }

    // Copies the whole back buffer, row 0 at the top. It uses EXPECT because an ASSERT returns
    // without a value and would not compile in a function that returns one. The size is fixed at
    // kW x kH, so it does not fit a device reset to another size.
    std::vector<uint32_t> read()
    {
        std::vector<uint32_t> px(kW * kH);
        EXPECT_EQ(d3d8_gl_read_back(dev_, 0, 0, kW, kH, px.data()), D3D_OK);
        return px;
    }
    // Drops the top byte, so comparisons look at colour alone and not at the alpha the back buffer
    // happens to hold.
    static uint32_t rgb(uint32_t argb) { return argb & 0xffffff; }

    SDL_Window* win_ = nullptr;
    HWND hwnd_ = nullptr;
    IDirect3D8* d3d_ = nullptr;
    IDirect3DDevice8* dev_ = nullptr;
    // Kept after SetUp so a test can copy it, change the size and pass the copy to Reset.
    D3DPRESENT_PARAMETERS pp_{};
};

// Clears everything to blue, then clears red through a smaller viewport. Checking the full picture
// catches red that spills outside the viewport as well as red missing inside it.
TEST_F(GlDeviceTest, ClearHonoursTheViewport)
{
    ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff0000ffu, 1.0f, 0), D3D_OK);
    // Origin (10, 5) and size 20 x 15 give columns 10 to 29 and rows 5 to 19. The rectangle is off
    // centre vertically, so a picture flipped top to bottom would fail.
    D3DVIEWPORT8 vp{10, 5, 20, 15, 0.0f, 1.0f};
    ASSERT_EQ(dev_->SetViewport(&vp), D3D_OK);
    ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffff0000u, 1.0f, 0), D3D_OK);
    auto px = read();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            bool inside = x >= 10 && x < 30 && y >= 5 && y < 20;
            ASSERT_EQ(rgb(px[y * kW + x]), inside ? 0xff0000u : 0x0000ffu) << x << "," << y;
        }
    // 60 + 10 = 70 reaches past the 64 pixel width, so the call must be refused.
    D3DVIEWPORT8 too_big{60, 0, 10, 10, 0.0f, 1.0f};
    EXPECT_EQ(dev_->SetViewport(&too_big), D3DERR_INVALIDCALL);
}

TEST_F(GlDeviceTest, PretransformedTriangleCoversPixelsByTheirCentres)
{
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    ASSERT_EQ(dev_->BeginScene(), D3D_OK);
    dev_->SetVertexShader(kTlFvf);
    // A quad of two triangles whose edges lie on integer pixel coordinates covers exactly the
    // pixels 8..23 x 4..15, as Direct3D rasterises pixel centres at integer positions.
    TlVertex q[4] = {{8, 4, 0.5f, 1, 0xff00ff00u}, {24, 4, 0.5f, 1, 0xff00ff00u},
                     {24, 16, 0.5f, 1, 0xff00ff00u}, {8, 16, 0.5f, 1, 0xff00ff00u}};
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, q, sizeof(TlVertex)), D3D_OK);
    // A triangle on the right half: right angle at (40, 10).
    TlVertex t[3] = {{40, 10, 0.5f, 1, 0xffff0000u}, {60, 10, 0.5f, 1, 0xffff0000u}, {40, 40, 0.5f, 1, 0xffff0000u}};
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, t, sizeof(TlVertex)), D3D_OK);
    ASSERT_EQ(dev_->EndScene(), D3D_OK);
    auto px = read();
    // Left and top edges belong to the quad, right and bottom ones do not: column 8 is green and
    // column 24 is black. The scan stops before column 34, clear of the red triangle that starts
    // at 40.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 34; ++x) {
            bool inside = x >= 8 && x < 24 && y >= 4 && y < 16;
            ASSERT_EQ(rgb(px[y * kW + x]), inside ? 0x00ff00u : 0u) << x << "," << y;
        }
    // The long side runs from (60, 10) to (40, 40). At row 12 it is at x = 60 - 20 * 2 / 30, about
    // 58.7, so 42 is inside; at row 35 it is at about 43.3, so 55 is outside.
    EXPECT_EQ(rgb(px[12 * kW + 42]), 0xff0000u);  // inside near the right angle
    EXPECT_EQ(rgb(px[35 * kW + 55]), 0u);         // beyond the hypotenuse
    EXPECT_EQ(rgb(px[9 * kW + 45]), 0u);          // above the top edge
}

TEST_F(GlDeviceTest, NearerTriangleHidesFartherOneWithDirect3DDepth)
{
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    dev_->BeginScene();
    dev_->SetRenderState(D3DRS_ZENABLE, 1);
    dev_->SetVertexShader(kXyzFvf);
    // Left-handed perspective: larger z is farther; near 1, far 100.
    D3DMATRIX proj{};
    // Cotangent of half the vertical field of view, which is 1 radian. The x scale is multiplied
    // by 48 / 64 so shapes keep their proportions in the wider window.
    float c = 1.0f / std::tan(0.5f);
    proj.m[0][0] = c * kH / kW;
    proj.m[1][1] = c;
    // With w = z, depth becomes (z - 1) * (100 / 99) / z: 0 at z 1 and 1 at z 100. The near
    // triangle at z 5 gets about 0.81 and the far one at z 20 about 0.96.
    proj.m[2][2] = 100.0f / 99.0f;
    proj.m[2][3] = 1.0f;
    proj.m[3][2] = -100.0f / 99.0f;
    dev_->SetTransform(D3DTS_PROJECTION, &proj);
    // After division by z the blue triangle reaches 1 / 5 = 0.2 from the centre and the red one 9
    // / 20 = 0.45, so both cover the middle pixel and red is left showing around blue.
    XyzVertex near_tri[3] = {{-1, -1, 5, 0xff0000ffu}, {1, -1, 5, 0xff0000ffu}, {0, 1, 5, 0xff0000ffu}};
    XyzVertex far_tri[3] = {{-9, -9, 20, 0xffff0000u}, {9, -9, 20, 0xffff0000u}, {0, 9, 20, 0xffff0000u}};
    // The nearer one first, so a wrong depth mapping would let the farther overwrite it.
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, near_tri, sizeof(XyzVertex)), D3D_OK);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, far_tri, sizeof(XyzVertex)), D3D_OK);
    dev_->EndScene();
    auto px = read();
    EXPECT_EQ(rgb(px[(kH / 2) * kW + kW / 2]), 0x0000ffu);
    // The farther triangle is bigger on screen, so it shows around the nearer one.
    int red = 0;
    for (uint32_t p : px) red += rgb(p) == 0xff0000u;
    EXPECT_GT(red, 20);
    // Depth beyond the far plane is clipped: a triangle at z 150 draws nothing.
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    dev_->BeginScene();
    // At z 150 the depth is 149 * (100 / 99) / 150, about 1.003, just past the limit of 1. The
    // triangle spans the centre on screen, so a black centre can only come from clipping.
    XyzVertex beyond[3] = {{-30, -30, 150, 0xffffffffu}, {30, -30, 150, 0xffffffffu}, {0, 30, 150, 0xffffffffu}};
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, beyond, sizeof(XyzVertex));
    dev_->EndScene();
    px = read();
    EXPECT_EQ(rgb(px[(kH / 2) * kW + kW / 2]), 0u);
}

TEST_F(GlDeviceTest, IndexedDrawFromBuffersAndCulling)
{
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    ASSERT_EQ(dev_->CreateVertexBuffer(4 * sizeof(TlVertex), D3DUSAGE_WRITEONLY, kTlFvf, D3DPOOL_MANAGED, &vb), D3D_OK);
    ASSERT_EQ(dev_->CreateIndexBuffer(6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    uint8_t* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
    // Covers columns 0 to 31 and rows 0 to 23. Depth 0 passes the default less-or-equal test
    // whatever the depth buffer holds, so clearing the colour alone is enough here.
    TlVertex q[4] = {{0, 0, 0, 1, 0xffffffffu}, {32, 0, 0, 1, 0xffffffffu}, {32, 24, 0, 1, 0xffffffffu},
                     {0, 24, 0, 1, 0xffffffffu}};
    std::memcpy(p, q, sizeof q);
    vb->Unlock();
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};  // clockwise on screen: front-facing
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000u, 1.0f, 0);
    dev_->BeginScene();
    dev_->SetVertexShader(kTlFvf);
    dev_->SetStreamSource(0, vb, sizeof(TlVertex));
    dev_->SetIndices(ib, 0);
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);  // the default: counter-clockwise culled
    ASSERT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    // The vertex count states which indices may occur: 3 vertices from 0 allow 0 to 2. The draw
    // must fail as a whole and leave the picture of the draw before it.
    EXPECT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 2), D3DERR_INVALIDCALL);  // index 3 out
    dev_->EndScene();
    auto px = read();
    EXPECT_EQ(rgb(px[10 * kW + 10]), 0xffffffu);
    EXPECT_EQ(rgb(px[30 * kW + 40]), 0u);
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000u, 1.0f, 0);
    dev_->BeginScene();
    // Same buffers and indices with the opposite winding culled, so the quad that was white must
    // now leave the cleared black.
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
    dev_->EndScene();
    px = read();
    EXPECT_EQ(rgb(px[10 * kW + 10]), 0u);
    // The buffers are unbound before the test gives up its own references, so the device no longer
    // draws from them when they are released.
    dev_->SetStreamSource(0, nullptr, 0);
    dev_->SetIndices(nullptr, 0);
    vb->Release();
    ib->Release();
}

// A program writing every output a mesh program writes (fog and part of a texture coordinate
// included) must be one GL accepts, from buffer objects and from memory alike.
TEST_F(GlDeviceTest, VertexProgramDrawsFromBuffersAndMemory)
{
    // Position is copied straight from the vertex, so vertices are given in clip space. Colour
    // comes from constant 5, and fog is v0.w * c6.z + c6.y. Only x and y of the texture coordinate
    // are written, and the program must still link.
    const char* src = "vs.1.1\nmov oPos, v0\nmov oD0, c5\nmad oFog.x, v0.w, c6.z, c6.y\nmov oT0.xy, v0\n";
    std::vector<uint32_t> tokens;
    std::string err;
    ASSERT_TRUE(dxshader::Assemble(src, std::strlen(src), &tokens, &err)) << err;
    // Declares one input: register 0 reads four floats from stream 0, hence the 16 byte stride
    // sizeof quad[0] used below.
    const uint32_t decl[] = {d3dvsd_stream(0), d3dvsd_reg(0, D3DVSDT_FLOAT4), D3DVSD_END};
    uint32_t vs = 0;
    ASSERT_EQ(dev_->CreateVertexShader(decl, tokens.data(), &vs, 0), D3D_OK);
    // With c6 = {0, 1, 0, 0} the fog output is 1 * 0 + 1 = 1, which means no fog.
    const float red[4] = {1, 0, 0, 1}, fog[4] = {0, 1, 0, 0};
    dev_->SetVertexShaderConstant(5, red, 1);
    dev_->SetVertexShaderConstant(6, fog, 1);
    // The left half of the screen in clip space.
    const float quad[4][4] = {{-1, 1, 0.5f, 1}, {0, 1, 0.5f, 1}, {0, -1, 0.5f, 1}, {-1, -1, 0.5f, 1}};
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    ASSERT_EQ(dev_->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
    ASSERT_EQ(dev_->CreateIndexBuffer(6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    uint8_t* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, quad, sizeof quad);
    vb->Unlock();
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    // Taken after both buffers were filled and before the first draw, so the difference measured
    // later counts what that draw sends to the device.
    const uint32_t uploads = d3d8_gl_buffer_uploads(dev_);
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    dev_->BeginScene();
    dev_->SetVertexShader(vs);
    dev_->SetStreamSource(0, vb, sizeof quad[0]);
    dev_->SetIndices(ib, 0);
    ASSERT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    dev_->EndScene();
    auto px = read();
    EXPECT_EQ(rgb(px[(kH / 2) * kW + kW / 4]), 0xff0000u);
    EXPECT_EQ(rgb(px[(kH / 2) * kW + 3 * kW / 4]), 0u);
    EXPECT_EQ(d3d8_gl_buffer_uploads(dev_), uploads + 2);  // both buffers live on the device
    // The same from memory, shifted to the right half.
    float right[4][4];
    std::memcpy(right, quad, sizeof quad);
    // Moves x from -1..0 to 0..1, the right half of clip space. The checks then swap sides, so
    // pixels left from the buffer draw cannot pass for the memory draw.
    for (auto& v : right) v[0] += 1.0f;
    // The indices 0, 1, 2, 0, 2, 3 written out as six vertices, since a triangle list drawn from
    // memory without indices cannot share corners.
    const float strip[6][4] = {{right[0][0], right[0][1], 0.5f, 1}, {right[1][0], right[1][1], 0.5f, 1},
                               {right[2][0], right[2][1], 0.5f, 1}, {right[0][0], right[0][1], 0.5f, 1},
                               {right[2][0], right[2][1], 0.5f, 1}, {right[3][0], right[3][1], 0.5f, 1}};
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    dev_->BeginScene();
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, strip, sizeof strip[0]), D3D_OK);
    dev_->EndScene();
    px = read();
    EXPECT_EQ(rgb(px[(kH / 2) * kW + kW / 4]), 0u);
    EXPECT_EQ(rgb(px[(kH / 2) * kW + 3 * kW / 4]), 0xff0000u);
    // With fog on, the fog output is the factor: 1 leaves the colour, 0 gives the fog colour.
    dev_->SetRenderState(D3DRS_FOGENABLE, 1);
    dev_->SetRenderState(D3DRS_FOGCOLOR, 0xff00ff00u);
    for (float f : {1.0f, 0.0f}) {
        // Only c6.y changes and c6.z stays 0, so the program's fog output equals f: red at 1, the
        // green fog colour at 0.
        const float c6[4] = {0, f, 0, 0};
        dev_->SetVertexShaderConstant(6, c6, 1);
        dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
        dev_->BeginScene();
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, strip, sizeof strip[0]);
        dev_->EndScene();
        px = read();
        EXPECT_EQ(rgb(px[(kH / 2) * kW + 3 * kW / 4]), f == 1.0f ? 0xff0000u : 0x00ff00u) << f;
    }
    dev_->SetRenderState(D3DRS_FOGENABLE, 0);
    // Selects a fixed vertex format first, so the program is no longer current when its handle is
    // deleted.
    dev_->SetVertexShader(kTlFvf);
    dev_->SetStreamSource(0, nullptr, 0);
    dev_->SetIndices(nullptr, 0);
    dev_->DeleteVertexShader(vs);
    vb->Release();
    ib->Release();
}

// Follows a device through loss and recovery. While lost, Present fails and TestCooperativeLevel
// answers that a Reset is due; after a Reset to 32 x 24 presenting works again, the viewport
// covers the new back buffer and the SDL window has taken its size.
TEST_F(GlDeviceTest, LostDeviceFailsPresentUntilReset)
{
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    d3d8_gl_set_lost(dev_, true);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(dev_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS pp = pp_;
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 24;
    ASSERT_EQ(dev_->Reset(&pp), D3D_OK);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    D3DVIEWPORT8 vp{};
    dev_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u);
    EXPECT_EQ(vp.Height, 24u);
    int w = 0, h = 0;
    SDL_GetWindowSize(win_, &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 24);
}

// Position then normal, 24 bytes, with no colour, so a lit vertex takes its colours from the
// material.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
};

TEST_F(GlDeviceTest, DirectionalLightAndAmbientFollowDirect3D)
{
    D3DMATRIX proj{};
    proj.m[0][0] = 1.0f;
    proj.m[1][1] = 1.0f;
    proj.m[2][2] = 1.0f;
    proj.m[2][3] = 1.0f;
    // Depth is (z - 1) / z, so the triangle at z 2 lands at 0.5. Its corners at 4 / 2 = 2 lie
    // outside the screen and the centre pixel is well inside it.
    proj.m[3][2] = -1.0f;
    dev_->SetTransform(D3DTS_PROJECTION, &proj);
    dev_->SetRenderState(D3DRS_LIGHTING, 1);
    dev_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    D3DMATERIAL8 mat{};
    mat.Diffuse = D3DCOLORVALUE{1, 0, 0, 1};
    mat.Ambient = D3DCOLORVALUE{0, 0, 1, 1};
    dev_->SetMaterial(&mat);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    light.Direction = D3DVECTOR{0, 0, 1};  // shining into the screen, onto a face turned to the viewer
    dev_->SetLight(0, &light);
    dev_->LightEnable(0, 1);
    dev_->SetRenderState(D3DRS_AMBIENT, 0xff404040u);
    LitVertex tri[3] = {{-4, -4, 2, 0, 0, -1}, {4, -4, 2, 0, 0, -1}, {0, 4, 2, 0, 0, -1}};
    // Clears colour and depth, draws the same triangle under whatever state is set at the moment,
    // and returns the centre pixel. Without the clear an earlier result could show through.
    auto draw = [&] {
        dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
        dev_->BeginScene();
        EXPECT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(LitVertex)), D3D_OK);
        dev_->EndScene();
        return rgb(read()[(kH / 2) * kW + kW / 2]);
    };
    // The normal (0, 0, -1) faces against the light direction (0, 0, 1), so the diffuse factor is
    // 1. Red is 1 * 1 and blue is 0x40 * 1.
    EXPECT_EQ(draw(), 0xff0040u);  // full diffuse red plus ambient 0x40 on the blue material ambient
    light.Direction = D3DVECTOR{0, 0, -1};  // from behind the face: only the ambient part
    // Editing the local structure changes nothing on the device until it is set again. The factor
    // is now -1, clamped to 0, so only ambient light remains.
    dev_->SetLight(0, &light);
    EXPECT_EQ(draw(), 0x000040u);
    dev_->SetRenderState(D3DRS_LIGHTING, 0);  // unlit without vertex colour: white
    EXPECT_EQ(draw(), 0xffffffu);
}

TEST_F(GlDeviceTest, LinearVertexFogByViewDistance)
{
    D3DMATRIX proj{};
    proj.m[0][0] = 1.0f;
    proj.m[1][1] = 1.0f;
    proj.m[2][2] = 1.0f;
    proj.m[2][3] = 1.0f;
    proj.m[3][2] = -1.0f;
    dev_->SetTransform(D3DTS_PROJECTION, &proj);
    dev_->SetVertexShader(kXyzFvf);
    // Render states are 32-bit integers, so float settings travel as their bit pattern: 2.0f is
    // passed as 0x40000000. A plain cast would pass the integer 2.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    dev_->SetRenderState(D3DRS_FOGENABLE, 1);
    dev_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    dev_->SetRenderState(D3DRS_FOGSTART, bits(2.0f));
    dev_->SetRenderState(D3DRS_FOGEND, bits(10.0f));
    dev_->SetRenderState(D3DRS_FOGCOLOR, 0xff0000ffu);
    // At distance 6 the factor is (10 - 6) / (10 - 2) = 0.5. White mixed evenly with blue fog
    // gives red and green near 128, while blue stays at 255 because both colours are full in it.
    XyzVertex tri[3] = {{-30, -30, 6, 0xffffffffu}, {30, -30, 6, 0xffffffffu}, {0, 30, 6, 0xffffffffu}};
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    dev_->BeginScene();
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(XyzVertex));
    dev_->EndScene();
    uint32_t c = read()[(kH / 2) * kW + kW / 2];
    // Half way from start to end: half white, half the fog's blue.
    EXPECT_NEAR(static_cast<int>((c >> 16) & 0xff), 128, 2);
    EXPECT_NEAR(static_cast<int>(c & 0xff), 255, 1);
}

// ---- pre-transformed draws sent to GL together

struct TexVertex {
    float x, y, z, rhw;
    D3DCOLOR c;
    float u, v;
};
// Position, colour and one pair of texture coordinates, in the order of TexVertex: 16 + 4 + 8 = 28
// bytes.
constexpr uint32_t kTexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The scene is already open when a test body starts, and finish() closes it. Whoever draws after
// that has to call BeginScene again.
class GlBatchTest : public GlDeviceTest {
protected:
    void SetUp() override
    {
        GlDeviceTest::SetUp();
        dev_->SetRenderState(D3DRS_ZENABLE, 0);
        dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Stage 0 takes alpha from the texture alone by default. Multiplying makes vertex alpha
        // count too, which the translucent quads rely on.
        dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff102030u, 1.0f, 0);
        dev_->BeginScene();
    }
    // A 2 x 2 texture of four texels, left to right and top to bottom.
    IDirect3DTexture8* texture(std::initializer_list<uint32_t> texels)
    {
        // The reference is handed to the caller, who must release it.
        IDirect3DTexture8* t = nullptr;
        EXPECT_EQ(dev_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
        fill(t, texels);
        return t;
    }
    static void fill(IDirect3DTexture8* t, std::initializer_list<uint32_t> texels)
    {
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        int i = 0;
        for (uint32_t c : texels) {
            // Texel i goes to row i / 2 and column i % 2, so i = 2 is the lower left. Pitch is
            // counted in bytes and may exceed the 8 bytes of two texels, so the step is taken on a
            // byte pointer.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + (i / 2) * lr.Pitch);
            row[i % 2] = c;
            ++i;
        }
        t->UnlockRect(0);
    }
    // A textured quad over x0..x1 x y0..y1 (texture coordinates 0..uv), as a fan.
    void quad(float x0, float y0, float x1, float y1, D3DCOLOR c = 0xffffffffu, float uv = 1)
    {
        // With uv = 1 the picture spans the quad once. With uv = 2 it fills the upper left
        // quarter, and the texture address mode decides the rest.
        const TexVertex q[4] = {{x0, y0, 0, 1, c, 0, 0}, {x1, y0, 0, 1, c, uv, 0}, {x1, y1, 0, 1, c, uv, uv},
                                {x0, y1, 0, 1, c, 0, uv}};
        dev_->SetVertexShader(kTexFvf);
        ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, q, sizeof(TexVertex)), D3D_OK);
    }
    // EndScene comes first so the scene's draws are complete when the pixels are read.
    std::vector<uint32_t> finish()
    {
        EXPECT_EQ(dev_->EndScene(), D3D_OK);
        return read();
    }
    uint32_t at(const std::vector<uint32_t>& px, int x, int y) { return px[size_t(y) * kW + x] & 0xffffff; }
};

// Rewrites one texture between draws that may still be waiting: the first quad must stay red and
// the next two green, although the texture is blue by the end of the scene.
TEST_F(GlBatchTest, EachDrawShowsTheTexturePictureItWasGiven)
{
    IDirect3DTexture8* t = texture({0xffff0000u, 0xffff0000u, 0xffff0000u, 0xffff0000u});
    dev_->SetTexture(0, t);
    quad(0, 0, 16, 16);
    fill(t, {0xff00ff00u, 0xff00ff00u, 0xff00ff00u, 0xff00ff00u});
    quad(16, 0, 32, 16);
    quad(32, 0, 48, 16);
    // Changed after the last draw: only later draws show it.
    fill(t, {0xff0000ffu, 0xff0000ffu, 0xff0000ffu, 0xff0000ffu});
    auto px = finish();
    EXPECT_EQ(at(px, 8, 8), 0xff0000u);
    EXPECT_EQ(at(px, 24, 8), 0x00ff00u);
    EXPECT_EQ(at(px, 40, 8), 0x00ff00u);
    // There is no clear between the scenes, so the earlier quads must still be there. The new quad
    // is the first to show the blue written after the previous draws.
    dev_->BeginScene();
    quad(48, 0, 64, 16);
    px = finish();
    EXPECT_EQ(at(px, 56, 8), 0x0000ffu);
    EXPECT_EQ(at(px, 40, 8), 0x00ff00u);
    // Released while its draw waits: the draw still shows it.
    dev_->BeginScene();
    dev_->SetTexture(0, t);
    quad(0, 20, 16, 36);
    // Unbinding and then releasing drops the test's own hold on the texture before the scene ends,
    // while the quad that samples it may not have reached GL.
    dev_->SetTexture(0, nullptr);
    t->Release();
    px = finish();
    EXPECT_EQ(at(px, 8, 28), 0x0000ffu);
}

TEST_F(GlBatchTest, DrawsTogetherPaintAsOneAtATime)
{
    // Overlapping translucent strips, fans, lists, lines and points, textured and not, with the
    // blend changing on the way; drawn once as they come and once with every draw on its own.
    IDirect3DTexture8* t = texture({0x80ff0000u, 0xff00ff00u, 0x400000ffu, 0xffffffffu});
    // Issues the same draws in both modes and differs only in how often the scene is closed and
    // reopened, so a difference in the pictures comes from joining or reordering draws.
    auto scene = [&](bool one_at_a_time) {
        auto apart = [&] {
            if (!one_at_a_time) return;
            dev_->EndScene();
            dev_->BeginScene();
        };
        // A whole screen first goes to GL as soon as the next draw opens a list of its own.
        dev_->SetTexture(0, nullptr);
        quad(0, 0, float(kW), float(kH), 0xff204060u);
        apart();
        // The third may join the first past the second, which it does not touch; the fourth
        // touches the second and comes after it.
        quad(0, 0, 20, 10, 0x80ff0000u);
        dev_->SetTexture(0, t);
        quad(30, 0, 50, 10);
        apart();
        dev_->SetTexture(0, nullptr);
        quad(10, 2, 25, 8, 0x8000ff00u);
        apart();
        quad(40, 4, 60, 12, 0x800000ffu);
        apart();
        dev_->SetTexture(0, t);
        quad(2, 2, 30, 30, 0xc0ffffffu);
        apart();
        quad(10, 10, 40, 26, 0x80ffff00u, 2);
        apart();
        // Six vertices make four strip triangles, each new vertex forming one with the two before
        // it. The alphas differ from corner to corner, so a wrong split or order changes the
        // blended result.
        const TexVertex strip[6] = {{0, 20, 0, 1, 0x9000ffffu, 0, 0},  {6, 44, 0, 1, 0x90ff00ffu, 0, 1},
                                    {20, 18, 0, 1, 0x90ffffffu, 1, 0}, {26, 40, 0, 1, 0x30ffffffu, 1, 1},
                                    {44, 22, 0, 1, 0xf0808080u, 0, 0}, {50, 46, 0, 1, 0x90ff0000u, 0, 1}};
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 4, strip, sizeof(TexVertex));
        apart();
        dev_->SetTexture(0, nullptr);
        const TexVertex fan[5] = {{40, 24, 0, 1, 0xa0ffffffu, 0, 0}, {60, 4, 0, 1, 0xa0ff0000u, 0, 0},
                                  {63, 30, 0, 1, 0xa000ff00u, 0, 0}, {50, 47, 0, 1, 0xa00000ffu, 0, 0},
                                  {30, 40, 0, 1, 0xa0ffff00u, 0, 0}};
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 3, fan, sizeof(TexVertex));
        apart();
        // Adds to the ground instead of covering it, for one triangle. Draws before and after it
        // use another blend and must not be joined with it.
        dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        const TexVertex tri[3] = {{20, 0, 0, 1, 0x80404040u, 0, 0}, {58, 12, 0, 1, 0x80400000u, 0, 0},
                                  {36, 36, 0, 1, 0x80004000u, 0, 0}};
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(TexVertex));
        apart();
        dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        const TexVertex lines[5] = {{1, 1, 0, 1, 0xffffffffu, 0, 0}, {62, 45, 0, 1, 0x80ff0000u, 0, 0},
                                    {3, 40, 0, 1, 0xff00ff00u, 0, 0}, {61, 3, 0, 1, 0x800000ffu, 0, 0},
                                    {5, 5, 0, 1, 0xffffffffu, 0, 0}};
        dev_->DrawPrimitiveUP(D3DPT_LINESTRIP, 4, lines, sizeof(TexVertex));
        apart();
        // Starting at lines + 1 gives the pairs 1-2 and 3-4, two of the segments the line strip
        // has just drawn, so they blend a second time.
        dev_->DrawPrimitiveUP(D3DPT_LINELIST, 2, lines + 1, sizeof(TexVertex));
        apart();
        dev_->DrawPrimitiveUP(D3DPT_POINTLIST, 5, lines, sizeof(TexVertex));
        apart();
        quad(44, 30, 60, 44, 0x60ffffffu);
        apart();
        dev_->SetTexture(0, nullptr);
        quad(52, 40, 64, 48, 0xff204060u);
    };
    scene(false);
    const auto together = finish();
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Blending depends on what lies beneath, so the second pass must start from the same ground
    // colour as the first.
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff102030u, 1.0f, 0);
    dev_->BeginScene();
    scene(true);
    const auto apart = finish();
    int differ = 0, first = -1;
    // Compares the full 32 bits, alpha included, and remembers the first mismatch so the message
    // can name its column and row.
    for (size_t i = 0; i < apart.size(); ++i)
        if (apart[i] != together[i]) {
            if (first < 0) first = int(i);
            ++differ;
        }
    EXPECT_EQ(differ, 0) << "first at (" << first % kW << ", " << first / kW << ")";
    // Two empty pictures would also be equal. Different colours at these two places show that
    // something was painted.
    EXPECT_NE(at(together, 20, 20), at(together, 5, 5));
    t->Release();
}

TEST_F(GlBatchTest, StripTrianglesShareOneFacing)
{
    // Every triangle of a strip faces the same way: culling keeps all of them or none.
    const TexVertex strip[4] = {{0, 0, 0, 1, 0xffffffffu, 0, 0}, {0, 20, 0, 1, 0xffffffffu, 0, 0},
                                {20, 0, 0, 1, 0xffffffffu, 0, 0}, {20, 20, 0, 1, 0xffffffffu, 0, 0}};
    dev_->SetVertexShader(kTexFvf);
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(TexVertex));
    auto px = finish();
    // The test does not fix which setting keeps the strip, only that both triangles agree and that
    // the other setting gives the opposite answer.
    const bool cw_kept = at(px, 4, 4) == 0xffffffu;
    EXPECT_EQ(at(px, 16, 16) == 0xffffffu, cw_kept);
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff102030u, 1.0f, 0);
    dev_->BeginScene();
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(TexVertex));
    px = finish();
    EXPECT_NE(at(px, 4, 4) == 0xffffffu, cw_kept);
    EXPECT_NE(at(px, 16, 16) == 0xffffffu, cw_kept);
}

TEST_F(GlBatchTest, TransparencyDecidedByWhatEachDrawSamples)
{
    // An opaque picture over a red ground covers it; transparent texels, a border outside the
    // picture, a vertex of lower alpha, or a picture made transparent later let it through.
    IDirect3DTexture8* t = texture({0xff00ff00u, 0xff00ff00u, 0xff00ff00u, 0xff00ff00u});
    dev_->SetTexture(0, nullptr);
    quad(0, 0, 64, 48, 0xffff0000u);
    dev_->SetTexture(0, t);
    quad(0, 0, 8, 8);
    // Only the upper left texel turns transparent. In the quad from 10 to 17 that is the 4 x 4
    // corner, so (12, 2) shows red ground and (16, 6) stays green.
    fill(t, {0x0000ff00u, 0xff00ff00u, 0xff00ff00u, 0xff00ff00u});
    quad(10, 0, 18, 8);
    fill(t, {0xff00ff00u, 0xff00ff00u, 0xff00ff00u, 0xff00ff00u});
    dev_->SetTextureStageState(0, D3DTSS_ADDRESSU, 4);
    dev_->SetTextureStageState(0, D3DTSS_ADDRESSV, 4);
    // The coordinate reaches 1 after 8 of 16 pixels. At (24, 4) the picture is sampled and green
    // shows; at (32, 12) both coordinates are past 1 and the ground shows.
    quad(20, 0, 36, 16, 0xffffffffu, 2);  // texels beyond 1 are the border's
    // Wrapping is put back so the border applies to the quad above only.
    dev_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    dev_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    // The texture is opaque, but alpha falls to 0 at the corner (56, 16), so looking at the
    // texture alone would wrongly treat the draw as opaque. Near that corner the green must be
    // mixed with red.
    const TexVertex fading[4] = {{40, 0, 0, 1, 0xffffffffu, 0, 0}, {56, 0, 0, 1, 0xffffffffu, 1, 0},
                                 {56, 16, 0, 1, 0x00ffffffu, 1, 1}, {40, 16, 0, 1, 0xffffffffu, 0, 1}};
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fading, sizeof(TexVertex));
    // Nothing shows through a draw of alpha 0, but it still writes depth.
    dev_->SetTexture(0, nullptr);
    quad(0, 20, 64, 48, 0x00ffffffu);
    dev_->SetRenderState(D3DRS_ZENABLE, 1);
    dev_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // Invisible, but at depth 0.2 it must still fill the depth buffer over columns 0 to 15.
    // Dropping it because it shows nothing would let the later quad through.
    TexVertex hidden[4] = {{0, 30, 0.2f, 1, 0x00000000u, 0, 0}, {16, 30, 0.2f, 1, 0x00000000u, 0, 0},
                           {16, 46, 0.2f, 1, 0x00000000u, 0, 0}, {0, 46, 0.2f, 1, 0x00000000u, 0, 0}};
    // Resets depth only. The colours drawn so far must survive it.
    dev_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, hidden, sizeof(TexVertex));
    // Now opaque blue at depth 0.5. Moved 20 to the right it meets cleared depth 1 and shows;
    // moved back it lies behind 0.2 and fails the test.
    for (auto& v : hidden) v.z = 0.5f, v.c = 0xff0000ffu, v.x += 20;
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, hidden, sizeof(TexVertex));  // beside: drawn
    for (auto& v : hidden) v.x -= 20;
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, hidden, sizeof(TexVertex));  // behind: hidden
    auto px = finish();
    EXPECT_EQ(at(px, 6, 6), 0x00ff00u);
    EXPECT_EQ(at(px, 12, 2), 0xff0000u);  // the transparent texel
    EXPECT_EQ(at(px, 16, 6), 0x00ff00u);
    EXPECT_EQ(at(px, 24, 4), 0x00ff00u);
    EXPECT_EQ(at(px, 32, 12), 0xff0000u);  // the border
    EXPECT_NE(at(px, 54, 14), 0x00ff00u);
    EXPECT_EQ(at(px, 60, 22), 0xff0000u);
    EXPECT_EQ(at(px, 28, 38), 0x0000ffu);
    EXPECT_EQ(at(px, 8, 38), 0xff0000u);
    t->Release();
}

TEST_F(GlBatchTest, LockedRectangleChangesOnlyItsTexels)
{
    // A lock of one texel's rectangle: later draws show that texel changed and the others as
    // they were; a transparent texel written so lets the ground through, and an opaque one
    // written over another keeps the draw blending what it samples.
    IDirect3DTexture8* t = texture({0xff00ff00u, 0xff00ff00u, 0xff00ff00u, 0xff00ff00u});
    dev_->SetTexture(0, t);
    quad(0, 0, 16, 16);
    // Right and bottom of a RECT are exclusive, so this locks one texel. The returned pointer
    // addresses the locked rectangle's own first texel, so a single write hits (x, y) without
    // using the pitch.
    auto write = [&](int x, int y, uint32_t c) {
        D3DLOCKED_RECT lr{};
        const RECT r{x, y, x + 1, y + 1};
        ASSERT_EQ(t->LockRect(0, &lr, &r, 0), D3D_OK);
        *static_cast<uint32_t*>(lr.pBits) = c;
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    };
    // The upper right texel becomes transparent, so in the quad from 20 to 35 the part around (32,
    // 4) shows the ground 0x102030 and the other three quarters stay green.
    write(1, 0, 0x000000ffu);
    quad(20, 0, 36, 16);
    write(0, 1, 0xff0000ffu);
    // Alpha 0x80 is neither clear nor opaque, so the last quad still needs blending after an
    // opaque texel was written just before.
    write(1, 1, 0x80ff0000u);
    quad(40, 0, 56, 16);
    auto px = finish();
    EXPECT_EQ(at(px, 12, 4), 0x00ff00u);
    EXPECT_EQ(at(px, 24, 4), 0x00ff00u);
    EXPECT_EQ(at(px, 32, 4), 0x102030u);
    EXPECT_EQ(at(px, 32, 12), 0x00ff00u);
    EXPECT_EQ(at(px, 44, 4), 0x00ff00u);
    EXPECT_EQ(at(px, 52, 4), 0x102030u);
    EXPECT_EQ(at(px, 44, 12), 0x0000ffu);
    // Red comes to about 128 + 16 * 127 / 255 = 136 and blue to 48 * 127 / 255, about 24. The
    // bounds 0x80 and 0x10 show that both the texel and the ground contribute.
    const uint32_t half = at(px, 52, 12);
    EXPECT_GT(half >> 16, 0x80u);
    EXPECT_GT(half & 0xff, 0x10u);
    t->Release();
}

// Checks what creation refuses. It stands apart from the fixture because it needs a window without
// OpenGL and never gets a device.
TEST(GlDirect3D, NoReferenceDeviceAndWindowMustBeOpenGL)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Window* plain = SDL_CreateWindow("p", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    HWND h = win_wrap_sdl_window(plain);
    IDirect3D8* d3d = d3d8_gl_create(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    D3DPRESENT_PARAMETERS pp{16, 16, D3DFMT_X8R8G8B8, 1, 0, D3DSWAPEFFECT_COPY, h, 1, 1, D3DFMT_D16, 1, 0, 0};
    IDirect3DDevice8* dev = nullptr;
    // The window and parameters are the same in both calls. The reference device is reported as
    // unavailable, while the hardware device is refused because the window has no OpenGL support.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, h, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &dev),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, h, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &dev),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(dev, nullptr);
    // A version number that does not match D3D_SDK_VERSION yields no object, so there is nothing
    // to release.
    EXPECT_EQ(d3d8_gl_create(219), nullptr);
    d3d->Release();
    win_unwrap(h);
    SDL_DestroyWindow(plain);
    SDL_Quit();
}

}  // namespace
