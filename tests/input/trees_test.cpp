/*
 * Checks how a tree file is read, which files are refused and with what message, and two helpers
 * that work on loaded trees. LoadNTrees gives the names and strings of the trees, and LoadTrees
 * goes on to build nodes and taxa from them. Most refusals are tables of a text and its message,
 * run through LoadError. The messages do not share one way of counting: some number the trees from
 * 0 and others from 1, so the second tree can be 1 or 2.
 */
#include "input/trees.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/format.h"
#include "input/treepasser.h"
#include "records/walks.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using CASES = std::vector<std::pair<std::string, std::string>>;

// Each call has a scratch folder of its own, which must live until LoadTrees has read the file.
std::string LoadError(const std::string& Text) {
  const SCRATCH Scratch;
  return ErrorOf([&] { LoadTrees(WriteText("trees", Text)); });
}

TEST(TreeFile, IsReadWhateverItsLayout) {
  const SCRATCH Scratch;
  // The first "translate" stands before the trees block and must not be taken for its table.
  // Blanks within a name shrink to one, but the one before a comma stays, as in "Pan ". A line
  // without a number is passed over, and a tree may lack its semicolon.
  WriteText("trees",
            "written by hand\r\n #nexus ;\r\ntranslate\nBegin Trees ; [a\ncomment]\n\tTRANSLATE\n"
            "7   Homo   sapiens,\nnot an entry\n\n0 Pan ,\n3 Gorilla\n;\n"
            "TREE * first = [&U] ((7:1e-3,0:0):.25,3:2):0.5;\n"
            "utree second=(3:1,(0:1):1,7:-1)\nend;\nbegin other;\nanything at all\nend;\n");
  const NTREES Raw = LoadNTrees("trees");
  ASSERT_EQ(Raw.NoOfTrees(), 2);
  EXPECT_EQ(Raw.Trees[0].Name, "first");
  EXPECT_EQ(Raw.Trees[1].Name, "second");

  const TREES Trees = LoadTrees("trees");
  std::vector<std::pair<int, std::string>> Table;
  for (const auto& Taxa : Trees.Taxa) Table.emplace_back(Taxa->No, Taxa->Name);
  // Taxa keep the order of the table and are not sorted by number.
  EXPECT_EQ(Table, (decltype(Table){{7, "Homo sapiens"}, {0, "Pan "}, {3, "Gorilla"}}));
  EXPECT_EQ(TreeString(Trees.Tree[0], 3), "((7:0.001,0:0.000):0.250,3:2.000)");
  EXPECT_EQ(TreeString(Trees.Tree[1], 0), "(3:1,(0:1):1,7:-1)");
  EXPECT_EQ(Trees.Tree[0].Root->UserLength, 0.5);
  // A root without a length stays Unset, which differs from a length of 0.
  EXPECT_EQ(Trees.Tree[1].Root->Length(), Unset);
  EXPECT_EQ(Trees.Tree[1].NodeList[1]->Taxa, Trees.Taxa[2].get());
  EXPECT_EQ(Trees.MaxNodes, 5);
}

TEST(TreeFile, FaultsOfTheFrameAreNamed) {
  const std::string Head = "#NEXUS\nbegin trees;\ntranslate\n";
  // The parts are looked for in order, so a block that opens before the tag does not count. Two
  // entries on one line are read as one taxon. Clashes are sought from the first taxon on: A with
  // D is named although C repeats 2 sooner, and before the negative number of F. 4294967298 is
  // 2^32 + 2, which would wrap to 2 in 32 bits.
  for (const auto& [Text, Message] : CASES{
           {"#NEXUS FILE\n", "Err: Tree file does not have a valid nexus tag.\n\n"},
           {"begin trees;\n#NEXUS\n", "Err: Tree file does not have a trees block.\n"},
           {"#NEXUS\ntranslate\nbegin trees;", "Err: Tree file does not have a translate line.\n"},
           {Head + "1 A,\n2 B", "Err: The translate block of the tree file has no end.\n"},
           {Head + "1 A, 2 B;", "Err: Must have more than 1 taxa\n"},
           {Head + "1 A,\n2 B,\n2 C,\n1 D,\n1 E,\n-1 F;",
            "Err: Taxa D and A have the same taxa number 1\n\n"},
           {Head + "1 A,\n-2 B;", "Err: Taxa B has a taxa number (-2) less than 0\n"},
           {Head + "1 A,\n4294967298 B;",
            "Err: Taxa B has a taxa number (4294967298) that is out of range\n"},
           {Head + "1 A,\n2 B;\nend;", "Error: Cladovex requires one or more valid trees\n"},
       })
    EXPECT_EQ(LoadError(Text), Message) << Text;
}

