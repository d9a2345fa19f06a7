/*
 * Checks Markov chains on small samples against independent references: a fresh evaluation, a
 * maximum likelihood fit, a numerical integral and a count of heap allocations. A test prepares a
 * run from a model, a sample and commands, builds a CHAIN on its options and trees, and calls
 * InitMCMC before it steps or inspects Current. The chain refers to work done on the run's trees,
 * so comparisons that must not share that work prepare a second run. The replaced operator new at
 * the end sits outside the namespaces, as the language requires, and feeds the counter that the
 * allocation test reads before and after its steps.
 */
#include "inference/mcmc/chain.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/format.h"
#include "inference/mcmc/priors.h"
#include "inference/ml/ml.h"
#include "likelihood/likelihood.h"
#include "support/analysis.h"
#include "support/simulate.h"

namespace cladovex {

// Every allocation of a container, counted by the operator new below.
std::atomic<long> NoOfAllocations = 0;

namespace {

// The tests fill and unpack it by position, so the order of the fields matters.
struct SETUP {
  MODEL Model;
  SAMPLE Sample;
  const char* Commands;
};

// The first of the first taxon's two values becomes one to estimate.
SAMPLE WithOpenValue(SAMPLE Sample) {
  // The search starts at the first value, just past a one-letter name and its space, and stops at
  // the space before the second: "A 0.5 1.2" becomes "A ? 1.2". With one value in a row it would
  // run on into the next row, so the sample needs two.
  Sample.Data = Format("A ?%s", Sample.Data.substr(Sample.Data.find(' ', 2)).c_str());
  return Sample;
}

// Each setup takes 200 steps and is compared at every fifth, 40 times in all, so that stale
// partial results have accepted and rejected moves behind them to show up in.
TEST(Chain, ACachedEvaluationEqualsAFreshOneAfterAcceptedAndRejectedMoves) {
  const SAMPLE Traits = RandomSample(8, 2, "", 3);
  for (const SETUP& Setup : std::vector<SETUP>{
           {MODEL_CON_RANDWALK, WithOpenValue(Traits), "lambda; kappa"},
           {MODEL_CON_DIRECTIONAL, Traits, "nodebldata; delta 1.5"},
           {MODEL_CON_REGRESSION, Traits, "ou; nodedata"},
           {MODEL_CONTRAST, Traits, "delta; ou"},
           {MODEL_CONTRAST_REG, Traits, ""},
           {MODEL_MULTISTATE, WithOpenValue(RandomSample(8, 2, "01", 3)), "gamma 2; kappa"}}) {
    PREPARED Run(Setup.Model, ANALYSIS_MCMC, Setup.Sample, Setup.Commands);
    CHAIN Chain(Run.Opt, Run.Trees);
    Chain.InitMCMC();
    for (int It = 1; It <= 200; It++) {
      Chain.Step(It, 1);
      if (It % 5 != 0) continue;
      PREPARED Fresh(Setup.Model, ANALYSIS_MCMC, Setup.Sample, Setup.Commands);
      CopyRates(Fresh.Rates, Chain.Current);
      // Reset after the copy and before the evaluation, so that Fresh starts with no record of an
      // earlier gamma.
      Fresh.Rates.LastGamma = Unset;
      // The comparison is exact, so the cached path has to do the same arithmetic as the full one,
      // not merely come close.
      ASSERT_EQ(Chain.Current.Lh, Fresh.Lh()) << Setup.Commands << " at " << It;
      // Evaluates the current state again on the chain's own trees, which the last proposal may
      // have changed. Fresh.Rates.Lh is the value from the evaluation just above.
      ASSERT_EQ(Likelihood(Run.Opt, Run.Trees, Chain.Current), Fresh.Rates.Lh);
    }
    // A chain that took or refused nearly everything would leave one of the two kinds of move
    // untested.
    EXPECT_THAT(Chain.Schedule.Total.Rate(), testing::AllOf(testing::Gt(0.05), testing::Lt(0.95)));
  }
}

TEST(Chain, StartsWhereBothLikelihoodAndPriorArePossible) {
  const SAMPLE Pair = RandomSample(10, 2, "01"), Traits = RandomSample(10, 2, "");
  // Several priors leave little room: uniform 5 6 allows a band of width 1 only, and uniform -900
  // 0.001 lies almost wholly below 0, where a variance is impossible.
  for (const auto& [Model, Sample, Commands] : std::vector<SETUP>{
           {MODEL_DISC_DEP, Pair, "priorall uniform 5 6"},
           {MODEL_DISC_DEP, Pair, "priorall exp 0.0001"},
           {MODEL_DISC_DEP, Pair, "priorall beta 60 1; mcmcmlstart; mltries 1"},
           {MODEL_DISC_DEP, Pair, "hyperpriorall uniform 0 10 0 10"},
           {MODEL_DISC_DEP, Pair, "revjump uniform 40 50"},
           {MODEL_MULTISTATE, RandomSample(40, 1, "0123456789"), "revjump uniform 2 3"},
           {MODEL_CON_REGRESSION, Traits, "priorall gamma 1 3; alphazero"},
           {MODEL_CON_RANDWALK, Traits, "ou; prior OU uniform 2 5"},
           {MODEL_CONTRAST, Traits, "priorall uniform -900 0.001"}}) {
    PREPARED Run(Model, ANALYSIS_MCMC, Sample, Commands);
    CHAIN Chain(Run.Opt, Run.Trees);
    Chain.InitMCMC();
    EXPECT_NE(Likelihood(Run.Opt, Run.Trees, Chain.Current), Impossible) << Commands;
    EXPECT_NE(CalcPriors(Run.Opt, Chain.Current), Impossible) << Commands;
  }

  // The lower bound 5 is above the upper bound 1, so no start can suit the prior, and the search
  // for one has to end in an error.
  PREPARED Run(MODEL_DISC_DEP, ANALYSIS_MCMC, Pair, "revjump uniform 5 1");
  EXPECT_EQ(ErrorOf([&] { CHAIN(Run.Opt, Run.Trees).InitMCMC(); }),
            "Cannot find a valid set of starting parameters. Please see manual for solutions.\n");
}

TEST(Chain, DrawsItsStartingTransformsWithoutTouchingTheParameters) {
  PREPARED Run(MODEL_CON_RANDWALK, ANALYSIS_MCMC, RandomSample(10, 1, ""),
               "kappa; delta; lambda; prior alpha-1 uniform 2 8");
  CHAIN Chain(Run.Opt, Run.Trees);
  Chain.InitMCMC();
  // 5 is the middle of the uniform prior from 2 to 8. The three transforms must not appear in this
  // vector or shift its one value.
  EXPECT_THAT(Chain.Current.Rates, testing::ElementsAre(5));
  EXPECT_NE(Chain.Current.Delta, 1);
}

TEST(Chain, CanStartAtTheFit) {
  const SAMPLE Traits = RandomSample(10, 2, "");
  for (const auto& [Model, Sample, Commands] :
       std::vector<SETUP>{{MODEL_DISC_INDEP, RandomSample(10, 2, "01"), "restrictall alpha1"},
                          {MODEL_CON_DIRECTIONAL, Traits, "lambda; kappa"},
                          {MODEL_CONTRAST_REG, Traits, "delta"}}) {
    PREPARED Search(Model, ANALYSIS_ML, Sample, Commands);
    // The prior is wide enough to hold the fitted values, so that it does not keep the chain from
    // starting where the separate search ends.
    PREPARED Run(Model, ANALYSIS_MCMC, Sample,
                 std::string("mcmcmlstart; priorall uniform -1000 1000;") + Commands);
    CHAIN Chain(Run.Opt, Run.Trees);
    Chain.InitMCMC();
    EXPECT_NEAR(Chain.Current.Lh, MLTree(Search.Opt, Search.Trees, Search.Rates), 1e-9) << Commands;
  }
}

TEST(Chain, DoesNotFitItsStartToZerosInPlaceOfMissingValues) {
  PREPARED Run(MODEL_CON_RANDWALK, ANALYSIS_MCMC,
               {{"((1:1,2:1):1,(3:1,4:1):1)"}, "A ?\nB 50\nC 49\nD 51\n"}, "mcmcmlstart");
  CHAIN Chain(Run.Opt, Run.Trees);
  Chain.InitMCMC();
  // Without A, B gives 50 and C with D average 50. A zero for A would pull the root of this
  // balanced tree to (0 + 50 + 49 + 51) / 4 = 37.5, far outside the tolerance.
  EXPECT_NEAR(Chain.Current.Rates[0], 50, 0.5);
}

TEST(Chain, RejectsAnImpossibleProposalAndStopsAfterTooManyInARow) {
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_MCMC, RandomSample(4, 1, ""));
  CHAIN Chain(Run.Opt, Run.Trees);
  Chain.InitMCMC();
  // A negative variance is impossible, and this one is so far below 0 that no step gets back to a
  // possible value.
  Chain.Current.Rates[1] = -1e6;
  const RATES Stuck = Chain.Current;
  // Ends one step short of the limit: 99999 rejections in a row must pass without an error, and
  // the next one must raise it.
  for (int It = 1; It < 100000; It++) Chain.Step(It, 1);
  EXPECT_EQ(Chain.Current.Rates, Stuck.Rates);
  EXPECT_EQ(Chain.Schedule.Total.Tried, 99999);
  EXPECT_EQ(Chain.Schedule.Total.Accepted, 0);
  EXPECT_THAT(ErrorOf([&] { Chain.Step(100000, 1); }),
              testing::HasSubstr("100000 proposals in a row were impossible"));
}

// Near 0 most proposals of a variance are below it, and so impossible. Were they drawn again, the
// chain would stay too long at small variances.
TEST(Chain, RejectingImpossibleProposalsSamplesTheVarianceOfContrastsAsQuadratureDoes) {
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_MCMC,
               {{"((1:1,2:1):1,(3:1,4:1):1)"}, "A 0.1\nB 0.3\nC -0.2\nD 0.4\n"},
               "priorall uniform -2 2");
  // The posterior by the midpoint rule over the root value and the variance.
  constexpr int Steps = 200;
  double Mass = 0, Moment = 0;
  for (int Root = 0; Root < Steps; Root++)
    for (int Variance = 0; Variance < Steps; Variance++) {
      // Midpoints run from -1.99 to 1.99 for the root and from 0.005 to 1.995 for the variance, so
      // the variance is never exactly 0. The negative half of its prior is left out because it has
      // no likelihood.
      Run.Rates.Rates = {-2 + 4 * (Root + 0.5) / Steps, 2 * (Variance + 0.5) / Steps};
      const double Density = std::exp(Run.Lh());
      // The cells are equal and the prior is flat, so both factors cancel in Moment / Mass and
      // need not be applied.
      Mass += Density;
      Moment += Density * Run.Rates.Rates[1];
    }

