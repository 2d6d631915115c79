/*
 * Turns Direct3D 8 textures, render targets, shader programs and texture stage state into OpenGL
 * objects and state. A GL object is made when its resource is first used and hangs on that
 * resource as its backend, so later draws find it there. Init has to run first, with the context
 * current, because it fills the table of entry points the other methods call through. For a draw,
 * BindStages uploads changed textures through TextureName and sets up the units, while SetTarget
 * redirects drawing into a texture and SyncMemory copies such a texture back to memory. Shader
 * constants wait in arrays until a Begin call sends them, and a Begin that returns true needs its
 * matching End.
 */
#include "platform/d3d8_gl_res.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>
#include <vector>

#include "platform/d3dx_image.h"
#include "platform/d3dx_shader.h"

namespace {

// Entry points looked up at run time. A pointer stays null when the lookup finds nothing, so
// optional ones are tested where they are used.
struct Gl {
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLCOMPRESSEDTEXIMAGE2DPROC CompressedTexImage2D = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENPROGRAMSARBPROC GenPrograms = nullptr;
    PFNGLDELETEPROGRAMSARBPROC DeletePrograms = nullptr;
    PFNGLBINDPROGRAMARBPROC BindProgram = nullptr;
    PFNGLPROGRAMSTRINGARBPROC ProgramString = nullptr;
    PFNGLPROGRAMENVPARAMETER4FVARBPROC ProgramEnvParameter4fv = nullptr;
    PFNGLVERTEXATTRIBPOINTERARBPROC VertexAttribPointer = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYARBPROC EnableVertexAttribArray = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYARBPROC DisableVertexAttribArray = nullptr;
};
// One table for the whole file: the backend destructors need it too, and they have no GlResources
// to ask.
Gl gl;

// The template lets each pointer keep its own signature while the lookup returns an untyped
// address.
template <class T>
void load(T& fn, const char* name)
{
    fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

// GL names a resource holds; deleted with the resource.
// Names belong to the context that made them: one that outlives it has nothing to delete.
struct GlObject : BackendObject {
    GLuint name = 0;
    // Taken at construction, so the object must be created while the context that will own its
    // name is current.
    SDL_GLContext ctx = SDL_GL_GetCurrentContext();
    bool deletable() const { return name && ctx && SDL_GL_GetCurrentContext() == ctx; }
};

struct GlTextureObject final : GlObject {
    bool opaque = false;  // every texel GL holds has alpha 1
    // Sampler state last set on this texture. GL keeps filters and wrapping in the texture object,
    // so the record lives and dies with the name.
    GlSamplerParams params;
    ~GlTextureObject() override
    {
        if (deletable()) glDeleteTextures(1, &name);
    }
};

// Owns the renderbuffer that SetTarget makes for a depth surface.
struct GlDepthObject final : GlObject {
    ~GlDepthObject() override
    {
        if (deletable() && gl.DeleteRenderbuffers) gl.DeleteRenderbuffers(1, &name);
    }
};

// Owns a vertex or fragment program. A name of 0 here records a program GL rejected.
struct GlProgramObject final : GlObject {
    ~GlProgramObject() override
    {
        if (deletable() && gl.DeletePrograms) gl.DeletePrograms(1, &name);
    }
};

// How one Direct3D format is handed to GL. Compressed formats leave format and type at 0, since
// the compressed upload takes neither.
struct Upload {
    GLenum internal, format, type;
    bool compressed;
};

// Direct3D packs a pixel into one integer with blue in the low bits. GL_BGRA with a _REV type
// reads that same order, so texels need no conversion: 0x80FF0000 is red with alpha 0x80. An
// unknown format returns false and leaves *u untouched.
bool upload_format(D3DFORMAT f, Upload* u)
{
    switch (f) {
    case D3DFMT_A8R8G8B8: *u = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false}; return true;
    // The internal format has no alpha, so GL samples alpha as 1 whatever the unused top byte
    // holds.
    case D3DFMT_X8R8G8B8: *u = {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false}; return true;
    case D3DFMT_R5G6B5: *u = {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false}; return true;
    case D3DFMT_X1R5G5B5: *u = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false}; return true;
    case D3DFMT_A1R5G5B5: *u = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false}; return true;
    case D3DFMT_A4R4G4B4: *u = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false}; return true;
    case D3DFMT_A8: *u = {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, false}; return true;
    case D3DFMT_L8: *u = {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false}; return true;
    case D3DFMT_DXT1: *u = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true}; return true;
    // DXT2 and DXT3 share one block layout and differ only in whether colour is premultiplied, so
    // both use the same GL format. DXT4 and DXT5 pair up the same way.
    case D3DFMT_DXT2:
    case D3DFMT_DXT3: *u = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true}; return true;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: *u = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true}; return true;
    default: return false;
    }
}

