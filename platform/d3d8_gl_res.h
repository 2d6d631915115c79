// The OpenGL device's textures, render targets (framebuffer objects) and ARB programs.
#pragma once

#include <cstdint>

#include "platform/d3d8.h"
#include "platform/d3d8_res.h"

// The sampling parameters a GL texture holds (-1: never set): GL takes a parameter set again
// for a change and revalidates the next draw.
struct GlSamplerParams {
    int32_t min_filter = -1, mag_filter = -1, wrap_s = -1, wrap_t = -1;
    int64_t border = -1;
};

class GlResources {
public:
    // Loads the entry points; call with the device's context current.
    void Init();
    void Shutdown();

    // Binds the stages' textures and sets the texture environment from the stage states.
    // With a pixel program only the textures are bound.
    void BindStages(IDirect3DBaseTexture8* const tex[8], const uint32_t ts[8][32], const D3DMATRIX tex_transform[8],
                    uint32_t tfactor, bool pixel_program);

    // Sends the changed pictures of these textures to GL.
    void UploadChanged(IDirect3DBaseTexture8* const tex[8]);
    // Whether the picture GL holds of the texture has alpha 1 throughout.
    static bool Opaque(IDirect3DBaseTexture8* tex);
    // False: BindStages leaves the pictures GL holds of changed textures as they are.
    bool upload_textures = true;

    // Render target: a texture level (null: the back buffer) and a depth surface (null: none,
    // or the back buffer's own when the target is the back buffer).
    bool SetTarget(TextureSurface* colour, DepthSurface* depth, bool back_buffer_depth);
    bool OnTexture() const { return fbo_bound_; }
    // Reads a render-target texture's level 0 back into its memory.
    static void SyncMemory(MemTexture* tex);

    ShaderTable shaders;
    uint32_t pixel_shader = 0;
    // Programs for the current draw; false when the handle names no program.
    bool BeginVertexProgram(uint32_t handle, const uint8_t* data, uint32_t stride, const float pos_fix[4],
                            const float pos_offset[4]);
    void EndVertexProgram();
    bool BeginPixelProgram();
    void EndPixelProgram();
    void SetVertexConstants(uint32_t reg, const float* data, uint32_t count);
    void SetPixelConstants(uint32_t reg, const float* data, uint32_t count);
    bool Ready() const { return ready_; }

private:
    uint32_t TextureName(MemTexture* tex);
    uint32_t ProgramName(ShaderProgram* p);
    bool ready_ = false;
    bool fbo_bound_ = false;
    uint32_t fbo_ = 0, white_ = 0;
    GlSamplerParams white_params_;
    int active_inputs_ = 0;
    uint32_t bound_inputs_[16] = {};
    float vs_const_[96][4] = {};
    float ps_const_[8][4] = {};
    // What the texture units hold since the last draw.
    bool unit_on_[8] = {};
    bool unit_identity_[8] = {true, true, true, true, true, true, true, true};
};
