/*
 * Creates, copies, locks and frees vertex and index buffers held either in system memory or on the
 * Direct3D device. IsGuiApp decides in the factories: a device buffer when it holds, a zeroed
 * array otherwise. Lock and Unlock hide the difference from callers, and the copy constructors
 * keep the storage kind of their source.
 */
#include "engine/cbuffers.h"

#include <cstring>

#include "engine/c3d.h"
#include "engine/dlog.h"
#include "engine/vertex_formats.h"
#include "platform/d3d8.h"

#include "engine/main_wnd.h"

namespace {
IDirect3DDevice8* raw(C3D* d) { return d ? d->GetDevice() : nullptr; }

// Lock and Unlock of a buffer held either in system memory or on the device.
template <typename Buffer>
int lock_store(const void* owner, void* sys, Buffer* buffer, void** out, uint32_t flags)
{
    // System memory needs no locking, so the flags have no effect and the whole array is handed
    // out.
    if (sys) {
        *out = sys;
        return 0;
    }
    uint8_t* p = nullptr;
    // Offset and size of 0 lock the whole buffer. On failure *out is left unwritten.
    if (!buffer || buffer->Lock(0, 0, &p, flags) != D3D_OK) {
        LogPrintf("[0x%08x]頂点バッファのロックに失敗\n", LogAddr(owner));
        return -1;
    }
    *out = p;
    return 0;
}

template <typename Buffer>
int unlock_store(const void* owner, const void* sys, Buffer* buffer)
{
    if (sys) return 0;
    if (!buffer || buffer->Unlock() != D3D_OK) {
        LogPrintf("[0x%08x]頂点バッファのアンロックに失敗\n", LogAddr(owner));
        return -1;
    }
    return 0;
}

// Copies the contents of one device buffer into another of the same size.
template <typename Store>
void copy_contents(const Store& src, Store& dst, size_t bytes)
{
    // Lock is not const, though the source's contents are only read here.
    auto& from_store = const_cast<Store&>(src);
    void *from = nullptr, *to = nullptr;
    int a = from_store.Lock(&from, 0);
    int b = dst.Lock(&to, 0);
    // Copies only when both locks succeeded; below, whichever side was locked is unlocked even if
    // the other failed.
    if (a == 0 && b == 0) memcpy(to, from, bytes);
    if (b == 0) dst.Unlock();
    if (a == 0) from_store.Unlock();
}
}  // namespace

// CBase cannot be copied, so it is built afresh: the copy starts with no references and in no
// registry, and its owner has to call AddRef. The count_ copied here is the vertex count, not the
// private reference count of CBase.
CVertices::CVertices(const CVertices& src)
    : CBase(), count_(src.count_), stride_(src.stride_), fvf_(src.fvf_), pool_(src.pool_), usage_(src.usage_)
{
    SetDevice(src.GetDevice());
    size_t bytes = size_t(count_) * stride_;
    if (src.sys_) {
        sys_ = new uint8_t[bytes]();
        memcpy(sys_, src.sys_, bytes);
        return;
    }
    IDirect3DDevice8* d = raw(GetDevice());
    // A constructor has no return value, so a failed creation shows up later as -1 from Lock.
    if (!d || d->CreateVertexBuffer(uint32_t(bytes), usage_, fvf_, pool_, &buffer_) != D3D_OK) {
        buffer_ = nullptr;
        return;
    }
    copy_contents(src, *this, bytes);
}

CVertices::~CVertices()
{
    delete[] sys_;
    if (buffer_) buffer_->Release();
    LogPrintf("---- Release VertexBuffer (0x%08x)\n", LogAddr(this));
}

int CVertices::Lock(void** out, uint32_t flags) { return lock_store(this, sys_, buffer_, out, flags); }

int CVertices::Unlock() { return unlock_store(this, sys_, buffer_); }