// Whether every texel of every level (or of this rectangle of level 0) has alpha 1, as GL
// samples it.
bool opaque_texels(MemTexture* tex, const RECT* part)
{
    // The first four formats are uploaded without an alpha channel, so their texels need no scan.
    // Formats that carry alpha but are not scanned answer false, which means "not known to be
    // opaque".
    switch (tex->Format()) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_L8: return true;
    case D3DFMT_A8R8G8B8: break;
    default: return false;
    }
    if (part) {
        const auto& bits = tex->Bits(0);
        for (int32_t y = part->top; y < part->bottom; ++y) {
            // Alpha is the fourth byte of a texel in memory: for x = 2 the byte tested is 2 * 4 +
            // 3 = 11.
            const uint8_t* row = bits.data() + size_t(y) * tex->Pitch(0);
            for (int32_t x = part->left; x < part->right; ++x)
                if (row[size_t(x) * 4 + 3] != 0xFF) return false;
        }
        return true;
    }
    for (uint32_t l = 0; l < tex->GetLevelCount(); ++l) {
        const auto& bits = tex->Bits(l);
        for (size_t i = 3; i < bits.size(); i += 4)
            if (bits[i] != 0xFF) return false;
    }
    return true;
}

// Direct3D sets the filters within and between levels separately, GL in one value. Linear min with
// point mip, for example, becomes GL_LINEAR_MIPMAP_NEAREST.
GLint gl_filter(uint32_t min, uint32_t mip)
{
    // Anisotropic filtering ranks above linear and so counts as linear here.
    bool lin = min >= D3DTEXF_LINEAR;
    if (mip == D3DTEXF_NONE) return lin ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT) return lin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// Codes without a case of their own, plain wrapping among them, become GL_REPEAT.
