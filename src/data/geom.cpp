/*
 * Works out map bearings, distances and whole-degree sines with integers alone. calc_dir folds a
 * step into the first quadrant, gets its angle from tan_tbl through calc_angle and unfolds it by
 * the signs; calc_dist goes through int_sqrt. Both cut coordinate differences to 16 bits first, so
 * a longer step wraps.
 */
#include "data/geom.h"

#include <cstdlib>

const int16_t tan_tbl[45] = {
    0, 571, 1144, 1717, 2291, 2866, 3443, 4023, 4605, 5189,
    5777, 6369, 6964, 7564, 8169, 8779, 9395, 10017, 10646, 11282,
    11926, 12578, 13238, 13908, 14588, 15279, 15981, 16695, 17422, 18163,
    18918, 19688, 20475, 21279, 22101, 22943, 23806, 24691, 25600, 26534,
    27494, 28483, 29503, 30555, 31642,
};

const int16_t sin_tbl[90] = {
    0, 571, 1143, 1714, 2285, 2855, 3425, 3993, 4560, 5125,
    5689, 6252, 6812, 7370, 7927, 8480, 9031, 9580, 10125, 10667,
    11206, 11742, 12274, 12803, 13327, 13847, 14364, 14875, 15383, 15885,
    16383, 16876, 17363, 17846, 18323, 18794, 19259, 19719, 20173, 20620,
    21062, 21497, 21925, 22347, 22761, 23169, 23570, 23964, 24350, 24729,
    25100, 25464, 25820, 26168, 26509, 26841, 27165, 27480, 27787, 28086,
    28377, 28658, 28931, 29195, 29450, 29696, 29934, 30162, 30381, 30590,
    30790, 30981, 31163, 31335, 31497, 31650, 31793, 31927, 32050, 32164,
    32269, 32363, 32448, 32522, 32587, 32642, 32687, 32722, 32747, 32762,
};

namespace {

constexpr int k_one = 0x7FFF;
constexpr int k_minus_one = -32768;

// Angle from the x axis of a non-negative step, the ratio taken in whole percent.
int calc_angle(int dx, int dy)
{
    if (dx == 0 && dy == 0) return -1;
    if (dx == 0) return 90;
    if (dy == 0) return 0;
    if (dx == dy) return 45;
    const int s = dx < dy ? dx : dy;
    const int l = dx < dy ? dy : dx;
    // For a step of 40 by 30: 30 * 100 / 40 = 75, times 327 is 24525. The first tangent not below
    // it is entry 37, so the angle is 37, or 53 with the sides swapped. The 327 brings percent to
    // the table's scale.
    const int r = (s * 100 / l) * 327;
    int i = 0;
    while (i < 45 && tan_tbl[i] < r) ++i;
    return dx > dy ? i : 90 - i;
}

int abs16(int v) { return std::abs(static_cast<int>(static_cast<int16_t>(v))); }

}  // namespace

int deg_sin(int a)
{
    // The -1 cannot be mistaken for a sine: the table value nearest to 0 is 571.
    if (a < 0 || a > 359) return -1;
    if (a < 90) return sin_tbl[a];
    if (a == 90) return k_one;
    if (a <= 180) return sin_tbl[180 - a];
    if (a < 270) return -sin_tbl[a - 180];
    if (a == 270) return k_minus_one;
    return -sin_tbl[360 - a];
}

int deg_cos(int a)
{
    if (a < 0 || a > 359) return -1;
    if (a == 0) return k_one;
    if (a <= 90) return sin_tbl[90 - a];
    if (a < 180) return -sin_tbl[a - 90];
    if (a == 180) return k_minus_one;
    if (a <= 270) return -sin_tbl[270 - a];
    return sin_tbl[a - 270];
}

int calc_dir(int x1, int y1, int x2, int y2)
{
    const int dx = static_cast<int16_t>(x1 - x2);
    const int dy = static_cast<int16_t>(y1 - y2);
    const int e = calc_angle(std::abs(dx), std::abs(dy));
    if (e < 0) return -1;
    int d;
    // y grows southward: from (0, 0) to (4, -3), dx is -4, dy is 3, the angle 37 and the bearing
    // 90 - 37 = 53.
    if (dx > 0 && dy >= 0) d = 270 + e;
    else if (dx < 0 && dy <= 0) d = 90 + e;
    else if (dx >= 0 && dy < 0) d = 270 - e;
    else d = 90 - e;
    // A steep step can round to an angle of 90, which makes 270 + 90 = 360 for north.
    return d == 360 ? 0 : d;
}

uint32_t int_sqrt(uint32_t n)
{
    if (n == 0) return 0;
    uint32_t r = 1, b = n;
    // Finds a power of two not below the whole root, from which the Newton steps fall: 25 starts
    // at 8, goes to 5 and stops.
    while (r < b) {
        r <<= 1;
        b >>= 1;
    }
    for (uint32_t t = (r + n / r) / 2; t < r; t = (r + n / r) / 2) r = t;
    return r;
}

int calc_dist(int x1, int y1, int x2, int y2)
{
    const uint32_t dx = abs16(x2 - x1);
    const uint32_t dy = abs16(y2 - y1);
    if (dx == 0) return static_cast<int>(dy);
    if (dy == 0) return static_cast<int>(dx);
    return static_cast<int>(int_sqrt(dx * dx + dy * dy));
}

void short_divmod(int16_t a, int16_t b, int16_t* quot, int16_t* rem)
{
    const int q = b == 0 ? 0 : a / b;
    const int r = b == 0 ? a : a % b;
    if (quot) *quot = static_cast<int16_t>(q);
    if (rem) *rem = static_cast<int16_t>(r);
}
