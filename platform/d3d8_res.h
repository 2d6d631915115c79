// Device resources both devices share: textures that keep their contents in memory (so
// nothing is lost when the device is reset), depth surfaces, and the vertex declarations and
// shader programs. A backend may attach its own object to each resource.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d8.h"

// Vertex declaration tokens.
constexpr uint32_t D3DVSD_END = 0xFFFFFFFFu;
constexpr uint32_t D3DVSDT_FLOAT1 = 0, D3DVSDT_FLOAT2 = 1, D3DVSDT_FLOAT3 = 2, D3DVSDT_FLOAT4 = 3,
                   D3DVSDT_D3DCOLOR = 4, D3DVSDT_UBYTE4 = 5, D3DVSDT_SHORT2 = 6, D3DVSDT_SHORT4 = 7;
constexpr uint32_t d3dvsd_stream(uint32_t n) { return (1u << 29) | n; }
constexpr uint32_t d3dvsd_reg(uint32_t reg, uint32_t type) { return (2u << 29) | (type << 16) | reg; }
constexpr uint32_t d3dvsd_skip(uint32_t dwords) { return (2u << 29) | 0x10000000u | (dwords << 16); }

constexpr uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x10;
constexpr uint32_t D3DRS_INDEXEDVERTEXBLENDENABLE = 167;
constexpr uint32_t D3DVBF_3WEIGHTS = 3;

// What a backend hangs on a resource (its GL names); freed with the resource.
class BackendObject {
public:
    virtual ~BackendObject() = default;
};

class MemTexture;

// One level of a texture seen as a surface: render target or lock target.
class TextureSurface final : public IDirect3DSurface8 {
public:
    TextureSurface(MemTexture* owner, uint32_t level);
    uint32_t GetType() const override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect() override;
    MemTexture* Owner() const { return owner_; }
    uint32_t Level() const { return level_; }

private:
    ~TextureSurface() override;
    MemTexture* owner_;
    uint32_t level_;
};

class MemTexture final : public IDirect3DTexture8 {
public:
    MemTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format, uint32_t pool);
    uint32_t GetType() const override { return D3DRTYPE_TEXTURE; }
    uint32_t GetLevelCount() override { return uint32_t(levels_.size()); }
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect(uint32_t level) override;
    HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** out) override;

    D3DFORMAT Format() const { return format_; }
    uint32_t Usage() const { return usage_; }
    uint32_t Pool() const { return pool_; }
    uint32_t Width(uint32_t level = 0) const;
    uint32_t Height(uint32_t level = 0) const;
    uint32_t Pitch(uint32_t level) const;
    std::vector<uint8_t>& Bits(uint32_t level) { return levels_[level]; }
    const std::vector<uint8_t>& Bits(uint32_t level) const { return levels_[level]; }

    // Contents changed since the backend last took them.
    bool dirty = true;
    // When set, only this part of level 0 changed (locks of rectangles on a one-level texture):
    // the backend takes that part alone.
    bool dirty_part = false;
    RECT dirty_rect{0, 0, 0, 0};
    // The backend changed the contents (a render target drawn into): memory is behind.
    bool memory_stale = false;
    std::unique_ptr<BackendObject> backend;
    // The backend brings memory up to date before a lock (render targets).
    void (*sync_memory)(MemTexture* tex) = nullptr;

private:
    ~MemTexture() override;
    uint32_t width_, height_, usage_, pool_;
    D3DFORMAT format_;
    std::vector<std::vector<uint8_t>> levels_;
    std::vector<bool> locked_;
    RECT lock_rect_{0, 0, 0, 0};  // the rectangle of the open lock of level 0; empty for all of it
};

// A depth-stencil surface: only its description; the backend keeps the storage.
class DepthSurface final : public IDirect3DSurface8 {
public:
    DepthSurface(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t multisample);
    uint32_t GetType() const override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, uint32_t) override { return D3DERR_INVALIDCALL; }
    HRESULT UnlockRect() override { return D3DERR_INVALIDCALL; }
    uint32_t width, height, multisample;
    D3DFORMAT format;
    std::unique_ptr<BackendObject> backend;
};

// One input of a vertex declaration: register, type, byte offset in stream 0's vertex.
struct VertexInput {
    uint32_t reg, type, offset;
};
// Parses stream 0 of a declaration. False when the declaration is malformed.
bool ParseVertexDeclaration(const uint32_t* decl, std::vector<VertexInput>* inputs, uint32_t* stride);
uint32_t VertexInputSize(uint32_t type);

// Created shaders: Direct3D handles have bit 0 set, which no vertex format code has.
struct ShaderProgram {
    bool vertex = false;
    std::vector<VertexInput> inputs;
    uint32_t stride = 0;
    std::vector<uint32_t> tokens;
    std::string arb;  // ARB program text
    std::unique_ptr<BackendObject> backend;
};

class ShaderTable {
public:
    // Translates the tokens; false (and no handle) when they are not a valid program.
    bool Add(bool vertex, const uint32_t* decl, const uint32_t* tokens, uint32_t* handle, std::string* errors);
    bool Remove(uint32_t handle);
    ShaderProgram* Find(uint32_t handle);
    static bool IsShaderHandle(uint32_t handle) { return handle & 1; }

private:
    std::vector<std::unique_ptr<ShaderProgram>> programs_;
};

// Bytes of a token stream up to and including its end token (0x0000FFFF).
size_t ShaderTokenCount(const uint32_t* tokens, size_t max = 1u << 20);
