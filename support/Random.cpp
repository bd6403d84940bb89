// The program's linear congruential generator: one seed, numbers 0 to 32767.
#include "Random.h"

#include <cstdint>

#include "DateTime.h"

namespace {
std::uint32_t seed = 1;
}

void Randomize() { SeedRandom(static_cast<unsigned>(ToTimeT(Now()))); }

void SeedRandom(unsigned value) { seed = value; }

int RandomNumber() {
  seed = seed * 22695477u + 1u;
  return static_cast<int>((seed >> 16) & 0x7FFF);
}
