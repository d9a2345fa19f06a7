// How a tree's nodes are shared out among threads.
#pragma once

#include "records/trees.h"

namespace cladovex {

// Sets TREE::PNodes to at most Cores subtrees, for the contrasts, and NODE::Visited within them.
void FindParallelPoints(TREE& Tree, int Cores);

// The same on every tree.
void SetPTrees(TREES& Trees, int Cores);

}  // namespace cladovex
