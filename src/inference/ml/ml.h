// Maximum likelihood, tree by tree.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

void FindML(OPTIONS& Opt, TREES& Trees);

// Fits the state to its tree, and returns the log-likelihood of a last evaluation at the fit.
double MLTree(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

}  // namespace cladovex
