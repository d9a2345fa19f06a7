// The transforms and variable rates of the contrast models, which act on the branch lengths.
#pragma once

#include "records/kinetree.h"
#include "records/rates.h"
#include "records/tree.h"

namespace cladovex {

// Applies kappa, OU, delta and lambda, in this order, to the working lengths. With Norm, each
// leaves the tree's total length as it was.
void TransformContrastTree(TREE& Tree, const PARAMETERS& Rates, bool Norm = true);

// Applies the scalings to the working lengths and keeps their total, so that only the relative
// rates change.
void Kinetree(TREE& Tree, const KINETREE& Scalings);

}  // namespace cladovex
