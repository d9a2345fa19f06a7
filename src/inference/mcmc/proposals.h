// One proposal of a chain.
#pragma once

#include "inference/mcmc/schedule.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Changes Rates by one move, and notes its kind in the schedule, which must not be empty.
void MutateRates(const OPTIONS& Opt, const TREES& Trees, RATES& Rates, SCHEDULE& Schedule,
                 ITERATION It);

}  // namespace cladovex
