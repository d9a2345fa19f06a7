// Random starting points with a possible likelihood, for searches and chains alike.
#pragma once

#include "foundation/errors.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

inline constexpr int MaxStartAttempts = 10000;

// Ends the run when there is none to be found. A state without free values is left as it is, and
// the result is false; otherwise Rates.Lh is the likelihood of the values found.
bool FindValidStartSet(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

Fatal NoValidStart();

// A power of ten from 0.001 to 1000.
double RandScale(RANDSTATES& RS);

}  // namespace cladovex