CVertices* CreateVerticesBuffer(C3D* device, uint32_t count, uint32_t stride, uint32_t fvf, uint32_t pool, uint32_t usage)
{
    if (!device && IsGuiApp()) return nullptr;
    auto* v = new CVertices;
    v->SetDevice(device);
    if (IsGuiApp()) {
        if (raw(device)->CreateVertexBuffer(count * stride, usage, fvf, pool, &v->buffer_) != D3D_OK) {
            v->buffer_ = nullptr;
            LogPrintf("!!頂点バッファ生成に失敗\n");
            // No reference has been taken yet, so Release would count from 0 to -1 and never
            // delete the object.
            DestroyUnlinked(v);
            return nullptr;
        }
    } else {
        // Widening count first keeps the product from wrapping at 32 bits where size_t is larger.
        v->sys_ = new uint8_t[size_t(count) * stride]();
    }
    v->count_ = count;
    v->stride_ = stride;
    v->fvf_ = fvf;
    v->pool_ = pool;
    v->usage_ = usage;
    v->AddRef();
    LogPrintf("---- Create VerticesBuffer (0x%08x) [0x%08x]\n", LogAddr(v), LogAddr(device));
    return v;
}

CIndices::CIndices(const CIndices& src) : CBase(), count_(src.count_), pool_(src.pool_), usage_(src.usage_)
{
    SetDevice(src.GetDevice());
    if (src.sys_) {
        sys_ = new uint16_t[count_]();
        memcpy(sys_, src.sys_, size_t(count_) * 2);
        return;
    }
    IDirect3DDevice8* d = raw(GetDevice());
    // Indices are 16 bits wide, hence two bytes each.
    if (!d || d->CreateIndexBuffer(count_ * 2, usage_, D3DFMT_INDEX16, pool_, &buffer_) != D3D_OK) {
        buffer_ = nullptr;
        return;
    }
    copy_contents(src, *this, size_t(count_) * 2);
}

CIndices::~CIndices()
{
    delete[] sys_;
    if (buffer_) buffer_->Release();
    LogPrintf("---- Release IndexBuffer (0x%08x)\n", LogAddr(this));
}

int CIndices::Lock(void** out, uint32_t flags) { return lock_store(this, sys_, buffer_, out, flags); }

int CIndices::Unlock() { return unlock_store(this, sys_, buffer_); }

CIndices* CreateIndicesBuffer(C3D* device, uint32_t count, uint32_t pool, uint32_t usage)
{
    if (!device && IsGuiApp()) return nullptr;
    auto* ix = new CIndices;
    ix->SetDevice(device);
    if (IsGuiApp()) {
        if (raw(device)->CreateIndexBuffer(count * 2, usage, D3DFMT_INDEX16, pool, &ix->buffer_) != D3D_OK) {
            ix->buffer_ = nullptr;
            LogPrintf("!!インデックス付き頂点バッファ生成に失敗\n");
            DestroyUnlinked(ix);
            return nullptr;
        }
    } else {
        ix->sys_ = new uint16_t[count]();
    }
    ix->count_ = count;
    ix->pool_ = pool;
    ix->usage_ = usage;
    ix->AddRef();
    LogPrintf("---- Create IndicesBuffer (0x%08x) [0x%08x]\n", LogAddr(ix), LogAddr(device));
    return ix;
}

// Writes two triangles per cell for vertices stored row by row, columns + 1 to a row. out needs
// room for rows * columns * 6 indices, and the (rows + 1) * (columns + 1) vertices may not exceed
// 65536, or the cast wraps. With 2 columns, the first cell of row 1 has a = 3 and b = 6 and gives
// 3, 6, 4 and 4, 6, 7.
void BuildGridIndices(uint16_t* out, int rows, int columns)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            int a = i * (columns + 1) + j, b = (i + 1) * (columns + 1) + j;
            const int v[6] = {a, b, a + 1, a + 1, b, b + 1};
            for (int k : v) *out++ = uint16_t(k);
        }
}
