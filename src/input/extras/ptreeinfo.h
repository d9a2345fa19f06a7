// A look at how a tree's nodes are shared out among threads.
#pragma once

#include "records/trees.h"

namespace cladovex {

// The names of the tips at and below the node, each followed by a comma.
void RecPrintNodeBelow(const TREE& Tree, const NODE& Node);

// The internal nodes by height, a group to each height, with the tips below each.
void PrintPNodes(const TREE& Tree);

// The parallel points, and the share of the taxa that lies below them.
void PrintPPartInfo(const TREES& Trees, const TREE& Tree);

// The first node with exactly that many taxa, if there is one.
NODE* FindNodeOfSize(const TREE& Tree, int NoTaxa);

// Four parallel points chosen by hand for a large tree of birds; null where the tree lacks one.
void SetBirdPoints(TREE& Tree);

// Only prints "Info".
void SetTreePNodes();

}  // namespace cladovex
