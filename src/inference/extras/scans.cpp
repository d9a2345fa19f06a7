/*
 * Walks one parameter along an even grid, writing each value into the caller's Rates and computing
 * the likelihood again. Min1D keeps the best point, while Test and TestCL print each point as a
 * row with six decimals.
 */
#include "inference/extras/scans.h"

#include <cstdio>

#include "foundation/errors.h"
#include "likelihood/continuous/gls.h"
#include "likelihood/contrast/contrastsstd.h"
#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"

namespace cladovex {
namespace {

constexpr double StepsPerUnit = 1000;

}  // namespace

void Min1D(const OPTIONS& Opt, TREES& Trees, RATES& Rates, RANGE Range, int Steps) {
  double Best = Range.Max, BestLh = Impossible;
  for (int Step = 0; Step < Steps; Step++) {
    // The grid holds the lower end but not the upper: 0 to 10 in 5 steps tries 0, 2, 4, 6 and 8.
    const double X = Rates.Rates[0] = Range.Min + Range.Width() * Step / Steps;
    const double Lh = Likelihood(Opt, Trees, Rates);
    if (Lh < 0 && IsBetterLh(Lh, BestLh)) {
      Best = X;
      BestLh = Lh;
    }
  }
  // The loop leaves its last grid point in Rates, so the best value and its likelihood are put
  // back together.
  Rates.Rates[0] = Best;
  Rates.Lh = BestLh;
}

void Test(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  constexpr RANGE Range = {1e-11, 20};
  for (int Step = 0; Step < Range.Max * StepsPerUnit; Step++) {
    const double X = Rates.Rates[0] = Range.Min + Step / StepsPerUnit;
    std::printf("%f\t%f\n", Likelihood(Opt, Trees, Rates), X);
  }
  throw Finished();
}

// Likelihood would take an estimated delta from the free vector, and hold it within its range.
void TestCL(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  constexpr double MaxDelta = 12;
  const auto FamilyLh = Opt.ModelType() == MODEL_TYPE_CONTRAST ? CalcContrastLh : LHRandWalk;
  MapRates(Opt, Rates);
  // Starting at step 1 keeps delta above 0; it runs from 0.001 to 11.999.
  for (int Step = 1; Step < MaxDelta * StepsPerUnit; Step++) {
    Rates.Delta = Step / StepsPerUnit;
    const double Lh = FamilyLh(Opt, Trees, Rates);
    std::printf("%f\t%f\n", Rates.Delta, IsNum(Lh) ? Lh : Impossible);
  }
}

}  // namespace cladovex
