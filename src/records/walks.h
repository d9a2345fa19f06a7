// Walks over the branch lengths of a tree. None changes its shape.
#pragma once

#include <string>

#include "records/trees.h"

namespace cladovex {

// The root's own length never counts.
void SetTreeDistToRoot(TREE& Tree);
void SetTreesDistToRoot(TREES& Trees);

// Keep the working lengths as those that transforms start from, and go back to them.
void SetAsUserBranchLength(TREE& Tree);
void ReSetBranchLength(TREE& Tree);

// Both leave out the node's own branch.
double SumNodeBL(const TREE& Tree, const NODE& Node);
void ScaleSubTree(TREE& Tree, const NODE& Node, double Factor);

// Raises every branch length to Power: the kappa transform.
void TreeBLToPower(TREE& Tree, double Power);

// A clade in Newick form, with translate numbers for tips, without its own length or a final ";".
std::string TreeString(const TREE& Tree, const NODE& Top, int Decimals);
inline std::string TreeString(const TREE& Tree, int Decimals) {
  return TreeString(Tree, *Tree.Root, Decimals);
}

}  // namespace cladovex
