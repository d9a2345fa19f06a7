// The two side files of the variable-rates model: each sample's rescaled tree, and its scalings.
#pragma once

#include "foundation/outfile.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

struct KTFILES {
  OUTFILE KTTreeFile;
  OUTFILE KTLogFile;
};

KTFILES InitKTFiles(const OPTIONS& Opt, const TREES& Trees);
void PrintKTOutput(KTFILES& Files, TREES& Trees, const RATES& Rates, ITERATION It);

}  // namespace cladovex