GLint gl_address(uint32_t a)
{
    switch (a) {
    case 2: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case 4: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// One argument of a stage operation as a combiner source and operand.
void combiner_arg(uint32_t arg, bool alpha, GLenum* src, GLenum* operand, int stage)
{
    // The low four bits choose the source, and the flags above them modify it.
    switch (arg & 0xF) {
    case D3DTA_DIFFUSE: *src = GL_PRIMARY_COLOR; break;
    case D3DTA_TEXTURE: *src = GL_TEXTURE; break;
    case 3: *src = GL_CONSTANT; break;  // texture factor
    // The current value at stage 0 is the diffuse colour, as no earlier stage has produced one.
    default: *src = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS; break;
    }
    // 0x10 inverts the argument and 0x20 spreads its alpha over the colour. The alpha half accepts
    // alpha operands only, so it takes that path regardless. Argument 0x12 gives the texture with
    // GL_ONE_MINUS_SRC_COLOR in the colour half and GL_ONE_MINUS_SRC_ALPHA in the alpha half.
    bool comp = arg & 0x10, rep = (arg & 0x20) || alpha;
    *operand = rep ? (comp ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA) : (comp ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR);
}

// Sets one half (colour or alpha) of a stage's combiner; false when the stage is disabled.
void set_combiner(int stage, bool alpha, uint32_t op, uint32_t a1, uint32_t a2)
{
    // The settings go to whichever texture unit is active, so the caller selects the unit first.
    const GLenum mode_p = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB,
                 src2 = alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB;
    const GLenum op0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, op1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB,
                 op2 = alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB;
    const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    GLenum s1, o1, s2, o2;
    combiner_arg(a1, alpha, &s1, &o1, stage);
    combiner_arg(a2, alpha, &s2, &o2, stage);
    GLenum mode = GL_MODULATE;
    float sc = 1.0f;
    // The third source matters only to GL_INTERPOLATE, which computes s1 * w + s2 * (1 - w).
    // Direct3D blends weight by an alpha, hence the alpha operand even in the colour half.
    GLenum s3 = GL_PRIMARY_COLOR, o3 = GL_SRC_ALPHA;
    switch (op) {
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    // GL_REPLACE reads only the first source, so the second argument moves into that slot.
    case D3DTOP_SELECTARG2: mode = GL_REPLACE, s1 = s2, o1 = o2; break;
    case 5: sc = 2.0f; break;  // modulate 2x
    case 6: sc = 4.0f; break;  // modulate 4x
    case 7: mode = GL_ADD; break;
    case 8: mode = GL_ADD_SIGNED; break;
    // GL_ADD_SIGNED is a + b - 0.5, and the scale then doubles the result: 0.5 and 0.75 give 0.75,
    // doubled to 1.5 and clamped to 1.
    case 9: mode = GL_ADD_SIGNED, sc = 2.0f; break;
    case 10: mode = GL_SUBTRACT; break;
    case 12: mode = GL_INTERPOLATE, s3 = GL_PRIMARY_COLOR; break;  // blend by diffuse alpha
    case 13: mode = GL_INTERPOLATE, s3 = GL_TEXTURE; break;        // blend by texture alpha
    case 14: mode = GL_INTERPOLATE, s3 = GL_CONSTANT; break;       // blend by factor alpha
    case 16: mode = GL_INTERPOLATE, s3 = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS; break;
    default: break;  // modulate
    }
    glTexEnvi(GL_TEXTURE_ENV, mode_p, GLint(mode));
    glTexEnvi(GL_TEXTURE_ENV, src0, GLint(s1));
    glTexEnvi(GL_TEXTURE_ENV, op0, GLint(o1));
    glTexEnvi(GL_TEXTURE_ENV, src1, GLint(s2));
    glTexEnvi(GL_TEXTURE_ENV, op1, GLint(o2));
    glTexEnvi(GL_TEXTURE_ENV, src2, GLint(s3));
    glTexEnvi(GL_TEXTURE_ENV, op2, GLint(o3));
    // Written even when it is 1, because the unit remembers the scale of an earlier draw and would
    // go on doubling.
    glTexEnvf(GL_TEXTURE_ENV, scale, sc);
}

}  // namespace

// Needs a current context, both for the lookups and for the white texture made at the end.
void GlResources::Init()
{
    load(gl.ActiveTexture, "glActiveTexture");
    load(gl.CompressedTexImage2D, "glCompressedTexImage2D");
    load(gl.GenFramebuffers, "glGenFramebuffers");
    load(gl.DeleteFramebuffers, "glDeleteFramebuffers");
    load(gl.BindFramebuffer, "glBindFramebuffer");
    load(gl.FramebufferTexture2D, "glFramebufferTexture2D");
    load(gl.GenRenderbuffers, "glGenRenderbuffers");
    load(gl.DeleteRenderbuffers, "glDeleteRenderbuffers");
    load(gl.BindRenderbuffer, "glBindRenderbuffer");
    load(gl.RenderbufferStorage, "glRenderbufferStorage");
    load(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    load(gl.CheckFramebufferStatus, "glCheckFramebufferStatus");
    load(gl.GenPrograms, "glGenProgramsARB");
    load(gl.DeletePrograms, "glDeleteProgramsARB");
    load(gl.BindProgram, "glBindProgramARB");
    load(gl.ProgramString, "glProgramStringARB");
    load(gl.ProgramEnvParameter4fv, "glProgramEnvParameter4fvARB");
    load(gl.VertexAttribPointer, "glVertexAttribPointerARB");
    load(gl.EnableVertexAttribArray, "glEnableVertexAttribArrayARB");
    load(gl.DisableVertexAttribArray, "glDisableVertexAttribArrayARB");
    // SetTarget and the Begin calls test this flag. Without it drawing can only go to the window,
    // and no shader program starts.
    ready_ = gl.ActiveTexture && gl.GenFramebuffers && gl.BindFramebuffer && gl.GenPrograms && gl.VertexAttribPointer;
    // Stands in on stages that are on but have no texture: modulating with white leaves the other
    // argument unchanged.
    glGenTextures(1, &white_);
    // The record starts over with the new name. Values kept from an earlier texture would make
    // BindStages skip settings this one never received.
    white_params_ = GlSamplerParams{};
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint32_t px = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The context that Init used must still be current. Names are zeroed, so a second call deletes
// nothing. Objects held by textures, depth surfaces and programs are left to their own
// destructors.
void GlResources::Shutdown()
{
    if (fbo_ && gl.DeleteFramebuffers) gl.DeleteFramebuffers(1, &fbo_);
    if (white_) glDeleteTextures(1, &white_);
    fbo_ = white_ = 0;
}

// Returns the GL name, first creating the texture and uploading its texels if needed. An upload
// leaves the texture bound on the active unit, so callers that depend on a binding must set it
// afterwards.
uint32_t GlResources::TextureName(MemTexture* tex)
{
    auto* obj = static_cast<GlTextureObject*>(tex->backend.get());
    if (obj && obj->ctx != SDL_GL_GetCurrentContext()) obj = nullptr;  // made for another device
    const bool fresh = !obj;
    if (!obj) {
        // Replacing the backend destroys one from another context, whose destructor then leaves
        // the name alone because its context is not current.
        tex->backend = std::make_unique<GlTextureObject>();
        obj = static_cast<GlTextureObject*>(tex->backend.get());
        glGenTextures(1, &obj->name);
        tex->dirty = true;
        // A new name has no storage yet, and a partial upload can only write into existing
        // storage, so the first upload must be complete.
        tex->dirty_part = false;
        if (tex->Usage() & D3DUSAGE_RENDERTARGET) tex->sync_memory = &GlResources::SyncMemory;
    }
    // With upload_textures off, GL keeps its older texels. A fresh texture is still uploaded, as
    // it would otherwise have no image at all.
    if (!tex->dirty || (!upload_textures && !fresh)) return obj->name;
    Upload u;
    if (!upload_format(tex->Format(), &u)) u = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
    glBindTexture(GL_TEXTURE_2D, obj->name);
    // Rows are packed without padding. At GL's default alignment of 4, an 8-bit texture 5 texels
    // wide would be read in steps of 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (tex->dirty_part && !u.compressed) {
        // Only the changed rectangle goes to GL, read out of the whole rows in memory.
        const RECT r = tex->dirty_rect;
        const size_t bpp = dximg::BytesPerPixel(tex->Format());
        // Row length counts texels, not bytes: a pitch of 1024 at 4 bytes per texel gives 256. A
        // rectangle at left 8, top 2 then starts at byte 2 * 1024 + 8 * 4 = 2080.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(tex->Pitch(0) / bpp));
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, u.format, u.type,
                        tex->Bits(0).data() + size_t(r.top) * tex->Pitch(0) + size_t(r.left) * bpp);
        // The setting is global to the context, and later uploads would step through their rows
        // with the wrong length.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // A partial upload can only clear the flag. Opaque texels inside the rectangle prove
        // nothing about those outside, so only a full upload can set it again.
        obj->opaque = obj->opaque && opaque_texels(tex, &r);
        tex->dirty = tex->dirty_part = false;
        tex->memory_stale = false;
        return obj->name;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    uint32_t levels = tex->GetLevelCount();
    // Without this limit GL expects levels down to 1x1 and treats a shorter chain as incomplete
    // when mipmapping. Three levels give a maximum of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    for (uint32_t l = 0; l < levels; ++l) {
        const auto& bits = tex->Bits(l);
        if (u.compressed && gl.CompressedTexImage2D)
            gl.CompressedTexImage2D(GL_TEXTURE_2D, GLint(l), u.internal, GLsizei(tex->Width(l)), GLsizei(tex->Height(l)), 0,
                                    GLsizei(bits.size()), bits.data());
        else
            glTexImage2D(GL_TEXTURE_2D, GLint(l), GLint(u.internal), GLsizei(tex->Width(l)), GLsizei(tex->Height(l)), 0,
                         u.format, u.type, bits.data());
    }
    obj->opaque = opaque_texels(tex, nullptr);
    tex->dirty = tex->dirty_part = false;
    tex->memory_stale = false;
    return obj->name;
}

// False also covers a null texture, one never uploaded in this context and one with changes
// pending, so only true is a firm answer.
bool GlResources::Opaque(IDirect3DBaseTexture8* tex)
{
    auto* mt = dynamic_cast<MemTexture*>(tex);
    auto* obj = mt ? static_cast<GlTextureObject*>(mt->backend.get()) : nullptr;
    return obj && !mt->dirty && obj->ctx == SDL_GL_GetCurrentContext() && obj->opaque;
}

// Calls TextureName just for its upload and drops the name. Null slots are skipped.
void GlResources::UploadChanged(IDirect3DBaseTexture8* const tex[8])
{
    for (int i = 0; i < 8; ++i)
        if (auto* mt = tex[i] ? dynamic_cast<MemTexture*>(tex[i]) : nullptr) TextureName(mt);
}

// Reads level 0 back with the same format and type used for uploading, so the bytes land in the
// texture's own layout. On an early return memory_stale keeps its value.
void GlResources::SyncMemory(MemTexture* tex)
{
    auto* obj = static_cast<GlTextureObject*>(tex->backend.get());
    if (!obj || !SDL_GL_GetCurrentContext()) return;
    Upload u;
    if (!upload_format(tex->Format(), &u) || u.compressed) return;
    glBindTexture(GL_TEXTURE_2D, obj->name);
    // Rows must be written packed. With the default alignment, a 16-bit row of 3 texels would take
    // 8 bytes instead of 6 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, u.format, u.type, tex->Bits(0).data());
    glBindTexture(GL_TEXTURE_2D, 0);
    tex->memory_stale = false;
}

// Prepares all eight units for a draw. A pixel program needs only textures and sampler state, so
// combiners and texture matrices are set for fixed-function draws alone.
void GlResources::BindStages(IDirect3DBaseTexture8* const tex[8], const uint32_t ts[8][32], const D3DMATRIX tt[8],
                             uint32_t tfactor, bool pixel_program)
{
    // Units keep their enable and texture matrix from the last draw: GL revalidates its
    // fixed-function programs after every change, even a change back.
    bool chain = true;
    for (int i = 0; i < 8; ++i) {
        gl.ActiveTexture(GL_TEXTURE0 + i);
        // The fixed-function chain ends at the first disabled colour operation: with modulate,
        // disable, modulate only unit 0 is on. Under a pixel program each unit depends on its own
        // texture alone.
        bool on = pixel_program ? tex[i] != nullptr : chain && ts[i][D3DTSS_COLOROP] != D3DTOP_DISABLE;
        const bool transform = on && !pixel_program && ts[i][D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_COUNT2;
        // A matrix left by an earlier draw would still move this unit's coordinates. The flag
        // avoids loading identity again on every draw.
        if (!transform && !unit_identity_[i]) {
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            unit_identity_[i] = true;
        }
        if (on != unit_on_[i]) {
            if (on) glEnable(GL_TEXTURE_2D);
            else glDisable(GL_TEXTURE_2D);
            unit_on_[i] = on;
        }
        if (!on) {
            chain = false;
            continue;
        }
        auto* mt = tex[i] ? dynamic_cast<MemTexture*>(tex[i]) : nullptr;
        GLuint name = mt ? TextureName(mt) : white_;
        glBindTexture(GL_TEXTURE_2D, name);
        uint32_t levels = mt ? mt->GetLevelCount() : 1;
        // A single level leaves nothing to choose between, so the stage's mip filter is ignored.
        uint32_t mip = levels > 1 ? ts[i][D3DTSS_MIPFILTER] : D3DTEXF_NONE;
        // Taken after TextureName, which may have replaced the backend and started a new record.
        GlSamplerParams& held = mt ? static_cast<GlTextureObject*>(mt->backend.get())->params : white_params_;
        // Calls GL only when the value differs from what the bound texture already holds, then
        // updates the record.
        auto param = [](int32_t& kept, GLenum p, GLint v) {
            if (kept == v) return;
            glTexParameteri(GL_TEXTURE_2D, p, v);
            kept = v;
        };
        param(held.min_filter, GL_TEXTURE_MIN_FILTER, gl_filter(ts[i][D3DTSS_MINFILTER], mip));
        param(held.mag_filter, GL_TEXTURE_MAG_FILTER, ts[i][D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        param(held.wrap_s, GL_TEXTURE_WRAP_S, gl_address(ts[i][D3DTSS_ADDRESSU]));
        param(held.wrap_t, GL_TEXTURE_WRAP_T, gl_address(ts[i][D3DTSS_ADDRESSV]));
        const uint32_t bc = ts[i][D3DTSS_BORDERCOLOR];
        if (held.border != int64_t(bc)) {
            // Direct3D stores ARGB and GL wants RGBA floats: 0x80FF0000 becomes 1, 0, 0 and 128 /
            // 255, about 0.5.
            const float border[4] = {float((bc >> 16) & 255) / 255, float((bc >> 8) & 255) / 255,
                                     float(bc & 255) / 255, float(bc >> 24) / 255};
            glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
            held.border = bc;
        }
        if (pixel_program) continue;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        float f[4] = {float((tfactor >> 16) & 255) / 255, float((tfactor >> 8) & 255) / 255, float(tfactor & 255) / 255,
                      float(tfactor >> 24) / 255};
        // This is the GL_CONSTANT that texture factor arguments read. GL keeps one per unit, so
        // each unit in use gets the same colour.
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, f);
        set_combiner(i, false, ts[i][D3DTSS_COLOROP], ts[i][D3DTSS_COLORARG1], ts[i][D3DTSS_COLORARG2]);
        uint32_t aop = ts[i][D3DTSS_ALPHAOP];
        // Direct3D passes alpha through when only the alpha operation is off. The GL combiner
        // cannot switch off one half, so the current alpha is copied instead.
        if (aop == D3DTOP_DISABLE) aop = D3DTOP_SELECTARG1, set_combiner(i, true, aop, D3DTA_CURRENT, D3DTA_CURRENT);
        else set_combiner(i, true, aop, ts[i][D3DTSS_ALPHAARG1], ts[i][D3DTSS_ALPHAARG2]);
        if (ts[i][D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_COUNT2) {
            // Direct3D extends 2D coordinates with 1 in the third place: its third row translates.
            D3DMATRIX m = tt[i];
            for (int c = 0; c < 4; ++c) {
                // Row 2 moves to row 3, which GL multiplies by the implied fourth coordinate 1. If
                // row 2 starts with 0.25, every s shifts by 0.25. The new row 2 leaves the third
                // coordinate alone.
                m.m[3][c] = tt[i].m[2][c];
                m.m[2][c] = c == 2 ? 1.0f : 0.0f;
            }
            glMatrixMode(GL_TEXTURE);
            // Direct3D's row-vector matrix has the memory layout GL expects for column vectors, so
            // nothing is transposed.
            glLoadMatrixf(&m.m[0][0]);
            unit_identity_[i] = false;
        }
    }
    // Code that follows can count on unit 0 and the modelview matrix being selected.
    gl.ActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_MODELVIEW);
}

// A null colour surface selects the window. Otherwise the texture level is attached to one
// framebuffer shared by all targets. On failure the window's framebuffer is bound, not a
// half-built target.
bool GlResources::SetTarget(TextureSurface* colour, DepthSurface* depth, bool back_buffer_depth)
{
    if (!ready_) return colour == nullptr;
    if (!colour) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        fbo_bound_ = false;
        (void)back_buffer_depth;
        return true;
    }
    MemTexture* tex = colour->Owner();
    // Called before attaching so that the texture has storage; an attachment without an image
    // would be incomplete.
    GLuint name = TextureName(tex);
    if (!fbo_) gl.GenFramebuffers(1, &fbo_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, GLint(colour->Level()));
    // Attaching 0 detaches. The framebuffer is shared, so a target without depth would otherwise
    // inherit the depth buffer of the one before.
    GLuint rb = 0;
    if (depth) {
        auto* obj = static_cast<GlDepthObject*>(depth->backend.get());
        if (!obj) {
            depth->backend = std::make_unique<GlDepthObject>();
            obj = static_cast<GlDepthObject*>(depth->backend.get());
            gl.GenRenderbuffers(1, &obj->name);
            gl.BindRenderbuffer(GL_RENDERBUFFER, obj->name);
            gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(depth->width), GLsizei(depth->height));
            gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
        }
        rb = obj->name;
    }
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        fbo_bound_ = false;
        return false;
    }
    // Drawing will now change GL's copy, so the texels in memory no longer count as current until
    // SyncMemory or an upload clears the flag.
    tex->memory_stale = true;
    fbo_bound_ = true;
    return true;
}

