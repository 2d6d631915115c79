// The battles fought so far in a test: kind and both sides as the dispatch ordered them.
#pragma once

#include <vector>

#include "battle/battle_exec.h"
#include "battle/btl.h"

struct fought {
    int kind;
    btl_party side0, side1;
};

inline std::vector<fought>& battles_fought()
{
    static std::vector<fought> v;
    return v;
}

// Clears the record and starts recording (an extra check may run after each battle).
inline void battle_record_reset(void (*after)() = nullptr)
{
    static void (*g_after)() = nullptr;
    g_after = after;
    battles_fought().clear();
    battle_exec_done = [](int kind, const btl_party& a, const btl_party& b) {
        battles_fought().push_back({kind, a, b});
        if (g_after) g_after();
    };
}
