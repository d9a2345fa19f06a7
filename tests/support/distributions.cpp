/*
 * Sorts 20000 draws and measures the largest gap between their ranks and the expected
 * distribution. Both public checks share this; Step is 0 for continuous values and 1 for integers.
 */
#include "support/distributions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cladovex {
namespace {

// Cdf(X - Step) is the probability of a value below X.
void ExpectFit(const std::function<double()>& Draw, const std::function<double(double)>& Cdf,
               double Step) {
  constexpr int N = 20000;
  constexpr int Stride = 20;
  std::vector<double> Sample(N);
  std::ranges::generate(Sample, Draw);
  // A NaN has no place in an order, so it must be caught before the sort.
  ASSERT_TRUE(std::ranges::all_of(Sample, [](double X) { return std::isfinite(X); }));
  std::ranges::sort(Sample);

  double Distance = 0;
  for (int I = 0; I < N; I += Stride) {
    const double Rank = (I + 0.5) / N;
    // Equal integers fill a whole span of ranks, from Cdf(X - 1) to Cdf(X); only a rank outside it
    // counts as distance.
    Distance = std::max({Distance, Rank - Cdf(Sample[I]), Cdf(Sample[I] - Step) - Rank});
  }
  EXPECT_LT(Distance * std::sqrt(N), 2.5);
}

}  // namespace

void ExpectDistribution(const std::function<double()>& Draw,
                        const std::function<double(double)>& Cdf) {
  ExpectFit(Draw, Cdf, 0);
}

void ExpectCounts(const std::function<int()>& Draw, const std::function<double(int)>& Cdf) {
  ExpectFit(
      Draw, [&](double X) { return X < 0 ? 0 : Cdf(static_cast<int>(X)); }, 1);
}

}  // namespace cladovex
