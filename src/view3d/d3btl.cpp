#include "view3d/d3btl.h"

namespace {
bool g_finished = false;
}  // namespace

void d3btl_set_finished() { g_finished = true; }

int d3btl_render()
{
    if (g_finished) {
        // The view is torn down; the frame clears the battle flag.
        g_finished = false;
        return 1;
    }
    return 0;
}
