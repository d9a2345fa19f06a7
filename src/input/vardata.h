// The variable-data file: a line of taxon names, then one alternative data set per line.
#pragma once

#include <string>

#include "records/options.h"

namespace cladovex {

// Has at least one row. Lines that do not hold one word per taxon are skipped.
VARDATA LoadVarData(const std::string& FileName, const TREES& Trees);

// Copies one data set into the first site of every taxon.
void SetVarData(TREES& Trees, const VARDATA& VarData, int Row);

}  // namespace cladovex
