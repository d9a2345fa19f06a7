/*
 * Trees are read from text by LoadRaw, changed or measured, and turned back into text by Written,
 * so that one string shows both shape and lengths. The changes work on the loaded trees in place,
 * and later checks in a test rely on the earlier ones.
 */
#include "input/extras/rawtrees.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "input/extras/partitions.h"
#include "input/extras/treelengths.h"
#include "input/extras/treeshape.h"
#include "records/walks.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

NTREES LoadRaw(int NoOfTaxa, const std::vector<std::string>& TreeStrings) {
  const SCRATCH Scratch;
  return LoadNTrees(WriteText("trees", TreeFileText(NoOfTaxa, TreeStrings)));
}

std::string Written(const NTREE& Raw) { return PrintNTree(Raw.Tree, *Raw.Tree.Root); }

TEST(RawTrees, ReadBackFromTheirFile) {
  const SCRATCH Scratch;
  NTREES Trees = LoadRaw(3, {"((1:0.5,2),3:2):4", "(3,2,1)"});
  // A tree without a name is saved under its position counted from 1, here tree.2.
  Trees.Trees[1].Name.clear();
  SaveNTrees("saved", Trees);

  const NTREES Again = LoadNTrees("saved");
  EXPECT_EQ(Written(Again.Trees[0]), "((1:0.500000,2),3:2.000000):4.000000");
  EXPECT_EQ(Again.Trees[0].Name, "t");
  EXPECT_EQ(Again.Trees[1].Name, "tree.2");
  EXPECT_EQ(GetTaxaNo(Again, "C"), 3);
  EXPECT_EQ(GetTaxaNo(Again, "D"), Unset);
  // The number that GetTaxaNo gives for C finds no name here, so the two lookups do not undo each
  // other.
  EXPECT_EQ(GetTaxaName(Again, 3), std::nullopt);
}

TEST(Partitions, AreCountedOverTheSampleWhateverTheOrderOfTheirTips) {
  const NTREES Trees = LoadRaw(3, {"((1,2),3)", "((1,3),2)", "(2,(3,1))", "(3,2,1)"});
  const PARTITIONS Partitions = GetPartitons(Trees);
  // The most frequent group comes first. All four trees hold 1, 2 and 3; two of them join 1 and 3,
  // so 2 / 4 = 0.5. The last tree has no inner group and adds only the full set.
  ASSERT_THAT(Partitions.Distinct, ElementsAre(FieldsAre(ElementsAre(1, 2, 3), 4, 1),
                                               FieldsAre(ElementsAre(1, 3), 2, 0.5),
                                               FieldsAre(ElementsAre(1, 2), 1, 0.25)));
  EXPECT_TRUE(IsPartitionSubSet(Partitions.Distinct[0], Partitions.Distinct[1]));
  EXPECT_FALSE(IsPartitionSubSet(Partitions.Distinct[1], Partitions.Distinct[2]));
  EXPECT_EQ(OutputOf([&] { PrintTreePartition(Trees, Partitions, 1); }),
            "t\n0\t0.000000\t3\t\tA\tB\tC\n2\t0.500000\t2\t\tA\tC\n");
}

TEST(Polytomies, AreRefusedUntilTheyAreResolved) {
  NTREES Trees = LoadRaw(6, {"(1,2)", "((1,2,3,4),5,6)"});
  EXPECT_FALSE(BinaryTree(Trees.Trees[1].Tree));
  EXPECT_EQ(ErrorOf([&] { CheckBaseTirs(Trees); }),
            "Error: Tree 2 has a 3-way basal polytomy, only rooted binary trees are allowed.\n");
  EXPECT_EQ(ErrorOf([&] { CheckPoly(Trees); }),
            "Error: Tree 2 has a 3-way polymotme.\n"
            "\tNode 1\t(1,2,3,4)\n\tNode 2\t5\n\tNode 3\t6\n");

  // Tips are split off from the left until two remain, so four children need two new nodes and the
  // three at the root need one. Each new branch gets the length 2, and the old ones stay without a
  // length.
  ResolveTreesDet(Trees, 2);
  EXPECT_EQ(Written(Trees.Trees[1]), "((1,(2,(3,4):2.000000):2.000000),(5,6):2.000000)");
  EXPECT_TRUE(BinaryTree(Trees.Trees[1].Tree));
  EXPECT_NO_THROW(CheckPoly(Trees));
}

TEST(TipRemoval, NeedsTheTipAndTwoOthers) {
  NTREES Trees = LoadRaw(3, {"((1:1,2:2):3,3:4)"});
  TREE& Tree = Trees.Trees[0].Tree;
  RemoveTaxaFromTree(Tree, "A");
  EXPECT_EQ(TreeString(Tree, 0), "(2:5,3:4)");
  // The tree is down to two tips here, yet the missing name is what gets reported, so the tip is
  // looked up before the tips are counted.
  EXPECT_THAT(ErrorOf([&] { RemoveTaxaFromTree(Tree, "A"); }),
              testing::EndsWith(" Cound not find taxa A\n"));
  EXPECT_EQ(ErrorOf([&] { RemoveTaxaFromTree(Tree, "B"); }),
            "There must be two or more taxa in a tree\n");
}

TEST(ClockLengths, ReachTheHeightWithOrWithoutARootLength) {
  NTREES Trees = LoadRaw(3, {"((1,2),3)", "((1,2),3):1"});
  for (NTREE& Raw : Trees.Trees) MakeUltrametric(Raw.Tree, 20);
  EXPECT_EQ(Written(Trees.Trees[0]), "((1:10.000000,2:10.000000):10.000000,3:20.000000)");
  // The root length is part of the height: 4 + 8 + 8 = 20 and 4 + 16 = 20. It also counts as a
  // fifth branch in the average below.
  EXPECT_EQ(Written(Trees.Trees[1]), "((1:8.000000,2:8.000000):8.000000,3:16.000000):4.000000");
  EXPECT_EQ(GetTreeLength(Trees, 0), 50);
  EXPECT_EQ(AveBL(Trees.Trees[0].Tree), 50.0 / 4);
  EXPECT_EQ(AveBL(Trees.Trees[1].Tree), 44.0 / 5);
}

}  // namespace
}  // namespace cladovex
