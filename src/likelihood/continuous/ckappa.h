// The covariance matrix V of a tree, under kappa and the other transforms, and its inverse.
#pragma once

#include "foundation/matrix.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Whether V changes from one state to the next on the same tree.
bool EstTreeTransform(const OPTIONS& Opt);

// Gives the tree its prepared lengths, raised to Kappa unless that is Unset, and their depths.
void SetKappaDepths(TREE& Tree, double Kappa);

// V from the nodes' depths.
void CalcPVarCoVar(const TREE& Tree, MATRIX& V);

// The inverse for the state's tree and transform values. It is computed only when it is not held.
const INVERSEV& FindInvV(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

}  // namespace cladovex
