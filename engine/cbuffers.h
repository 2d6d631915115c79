// Vertex and 16-bit index buffers on the device, or in system memory without application mode.
#pragma once

#include <cstdint>

#include "engine/cbase.h"

class IDirect3DVertexBuffer8;
class IDirect3DIndexBuffer8;

class CVertices : public CBase {
public:
    // Duplicates a mesh's buffer: same parameters, contents copied; count 0, not logged.
    explicit CVertices(const CVertices& src);
    int Lock(void** out, uint32_t flags);
    int Unlock();
    IDirect3DVertexBuffer8* GetBuffer() const { return buffer_; }
    const uint8_t* GetSystemCopy() const { return sys_; }
    uint32_t GetCount() const { return count_; }
    uint32_t GetStride() const { return stride_; }
    uint32_t GetFvf() const { return fvf_; }
    uint32_t GetPool() const { return pool_; }
    uint32_t GetUsage() const { return usage_; }

protected:
    ~CVertices() override;
    friend CVertices* CreateVerticesBuffer(C3D*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

private:
    CVertices() = default;
    IDirect3DVertexBuffer8* buffer_ = nullptr;
    uint8_t* sys_ = nullptr;
    uint32_t count_ = 0, stride_ = 0, fvf_ = 0, pool_ = 0, usage_ = 0;
};

class CIndices : public CBase {
public:
    explicit CIndices(const CIndices& src);
    int Lock(void** out, uint32_t flags);
    int Unlock();
    IDirect3DIndexBuffer8* GetBuffer() const { return buffer_; }
    const uint16_t* GetSystemCopy() const { return sys_; }
    uint32_t GetCount() const { return count_; }
    uint32_t GetPool() const { return pool_; }
    uint32_t GetUsage() const { return usage_; }

protected:
    ~CIndices() override;
    friend CIndices* CreateIndicesBuffer(C3D*, uint32_t, uint32_t, uint32_t);

private:
    CIndices() = default;
    uint16_t* sys_ = nullptr;
    IDirect3DIndexBuffer8* buffer_ = nullptr;
    uint32_t count_ = 0, pool_ = 0, usage_ = 0;
};

CVertices* CreateVerticesBuffer(C3D* device, uint32_t count, uint32_t stride, uint32_t fvf, uint32_t pool,
                                uint32_t usage);
CIndices* CreateIndicesBuffer(C3D* device, uint32_t count, uint32_t pool, uint32_t usage);

// Two triangles per cell of a (rows + 1) x (columns + 1) vertex grid stored row by row.
void BuildGridIndices(uint16_t* out, int rows, int columns);
