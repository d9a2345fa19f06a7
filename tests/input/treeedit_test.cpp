/*
 * Checks the edits that change the taxa, shape or branch lengths of loaded trees, and that a saved
 * file reads back as the trees it was written from. Trees are built from short strings by
 * LoadFixture, edited in place and compared as the text that TreeString makes, which leaves out
 * the root's own length. Removal keeps the numbers of the taxa that stay but closes up their
 * Index, so the expected strings can go on using the first numbers.
 */
#include "input/treeedit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "foundation/format.h"
#include "input/names.h"
#include "input/trees.h"
#include "records/walks.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using testing::ElementsAre;

bool Remove(TREES& Trees, const std::vector<int>& Numbers) {
  // The taxa are looked up before any is removed, so a number listed twice leads to a taxon that
  // is already gone by its second turn.
  return RemoveTaxa(Trees, TaxaOf(Trees, Numbers));
}

std::string Shape(const TREES& Trees, int Decimals = 0) {
  return TreeString(Trees.Tree[0], Decimals);
}

// With polytomies and with clades of one child.
std::string RandomTree(int NoOfTaxa, std::mt19937& Random) {
  std::vector<std::string> Items;
  for (int No = 1; No <= NoOfTaxa; No++) Items.push_back(std::to_string(No));
  while (Items.size() > 1) {
    std::ranges::shuffle(Items, Random);
    std::string Clade;
    // Takes one to three items off the end, or fewer if they run out. A draw of one wraps a single
    // item and leaves the count as it was, which is how clades of one child arise. Seventeen
    // significant digits bring each double back exactly.
    for (size_t Left = 1 + Random() % 3; Left > 0 && !Items.empty(); Left--, Items.pop_back())
      Clade += Format("%c%s:%.17g", Clade.empty() ? '(' : ',', Items.back().c_str(),
                      std::uniform_real_distribution()(Random));
    Items.push_back(Clade + ')');
  }
  return Items[0];
}

TEST(TaxonRemoval, JoinsTheBranchesAroundACladeOfOneChild) {
  struct CASE {
    std::string Before;
    std::vector<int> Removed;
    std::string After;
  };
  // Joined lengths add up: 2:2 below 10 becomes 2:12. A removal also joins clades of one child
  // that it did not make, as in 2 + 30 + 40 = 72, but an empty list leaves them alone. Lengths
  // above a clade that becomes the root are dropped.
  for (const CASE& Case : std::vector<CASE>{
           {"((1:1,2:2):10,3:3,4:4)", {1}, "(2:12,3:3,4:4)"},
           {"((1:1,2:2,3:3):10,4:4)", {2}, "((1:1,3:3):10,4:4)"},
           {"(1:1,((2:2,3:3):10,4:4):20)", {1, 4}, "(2:2,3:3)"},
           {"(((1:1):10):20,((2:2):30):40,3:3,4:4)", {1}, "(2:72,3:3,4:4)"},
           {"((((1:1,2:2):10,(3:3,4:4):20):30):40)", {3, 4}, "(1:1,2:2)"},
           {"((1:1):10,2:2,3:3,4:4)", {}, "((1:1):10,2:2,3:3,4:4)"},
       }) {
    TREES Trees = LoadFixture(4, {Case.Before});
    EXPECT_TRUE(Remove(Trees, Case.Removed));
    EXPECT_EQ(Shape(Trees), Case.After) << Case.Before;
    // The root may now be a node that had an ancestor before the edit, and that link must be
    // cleared.
    EXPECT_EQ(Trees.Tree[0].Root->Ans, nullptr);
  }
}

// Sums of doubles depend on the order of adding, so joined branches must be added in an order that
// does not depend on which taxon went first. Twenty decimals let a difference in the last bit
// show.
TEST(TaxonRemoval, ManyAtOnceEqualOneAtATimeToTheLastDigit) {
  std::mt19937 Random(1);
  std::vector<std::string> Strings(20);
  for (std::string& String : Strings) String = RandomTree(16, Random);
  const std::vector<int> Removed = {9, 2, 16, 4, 11, 3, 7, 15, 1, 12, 6};

  TREES AtOnce = LoadFixture(16, Strings);
  TREES InTurn = LoadFixture(16, Strings);
  Remove(AtOnce, Removed);
  for (const int No : Removed) Remove(InTurn, {No});
  for (int TreeNo = 0; TreeNo < AtOnce.NoOfTrees(); TreeNo++)
    EXPECT_EQ(TreeString(AtOnce.Tree[TreeNo], 20), TreeString(InTurn.Tree[TreeNo], 20));
}

