// The combined multiplicative congruential generator of L'Ecuyer (1988), split into 32 virtual
// generators (L'Ecuyer and Côté 1991). There is one for the process, used on the main thread only.
#pragma once

#include <array>
#include <cstdint>

namespace cladovex {

// One value for each of the two component generators.
struct SEEDPAIR {
  std::int32_t First = 0;
  std::int32_t Second = 0;

  bool operator==(const SEEDPAIR&) const = default;
};

constexpr SEEDPAIR Xm = {2147483563, 2147483399};  // the moduli
constexpr SEEDPAIR Xa = {40014, 40692};            // the multipliers
constexpr SEEDPAIR DefaultSeeds = {1234567890, 123456789};
constexpr int NoOfVirtualGens = 32;

struct VIRTUALGEN {
  SEEDPAIR Xig;         // the initial seeds
  SEEDPAIR Xlg;         // the seeds that start the current block of 2^30 values
  SEEDPAIR Xcg;         // the current seeds
  bool Xqanti = false;  // antithetic: every value is mirrored in its range

  void StartAt(SEEDPAIR Seeds) { Xig = Xlg = Xcg = Seeds; }
};

struct COMBINEDGEN {
  std::array<VIRTUALGEN, NoOfVirtualGens> Generators;
  int curntg = 1;       // the generator that draws come from, counted from 1
  bool qinit = false;   // inrgcm has run
  bool qstate = false;  // the seeds have been set

  VIRTUALGEN& Current() { return Generators[curntg - 1]; }
};

COMBINEDGEN& CombinedGen();

// Starts a sequence that depends on RunSeed alone. Neighbouring seeds give unrelated sequences.
void SeedGenerator(std::uint32_t RunSeed);

// Starts generator 1 at these seeds, each between 1 and its modulus less 1, and every later
// generator 2^50 values after the one before it.
void setall(std::int32_t Seed1, std::int32_t Seed2);

// Clears the antithetic flags and marks the generator as initialised.
void inrgcm();

// One of 1 to 2147483562. A generator that was never seeded starts from DefaultSeeds.
std::int32_t ignlgi();

// Uniform, both ends excluded.
double ranf();

// A S mod M, for A and S between 1 and M - 1.
std::int32_t mltmod(std::int32_t A, std::int32_t S, std::int32_t M);

// The seeds N values later, where Multipliers is Xa to the power of N.
SEEDPAIR JumpAhead(SEEDPAIR Seeds, SEEDPAIR Multipliers);

}  // namespace cladovex
