/*
 * Hands out zeroed memory through function pointers stored in a tracker record, which remembers
 * the address and size of the blocks it has room for. Freeing clears a slot but does not reuse it,
 * so a slot's index stays the order of allocation. MemconRelease ends the record's life: it frees
 * the blocks still recorded, optionally logging them, and then the record itself.
 */
#include "lwobject/memcon.h"

#include "engine/dlog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int find_entry(MEMCON* t, void* block)
{
    for (int i = 0; i < t->count; i++)
        if (t->blocks[i] == block) return i;
    return -1;
}

void* memcon_alloc(MEMCON* t, int32_t size)
{
    if (size <= 0) return nullptr;
    void* p = std::calloc(1, size_t(size));
    if (!p) return nullptr;
    t->total += size;
    if (t->count < MEMCON_MAX) {
        t->sizes[t->count] = size;
        t->blocks[t->count] = p;
        t->count++;
    }
    return p;
}

void* memcon_realloc(MEMCON* t, void* block, int32_t size)
{
    if (size <= 0) return nullptr;
    if (!block) return memcon_alloc(t, size);
    int e = find_entry(t, block);
    if (e < 0) return std::realloc(block, size_t(size));  // an unrecorded block stays unrecorded
    void* p = std::realloc(block, size_t(size));
    if (!p) return nullptr;
    // New blocks come zeroed from calloc, so a grown tail is cleared as well: going from 16 to 24
    // bytes clears bytes 16 to 23. sizes[e] must still hold the old size here.
    if (size > t->sizes[e]) std::memset(static_cast<char*>(p) + t->sizes[e], 0, size_t(size - t->sizes[e]));
    t->total += size - t->sizes[e];
    t->sizes[e] = size;
    t->blocks[e] = p;
    return p;
}

int32_t memcon_free(MEMCON* t, void* block)
{
    if (!block) return 0;
    int e = find_entry(t, block);
    if (e >= 0) {
        t->total -= t->sizes[e];
        t->sizes[e] = 0;
        t->blocks[e] = nullptr;
    }
    std::free(block);
    return t->total;
}

}  // namespace

MEMCON* MemconCreate()
{
    auto* t = static_cast<MEMCON*>(std::calloc(1, sizeof(MEMCON)));
    if (!t) return nullptr;
    t->alloc = memcon_alloc;
    t->realloc = memcon_realloc;
    t->free = memcon_free;
    return t;
}

void MemconRelease(MEMCON** tracker)
{
    if (!tracker || !*tracker) return;
    MEMCON* t = *tracker;
    FILE* f = t->report ? std::fopen("MEMCON.LOG", "wt") : nullptr;
    if (f) std::fprintf(f, "MEMCON: ALLOC COUNT = %d, TOTAL SIZE = %d\n", t->count, t->total);
    for (int i = 0; i < t->count; i++) {
        // Null marks a slot whose block memcon_free has already given back.
        if (!t->blocks[i]) continue;
        if (f)
            std::fprintf(f, "MEMCON: FREE MEM(%d) SIZE = %d ADDR = <0x%08x>\n", i, t->sizes[i],
                         LogAddr(t->blocks[i]));
        std::free(t->blocks[i]);
    }
    std::free(t);
    if (f) std::fclose(f);
    *tracker = nullptr;
}
