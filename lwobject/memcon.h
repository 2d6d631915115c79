// MEMCON: the allocation tracker owned by every object record.
#pragma once

#include <cstdint>

constexpr int MEMCON_MAX = 32767;

struct MEMCON {
    int32_t report;  // non-zero: write MEMCON.LOG at release
    int32_t count;
    int32_t total;
    int32_t sizes[32768];
    void* blocks[32768];
    void* (*alloc)(MEMCON*, int32_t size);
    void* (*realloc)(MEMCON*, void* block, int32_t size);
    int32_t (*free)(MEMCON*, void* block);
};

MEMCON* MemconCreate();
void MemconRelease(MEMCON** tracker);
