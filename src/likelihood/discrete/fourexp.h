// The exponentials of four numbers at once, as the eigen route of a four-state transition matrix
// needs them: the same to the last bit as std::exp gives them, so that no result depends on
// whether the lanes were taken.
#pragma once

#include "likelihood/discrete/fourstates.h"

namespace cladovex::fourstates {

// Whether this processor has the instructions that ExpInLanes needs: AVX2 and FMA.
bool CanExpInLanes();

// Whether Exp takes ExpInLanes: the processor can, and at first use ExpInLanes gave what std::exp
// gives, to the bit, on arguments where a libm computed otherwise would differ. Elsewhere, as with
// another libm or a processor on which libm takes its path without FMA, Exp calls std::exp.
bool ExpTakesLanes();

// Y[K] = std::exp(X[K] T) for K < 4. The products are taken here, so that the lanes load X as it
// has long been in memory: four stores just made would hold up the load of the vector.
void Exp(const double* X, double T, double* Y);

// Y[K] = std::exp(X[K] T) for K < 4, in one vector register, where this processor CanExpInLanes.
// It reproduces the steps of glibc's exp on processors with FMA: X = (K + R) ln 2 / 128 with K
// whole, and exp(X) = 2^(K / 128) exp(R ln 2 / 128) from a table of 2^(I / 128) and a polynomial.
// Lanes with |X| < 2^-54 give 1 + X, as exp does, and those with NaN, infinities or |X| >= 512,
// where exp takes other paths, take std::exp one by one.
void ExpInLanes(const double* X, double T, double* Y);

}  // namespace cladovex::fourstates