// Compiles on first use and returns 0 for a program GL rejected. The backend stays in place even
// then, so a bad program is compiled and logged once, not on every draw.
uint32_t GlResources::ProgramName(ShaderProgram* p)
{
    auto* obj = static_cast<GlProgramObject*>(p->backend.get());
    if (obj) return obj->name;
    p->backend = std::make_unique<GlProgramObject>();
    obj = static_cast<GlProgramObject*>(p->backend.get());
    GLenum target = p->vertex ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB;
    gl.GenPrograms(1, &obj->name);
    gl.BindProgram(target, obj->name);
    gl.ProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(p->arb.size()), p->arb.data());
    // GL reports -1 when it accepted the program text, and otherwise the position of the error.
    GLint err = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &err);
    if (err != -1) {
        SDL_Log("program error at %d: %s", err, glGetString(GL_PROGRAM_ERROR_STRING_ARB));
        gl.DeletePrograms(1, &obj->name);
        obj->name = 0;
    }
    return obj->name;
}

// Each register is four floats, 16 bytes. Registers past 95 are dropped: reg 94 with count 4
// stores only 94 and 95. GL sees the values at the next BeginVertexProgram.
void GlResources::SetVertexConstants(uint32_t reg, const float* data, uint32_t count)
{
    for (uint32_t i = 0; i < count && reg + i < 96; ++i) memcpy(vs_const_[reg + i], data + i * 4, 16);
}

