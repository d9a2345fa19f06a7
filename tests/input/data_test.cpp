/*
 * Inline tables pass through the loader, and the tests then read taxa, symbols, branch lengths and
 * captured text. Except for the quoted-name test, the trees come from ThreeTaxa, built anew for
 * each case because CheckDataWithModel, SquashDep, RemoveConMissingData and SetDataRegTC change
 * them in place. Refusals are compared by their exact message.
 */
#include "input/data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "input/trees.h"
#include "records/walks.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using testing::ElementsAre;

// The tips are A, B and C in that order. The zero length of C gives the model checks a branch to
// raise.
TREES ThreeTaxa(const std::string& Data) { return LoadFixture(3, {"((1:1,2:2):3,3:0)"}, Data); }

TEST(DataFile, EachTokenIsReadAsSymbolsAndAsANumber) {
  struct CASE {
    std::string Token, Symbols;
    double Value;
    bool Estimated, Missing, Numeric;
  };
  // A token that contains ? is estimated and stored as a dash, but only ? by itself keeps the
  // table numeric. Both - and * exclude the taxon. 1,5 and nan stay as symbols with the value 0,
  // and ValidCData turns false.
  for (const CASE& Case : std::vector<CASE>{
           {"-1e-3", "-1e-3", -0.001, false, false, true},
           {"-0.0", "-0.0", 0, false, false, true},
           {"?", "-", 0, true, false, true},
           {"1?", "-", 0, true, false, false},
           {"-", "-", 0, false, true, true},
           {"*", "*", 0, false, true, true},
           {"1,5", "1,5", 0, false, false, false},
           {"nan", "nan", 0, false, false, false},
       }) {
    SCOPED_TRACE(Case.Token);
    // Only the last token varies. A title without values, blank lines, a bracketed note and a tab
    // must not disturb it, and A stays taxon 0 although its line comes last.
    const TREES Trees = ThreeTaxa("title\nC 1 1\n\nB 1 [note] 1\nA\t7 " + Case.Token);
    const TAXA& Taxa = *Trees.Taxa[0];
    EXPECT_THAT(Taxa.DesDataChar, ElementsAre("7", Case.Symbols));
    EXPECT_THAT(Taxa.ConData, ElementsAre(7, Case.Value));
    EXPECT_THAT(Taxa.EstDataP, ElementsAre(false, Case.Estimated));
    EXPECT_EQ(Taxa.Exclude, Case.Missing);
    EXPECT_EQ(Trees.ValidCData(), Case.Numeric);
  }
}

TEST(DataFile, ReplacedAndUnknownLinesLeaveNoTrace) {
  TREES Trees;
  const std::string Replaced = "Warrning: Taxa A all ready had data, and will be over written\n";
  const std::string Unknown = "Could not find a matching taxa name for data point a\n";
  EXPECT_EQ(OutputOf([&] { Trees = ThreeTaxa("A ? - x\nB 1 1 1\nC 1 1 1\nA 2 1 2\na y y y"); }),
            Replaced + Replaced + Unknown + Unknown);
  EXPECT_THAT(Trees.Taxa[0]->ConData, ElementsAre(2, 1, 2));
  EXPECT_FALSE(Trees.Taxa[0]->Exclude);
  EXPECT_FALSE(EstData(Trees));
  EXPECT_TRUE(Trees.ValidCData());
  // Symbols are gathered from A onwards, not in line order, so A's final row gives 2 and then 1.
  // The x and y of the dropped lines are absent.
  EXPECT_EQ(Trees.SymbolList, "21");
}

// Quotes around a name, as other programs write them, are no part of it in either file.
TEST(DataFile, AQuotedNameIsItsContent) {
  const SCRATCH Scratch;
  // A doubled quote inside quotes stands for one quote. Where the closing quote is missing or more
  // text follows it, as in 'open and 'a'b, the quotes stay in the name.
  TREES Trees = LoadTrees(WriteText("trees",
                                    "#NEXUS\nbegin trees;\ntranslate\n1 'U._maritimus',\n"
                                    "2 'O''Brien' ,\n3 'two  blanks'\n4 D's,\n5 'open,\n6 'a'b;\n"
                                    "tree t = (1:1,2:1,3:1,4:1,5:1,6:1);\n"));
  std::vector<std::string> Names;
  for (const auto& Taxa : Trees.Taxa) Names.push_back(Taxa->Name);
  EXPECT_THAT(Names, ElementsAre("U._maritimus", "O'Brien", "two  blanks", "D's", "'open", "'a'b"));

  const std::string Data =
      "U._maritimus 0\n'O''Brien'\t1\n 'two  blanks' 2\nD's 3\n'open 4\n'a'b 5\n";
  EXPECT_EQ(OutputOf([&] { LoadData(WriteText("data", Data), Trees); }), "");
  for (const auto& Taxa : Trees.Taxa)
    EXPECT_THAT(Taxa->ConData, ElementsAre(Taxa->Index)) << Taxa->Name;
}

TEST(DataFile, EveryTaxonNeedsEverySite) {
  EXPECT_EQ(ErrorOf([] { ThreeTaxa("A 0\n\nX 0 1"); }), "Line 2 has 2 sites but was expecting 1\n");
  EXPECT_EQ(ErrorOf([] { ThreeTaxa("A 0\nB\n"); }), "Could not load data for taxa B\n");
}

