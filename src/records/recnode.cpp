/*
 * Finds a node of interest in each tree and tallies the hits, starting afresh on each call.
 */
#include "records/recnode.h"

#include <algorithm>

#include "records/part.h"

namespace cladovex {

const FOSSILCODE* FindFossilCode(int Code) {
  const auto* Found = std::ranges::find(FOSSILCODES, Code, &FOSSILCODE::Code);
  return Found == FOSSILCODES.end() ? nullptr : Found;
}

void SetRecNodes(RECNODE& RecNode, const TREES& Trees) {
  const PART Part = CreatPart(RecNode.Taxa);
  const bool Exact = RecNode.NodeType == RECNODE_NODE;
  RecNode.TreeNode.clear();
  RecNode.Hits = 0;
  for (const TREE& Tree : Trees.Tree) {
    NODE* Node = FindNode(Part, Tree);
    // The smallest clade may hold further taxa, and then this tree lacks the exact node.
    if (Exact && Node->NoTaxa != Part.NoTaxa()) Node = nullptr;
    // Nulls are stored too, to keep positions equal to tree numbers.
    RecNode.TreeNode.push_back(Node);
    if (Node != nullptr) RecNode.Hits += Exact ? 1 : Node->NoTaxa;
  }
}

}  // namespace cladovex
