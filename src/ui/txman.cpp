/*
 * Keeps loaded textures in a linked list, each with a count of its holders. txm_get searches by
 * path text and colour key and loads only on a miss; txm_release finds the entry by its texture
 * pointer and frees it once the count falls to zero. Each get that returned a texture therefore
 * needs one release.
 */
#include "ui/txman.h"

#include <cstdlib>
#include <cstring>

#include "engine/datapath.h"
#include "engine/ctex.h"
#include "engine/dlog.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "ui/spr_list.h"

namespace {
struct txm_entry {
    CTex* tex;
    txm_entry* next;
    txm_entry* prev;
    int refs;
    char* path;
    uint32_t key;
};
txm_entry* g_head = nullptr;
txm_entry* g_tail = nullptr;

}  // namespace

CTex* txm_get(const char* path, uint32_t color_key)
{
    if (!path) return nullptr;
    for (txm_entry* e = g_head; e; e = e->next) {
        // The path is compared as given, before DataPath resolves it, and with case, so two
        // spellings of one file make two entries.
        if (e->key == color_key && std::strcmp(e->path, path) == 0) {
            ++e->refs;
            return e->tex;
        }
    }
    DataPath full("%s", path);
    ColorF key{};
    key.FromArgb(color_key);
    if (!full.get() || !full.stat_mode()) LogPrintf("!!txm: [%.99s] not exist!\n", full.get() ? full.get() : path);
    // A failed load still takes an entry, so it is not retried at every frame.
    CTex* tex = full.get() ? CreateTextureFromFile(spr_device(), full.get(), 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                   D3DX_FILTER_NONE, key, 0)
                           : nullptr;
    // refs starts at 1 for this caller. A null tex is stored too; txm_release returns at once on
    // null, so such an entry stays listed and is counted by txm_count.
    auto* e = new txm_entry{tex, nullptr, g_tail, 1, nullptr, color_key};
    size_t n = std::strlen(path) + 1;
    e->path = static_cast<char*>(std::malloc(n));
    std::memcpy(e->path, path, n);
    if (g_tail) g_tail->next = e;
    else g_head = e;
    g_tail = e;
    return tex;
}

void txm_release(CTex* tex)
{
    if (!tex) return;
    for (txm_entry* e = g_head; e; e = e->next) {
        if (e->tex != tex) continue;
        if (--e->refs > 0) return;
        // The path came from malloc and the entry from new, so each is freed in its own way.
        std::free(e->path);
        if (e->tex) e->tex->Release();
        if (e->prev) e->prev->next = e->next;
        else g_head = e->next;
        if (e->next) e->next->prev = e->prev;
        else g_tail = e->prev;
        delete e;
        return;
    }
    LogPrintf("txman::Release %p not found!\n", static_cast<void*>(tex));
}

int txm_count()
{
    int n = 0;
    for (txm_entry* e = g_head; e; e = e->next) ++n;
    return n;
}

int txm_refs(const CTex* tex)
{
    for (txm_entry* e = g_head; e; e = e->next)
        if (e->tex == tex) return e->refs;
    return 0;
}
