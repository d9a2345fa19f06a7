// Further edits, measures and listings of trees.
#pragma once

#include "records/trees.h"

namespace cladovex {

void SetVisitedNode(const TREE& Tree, const NODE& Node, bool Visited);
void SetVisitedTree(const TREE& Tree, bool Visited);

// Numbers the subtree's nodes that have no identifier, in pre-order from Next on. Returns the
// number after the last one given.
int SetDelNodeIDs(NODE& Top, int Next);

// Puts New in the place of Old among the children of Old's parent, and changes nothing else.
void SwapNode(const NODE& Old, NODE& New);

// The first child takes the node's place and its length too. SetNodeList must follow.
void AddOrphanNode(const NODE& Node);

// The most children that any node has.
int FindMaxPoly(const TREES& Trees);

// The factor that brings the mean branch length to 0.1, every tree counting alike, and its use.
double FindTreeNormalise(const TREES& Trees);
void NormaliseTrees(double Factor, TREES& Trees);

// One line per tip at or below the node, with its length.
void PrintTaxaNames(const TREE& Tree, const NODE& Node);

// List the first tree's lengths, or the taxa and its tips, and end the process.
[[noreturn]] void ListOddKTTaxa(const TREES& Trees);
[[noreturn]] void TestTreeLoad(const TREES& Trees);

// Hooks for simulated changes along a tree. The first does nothing, so the second returns 0.
void SimRandChange();
int GetPhyChanges();

}  // namespace cladovex
