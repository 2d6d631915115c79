// The marker colours of the armies.
#pragma once

struct ColorF;

// Shade 0 light, 1 dark, 2 full colour of an army 0-6; the Netherlands (7) and the United States
// as a whole (8) take the Allies' row, any other army Japan's.
ColorF* nation_color(ColorF* out, int army, int shade);
