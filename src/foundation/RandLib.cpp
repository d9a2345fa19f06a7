/*
 * Produces random words from a stream held by the caller and shapes them into integers, uniform
 * values and normal values. CreateSeededRandStates fills the words, RandUSLong hands them out one
 * by one, and Regenerate renews them all once they are used up. The other draws go through
 * RandUSLong, so their order fixes the results.
 */
#include "foundation/RandLib.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <ctime>
#include <numbers>

namespace cladovex {
namespace {

constexpr std::uint64_t SeedMultiplier = 48271;
constexpr std::uint64_t SeedModulus = 2147483647;

// Stands in for a multiple of the modulus, whose stream would be all zeros.
constexpr std::uint32_t SubstituteSeed = 1327217885;

constexpr std::array<std::uint32_t, 2> mag01 = {0, 0x8ebfd028};
constexpr double LargestWord = 4294967295.0;

void Regenerate(RANDSTATES& RS) {
  const int Size = RS.Size();
  for (int K = 0; K < Size; K++) {
    const int Ahead = K + RandStateLag;
    const std::uint32_t Word = RS.State[K];
    // The update is in place: with 25 words, word 17 reads the old word 24, but word 18 wraps to
    // word 0, already renewed in this pass.
    RS.State[K] = RS.State[Ahead < Size ? Ahead : Ahead - Size] ^ (Word >> 1) ^ mag01[Word & 1];
  }
  RS.Pos = 0;
}

}  // namespace

RANDSTATES CreateSeededRandStates(std::uint32_t Seed) {
  RANDSTATES RS;
  RS.Seed = Seed;
  RS.Tempseed = Seed % SeedModulus == 0 ? SubstituteSeed : Seed;
  RS.State.resize(RandStateSize);
  // Pos stays 0, so the first 25 draws come from these seeding values before any regeneration.
  for (std::uint32_t& Word : RS.State) Word = RandomLong(RS);
  return RS;
}

std::int32_t RandomLong(RANDSTATES& RS) {
  // The 64-bit multiplier keeps the product from overflowing. A Tempseed of 1 becomes 48271, and
  // the remainder fits a signed 32-bit integer.
  RS.Tempseed = static_cast<std::uint32_t>(SeedMultiplier * RS.Tempseed % SeedModulus);
  return static_cast<std::int32_t>(RS.Tempseed);
}

std::uint32_t GetSeed() {
  // Both vary in their low bits, where they could cancel if one were not reversed.
  return static_cast<std::uint32_t>(std::time(nullptr)) ^ ReverseUSLong(GetProcID());
}

int GetProcID() { return getpid(); }

std::uint32_t ReverseUSLong(std::uint32_t Word) {
  std::uint32_t Reversed = 0;
  for (int Bit = 0; Bit < 32; Bit++) Reversed = (Reversed << 1) | ((Word >> Bit) & 1);
  return Reversed;
}

std::uint32_t RandUSLong(RANDSTATES& RS) {
  if (RS.Pos == RS.Size()) Regenerate(RS);
  std::uint32_t Word = RS.State[RS.Pos++];
  // Tempering changes only the word given out; the state keeps the untempered one.
  Word ^= (Word << 7) & 0x2b5b2500;
  Word ^= (Word << 15) & 0xdb8b0000;
  return Word ^ (Word >> 16);
}

// N must not be 0.
int RandIntRange(RANDSTATES& RS, std::size_t N) { return static_cast<int>(RandUSLong(RS) % N); }

double RandDouble(RANDSTATES& RS) { return RandUSLong(RS) / LargestWord; }

double RandUniDouble(RANDSTATES& RS, double Low, double High) {
  return (High - Low) * RandDouble(RS) + Low;
}

double RandNormal(RANDSTATES& RS, double Mean, double SD) {
  // Separate statements fix which word gives the radius and which the angle.
  const double Radius = std::sqrt(-2 * std::log(RandDouble(RS)));
  const double Angle = 2 * std::numbers::pi * RandDouble(RS);
  return Mean + SD * Radius * std::cos(Angle);
}

}  // namespace cladovex
