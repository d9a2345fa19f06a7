// The likelihoods of the contrast models: standard, correlation and regression.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Under maximum likelihood it estimates all of Rates.ContrastRates; under MCMC only the correlation
// model's Sigma and the regression's intercept and variance.
double CalcContrastLh(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

// The root value counts as one more contrast, with the root's extra length as its variance.
double CaclAlphaErr(const CONTRAST& Contrast, const NODE& Root, int Site, double Alpha);

}  // namespace cladovex
