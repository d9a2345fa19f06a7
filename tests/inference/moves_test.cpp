#include "inference/mcmc/moves.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "inference/mcmc/kinetree.h"
#include "inference/mcmc/revjump.h"
#include "likelihood/mapping.h"
#include "support/analysis.h"
#include "support/distributions.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

using MOVE = double (*)(RATES&, double, double, RANGE);

// Without its Hastings term, a move that draws again avoids the bounds.
TEST(BoundedMoves, SampleAnExponentialRightUpToItsBounds) {
  for (const MOVE Move : {ChangeRate, MultePram}) {
    RATES Rates;
    Rates.RS = CreateSeededRandStates(3);
    double X = 2;
    const auto Draw = [&] {
      for (int Step = 0; Step < 20; Step++) {
        Rates.LnHastings = 0;
        const double New = Move(Rates, X, Move == ChangeRate ? 0.9 : 2.5, {0, 2});
        if (std::log(RandDouble(Rates.RS)) <= X - New + Rates.LnHastings) X = New;
      }
      return X;
    };
    ExpectDistribution(Draw, [](double Y) { return std::expm1(-Y) / std::expm1(-2); });
  }
}

TEST(BoundedMoves, LeaveTheUpperBoundAndEndWithAnyWidth) {
  RATES Rates;
  Rates.RS = CreateSeededRandStates(3);
  for (const double Width : {1.0, 1e30}) {
    EXPECT_LT(ChangeRate(Rates, RateRange.Max, Width, RateRange), RateRange.Max);
    EXPECT_TRUE(std::isfinite(Rates.LnHastings));
  }
}

const SAMPLE Pair = RandomSample(6, 2, "01");

TEST(ReversibleJump, KeepsItsGroupingValidAndWithinTheCap) {
  PREPARED Run(MODEL_DISC_DEP, ANALYSIS_MCMC, Pair,
               "restrict q12 q34; restrict q43 0.5; revjump exp 1; caprjrates 3");
  RATES& Rates = Run.Rates;
  std::set<int> GroupCounts;
  for (int Jump = 0; Jump < 5000; Jump++) {
    RJMove(Run.Opt, Rates);
    std::set<int> Groups(Rates.MappingVect.begin(), Rates.MappingVect.end());
    Groups.erase(ZeroGroup);
    ASSERT_EQ(std::ssize(Groups), Rates.NoOfRJRates);
    ASSERT_EQ(*Groups.rbegin(), Rates.NoOfRJRates - 1);
    ASSERT_EQ(Rates.NoOfRates(), 6);
    ASSERT_TRUE(std::isfinite(Rates.LnHastings));
    GroupCounts.insert(Rates.NoOfRJRates);

    MapRates(Run.Opt, Rates);
    const int Group = Rates.MappingVect[4];  // of q34
    ASSERT_EQ(Rates.FullRates[0], Group == ZeroGroup ? 1e-21 : Rates.Rates[Group]);
    ASSERT_EQ(Rates.FullRates[7], 0.5);
  }
  EXPECT_THAT(GroupCounts, testing::ElementsAre(1, 2, 3));
}

TEST(ReversibleJump, RatiosMatchWorkedExamples) {
  PREPARED Run(MODEL_DISC_INDEP, ANALYSIS_MCMC, Pair, "revjump exp 1");
  RATES& Rates = Run.Rates;
  EXPECT_FALSE(RJSplit(Run.Opt, Rates) || RJReduce(Rates) || RJAugment(Rates));

  Rates.MappingVect = {1, 0, 0, 0};
  Rates.Rates = {6, 2, 0, 0};
  Rates.NoOfRJRates = 2;
  ASSERT_TRUE(RJMerge(Run.Opt, Rates));
  EXPECT_THAT(Rates.MappingVect, testing::Each(0));
  EXPECT_DOUBLE_EQ(Rates.Rates[0], 5);
  EXPECT_NEAR(Rates.LnHastings, std::log(1.0 / 20 / 2 * 0.5 * 0.75), 1e-12);

  ASSERT_TRUE(RJReduce(Rates));
  EXPECT_NEAR(Rates.LnHastings, std::log(4), 1e-12);
  ASSERT_TRUE(RJAugment(Rates));
  EXPECT_NEAR(Rates.LnHastings, -std::log(4), 1e-12);

  ASSERT_TRUE(RJSplit(Run.Opt, Rates));
  const auto Moved = static_cast<double>(std::ranges::count(Rates.MappingVect, 1));
  EXPECT_NEAR(Rates.LnHastings, std::log(40 * 4 / (Moved * (4 - Moved))), 1e-12);
}

TEST(VariableRates, NeverScaleTheRootABranchOfLengthZeroOrANodeTwice) {
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_MCMC,
               {{"(((1:1,2:1):0,3:1):1,(4:1,5:1):1)"}, "A 1\nB 2\nC 4\nD 3\nE 0\n"}, "varrates");
  std::set<int> Ever;
  for (int It = 1; It <= 2000; It++) {
    KTAddRemove(Run.Trees, Run.Rates, It);
    if (Run.Rates.Kinetree.NoNodes() == 0) continue;
    KTMoveNode(Run.Trees, Run.Rates);
    KTChangeScale(Run.Opt, Run.Rates);
    ChangeKTHyperPrior(Run.Rates);
    ASSERT_GT(Run.Rates.Kinetree.Alpha, 1);
    std::set<int> Now;
    for (const KINETREENODE& Scaling : Run.Rates.Kinetree.NodeList) {
      ASSERT_TRUE(Now.insert(Scaling.Node->ID).second);
      ASSERT_GT(Scaling.Scale, 0);
    }
    Ever.merge(Now);
  }
  EXPECT_THAT(Ever, testing::ElementsAre(1, 3, 4, 5, 6, 7, 8));
}

}  // namespace
}  // namespace cladovex
