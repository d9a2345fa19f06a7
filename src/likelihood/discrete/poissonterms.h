// How many terms of its Poisson mixture of event powers the squaring route sums for a piece of
// branch. Beyond the longest route between two states, the next term adds at most Tail, of the
// order of Expected^J / J!, to a chance's relative size, and the sum stops at the first extra term
// whose Tail, formed as the product of the ratios Expected / K, falls below NegligibleTail.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "records/pruning.h"

namespace cladovex::poissonterms {

constexpr double NegligibleTail = 0x1p-60;
constexpr int MostExtraTerms = INVINFO::NoOfPowers(2) - INVINFO::LongestRoute(2) - 1;
static_assert(MostExtraTerms ==
              INVINFO::NoOfPowers(MaxStates) - INVINFO::LongestRoute(MaxStates) - 1);

// The bound after Extra terms, rounded as the sum's own loop rounds it.
constexpr double TailAfter(double Expected, int Extra) {
  double Tail = 1;
  for (int K = 1; K <= Extra; K++) Tail *= Expected / K;
  return Tail;
}

// The least Expected from 0 to 1 whose bound after Extra terms is not negligible. Every ratio, and
// so every rounded product of them, grows with Expected, so halving the range of the bits of the
// positive doubles finds it.
constexpr double LeastNotNegligible(int Extra) {
  std::uint64_t Low = 0, High = std::bit_cast<std::uint64_t>(1.0);
  while (High - Low > 1) {
    const std::uint64_t Middle = Low + (High - Low) / 2;
    if (TailAfter(std::bit_cast<double>(Middle), Extra) < NegligibleTail)
      Low = Middle;
    else
      High = Middle;
  }
  return std::bit_cast<double>(High);
}

constexpr auto Thresholds = [] {
  std::array<double, MostExtraTerms> Least{};
  for (int Extra = 1; Extra <= MostExtraTerms; Extra++)
    Least[Extra - 1] = LeastNotNegligible(Extra);
  return Least;
}();

// The extra terms beyond the longest route. For an Expected of at most 1 no ratio exceeds 1, so
// the bound falls with every term, and the extra terms are those whose threshold Expected reaches:
// the count needs no chain of products and no branch on them. A negative Expected stops at once,
// and NaN never, as the products have it.
inline int ExtraTerms(double Expected) {
  int Extra = 0;
  for (const double Least : Thresholds) Extra += !(Expected < Least);
  return Extra;
}

}  // namespace cladovex::poissonterms
