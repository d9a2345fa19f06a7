// What the searches minimise: minus the log-likelihood of a free vector.
#pragma once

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

// The scale on which a search moves: the logarithm of each free value, held within the logarithms
// of its bounds. The minimiser's steps are of order 1, which in logs is a factor of e at any size
// of value, so a rate of 1e-3 and a gamma shape near its bound of 1000 are searched alike; and its
// tolerance, relative to the length of the point, becomes relative to each value.
class SEARCHSCALE {
 public:
  SEARCHSCALE(const OPTIONS& Opt, int NoOfRates);

  std::vector<double> ToSearch(std::span<const double> Free) const;
  void ToFree(std::span<const double> Search, std::span<double> Free) const;

 private:
  std::vector<RANGE> Logs;  // of the bounds of each entry
};

// The free vector with each estimated transform at the value that leaves the model as it would be
// without it: a gamma shape at its upper bound, where the categories all but coincide, and kappa,
// delta and lambda at 1.
std::vector<double> AtNeutral(const OPTIONS& Opt, const RATES& Rates);

}  // namespace cladovex
