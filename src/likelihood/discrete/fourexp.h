// The exponentials of four numbers at once, as the eigen route of a four-state transition matrix
// needs them: the same to the last bit as std::exp gives them, so that no result depends on
// whether the lanes were taken.
#pragma once

#include "likelihood/discrete/fourstates.h"

namespace cladovex::fourstates {

// Whether this processor has the instructions that ExpInLanes needs: AVX2 and FMA.
bool CanExpInLanes();

// Whether the eigen route takes its exponentials from ExpInLanes: the processor can, and at first
// use ExpInLanes gave what std::exp gives, to the bit, on arguments where a libm computed otherwise
// would differ. Elsewhere, as with another libm or a processor on which libm takes its path without
// FMA, it calls std::exp.
bool ExpTakesLanes();

// Y[K] = std::exp(X[K] T) for K < 4, in one vector register, where this processor CanExpInLanes.
// It reproduces the steps of glibc's exp on processors with FMA: x = (k + r) ln 2 / 128 with k
// whole, and exp(x) = 2^(k / 128) exp(r ln 2 / 128) from a table of 2^(i / 128) and a polynomial.
// Lanes with |x| < 2^-54 give 1 + x, as exp does, and those with NaN, infinities or |x| >= 512,
// where exp takes other paths, take std::exp one by one. The products are taken in the lanes, so
// that X is loaded as it has long been in memory: four stores just made would hold up the load.
void ExpInLanes(const double* X, double T, double* Y);

}  // namespace cladovex::fourstates
