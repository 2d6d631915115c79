// Integer geometry of the map: bearings, distances and whole-degree sine and cosine.
#pragma once

#include <cstdint>

// Fractions are scaled by 32767: 0x7FFF is 1 and -32768 is -1.
extern const int16_t tan_tbl[45];  // floor(tan(i deg) * 32767)
extern const int16_t sin_tbl[90];  // floor(sin(i deg) * 32767)

// Whole degrees 0 to 359; any other value gives -1.
int deg_sin(int degree);
int deg_cos(int degree);

// Bearing from point 1 to point 2, whole degrees clockwise from north; -1 for equal points.
int calc_dir(int x1, int y1, int x2, int y2);
int calc_dist(int x1, int y1, int x2, int y2);

// floor(sqrt(n)) without floating point.
uint32_t int_sqrt(uint32_t n);

// 16-bit quotient and remainder, truncating toward zero. A zero divisor gives quotient 0 and
// leaves the dividend as the remainder.
void short_divmod(int16_t a, int16_t b, int16_t* quot, int16_t* rem);
