// Scores given lines and data under the least-squares regression, prepared for a chain.
#pragma once

#include <span>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Prints the log-likelihood on the first tree of every row of ./Seq/Res.txt, and ends the process.
[[noreturn]] void CladoModeTest(const OPTIONS& Opt, TREES& Trees);

// A row has a value per taxon. The first two are the intercept and the slope, so the first two taxa
// keep their dependent values; the others take theirs from it. A shorter row ends the run.
void SetData(TREES& Trees, RATES& Rates, std::span<const double> Row);

// Prints the taxa's first sites, and puts their dependent values on the line with these
// Coefficients, intercept first, plus their Noise.
void GenDataFormModel(TREES& Trees, std::span<const double> Coefficients,
                      std::span<const double> Noise);

}  // namespace cladovex
