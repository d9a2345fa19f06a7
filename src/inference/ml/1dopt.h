// The search for a single free parameter.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/transforms.h"
#include "records/trees.h"

namespace cladovex {

// Leaves the best value in the free vector.
void Opt1D(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

// Where the search for a transform starts.
double SetDefConP(const TRANSFORM& Transform);

}  // namespace cladovex
