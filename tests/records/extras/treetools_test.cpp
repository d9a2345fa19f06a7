/*
 * Checks the helpers for sets of taxa, look-ups, listings and changes to a tree, on trees small
 * enough to work out by hand. Sets and look-ups use positions from 0, while tree strings use
 * numbers from 1. Changes to a tree's nodes take effect in its node list only after SetNodeList.
 */
#include "records/extras/treetools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/extras/taxasets.h"
#include "records/extras/taxatools.h"
#include "records/walks.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using testing::ElementsAre;

TEST(TaxaSets, HoldPositionsInAscendingOrder) {
  const TREES Trees = LoadFixture(4, {"((4:1,(2:1,1:1):1):1,3:1)"});
  const TREE& Tree = Trees.Tree[0];
  // The tree names this clade's taxa as 4, 2, 1; the set must still list A, B, D.
  const PART Outer = GetNodePart(Tree, *Tree.NodeList[1]);
  const PART Inner = GetNodePart(Tree, *Tree.NodeList[3]);
  EXPECT_EQ(OutputOf([&] { PrintPart(StdOut(), Trees, Outer); }), "Part:\t3\tA\tB\tD\t");
  EXPECT_TRUE(PartSubSet(Outer, Inner));
  EXPECT_FALSE(PartSubSet(Inner, Outer));
  EXPECT_FALSE(TaxaInPart(2, Outer));
  EXPECT_TRUE(PartEqual(GetPartDiff(Outer, {}), Outer));
  // The 4 stands only in the second set and has no effect.
  EXPECT_THAT(GetPartDiff({{1, 3, 5, 7}}, {{3, 4, 7}}).Taxa, ElementsAre(1, 5));
}

TEST(TaxaTools, TellPositionsFromNumbers) {
  const TREES Trees = LoadFixture(2, {"(1:1,2:1)"});
  EXPECT_EQ(TaxaIndexToNo(Trees, GetTaxaPos(Trees, "B")), 2);
  EXPECT_EQ(TaxaNoToIndex(Trees, 2), 1);
  EXPECT_EQ(GetTaxaPos(Trees, "b"), Unset);
  EXPECT_EQ(GetTName(Trees, 1), "A");
  EXPECT_EQ(GetTName(Trees, 0), std::nullopt);
  EXPECT_THAT(ErrorOf([&] { TaxaNoToIndex(Trees, 0); }),
              testing::MatchesRegex("trees::[0-9]+ Taxa No 0 not valid.\n"));
}

TEST(Listings, ShowTheDataAndTheFirstTree) {
  const TREES Trees = LoadFixture(2, {"(2:0,1:1):1"}, "A 1.5\nB ?");
  // Only the regression listing shows the dependent value. The unknown trait of B prints as "-" in
  // one listing and as 0 in the other.
  Trees.Taxa[1]->Dependant = 7;
  EXPECT_EQ(OutputOf([&] { PrintTaxaData(Trees, false); }), "A\t1.5\t\nB\t-\t\n");
  EXPECT_EQ(OutputOf([&] { PrintDataCon(Trees, MODEL_CON_REGRESSION); }),
            "A\t1.500000\t|\t0.000000\nB\t0.000000\t|\t7.000000\n");
  EXPECT_EQ(OutputOf([&] { PrintTaxaNames(Trees.Tree[0], *Trees.Tree[0].Root); }),
            "B\t0.000000\nA\t1.000000\n");
  EXPECT_EQ(OutputOf([&] { TestTreeLoad(Trees); }), "1\tA\n2\tB\n2\t2\tB\n1\t1\tA\n");
  EXPECT_THAT(OutputOf([&] { ListOddKTTaxa(Trees); }),
              testing::StartsWith("0\t1.000000\t0.000000\tNonZero\n1\t0.000000\t-inf\tZeor\n"));
}

TEST(TreeTools, NormalisingWeighsEveryTreeAlike) {
  TREES Trees = LoadFixture(3, {"(1:1,2:1,3:1):50", "((1:3,2:3):3,3:3)"});
  // The mean lengths are 1 and 3, without the 50 above the root. Their mean is 2, and a factor of
  // 0.05 brings it to 0.1; pooling all seven branches would give 0.047.
  NormaliseTrees(FindTreeNormalise(Trees), Trees);
  EXPECT_EQ(TreeString(Trees.Tree[0], 3), "(1:0.050,2:0.050,3:0.050)");
  EXPECT_EQ(FindMaxPoly(Trees), 3);
}

TEST(TreeTools, AnOnlyChildTakesItsParentsPlace) {
  TREES Trees = LoadFixture(3, {"(1:1,(2:2):5,3:3)"});
  TREE& Tree = Trees.Tree[0];
  // The child's length becomes 5 + 2 = 7, so its distance from the root stays the same.
  AddOrphanNode(*Tree.NodeList[2]);
  SetNodeList(Tree);
  EXPECT_EQ(TreeString(Tree, 0), "(1:1,2:7,3:3)");

  Tree.NodeList[1]->ID = Tree.NodeList[3]->ID = Unset;
  // Only nodes whose ID is unset are numbered, from 10 on, and the next free number is returned.
  EXPECT_EQ(SetDelNodeIDs(*Tree.Root, 10), 12);
  EXPECT_EQ(Tree.NodeList[3]->ID, 11);
}

}  // namespace
}  // namespace cladovex
