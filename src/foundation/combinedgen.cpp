/*
 * Draws from one generator shared by the whole process, made of two multiplicative sequences whose
 * difference is the result. SeedGenerator resets it and turns the run's seed into two seeds, which
 * setall spreads over the virtual generators. ignlgi advances the current one, and ranf scales its
 * value. The flags qinit and qstate let a first draw set up whatever has not been done.
 */
#include "foundation/combinedgen.h"

#include "foundation/errors.h"

namespace cladovex {
namespace {

constexpr SEEDPAIR Xavw = {2082007225, 784306273};  // Xa to the power of 2^50
// About 1 / 2147483563, so the largest integer drawn, 2147483562, still scales to less than 1.
constexpr double InverseModulus = 4.65661305739177e-10;

// One round of SplitMix (Steele, Lea and Flood 2014): every bit of Value affects every bit of the
// result. Seeds in a simple ratio would otherwise keep that ratio for the whole sequence.
std::uint64_t Scramble(std::uint64_t Value) {
  Value += 0x9e3779b97f4a7c15;
  Value = (Value ^ (Value >> 30)) * 0xbf58476d1ce4e5b9;
  Value = (Value ^ (Value >> 27)) * 0x94d049bb133111eb;
  return Value ^ (Value >> 31);
}

std::int32_t SeedBelow(std::int32_t Modulus, std::uint64_t Hash) {
  // The result lies between 1 and Modulus - 1. A seed of 0 would be refused by mltmod.
  return static_cast<std::int32_t>(1 + Hash % (Modulus - 1));
}

}  // namespace

COMBINEDGEN& CombinedGen() {
  static COMBINEDGEN Gen;
  return Gen;
}

void SeedGenerator(std::uint32_t RunSeed) {
  // Clears the flags and returns to generator 1, so nothing drawn earlier affects the new
  // sequence.
  CombinedGen() = {};
  const std::uint64_t Hash = Scramble(RunSeed);
  setall(SeedBelow(Xm.First, Hash), SeedBelow(Xm.Second, Scramble(Hash)));
}

void setall(std::int32_t Seed1, std::int32_t Seed2) {
  COMBINEDGEN& Gen = CombinedGen();
  if (!Gen.qinit) inrgcm();
  SEEDPAIR Seeds = {Seed1, Seed2};
  for (VIRTUALGEN& Virtual : Gen.Generators) {
    // Set before the jump, so that generator 1 starts at the given seeds themselves.
    Virtual.StartAt(Seeds);
    Seeds = JumpAhead(Seeds, Xavw);
  }
  Gen.qstate = true;
}

void inrgcm() {
  COMBINEDGEN& Gen = CombinedGen();
  for (VIRTUALGEN& Virtual : Gen.Generators) Virtual.Xqanti = false;
  Gen.qinit = true;
}

std::int32_t ignlgi() {
  COMBINEDGEN& Gen = CombinedGen();
  if (!Gen.qinit) inrgcm();
  if (!Gen.qstate) setall(DefaultSeeds.First, DefaultSeeds.Second);

  VIRTUALGEN& Virtual = Gen.Current();
  Virtual.Xcg = JumpAhead(Virtual.Xcg, Xa);
  std::int32_t Value = Virtual.Xcg.First - Virtual.Xcg.Second;
  // Brings zero and negative differences into range: seeds 5 and 8 give -3, which becomes
  // 2147483559.
  if (Value < 1) Value += Xm.First - 1;
  // Mirroring swaps 1 with 2147483562 and so keeps the range.
  return Virtual.Xqanti ? Xm.First - Value : Value;
}

double ranf() { return ignlgi() * InverseModulus; }

std::int32_t mltmod(std::int32_t A, std::int32_t S, std::int32_t M) {
  if (A <= 0 || A >= M || S <= 0 || S >= M)
    throw Fatal(STREAM::Err,
                " a, m, s out of order in mltmod - ABORT!\n"
                " a = %12d s = %12d m = %12d\n"
                " mltmod requires: 0 < a < m; 0 < s < m\n",
                A, S, M);
  // Both factors are below 2^31, so their product fits 64 bits.
  return static_cast<std::int32_t>(std::int64_t{A} * S % M);
}

SEEDPAIR JumpAhead(SEEDPAIR Seeds, SEEDPAIR Multipliers) {
  return {mltmod(Multipliers.First, Seeds.First, Xm.First),
          mltmod(Multipliers.Second, Seeds.Second, Xm.Second)};
}

}  // namespace cladovex
