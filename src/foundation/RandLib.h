// Random-number streams: TT800 (Matsumoto and Kurita 1994), filled from the seed by the minimal
// standard generator (Park and Miller 1988). Every chain state and search owns its stream.
#pragma once

#include <cstdint>
#include <vector>

namespace cladovex {

struct RANDSTATES {
  std::vector<std::uint32_t> State;
  std::uint32_t Seed = 0;
  std::uint32_t PID = 0;       // always 0; a field of the state file
  int Pos = 0;                 // the next word to give out; at Size(), all are regenerated first
  std::uint32_t Tempseed = 0;  // the last value of the seeding recurrence

  int Size() const { return static_cast<int>(State.size()); }
};

constexpr int RandStateSize = 25;

// Each word is regenerated from the one this far ahead, so a stream needs more words than this.
constexpr int RandStateLag = 7;

// Seeds that are congruent modulo 2^31 - 1 give the same stream.
RANDSTATES CreateSeededRandStates(std::uint32_t Seed);

// Advances the seeding recurrence, and leaves the stream's words alone.
std::int32_t RandomLong(RANDSTATES& RS);

// A seed from the clock and the process identifier, so that runs started together differ.
std::uint32_t GetSeed();
int GetProcID();

// Bit I moves to bit 31 - I.
std::uint32_t ReverseUSLong(std::uint32_t Word);

std::uint32_t RandUSLong(RANDSTATES& RS);

// One of 0 to N - 1: the next word modulo N.
int RandIntRange(RANDSTATES& RS, std::size_t N);

// Uniform, both ends included.
double RandDouble(RANDSTATES& RS);
double RandUniDouble(RANDSTATES& RS, double Low, double High);

// Box-Muller. Takes two words, and is infinite when the first is 0.
double RandNormal(RANDSTATES& RS, double Mean, double SD);

}  // namespace cladovex
