// What the searches minimise: minus the log-likelihood of a free vector.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// An impossible point scores worse than every possible one so far, but finitely so, because the
// minimiser fits parabolas through the scores.
class LhPraxis {
 public:
  LhPraxis(const OPTIONS& Opt, TREES& Trees, RATES& Rates) : Opt(Opt), Trees(Trees), Rates(Rates) {}

  // Leaves the point in Rates, and moves discrete rates that are out of range back into it.
  double operator()(std::span<double> Point);

 private:
  const OPTIONS& Opt;
  TREES& Trees;
  RATES& Rates;
  double ImpossibleScore = -Impossible;
};

// The scale on which a search moves. The minimiser's steps are of order 1, and its tolerance is
// relative to the length of the point. Rates and the gamma shape are searched on their logarithms,
// held within the logarithms of their bounds: there a step is a factor of e at any size of value,
// so a rate of 1e-3 and a shape near its bound of 1000 are searched alike. Kappa, delta and lambda
// are exponents and multipliers of short range whose maximum often lies at 0, which logarithms
// would put out of reach, so they are searched as they are, moved up to start at 1: a maximum at
// 0 would ask of the tolerance a precision beyond reach, and the minimiser would spend all its
// evaluations there.
class SEARCHSCALE {
 public:
  SEARCHSCALE(const OPTIONS& Opt, const RATES& Rates);

  std::vector<double> ToSearch(std::span<const double> Free) const;
  void ToFree(std::span<const double> Search, std::span<double> Free) const;

  // How far a search point of a continuous model lies outside the transforms' bounds, in squares.
  // The likelihood is flat beyond a bound, where the minimiser would wander until it ran out of
  // evaluations; this slope leads it back to the bound.
  double Outside(std::span<const double> Search) const;

 private:
  // The bounds of the logarithm of each entry, or nothing for one searched as it is.
  std::vector<std::optional<RANGE>> Logs;
  // What is added to each entry searched as it is.
  std::vector<double> Shift;
  // The bounds of each transform of a continuous model on the search's scale.
  std::vector<RANGE> Box;
};

}  // namespace cladovex
