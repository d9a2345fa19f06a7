// Where the searches of two or more free values begin.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Draws a random start with a possible likelihood into the free vector, or ends the run when there
// is none to be found. A neutral start has kappa, delta and lambda at 1 and OU at its least, the
// values that leave the tree as it is, where that start is possible: the search then also climbs
// from the model without them, which the larger model holds.
void DrawSearchStart(const OPTIONS& Opt, TREES& Trees, RATES& Rates, bool Neutral);

}  // namespace cladovex
