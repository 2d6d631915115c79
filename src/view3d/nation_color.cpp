/*
 * Looks up an army's marker colour in a table of seven rows by three shades, filled on the first
 * call. Out-of-range indices are mapped to valid ones, so the lookup stays inside the table.
 */
#include "view3d/nation_color.h"

#include "engine/emath.h"

namespace {

ColorF g_table[7][3];
bool g_filled = false;

void fill()
{
    const float rows[7][3][3] = {
        {{1, 0.5f, 0.5f}, {0.5f, 0, 0}, {1, 0, 0}},
        {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {0.5f, 0.5f, 1}},
        {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {0.5f, 0.5f, 1}},
        {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {0.5f, 0.5f, 1}},
        {{0.5f, 1, 0.5f}, {0, 0.5f, 0}, {0.5f, 1, 0.5f}},
        {{0.5f, 1, 1}, {0, 0.5f, 0.5f}, {0.5f, 1, 1}},
        {{1, 1, 0.5f}, {0.5f, 0.5f, 0}, {1, 1, 0.5f}},
    };
    for (int a = 0; a < 7; ++a)
        for (int s = 0; s < 3; ++s) g_table[a][s].Set(rows[a][s][0], rows[a][s][1], rows[a][s][2], 1);
    g_filled = true;
}

}  // namespace

ColorF* nation_color(ColorF* out, int army, int shade)
{
    if (!g_filled) fill();
    // Just the low 16 bits count: 0x10002 selects row 2.
    const int16_t a16 = static_cast<int16_t>(army);
    int row = a16;
    // Must precede the range check, which would send 7 and 8 to row 0.
    if (row == 7 || row == 8) row = 1;   // the Allies' colours
    if (row < 0 || row > 6) row = 0;
    if (shade < 0 || shade > 2) shade = 0;
    return &out->Copy(g_table[row][shade]);
}
