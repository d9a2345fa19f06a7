// How a tree's nodes are shared out among threads.
#pragma once

#include "records/trees.h"

namespace cladovex {

// Sets TREE::NodeGroups, for the discrete pruning and the contrasts.
void SetFlatternedNodes(TREE& Tree);

// Sets TREE::PNodes to at most Cores subtrees, for the contrasts, and NODE::Visited within them.
void FindParallelPoints(TREE& Tree, int Cores);

void SetPTrees(TREES& Trees, int Cores);

}  // namespace cladovex
