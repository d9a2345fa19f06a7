/*
 * Marks, numbers, relinks and rescales nodes, and prints trees for inspection. FindTreeNormalise
 * only computes a factor, which NormaliseTrees then applies to all trees alike, so their lengths
 * relative to each other are kept. ListOddKTTaxa and TestTreeLoad end by throwing Finished, so
 * neither returns to its caller.
 */
#include "records/extras/treetools.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "foundation/errors.h"
#include "records/walks.h"

namespace cladovex {
namespace {

constexpr double NormalMeanBL = 0.1;

}  // namespace

void SetVisitedNode(const TREE& Tree, const NODE& Node, bool Visited) {
  for (NODE* Member : Tree.SubTree(Node)) Member->Visited = Visited;
}

void SetVisitedTree(const TREE& Tree, bool Visited) { SetVisitedNode(Tree, *Tree.Root, Visited); }

int SetDelNodeIDs(NODE& Top, int Next) {
  // Nodes without an identifier are in no node list, so the walk follows the links.
  for (std::vector<NODE*> Waiting = {&Top}; !Waiting.empty();) {
    NODE& Node = *Waiting.back();
    Waiting.pop_back();
    if (Node.ID == Unset) Node.ID = Next++;
    // Pushing the children in reverse makes the first child come off the stack next, so new
    // numbers run from parent to child and from first child to last. Identifiers already set are
    // kept.
    Waiting.insert(Waiting.end(), Node.NodeList.rbegin(), Node.NodeList.rend());
  }
  return Next;
}

// Only the parent's link changes. New.Ans is left to the caller, and Old must have a parent.
void SwapNode(const NODE& Old, NODE& New) { std::ranges::replace(Old.Ans->NodeList, &Old, &New); }

void AddOrphanNode(const NODE& Node) {
  assert(Node.Ans != nullptr);
  NODE& Child = *Node.NodeList.front();
  // Adding the removed branch keeps the child's distance from the root: 0.2 above 0.3 becomes 0.5.
  // Node must have exactly one child, as only the first is kept.
  Child.Length() += Node.Length();
  Child.Ans = Node.Ans;
  SwapNode(Node, Child);
}

int FindMaxPoly(const TREES& Trees) {
  int Most = 0;
  for (const TREE& Tree : Trees.Tree)
    for (const NODE* Node : Tree.NodeList) Most = std::max(Most, Node->NoNodes());
  return Most;
}

double FindTreeNormalise(const TREES& Trees) {
  double SumOfMeans = 0;
  for (const TREE& Tree : Trees.Tree)
    SumOfMeans += SumNodeBL(Tree, *Tree.Root) / Tree.Root->NoBelow;
  // Each tree counts equally, whatever its size. Means of 0.2 and 0.6 average 0.4, which gives a
  // factor of 0.25. There must be at least one tree, and the lengths must not sum to zero.
  return NormalMeanBL / (SumOfMeans / Trees.NoOfTrees());
}

void NormaliseTrees(double Factor, TREES& Trees) {
  for (TREE& Tree : Trees.Tree) ScaleSubTree(Tree, *Tree.Root, Factor);
}

void PrintTaxaNames(const TREE& Tree, const NODE& Node) {
  for (const NODE* Tip : Tree.TipsBelow(Node))
    std::printf("%s\t%f\n", Tip->Taxa->Name.c_str(), Tip->Length());
}

void ListOddKTTaxa(const TREES& Trees) {
  for (const NODE* Node : Trees.Tree[0].NodeList)
    std::printf("%d\t%f\t%f\t%s\n", Node->ID, Node->Length(), std::log(Node->Length()),
                Node->Length() == 0 ? "Zeor" : "NonZero");
  throw Finished();
}

void TestTreeLoad(const TREES& Trees) {
  for (const auto& Taxa : Trees.Taxa) std::printf("%d\t%s\n", Taxa->No, Taxa->Name.c_str());
  // A tip's label is its taxon's number, so the first two columns agree.
  for (const NODE* Tip : Trees.Tree[0].Tips)
    std::printf("%d\t%d\t%s\n", Tip->Taxa->No, Tip->Taxa->No, Tip->Taxa->Name.c_str());
  throw Finished();
}

void SimRandChange() {}

int GetPhyChanges() { return 0; }

}  // namespace cladovex