  CHAIN Chain(Run.Opt, Run.Trees);
  Chain.InitMCMC();
  double Sum = 0;
  int Samples = 0;
  for (int It = 1; It <= 1000000; It++) {
    Chain.Step(It, 1);
    if (It % Run.Opt.SamplePeriod == 0) Chain.Retune();
    // Drops the first 10000 steps and keeps every tenth after them, which leaves 99000 samples.
    if (It > 10000 && It % 10 == 0) {
      Sum += Chain.Current.Rates[1];
      Samples++;
    }
  }
  EXPECT_NEAR(Sum / Samples, Moment / Mass, 0.01);
}

// Past its first steps, a chain keeps what its moves work in: under reversible jump, where
// transforms change the tree, and where values are estimated.
TEST(Chain, AnIterationAllocatesNothing) {
  const SAMPLE Traits = RandomSample(12, 2, "");
  for (const auto& [Model, Sample, Commands] :
       std::vector<SETUP>{{MODEL_DISC_DEP, RandomSample(12, 2, "01"), "revjump exp 10"},
                          {MODEL_CON_RANDWALK, WithOpenValue(Traits), "lambda; delta; ou"},
                          {MODEL_CONTRAST, Traits, "kappa; delta; ou"}}) {
    PREPARED Run(Model, ANALYSIS_MCMC, Sample, Commands);
    CHAIN Chain(Run.Opt, Run.Trees);
    Chain.InitMCMC();
    constexpr int FirstSteps = 100, Steps = 2000;
    // These steps let buffers grow to their working size; only the 1900 that follow must do
    // without the heap.
    for (int It = 1; It <= FirstSteps; It++) Chain.Step(It, 1);
    const long Before = NoOfAllocations;
    for (int It = FirstSteps + 1; It <= Steps; It++) Chain.Step(It, 1);
    EXPECT_EQ(NoOfAllocations - Before, 0) << Commands;
  }
}

}  // namespace
}  // namespace cladovex

// The operator delete that goes with it frees what malloc gave, which GCC cannot see past new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t Size) {
  cladovex::NoOfAllocations++;
  // malloc may return null for a size of 0, which would be taken for a failure here, while new has
  // to return a pointer even then.
  if (void* Memory = std::malloc(Size == 0 ? 1 : Size)) return Memory;
  throw std::bad_alloc();
}

// Counted like the throwing form, but failure is reported as null, since a noexcept function
// cannot let bad_alloc out.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  cladovex::NoOfAllocations++;
  return std::malloc(Size == 0 ? 1 : Size);
}

void operator delete(void* Memory) noexcept { std::free(Memory); }
// The compiler may call this form when it knows the size; free does not need it.
void operator delete(void* Memory, std::size_t) noexcept { std::free(Memory); }
