// How well a least-squares regression fits. Both routines follow an evaluation of the state.
#pragma once

#include <vector>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

struct REGRESSIONFIT {
  double RSquared = 0;  // the squared weighted correlation of observed and predicted values
  double SSE = 0;
  double SST = 0;
  double ErrorRatio = 0;  // the share of SST that the residuals do not hold
};

REGRESSIONFIT FindRSquared(TREES& Trees, const RATES& Rates);

// The variances of the coefficients: the intercept's first, unless it is held at zero.
std::vector<double> FindRegVar(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

}  // namespace cladovex
