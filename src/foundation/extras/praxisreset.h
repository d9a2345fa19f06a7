#pragma once

#include "foundation/praxis.h"

namespace cladovex {

// Gives the work fields, Ktm and PrintLevel the values of a default PRAXSTATE. The problem and the
// sizes of the vectors stay.
void BlankPraxisState(PRAXSTATE& State);

}  // namespace cladovex
