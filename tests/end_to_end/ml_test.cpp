#include <gtest/gtest.h>

#include <cmath>

#include "foundation/format.h"
#include "support/fixtures.h"
#include "support/program.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

TEST(MaximumLikelihood, OneRateHasTheDistanceOfTwoSequences) {
  const SCRATCH Scratch;
  // Two of ten sites differ, so (1 - exp(-2 q t)) / 2 = 0.2 over a path of length t.
  const SAMPLE Sample = {{"(1:0.5,2:1.5)", "(1:0.005,2:0.005)"},
                         "A 0 0 0 0 0 1 1 1 1 1\nB 0 0 0 0 1 0 1 1 1 1\n"};
  const RESULTS Log = Analyse(Sample, "1; 1; restrictall q01");
  EXPECT_NEAR(Log.Values("q01")[0], -std::log(0.6) / 4, 1e-5);
  EXPECT_NEAR(Log.Values("q01")[1], -std::log(0.6) / 0.02, 1e-3);
  EXPECT_NEAR(Log.Mean("Lh"), 8 * std::log(0.8) + 2 * std::log(0.2), 1e-6);
}

TEST(MaximumLikelihood, IndependentTraitsFitTogetherAsTheyDoApart) {
  const SCRATCH Scratch;
  const std::string Tree =
      "(((1:1,2:1):1,(3:1,4:1):1):1,(((5:1,6:1):1,(7:1,8:1):1):1,(9:1,10:1,11:1,12:1):1):1)";
  const std::string First = "000011110001", Second = "110000001111";
  const auto Fit = [&](const char* Script, const WORDS& Traits) {
    std::string Data;
    for (int No = 1; No <= 12; No++) {
      Data += TaxonName(No);
      for (const std::string& Trait : Traits) Data += Format(" %c", Trait[No - 1]);
      Data += '\n';
    }
    return Analyse({{Tree}, Data}, Script);
  };
  const RESULTS Both = Fit("2; 1", {First, Second});
  const RESULTS One = Fit("1; 1", {First}), Other = Fit("1; 1", {Second});
  EXPECT_NEAR(Both.Mean("Lh"), One.Mean("Lh") + Other.Mean("Lh"), 1e-4);
  EXPECT_NEAR(Both.Mean("alpha1"), One.Mean("q01"), 0.01);
  EXPECT_NEAR(Both.Mean("beta2"), Other.Mean("q10"), 0.01);
}

TEST(MaximumLikelihood, NoFixedTransformBeatsTheEstimatedOne) {
  const SCRATCH Scratch;
  const SAMPLE Sample = RandomSample(15, 1, "");
  for (const char* Model : {"4", "7"}) {
    const double Kappa = Analyse(Sample, Format("%s; 1; kappa", Model)).Mean("Lh");
    for (const double Fixed : {0.01, 0.5, 1.0, 2.0, 3.0})
      EXPECT_GE(Kappa + 1e-4, Analyse(Sample, Format("%s; 1; kappa %f", Model, Fixed)).Mean("Lh"));

    // The line of a search in two dimensions shows the point that has its likelihood.
    const RESULTS Two = Analyse(Sample, Format("%s; 1; kappa; lambda", Model));
    EXPECT_GE(Two.Mean("Lh"), Kappa);
    const std::string Again =
        Format("%s; 1; kappa %.12f; lambda %.12f", Model, Two.Mean("Kappa"), Two.Mean("Lambda"));
    EXPECT_NEAR(Analyse(Sample, Again).Mean("Lh"), Two.Mean("Lh"), 2e-6);
  }
}

}  // namespace
}  // namespace cladovex
