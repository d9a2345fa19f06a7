// Sums of branch lengths, and clock-like lengths for a tree that has only its shape. A length that
// the tree file does not give, as is usual at the root, takes no part in any of them.
#pragma once

#include "input/treepasser.h"

namespace cladovex {

// The sum of the positive lengths.
double GetTreeLength(const NTREES& Trees, int TreeNo);

// Both include the root's own length.
double GetPathLength(const NODE& Node);
double AveBL(const TREE& Tree);

// The nodes of the subtree, the node itself included.
int NodesBelow(const NODE& Node);

// Each branch of the subtree, which must not be the whole tree, gets the number of nodes by which
// its parent's subtree exceeds its own. That puts all tips at one depth.
void MClockSetBL(const TREE& Tree, const NODE& Top);

// Those lengths for the whole tree, scaled so that the path of every tip is Height long.
void MakeUltrametric(TREE& Tree, double Height);

}  // namespace cladovex
