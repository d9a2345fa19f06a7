// From the tree file to the sample of trees.
#pragma once

#include <string>

#include "foundation/outfile.h"
#include "records/trees.h"

namespace cladovex {

TREES LoadTrees(const std::string& FileName);

// Raises branches that are too short for a transition matrix, with a warning.
void SetMinBL(TREES& Trees);

// The closing lines of the options listing.
void PrintTreesInfo(OUTFILE& Out, const TREES& Trees, bool Continuous);

}  // namespace cladovex
