/*
 * Keeps one seed that every draw advances, so results depend on all earlier draws.
 */
#include "scenario/ModuleRandom.h"

#include "platform/DateTime.h"

namespace trv {

namespace {
std::uint32_t g_seed = 1;
}

void SeedRandom(std::uint32_t seed) { g_seed = seed; }

void SeedRandomFromClock() { SeedRandom(static_cast<std::uint32_t>(trv::ToUnixTime(trv::Now()))); }

int NextRandom() {
  // Unsigned arithmetic wraps at 32 bits; seed 1 becomes 2745024, which gives 41.
  g_seed = g_seed * 214013u + 2531011u;
  return static_cast<int>((g_seed >> 16) & 0x7FFFu);
}

int RandomBelow(int n) {
  if (n <= 0) return 0;
  return NextRandom() % n;
}

}  // namespace trv
