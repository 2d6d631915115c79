/*
 * Implements the Direct3D 8 interfaces on OpenGL in an SDL window. GlDirect3D creates a GlDevice
 * with a GL context of its own; the device's setters mostly just record state, and each draw turns
 * the recorded state into GL calls. Pre-transformed user-memory draws into the back buffer are
 * gathered into batches, while indexed draws go through buffer objects where they can and are
 * otherwise decoded on the CPU. Whatever draws outside the batches, clears, presents or reads
 * pixels must flush the open batches first, or the order of drawing changes. Copies of memory
 * buffers are renewed when the buffer's version changes.
 */
#include "platform/d3d8_gl.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/d3d8_common.h"
#include "platform/d3d8_gl_res.h"
#include "platform/d3d8_res.h"
#include "platform/win_sdl.h"

namespace {

// Direct3D samples pixels at integer positions and GL at half-integers, and they break ties on
// edges on different sides; a shift just short of half a pixel keeps pixel centres off
// pixel-aligned edges, so both cover the same pixels.
constexpr float kPixelShift = 0.5f - 1.0f / 64.0f;
constexpr uint32_t kArgTextureFactor = 3, kAddressBorder = 4;

using PfnActiveTexture = void (*)(GLenum);
using PfnBlendEquation = void (*)(GLenum);
using PfnGenBuffers = void (*)(GLsizei, GLuint*);
using PfnDeleteBuffers = void (*)(GLsizei, const GLuint*);
using PfnBindBuffer = void (*)(GLenum, GLuint);
using PfnBufferData = void (*)(GLenum, ptrdiff_t, const void*, GLenum);
using PfnGenPrograms = void (*)(GLsizei, GLuint*);
using PfnDeletePrograms = void (*)(GLsizei, const GLuint*);
using PfnBindProgram = void (*)(GLenum, GLuint);
using PfnProgramString = void (*)(GLenum, GLenum, GLsizei, const void*);
using PfnEnvParam = void (*)(GLenum, GLuint, const GLfloat*);
using PfnAttribPointer = void (*)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
using PfnAttribArray = void (*)(GLuint);
constexpr GLenum kVertexProgram = 0x8620, kProgramAscii = 0x8875, kProgramErrorPosition = 0x864B;
// Bone matrices the built-in blending program holds (three rows each).
constexpr int kPaletteSize = 64;
constexpr GLenum kArrayBuffer = 0x8892, kElementBuffer = 0x8893, kStaticDraw = 0x88E4, kDynamicDraw = 0x88E8;
// Given in place of a colour array's size, this makes GL read the four bytes as blue, green, red,
// alpha. That is how a D3DCOLOR lies in little-endian memory, so colours in buffer objects need no
// conversion.
constexpr GLenum kBgra = 0x80E1;

float as_float(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Splits a packed colour into GL's order and range: 0x80ff0000 becomes red 1, green 0, blue 0,
// alpha 128 / 255 = 0.502.
void argb_to_rgba(D3DCOLOR c, float out[4])
{
    out[0] = static_cast<float>((c >> 16) & 0xff) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xff) / 255.0f;
    out[2] = static_cast<float>(c & 0xff) / 255.0f;
    out[3] = static_cast<float>(c >> 24) / 255.0f;
}

// out = a × b in the row-vector convention.
void mat_mul(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out)
{
    // The product is built in a local matrix, so out may be the same object as a or b.
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    out = r;
}

D3DMATRIX identity()
{
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

// The table is indexed by the Direct3D compare code, 1 to 8. Code 0 and codes above 8 let
// everything pass.
GLenum gl_cmp(uint32_t c)
{
    static const GLenum map[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                 GL_ALWAYS};
    return c <= 8 ? map[c] : GL_ALWAYS;
}

GLenum gl_blend(uint32_t b)
{
    switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// The two families of counting differ at the ends: with an 8-bit stencil, INCRSAT holds 255 at
// 255, while INCR goes on to 0. Unknown operations keep the stored value.
GLenum gl_stencil_op(uint32_t op)
{
    switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum gl_prim(uint32_t t)
{
    switch (t) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_POINTS;
    }
}

// A vertex decoded from its format into the arrays handed to GL.
struct Decoded {
    std::vector<float> pos;  // 4 per vertex (clip coordinates for pre-transformed vertices)
    std::vector<float> normal;
    std::vector<uint8_t> color;  // RGBA
    std::vector<float> tex[8];
    // Floats per vertex in each coordinate set, 1 to 4. The arrays go by coordinate set, not by
    // texture stage; bind_client_arrays does the mapping.
    int tex_dims[8] = {};
    int tex_count = 0;
    bool has_normal = false, has_color = false;
};

// Byte offsets of the parts within one vertex. The position is at 0 in each format; -1 marks a
// missing normal or diffuse colour, and the tex entries hold offsets below tex_count only.
struct FvfLayout {
    uint32_t pos_floats = 3;
    bool rhw = false;
    uint32_t blend_bytes = 0;
    int normal = -1, diffuse = -1, tex[8] = {};
    int tex_dims[8] = {};
    int tex_count = 0;
};

// Walks the parts in the fixed order in which a vertex stores them, adding up the offset. Point
// size and specular colour are stepped over without being recorded, but their bytes must still be
// counted or the later offsets would be wrong.
FvfLayout layout_of(uint32_t fvf)
{
    FvfLayout l;
    uint32_t off = 0;
    uint32_t p = fvf & D3DFVF_POSITION_MASK;
    if (p == D3DFVF_XYZRHW) {
        l.rhw = true;
        off = 16;
    } else {
        off = 12;
        // The position codes with blend weights rise in steps of 2, one more float each. For XYZB3
        // that is (10 - 6) / 2 + 1 = 3 floats, 12 bytes, so the normal starts at 24.
        if (p >= D3DFVF_XYZB1) l.blend_bytes = ((p - D3DFVF_XYZB1) / 2 + 1) * 4;
        off += l.blend_bytes;
    }
    if (fvf & D3DFVF_NORMAL) {
        l.normal = static_cast<int>(off);
        off += 12;
    }
    if (fvf & D3DFVF_PSIZE) off += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuse = static_cast<int>(off);
        off += 4;
    }
    if (fvf & D3DFVF_SPECULAR) off += 4;
    l.tex_count = static_cast<int>((fvf >> D3DFVF_TEXCOUNT_SHIFT) & 0xf);
    // The field can say up to 15, but the arrays here hold eight sets.
    if (l.tex_count > 8) l.tex_count = 8;
    for (int i = 0; i < l.tex_count; ++i) {
        static const int dims[4] = {2, 3, 4, 1};
        l.tex_dims[i] = dims[(fvf >> (16 + 2 * i)) & 3];
        l.tex[i] = static_cast<int>(off);
        off += static_cast<uint32_t>(l.tex_dims[i]) * 4;
    }
    return l;
}

class GlDirect3D;

// The device keeps the whole Direct3D state in its own members and sends it to GL when it draws.
// References to textures, streams and indices are held while they are set, and further texture
// references are held by open batches. Its GL objects live in its own context, so methods that
// call GL make that context current first.
class GlDevice final : public IDirect3DDevice8 {
public:
    GlDevice(SDL_Window* win, SDL_GLContext ctx, const D3DPRESENT_PARAMETERS& pp, const D3DCAPS8& caps)
        : win_(win), ctx_(ctx), pp_(pp), caps_(caps)
    {
        // Entry points beyond the base GL are looked up by name and may come back null. The
        // context must already be current here; CreateDevice sees to that.
        active_texture_ = reinterpret_cast<PfnActiveTexture>(SDL_GL_GetProcAddress("glActiveTexture"));
        client_active_texture_ = reinterpret_cast<PfnActiveTexture>(SDL_GL_GetProcAddress("glClientActiveTexture"));
        blend_equation_ = reinterpret_cast<PfnBlendEquation>(SDL_GL_GetProcAddress("glBlendEquation"));
        gen_buffers_ = reinterpret_cast<PfnGenBuffers>(SDL_GL_GetProcAddress("glGenBuffers"));
        delete_buffers_ = reinterpret_cast<PfnDeleteBuffers>(SDL_GL_GetProcAddress("glDeleteBuffers"));
        bind_buffer_ = reinterpret_cast<PfnBindBuffer>(SDL_GL_GetProcAddress("glBindBuffer"));
        buffer_data_ = reinterpret_cast<PfnBufferData>(SDL_GL_GetProcAddress("glBufferData"));
        have_buffers_ = gen_buffers_ && delete_buffers_ && bind_buffer_ && buffer_data_;
        gen_programs_ = reinterpret_cast<PfnGenPrograms>(SDL_GL_GetProcAddress("glGenProgramsARB"));
        delete_programs_ = reinterpret_cast<PfnDeletePrograms>(SDL_GL_GetProcAddress("glDeleteProgramsARB"));
        bind_program_ = reinterpret_cast<PfnBindProgram>(SDL_GL_GetProcAddress("glBindProgramARB"));
        program_string_ = reinterpret_cast<PfnProgramString>(SDL_GL_GetProcAddress("glProgramStringARB"));
        env_param_ = reinterpret_cast<PfnEnvParam>(SDL_GL_GetProcAddress("glProgramEnvParameter4fvARB"));
        attrib_pointer_ = reinterpret_cast<PfnAttribPointer>(SDL_GL_GetProcAddress("glVertexAttribPointerARB"));
        enable_attrib_ = reinterpret_cast<PfnAttribArray>(SDL_GL_GetProcAddress("glEnableVertexAttribArrayARB"));
        disable_attrib_ = reinterpret_cast<PfnAttribArray>(SDL_GL_GetProcAddress("glDisableVertexAttribArrayARB"));
        // Programs count as present only together with buffer objects, because draw_blended reads
        // its attributes from them.
        have_programs_ = have_buffers_ && gen_programs_ && delete_programs_ && bind_program_ && program_string_ &&
                         env_param_ && attrib_pointer_ && enable_attrib_ && disable_attrib_;
        // Static, so the message appears once per process, however many devices are made.
        static bool told = false;
        if (!have_buffers_ && !told) {
            std::fprintf(stderr, "d3d8_gl: no buffer objects; vertices are decoded per draw\n");
            told = true;
        }
        // Comes before the GL resources are set up, because it makes the context current and works
        // out drawable_h_.
        apply_present_params();
        res_.Init();
        bb_ = new DepthSurface(pp_.BackBufferWidth, pp_.BackBufferHeight, pp_.BackBufferFormat, 0);
        auto_ds_ = new DepthSurface(pp_.BackBufferWidth, pp_.BackBufferHeight, pp_.AutoDepthStencilFormat, 0);
        // The state arrays have no initial values of their own, so they must be filled before a
        // caller can read or draw with them.
        reset_state();
    }

    // While set, Present fails with D3DERR_DEVICELOST and TestCooperativeLevel asks for a reset; a
    // successful Reset clears it.
    void set_lost(bool lost) { lost_ = lost; }
    // When off, indexed draws skip the buffer-object paths and are read from system memory, even
    // where GL has buffer objects.
    void set_buffer_objects(bool on) { use_buffers_ = on; }
    uint32_t uploads() const { return uploads_; }

    // Copies a rectangle of the back buffer into out, which must hold w * h pixels. They arrive as
    // packed ARGB, top row first.
    HRESULT read_back(int x, int y, int w, int h, uint32_t* out)
    {
        if (!out || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > static_cast<int>(pp_.BackBufferWidth) ||
            y + h > static_cast<int>(pp_.BackBufferHeight))
            return D3DERR_INVALIDCALL;
        // Batched draws have not reached GL yet and would be missing from the picture.
        flush_batch();
        make_current();
        // With a render target set, the back buffer is made the target for the read; the caller's
        // target is put back afterwards.
        if (rt_) res_.SetTarget(nullptr, nullptr, true);
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL counts rows from the bottom. With 480 rows, a rectangle at y = 10 of height 20 starts
        // at 480 - 10 - 20 = 450.
        glReadPixels(x, drawable_h_ - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int row = 0; row < h; ++row) {
            // GL also delivers the rows bottom first, so output row 0 is the last one read.
            const uint8_t* s = rgba.data() + static_cast<size_t>(h - 1 - row) * w * 4;
            for (int col = 0; col < w; ++col, s += 4)
                out[row * w + col] = static_cast<uint32_t>(s[3]) << 24 | static_cast<uint32_t>(s[0]) << 16 |
                                     static_cast<uint32_t>(s[1]) << 8 | s[2];
        }
        if (rt_) res_.SetTarget(static_cast<TextureSurface*>(rt_), static_cast<DepthSurface*>(ds_), false);
        return D3D_OK;
    }

    HRESULT TestCooperativeLevel() override { return lost_ ? D3DERR_DEVICENOTRESET : D3D_OK; }

    uint32_t GetAvailableTextureMem() override { return 256u << 20; }

    HRESULT GetDeviceCaps(D3DCAPS8* caps) override
    {
        if (!caps) return D3DERR_INVALIDCALL;
        *caps = caps_;
        return D3D_OK;
    }

    // Open batches are thrown away, not drawn. The new parameters must be stored before the two
    // calls that follow, since both take their sizes and flags from pp_. Bad parameters leave the
    // device as it was, still lost if it was lost.
    HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override
    {
        if (!pp || pp->BackBufferWidth == 0 || pp->BackBufferHeight == 0) return D3DERR_INVALIDCALL;
        drop_batch();
        pp_ = *pp;
        apply_present_params();
        reset_state();
        lost_ = false;
        return D3D_OK;
    }

    // The rectangles and the window argument are ignored: the whole back buffer of the device's
    // own window is shown.
    HRESULT Present(const RECT*, const RECT*, HWND, const void*) override
    {
        if (lost_) return D3DERR_DEVICELOST;
        flush_batch();
        make_current();
        SDL_GL_SwapWindow(win_);
        return D3D_OK;
    }

    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                               IDirect3DVertexBuffer8** out) override
    {
        if (!out) return D3DERR_INVALIDCALL;
        *out = nullptr;
        // The format is not looked at for a vertex buffer, so 0 will do.
        HRESULT hr = mem_buffer_check(length, pool, false, 0);
        if (hr != D3D_OK) return hr;
        *out = new MemVertexBuffer(length, usage, fvf, pool);
        return D3D_OK;
    }

    HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, uint32_t pool,
                              IDirect3DIndexBuffer8** out) override
    {
        if (!out) return D3DERR_INVALIDCALL;
        *out = nullptr;
        HRESULT hr = mem_buffer_check(length, pool, true, format);
        if (hr != D3D_OK) return hr;
        *out = new MemIndexBuffer(length, usage, format, pool);
        return D3D_OK;
    }

    HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format, IDirect3DSurface8** out) override
    {
        if (!out) return D3DERR_INVALIDCALL;
        *out = nullptr;
        // One format is accepted, the one SetCursorProperties hands on to SDL as ARGB8888 without
        // converting.
        if (width == 0 || height == 0 || width > 4096 || height > 4096 || format != D3DFMT_A8R8G8B8)
            return D3DERR_INVALIDCALL;
        *out = new MemSurface(width, height, format);
        return D3D_OK;
    }

    HRESULT SetCursorProperties(uint32_t hot_x, uint32_t hot_y, IDirect3DSurface8* image) override
    {
        // A null image and a surface of another class both end as null here and are refused. The
        // hot spot must lie inside the image.
        auto* surf = dynamic_cast<MemSurface*>(image);
        if (!surf || hot_x >= surf->Width() || hot_y >= surf->Height()) return D3DERR_INVALIDCALL;
        // This SDL surface borrows the pixels instead of copying them. It is needed just while the
        // cursor is made and is freed straight after, whether or not that worked.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(surf->Pixels()),
                                                            static_cast<int>(surf->Width()),
                                                            static_cast<int>(surf->Height()), 32,
                                                            static_cast<int>(surf->Width() * 4), SDL_PIXELFORMAT_ARGB8888);
        if (!s) return D3DERR_INVALIDCALL;
        SDL_Cursor* c = SDL_CreateColorCursor(s, static_cast<int>(hot_x), static_cast<int>(hot_y));
        SDL_FreeSurface(s);
        // A video driver without cursors (offscreen) shows none; the image is still accepted.
        if (!c) return D3D_OK;
        // The old cursor goes after the new one exists, so a failed creation leaves the earlier
        // image in use.
        if (cursor_) SDL_FreeCursor(cursor_);
        cursor_ = c;
        SDL_SetCursor(cursor_);
        return D3D_OK;
    }

    // The cursor image is the system's colour cursor, which already follows the mouse; warping
    // would only echo a new mouse-move message back to the caller.
    void SetCursorPosition(int32_t, int32_t, uint32_t) override {}

    BOOL ShowCursor(BOOL show) override
    {
        BOOL was = cursor_shown_;
        cursor_shown_ = show != 0;
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        return was;
    }

    // What is checked is the pairing with EndScene: a second BeginScene fails, and so does
    // EndScene without a scene. DrawPrimitiveUP and DrawIndexedPrimitive do not consult the flag.
    HRESULT BeginScene() override
    {
        if (in_scene_) return D3DERR_INVALIDCALL;
        in_scene_ = true;
        return D3D_OK;
    }

    HRESULT EndScene() override
    {
        if (!in_scene_) return D3DERR_INVALIDCALL;
        in_scene_ = false;
        flush_batch();
        make_current();
        glFlush();
        // glFlush has just started all the work counted so far, so the count towards the next
        // early start begins again.
        pending_pixels_ = 0;
        return D3D_OK;
    }

    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                  uint32_t stencil) override
    {
        if (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) return D3DERR_INVALIDCALL;
        // Clearing depth or stencil needs the device to have been set up with an automatic depth
        // buffer; otherwise nothing is cleared, not even the colour.
        if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !pp_.EnableAutoDepthStencil) return D3DERR_INVALIDCALL;
        // Draws made before the clear must land before it, or they would appear on top of the
        // cleared picture.
        flush_batch();
        make_current();
        GLbitfield mask = 0;
        if (flags & D3DCLEAR_TARGET) {
            float c[4];
            argb_to_rgba(color, c);
            glClearColor(c[0], c[1], c[2], c[3]);
            // GL clears obey the write masks, so a mask left by an earlier draw could hold back
            // part of the clear. The masks are opened here and in the two cases below;
            // apply_common_state sets them again for the next draw.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & D3DCLEAR_ZBUFFER) {
            glClearDepth(std::clamp(z, 0.0f, 1.0f));
            glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & D3DCLEAR_STENCIL) {
            glClearStencil(static_cast<GLint>(stencil));
            glStencilMask(0xffffffffu);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        // A GL clear takes no notice of the viewport but does respect the scissor box, so the box
        // does the limiting.
        glEnable(GL_SCISSOR_TEST);
        // Only the viewport is cleared, and within it only the given rectangles.
        const int vx0 = static_cast<int>(vp_.X), vy0 = static_cast<int>(vp_.Y);
        const int vx1 = vx0 + static_cast<int>(vp_.Width), vy1 = vy0 + static_cast<int>(vp_.Height);
        auto clear_rect = [&](int x0, int y0, int x1, int y1) {
            // Cuts the rectangle to the viewport: in a viewport of 100 by 100 at the origin, a
            // rectangle from 80 to 120 is cleared from 80 to 100. Nothing is left when it lies
            // outside, and GL is not called for it.
            x0 = std::max(x0, vx0), y0 = std::max(y0, vy0), x1 = std::min(x1, vx1), y1 = std::min(y1, vy1);
            if (x1 <= x0 || y1 <= y0) return;
            // The box is given by its lower edge: with 480 rows in the window, a rectangle ending
            // at y1 = 100 starts at GL row 380. A flipped target already has its top row first and
            // uses y0 directly.
            glScissor(x0, flip_ ? y0 : drawable_h_ - y1, x1 - x0, y1 - y0);
            glClear(mask);
        };
        if (count && rects) {
            for (uint32_t i = 0; i < count; ++i) clear_rect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
        } else {
            clear_rect(vx0, vy0, vx1, vy1);
        }
        glDisable(GL_SCISSOR_TEST);
        return D3D_OK;
    }

    HRESULT SetViewport(const D3DVIEWPORT8* vp) override
    {
        // The sums are made in 64 bits, so an offset near the top of 32 bits cannot wrap round and
        // seem to fit. The limits are those of the current target, which need not be the back
        // buffer.
        if (!vp || vp->Width == 0 || vp->Height == 0 ||
            static_cast<uint64_t>(vp->X) + vp->Width > target_w_ ||
            static_cast<uint64_t>(vp->Y) + vp->Height > target_h_ || vp->MinZ < 0.0f ||
            vp->MaxZ > 1.0f || vp->MinZ > vp->MaxZ)
            return D3DERR_INVALIDCALL;
        vp_ = *vp;
        return D3D_OK;
    }

    HRESULT GetViewport(D3DVIEWPORT8* vp) override
    {
        if (!vp) return D3DERR_INVALIDCALL;
        *vp = vp_;
        return D3D_OK;
    }

    // No flush is needed: batched vertices are already transformed, and each batch has its own
    // copy of the texture matrices.
    HRESULT SetTransform(uint32_t state, const D3DMATRIX* m) override
    {
        D3DMATRIX* slot = transform_slot(state);
        if (!slot || !m) return D3DERR_INVALIDCALL;
        *slot = *m;
        return D3D_OK;
    }

    HRESULT GetTransform(uint32_t state, D3DMATRIX* m) override
    {
        D3DMATRIX* slot = transform_slot(state);
        if (!slot || !m) return D3DERR_INVALIDCALL;
        *m = *slot;
        return D3D_OK;
    }

    HRESULT SetMaterial(const D3DMATERIAL8* mat) override
    {
        if (!mat) return D3DERR_INVALIDCALL;
        material_ = *mat;
        return D3D_OK;
    }

    HRESULT GetMaterial(D3DMATERIAL8* mat) override
    {
        if (!mat) return D3DERR_INVALIDCALL;
        *mat = material_;
        return D3D_OK;
    }

    // Stores the parameters and leaves the enabled flag alone, so an enabled light can be changed
    // without enabling it again.
    HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) override
    {
        if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
        Light& l = light_at(index);
        l.light = *light;
        l.set = true;
        return D3D_OK;
    }

    HRESULT GetLight(uint32_t index, D3DLIGHT8* light) override
    {
        const Light* l = set_light(index);
        if (!l) return D3DERR_INVALIDCALL;
        *light = l->light;
        return D3D_OK;
    }

    HRESULT LightEnable(uint32_t index, BOOL enable) override
    {
        // Creates the entry if the index is new. Disabling an unknown light therefore also gives
        // it the default values and makes it readable through GetLight.
        Light& l = light_at(index);
        if (!l.set) {
            // Enabling a light never set gives the default white directional light along +z.
            l.light = D3DLIGHT8{};
            l.light.Type = D3DLIGHT_DIRECTIONAL;
            l.light.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
            l.light.Direction = D3DVECTOR{0, 0, 1};
            l.set = true;
        }
        l.enabled = enable != 0;
        return D3D_OK;
    }

    HRESULT GetLightEnable(uint32_t index, BOOL* enable) override
    {
        const Light* l = set_light(index);
        if (!l) return D3DERR_INVALIDCALL;
        *enable = l->enabled;
        return D3D_OK;
    }

    HRESULT SetRenderState(uint32_t state, uint32_t value) override
    {
        if (state >= 256) return D3DERR_INVALIDCALL;
        // Just recorded. Open batches carry a copy of the states they were made with, so a change
        // here cannot alter draws already accepted.
        rs_[state] = value;
        return D3D_OK;
    }

    HRESULT GetRenderState(uint32_t state, uint32_t* value) override
    {
        if (state >= 256 || !value) return D3DERR_INVALIDCALL;
        *value = rs_[state];
        return D3D_OK;
    }

    HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override
    {
        if (stage >= 8 || type >= 32) return D3DERR_INVALIDCALL;
        ts_[stage][type] = value;
        return D3D_OK;
    }

    HRESULT GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) override
    {
        if (stage >= 8 || type >= 32 || !value) return D3DERR_INVALIDCALL;
        *value = ts_[stage][type];
        return D3D_OK;
    }

    HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture8* tex) override
    {
        if (stage >= 8) return D3DERR_INVALIDCALL;
        // The new reference is taken before the old one is given up. If the same texture is set
        // again and the device holds its last reference, the other order would destroy it.
        if (tex) tex->AddRef();
        if (textures_[stage]) textures_[stage]->Release();
        textures_[stage] = tex;
        return D3D_OK;
    }

    // The value is either a vertex format or the handle of a vertex program, kept in one member.
    // The draw calls tell them apart with ShaderTable::IsShaderHandle before reading it as a
    // format.
    HRESULT SetVertexShader(uint32_t handle) override
    {
        fvf_ = handle;
        return D3D_OK;
    }

    HRESULT GetVertexShader(uint32_t* handle) override
    {
        if (!handle) return D3DERR_INVALIDCALL;
        *handle = fvf_;
        return D3D_OK;
    }

    HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* vb, uint32_t stride) override
    {
        if (stream >= 16) return D3DERR_INVALIDCALL;
        auto* mem = vb ? dynamic_cast<MemVertexBuffer*>(vb) : nullptr;
        // Later code needs the memory, size, version and link of a MemVertexBuffer, so a buffer of
        // another class is refused. Null unbinds the stream.
        if (vb && !mem) return D3DERR_INVALIDCALL;
        if (mem) mem->AddRef();
        if (streams_[stream].vb) streams_[stream].vb->Release();
        streams_[stream] = Stream{mem, stride};
        return D3D_OK;
    }

    HRESULT SetIndices(IDirect3DIndexBuffer8* ib, uint32_t base_vertex) override
    {
        auto* mem = ib ? dynamic_cast<MemIndexBuffer*>(ib) : nullptr;
        if (ib && !mem) return D3DERR_INVALIDCALL;
        if (mem) mem->AddRef();
        if (indices_) indices_->Release();
        indices_ = mem;
        // Added to each index when drawing; it counts vertices, not bytes.
        base_vertex_ = base_vertex;
        return D3D_OK;
    }

    // Vertices come straight from the caller's memory and are used before the call returns, or
    // copied into a batch. Vertex programs draw at once; pre-transformed vertices are batched
    // where possible; the rest is decoded and drawn at once.
    HRESULT DrawPrimitiveUP(uint32_t type, uint32_t count, const void* data, uint32_t stride) override
    {
        uint32_t n = d3d_vertex_count(type, count);
        if (ShaderTable::IsShaderHandle(fvf_)) {
            if (!data || n == 0) return D3DERR_INVALIDCALL;
            flush_batch();
            return submit_program(type, n, static_cast<const uint8_t*>(data), stride, 0, nullptr);
        }
        // The stride may be larger than the format, but a smaller one would make vertices overlap
        // and the last read run past the data.
        if (!data || n == 0 || stride < d3d_fvf_size(fvf_)) return D3DERR_INVALIDCALL;
        // Decoding into a member keeps its vectors' storage from call to call, which saves
        // allocations for many small draws.
        Decoded& d = up_;
        decode(static_cast<const uint8_t*>(data), nullptr, stride, n, 0.0f, d);
        if (batchable(type)) {
            // A draw that cannot change a pixel is dropped and still reported as done.
            if (!invisible(d)) add_to_batch(type, n, d);
            return D3D_OK;
        }
        flush_batch();
        submit(type, n, d, nullptr);
        return D3D_OK;
    }

    // Checks the ranges, then tries the quickest path that suits the state. Paths on buffer
    // objects return false when they cannot do the job, and the code falls through to the one at
    // the end, which checks each index and reads system memory.
    HRESULT DrawIndexedPrimitive(uint32_t type, uint32_t min_index, uint32_t num_vertices, uint32_t start_index,
                                 uint32_t count) override
    {
        uint32_t n = d3d_vertex_count(type, count);
        const Stream& s0 = streams_[0];
        bool program = ShaderTable::IsShaderHandle(fvf_);
        if (n == 0 || !s0.vb || !indices_ || (!program && s0.stride < d3d_fvf_size(fvf_)) || num_vertices == 0)
            return D3DERR_INVALIDCALL;
        uint32_t isize = indices_->Format() == D3DFMT_INDEX32 ? 4 : 2;
        // The test is in bytes and in 64 bits: start index 4 with 6 indices of 2 bytes needs (4 +
        // 6) * 2 = 20 bytes.
        if ((static_cast<uint64_t>(start_index) + n) * isize > indices_->Size()) return D3DERR_INVALIDCALL;
        // The declared vertex range starts here in stream 0. The whole range must lie inside the
        // buffer, since the decode path reads all of it.
        uint64_t first = static_cast<uint64_t>(base_vertex_) + min_index;
        if ((first + num_vertices) * s0.stride > s0.vb->Size()) return D3DERR_INVALIDCALL;
        // Tweening blends stream 0 towards stream 1 by the tween factor.
        const uint8_t* tween = nullptr;
        // Stream 1 joins in when it has the same stride and covers the same range, so one offset
        // serves both. Otherwise the draw goes on without tweening.
        if (rs_[D3DRS_VERTEXBLEND] == D3DVBF_TWEENING && streams_[1].vb && streams_[1].stride == s0.stride &&
            (first + num_vertices) * s0.stride <= streams_[1].vb->Size())
            tween = streams_[1].vb->Data() + first * s0.stride;
        flush_batch();
        // 32-bit indices stay off the buffer-object paths: bind_copy measures its largest index in
        // 16-bit steps, and those draws pass GL_UNSIGNED_SHORT.
        if (program && isize == 2 && have_buffers_ && use_buffers_) {
            HRESULT hr = D3D_OK;
            if (draw_program_buffers(type, n, start_index, s0.stride, &hr)) return hr;
        }
        // Pre-transformed vertices are left to the decode path, which turns screen positions into
        // clip coordinates.
        if (!program && isize == 2 && have_buffers_ && use_buffers_ && !layout().rhw) {
            // These values of the render state give the number of weights, 1 to 3; one more matrix
            // than that takes part.
            const bool blend = layout().blend_bytes && rs_[D3DRS_VERTEXBLEND] >= 1 && rs_[D3DRS_VERTEXBLEND] <= 3;
            if (blend || tween) {
                if (draw_blended(type, n, start_index, s0.stride, tween ? streams_[1].vb : nullptr, blend))
                    return D3D_OK;
            } else if (draw_buffers(type, n, start_index, s0.stride)) {
                return D3D_OK;
            }
        }
        // Indices are rebased to the start of the declared range, because just those vertices are
        // decoded. With min_index 100 and 50 vertices, index 120 becomes 20 and index 150 fails
        // the call before anything is drawn.
        std::vector<uint32_t> idx(n);
        const uint8_t* ip = indices_->Data() + static_cast<size_t>(start_index) * isize;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t v;
            if (isize == 4) {
                std::memcpy(&v, ip + i * 4, 4);
            } else {
                uint16_t v16;
                std::memcpy(&v16, ip + i * 2, 2);
                v = v16;
            }
            if (v < min_index || v - min_index >= num_vertices) return D3DERR_INVALIDCALL;
            idx[i] = v - min_index;
        }
        if (program) return submit_program(type, n, s0.vb->Data() + first * s0.stride, s0.stride, GL_UNSIGNED_INT, idx.data());
        Decoded d;
        decode(s0.vb->Data() + first * s0.stride, tween, s0.stride, num_vertices, as_float(rs_[D3DRS_TWEENFACTOR]), d);
        submit(type, n, d, idx.data());
        return D3D_OK;
    }

