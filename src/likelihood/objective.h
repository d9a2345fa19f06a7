// What the searches minimise: minus the log-likelihood of a free vector.
#pragma once

#include <span>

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

}  // namespace cladovex
