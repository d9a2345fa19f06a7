// Generalised least squares: the data are normal with covariance Sigma (x) V around a root value
// (random walk), a trend along the path from the root (directional), or a regression.
#pragma once

#include <span>

#include "foundation/linalg.h"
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

// How the design fits the row Site of TEMPCONVARS::ZW, a pass, by least squares on the passes
// themselves, whose rows are the contrasts and the root, with the coefficients of the centred
// design. X' V^-1 X squares their condition, and OU on tips at unequal depths gives them weights
// that span dozens of orders of magnitude: there it cannot tell a design or a fit that is exact but
// for rounding from one that is not, and its coefficients lose their accuracy where these keep it.
LSFIT FitPasses(TEMPCONVARS& Temp, int Site, std::span<double> Coefficients);

}  // namespace cladovex
