// Between a tree and its covariance matrix V, whose rows follow TREES::Taxa.
#pragma once

#include <span>
#include <vector>

#include "foundation/matrix.h"
#include "likelihood/continuous/ckappa.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// The rows of the taxa with these translate numbers. A number that no taxon has ends the run.
int GetMapID(const TREES& Trees, int TaxaNo);
std::vector<int> MapPartID(const TREES& Trees, std::span<const int> TaxaNos);

// The row of the node's first tip.
int GetVPosNode(const TREE& Tree, const NODE& Node);

// A taxon without a tip ends the run.
NODE& TaxaToNode(const TREE& Tree, const TAXA& Taxa);

// The working lengths from Node up to Ancestor, without Ancestor's own.
double DistToRoot(const NODE& Node, const NODE& Ancestor);

// V[I][J], by a walk that needs no depths.
double FindCoVar(const TREES& Trees, const TREE& Tree, int I, int J);

// Another name for it.
inline constexpr auto& CaclPVarCoVarRec = CalcPVarCoVar;

// V for the state's tree and transform values, and its inverse, by dense algebra in cubic time:
// what the pass over the tree must agree with.
INVERSEV FindInvV(TREES& Trees, const RATES& Rates);

// The way back: gives the tree the lengths that V stands for. V does not show where a node with one
// child lies, so that node gets length 0.
void VToTree(const MATRIX& V, TREE& Tree);

// Does nothing.
inline void VTest() {}

}  // namespace cladovex