private:
    // Kept in a list because indices may be sparse. An entry can exist before its parameters do;
    // set tells the difference.
    struct Light {
        uint32_t index = 0;
        D3DLIGHT8 light{};
        bool set = false, enabled = false;
    };
    struct Stream {
        MemVertexBuffer* vb = nullptr;
        uint32_t stride = 0;
    };

    // The order matters. Releasing the streams and indices can destroy buffers, which then remove
    // their own copies through buffer_gone, so the device must still be whole. GL objects go next,
    // while the context is current, and the context itself goes last.
    ~GlDevice() override
    {
        drop_batch();
        for (auto*& t : textures_)
            if (t) t->Release();
        for (auto& s : streams_)
            if (s.vb) s.vb->Release();
        if (indices_) indices_->Release();
        if (cursor_) SDL_FreeCursor(cursor_);
        make_current();
        for (auto& [buf, copy] : gpu_) {
            // Buffers left in the map outlive the device. Their link is cleared so that their
            // destructors do not call into a device that is gone.
            if (copy.vertex) static_cast<MemVertexBuffer*>(const_cast<void*>(buf))->link = GpuLink{};
            else static_cast<MemIndexBuffer*>(const_cast<void*>(buf))->link = GpuLink{};
            if (delete_buffers_) delete_buffers_(1, &copy.name);
        }
        gpu_.clear();
        for (auto& [key, name] : blend_programs_)
            if (name && delete_programs_) delete_programs_(1, &name);
        release_targets();
        bb_->Release();
        auto_ds_->Release();
        res_.Shutdown();
        SDL_GL_DeleteContext(ctx_);
    }

    void make_current()
    {
        // Several devices may each have a context; asking first avoids a needless switch.
        if (SDL_GL_GetCurrentContext() != ctx_) SDL_GL_MakeCurrent(win_, ctx_);
    }

    void apply_present_params()
    {
        make_current();
        int w = 0, h = 0;
        SDL_GetWindowSize(win_, &w, &h);
        // A window is resized when it is not full screen and its size differs from the back
        // buffer's.
        if (pp_.Windowed && (w != static_cast<int>(pp_.BackBufferWidth) || h != static_cast<int>(pp_.BackBufferHeight)))
            SDL_SetWindowSize(win_, static_cast<int>(pp_.BackBufferWidth), static_cast<int>(pp_.BackBufferHeight));
        SDL_SetWindowFullscreen(win_, pp_.Windowed ? 0 : SDL_WINDOW_FULLSCREEN);
        SDL_GL_SetSwapInterval(pp_.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
        SDL_GL_GetDrawableSize(win_, &w, &h);
        // The number of rows used to turn y upside down. With 720 rows in the window and a back
        // buffer of 480, the back buffer's GL rows start at 720 - 480 = 240, so the picture sits
        // at the window's top. A window that is too small counts as having the back buffer's
        // height.
        drawable_h_ = std::max(h, static_cast<int>(pp_.BackBufferHeight));
    }

    // Puts the device into its state after creation and gives up the references to textures,
    // streams and indices. pp_ must be current, since the depth default and the viewport come from
    // it.
    void reset_state()
    {
        d3d_default_render_states(rs_, pp_.EnableAutoDepthStencil != 0);
        d3d_default_stage_states(ts_);
        release_targets();
        vp_ = D3DVIEWPORT8{0, 0, pp_.BackBufferWidth, pp_.BackBufferHeight, 0.0f, 1.0f};
        res_.pixel_shader = 0;
        view_ = proj_ = identity();
        for (auto& w : world_) w = identity();
        for (auto& t : tex_transform_) t = identity();
        material_ = D3DMATERIAL8{};
        lights_.clear();
        for (auto*& t : textures_)
            if (t) t->Release(), t = nullptr;
        for (auto& s : streams_) {
            if (s.vb) s.vb->Release();
            s = Stream{};
        }
        if (indices_) indices_->Release();
        indices_ = nullptr;
        fvf_ = 0;
        in_scene_ = false;
    }

    // Gives the storage of a transform, shared by the setter and the getter so both accept the
    // same states. Null means the state is not a known transform.
    D3DMATRIX* transform_slot(uint32_t state)
    {
        if (state == D3DTS_VIEW) return &view_;
        if (state == D3DTS_PROJECTION) return &proj_;
        if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + 8) return &tex_transform_[state - D3DTS_TEXTURE0];
        if (state >= D3DTS_WORLD && state < D3DTS_WORLD + 256) return &world_[state - D3DTS_WORLD];
        return nullptr;
    }

    // Finds the light or adds an empty entry. The reference is good until the next light is added,
    // because the list may then move.
    Light& light_at(uint32_t index)
    {
        for (auto& l : lights_)
            if (l.index == index) return l;
        lights_.push_back(Light{});
        lights_.back().index = index;
        return lights_.back();
    }

    // The light at this index once it has been set, or null.
    const Light* set_light(uint32_t index) const
    {
        for (const auto& l : lights_)
            if (l.index == index && l.set) return &l;
        return nullptr;
    }

    // Unpacks n vertices into separate arrays, applying tweening or matrix blending on the CPU.
    // src and tween must point to the same vertex number in their streams. Vectors are resized,
    // not rebuilt, so a reused Decoded keeps its storage.
    void decode(const uint8_t* src, const uint8_t* tween, uint32_t stride, uint32_t n, float t, Decoded& d)
    {
        const FvfLayout& l = layout();
        d.pos.resize(static_cast<size_t>(n) * 4);
        d.has_normal = l.normal >= 0;
        d.has_color = l.diffuse >= 0;
        if (d.has_normal) d.normal.resize(static_cast<size_t>(n) * 3);
        if (d.has_color) d.color.resize(static_cast<size_t>(n) * 4);
        d.tex_count = l.tex_count;
        for (int k = 0; k < l.tex_count; ++k) {
            d.tex_dims[k] = l.tex_dims[k];
            d.tex[k].resize(static_cast<size_t>(n) * l.tex_dims[k]);
        }
        const float rtw = static_cast<float>(target_w_), rth = static_cast<float>(target_h_);
        const uint32_t blend = rs_[D3DRS_VERTEXBLEND];
        // Tweening rules out matrix blending. The flag outlives this call: apply_fixed_pipeline
        // reads it to leave out the world matrix, so the matching submit must follow before
        // another decode.
        skinned_ = !l.rhw && l.blend_bytes && blend >= 1 && blend <= 3 && !tween;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* v = src + static_cast<size_t>(i) * stride;
            float p[4];
            std::memcpy(p, v, l.rhw ? 16 : 12);
            float* o = &d.pos[static_cast<size_t>(i) * 4];
            if (l.rhw) {
                // Screen pixels with Direct3D's integer pixel centres; depth 0..1; w = 1 / rhw.
                float w = p[3] != 0.0f ? 1.0f / p[3] : 1.0f;
                // Maps pixels to -1..1. On a target 640 wide, x = 0 gives 0.484375 * 2 / 640 - 1 =
                // -0.99849, just short of the first pixel's centre. y runs the other way, as GL's
                // axis points up.
                float nx = (p[0] + kPixelShift) * 2.0f / rtw - 1.0f;
                float ny = 1.0f - (p[1] + kPixelShift) * 2.0f / rth;
                if (flip_) ny = -ny;
                float nz = p[2] * 2.0f - 1.0f;
                // GL divides by w again, which brings back the values just computed, while w
                // itself keeps textures correct in perspective.
                o[0] = nx * w, o[1] = ny * w, o[2] = nz * w, o[3] = w;
            } else {
                if (tween) {
                    float q[3];
                    std::memcpy(q, tween + static_cast<size_t>(i) * stride, 12);
                    for (int k = 0; k < 3; ++k) p[k] += (q[k] - p[k]) * t;
                }
                // With a normal present, position and normal are blended together further down
                // instead, so a vertex is not blended twice.
                if (skinned_ && !d.has_normal) blend_vertex(v, l, p, nullptr);
                o[0] = p[0], o[1] = p[1], o[2] = p[2], o[3] = 1.0f;
            }
            if (d.has_normal) {
                float nv[3];
                std::memcpy(nv, v + l.normal, 12);
                if (skinned_) {
                    blend_vertex(v, l, p, nv);
                    o[0] = p[0], o[1] = p[1], o[2] = p[2];
                }
                if (tween) {
                    float q[3];
                    std::memcpy(q, tween + static_cast<size_t>(i) * stride + l.normal, 12);
                    for (int k = 0; k < 3; ++k) nv[k] += (q[k] - nv[k]) * t;
                }
                std::memcpy(&d.normal[static_cast<size_t>(i) * 3], nv, 12);
            }
            if (d.has_color) {
                uint32_t c;
                std::memcpy(&c, v + l.diffuse, 4);
                uint8_t* co = &d.color[static_cast<size_t>(i) * 4];
                // Picks the channels out of the packed colour by shifts, giving red, green, blue,
                // alpha in memory on any byte order.
                co[0] = static_cast<uint8_t>(c >> 16), co[1] = static_cast<uint8_t>(c >> 8);
                co[2] = static_cast<uint8_t>(c), co[3] = static_cast<uint8_t>(c >> 24);
            }
            for (int k = 0; k < l.tex_count; ++k)
                std::memcpy(&d.tex[k][static_cast<size_t>(i) * l.tex_dims[k]], v + l.tex[k],
                            static_cast<size_t>(l.tex_dims[k]) * 4);
        }
    }

    void load_matrix(GLenum mode, const D3DMATRIX& m)
    {
        // A loaded matrix ends the state that lets apply_pretransformed skip its own loading.
        identity_matrices_ = false;
        glMatrixMode(mode);
        // A row-major row-vector matrix read column-major is the column-vector form.
        glLoadMatrixf(&m.m[0][0]);
    }

    // Sets the GL state that fixed-pipeline, pre-transformed and program draws have in common.
    // Each state is set both ways, on or off, because the previous draw may have left either.
    // pixel_program_ must be decided before the call, since it is passed on when the textures are
    // bound.
    void apply_common_state()
    {
        if (rs_[D3DRS_ZENABLE] && pp_.EnableAutoDepthStencil) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(gl_cmp(rs_[D3DRS_ZFUNC]));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(rs_[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        // Both decide winding as seen on the screen; Direct3D names the faces it culls.
        uint32_t cull = rs_[D3DRS_CULLMODE];
        // An upside-down image reverses the apparent winding of its triangles, so the culled side
        // is swapped to match.
        if (flip_ && cull != D3DCULL_NONE) cull = cull == D3DCULL_CW ? D3DCULL_CCW : D3DCULL_CW;
        switch (cull) {
        case D3DCULL_CW:
            glEnable(GL_CULL_FACE);
            // To cull clockwise faces, counter-clockwise ones are declared the front and the back
            // is culled. The other case mirrors this.
            glFrontFace(GL_CCW);
            glCullFace(GL_BACK);
            break;
        case D3DCULL_CCW:
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
            glCullFace(GL_BACK);
            break;
        default: glDisable(GL_CULL_FACE); break;
        }
        GLenum fill = rs_[D3DRS_FILLMODE] == D3DFILL_POINT ? GL_POINT
                      : rs_[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                   : GL_FILL;
        glPolygonMode(GL_FRONT_AND_BACK, fill);
        glShadeModel(rs_[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
        if (rs_[D3DRS_ALPHATESTENABLE]) {
            glEnable(GL_ALPHA_TEST);
            // The reference is a byte in Direct3D and a fraction in GL: 128 becomes 0.502. Higher
            // bits are ignored.
            glAlphaFunc(gl_cmp(rs_[D3DRS_ALPHAFUNC]), static_cast<float>(rs_[D3DRS_ALPHAREF] & 0xff) / 255.0f);
        } else {
            glDisable(GL_ALPHA_TEST);
        }
        // A batch known to be fully opaque is drawn without blending; the result is the same and
        // the target need not be read.
        if (rs_[D3DRS_ALPHABLENDENABLE] && !opaque_draw_) {
            glEnable(GL_BLEND);
            glBlendFunc(gl_blend(rs_[D3DRS_SRCBLEND]), gl_blend(rs_[D3DRS_DESTBLEND]));
            if (blend_equation_) {
                // Indexed by the Direct3D operation, 1 to 5; entry 0 and larger values mean plain
                // addition.
                static const GLenum ops[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                             GL_MIN, GL_MAX};
                uint32_t op = rs_[D3DRS_BLENDOP];
                blend_equation_(op <= 5 ? ops[op] : GL_FUNC_ADD);
            }
        } else {
            glDisable(GL_BLEND);
        }
        uint32_t cw = rs_[D3DRS_COLORWRITEENABLE];
        // The four low bits enable red, green, blue and alpha, in that order.
        glColorMask((cw & 1) != 0, (cw & 2) != 0, (cw & 4) != 0, (cw & 8) != 0);
        if (rs_[D3DRS_STENCILENABLE]) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(gl_cmp(rs_[D3DRS_STENCILFUNC]), static_cast<GLint>(rs_[D3DRS_STENCILREF]),
                          rs_[D3DRS_STENCILMASK]);
            glStencilMask(rs_[D3DRS_STENCILWRITEMASK]);
            glStencilOp(gl_stencil_op(rs_[D3DRS_STENCILFAIL]), gl_stencil_op(rs_[D3DRS_STENCILZFAIL]),
                        gl_stencil_op(rs_[D3DRS_STENCILPASS]));
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        glPointSize(std::max(1.0f, as_float(rs_[D3DRS_POINTSIZE])));
        if (res_.Ready()) {
            res_.BindStages(textures_, ts_, tex_transform_, rs_[D3DRS_TEXTUREFACTOR], pixel_program_);
        } else {
            // Counting down leaves unit 0 active, as the rest of the code expects.
            for (int i = 7; i >= 0; --i) {
                if (active_texture_) active_texture_(GL_TEXTURE0 + i);
                glDisable(GL_TEXTURE_2D);
            }
        }
    }

    // Sets up the transforms, lighting and fog of GL's fixed pipeline for untransformed vertices.
    // The flags tell whether the vertices bring normals and colours. skinned_ must already be
    // right for this draw, as it decides which model-view matrix is loaded.
    void apply_fixed_pipeline(bool has_normal, bool has_color)
    {
        const int gl_w = static_cast<int>(vp_.Width), gl_h = static_cast<int>(vp_.Height);
        // GL places the viewport by its lower-left corner, so the distance from the bottom of the
        // window is worked out; a flipped target takes y as it is.
        glViewport(static_cast<GLint>(vp_.X), flip_ ? static_cast<GLint>(vp_.Y) : drawable_h_ - static_cast<int>(vp_.Y) - gl_h, gl_w, gl_h);
        glDepthRange(vp_.MinZ, vp_.MaxZ);
        glDisable(GL_SCISSOR_TEST);
        // Clip depth 0..w becomes -w..w; the pixel shift moves Direct3D's pixel centres onto GL's.
        D3DMATRIX fix = identity();
        // In the row-vector form this gives z' = 2z - w: with w = 1, depth 0 becomes -1 and depth
        // 1 stays 1.
        fix.m[2][2] = 2.0f;
        fix.m[3][2] = -1.0f;
        // Multiplied by w like a translation, so after the division it moves the picture by the
        // same part of a pixel at any depth. The factor 2 is there because the viewport spans two
        // units.
        fix.m[3][0] = 2.0f * kPixelShift / static_cast<float>(gl_w);
        fix.m[3][1] = -2.0f * kPixelShift / static_cast<float>(gl_h);
        // A texture target keeps Direct3D's top row first: its image is drawn upside down.
        if (flip_) fix.m[1][1] = -1.0f, fix.m[3][1] = -fix.m[3][1];
        D3DMATRIX proj;
        // The correction is applied after the caller's projection, as multiplication goes from
        // left to right here.
        mat_mul(proj_, fix, proj);
        load_matrix(GL_PROJECTION, proj);

        if (rs_[D3DRS_LIGHTING]) {
            glEnable(GL_LIGHTING);
            // GL transforms light positions and directions by the model-view matrix loaded when
            // they are set. The lights are in world space, so the view alone must be in place now;
            // the world matrix joins it further down.
            load_matrix(GL_MODELVIEW, view_);
            int k = 0;
            for (auto& l : lights_) {
                // Enabled lights take GL's eight slots in list order, whatever their Direct3D
                // index; those past the eighth are left out.
                if (!l.enabled || k >= 8) continue;
                GLenum id = GL_LIGHT0 + k++;
                const D3DLIGHT8& d = l.light;
                glEnable(id);
                glLightfv(id, GL_AMBIENT, &d.Ambient.r);
                glLightfv(id, GL_DIFFUSE, &d.Diffuse.r);
                glLightfv(id, GL_SPECULAR, &d.Specular.r);
                if (d.Type == D3DLIGHT_DIRECTIONAL) {
                    // Direct3D stores the way the light travels, GL the way towards the light,
                    // hence the signs. The zero in fourth place makes it directional.
                    float p[4] = {-d.Direction.x, -d.Direction.y, -d.Direction.z, 0.0f};
                    glLightfv(id, GL_POSITION, p);
                    // A slot may have held a spot or point light in the last draw, so the cone and
                    // the attenuation are set back as well.
                    glLightf(id, GL_SPOT_CUTOFF, 180.0f);
                    glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
                    glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
                    glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
                } else {
                    float p[4] = {d.Position.x, d.Position.y, d.Position.z, 1.0f};
                    glLightfv(id, GL_POSITION, p);
                    glLightf(id, GL_CONSTANT_ATTENUATION, d.Attenuation0);
                    glLightf(id, GL_LINEAR_ATTENUATION, d.Attenuation1);
                    glLightf(id, GL_QUADRATIC_ATTENUATION, d.Attenuation2);
                    if (d.Type == D3DLIGHT_SPOT) {
                        float dir[3] = {d.Direction.x, d.Direction.y, d.Direction.z};
                        glLightfv(id, GL_SPOT_DIRECTION, dir);
                        // Phi is the full cone in radians and GL wants half of it in degrees: a
                        // Phi of 1.5708 becomes 45. GL accepts 0 to 90 for a real cone.
                        glLightf(id, GL_SPOT_CUTOFF, std::clamp(d.Phi * 0.5f * 57.29578f, 0.0f, 90.0f));
                        glLightf(id, GL_SPOT_EXPONENT, std::clamp(d.Falloff, 0.0f, 128.0f));
                    } else {
                        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
                    }
                }
            }
            // Switches off the slots this draw does not use, which an earlier draw may have
            // enabled.
            for (; k < 8; ++k) glDisable(GL_LIGHT0 + k);
            float amb[4];
            argb_to_rgba(rs_[D3DRS_AMBIENT], amb);
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, amb);
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs_[D3DRS_LOCALVIEWER] ? 1 : 0);
            // The highlight is added after texturing instead of being multiplied by the texture.
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
            const float zero[4] = {0, 0, 0, 0};
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material_.Diffuse.r);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material_.Ambient.r);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material_.Emissive.r);
            // GL has no separate switch for specular light, so a black material turns it off.
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, rs_[D3DRS_SPECULARENABLE] ? &material_.Specular.r : zero);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material_.Power, 0.0f, 128.0f));
            // Vertex colours can stand in for material colours just when the state allows it and
            // the vertices have them.
            bool vc = rs_[D3DRS_COLORVERTEX] && has_color;
            bool dif = vc && rs_[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
            bool amb1 = vc && rs_[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
            bool emi = vc && rs_[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
            if (dif || amb1 || emi) {
                // Chosen before GL_COLOR_MATERIAL is enabled, because enabling it makes the
                // current colour overwrite the tracked properties at once. Diffuse and ambient can
                // be tracked together.
                glColorMaterial(GL_FRONT_AND_BACK, dif && amb1 ? GL_AMBIENT_AND_DIFFUSE
                                                   : dif       ? GL_DIFFUSE
                                                   : amb1      ? GL_AMBIENT
                                                               : GL_EMISSION);
                glEnable(GL_COLOR_MATERIAL);
            } else {
                glDisable(GL_COLOR_MATERIAL);
            }
            if (rs_[D3DRS_NORMALIZENORMALS])
                glEnable(GL_NORMALIZE);
            else
                glDisable(GL_NORMALIZE);
            // Without normals the current one would be left over from earlier drawing. A zero
            // normal makes the diffuse term zero, so ambient and emissive light remain.
            if (!has_normal) glNormal3f(0.0f, 0.0f, 0.0f);
        } else {
            glDisable(GL_LIGHTING);
            glDisable(GL_COLOR_MATERIAL);
        }
        D3DMATRIX wv;
        // Blended vertices are already in world space.
        mat_mul(skinned_ ? identity() : world_[0], view_, wv);
        // Replaces the view matrix loaded for the lights; their positions were already transformed
        // and do not change with it.
        load_matrix(GL_MODELVIEW, wv);

        // Table fog takes precedence over vertex fog when both are set.
        uint32_t mode = rs_[D3DRS_FOGTABLEMODE] ? rs_[D3DRS_FOGTABLEMODE] : rs_[D3DRS_FOGVERTEXMODE];
        if (rs_[D3DRS_FOGENABLE] && mode != D3DFOG_NONE) {
            glEnable(GL_FOG);
            glFogi(GL_FOG_MODE, mode == D3DFOG_EXP ? GL_EXP : mode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR);
            glFogf(GL_FOG_START, as_float(rs_[D3DRS_FOGSTART]));
            glFogf(GL_FOG_END, as_float(rs_[D3DRS_FOGEND]));
            glFogf(GL_FOG_DENSITY, as_float(rs_[D3DRS_FOGDENSITY]));
            float c[4];
            argb_to_rgba(rs_[D3DRS_FOGCOLOR], c);
            glFogfv(GL_FOG_COLOR, c);
        } else {
            glDisable(GL_FOG);
        }
    }

    void apply_pretransformed()
    {
        // Pre-transformed vertices are in render-target pixels, cut to the viewport.
        glViewport(0, flip_ ? 0 : drawable_h_ - static_cast<int>(target_h_), static_cast<GLsizei>(target_w_),
                   static_cast<GLsizei>(target_h_));
        glDepthRange(0.0, 1.0);
        // The viewport spans the whole target, since positions are relative to it; the scissor box
        // then does the cutting that the Direct3D viewport would do.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(vp_.X), flip_ ? static_cast<GLint>(vp_.Y) : drawable_h_ - static_cast<int>(vp_.Y + vp_.Height),
                  static_cast<GLsizei>(vp_.Width), static_cast<GLsizei>(vp_.Height));
        if (!identity_matrices_) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            identity_matrices_ = true;
        }
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_FOG);
    }

    // One draw's vertex attributes for GL's client arrays; a null array is switched off.
    struct ClientArrays {
        // Zero means the values lie back to back, as in the decoded arrays; buffer objects use the
        // stride of the vertex.
        GLsizei stride = 0;
        GLint pos_size = 3;
        // An address in memory, or an offset when a buffer object is bound. at() builds such
        // offsets.
        const void* pos = nullptr;
        const void* normal = nullptr;
        GLint color_size = 4;
        const void* color = nullptr;
        int tex_count = 0;
        int tex_dims[8] = {};
        const void* tex[8] = {};
    };

    // Each texture stage reads the coordinate set its TEXCOORDINDEX names.
    void bind_client_arrays(const ClientArrays& a)
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(a.pos_size, GL_FLOAT, a.stride, a.pos);
        if (a.normal) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, a.stride, a.normal);
        } else {
            glDisableClientState(GL_NORMAL_ARRAY);
        }
        if (a.color) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(a.color_size, GL_UNSIGNED_BYTE, a.stride, a.color);
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            // Without a colour array GL keeps whatever colour came last, so white is set, which
            // leaves textures unchanged when multiplied.
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        for (int k = 0; k < 8; ++k) {
            // Without glClientActiveTexture there is one coordinate array, so the loop stops after
            // unit 0.
            if (client_active_texture_) client_active_texture_(GL_TEXTURE0 + k);
            else if (k > 0) break;
            // The low three bits name the coordinate set. Two stages may name the same one and
            // then share its array.
            int set = static_cast<int>(ts_[k][D3DTSS_TEXCOORDINDEX] & 7);
            if (set < a.tex_count) {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(a.tex_dims[set], GL_FLOAT, a.stride, a.tex[set]);
            } else {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        }
        if (client_active_texture_) client_active_texture_(GL_TEXTURE0);
    }

    // Draws with the device's current states; textures changed since `upload` was last true
    // keep the picture they had then.
    void submit(uint32_t type, uint32_t n, const Decoded& d, const uint32_t* indices, bool upload = true)
    {
        // Batches pass false here: add_to_batch has already uploaded their pictures, and a texture
        // written since then belongs to later draws.
        res_.upload_textures = upload;
        make_current();
        pixel_program_ = res_.Ready() && res_.pixel_shader != 0;
        apply_common_state();
        // BeginPixelProgram can refuse, and then the flag goes back to false so that
        // EndPixelProgram is not called for a program that never began.
        if (pixel_program_) pixel_program_ = res_.BeginPixelProgram();
        bool tl = layout().rhw;
        if (tl)
            apply_pretransformed();
        else
            apply_fixed_pipeline(d.has_normal, d.has_color);
        // The pointers lead into d, which must live until the draw call below returns. No buffer
        // object may be bound, or GL would take the addresses for offsets; the buffer-object paths
        // unbind theirs before they return.
        ClientArrays a;
        a.pos_size = 4;
        a.pos = d.pos.data();
        a.normal = d.has_normal && !tl ? d.normal.data() : nullptr;
        a.color_size = 4;
        a.color = d.has_color ? d.color.data() : nullptr;
        a.tex_count = d.tex_count;
        for (int k = 0; k < d.tex_count; ++k) {
            a.tex_dims[k] = d.tex_dims[k];
            a.tex[k] = d.tex[k].data();
        }
        bind_client_arrays(a);
        if (indices)
            glDrawElements(gl_prim(type), static_cast<GLsizei>(n), GL_UNSIGNED_INT, indices);
        else
            glDrawArrays(gl_prim(type), 0, static_cast<GLsizei>(n));
        // The scissor stays as it is: every draw and clear sets its own.
        if (pixel_program_) res_.EndPixelProgram();
        pixel_program_ = false;
        res_.upload_textures = true;
    }

    // Pre-transformed draws under the same states go to GL as one list: GL's cost is per draw,
    // and one list draws every primitive as its own draw would, in the same order. A draw may
    // join an earlier list past later ones when it touches none of their pixels.
    struct Rect {
        float x0, y0, x1, y1;
    };
    // One list of vertices with a copy of the state it must be drawn under. Texture references are
    // counted, as the caller may let go of a texture before the batch is drawn.
    struct Batch {
        uint32_t type = 0;  // D3DPT_POINTLIST, LINELIST or TRIANGLELIST
        uint32_t n = 0;
        Decoded d;
        uint32_t rs[256];
        uint32_t ts[8][32];
        IDirect3DBaseTexture8* textures[8] = {};  // held until drawn
        D3DMATRIX tex_transform[8];
        D3DVIEWPORT8 vp{};
        uint32_t fvf = 0;
        bool opaque = false;      // drawn without blending
        std::vector<Rect> rects;  // around each draw's pixels
    };
    // Bounds both the search for a matching batch and the number of draws held back; at the limit
    // the oldest one is drawn to make room.
    static constexpr size_t kOpenBatches = 8;

    // Strips and fans are taken apart into lists, because lists can be joined end to end and
    // strips cannot.
    static uint32_t list_type(uint32_t type)
    {
        switch (type) {
        case D3DPT_POINTLIST: return D3DPT_POINTLIST;
        case D3DPT_LINELIST:
        case D3DPT_LINESTRIP: return D3DPT_LINELIST;
        default: return D3DPT_TRIANGLELIST;
        }
    }

    // Pre-transformed vertices into the back buffer, without pixel program.
    bool batchable(uint32_t type) const
    {
        // Batches have no place for a render target, so this works for the back buffer alone. The
        // type is tested because list_type would take an unknown one for triangles.
        return layout().rhw && !rt_ && res_.Ready() && res_.pixel_shader == 0 && type >= D3DPT_POINTLIST &&
               type <= D3DPT_TRIANGLEFAN;
    }

    // Compares the states byte by byte. Equal values with different bits, such as 0.0 and -0.0,
    // count as different; that costs a batch but cannot draw anything wrongly.
    bool batch_matches(const Batch& b, uint32_t type, bool opaque) const
    {
        // The small differences first.
        return b.type == list_type(type) && b.opaque == opaque && b.fvf == fvf_ &&
               std::memcmp(b.textures, textures_, sizeof textures_) == 0 && std::memcmp(&b.vp, &vp_, sizeof vp_) == 0 &&
               std::memcmp(b.rs, rs_, sizeof rs_) == 0 && std::memcmp(b.ts, ts_, sizeof ts_) == 0 &&
               std::memcmp(b.tex_transform, tex_transform_, sizeof tex_transform_) == 0;
    }

    // The pixels a draw can touch, in render-target pixels with a margin for lines and points;
    // everything when a vertex lies behind the eye.
    Rect bounds(const Decoded& d) const
    {
        const float pad = 2.0f + std::max(1.0f, as_float(rs_[D3DRS_POINTSIZE]));
        // Starts inside out, so the first vertex sets all four sides.
        Rect r{1e30f, 1e30f, -1e30f, -1e30f};
        for (size_t i = 0; i + 3 < d.pos.size(); i += 4) {
            const float w = d.pos[i + 3];
            // Written as a negation so that a w that is not a number also gives the unlimited
            // rectangle. The test further down does the same for x and y.
            if (!(w > 0.0f)) return Rect{-1e30f, -1e30f, 1e30f, 1e30f};
            // Undoes the mapping made in decode: on a target 640 wide, x / w = 0 is pixel 320.
            const float x = (d.pos[i] / w + 1.0f) * 0.5f * static_cast<float>(target_w_);
            const float y = (1.0f - d.pos[i + 1] / w) * 0.5f * static_cast<float>(target_h_);
            if (!(std::fabs(x) < 1e7f && std::fabs(y) < 1e7f)) return Rect{-1e30f, -1e30f, 1e30f, 1e30f};
            r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y), r.x1 = std::max(r.x1, x), r.y1 = std::max(r.y1, y);
        }
        return Rect{r.x0 - pad, r.y0 - pad, r.x1 + pad, r.y1 + pad};
    }

    // The pixels a batch's draws cover on the target, each draw counted.
    double pixels(const Batch& b) const
    {
        double n = 0;
        // Each rectangle is cut to the target first, so an unlimited one counts as the whole
        // target. Overlapping rectangles are counted twice, as the pixels are filled twice.
        for (const Rect& q : b.rects)
            n += double(std::max(0.0f, std::min(float(target_w_), q.x1) - std::max(0.0f, q.x0))) *
                 double(std::max(0.0f, std::min(float(target_h_), q.y1) - std::max(0.0f, q.y0)));
        return n;
    }
    double target_pixels() const { return double(target_w_) * double(target_h_); }

    static bool touches(const Batch& b, const Rect& r)
    {
        // Rectangles that just share an edge do not touch: one ending at x = 10 and one starting
        // there are apart. The padding from bounds is already included.
        for (const Rect& q : b.rects)
            if (q.x0 < r.x1 && r.x0 < q.x1 && q.y0 < r.y1 && r.y0 < q.y1) return true;
        return false;
    }
    static bool texture_changed(IDirect3DBaseTexture8* t)
    {
        // A texture of another class, or none, counts as unchanged.
        auto* mt = t ? dynamic_cast<MemTexture*>(t) : nullptr;
        return mt && mt->dirty;
    }

    // Stage 0's alpha when every fragment of the draw provably has the same one, else -1: what
    // the stages make of the vertices' alpha (all equal) and the texture's (opaque or white).
    int fixed_alpha(const Decoded& d) const
    {
        // The answer covers a single active stage; a second stage or a pixel program could change
        // the alpha again.
        if (res_.pixel_shader != 0 || ts_[0][D3DTSS_COLOROP] == D3DTOP_DISABLE ||
            ts_[1][D3DTSS_COLOROP] != D3DTOP_DISABLE)
            return -1;
        int diffuse = 255;
        if (d.has_color) {
            // Reads the first vertex, so the draw must have at least one; DrawPrimitiveUP has
            // refused empty draws by then.
            diffuse = d.color[3];
            for (size_t i = 3; i < d.color.size(); i += 4)
                if (d.color[i] != diffuse) return -1;
        }
        const uint32_t u = ts_[0][D3DTSS_ADDRESSU], v = ts_[0][D3DTSS_ADDRESSV];
        // A missing texture counts as opaque white. With border addressing the border colour's
        // alpha could get in, so such a texture is unknown even when its picture is opaque.
        const int texture = !textures_[0] ? 255
                            : u != kAddressBorder && v != kAddressBorder && GlResources::Opaque(textures_[0]) ? 255
                                                                                                                   : -1;
        auto arg = [&](uint32_t a) {
            switch (a) {
            case D3DTA_DIFFUSE:
            case D3DTA_CURRENT: return diffuse;
            case D3DTA_TEXTURE: return texture;
            case kArgTextureFactor: return static_cast<int>(rs_[D3DRS_TEXTUREFACTOR] >> 24);
            default: return -1;
            }
        };
        const int a1 = arg(ts_[0][D3DTSS_ALPHAARG1]), a2 = arg(ts_[0][D3DTSS_ALPHAARG2]);
        switch (ts_[0][D3DTSS_ALPHAOP]) {
        case D3DTOP_DISABLE: return diffuse;
        case D3DTOP_SELECTARG1: return a1;
        case D3DTOP_SELECTARG2: return a2;
        case D3DTOP_MODULATE:
            // Zero wins even if the other factor is unknown: 0 times anything is 0. Two known
            // values other than 255 are not multiplied but reported as unknown.
            if (a1 == 0 || a2 == 0) return 0;
            return a1 == 255 && a2 == 255 ? 255 : -1;
        default: return -1;
        }
    }

    bool blends_by_source_alpha() const
    {
        // Operation 0 is taken as addition here, just as apply_common_state does.
        return rs_[D3DRS_ALPHABLENDENABLE] && rs_[D3DRS_BLENDOP] <= D3DBLENDOP_ADD && rs_[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA;
    }

    // Blending a source of alpha 0 leaves every pixel as it was; so does a draw that writes
    // neither depth nor stencil.
    bool invisible(const Decoded& d) const
    {
        // With source alpha 0 both accepted factors keep the target: source * 0 + target * 1.
        if (!blends_by_source_alpha() || (rs_[D3DRS_DESTBLEND] != D3DBLEND_INVSRCALPHA && rs_[D3DRS_DESTBLEND] != D3DBLEND_ONE))
            return false;
        // Even a draw without visible colour matters if it writes depth or stencil, since later
        // draws are tested against them.
        if (rs_[D3DRS_STENCILENABLE] || (rs_[D3DRS_ZENABLE] && rs_[D3DRS_ZWRITEENABLE])) return false;
        return fixed_alpha(d) == 0;
    }

    // Blending a source of alpha 1 over anything gives the source.
    bool opaque(const Decoded& d) const
    {
        return blends_by_source_alpha() && rs_[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA && fixed_alpha(d) == 255;
    }

    // Appends a draw to an open batch with the same states, or opens a new one. The vertices are
    // copied, so d can be reused at once.
    void add_to_batch(uint32_t type, uint32_t n, const Decoded& d)
    {
        bool changed = false;
        for (auto* t : textures_) changed = changed || texture_changed(t);
        // The waiting batches were made for the old pictures, so they are drawn before the new
        // ones are uploaded.
        if (changed) flush_batch();
        if (changed || open_.empty()) {
            // The pictures as they are now: later changes belong to later draws.
            make_current();
            res_.UploadChanged(textures_);
        }
        const bool opaque_now = opaque(d);
        const Rect r = bounds(d);
        Batch* target = nullptr;
        // Searches from newest to oldest. A matching batch takes the draw even if they overlap, as
        // it is added at the end. A batch that does not match but overlaps ends the search:
        // joining an older one would put this draw beneath it.
        for (size_t j = open_.size(); j-- > 0;) {
            if (batch_matches(*open_[j], type, opaque_now)) {
                target = open_[j];
                break;
            }
            if (touches(*open_[j], r)) break;
        }
        if (!target) {
            // A batch of half a screen goes to GL as soon as another opens: the rasterizer can
            // fill it while the rest of the frame is put together.
            if (open_.size() == kOpenBatches || (open_.size() == 1 && 2.0 * pixels(*open_.front()) >= target_pixels()))
                draw_oldest_batch();
            if (spare_.empty()) spare_.push_back(std::make_unique<Batch>());
            std::unique_ptr<Batch> fresh = std::move(spare_.back());
            spare_.pop_back();
            // Ownership passes to the plain pointer in open_ until release_batch hands it back to
            // spare_.
            target = fresh.release();
            open_.push_back(target);
            Batch& b = *target;
            b.type = list_type(type);
            b.opaque = opaque_now;
            b.fvf = fvf_;
            std::memcpy(b.rs, rs_, sizeof rs_);
            std::memcpy(b.ts, ts_, sizeof ts_);
            std::memcpy(b.tex_transform, tex_transform_, sizeof tex_transform_);
            b.vp = vp_;
            for (int i = 0; i < 8; ++i) {
                b.textures[i] = textures_[i];
                // The batch's own reference, given up in release_batch.
                if (b.textures[i]) b.textures[i]->AddRef();
            }
            // Set once for the batch: draws that join later have the same vertex format, and with
            // it the same arrays.
            b.d.has_color = d.has_color;
            b.d.has_normal = false;
            b.d.tex_count = d.tex_count;
            for (int k = 0; k < d.tex_count; ++k) b.d.tex_dims[k] = d.tex_dims[k];
        }
        Batch& b = *target;
        b.rects.push_back(r);
        // Lists in the order GL assembles the strip or fan.
        std::vector<uint32_t>& idx = list_order_;
        idx.clear();
        switch (type) {
        case D3DPT_LINESTRIP:
            for (uint32_t i = 0; i + 1 < n; ++i) idx.insert(idx.end(), {i, i + 1});
            break;
        case D3DPT_TRIANGLESTRIP:
            for (uint32_t i = 0; i + 2 < n; ++i) {
                // Each second triangle of a strip winds the other way, so its first two corners
                // are swapped: 0 1 2, then 2 1 3. Without this, culling would drop half of them.
                if (i & 1) idx.insert(idx.end(), {i + 1, i, i + 2});
                else idx.insert(idx.end(), {i, i + 1, i + 2});
            }
            break;
        case D3DPT_TRIANGLEFAN:
            // The first vertex is shared by all: four corners give 0 1 2 and 0 2 3.
            for (uint32_t i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
            break;
        default:
            for (uint32_t i = 0; i < n; ++i) idx.push_back(i);
            break;
        }
        // The list is already put in order, so the vertices are copied out one by one and the
        // batch needs no indices. first is where this draw's vertices begin in the batch.
        const size_t first = b.n, count = idx.size();
        b.n += static_cast<uint32_t>(count);
        b.d.pos.resize(size_t(b.n) * 4);
        for (size_t k = 0; k < count; ++k) std::memcpy(&b.d.pos[(first + k) * 4], &d.pos[size_t(idx[k]) * 4], 16);
        if (d.has_color) {
            b.d.color.resize(size_t(b.n) * 4);
            for (size_t k = 0; k < count; ++k) std::memcpy(&b.d.color[(first + k) * 4], &d.color[size_t(idx[k]) * 4], 4);
        }
        for (int t = 0; t < d.tex_count; ++t) {
            const size_t dims = static_cast<size_t>(d.tex_dims[t]);
            b.d.tex[t].resize(size_t(b.n) * dims);
            for (size_t k = 0; k < count; ++k)
                std::memcpy(&b.d.tex[t][(first + k) * dims], &d.tex[t][idx[k] * dims], dims * 4);
        }
    }

    // Draws every open batch, oldest first.
    void flush_batch()
    {
        while (!open_.empty()) draw_oldest_batch();
    }

    // Draws the oldest batch under the states it was made with.
    void draw_oldest_batch()
    {
        Batch& b = *open_.front();
        // The swap brings in the batch's states and parks the caller's in the batch; the same
        // swaps after the draw undo it. Texture pointers trade places without their reference
        // counts changing. A member added to one group must be added to the other.
        std::swap(rs_, b.rs);
        std::swap(ts_, b.ts);
        std::swap(textures_, b.textures);
        std::swap(tex_transform_, b.tex_transform);
        std::swap(vp_, b.vp);
        std::swap(fvf_, b.fvf);
        opaque_draw_ = b.opaque;
        if (b.n) submit(b.type, b.n, b.d, nullptr, false);
        opaque_draw_ = false;
        // Once half a screen of pixels waits, GL is told to start on them: a software rasterizer
        // then fills them while the rest of the frame is still being put together.
        pending_pixels_ += pixels(b);
        // On a target of 640 by 480 this is reached at 153600 pixels.
        if (pending_pixels_ * 2.0 >= target_pixels()) {
            glFlush();
            pending_pixels_ = 0;
        }
        std::swap(rs_, b.rs);
        std::swap(ts_, b.ts);
        std::swap(textures_, b.textures);
        std::swap(tex_transform_, b.tex_transform);
        std::swap(vp_, b.vp);
        std::swap(fvf_, b.fvf);
        // Hands the batch to spare_; the erase that follows removes just the plain pointer and
        // destroys nothing.
        release_batch(open_.front());
        open_.erase(open_.begin());
    }

    double pending_pixels_ = 0;  // drawn into lists since GL was last told to start

    // Gives up the textures and empties the lists but keeps their storage for the next batch. The
    // caller must take the pointer out of open_, because spare_ owns it from here on.
    void release_batch(Batch* b)
    {
        for (auto*& t : b->textures)
            if (t) t->Release(), t = nullptr;
        b->n = 0;
        b->d.pos.clear();
        b->d.color.clear();
        for (auto& t : b->d.tex) t.clear();
        b->rects.clear();
        spare_.emplace_back(b);
    }

    // Forgets the open batches undrawn.
    void drop_batch()
    {
        for (Batch* b : open_) release_batch(b);
        open_.clear();
    }
    // A draw through a vertex program: stream data as the declaration lays it out.
    // A program draw from buffer objects; false when the indices could reach past the vertices
    // (the checked path then decides).
    bool draw_program_buffers(uint32_t type, uint32_t n, uint32_t start_index, uint32_t stride, HRESULT* hr)
    {
        make_current();
        MemVertexBuffer* vb = streams_[0].vb;
        // A stride of 0 counts as no vertices, so the check below sends the draw to the other path
        // and avoids the division.
        const uint64_t vertices = stride ? vb->Size() / stride : 0;
        GpuCopy* ic = bind_copy(indices_, kElementBuffer, false);
        // The largest index of the whole buffer is used, not just of the part drawn, so the test
        // may refuse a valid draw but not let a bad one through. With base 10, largest index 95
        // and 100 vertices, 105 is too far.
        if (static_cast<uint64_t>(base_vertex_) + ic->max_index >= vertices) {
            bind_buffer_(kElementBuffer, 0);
            return false;
        }
        bind_copy(vb, kArrayBuffer, true);
        // The base vertex goes into the data offset, because the indices sit in the buffer object
        // and cannot be changed per draw.
        const uintptr_t base = static_cast<uintptr_t>(base_vertex_) * stride;
        *hr = submit_program(type, n, reinterpret_cast<const uint8_t*>(base), stride, GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(start_index) * 2));
        // Left bound, these would turn the memory addresses of a later draw into offsets.
        bind_buffer_(kArrayBuffer, 0);
        bind_buffer_(kElementBuffer, 0);
        return true;
    }

    // With a buffer object bound, data and indices are offsets into it.
    HRESULT submit_program(uint32_t type, uint32_t n, const uint8_t* data, uint32_t stride, GLenum index_type,
                           const void* indices)
    {
        make_current();
        // The same order as in submit: the flag first, because apply_common_state passes it on,
        // then the program, which may refuse.
        pixel_program_ = res_.pixel_shader != 0;
        apply_common_state();
        if (pixel_program_) pixel_program_ = res_.BeginPixelProgram();
        const int gl_w = static_cast<int>(vp_.Width), gl_h = static_cast<int>(vp_.Height);
        glViewport(static_cast<GLint>(vp_.X), flip_ ? static_cast<GLint>(vp_.Y) : drawable_h_ - static_cast<int>(vp_.Y) - gl_h, gl_w, gl_h);
        glDepthRange(vp_.MinZ, vp_.MaxZ);
        glDisable(GL_SCISSOR_TEST);
        // The vertex program works out its own colours.
        glDisable(GL_LIGHTING);
        if (rs_[D3DRS_FOGENABLE]) {
            // The program's fog output is the fog factor itself: linear from 1 down to 0.
            glEnable(GL_FOG);
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, 1.0f);
            glFogf(GL_FOG_END, 0.0f);
            float c[4];
            argb_to_rgba(rs_[D3DRS_FOGCOLOR], c);
            glFogfv(GL_FOG_COLOR, c);
        } else {
            glDisable(GL_FOG);
        }
        // Clip depth 0..w becomes -w..w; the pixel shift as for the fixed pipeline.
        const float fix[4] = {1.0f, flip_ ? -1.0f : 1.0f, 2.0f, 1.0f};
        // The same shift in x and y as in apply_fixed_pipeline, but passed to the program as a
        // vector, since the projection matrix plays no part here.
        const float off[4] = {2.0f * kPixelShift / static_cast<float>(gl_w),
                              (flip_ ? 2.0f : -2.0f) * kPixelShift / static_cast<float>(gl_h), 0.0f, 0.0f};
        HRESULT hr = D3DERR_INVALIDCALL;
        // If the vertex program cannot be set up, nothing is drawn and the call fails, but a pixel
        // program already begun is still ended below. An index_type of 0 means the vertices are
        // drawn in order.
        if (res_.BeginVertexProgram(fvf_, data, stride, fix, off)) {
            if (index_type)
                glDrawElements(gl_prim(type), static_cast<GLsizei>(n), index_type, indices);
            else
                glDrawArrays(gl_prim(type), 0, static_cast<GLsizei>(n));
            res_.EndVertexProgram();
            hr = D3D_OK;
        }
        if (pixel_program_) res_.EndPixelProgram();
        pixel_program_ = false;
        return hr;
    }

    // The device's copy of a memory buffer.
    struct GpuCopy {
        GLuint name = 0;
        // Zero here and 1 in a new buffer, so the first binding sees a difference and uploads.
        uint32_t version = 0;
        bool vertex = false;
        uint32_t max_index = 0;  // index buffers: the largest index they hold
        uint32_t max_bone = 0;   // vertex buffers of blended vertices: the largest bone index
        uint32_t bone_fvf = 0;   // the format max_bone was measured for
    };

    // Called from the buffer's destructor through its GpuLink. The entry must go, since a new
    // buffer could be given the same address and would find the old copy. Another device's context
    // may be current at that moment, hence make_current.
    static void buffer_gone(void* owner, const void* buffer)
    {
        auto* self = static_cast<GlDevice*>(owner);
        auto it = self->gpu_.find(buffer);
        if (it == self->gpu_.end()) return;
        self->make_current();
        self->delete_buffers_(1, &it->second.name);
        self->gpu_.erase(it);
    }

    // Binds the buffer's copy, uploading it first when the buffer changed since.
    template <class Buf>
    GpuCopy* bind_copy(Buf* b, GLenum target, bool vertex)
    {
        GpuCopy& c = gpu_[b];
        // New contents make the bone measurement worthless; format 0 has it made again when
        // needed.
        if (c.version != b->Version()) c.bone_fvf = 0;
        if (!c.name) {
            gen_buffers_(1, &c.name);
            c.vertex = vertex;
            // Tied to the buffer when its GL name is made, so the copy cannot outlast the buffer.
            b->link = GpuLink{&GlDevice::buffer_gone, this};
        }
        bind_buffer_(target, c.name);
        if (c.version != b->Version()) {
            // Uploads the whole buffer, however little was changed, and tells GL whether to expect
            // frequent changes.
            buffer_data_(target, static_cast<ptrdiff_t>(b->Size()), b->Data(),
                         (b->Usage() & D3DUSAGE_DYNAMIC) ? kDynamicDraw : kStaticDraw);
            c.version = b->Version();
            ++uploads_;
            if (!vertex) {
                c.max_index = 0;
                const uint8_t* p = b->Data();
                // Takes the buffer as 16-bit little-endian indices: the bytes 0x34 and 0x12 make
                // 0x1234. Measured once per upload, so that a draw needs one comparison instead of
                // a walk through its indices.
                for (uint32_t i = 0; i + 1 < b->Size(); i += 2)
                    c.max_index = std::max<uint32_t>(c.max_index, static_cast<uint32_t>(p[i] | p[i + 1] << 8));
            }
        }
        // The pointer stays good while other buffers are bound, as the map does not move its
        // entries when it grows. It ends when the buffer does.
        return &c;
    }

    // Draws from buffer objects with attribute offsets; false when the indices could reach
    // past the vertices (the checked decode path then decides).
    bool draw_buffers(uint32_t type, uint32_t n, uint32_t start_index, uint32_t stride)
    {
        make_current();
        const FvfLayout l = layout_of(fvf_);
        MemVertexBuffer* vb = streams_[0].vb;
        const uint64_t vertices = stride ? vb->Size() / stride : 0;
        GpuCopy* ic = bind_copy(indices_, kElementBuffer, false);
        if (static_cast<uint64_t>(base_vertex_) + ic->max_index >= vertices) {
            bind_buffer_(kElementBuffer, 0);
            return false;
        }
        pixel_program_ = res_.Ready() && res_.pixel_shader != 0;
        apply_common_state();
        if (pixel_program_) pixel_program_ = res_.BeginPixelProgram();
        // An earlier decode may have left this set, which would drop the world matrix from this
        // draw.
        skinned_ = false;
        apply_fixed_pipeline(l.normal >= 0, l.diffuse >= 0);
        // The vertex buffer must be bound before bind_client_arrays, because GL notes the bound
        // buffer when each pointer is given.
        bind_copy(vb, kArrayBuffer, true);
        const uintptr_t base = static_cast<uintptr_t>(base_vertex_) * stride;
        // Position, base vertex and part of the vertex make one offset: base vertex 10, stride 32
        // and a normal at 12 give 332.
        auto at = [&](int off) { return reinterpret_cast<const void*>(base + static_cast<uintptr_t>(off)); };
        ClientArrays a;
        a.stride = static_cast<GLsizei>(stride);
        a.pos_size = 3;
        a.pos = at(0);
        a.normal = l.normal >= 0 ? at(l.normal) : nullptr;
        a.color_size = static_cast<GLint>(kBgra);
        // Colours are read in place through the BGRA order, unlike in decode, which rearranges
        // them.
        a.color = l.diffuse >= 0 ? at(l.diffuse) : nullptr;
        a.tex_count = l.tex_count;
        for (int k = 0; k < l.tex_count; ++k) {
            a.tex_dims[k] = l.tex_dims[k];
            a.tex[k] = at(l.tex[k]);
        }
        bind_client_arrays(a);
        glDrawElements(gl_prim(type), static_cast<GLsizei>(n), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(start_index) * 2));
        bind_buffer_(kArrayBuffer, 0);
        bind_buffer_(kElementBuffer, 0);
        glDisable(GL_SCISSOR_TEST);
        if (pixel_program_) res_.EndPixelProgram();
        pixel_program_ = false;
        return true;
    }

    // The built-in program for blended or tweened vertices: the world blend of up to four
    // bone matrices (or the blend of two streams), then the view and projection of the fixed
    // pipeline and its lighting by directional lights.
    struct BlendKey {
        uint32_t weights = 0;  // blended matrices - 1; 0 when tweening
        bool indexed = false, tween = false, lit = false, normal = false, colour = false;
        bool vc_diffuse = false, vc_ambient = false, normalize = false;
        int lights = 0;
        int tex[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // texture-coordinate set of each stage
        std::string text() const
        {
            // The values before the slash have one digit each, and a stage without coordinates
            // prints as -1, so two different keys cannot give the same text.
            char b[160];
            std::snprintf(b, sizeof b, "%u%d%d%d%d%d%d%d%d%d/%d%d%d%d%d%d%d%d", weights, indexed, tween, lit, normal,
                          colour, vc_diffuse, vc_ambient, normalize, lights, tex[0], tex[1], tex[2], tex[3], tex[4], tex[5],
                          tex[6], tex[7]);
            return b;
        }
    };

    // Writes the program for one key. Its attributes are 0 position, 1 weights, 2 normal, 3 bone
    // indices, 4 colour, 5 and 6 the second stream's position and normal, and from 8 the texture
    // sets. draw_blended must supply them under the same numbers.
    static std::string blend_program_text(const BlendKey& k)
    {
        std::string t = "!!ARBvp1.0\n";
        auto line = [&](const char* f, auto... a) {
            char b[256];
            std::snprintf(b, sizeof b, f, a...);
            t += b;
            t += '\n';
        };
        line("PARAM mvp[4] = { state.matrix.mvp };");
        line("PARAM mvit[4] = { state.matrix.modelview.invtrans };");
        // Three registers per bone: 64 bones fill 0 to 191, and the tween factor follows in 192.
        line("PARAM pal[%d] = { program.env[0..%d] };", kPaletteSize * 3, kPaletteSize * 3 - 1);
        line("PARAM tw = program.env[%d];", kPaletteSize * 3);
        line("TEMP p, n, q, w, acc, nacc, tmp, c, l;");
        line("ADDRESS a;");
        line("MOV p, vertex.attrib[0];");
        line("MOV p.w, 1.0;");
        if (k.normal) line("MOV n, vertex.attrib[2];");
        if (k.tween) {
            // p + (second - p) * factor, as decode does it: factor 0 gives the first stream, 1 the
            // second.
            line("SUB tmp, vertex.attrib[5], p;");
            line("MAD p.xyz, tmp, tw.x, p;");
            if (k.normal) {
                line("SUB tmp, vertex.attrib[6], n;");
                line("MAD n.xyz, tmp, tw.x, n;");
            }
        } else {
            // Weights: the given ones, the last one makes the sum 1.
            line("MOV w, vertex.attrib[1];");
            const char* comp = "xyzw";
            std::string sum = "0.0";
            line("MOV tmp.x, 1.0;");
            // With two given weights the third is 1 - x - y, so a vertex stores one weight fewer
            // than the matrices it uses.
            for (uint32_t i = 0; i < k.weights; ++i) line("SUB tmp.x, tmp.x, w.%c;", comp[i]);
            line("MOV w.%c, tmp.x;", comp[k.weights]);
            line("MOV acc, 0.0;");
            line("MOV nacc, 0.0;");
            for (uint32_t i = 0; i <= k.weights; ++i) {
                if (k.indexed) {
                    // A bone takes three registers, so its index times 3 is the address of its
                    // first row: bone 5 starts at 15. Without indices, matrix 0, 1 and so on are
                    // used in turn.
                    line("MUL tmp.x, vertex.attrib[3].%c, 3.0;", comp[i]);
                } else {
                    line("MOV tmp.x, %d.0;", int(i) * 3);
                }
                line("ARL a.x, tmp.x;");
                line("DP4 q.x, pal[a.x + 0], p;");
                line("DP4 q.y, pal[a.x + 1], p;");
                line("DP4 q.z, pal[a.x + 2], p;");
                line("MAD acc.xyz, q, w.%c, acc;", comp[i]);
                if (k.normal) {
                    // Normals have no position, so the fourth column with the translation is left
                    // out.
                    line("DP3 q.x, pal[a.x + 0], n;");
                    line("DP3 q.y, pal[a.x + 1], n;");
                    line("DP3 q.z, pal[a.x + 2], n;");
                    line("MAD nacc.xyz, q, w.%c, nacc;", comp[i]);
                }
            }
            line("MOV p.xyz, acc;");
            if (k.normal) line("MOV n.xyz, nacc;");
        }
        line("DP4 result.position.x, mvp[0], p;");
        line("DP4 result.position.y, mvp[1], p;");
        line("DP4 result.position.z, mvp[2], p;");
        line("DP4 result.position.w, mvp[3], p;");
        const char* vcol = k.colour ? "vertex.attrib[4]" : "{1.0, 1.0, 1.0, 1.0}";
        if (k.lit) {
            line("TEMP md, ma, e;");
            if (k.vc_diffuse) line("MOV md, %s;", vcol);
            else line("MOV md, state.material.diffuse;");
            if (k.vc_ambient) line("MOV ma, %s;", vcol);
            else line("MOV ma, state.material.ambient;");
            line("MOV c, state.material.emission;");
            line("MAD c, state.lightmodel.ambient, ma, c;");
            if (k.normal) {
                // The inverse transpose keeps normals at right angles to the surface when the view
                // scales unevenly.
                line("DP3 e.x, mvit[0], n;");
                line("DP3 e.y, mvit[1], n;");
                line("DP3 e.z, mvit[2], n;");
                if (k.normalize) {
                    // Divides by the length: the dot product of the vector with itself is the
                    // length squared, and RSQ gives one over its root.
                    line("DP3 tmp.x, e, e;");
                    line("RSQ tmp.x, tmp.x;");
                    line("MUL e.xyz, e, tmp.x;");
                }
            } else {
                line("MOV e, 0.0;");
            }
            for (int i = 0; i < k.lights; ++i) {
                line("MAD c, state.light[%d].ambient, ma, c;", i);
                // The direction to the light, at unit length as the fixed pipeline takes it.
                line("MOV q, state.light[%d].position;", i);
                line("DP3 tmp.x, q, q;");
                line("RSQ tmp.x, tmp.x;");
                line("MUL q.xyz, q, tmp.x;");
                line("DP3 l.x, e, q;");
                // A surface turned away from the light gets nothing instead of a negative amount.
                line("MAX l.x, l.x, 0.0;");
                line("MUL tmp, state.light[%d].diffuse, md;", i);
                line("MAD c, tmp, l.x, c;");
            }
            // Alpha comes from the diffuse colour alone, as in the fixed pipeline; the sums above
            // have spoiled it.
            line("MOV c.w, md.w;");
            line("MIN c, c, 1.0;");
            line("MOV result.color, c;");
        } else {
            line("MOV result.color, %s;", vcol);
        }
        for (int s = 0; s < 8; ++s)
            if (k.tex[s] >= 0) line("MOV result.texcoord[%d], vertex.attrib[%d];", s, 8 + k.tex[s]);
        line("END");
        return t;
    }

    // Builds a program once per key and keeps it for the life of the device.
    GLuint blend_program(const BlendKey& k)
    {
        const std::string key = k.text();
        auto it = blend_programs_.find(key);
        if (it != blend_programs_.end()) return it->second;
        const std::string text = blend_program_text(k);
        GLuint name = 0;
        gen_programs_(1, &name);
        bind_program_(kVertexProgram, name);
        program_string_(kVertexProgram, kProgramAscii, static_cast<GLsizei>(text.size()), text.data());
        GLint err = -1;
        // GL reports the place of a mistake in the text here, and -1 when the program was
        // accepted.
        glGetIntegerv(kProgramErrorPosition, &err);
        if (err != -1) {
            std::fprintf(stderr, "d3d8_gl: blending program refused at %d\n", err);
            delete_programs_(1, &name);
            name = 0;
        }
        // A refusal is stored as 0 too, so the same text is not tried again; draw_blended then
        // returns false each time.
        blend_programs_[key] = name;
        return name;
    }

    // False when the states go beyond what the program does; the decode path then draws.
    bool draw_blended(uint32_t type, uint32_t n, uint32_t start_index, uint32_t stride, MemVertexBuffer* second,
                      bool blend)
    {
        if (!have_programs_ || (res_.Ready() && res_.pixel_shader != 0)) return false;
        const FvfLayout l = layout_of(fvf_);
        BlendKey k;
        // The caller asks for one or the other: the vertex-blend state holds either a number of
        // weights or the tweening value.
        k.tween = !blend;
        if (blend) {
            const uint32_t floats = l.blend_bytes / 4;
            const bool ubyte = (fvf_ & D3DFVF_LASTBETA_UBYTE4) != 0;
            // With byte indices the last of the blend floats holds four bone numbers instead of a
            // weight. XYZB4 with them has 4 floats, so at most 3 weights. The state may ask for
            // fewer than the vertex has, not more.
            k.weights = std::min(rs_[D3DRS_VERTEXBLEND], ubyte ? floats - 1 : floats);
            k.indexed = rs_[D3DRS_INDEXEDVERTEXBLENDENABLE] && ubyte;
        }
        k.normal = l.normal >= 0;
        k.colour = l.diffuse >= 0;
        k.lit = rs_[D3DRS_LIGHTING] != 0;
        // The program writes neither a fog value nor highlights, so such draws are left to the
        // decode path.
        if (rs_[D3DRS_FOGENABLE] || (k.lit && rs_[D3DRS_SPECULARENABLE])) return false;
        if (k.lit) {
            for (const auto& li : lights_) {
                if (!li.enabled) continue;
                // The program handles up to four lights, and directional ones only.
                if (li.light.Type != D3DLIGHT_DIRECTIONAL || k.lights == 4) return false;
                ++k.lights;
            }
            const bool vc = rs_[D3DRS_COLORVERTEX] && k.colour;
            k.vc_diffuse = vc && rs_[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
            k.vc_ambient = vc && rs_[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
            k.normalize = rs_[D3DRS_NORMALIZENORMALS] != 0;
            if (vc && rs_[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1) return false;
        }
        for (int s = 0; s < 8; ++s) {
            // The program copies coordinates through unchanged, so a draw with a texture matrix
            // must go the other way.
            if (ts_[s][D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_DISABLE) return false;
            const int set = static_cast<int>(ts_[s][D3DTSS_TEXCOORDINDEX] & 7);
            if (set < l.tex_count) {
                if (l.tex_dims[set] != 2) return false;
                k.tex[s] = set;
            }
        }
        make_current();
        MemVertexBuffer* vb = streams_[0].vb;
        const uint64_t vertices = stride ? vb->Size() / stride : 0;
        // The index check below measures the first stream. A second one at least as large, with
        // the same stride, is covered by it.
        if (second && second->Size() < vb->Size()) return false;
        GpuCopy* ic = bind_copy(indices_, kElementBuffer, false);
        if (static_cast<uint64_t>(base_vertex_) + ic->max_index >= vertices) {
            bind_buffer_(kElementBuffer, 0);
            return false;
        }
        GpuCopy* vc = bind_copy(vb, kArrayBuffer, true);
        if (k.indexed) {
            // Measured when the contents or the format changed since last time; otherwise the
            // stored maximum is good.
            if (vc->bone_fvf != fvf_) {
                // Bone indices beyond the program's palette go the decode way.
                vc->max_bone = 0;
                const uint8_t* d = vb->Data();
                // The bone bytes lie behind the weights: for XYZB4 at 12 + 3 * 4 = 24.
                const uint32_t at = 12 + (l.blend_bytes / 4 - 1) * 4;
                for (uint64_t i = 0; i < vertices; ++i)
                    for (uint32_t j = 0; j <= k.weights; ++j)
                        vc->max_bone = std::max<uint32_t>(vc->max_bone, d[i * stride + at + j]);
                vc->bone_fvf = fvf_;
            }
            // An index past the palette would read registers that hold no matrix, so the draw is
            // handed back with the buffers unbound.
            if (vc->max_bone >= static_cast<uint32_t>(kPaletteSize)) {
                bind_buffer_(kArrayBuffer, 0);
                bind_buffer_(kElementBuffer, 0);
                return false;
            }
        }
        const GLuint prog = blend_program(k);
        if (!prog) {
            bind_buffer_(kArrayBuffer, 0);
            bind_buffer_(kElementBuffer, 0);
            return false;
        }
        apply_common_state();
        skinned_ = blend;  // the modelview is the view alone: the program places the vertices
        apply_fixed_pipeline(k.normal, k.colour);
        // The conventional arrays may still point at an earlier draw's memory.
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        for (int u = 0; u < 8; ++u) {
            if (client_active_texture_) client_active_texture_(GL_TEXTURE0 + u);
            else if (u > 0) break;
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        if (client_active_texture_) client_active_texture_(GL_TEXTURE0);
        glEnable(kVertexProgram);
        bind_program_(kVertexProgram, prog);
        // An indexed draw may use any bone, so the whole palette is sent. Without indices it is
        // one matrix more than there are weights, and none for tweening.
        const int used = blend ? (k.indexed ? kPaletteSize : static_cast<int>(k.weights) + 1) : 0;
        for (int i = 0; i < used; ++i) {
            const D3DMATRIX& m = world_[i];
            for (int c = 0; c < 3; ++c) {
                // Each register gets a column of the row-vector matrix, so one DP4 gives one
                // coordinate. The translation in x, m[3][0], ends up last in the first register.
                const float row[4] = {m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]};
                env_param_(kVertexProgram, static_cast<GLuint>(i * 3 + c), row);
            }
        }
        const float tw[4] = {as_float(rs_[D3DRS_TWEENFACTOR]), 0, 0, 0};
        env_param_(kVertexProgram, kPaletteSize * 3, tw);
        const uintptr_t base = static_cast<uintptr_t>(base_vertex_) * stride;
        auto at = [&](int off) { return reinterpret_cast<const void*>(base + static_cast<uintptr_t>(off)); };
        const GLsizei st = static_cast<GLsizei>(stride);
        // Remembers what was enabled, both to avoid setting up a shared texture set twice and to
        // switch it all off at the end.
        std::vector<GLuint> on;
        auto attrib = [&](GLuint i, GLint size, GLenum t, GLboolean norm, int off) {
            attrib_pointer_(i, size, t, norm, st, at(off));
            enable_attrib_(i);
            on.push_back(i);
        };
        attrib(0, 3, GL_FLOAT, GL_FALSE, 0);
        if (blend) {
            // An attribute needs at least one component, even if the program uses no stored
            // weight.
            attrib(1, static_cast<GLint>(std::max<uint32_t>(k.weights, 1)), GL_FLOAT, GL_FALSE, 12);
            // Not normalised: the program needs the bone numbers 0 to 255 as they are, not as
            // fractions.
            if (k.indexed) attrib(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, 12 + static_cast<int>(l.blend_bytes) - 4);
        }
        if (k.normal) attrib(2, 3, GL_FLOAT, GL_FALSE, l.normal);
        if (k.colour) attrib(4, static_cast<GLint>(kBgra), GL_UNSIGNED_BYTE, GL_TRUE, l.diffuse);
        for (int s = 0; s < 8; ++s)
            if (k.tex[s] >= 0 && std::find(on.begin(), on.end(), GLuint(8 + k.tex[s])) == on.end())
                attrib(static_cast<GLuint>(8 + k.tex[s]), 2, GL_FLOAT, GL_FALSE, l.tex[k.tex[s]]);
        if (second) {
            // Binding the second stream now does not disturb the attributes above, as each one
            // remembers the buffer that was bound when it was set.
            bind_copy(second, kArrayBuffer, true);
            attrib(5, 3, GL_FLOAT, GL_FALSE, 0);
            if (k.normal) attrib(6, 3, GL_FLOAT, GL_FALSE, l.normal);
        }
        glDrawElements(gl_prim(type), static_cast<GLsizei>(n), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(start_index) * 2));
        // Attributes left on would still be read by later draws, by then from buffers that may
        // have changed or gone.
        for (GLuint i : on) disable_attrib_(i);
        glDisable(kVertexProgram);
        bind_buffer_(kArrayBuffer, 0);
        bind_buffer_(kElementBuffer, 0);
        // The next draw from buffers or memory places its vertices with the world matrix again.
        skinned_ = false;
        return true;
    }

    PfnGenPrograms gen_programs_ = nullptr;
    PfnDeletePrograms delete_programs_ = nullptr;
    PfnBindProgram bind_program_ = nullptr;
    PfnProgramString program_string_ = nullptr;
    PfnEnvParam env_param_ = nullptr;
    PfnAttribPointer attrib_pointer_ = nullptr;
    PfnAttribArray enable_attrib_ = nullptr, disable_attrib_ = nullptr;
    bool have_programs_ = false;
    // By BlendKey::text(); a name of 0 marks a program GL refused.
    std::unordered_map<std::string, GLuint> blend_programs_;

    PfnGenBuffers gen_buffers_ = nullptr;
    PfnDeleteBuffers delete_buffers_ = nullptr;
    PfnBindBuffer bind_buffer_ = nullptr;
    PfnBufferData buffer_data_ = nullptr;
    bool have_buffers_ = false, use_buffers_ = true;
    // Counts buffer uploads over the life of the device; repeated draws from an unchanged buffer
    // leave it alone.
    uint32_t uploads_ = 0;
    // Keyed by the address of the memory buffer. The buffers are not kept alive by it; they sign
    // off through their link.
    std::unordered_map<const void*, GpuCopy> gpu_;

    SDL_Window* win_;
    // Belongs to the device, which deletes it; the window is the caller's and is left standing.
    SDL_GLContext ctx_;
    D3DPRESENT_PARAMETERS pp_;
    D3DCAPS8 caps_;
    PfnActiveTexture active_texture_ = nullptr, client_active_texture_ = nullptr;
    PfnBlendEquation blend_equation_ = nullptr;
    int drawable_h_ = 0;
    bool lost_ = false, in_scene_ = false, cursor_shown_ = true;
    SDL_Cursor* cursor_ = nullptr;
    uint32_t rs_[256];
    uint32_t ts_[8][32];
    D3DVIEWPORT8 vp_{};
    D3DMATRIX view_, proj_, world_[256], tex_transform_[8];
    D3DMATERIAL8 material_{};
    std::vector<Light> lights_;
    IDirect3DBaseTexture8* textures_[8] = {};
    Stream streams_[16];
    MemIndexBuffer* indices_ = nullptr;
    uint32_t base_vertex_ = 0;
    // A vertex format or a program handle; layout() makes sense for a format.
    uint32_t fvf_ = 0;
    // The layout of fvf_, worked out again when it changes.
    const FvfLayout& layout() const
    {
        // The draw that ends a batch swaps fvf_, so the cache is tested at each use instead of
        // being refreshed in SetVertexShader.
        if (layout_fvf_ != fvf_) layout_ = layout_of(fvf_), layout_fvf_ = fvf_;
        return layout_;
    }
    mutable FvfLayout layout_ = layout_of(0);
    mutable uint32_t layout_fvf_ = 0;
    GlResources res_;
    // flip_ means the image is drawn upside down, which turns around y, winding and scissor boxes.
    // skinned_ means the vertices of the current draw were blended with their world matrices.
    bool pixel_program_ = false, flip_ = false, skinned_ = false;
    // Projection and model-view are identity since the last pre-transformed draw: loading them
    // again would make GL revalidate its vertex stage.
    bool identity_matrices_ = false;
    bool opaque_draw_ = false;  // the draw's blend leaves its source as it is
    IDirect3DSurface8* rt_ = nullptr;  // null: the back buffer
    IDirect3DSurface8* ds_ = nullptr;
    DepthSurface *bb_ = nullptr, *auto_ds_ = nullptr;
    uint32_t target_w_ = 0, target_h_ = 0;
    Decoded up_;  // the vertices of the last call, kept for their storage
    std::vector<uint32_t> list_order_;
    std::vector<Batch*> open_;                    // oldest first; owned
    std::vector<std::unique_ptr<Batch>> spare_;  // emptied, for reuse

#include "platform/d3d8_gl_dev_res.inc"
};

// A fixed list, not asked from GL. Several limits mirror this code: 16 streams, 8 stages, 8
// lights, and bone indices to 255 for the 256 world matrices.
D3DCAPS8 gl_caps(uint32_t adapter, uint32_t type)
{
    D3DCAPS8 c{};
    c.DeviceType = type;
    c.AdapterOrdinal = adapter;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | 1;
    c.TextureCaps = D3DPTEXTURECAPS_CUBEMAP;
    c.MaxTextureWidth = c.MaxTextureHeight = 4096;
    c.MaxTextureRepeat = 8192;
    c.MaxTextureAspectRatio = 4096;
    c.MaxAnisotropy = 16;
    c.MaxVertexW = 1e10f;
    c.GuardBandLeft = c.GuardBandTop = -8192.0f;
    c.GuardBandRight = c.GuardBandBottom = 8192.0f;
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 8;
    c.MaxActiveLights = 8;
    c.MaxUserClipPlanes = 6;
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 255;
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 0xffffff;
    c.MaxVertexIndex = 0xffffff;
    c.MaxStreams = 16;
    c.MaxStreamStride = 255;
    c.VertexShaderVersion = d3d_vs_version(1, 1);
    c.MaxVertexShaderConst = 96;
    c.PixelShaderVersion = d3d_ps_version(1, 1);
    c.MaxPixelShaderValue = 1.0f;
    return c;
}

// Stands for one adapter, SDL's display 0. If SDL's video part cannot start, ok_ stays false: no
// adapter is reported and the queries for its name and modes fail.
class GlDirect3D final : public IDirect3D8 {
public:
    GlDirect3D() { ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

    uint32_t GetAdapterCount() override { return ok_ ? 1 : 0; }

    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER8* id) override
    {
        if (adapter != 0 || !id || !ok_) return D3DERR_INVALIDCALL;
        *id = D3DADAPTER_IDENTIFIER8{};
        const char* drv = SDL_GetCurrentVideoDriver();
        std::snprintf(id->Description, sizeof id->Description, "OpenGL (%s)", drv ? drv : "SDL");
        std::snprintf(id->Driver, sizeof id->Driver, "SDL2 OpenGL");
        SDL_version v;
        SDL_GetVersion(&v);
        // The driver version is made up from SDL's own number, two 16-bit parts to a word.
        id->DriverVersionHighPart = 2u << 16 | v.major;
        id->DriverVersionLowPart = static_cast<uint32_t>(v.minor) << 16 | v.patch;
        return D3D_OK;
    }

    uint32_t GetAdapterModeCount(uint32_t adapter) override
    {
        if (adapter != 0 || !ok_) return 0;
        int n = SDL_GetNumDisplayModes(0);
        return n > 0 ? static_cast<uint32_t>(n) : 0;
    }

    HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) override
    {
        SDL_DisplayMode m;
        // SDL itself checks the mode number, so one past the end makes this call fail, which ends
        // a caller's enumeration.
        if (adapter != 0 || !out || !ok_ || SDL_GetDisplayMode(0, static_cast<int>(mode), &m) != 0)
            return D3DERR_INVALIDCALL;
        *out = to_mode(m);
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) override
    {
        SDL_DisplayMode m;
        if (adapter != 0 || !mode || !ok_ || SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DERR_INVALIDCALL;
        *mode = to_mode(m);
        return D3D_OK;
    }

    HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t type, D3DFORMAT, uint32_t, uint32_t,
                              D3DFORMAT check) override
    {
        // The answer depends on the checked format alone; display format, usage and resource type
        // are ignored.
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        switch (check) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_D16:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_DXT1:
        case D3DFMT_DXT3:
        case D3DFMT_DXT5: return D3D_OK;
        default: return D3DERR_NOTAVAILABLE;
        }
    }

    HRESULT CheckDepthStencilMatch(uint32_t adapter, uint32_t type, D3DFORMAT, D3DFORMAT, D3DFORMAT depth) override
    {
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        return depth == D3DFMT_D16 || depth == D3DFMT_D24S8 || depth == D3DFMT_D24X8 ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(uint32_t adapter, uint32_t type, D3DCAPS8* caps) override
    {
        if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
        *caps = gl_caps(adapter, type);
        return D3D_OK;
    }

    HRESULT CreateDevice(uint32_t adapter, uint32_t type, HWND focus, uint32_t, D3DPRESENT_PARAMETERS* pp,
                         IDirect3DDevice8** out) override
    {
        if (!out) return D3DERR_INVALIDCALL;
        *out = nullptr;
        // Only the hardware device exists; there is no reference rasteriser.
        if (adapter != 0 || !pp || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        if (pp->BackBufferWidth == 0 || pp->BackBufferHeight == 0) return D3DERR_INVALIDCALL;
        // The device window is preferred, and the focus window is used when none is given.
        SDL_Window* win = win_sdl_window(pp->hDeviceWindow ? pp->hDeviceWindow : focus);
        // A GL context can be made only for a window created with OpenGL support, and that cannot
        // be added here.
        if (!win || !(SDL_GetWindowFlags(win) & SDL_WINDOW_OPENGL)) return D3DERR_INVALIDCALL;
        SDL_GLContext ctx = SDL_GL_CreateContext(win);
        if (!ctx) return D3DERR_NOTAVAILABLE;
        // Must come before the device is built, because its constructor looks up GL functions.
        // From then on the device owns the context.
        SDL_GL_MakeCurrent(win, ctx);
        *out = new GlDevice(win, ctx, *pp, gl_caps(adapter, type));
        return D3D_OK;
    }

private:
    ~GlDirect3D() override
    {
        // Balances the constructor's call; SDL counts these, so other users of the video part are
        // not cut off.
        if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static D3DDISPLAYMODE to_mode(const SDL_DisplayMode& m)
    {
        // Display depths are reduced to two formats: up to 16 bits is reported as R5G6B5, anything
        // deeper as X8R8G8B8.
        D3DFORMAT f = SDL_BITSPERPIXEL(m.format) <= 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
        return D3DDISPLAYMODE{static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h),
                              static_cast<uint32_t>(m.refresh_rate), f};
    }

    bool ok_ = false;
};

}  // namespace

// Returns null when the caller was built for a different version of the interface. Otherwise the
// object is new on each call and belongs to the caller.
IDirect3D8* d3d8_gl_create(uint32_t sdk_version)
{
    if (sdk_version != D3D_SDK_VERSION) return nullptr;
    return new GlDirect3D();
}

void d3d8_gl_set_lost(IDirect3DDevice8* device, bool lost)
{
    // A null device or one of another class is passed over without effect; the two functions that
    // return a value answer 0 uploads or D3DERR_INVALIDCALL.
    if (auto* d = dynamic_cast<GlDevice*>(device)) d->set_lost(lost);
}

void d3d8_gl_set_buffer_objects(IDirect3DDevice8* device, bool on)
{
    if (auto* d = dynamic_cast<GlDevice*>(device)) d->set_buffer_objects(on);
}

uint32_t d3d8_gl_buffer_uploads(IDirect3DDevice8* device)
{
    auto* d = dynamic_cast<GlDevice*>(device);
    return d ? d->uploads() : 0;
}

HRESULT d3d8_gl_read_back(IDirect3DDevice8* device, int x, int y, int w, int h, uint32_t* argb)
{
    auto* d = dynamic_cast<GlDevice*>(device);
    return d ? d->read_back(x, y, w, h, argb) : D3DERR_INVALIDCALL;
}
