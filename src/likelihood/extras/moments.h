// Sums, variances and residuals of the continuous data.
#pragma once

#include <span>
#include <vector>

#include "foundation/matrix.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Over the taxa, as if they were unrelated.
double FindSum(const TREES& Trees, int Site);
double FindSumSqu(const TREES& Trees, int Site);

// The variance divides by one less than the number of taxa, but the covariance by that number.
double CalcVar(const TREES& Trees, int Site);
double CalcCoVar(const TREES& Trees, int Site, int Other);

// The first on the diagonal, and the second off it.
MATRIX CalcDVarCoVar(const TREES& Trees);

// The residuals of a least-squares regression, per taxon.
std::vector<double> RegCalcZAlpha(const TREES& Trees, const RATES& Rates);

// An element of Sigma from the residuals of two traits: First' V^-1 Second / n.
double FindMLVarMatic(const INVERSEV& V, std::span<const double> First,
                      std::span<const double> Second);

// The least-squares likelihood, as a computer algebra system reads it.
void PrintMathmatCode();

}  // namespace cladovex
