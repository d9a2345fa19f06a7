// From the tree file to the sample of trees.
#pragma once

#include <string>

#include "foundation/outfile.h"
#include "records/trees.h"

namespace cladovex {

// The shortest branch of a discrete model, and the branch of a reconstructed node's tip.
inline constexpr double MinBL = 1e-7;

TREES LoadTrees(const std::string& FileName);

// Raises branches that are too short for a transition matrix, with a warning.
void SetMinBL(TREES& Trees);

// The closing lines of the options listing.
void PrintTreesInfo(OUTFILE& Out, const TREES& Trees, bool Continuous);

}  // namespace cladovex