// Works like the vertex constants but with 8 registers, sent by BeginPixelProgram.
void GlResources::SetPixelConstants(uint32_t reg, const float* data, uint32_t count)
{
    for (uint32_t i = 0; i < count && reg + i < 8; ++i) memcpy(ps_const_[reg + i], data + i * 4, 16);
}

// On false the vertex program mode has not been enabled and no End call is due. GL keeps only
// addresses of the vertex data, so it must stay valid until the draw is done.
bool GlResources::BeginVertexProgram(uint32_t handle, const uint8_t* data, uint32_t stride, const float fix[4],
                                     const float offset[4])
{
    ShaderProgram* p = shaders.Find(handle);
    if (!ready_ || !p || !p->vertex) return false;
    GLuint name = ProgramName(p);
    if (!name) return false;
    glEnable(GL_VERTEX_PROGRAM_ARB);
    gl.BindProgram(GL_VERTEX_PROGRAM_ARB, name);
    // Environment parameters are shared by all programs of a target, so one upload serves
    // whichever program is bound.
    for (uint32_t i = 0; i < 96; ++i) gl.ProgramEnvParameter4fv(GL_VERTEX_PROGRAM_ARB, i, vs_const_[i]);
    gl.ProgramEnvParameter4fv(GL_VERTEX_PROGRAM_ARB, dxshader::kEnvPosScale, fix);
    gl.ProgramEnvParameter4fv(GL_VERTEX_PROGRAM_ARB, dxshader::kEnvPosOffset, offset);
    active_inputs_ = 0;
    for (const VertexInput& in : p->inputs) {
        const uint8_t* at = data + in.offset;
        switch (in.type) {
        case D3DVSDT_FLOAT1:
        case D3DVSDT_FLOAT2:
        case D3DVSDT_FLOAT3:
        // The float types number from 0, so type + 1 is the component count: D3DVSDT_FLOAT3 is 2
        // and gives 3.
        case D3DVSDT_FLOAT4: gl.VertexAttribPointer(in.reg, GLint(in.type + 1), GL_FLOAT, GL_FALSE, GLsizei(stride), at); break;
        // GL_BGRA as the size puts the blue-first bytes into RGBA order, and normalising maps 255
        // to 1.0.
        case D3DVSDT_D3DCOLOR: gl.VertexAttribPointer(in.reg, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at); break;
        // Not normalised: a byte of 3 reaches the program as 3.0, which keeps it usable as an
        // index.
        case D3DVSDT_UBYTE4: gl.VertexAttribPointer(in.reg, 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride), at); break;
        case D3DVSDT_SHORT2: gl.VertexAttribPointer(in.reg, 2, GL_SHORT, GL_FALSE, GLsizei(stride), at); break;
        default: gl.VertexAttribPointer(in.reg, 4, GL_SHORT, GL_FALSE, GLsizei(stride), at); break;
        }
        gl.EnableVertexAttribArray(in.reg);
        // Remembered so that EndVertexProgram turns off exactly the arrays enabled here.
        bound_inputs_[active_inputs_++] = in.reg;
    }
    return true;
}

// An array left enabled would still be fetched by later draws, through a pointer to old vertex
// data.
void GlResources::EndVertexProgram()
{
    for (int i = 0; i < active_inputs_; ++i) gl.DisableVertexAttribArray(bound_inputs_[i]);
    active_inputs_ = 0;
    glDisable(GL_VERTEX_PROGRAM_ARB);
}

// A pixel_shader of 0 means none is set. On false the fragment program mode has not been enabled
// here, so the draw can use the combiners.
bool GlResources::BeginPixelProgram()
{
    ShaderProgram* p = pixel_shader ? shaders.Find(pixel_shader) : nullptr;
    if (!ready_ || !p || p->vertex) return false;
    GLuint name = ProgramName(p);
    if (!name) return false;
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    gl.BindProgram(GL_FRAGMENT_PROGRAM_ARB, name);
    for (uint32_t i = 0; i < 8; ++i) gl.ProgramEnvParameter4fv(GL_FRAGMENT_PROGRAM_ARB, i, ps_const_[i]);
    return true;
}

void GlResources::EndPixelProgram() { glDisable(GL_FRAGMENT_PROGRAM_ARB); }
