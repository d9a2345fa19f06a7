#include "inference/mcmc/moves.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "foundation/mathlib.h"
#include "inference/mcmc/kinetree.h"
#include "inference/mcmc/priors.h"
#include "inference/mcmc/proposals.h"
#include "inference/mcmc/revjump.h"
#include "inference/rates.h"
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

// A step far wider than its range, as a hyper-prior's can be, still samples it right, and ends.
TEST(BoundedMoves, SampleARangeFarNarrowerThanTheStep) {
  RATES Rates;
  Rates.RS = CreateSeededRandStates(5);
  constexpr double Width = 1e-9;
  double X = Width / 2;
  const auto Draw = [&] {
    for (int Step = 0; Step < 20; Step++) {
      Rates.LnHastings = 0;
      const double New = NormalInRange(Rates, X, 1, {0, Width});
      if (std::log(RandDouble(Rates.RS)) <= (X - New) / Width + Rates.LnHastings) X = New;
    }
    return X;
  };
  ExpectDistribution(Draw, [](double Y) { return std::expm1(-Y / Width) / std::expm1(-1.0); });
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

TEST(ReversibleJump, HoldsFixedRatesInTheRatesRange) {
  PREPARED Run(MODEL_DISC_INDEP, ANALYSIS_MCMC, Pair,
               "restrict alpha1 0; restrict beta1 5000; revjump exp 1");
  MapRates(Run.Opt, Run.Rates);
  EXPECT_EQ(Run.Rates.FullRates[0], RateRange.Min);
  EXPECT_EQ(Run.Rates.FullRates[1], RateRange.Max);
  EXPECT_NE(Run.Lh(), Impossible);
}

// Whether two states put the same rates together and the same at zero.
bool SameGrouping(const RATES& One, const RATES& Other) {
  for (int Rate = 0; Rate < One.NoOfRates(); Rate++)
    for (int With = 0; With < One.NoOfRates(); With++)
      if ((One.MappingVect[Rate] == One.MappingVect[With]) !=
              (Other.MappingVect[Rate] == Other.MappingVect[With]) ||
          (One.MappingVect[Rate] == ZeroGroup) != (Other.MappingVect[Rate] == ZeroGroup))
        return false;
  return true;
}

// Each move and the one that undoes it: the values come back, and their ratios multiply to 1.
TEST(ReversibleJump, EveryMoveIsUndoneByItsReverseWithTheInverseRatio) {
  using JUMP = bool (*)(const OPTIONS&, RATES&);
  PREPARED Run(MODEL_DISC_INDEP, ANALYSIS_MCMC, Pair, "revjump exp 1");
  for (const auto& [Move, Reverse] :
       std::vector<std::pair<JUMP, JUMP>>{{RJSplit, RJMerge}, {RJReduce, RJAugment}}) {
    RATES Start = Run.Rates;
    Start.MappingVect = {1, 0, 0, 0};  // a split makes sides of 1 and 2, of unequal weight
    Start.Rates = {6, 2, 0, 0};
    Start.NoOfRJRates = 2;
    for (int Trial = 0; Trial < 50; Trial++) {
      RATES There = Start;
      ASSERT_TRUE(Move(Run.Opt, There));
      RATES Back;
      do {
        Back = There;
        ASSERT_TRUE(Reverse(Run.Opt, Back));
        There.RS = Back.RS;
      } while (!SameGrouping(Back, Start));
      for (int Rate = 0; Rate < Start.NoOfRates(); Rate++)
        EXPECT_NEAR(Back.Rates[Back.MappingVect[Rate]], Start.Rates[Start.MappingVect[Rate]],
                    1e-12);
      EXPECT_NEAR(There.LnHastings + Back.LnHastings, 0, 1e-12);
      Start.RS = Back.RS;
    }
  }
}

double Stirling2(int Items, int Parts) {
  if (Items == 0 || Parts == 0) return Items == Parts ? 1 : 0;
  return Parts * Stirling2(Items - 1, Parts) + Stirling2(Items - 1, Parts - 1);
}

// On the priors alone, a chain of jumps and rate moves visits every model as often, and gives each
// group a value from the prior.
TEST(ReversibleJump, SamplesEveryModelEquallyAndTheValuesFromThePrior) {
  struct CASE {
    const char* Commands;
    int Cap;
    std::function<double(double)> Cdf;
  };
  for (const auto& [Commands, Cap, Cdf] : std::vector<CASE>{
           {"revjump exp 2", 4, [](double X) { return -std::expm1(-X / 2); }},
           {"revjump uniform 0 20; caprjrates 2", 2, [](double X) { return X / 20; }}}) {
    PREPARED Run(MODEL_DISC_INDEP, ANALYSIS_MCMC, Pair, Commands);
    RATES Current = Run.Rates, Proposed = Run.Rates;
    for (RATES* Rates : {&Current, &Proposed}) CreatPriors(Run.Opt, *Rates);
    Current.Rates[0] = 1;
    Proposed.RS = CreateSeededRandStates(11);
    CalcPriors(Run.Opt, Current);
    const auto Step = [&] {
      CopyRates(Proposed, Current);
      if (RandDouble(Proposed.RS) < 0.5)
        RJMove(Run.Opt, Proposed);
      else
        for (double& Value : RatesInUse(Run.Opt, Proposed))
          Value = ChangeRate(Proposed, Value, 1, RateRange);
      CalcPriors(Run.Opt, Proposed);
      if (Proposed.LhPrior - Current.LhPrior + Proposed.LnHastings >=
          std::log(RandDouble(Current.RS)))
        std::swap(Current, Proposed);
    };

    // A model by its zeros Z and groups G, as Z * 4 + G - 1; there are C(4, Z) S(4 - Z, G) of each.
    const auto Models = [Cap](int Zeros, int Groups) {
      const double Ways[] = {1, 4, 6, 4, 1};
      return Groups > Cap ? 0 : Ways[Zeros] * Stirling2(4 - Zeros, Groups);
    };
    constexpr int Thinning = 20;  // steps between draws, which are then close to independent
    double Total = 0;
    for (int Zeros = 0; Zeros < 4; Zeros++)
      for (int Groups = 1; Groups <= 4; Groups++) Total += Models(Zeros, Groups);
    ExpectCounts(
        [&] {
          for (int Move = 0; Move < Thinning; Move++) Step();
          return static_cast<int>(std::ranges::count(Current.MappingVect, ZeroGroup)) * 4 +
                 Current.NoOfRJRates - 1;
        },
        [&](int Code) {
          double Below = 0;
          for (int Seen = 0; Seen <= Code; Seen++) Below += Models(Seen / 4, Seen % 4 + 1);
          return Below / Total;
        });
    ExpectDistribution(
        [&] {
          for (int Move = 0; Move < Thinning; Move++) Step();
          return Current.Rates[0];
        },
        Cdf);
  }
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

// On the priors alone, a chain of the moves that a run draws gives each of the eight branches a
// scaling with odds of 0.044 to 1, and each scale its gamma prior of shape 1.1 and mode 1.
TEST(VariableRates, SampleTheScalingsFromThePriorAlone) {
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_MCMC,
               {{"(((1:1,2:1):0.5,3:1):1,(4:1,5:1):1)"}, "A 1\nB 2\nC 4\nD 3\nE 0\n"}, "varrates");
  SCHEDULE Schedule = CreatSchedule(Run.Opt, Run.Rates.RS);
  Run.Opt.VarRatesDev = 10;
  RATES Current = Run.Rates, Proposed = Run.Rates;
  for (RATES* Rates : {&Current, &Proposed}) CreatPriors(Run.Opt, *Rates);
  CalcPriors(Run.Opt, Current);
  const auto Steps = [&](bool UntilScaled) {
    for (int Move = 0; Move < 40 || (UntilScaled && Current.Kinetree.NoNodes() == 0); Move++) {
      CopyRates(Proposed, Current);
      MutateRates(Run.Opt, Run.Trees, Proposed, Schedule, 1);
      CalcPriors(Run.Opt, Proposed);
      if (Proposed.LhPrior - Current.LhPrior + Proposed.LnHastings >
          std::log(RandDouble(Current.RS)))
        std::swap(Current, Proposed);
    }
  };

  constexpr double Odds = 0.0441566, Share = Odds / (1 + Odds);
  ExpectCounts(
      [&] {
        Steps(false);
        return Current.Kinetree.NoNodes();
      },
      [&](int Count) {
        double Below = 0;
        for (int K = 0; K <= Count; K++)
          Below += std::exp(std::lgamma(9) - std::lgamma(K + 1) - std::lgamma(9 - K)) *
                   std::pow(Share, K) * std::pow(1 - Share, 8 - K);
        return Below;
      });
  ExpectDistribution(
      [&] {
        Steps(true);
        return Current.Kinetree.NodeList.front().Scale;
      },
      [](double Scale) { return igam(1.1, Scale / 10); });
}

// Where a scaling sits does not change the prior, so on the priors alone its moves visit every node
// that they can reach as often: here the clade of the first three taxa, and its five branches.
TEST(VariableRates, MoveAScalingToEveryNodeAlike) {
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_MCMC,
               {{"(((1:1,2:1):0.5,3:1):1,(4:1,5:1):1)"}, "A 1\nB 2\nC 4\nD 3\nE 0\n"}, "varrates");
  RATES Current = Run.Rates, Proposed = Run.Rates;
  Current.Kinetree.NodeList.push_back(
      {.Node = Run.Trees.Tree[0].NodeList[1], .Scale = 1, .Type = SCALING::Node, .CreatIt = 1});
  ExpectCounts(
      [&] {
        for (int Move = 0; Move < 5; Move++) {
          CopyRates(Proposed, Current);
          KTMoveNode(Run.Trees, Proposed);
          if (Proposed.LnHastings > std::log(RandDouble(Current.RS))) std::swap(Current, Proposed);
        }
        return Current.Kinetree.NodeList.front().Node->ID - 1;
      },
      [](int Index) { return (Index + 1) / 5.0; });
}

}  // namespace
}  // namespace cladovex
