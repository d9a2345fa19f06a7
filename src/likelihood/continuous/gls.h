// Generalised least squares: the data are normal with covariance Sigma (x) V around a root value
// (random walk), a trend along the path from the root (directional), or a regression.
#pragma once

#include <span>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Estimates Rates.Sigma and, under maximum likelihood, Rates.Alpha and Rates.Beta.
double LHRandWalk(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

// The weighted mean (1' V^-1 Y) / (1' V^-1 1).
double MLFindAlphaMean(TREEV& V, std::span<const double> Y);

// The regression's prediction for one taxon.
double CalcZAReg(const RATES& Rates, const TAXA& Taxa);

// Fills TEMPCONVARS::XT, XW and XVX for the directional model or the regression.
void SetDesign(const OPTIONS& Opt, TREES& Trees, TREEV& V);

}  // namespace cladovex
