// The game's random numbers: every draw goes through here, on the C library's generator.
#pragma once

#include <initializer_list>

// Seeds the generator: a seed of 0 or more as given, a negative one from the seconds (0 to 59)
// of the current UTC time. Returns the seed used; only its low 16 bits count.
int seed_random(int seed);

// One draw, 0 to RAND_MAX (the next scripted value while a script is set).
int rnd_raw();
// rnd_raw() % n, 0 to n - 1; 0 when n is 0 or less.
int rnd(int n);

// Test seam: the next draws return these values in order, then the generator again.
void rnd_script(std::initializer_list<int> values);
void rnd_script_clear();
// Scripted values not drawn yet.
int rnd_script_left();
