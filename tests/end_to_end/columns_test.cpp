/*
 * Checks the columns that the program prints: their names and order under each model, the
 * placeholders in them, the label for dependent and independent rates, and the summary file. A
 * last test checks that the number of cores does not change the lines. Tests hand Analyse a
 * sample, which is trees and the text of a data file, with a script, and look at the log it
 * returns. Each first makes a SCRATCH, and files such as data.sum.txt are then read by bare name.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "support/program.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

// Taxa 1 and 2, which are A and B in the data, form a clade in the first tree only. In the second
// 1 is paired with 3, so a node for exactly A and B is missing there.
const std::vector<std::string> TwoTrees = {"((1:0.3,2:0.2):0.4,(3:0.5,(4:0.1,5:0.2):0.3):0.2)",
                                           "((1:0.3,3:0.2):0.4,2:0.6,(4:0.1,5:0.3):0.2)"};
const SAMPLE States = {TwoTrees, "A 0\nB 1\nC 0\nD 1\nE 1\n"};
const SAMPLE Sites = {TwoTrees, "A a c\nB b c\nC a b\nD b ?\nE a c\n"};
const SAMPLE Pair = {TwoTrees, "A 0 0\nB 1 0\nC 0 1\nD 1 ?\nE 1 1\n"};
const SAMPLE Traits = {TwoTrees, "A 1 4\nB 2.5 3\nC -1 0.5\nD 0.2 2\nE 3 1\n"};
// The numbers of Traits with both values of A unknown. In the regression the first becomes the
// dependent value, hence the columns "Est A - 1" and "Est A - Dep".
const SAMPLE OpenTraits = {TwoTrees, "A ? ?\nB 2.5 3\nC -1 0.5\nD 0.2 2\nE 3 1\n"};

// Every cell is closed by a bar, so a name that is split, merged or missing changes the text.
// First skips leading cells: "Lh" and "q01" from 1 on give "q01|".
std::string Joined(const WORDS& Cells, size_t First) {
  std::string Text;
  for (size_t No = First; No < Cells.size(); No++) Text += Cells[No] + '|';
  return Text;
}

// Reading a log also checks that its lines have as many columns as its header.
TEST(Columns, AreNamedAndOrderedForEveryModel) {
  const SCRATCH Scratch;
  WriteText("sets", "E D C B A\n1 2 3 4 5\n2 1 3 5 4\n");
  const std::string Independent = "alpha1|beta1|alpha2|beta2|";
  const std::string Dependent = "q12|q13|q21|q24|q31|q34|q42|q43|";
  const std::string Joint = "Root - P(0,0)|Root - P(0,1)|Root - P(1,0)|Root - P(1,1)|";
  struct CASE {
    SAMPLE Sample;
    std::string Script;
    std::string Header;
  };
  // The headers are compared as text, so the names stand just as printed, with their leading
  // spaces, double spaces and odd spellings. Tidying one here breaks its case.
  for (const auto& [Sample, Script, Header] : std::vector<CASE>{
           {States, "1; 1; covarion; kappa; gamma 2; addnode N A B",
            "q01|q10|Covar On to Off| Covar Off to On|Kappa|Gamma|Root P(0)|Root P(1)|N P(0)|N "
            "P(1)|"},
           {States, "1; 2; restrict q01 1; hyperpriorall gamma 1 2 1 2",
            "q01|q10|Root P(0)|Root P(1)|q10-Mean|q10-Var|"},
           {Sites, "1; 2; fitnospersite",
            "Mue|Est D - 2|Root - S(0) - P(a)|Root - S(0) - P(b)|Root - S(1) - P(b)|Root - S(1) - "
            "P(c)|"},
           {Pair, "2; 1; rmodel", "R Model|" + Joint},
           {Pair, "3; 2; revjumphp exp 0 9",
            "No Off Parmeters|No Off Zero|Model string|Dep / InDep|" + Dependent + "Est D - 2|" +
                Joint + "RJ Prior Mean|"},
           {Pair, "10; 1; restrictall q12",
            Independent + Dependent +
                "qDI|qID|Root - I P(0,0)|Root - I P(0,1)|Root - I P(1,0)|Root - I P(1,1)|"
                "Root - D P(0,0)|Root - D P(0,1)|Root - D P(1,0)|Root - D P(1,1)|"},
           {Pair, "11; 1; restrictall q12",
            Independent + Dependent +
                "No Indep|No Dep|Map|Root P(0)|Root P(1)|Root P(2)|Root P(3)|"},
           {Traits, "4; 1; nodebldata; ou 1; kappa",
            "Alpha 1|Alpha 2|Sigma^2 1 |Sigma^2 2 |R Trait 1 2|Kappa|OU|Slope Nodes|Slope  Root to "
            "Tip|"
            "Min Nodes|Max Nodes|"},
           {Traits, "5; 2; vardata sets",
            "Alpha 1|Alpha 2|Beta 1|Beta 2|Sigma^2 1 |Sigma^2 2 |R Trait 1 2|Var Data Site|"},
           {Traits, "6; 1; alphazero",
            "Alpha|Beta 2|Var|R^2|SSE|SST|Error Ratio|s.e. Alpha|s.e. Beta-2|"},
           {OpenTraits, "6; 2; lambda",
            "Alpha|Beta 2|Var|R^2|SSE|SST|s.e. Alpha|s.e. Beta-2|Lambda|Est A - 1|Est A - Dep|"},
           {{{TwoTrees[0]}, Traits.Data},
            "7; 2; varrates; delta",
            "Alpha 1|Alpha 2|Sigma^2 1|Sigma^2 2|Delta|No VarRates|"},
           {Traits, "8; 1; addnode N A B",
            "Alpha 1|Alpha 2|Sigma^2 1|Sigma^2 2|CoVar 1-2|N 1 Alpha|N 1 Sigma^2|N 1 Lh|N 2 Alpha|"
            "N 2 Sigma^2|N 2 Lh|"},
           {Traits, "9; 2", "Alpha|Beta 1|"}}) {
    // The fields keep the space after the semicolon, so a script has to be written "1; 2" for its
    // chain to be recognised.
    const bool Chain = MakeArgvChar(Script, ';')[1] == " 2";
    const RESULTS Log =
        Analyse(Sample, Script + (Chain ? "; burnin 0; sample 10; iterations 20" : "; mltries 1"));
    EXPECT_EQ(Joined(Log.Header, 0),
              (Chain ? "Iteration|Lh|Harmonic Mean|Tree No|" : "Tree No|Lh|") + Header);
    // Two either way: 20 iterations sampled at every 10th, or one line for each of two trees.
    EXPECT_EQ(Log.Lines.size(), 2) << Script;
  }
}

TEST(Columns, HoldPlaceholdersForAMissingNodeAndAnImpossibleTree) {
  const SCRATCH Scratch;
  // With rates of 1, a tip's state is that of the node with probability (1 + exp(-2 t)) / 2.
  const RESULTS Log = Analyse(States, "1; 1; restrictall 1; addnode N A B");
  const double A = std::exp(-0.6), B = std::exp(-0.4);
  // Only the tips below N count. State 0 at N weighs (1 + A)(1 - B), as A has 0 and B has 1, and
  // state 1 weighs (1 - A)(1 + B). The two add up to 2 - 2AB, which gives about 0.404.
  EXPECT_NEAR(std::stod(Log.Texts("N P(0)")[0]), (1 + A) * (1 - B) / (2 - 2 * A * B), 1e-6);
  EXPECT_EQ(Log.Texts("N P(0)")[1], "--");

  // From cell 1 on, past the tree's number: the likelihood has a stock value and the estimates are
  // dashes, while the fixed OU is still printed.
  EXPECT_EQ(Joined(Analyse(Traits, "7; 1; ou 0").Lines[1], 1),
            "-999999.000000|--|--|--|--|0.000000000000|");
}

TEST(Columns, TellDependentFromIndependentByTheRatesThemselves) {
  const SCRATCH Scratch;
  // The restrictions already make q12 equal q34 and q21 equal q43, so independence hangs on the
  // two other pairs, q13 with q24 and q31 with q42.
  const RESULTS Log = Analyse(Pair,
                              "3; 2; restrict q12 q34; restrict q21 q43 0.5; revjump exp 1; "
                              "burnin 0; sample 10; iterations 3000");
  const WORDS Kinds = Log.Texts("Dep / InDep"), Models = Log.Texts("Model string");
  for (size_t Line = 0; Line < Kinds.size(); Line++) {
    const WORDS Groups = MakeArgv(Models[Line].substr(1));  // of q13, q24, q31, q34 and q42
    // Equal marks mean equal rates: "0 0 1 2 1" is independent, and "0 1 1 2 1" is dependent
    // because q13 and q24 differ.
    ASSERT_EQ(Kinds[Line], Groups[0] == Groups[1] && Groups[2] == Groups[4] ? "I" : "D");
  }
  // Without both kinds in the chain, the loop would have tested only one side of the rule.
  EXPECT_THAT(Kinds, testing::IsSupersetOf({"I", "D"}));
}

TEST(Summary, HoldsTheMeansAndVariancesOfWhatTheModelHas) {
  const SCRATCH Scratch;
  const RESULTS Log = Analyse(States, "1; 1; rmodel; summary");
  const RESULTS Summary(ReadText("data.sum.txt"), "Tree File");
  EXPECT_EQ(Joined(Summary.Header, 0),
            "Tree File|Data File|NOS|Lh - Ave|Lh - Var|q01 - Ave|q01 - Var|q10 - Ave|q10 - Var|"
            "0 - Ave|0 - Var|1 - Ave|1 - Var|");
  const std::vector<double> Lh = Log.Values("Lh");
  // The sample variance, divided by n - 1: two values each lie half their difference from the
  // mean, so the squares add up to half the squared difference, over 1.
  EXPECT_NEAR(Summary.Mean("Lh - Var"), (Lh[0] - Lh[1]) * (Lh[0] - Lh[1]) / 2, 2e-6);
  // The log has a single rate column under rmodel, while the summary repeats that rate under q01
  // and q10.
  EXPECT_NEAR(Summary.Mean("q10 - Ave"), Log.Mean("R Model"), 2e-6);
  EXPECT_NEAR(Summary.Mean("1 - Ave"), Log.Mean("Root P(1)"), 2e-6);

  // Past the two file names only the likelihood is left, as this model's summary has no NOS, rates
  // or root states.
  Analyse(Traits, "7; 1; summary");
  EXPECT_EQ(Joined(RESULTS(ReadText("data.sum.txt"), "Tree File").Header, 2), "Lh - Ave|Lh - Var|");
}

TEST(ResultLines, AreTheSameForAnyNumberOfCores) {
  const SCRATCH Scratch;
  const std::string Chain = "burnin 0; sample 5; iterations 10";
  for (const auto& [Sample, Script] : std::vector<std::pair<SAMPLE, std::string>>{
           {RandomSample(20, 40, "012", 3), "1; 1; restrictall 0.5; gamma 2 1; addmrca N A B"},
           {RandomSample(600, 2, "01?"), "3; 2; " + Chain},
           {RandomSample(30, 3, "", 2), "6; 1; lambda"},
           {RandomSample(1500, 40, ""), "7; 2; varrates; " + Chain}}) {
    // The lines from one core are the standard, and the others must match them as text.
    // Floating-point sums depend on the order of adding, so work divided differently among cores
    // could show in the last digits.
    const auto Lines = Analyse(Sample, Script + "; cores 1").Lines;
    EXPECT_EQ(Analyse(Sample, Script + "; cores 3").Lines, Lines) << Script;
    EXPECT_EQ(Analyse(Sample, Script + "; cores 16").Lines, Lines) << Script;
  }
}

}  // namespace
}  // namespace cladovex
