// The log-likelihood itself, not negated, at a point that holds the estimated transforms.
#pragma once

#include <span>

#include "likelihood/continuous/gls.h"
#include "likelihood/contrast/contrastsstd.h"
#include "likelihood/mapping.h"

namespace cladovex {

inline double LhPraxisCon(const OPTIONS& Opt, TREES& Trees, RATES& Rates,
                          std::span<const double> Point) {
  MapConParams(Opt, Rates, Point);
  return LHRandWalk(Opt, Trees, Rates);
}

inline double LhPraxisContrast(const OPTIONS& Opt, TREES& Trees, RATES& Rates,
                               std::span<const double> Point) {
  MapConParams(Opt, Rates, Point);
  return CalcContrastLh(Opt, Trees, Rates);
}

}  // namespace cladovex