TEST(TaxonRemoval, StopsAtTheFirstRefusalAndKeepsWhatWasDone) {
  TREES Trees = LoadFixture(4, {CombTree(4, 1)});
  const auto Refusal = [&](const std::vector<int>& Numbers) {
    return OutputOf([&] { EXPECT_FALSE(Remove(Trees, Numbers)); });
  };
  // The first B is removed, the second is not found, and C is never tried. The next call removes A
  // and then refuses C, which would leave D alone.
  EXPECT_EQ(Refusal({2, 2, 3}), "Could not find taxa B for deleting\n");
  EXPECT_EQ(Refusal({1, 3}), "There must be two or more taxa in a tree\n");
  EXPECT_THAT(Trees.RemovedTaxa, ElementsAre("B", "A"));
  EXPECT_EQ(Shape(Trees), "(3:2,4:1)");
  ASSERT_EQ(Trees.NoOfTaxa(), 2);
  EXPECT_EQ(GetTaxaFromName(Trees, "D")->Index, 1);
}

TEST(ReconstructedNodes, BecomeTaxaWithEveryValueToEstimate) {
  TREES Trees = LoadFixture(3, {"((1:1,2:1):2,3:1)", "(1:1,(2:1,3:1):1)"}, "A 1 2\nB 3 4\nC 5 6");
  std::vector RecNodes = {NodeOfInterest(Trees, RECNODE_MRCA, {1, 2}),
                          NodeOfInterest(Trees, RECNODE_NODE, {1, 2, 3})};
  // A node of interest may share its name with a taxon, here the third one.
  RecNodes[0].Name = "C";
  AddRecNodes(Trees, RecNodes, true);
  // The new taxa take the numbers that are free, 0 and then 4, as 1 to 3 are in use. In the second
  // tree the common ancestor of 1 and 2 is the root, so both tips hang there.
  EXPECT_EQ(Shape(Trees), "((1:1,2:1,0:0):2,3:1,4:0)");
  EXPECT_EQ(TreeString(Trees.Tree[1], 0), "(1:1,(2:1,3:1):1,0:0,4:0)");

  const NODE& Tip = *Trees.Tree[0].NodeList[4];
  EXPECT_EQ(Tip.Taxa->Index, 3);
  EXPECT_EQ(Tip.Taxa->Name, "C");
  EXPECT_EQ(Tip.UserLength, 1e-7);
  EXPECT_EQ(Tip.DistToRoot, 2 + 1e-7);
  // Two new taxa with three values each, one more than the data have columns.
  EXPECT_EQ(ListEstData(Trees).size(), 6);
}

TEST(ReconstructedNodes, MustBeACladeOfEveryTree) {
  const auto Refusal = [](RECNODE_TYPE Type, const std::vector<int>& Numbers) {
    TREES Trees = LoadFixture(3, {"((1:1,2:1):1,3:1)", "(1:1,(2:1,3:1):1)"});
    return ErrorOf(
        [&] { AddRecNodes(Trees, std::vector{NodeOfInterest(Trees, Type, Numbers)}, false); });
  };
  // RECNODE_NODE needs exactly these taxa as a clade, where RECNODE_MRCA would settle for the root
  // of tree 2.
  EXPECT_THAT(Refusal(RECNODE_NODE, {1, 2}), testing::HasSubstr("is not in tree 2"));
}

TEST(Ultrametric, IsRefusedWhereACladeLiesBeyondTheFirstTip) {
  TREES Trees = LoadFixture(3, {"(1:2,(2:1,3:1):2)", "(1:2,(3:1,2:1):2.5)"});
  // The message counts trees from 0. In the second tree the first tip lies at depth 2 and the
  // clade at 2.5, so its tips would need negative lengths. In the first tree the clade lies at 2
  // itself and passes.
  EXPECT_EQ(ErrorOf([&] { MakeUM(Trees); }),
            "Tree\t1\tTip\tC\tcannot be made into an ultrametric tree.\n");
}

