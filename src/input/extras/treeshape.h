// Polytomies: finding, refusing and resolving them; and the removal of a tip from a single tree.
#pragma once

#include <string>

#include "input/treepasser.h"

namespace cladovex {

// Whether no node has more than two children.
bool BinaryTree(const TREE& Tree);

// End the run at the first root, or the first clade, that has other than two children.
void CheckBaseTirs(const NTREES& Trees);
void CheckPoly(const NTREES& Trees);

// Moves all children but the first of a polytomy under a new second child of that Length, and
// returns it. SetNodeList must follow.
NODE& ResolveNode(TREE& Tree, NODE& Node, double Length);

// Resolve every polytomy at and below a node, or of every tree.
void ResolveTreeDet(TREE& Tree, const NODE& Top, double Length);
void ResolveTreesDet(NTREES& Trees, double Length);

// Removes the first tip of that name. The taxon stays in its list.
void RemoveTaxaFromTree(TREE& Tree, const std::string& Name);

}  // namespace cladovex
