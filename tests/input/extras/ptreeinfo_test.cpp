/*
 * A tree is divided among threads or given its fixed points, and the tests compare the printed
 * groups or the nodes chosen.
 */
#include "input/extras/ptreeinfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "input/ptrees.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

TEST(ThreadSplitInfo, ListsGroupsAndPoints) {
  TREES Trees = LoadFixture(5, {"((2:1,1:1):1,(3:1,4:1):1,5:1)"});
  SetPTrees(Trees, 2);
  EXPECT_EQ(OutputOf([&] { PrintPNodes(Trees.Tree[0]); }),
            "No Groups\t2\nSize\t2\t1\t\n0\t2\n\t2\tB,A,\n\t2\tC,D,\n1\t1\n\t5\tB,A,C,D,E,\n");
  // Two groups of two tips hold 4 of the 5 taxa, which gives 80 per cent. Tip 5 hangs directly
  // from the root and makes up the other 20.
  EXPECT_EQ(OutputOf([&] { PrintPPartInfo(Trees, Trees.Tree[0]); }),
            "Part:\t2\tA\tB\t\nPart:\t2\tC\tD\t\nNo P Taxa\t80.000000\nNo S Taxa\t20.000000\n");
}

TEST(ThreadSplitInfo, FixedPointsAreNullWhereTheTreeLacksThem) {
  TREES Trees = LoadFixture(1000, {CombTree(1000, 1)});
  TREE& Tree = Trees.Tree[0];
  SetBirdPoints(Tree);
  EXPECT_THAT(Tree.PNodes, testing::ElementsAre(nullptr, nullptr, Tree.NodeList[1000 - 980],
                                                Tree.NodeList[1000 - 816]));
}

}  // namespace
}  // namespace cladovex
