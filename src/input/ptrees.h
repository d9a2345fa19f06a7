// How a tree's nodes are shared out among threads.
#pragma once

#include "records/trees.h"

namespace cladovex {

// Sets TREE::NodeGroups, for the discrete pruning where threads share a site's rows, and for the
// contrasts.
void SetFlatternedNodes(TREE& Tree);

// Sets TREE::PNodes to at most Cores subtrees, for the contrasts, and NODE::Visited within them.
void FindParallelPoints(TREE& Tree, int Cores);

// Both, on every tree, for the contrasts.
void SetPTrees(TREES& Trees, int Cores);

}  // namespace cladovex
