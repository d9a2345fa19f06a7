#include "input/ptrees.h"

#include <algorithm>
#include <cstdlib>

namespace cladovex {
namespace {

// Of the internal nodes not yet taken, the first whose number of taxa is nearest to Target.
NODE* GetNextPNode(const TREE& Tree, const std::vector<bool>& Taken, int Target) {
  NODE* Best = nullptr;
  for (NODE* Node : Tree.NodeList) {
    if (Taken[Node->ID] || Node->NoTaxa < 2) continue;
    if (!Best || std::abs(Node->NoTaxa - Target) < std::abs(Best->NoTaxa - Target)) Best = Node;
  }
  return Best;
}

}  // namespace

void FindParallelPoints(TREE& Tree, int Cores) {
  Tree.PNodes.clear();
  for (NODE* Node : Tree.NodeList) Node->Visited = false;

  std::vector<bool> Taken(Tree.NoNodes());
  const int NoTaxa = Tree.Root->NoTaxa;
  for (int Pick = 1; Pick <= Cores; Pick++) {
    // The last pick takes the largest subtree that is left.
    NODE* Point = GetNextPNode(Tree, Taken, Pick == Cores ? NoTaxa : NoTaxa / Cores);
    if (Point == nullptr) break;
    Tree.PNodes.push_back(Point);
    for (NODE* Node : Tree.SubTree(*Point)) Taken[Node->ID] = Node->Visited = true;
    for (const NODE* Node = Point->Ans; Node != nullptr; Node = Node->Ans) Taken[Node->ID] = true;
  }
}

void SetPTrees(TREES& Trees, int Cores) {
  for (TREE& Tree : Trees.Tree) FindParallelPoints(Tree, Cores);
}

}  // namespace cladovex
