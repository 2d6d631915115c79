/*
 * Draws come from a queue of scripted values while it holds any, and from std::rand() otherwise.
 * Seeding restarts the generator but leaves the queue as it is.
 */
#include "data/rnd.h"

#include "engine/emath.h"

#include <cstdlib>
#include <ctime>
#include <deque>

#include "platform/wall_clock.h"

namespace {
std::deque<int> g_script;
}

int seed_random(int seed)
{
    if (seed < 0) {
        const std::time_t now = static_cast<std::time_t>(wall_clock_now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        seed = utc.tm_sec % 60;  // a leap second reads 60
    }
    // The cut applies to large seeds: 65537 is used, and returned, as 1.
    const int used = seed & 0xFFFF;
    std::srand(static_cast<unsigned>(used));
    RandUnitSeed(static_cast<unsigned>(used));
    return used;
}

int rnd_raw()
{
    if (!g_script.empty()) {
        const int v = g_script.front();
        g_script.pop_front();
        return v;
    }
    return std::rand();
}

int rnd(int n)
{
    if (n <= 0) return 0;
    // A negative scripted value gives a negative result, as % keeps the sign of its left side.
    return rnd_raw() % n;
}

void rnd_script(std::initializer_list<int> values) { g_script.assign(values.begin(), values.end()); }

void rnd_script_clear() { g_script.clear(); }

int rnd_script_left() { return static_cast<int>(g_script.size()); }
