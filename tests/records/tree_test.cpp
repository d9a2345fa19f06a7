/*
 * Checks how a tree stores its nodes, keeps them in preorder, finds the node for a set of taxa and
 * walks its branches. An ID is a node's place in the node list, so the expected IDs follow from
 * reading a tree string from left to right, the root being 0. The walks start below the node they
 * are given, so the length above it is neither summed nor scaled.
 */
#include "records/tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/part.h"
#include "records/recnode.h"
#include "records/walks.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using testing::ElementsAre;

// Reads one plain member from each node, in the order given.
template <typename FIELD>
std::vector<FIELD> Column(NODESPAN Nodes, FIELD NODE::*Field) {
  std::vector<FIELD> Values;
  for (const NODE* Node : Nodes) Values.push_back(Node->*Field);
  return Values;
}

// Lengths are kept by the tree and reached through a method, so Column cannot read them.
std::vector<double> Lengths(NODESPAN Nodes) {
  std::vector<double> Values;
  for (const NODE* Node : Nodes) Values.push_back(Node->Length());
  return Values;
}

// Across the ends of the blocks: each node is found where it was made, in order, also after the
// store has moved, whatever the size of its first block.
TEST(NodeStore, KeepsEveryNodeWhereItWasMade) {
  constexpr int Count = 64 + 128 + 256 + 5;
  for (const size_t Expected : {1, 3, 64, Count - 1, Count}) {
    NODESTORE Store(Expected);
    std::vector<NODE*> Made;
    // Addresses are kept, not copies: growth that moved earlier nodes would break the comparison
    // below.
    for (int No = 0; No < Count; No++) Made.push_back(&Store.emplace_back());
    NODESTORE Kept = std::move(Store);
    EXPECT_EQ(Store.size(), 0U);  // NOLINT(bugprone-use-after-move): one moved from is empty
    ASSERT_EQ(Kept.size(), static_cast<size_t>(Count));
    std::vector<NODE*> InOrder;
    for (NODE& Node : Kept) InOrder.push_back(&Node);
    EXPECT_EQ(InOrder, Made) << Expected;
  }
}

TEST(NodeList, FollowsAnAdditionInTheMiddle) {
  TREES Trees = LoadFixture(3, {"((1:1,2:2):3,3:4)"});
  TREE& Tree = Trees.Tree[0];
  NODE& Clade = *Tree.NodeList[1];
  // The new tip comes last among the clade's children, so SetNodeList gives it ID 4 and moves the
  // old tip 3 from 4 to 5. The tree then has four tips for three taxa, and NoTaxa counts tips.
  AddNode(Tree, &Clade).Taxa = Trees.Taxa[2].get();
  SetNodeList(Tree);
  EXPECT_THAT(Column(Tree.NodeList, &NODE::ID), ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_THAT(Column(Tree.NodeList, &NODE::NoBelow), ElementsAre(5, 3, 0, 0, 0, 0));
  EXPECT_THAT(Column(Tree.NodeList, &NODE::NoTaxa), ElementsAre(4, 3, 1, 1, 1, 1));
  EXPECT_THAT(Lengths(Tree.SubTree(Clade)), ElementsAre(3, 1, 2, Unset));
  // The evaluations read the lengths by ID from where the tree keeps them.
  for (int ID = 0; ID < Tree.NoNodes(); ID++)
    EXPECT_EQ(&Tree.Lengths[ID], &Tree.NodeList[ID]->Length()) << ID;
}

// In the first case a taxon given twice and out of order still leads to the pair at ID 4. In the
// last, nodes 1 and 2 hold the same two taxa because 2 is an only child, and the outer one is
// taken.
TEST(FindNode, TakesTheSmallestCladeAndOfEqualOnesTheOuter) {
  struct CASE {
    std::string Tree;
    std::vector<int> Taxa;
    int ID;
  };
  for (const CASE& Case : std::vector<CASE>{
           {"(4:1,(3:1,(1:1,2:1):1):1)", {2, 1, 2}, 4},
           {"(4:1,(3:1,(1:1,2:1):1):1)", {1, 3}, 2},
           {"(4:1,(3:1,(1:1,2:1):1):1)", {1, 4}, 0},
           {"(((1:1,2:1):1):1,3:1,4:1)", {1, 2}, 1},
       }) {
    const TREES Trees = LoadFixture(4, {Case.Tree});
    EXPECT_EQ(FindNode(CreatPart(TaxaOf(Trees, Case.Taxa)), Trees.Tree[0])->ID, Case.ID)
        << Case.Tree;
  }
}

TEST(NodeOfInterest, AnExactNodeMayBeAbsentWhereAnAncestorIsNot) {
  const TREES Trees = LoadFixture(3, {"((1:1,2:1):1,3:1)", "((1:1,3:1):1,2:1)"});
  NODE* const Clade = Trees.Tree[0].NodeList[1];

  const RECNODE Exact = NodeOfInterest(Trees, RECNODE_NODE, {1, 2});
  EXPECT_THAT(Exact.TreeNode, ElementsAre(Clade, nullptr));
  EXPECT_EQ(Exact.Hits, 1);

  RECNODE Ancestor = NodeOfInterest(Trees, RECNODE_FOSSIL, {1, 2});
  SetRecNodes(Ancestor, Trees);  // a second look-up replaces the first
  EXPECT_THAT(Ancestor.TreeNode, ElementsAre(Clade, Trees.Tree[1].Root));
  // For this kind the hits add up the taxa below the nodes found, 2 in the first tree and 3 at the
  // root of the second. Hits left over from the first look-up would make it 10.
  EXPECT_EQ(Ancestor.Hits, 2 + 3);
}

TEST(Walks, LeaveOutTheBranchAboveTheirNode) {
  TREES Trees = LoadFixture(3, {"((1:1,2:2):3,3:4):50"});
  TREE& Tree = Trees.Tree[0];
  const NODE& Clade = *Tree.NodeList[1];
  SetTreesDistToRoot(Trees);
  EXPECT_THAT(Column(Tree.NodeList, &NODE::DistToRoot), ElementsAre(0, 3, 4, 5, 4));
  EXPECT_EQ(SumNodeBL(Tree, *Tree.Root), 10);
  EXPECT_EQ(SumNodeBL(Tree, *Tree.NodeList[2]), 0);

  // Scales the lengths 1 and 2 to 10 and 20 and leaves the clade's own 3. Squaring then gives 9,
  // 100, 400 and 16, while the 50 above the root stays.
  ScaleSubTree(Tree, Clade, 10);
  TreeBLToPower(Tree, 2);
  EXPECT_THAT(Lengths(Tree.NodeList), ElementsAre(50, 9, 100, 400, 16));
  ReSetBranchLength(Tree);
  EXPECT_EQ(TreeString(Tree, 1), "((1:1.0,2:2.0):3.0,3:4.0)");
  EXPECT_EQ(ErrorOf([&] { ScaleSubTree(Tree, *Tree.NodeList[2], 2); }),
            "Sub Tree can only scale internal nodes.\n");
}

}  // namespace
}  // namespace cladovex
