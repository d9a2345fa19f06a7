/*
 * Compares the printed tables and numerical helpers of the extras with closed formulas,
 * hand-worked values and the GNU Scientific Library. OutputOf captures what a call prints and
 * ErrorOf the message it fails with, so the expected texts fix the layout as well as the numbers.
 */
#include <gmock/gmock.h>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_statistics_double.h>

#include <array>
#include <cmath>
#include <numbers>

#include "foundation/format.h"
#include "foundation/genlib.h"
#include "inference/extras/CladoModelTest.h"
#include "inference/extras/kinetreetools.h"
#include "inference/extras/resulttools.h"
#include "support/analysis.h"
#include "support/distributions.h"
#include "support/fixtures.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

using testing::ElementsAre;

TEST(ModelTest, ScoresEachRowOfTheTable) {
  // On a star of unit branches, the residuals are independent, with their mean square as variance.
  PREPARED Run(MODEL_CON_REGRESSION, ANALYSIS_MCMC,
               {{"(1:1,2:1,3:1,4:1)"}, "A 0 1\nB 0 2\nC 0 3\nD 0 4\n"});
  // With 4 taxa and the variance SumSq / 4, the log likelihood -4 / 2 * (log(2 * pi * SumSq / 4) +
  // 1) shortens to this.
  const auto Lh = [](double SumSq) { return -2 * (std::log(std::numbers::pi * SumSq / 2) + 1); };
  EXPECT_EQ(OutputOf([&] {
              GenDataFormModel(Run.Trees, std::array{1.0, 2.0}, std::array{1.0, -1.0, 0.0, 0.0});
            }),
            "1.000000\t2.000000\t3.000000\t4.000000\t");

  // CladoModeTest is given no path, so the rows must be at this place under the working directory.
  // A directory that exists already is no error.
  std::filesystem::create_directory("Seq");
  WriteText("Seq/Res.txt", "1 2 7 12\n4 0 5 6\n");
  EXPECT_EQ(OutputOf([&] { CladoModeTest(Run.Opt, Run.Trees); }),
            Format("0\t%f\n1\t%f\n", Lh(11), Lh(5)));

  WriteText("Seq/Res.txt", "1 2 7\n");
  EXPECT_EQ(ErrorOf([&] { CladoModeTest(Run.Opt, Run.Trees); }),
            "A row has 3 values but was expecting 4\n");
}

TEST(StoredModels, AreListedAndScored) {
  PREPARED Run(MODEL_MULTISTATE, ANALYSIS_MCMC, {{"(1:0.5,2:0.5)"}, "A 0\nB 1\n"});
  const MODELFILE Models = {MatrixOf({{1, 1, 1, 1}, {2, 2, 1, 1}})};
  EXPECT_EQ(OutputOf([&] { PrintModelFile(Models); }),
            "No Model\t2\nNo Param\t4\n"
            "0\t1.000000\t1.000000\t1.000000\t1.000000\t\n"
            "1\t2.000000\t2.000000\t1.000000\t1.000000\t\n");

  Run.Rates.ModelFile = std::make_shared<const MODELFILE>(Models);
  // The two tips differ and lie 0.5 + 0.5 = 1 apart. With the same rate both ways, two states
  // differ over that distance with probability (1 - exp(-2 * Rate)) / 2.
  const auto Lh = [](double Rate) { return std::log((1 - std::exp(-2 * Rate)) / 2); };
  EXPECT_EQ(OutputOf([&] { TestModelFile(Run.Opt, Run.Trees, Run.Rates); }),
            Format("\n0\t%f\n1\t%f\n", Lh(1), Lh(2)));
}

TEST(ResultTools, KeepTheSignOfACorrelationAndSumHiddenStates) {
  // Y falls as X rises: the sum of products about the means is 15 - 20 * 13.5 / 8 = -18.75, so a
  // result that lost its sign would fail.
  const double X[] = {1, 2, 4, 7, 1, 0, 2, 3}, Y[] = {3, 2.5, -1, 0, 4, 2, 2, 1};
  EXPECT_EQ(FindMean(X), 2.5);
  EXPECT_NEAR(FindCorrelation(X, Y), gsl_stats_correlation(X, 1, Y, 1, 8), 1e-14);

  OPTIONS Opt;
  // The eight values then stand for four states in two halves, added in pairs and divided by 20:
  // (1 + 1) / 20 = 0.1, up to (7 + 3) / 20 = 0.5.
  Opt.UseCovarion = true;
  EXPECT_EQ(OutputOf([&] { PrintNodeRecDep(StdOut(), Opt, X, 20); }),
            "0.100000\t0.100000\t0.300000\t0.500000\t");
}

TEST(Scalings, AreFoundByTheirNodes) {
  const TREES Trees = LoadFixture(3, {"((3:1,1:1):0,2:1)"});
  const TREE& Tree = Trees.Tree[0];
  EXPECT_EQ(FindNoValidNodes(Trees), 4);
  // The 9 has to survive, as the call appends to the list; the taxa follow in the tree's own
  // order, 3 before 1.
  std::vector<int> Numbers = {9};
  GetNodeIDList(Tree, *Tree.NodeList[1], Numbers);
  EXPECT_THAT(Numbers, ElementsAre(9, 3, 1));

  KINETREE Scalings;
  Scalings.NodeList = {{.Node = Tree.NodeList[4]}, {.Node = Tree.NodeList[2]}};
  // The result is the position in the list of scalings, not a node number: node 2 is the second
  // entry.
  EXPECT_EQ(GetKinetreeNode(2, Scalings), 1);
  EXPECT_FALSE(NodeScaled(3, Scalings));
  CheckKinetree(Scalings);
  Scalings.NodeList.push_back({.Node = Tree.NodeList[4]});
  EXPECT_EQ(ErrorOf([&] { CheckKinetree(Scalings); }), "Dup node in list 4.\n");
}

TEST(Scalings, HaveTheirDistributions) {
  RANDSTATES RS = CreateSeededRandStates(7);
  // A window of width 6 around 1 runs from -2 to 4. Cut at 0 it is flat from 0 to 4; folding the
  // negative part back would make 0 to 2 twice as dense as the rest.
  ExpectDistribution([&] { return ChangeKinetreeRate(RS, 1, 6); },
                     [](double X) { return gsl_cdf_flat_P(X, 0, 4); });

  // Covers the edge at 0, a negative value, and a shape of 300, whose gamma function overflows a
  // double unless the work is done in logarithms.
  for (const auto& [X, Shape, Scale] :
       std::vector<std::array<double, 3>>{{1, 1.1, 10}, {0, 1, 4}, {-1, 2, 1}, {600, 300, 2}})
    EXPECT_NEAR(GammPDF(X, Shape, Scale), gsl_ran_gamma_pdf(X, Shape, Scale), 1e-12) << X;

  const WORDS Lines = MakeArgvChar(OutputOf(NormalTest), '\n');
  ASSERT_EQ(Lines.size(), 1000);
  EXPECT_EQ(Lines[300], Format("Normal\t3.000000\t%f", std::log(gsl_cdf_gaussian_P(3, 2))));
}

}  // namespace
}  // namespace cladovex
