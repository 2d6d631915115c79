// Pieces both devices share: a plain memory surface.
#pragma once

#include <vector>

#include "platform/d3d8.h"

class MemSurface final : public IDirect3DSurface8 {
public:
    MemSurface(uint32_t width, uint32_t height, D3DFORMAT format);
    uint32_t GetType() const override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect() override;
    // A8R8G8B8 pixels, row by row.
    const uint32_t* Pixels() const { return pixels_.data(); }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }

private:
    uint32_t width_, height_;
    D3DFORMAT format_;
    std::vector<uint32_t> pixels_;
    bool locked_ = false;
};

// A device's copy of a memory buffer: told when the buffer goes, so the copy can go too.
struct GpuLink {
    void (*gone)(void* owner, const void* buffer) = nullptr;
    void* owner = nullptr;
    void notify(const void* buffer) const
    {
        if (gone) gone(owner, buffer);
    }
};

// System-memory buffers: both devices read them; a device may keep a copy of its own, renewed
// when the version (raised by each Unlock) changes.
class MemVertexBuffer final : public IDirect3DVertexBuffer8 {
public:
    MemVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool);
    ~MemVertexBuffer() override { link.notify(this); }
    uint32_t Version() const { return version_; }
    uint32_t Usage() const { return usage_; }
    GpuLink link;
    uint32_t GetType() const override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    const uint8_t* Data() const { return data_.data(); }
    uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }

private:
    std::vector<uint8_t> data_;
    uint32_t usage_, fvf_, pool_;
    bool locked_ = false;
    uint32_t version_ = 1;
};

class MemIndexBuffer final : public IDirect3DIndexBuffer8 {
public:
    MemIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, uint32_t pool);
    ~MemIndexBuffer() override { link.notify(this); }
    uint32_t Version() const { return version_; }
    uint32_t Usage() const { return usage_; }
    GpuLink link;
    uint32_t GetType() const override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    const uint8_t* Data() const { return data_.data(); }
    uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }
    D3DFORMAT Format() const { return format_; }

private:
    std::vector<uint8_t> data_;
    uint32_t usage_;
    D3DFORMAT format_;
    uint32_t pool_;
    bool locked_ = false;
    uint32_t version_ = 1;
};

// Checks the arguments of a buffer creation; D3D_OK when a buffer may be made.
HRESULT mem_buffer_check(uint32_t length, uint32_t pool, bool index, D3DFORMAT format);
