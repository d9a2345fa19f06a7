// From a configured run to a finished one.
#pragma once

#include "records/options.h"
#include "records/trees.h"

namespace cladovex {

// Applies the settings that need the whole configuration, opens the log, and builds the working
// storage of the model's family. Later steps read what earlier ones set.
void PreProcess(OPTIONS& Opt, TREES& Trees);

// The final checks, the preparation and the analysis.
void RunAnalysis(OPTIONS& Opt, TREES& Trees);

}  // namespace cladovex
