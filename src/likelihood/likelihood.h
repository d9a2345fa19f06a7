// The one likelihood call, for every model.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// The log-likelihood of the data on the state's tree: a finite number, or Impossible. It is also
// stored in Rates.Lh, beside the parameters that have a closed-form estimate.
double Likelihood(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

// Whether Lh beats Best. Impossible loses to every other value, however low.
bool IsBetterLh(double Lh, double Best);

}  // namespace cladovex