TEST(DataCheck, OnlyDiscreteModelsSortSymbolsAndRaiseBranches) {
  TREES Trees = ThreeTaxa("A 2 2\nB 0- ?\nC - 21");
  CheckDataWithModel("data", Trees, MODEL_CONTRAST, {});
  EXPECT_EQ(Trees.SymbolList, "201");
  EXPECT_EQ(Trees.Tree[0].NodeList.back()->Length(), 0);
  EXPECT_EQ(FindSiteSymbols(Trees, 0), "02");
  EXPECT_EQ(FindSiteSymbols(Trees, 1), "12");

  OutputOf([&] { CheckDataWithModel("data", Trees, MODEL_MULTISTATE, {}); });
  EXPECT_EQ(Trees.SymbolList, "012");
  EXPECT_EQ(Trees.Tree[0].NodeList.back()->Length(), 1e-7);
}

TEST(DataCheck, EveryPairModelNeedsBinaryDataAndOnlyTheSimpleOnesRaiseBranches) {
  for (const MODEL Model :
       {MODEL_DISC_INDEP, MODEL_DISC_DEP, MODEL_DISC_COVARION, MODEL_DISC_HETERO}) {
    // C has a 2 at site 1, yet the error names B at site 2: taxa are checked one after another,
    // and sites count from 1.
    TREES Trees = ThreeTaxa("A 0 0\nB ? 02\nC 2 0");
    EXPECT_EQ(ErrorOf([&] { CheckDataWithModel("data", Trees, Model, {}); }),
              "Taxa B has invalid discrete data for site 2.\n"
              "Only 0,1 and - are valid discrete data character.\n");
    Trees = ThreeTaxa("A 0 0\nB ? 01\nC 1 -");
    OutputOf([&] { CheckDataWithModel("data", Trees, Model, {}); });
    const bool Raised = Model == MODEL_DISC_INDEP || Model == MODEL_DISC_DEP;
    EXPECT_EQ(Trees.Tree[0].NodeList.back()->Length(), Raised ? 1e-7 : 0);
  }
}

TEST(DataCheck, FewerThanTwoStatesAreRefusedOnScreenAndInTheLog) {
  for (const char* Data : {"A 1\nB 1\nC -", "A ?\nB -\nC -"}) {
    const SCRATCH Scratch;
    TREES Trees = ThreeTaxa(Data);
    const std::string Message = "There has to be more then one state in file %s\n";
    EXPECT_EQ(ErrorOf([&] { CheckDataWithModel("%s", Trees, MODEL_MULTISTATE, {}); }), Message);
    EXPECT_EQ(ReadText("%s.log.txt"), Message);
  }
}

TEST(JoinedPair, AllowsTheStatesThatBothTokensAllow) {
  // A joint state is twice the first trait plus the second: 1 0 gives 2 + 0 = 2, and 10 1 allows 0
  // + 1 and 2 + 1, hence 13. A dash in Symbols marks a trait that may be either.
  for (const auto& [Tokens, Joint, Symbols] : std::vector<std::array<std::string, 3>>{
           {"1 0", "2", "10"},
           {"00 11", "1", "01"},
           {"10 1", "13", "-1"},
           {"0 1-", "01", "0-"},
           {"1 ?", "23", "1-"},
           {"01 ?", "0123", "--"},
       }) {
    SCOPED_TRACE(Tokens);
    TREES Trees = ThreeTaxa("B 0 0\nC 1 1\nA " + Tokens);
    SquashDep(Trees);
    EXPECT_THAT(Trees.Taxa[0]->DesDataChar, ElementsAre(Joint));
    EXPECT_EQ(Trees.Taxa[0]->RealData, Symbols);
    EXPECT_EQ(EstData(Trees), Tokens.ends_with('?'));
    EXPECT_EQ(std::tie(Trees.NoOfSites, Trees.NoOfStates, Trees.SymbolList),
              std::make_tuple(1, 4, "0123"));
  }
}

TEST(MissingValues, RemoveTheirTaxaWhileTwoAreLeft) {
  TREES Trees = ThreeTaxa("A 1 *\nB ? 1\nC 1 1");
  // A goes for its *, while B with its ? stays and takes over the joined branch, 2 + 3 = 5.
  RemoveConMissingData(Trees);
  EXPECT_EQ(TreeString(Trees.Tree[0], 0), "(2:5,3:0)");

  Trees = ThreeTaxa("A -\nB *\nC 1");
  EXPECT_EQ(OutputOf([&] { EXPECT_THROW(RemoveConMissingData(Trees), Fatal); }),
            "There must be two or more taxa in a tree\n");
}

TEST(FixedRegressors, LeaveTheDependentValue) {
  TREES Trees = ThreeTaxa("A 2 3\nB 4 5\nC 6 7");
  // Each value after the first becomes 1, so B's 4 5 turns into 4 1.
  EXPECT_EQ(OutputOf([&] { SetDataRegTC(Trees); }),
            "A\t1.000000\t\nB\t1.000000\t\nC\t1.000000\t\n");
  EXPECT_THAT(Trees.Taxa[1]->ConData, ElementsAre(4, 1));
}

}  // namespace
}  // namespace cladovex
