// Small helpers shared by the geometry passes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lwobject/lwo.h"

namespace lwo_geom {

// Grows an array to hold at least `need` records, by `step` records at a time.
template <typename T>
bool grow(T*& array, int32_t& cap, int need, int step)
{
    if (need <= cap) return true;
    int64_t ncap = cap;
    while (ncap < need) ncap += step;
    if (ncap > INT32_MAX / int64_t(sizeof(T))) return false;
    void* p = std::realloc(array, size_t(ncap) * sizeof(T));
    if (!p) return false;
    array = static_cast<T*>(p);
    cap = int32_t(ncap);
    return true;
}

// As grow, with the new records zeroed.
template <typename T>
bool grow_zeroed(T*& array, int32_t& cap, int need, int step)
{
    const int32_t old = cap;
    if (!grow(array, cap, need, step)) return false;
    if (cap > old) std::memset(static_cast<void*>(array + old), 0, size_t(cap - old) * sizeof(T));
    return true;
}

inline LwoUseList* uses_of(LwoObject* obj, int point)
{
    LwoLayer* l = obj->layer;
    if (!l || !(l->more & 1) || !l->point_blocks || point < 0 || point >= l->npoints) return nullptr;
    return &static_cast<LwoUseList*>(l->point_blocks)[point];
}

// A fresh per-corner index array filled with -1.
inline int32_t* new_indices(int n)
{
    auto* a = static_cast<int32_t*>(std::malloc(size_t(n > 0 ? n : 1) * sizeof(int32_t)));
    if (a)
        for (int i = 0; i < n; ++i) a[i] = -1;
    return a;
}

// The file's name with its extension (if any) replaced by `ext`: the side file of an object.
inline std::string side_path(const char* file, const char* ext)
{
    std::string s = file;
    const size_t dot = s.rfind('.');
    const size_t slash = s.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.erase(dot);
    return s + ext;
}

// Reads the next line of a side file that is neither empty nor a comment.
inline bool next_line(FILE* f, std::string& out)
{
    for (;;) {
        out.clear();
        int ch;
        bool any = false;
        while ((ch = std::fgetc(f)) != EOF) {
            any = true;
            if (ch == '\r' || ch == '\n') break;
            out.push_back(char(ch));
        }
        if (!any) return false;
        if (out.empty() || out[0] == '#') {
            if (ch == EOF) return false;
            continue;
        }
        return true;
    }
}

}  // namespace lwo_geom
