#include "likelihood/objective.h"

#include <algorithm>

#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"

namespace cladovex {

double LhPraxis::operator()(std::span<double> Point) {
  if (!Opt.UseContinuousData()) CheckRatesVec(Point);
  std::ranges::copy(Point, Rates.Rates.begin());
  const double Lh = Likelihood(Opt, Trees, Rates);
  if (Lh == Impossible) return ImpossibleScore;
  ImpossibleScore = std::max(ImpossibleScore, -2 * Lh);
  return -Lh;
}

}  // namespace cladovex