// A tree that is not read as the file means it is refused, with the line that holds it.
TEST(TreeFile, EveryLineOfTheBlockIsATreeOrItsEnd) {
  const std::string Head = TreeFileText(2, {"(1:1,2:1)"});
  const std::string InBlock = Head.substr(0, Head.size() - 5);  // without "end;\n"
  for (const auto& [Lines, Message] : CASES{
           {"tre t = (1:1,2:1);",
            "Err: Line 7 of the trees block is neither a tree nor its \"end;\": tre t = "
            "(1:1,2:1);\n"},
           {"[two\nlines]\n(1:1,2:1);", "Err: Line 9 of the trees block is neither a tree nor"},
           {"tree t (1:1,2:1);", "Err: Line 7 is not a tree of the form \"tree NAME = (...);\""},
           {"tree = (1:1,2:1);", "Err: Line 7 is not a tree of the form"},
           {"tree a = (1:1,2:1); tree b = (2:1,1:1);",
            "Err: Line 7 holds more than one tree: each tree must stand on a line of its own.\n"},
           {"tree a = (1:1,2:1);TREE b=(2:1,1:1);", "Err: Line 7 holds more than one tree"},
           {"tree t = (1:1, 2:1);",
            "Err: The tree on line 7 has a blank in its tree string: a tree string must stand "
            "whole on one line, with no blank in it.\n"},
           {"tree t = ((1:1,\n2:1));",
            "Err: The tree on line 7 ends with its line, before its brackets close: a tree string "
            "must stand whole on one line.\n"
            "Tree no (1) has 2 opening brackets and 0 closing brackets.\n"},
           {"tree t =\n(1:1,2:1);",
            "Err: The tree on line 7 has nothing after its \"=\": a tree string must stand whole "
            "on one line with its name.\n"},
           {"tree t = ((1:1,2:1);", "Tree no (1) has 2 opening brackets and 1 closing brackets.\n"},
           {"end;\ntree", "Err: Line 8 is not a tree of the form"},
       })
    EXPECT_THAT(LoadError(InBlock + Lines + "\nend;\n"), testing::StartsWith(Message)) << Lines;

  const SCRATCH Scratch;
  WriteText("trees", InBlock + "TREE t=(1:1,2:1);\n\tRtree 'it''s' =(2:1,1:1)\n;\nEnd;\n" +
                         "begin more;\nline;\nend;\ntree after = (1:2,2:2);\n");
  const NTREES Raw = LoadNTrees("trees");
  std::vector<std::string> Names;
  for (const NTREE& Tree : Raw.Trees) Names.push_back(Tree.Name);
  // Two trees may share a name, a doubled quote stands for one, and a tree line is read even after
  // the block's end, where other lines are ignored.
  EXPECT_EQ(Names, (std::vector<std::string>{"t", "t", "it's", "after"}));
}