TEST(SavedTrees, ReadBackAsTheSameTreesAfterEachEdit) {
  using EDIT = void (*)(TREES&);
  // It must capture nothing, or it would not convert to the function pointer EDIT.
  const EDIT AddNodeOfInterest = [](TREES& Trees) {
    AddRecNodes(Trees, std::vector{NodeOfInterest(Trees, RECNODE_MRCA, {1, 2})}, false);
  };
  const SCRATCH Scratch;
  // MakeUM takes every tip to the depth of the first, 3 + 2 = 5. SetEvenRoot gives each branch at
  // the root their mean, (3 + 8 + 1) / 3 = 4.
  for (const auto& [Edit, Edited] : std::vector<std::pair<EDIT, std::string>>{
           {[](TREES& Trees) { Remove(Trees, {2}); }, "(1:5,3:8,4:1)"},
           {[](TREES& Trees) { AddTaxaErr(Trees, *Trees.Taxa[1], 5); }, "((1:2,2:6):3,3:8,4:1)"},
           {[](TREES& Trees) { AddTaxaErr(Trees, *Trees.Taxa[1], -2); }, "((1:2,2:-1):3,3:8,4:1)"},
           {MakeUM, "((1:2,2:2):3,3:5,4:5)"},
           {SetEvenRoot, "((1:2,2:1):4,3:4,4:4)"},
           {AddNodeOfInterest, "((1:2,2:1,0:0):3,3:8,4:1)"},
       }) {
    TREES Trees = LoadFixture(4, {"((1:2,2:1):3,3:8,4:1):9", "(4:7.123456789,(1:1,3:1):1,2:1)"});
    Edit(Trees);
    EXPECT_EQ(Shape(Trees), Edited);

    SaveTrees("saved", Trees);
    const TREES Again = LoadTrees("saved");
    ASSERT_EQ(Again.NoOfTaxa(), Trees.NoOfTaxa());
    for (const auto& Taxa : Trees.Taxa) EXPECT_EQ(Again.Taxa[Taxa->Index]->Name, Taxa->Name);
    // Ten decimals are what the file holds, enough for the 1e-7 of a node of interest.
    for (const int TreeNo : {0, 1})
      EXPECT_EQ(TreeString(Again.Tree[TreeNo], 10), TreeString(Trees.Tree[TreeNo], 10));
  }
}

TEST(SavedTrees, KeepEveryNameThatTheTreeFileCanHold) {
  const SCRATCH Scratch;
  const std::vector<std::string> Names = {"'x'", "it's", "two  blanks", " edges ", "", "'"};
  std::string Text = "#NEXUS\nbegin trees;\ntranslate\n";
  for (int No = 1; No <= std::ssize(Names); No++)
    Text += Format("%d %s,\n", No, QuoteName(Names[No - 1]).c_str());
  const TREES Trees =
      LoadTrees(WriteText("trees", Text + ";\ntree t = (1:1,2:1,3:1,4:1,5:1,6:1);"));
  SaveTrees("saved", Trees);
  const TREES Again = LoadTrees("saved");
  for (const auto& Taxa : Again.Taxa) EXPECT_EQ(Taxa->Name, Names[Taxa->Index]);
  // A quote inside a name does not by itself make the writer quote it.
  EXPECT_THAT(ReadText("saved"), testing::HasSubstr("\t\t2 it's,\n"));
}

TEST(SavedTrees, AreNumberedToOneWidth) {
  const SCRATCH Scratch;
  const TREES Trees = LoadFixture(2, std::vector<std::string>(10, "(2:0.5,1:1):3"));
  SaveTrees("saved", Trees);
  // Tips keep the order of the tree, not of the table, and the root's length of 3 is not written.
  const std::string String = " = (2:0.5000000000,1:1.0000000000);\n";
  EXPECT_THAT(
      ReadText("saved"),
      testing::StartsWith("#NEXUS\nbegin trees;\n\ttranslate\n\t\t1 A,\n\t\t2 B;\n\t\ttree No_01" +
                          String));
  EXPECT_THAT(ReadText("saved"), testing::EndsWith("\t\ttree No_10" + String + "end;\n"));
  EXPECT_EQ(ErrorOf([&] { SaveTrees("no/folder", Trees); }),
            "Could not open file no/folder for writting\n");
}

TEST(DeepTree, IsLoadedEditedSavedAndFreed) {
  const SCRATCH Scratch;
  // The clades nest 10000 deep, where a walk that calls itself once per level could run out of
  // stack. The assignment below also frees such a tree.
  TREES Trees = LoadFixture(10001, {CombTree(10001, 1)});
  MakeUM(Trees);
  SaveTrees("saved", Trees);
  Trees = LoadTrees("saved");

  std::vector<const TAXA*> Between;
  // Gathered only after the reload, which replaces the taxa. The first and last stay, and tip 1
  // ends with 10000 joined branches of length 1.
  for (int Index = 1; Index < 10000; Index++) Between.push_back(Trees.Taxa[Index].get());
  EXPECT_TRUE(RemoveTaxa(Trees, Between));
  EXPECT_EQ(Shape(Trees), "(1:10000,10001:10000)");
}

}  // namespace
}  // namespace cladovex
