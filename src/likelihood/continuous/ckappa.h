// The covariance matrix V of a tree, under kappa and the other transforms.
#pragma once

#include <span>

#include "foundation/matrix.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Whether V changes from one state to the next on the same tree.
bool EstTreeTransform(const OPTIONS& Opt);

// Gives the tree its prepared lengths, raised to Kappa unless that is Unset, and their depths.
void SetKappaDepths(TREE& Tree, double Kappa);

// Gives the tree the depths that V is built from under the state's transform values.
void SetStateDepths(TREE& Tree, const RATES& Rates);

// V from the nodes' depths.
void CalcPVarCoVar(const TREE& Tree, MATRIX& V);

// V for the state's tree and transform values, as a plan of the pass below.
TREEV& FindTreeV(TREES& Trees, const RATES& Rates);

// Writes into Out (one entry per taxon, or none) the pass of Y, and returns the value that it gives
// the root, which is the weighted mean (1' V^-1 Y) / (1' V^-1 1).
double TreePass(TREEV& V, std::span<const double> Y, std::span<double> Out);

// A' V^-1 B, from the two passes.
double VInvForm(TREEV& V, std::span<const double> A, std::span<const double> B);

}  // namespace cladovex