TEST(TreeFile, AStringThatBreaksTheGrammarIsRefusedAtItsFault) {
  const std::string Tip = "expected a number of the translate table but found ";
  // Every string has as many opening as closing brackets, so the count of brackets lets it through
  // and the grammar must refuse it. Characters count from 1, and a bad number is reported at its
  // start. One semicolon may follow the tree, so in "(1:1,2:1);" the fault is the second, added by
  // TreeFileText, at character 11.
  for (const auto& [String, Fault] : CASES{
           {")1:1,2:1(", "1: expected \"(\" but found \")\""},
           {"((1:1,2:1)0.9:1)", "11: expected \",\" or \")\" but found \"0.9\""},
           {"(1:1:1,2:1)", "5: expected \",\" or \")\" but found \":\""},
           {"(1:1;2:1)", "5: expected \",\" or \")\" but found \";\""},
           {"(1:1,2:1)root", "10: expected the end of the tree but found \"root\""},
           {"(1:1),(2:1)", "6: expected the end of the tree but found \",\""},
           {"(1:1,2:1);", "11: expected the end of the tree but found \";\""},
           {"(1:1,2:1,)", "10: " + Tip + "\")\""},
           {"(1:1,3:1)", "6: " + Tip + "\"3\""},
           {"(1:1,2b:1)", "6: " + Tip + "\"2b\""},
           {"(1:1,4294967298:1)", "6: " + Tip + "\"4294967298\""},
           {"(1:1,2:)", "8: expected a branch length but found \")\""},
           {"(1:1,2:1x)", "8: expected a branch length but found \"1x\""},
           {"(1:1,2:1e999)", "8: expected a branch length but found \"1e999\""},
       })
    EXPECT_EQ(LoadError(TreeFileText(2, {"(1:1,2:1)", String})),
              "Err: Tree 2, character " + Fault + ".\n");

  // Written by hand, because the semicolon from TreeFileText would be found in place of the end.
  EXPECT_THAT(LoadError(TreeFileText(2, {}) + "tree t = (1:1,2:1):"),
              testing::EndsWith("but found the end of the tree.\n"));
}

TEST(TreeFile, EveryTreeNeedsItsBracketsTaxaAndLengths) {
  const std::string NoLength =
      "Error: Node in tree 1 does not have a valid branch length.\nTree:\t";
  // Missing taxa are reported before repeated ones, as "(2,2)" shows. Of nested nodes without a
  // length the outer one is named, with its whole clade printed.
  for (const auto& [String, Message] : CASES{
           {"(2,2)",
            "Error: Taxa A is not present in tree 2\nError: Taxa C is not present in tree 2\n"},
           {"((1:1,2:1):1,(3:1,1:1):1)", "Error: Taxa A has more than one tip in tree 2\n"},
           {"(1:1,2:1,3)", NoLength + "3\n"},
           {"(3:1,((1:0.5):2,2))", NoLength + "((1:0.500000):2.000000,2)\n"},
       })
    EXPECT_EQ(LoadError(TreeFileText(3, {"(1:1,2:1,3:1)", String})), Message);
}

TEST(TreeFile, AFaultAboveTenThousandCladesIsPrinted) {
  // The extra brackets make the whole comb a clade without a length, so the message has to print
  // all of its 10000 levels.
  EXPECT_THAT(LoadError(TreeFileText(10001, {Format("(%s)", CombTree(10001, 1).c_str())})),
              testing::EndsWith(",10000:1.000000):1.000000,10001:1.000000)\n"));
}

TEST(MinimumLength, WarnsOfFiveBranchesOverAllTrees) {
  TREES Trees = LoadFixture(3, {"((1:0,2:-3):0,3:1e-7):0", "((1:0,2:0):9e-8,3:0)"});
  std::string Warnings;
  // Three branches of the first tree and four of the second are too short, so two go without a
  // warning. A length of exactly 1e-7 passes, and the root's 0 is not counted.
  for (const char* TreeNo : {"0", "0", "0", "1", "1"})
    Warnings += std::string("Tree ") + TreeNo +
                " has a Branch length less then 0.000000.\nSetting branch length to 0.000000\n";
  EXPECT_EQ(OutputOf([&] { SetMinBL(Trees); }),
            Warnings + "5 or more branch length error have occurred. Suppressing warnings.\n");
  // Branches past the fifth warning are still lengthened.
  for (const TREE& Tree : Trees.Tree)
    for (const NODE* Node : Tree.Branches()) EXPECT_EQ(Node->Length(), 1e-7);
}

TEST(TreesInfo, ShowsStatesOnlyForDiscreteData) {
  // The symbols 0 to 3 make four states over all sites together.
  const TREES Trees = LoadFixture(2, {"(1:1,2:1)"}, "A 0 1 2\nB 3 3 3");
  const std::string Common =
      "Tree Information\n"
      "     Trees:                      1\n"
      "     Taxa:                       2\n"
      "     Sites:                      3\n";
  EXPECT_EQ(OutputOf([&] { PrintTreesInfo(StdOut(), Trees, true); }), Common);
  EXPECT_EQ(OutputOf([&] { PrintTreesInfo(StdOut(), Trees, false); }),
            Common + "     States:                     4\n");
}

}  // namespace
}  // namespace cladovex
