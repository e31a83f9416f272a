// The module's one pseudo-random source: a generator of 15-bit values (0 to 32767), the classic
// linear congruential one (seed = seed * 214013 + 2531011, value = bits 16 to 30 of the seed).
// There is one generator for the whole module, shared by the word shuffle and the task draw.
// The exercise window seeds it once with the current time in whole seconds; tests seed it with a
// fixed number to get a repeatable sequence. Not thread-safe; everything runs on the UI thread.
#pragma once

#include <cstdint>

namespace trv {

void SeedRandom(std::uint32_t seed);
// Seeds with the current time (trv::Now()) as whole seconds since the Unix epoch.
void SeedRandomFromClock();
// The next value, 0 to 32767.
int NextRandom();
// The next value modulo n: a number from 0 to n - 1. For n of 0 or less no value is taken from
// the generator and the result is 0.
int RandomBelow(int n);

}  // namespace trv
