// The Bayesian analysis: burn-in, samples and stepping stones, and the files that they go to.
#pragma once

#include "records/options.h"
#include "records/trees.h"

namespace cladovex {

void MCMC(OPTIONS& Opt, TREES& Trees);

}  // namespace cladovex
