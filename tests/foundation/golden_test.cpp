/*
 * Checks that the minimiser finds its minimum and keeps to its limit of evaluations, and that
 * means are taken on the log scale.
 */
#include "foundation/golden.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/logmean.h"

namespace cladovex {
namespace {

TEST(Golden, FindsAMinimumInsideAtAnEndAndBesideInfiniteValues) {
  const auto Bowl = [](double X) { return X > 6 ? HUGE_VAL : (X - 2) * (X - 2); };
  EXPECT_NEAR(golden(Bowl, {0, 50, 100}, 1e-6, 500).X, 2, 1e-5);
  EXPECT_NEAR(golden(Bowl, {0, 1, 1}, 1e-6, 500).X, 1, 1e-5);

  // At 0 the relative tolerance is never met.
  int Evals = 0;
  golden([&](double X) { return Evals++, X; }, {0, 0.5, 1}, 1e-6, 100);
  EXPECT_EQ(Evals, 100);
}

TEST(LogMean, AveragesNumbersThatWouldOverflowOrUnderflow) {
  for (const double Shift : {-5000.0, 0.0, 5000.0}) {
    LOGMEAN Mean;
    for (const double Value : {2.0, 9.0, 1.0}) Mean.Add(Shift + std::log(Value));
    // The mean of 2, 9 and 1 is 4. exp(5000) overflows a double and exp(-5000) becomes 0, so the
    // sum cannot be formed directly.
    EXPECT_NEAR(Mean.Log(), Shift + std::log(4), 1e-10);
  }
}

}  // namespace
}  // namespace cladovex
