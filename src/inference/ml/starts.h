// Where the searches of two or more free values begin.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Draws a random start with a possible likelihood into the free vector, or ends the run when there
// is none to be found.
void DrawSearchStart(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

}  // namespace cladovex
