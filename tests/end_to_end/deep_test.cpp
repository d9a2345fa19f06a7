// A tree nested 10,000 deep must not exhaust the stack anywhere between loading and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "foundation/format.h"
#include "support/fixtures.h"
#include "support/program.h"

namespace cladovex {
namespace {

constexpr int NoOfTaxa = 10'001;

// The taxa have the values 0 and 1 in turn.
SAMPLE Comb(double Length) {
  SAMPLE Sample = {{CombTree(NoOfTaxa, Length)}, ""};
  for (int No = 1; No <= NoOfTaxa; No++)
    Sample.Data += Format("%s %d\n", TaxonName(No).c_str(), No % 2);
  return Sample;
}

// On such long branches each tip is a toss of a coin.
TEST(DeepTree, RunsUnderADiscreteModel) {
  const SCRATCH Scratch;
  const RESULTS Results =
      Analyse(Comb(50), "1;1;restrictall 1;pis uni;excludetaxa C;addmrca N A B;savetrees saved");
  EXPECT_NEAR(Results.Mean("Lh"), -(NoOfTaxa - 1) * std::numbers::ln2, 1e-5);
  EXPECT_NEAR(Results.Mean("N P(0)"), 0.5, 1e-6);
}

// Lambda 0 leaves a star, whose root value is the mean of the tips weighted by 1 / depth.
TEST(DeepTree, RunsUnderContrasts) {
  const SCRATCH Scratch;
  double Sum = 0, Weights = 0;
  for (int No = 1; No <= NoOfTaxa; No++) {
    const double Depth = NoOfTaxa + 1 - std::max(No, 2);
    Sum += No % 2 / Depth;
    Weights += 1 / Depth;
  }
  EXPECT_NEAR(Analyse(Comb(1), "7;1;lambda 0").Mean("Alpha 1"), Sum / Weights, 1e-9);

  const RESULTS Chain = Analyse(Comb(1), "7;2;kappa;iterations 10;burnin 0;sample 10");
  EXPECT_LT(Chain.Mean("Lh"), 0);
}

}  // namespace
}  // namespace cladovex
