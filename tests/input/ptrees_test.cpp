/*
 * Checks which nodes FindParallelPoints puts in PNodes for a given number of cores, on one
 * hand-made tree of five tips.
 */
#include "input/ptrees.h"

#include <gtest/gtest.h>

#include <vector>

namespace cladovex {
namespace {

// ((1,2),((3,4),5)), whose internal nodes have the identifiers 0, 1, 4 and 5.
TREE FiveTaxa(TAXA& Taxa) {
  TREE Tree;
  std::vector<NODE*> Made;
  // Each entry is the place in Made of the node's parent, so a parent must be listed before its
  // children.
  for (const int Parent : {Unset, 0, 1, 1, 0, 4, 5, 5, 4})
    Made.push_back(&AddNode(Tree, Parent == Unset ? nullptr : Made[Parent]));
  for (NODE& Node : Tree.Nodes)
    if (Node.NodeList.empty()) Node.Taxa = &Taxa;
  SetNodeList(Tree);
  return Tree;
}

std::vector<int> IDs(NODESPAN Nodes) {
  std::vector<int> List;
  for (const NODE* Node : Nodes) List.push_back(Node->ID);
  return List;
}

TEST(ThreadSplit, ParallelPointsAreDisjointAndTheLastIsTheLargest) {
  TAXA Taxa;
  TREE Tree = FiveTaxa(Taxa);
  // With 16 cores 5 stands in for 4, the clade that holds it.
  for (const auto& [Cores, Points] :
       std::vector<std::pair<int, std::vector<int>>>{{1, {0}}, {2, {1, 4}}, {16, {1, 5}}}) {
    FindParallelPoints(Tree, Cores);
    EXPECT_EQ(IDs(Tree.PNodes), Points) << Cores << " cores";
  }
}

}  // namespace
}  // namespace cladovex
