// The checks that need the complete configuration.
#pragma once

#include "records/options.h"

namespace cladovex {

// Ends the run on settings that have no computation together, and on too many free parameters.
void CheckOptions(const OPTIONS& Opt);

}  // namespace cladovex
