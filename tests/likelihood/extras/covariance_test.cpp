/*
 * Checks covariances and moments computed from five taxa, and the objective functions an optimiser
 * would call. The covariance of two taxa is the path they share from the root, so a matrix written
 * out by hand must both follow from the tree and rebuild its lengths. The moments are compared
 * with plain statistics of the data or with a fitted regression, and the objectives with runs
 * whose transforms are fixed.
 */
#include "likelihood/extras/covariance.h"

#include <gmock/gmock.h>
#include <gsl/gsl_statistics_double.h>

#include <array>

#include "likelihood/extras/moments.h"
#include "likelihood/extras/objectives.h"
#include "records/walks.h"
#include "support/analysis.h"
#include "support/fixtures.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

using testing::HasSubstr;

const SAMPLE Five = {{"((4:1,2:2,5:3):0.5,(3:0.25,1:1):1.5)"},
                     "A 1 4\nB 2.5 3\nC -1 0.5\nD 0.2 2\nE 3 3.5\n"};

TEST(Covariance, IsFoundByAWalkAndLeadsBackToTheTree) {
  TREES Trees = LoadFixture(5, Five.TreeStrings);
  TREE& Tree = Trees.Tree[0];
  // Rows go by taxon position, not by tree order: taxon 1 lies 1.5 + 1 = 2.5 from the root and
  // shares 1.5 with taxon 3.
  const MATRIX V = MatrixOf({{2.5, 0, 1.5, 0, 0},
                             {0, 2.5, 0, 0.5, 0.5},
                             {1.5, 0, 1.75, 0, 0},
                             {0, 0.5, 0, 1.5, 0.5},
                             {0, 0.5, 0, 0.5, 3.5}});
  for (int I = 0; I < 5; I++)
    for (int J = 0; J < 5; J++) EXPECT_EQ(FindCoVar(Trees, Tree, I, J), V[I][J]) << I << J;

  const std::string Before = TreeString(Tree, 2);
  // With the lengths zeroed, the match below can only come from V.
  ScaleSubTree(Tree, *Tree.Root, 0);
  VToTree(V, Tree);
  EXPECT_EQ(TreeString(Tree, 2), Before);
}

TEST(Covariance, RefusesATaxonThatIsNotThere) {
  const TREES Trees = LoadFixture(5, Five.TreeStrings);
  EXPECT_THAT(MapPartID(Trees, std::array{5, 1}), testing::ElementsAre(4, 0));
  EXPECT_THAT(ErrorOf([&] { MapPartID(Trees, std::array{6}); }), HasSubstr("\tGetMapID ID = 6\n"));
  TAXA Stranger;
  Stranger.No = 6;
  Stranger.Name = "F";
  EXPECT_THAT(ErrorOf([&] { TaxaToNode(Trees.Tree[0], Stranger); }),
              HasSubstr(" cannot match taxa F 6\n"));
}

TEST(Moments, IgnoreTheTree) {
  const TREES Trees = LoadFixture(5, Five.TreeStrings, Five.Data);
  const double X[] = {1, 2.5, -1, 0.2, 3}, Y[] = {4, 3, 0.5, 2, 3.5};
  // The library's covariance divides by 4; 4/5 turns that into a division by 5. The variances on
  // the diagonal keep the divisor 4.
  const double CoVar = gsl_stats_covariance(X, 1, Y, 1, 5) * 4 / 5;
  const std::array Sigma = {gsl_stats_variance(X, 1, 5), CoVar, CoVar, gsl_stats_variance(Y, 1, 5)};
  EXPECT_LT(LargestDifference(CalcDVarCoVar(Trees).Data, Sigma), 1e-14);
  // Raw squares of the second trait, not taken about its mean: 16 + 9 + 0.25 + 4 + 12.25.
  EXPECT_EQ(FindSumSqu(Trees, 1), 41.5);
}

TEST(Moments, OfTheResidualsGiveTheRegressionsVariance) {
  PREPARED Run(MODEL_CON_REGRESSION, ANALYSIS_ML, Five, "lambda 0.5");
  Run.Lh();
  const std::vector<double> Residuals = RegCalcZAlpha(Run.Trees, Run.Rates);
  EXPECT_NEAR(FindMLVarMatic(FindInvV(Run.Trees, Run.Rates), Residuals, Residuals),
              Run.Rates.Sigma[0][0], 1e-14);
}

TEST(Objectives, AreTheLikelihoodsWithTheTransformsFixed) {
  for (const auto& [Model, Objective] :
       {std::pair(MODEL_CON_RANDWALK, &LhPraxisCon), {MODEL_CONTRAST, LhPraxisContrast}}) {
    const double Fixed = PREPARED(Model, ANALYSIS_ML, Five, "kappa 3; lambda 0.5").Lh();
    PREPARED Run(Model, ANALYSIS_ML, Five, "lambda; kappa");
    // The values go kappa first, though the commands name lambda first. Kappa 5 must give the
    // likelihood at kappa 3, so it is held to that bound, and the result keeps the likelihood's
    // sign.
    EXPECT_DOUBLE_EQ(Objective(Run.Opt, Run.Trees, Run.Rates, std::array{5.0, 0.5}), Fixed);
  }
}

}  // namespace
}  // namespace cladovex
