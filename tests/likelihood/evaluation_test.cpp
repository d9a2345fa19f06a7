#include <gtest/gtest.h>

#include <cmath>

#include "foundation/format.h"
#include "likelihood/objective.h"
#include "support/analysis.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

// Each sample is large enough for its model to use threads.
TEST(Threads, NeverChangeALikelihoodByABit) {
  struct CASE {
    MODEL Model;
    SAMPLE Sample;
    const char* Commands;
  };
  for (const auto& [Model, Sample, Commands] : std::vector<CASE>{
           {MODEL_MULTISTATE, RandomSample(40, 30, "acgt-", 2), "gamma 3 0.5; addmrca N A B"},
           {MODEL_DISC_DEP, RandomSample(1500, 2, "01", 2), "gamma 2 0.5; fossil F 12 A B"},
           {MODEL_CON_RANDWALK, RandomSample(830, 1, "", 2), ""},
           {MODEL_CONTRAST, RandomSample(2000, 40, "", 2), "lambda 0.5"}}) {
    const double Alone = PREPARED(Model, ANALYSIS_ML, Sample, Format("cores 1; %s", Commands)).Lh();
    EXPECT_NE(Alone, Impossible);
    for (const int Cores : {3, 16}) {
      PREPARED Run(Model, ANALYSIS_ML, Sample, Format("cores %d; %s", Cores, Commands));
      // A team works from the second evaluation on, which must not live off the first.
      Run.Rates.TreeNo = 1;
      Run.Lh();
      Run.Rates.TreeNo = 0;
      EXPECT_EQ(Run.Lh(), Alone) << Commands;
    }
  }
}

TEST(Objective, ScoresAnImpossiblePointWorseThanAVeryUnlikelyOne) {
  PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML, RandomSample(200, 900, "012"), "cores 1");
  LhPraxis Objective(Run.Opt, Run.Trees, Run.Rates);
  std::vector<double> Slow(6, 1e-8), Cycle = {1, -2, 0, 1, 1, NAN};
  const double Unlikely = Objective(Slow);
  ASSERT_LT(Run.Rates.Lh, Impossible);
  // Between tips that differ, branches of length 0 leave no possible point.
  for (NODE* Node : Run.Trees.Tree[0].Branches()) Node->Length() = 0;
  EXPECT_GT(Objective(Cycle), Unlikely);
  EXPECT_EQ(Run.Rates.Lh, Impossible);
  EXPECT_EQ(Cycle, std::vector<double>({1, 1e-16, 1e-16, 1, 1, 1e-16}));
}

}  // namespace
}  // namespace cladovex
