/*
 * Tests searches along one parameter: bracketing and golden section on plain functions, scans over
 * a rate or a transform, and random starting values. Likelihoods found by a scan are compared with
 * those of a separate run or of the full search.
 */
#include "inference/extras/searchtools.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "foundation/format.h"
#include "foundation/genlib.h"
#include "inference/extras/bracket.h"
#include "inference/extras/scans.h"
#include "inference/ml/ml.h"
#include "support/analysis.h"

namespace cladovex {
namespace {

using testing::DoubleEq;
using testing::ElementsAre;

const SAMPLE Three = {{"((1:1,2:2):0.5,3:0.75)"}, "A 1\nB 2.5\nC -1\n"};

TEST(Bracketing, EnclosesTheMinimumFromEitherSide) {
  // All four have their minimum at 30 but differ in shape: a parabola, a sharp kink, a very flat
  // bottom, and sides that level off, where a parabola fitted to three points can mislead.
  const std::vector<std::function<double(double)>> Valleys = {
      [](double X) { return (X - 30) * (X - 30); }, [](double X) { return std::abs(X - 30); },
      [](double X) { return std::pow(X - 30, 4); },
      [](double X) { return std::log1p((X - 30) * (X - 30)); }};
  for (const auto& Valley : Valleys)
    for (const double Start : {-1e4, 0.0, 27.5, 29.7, 500.0}) {
      const auto [A, B, C] = mnbrak(Valley, Start, Start + 1);
      // Negative only if B lies strictly between A and C, whichever of them is the larger.
      EXPECT_LT((A.X - B.X) * (C.X - B.X), 0) << Start;
      EXPECT_LE(B.Value, std::min(Valley(A.X), Valley(C.X))) << Start;
      EXPECT_NEAR(golden(Valley, {A.X, B.X, C.X}, 1e-8, 500).X, 30, 1e-4) << Start;
    }
}

TEST(Scans, FindWhatTheSearchFinds) {
  PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML,
               {{"(((1:1,2:1):1,3:2):1,(4:1,5:1):2)"}, "A 0\nB 0\nC 0\nD 1\nE 1\n"},
               "restrict q01 q10");
  // Rate is initialised after Lh, so it reads the value that the search has left in Run.Rates,
  // before the scan replaces it.
  const double Lh = MLTree(Run.Opt, Run.Trees, Run.Rates), Rate = Run.Rates.Rates[0];
  Min1D(Run.Opt, Run.Trees, Run.Rates, {0, 1}, 200);
  // 200 steps over 0 to 1 are 0.005 apart, so the scan can miss the fitted rate by a part of one
  // step.
  EXPECT_NEAR(Run.Rates.Rates[0], Rate, 0.005);
  EXPECT_NEAR(Run.Rates.Lh, Lh, 1e-3);
}

TEST(Scans, TabulateTheLikelihood) {
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_ML, Three, "delta");
  const auto LhAt = [](const char* Delta) {
    return PREPARED(MODEL_CONTRAST, ANALYSIS_ML, Three, Delta).Lh();
  };
  WORDS Lines = MakeArgvChar(OutputOf([&] { TestCL(Run.Opt, Run.Trees, Run.Rates); }), '\n');
  ASSERT_EQ(Lines.size(), 11999);
  // Counting from 0, row 4999 is for delta 5; the second table has delta 2 at row 2000 and puts
  // the likelihood first.
  EXPECT_EQ(Lines[4999], Format("5.000000\t%f", LhAt("delta 5")));

  // Qualified because, inside a test body, plain Test names the base class from GoogleTest.
  Lines = MakeArgvChar(OutputOf([&] { cladovex::Test(Run.Opt, Run.Trees, Run.Rates); }), '\n');
  ASSERT_EQ(Lines.size(), 20000);
  EXPECT_EQ(Lines[2000], Format("%f\t2.000000", LhAt("delta 2")));
}

TEST(SingleTransform, IsDeltaBeforeKappaAndSurvivesAnEvaluation) {
  const double Plain = PREPARED(MODEL_CON_RANDWALK, ANALYSIS_ML, Three).Lh();
  PREPARED Run(MODEL_CON_RANDWALK, ANALYSIS_ML, Three, "kappa; delta");
  SetConP(Run.Opt, Run.Rates, 2);
  const double Lh = Run.Lh();
  EXPECT_EQ(Run.Rates.Kappa, 1);
  EXPECT_EQ(Run.Rates.Delta, 2);
  EXPECT_DOUBLE_EQ(SetAveConP(Run.Opt), 1.50000005);

  double BestLh = Impossible, Best = Unset;
  UpDateBestLh(Run.Opt, Run.Rates, BestLh, Best);
  EXPECT_NEAR(SetRandConRates(Run.Opt, Run.Trees, Run.Rates), Plain, 1e-12);
  UpDateBestLh(Run.Opt, Run.Rates, BestLh, Best);
  // The two calls offer delta 2 and then the untransformed state, so Best must follow the higher
  // likelihood, not the latest call.
  EXPECT_EQ(Best, Lh > Plain ? 2 : 1);

  const OPTIONS None;
  EXPECT_EQ(SetMaxConP(None), Unset);
  EXPECT_EQ(ErrorOf([&] { GetConP(None, Run.Rates); }), "No transform is estimated.\n");
}

TEST(RandomStarts, CoverTheirMagnitudesAndOnlyTheGroupsInUse) {
  RATES Rates;
  Rates.RS = CreateSeededRandStates(7);
  std::set<double> Seen;
  for (int Draw = 0; Draw < 100; Draw++) Seen.insert(RandMag(0.02, 5, Rates.RS));
  // Each draw is 0.02 times a power of ten, and the next, 20, would pass 5. The set also shows
  // that equal magnitudes come out bit for bit the same.
  EXPECT_THAT(Seen, ElementsAre(DoubleEq(0.02), DoubleEq(0.2), DoubleEq(2)));

  OPTIONS Opt;
  Opt.UseRJMCMC = true;
  Rates.Rates = {-1, -1, -1};
  Rates.NoOfRJRates = 2;
  const double Value = SetRandStaes(Opt, Rates);
  // Only the first two entries are groups in use, and both get the one value returned; the third
  // keeps its -1.
  EXPECT_THAT(Rates.Rates, ElementsAre(Value, Value, -1));
}

}  // namespace
}  // namespace cladovex
