/*
 * Checks the rates of the discrete gamma model and the chi-square quantile they rest on, against
 * published figures, against GSL and over a wide sweep of shapes. RatesOf makes each call and also
 * confirms that the categories are equally likely.
 */
#include "foundation/gamma.h"

#include <gmock/gmock.h>
#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "support/harness.h"

namespace cladovex {
namespace {

using testing::DoubleNear;
using testing::Pointwise;

std::vector<double> RatesOf(int K, double Alpha, double Beta, bool Median) {
  std::vector<double> Freqs(K);
  std::vector<double> Rates(K);
  DiscreteGamma(Freqs, Rates, Alpha, Beta, Median);
  EXPECT_THAT(Freqs, testing::Each(1.0 / K));
  return Rates;
}

TEST(DiscreteGamma, GivesThePublishedRates) {
  EXPECT_THAT(RatesOf(4, 0.5, 0.5, false),
              Pointwise(DoubleNear(5e-5), {0.0334, 0.2519, 0.8203, 2.8944}));
  EXPECT_THAT(RatesOf(4, 1, 1, false), Pointwise(DoubleNear(5e-5), {0.1370, 0.4768, 1.0, 2.3863}));
  EXPECT_THAT(RatesOf(4, 0.5, 0.5, true),
              Pointwise(DoubleNear(5e-5), {0.0291, 0.2807, 0.9248, 2.7654}));
}

TEST(DiscreteGamma, AgreesWithCategoryMeansFromGsl) {
  constexpr int K = 8;
  constexpr double Beta = 3;
  for (const double Alpha : {0.1, 0.15, 0.7, 5.0, 1000.0}) {
    const std::vector<double> Rates = RatesOf(K, Alpha, Beta, false);
    double Share = 0;
    for (int I = 0; I < K - 1; I++) {
      // Each rate is a category's mean, so dividing by K and by the overall mean Alpha / Beta
      // gives its share of the total. The shares below a cut add up to the gamma distribution
      // function with shape Alpha + 1 at that cut.
      Share += Rates[I] / K / (Alpha / Beta);
      // Half a chi-square quantile with 2 * Alpha degrees of freedom is a gamma quantile of shape
      // Alpha and scale 1. The last category is left out because its upper cut is infinite.
      const double Cut = PointChi2((I + 1.0) / K, 2 * Alpha) / 2;
      EXPECT_NEAR(Share, gsl_cdf_gamma_P(Cut, Alpha + 1, 1), 1e-7) << Alpha << " " << I;
    }
  }
}

TEST(DiscreteGamma, GivesUsableRatesForEveryShape) {
  const auto Check = [](int K, double Alpha, bool Median) {
    const std::vector<double> Rates = RatesOf(K, Alpha, Alpha, Median);
    const double Sum = std::accumulate(Rates.begin(), Rates.end(), 0.0);
    EXPECT_TRUE(Rates[0] >= 0 && std::ranges::is_sorted(Rates) && std::abs(Sum - K) < 1e-12)
        << K << " " << Alpha << " " << Median;
  };
  const std::string Output = OutputOf([&] {
    // The shapes run from 1e-16 to 1e4 in steps of 1/25 of a decade.
    for (int Step = -16 * 25; Step <= 4 * 25; Step++)
      for (int K = 2; K <= 8; K++)
        for (const bool Median : {false, true}) Check(K, std::pow(10, Step / 25.0), Median);
  });
  EXPECT_EQ(Output, "");
}

TEST(ChiSquareQuantile, InvertsTheDistributionFunctionFromEveryStart) {
  // The outer probabilities lie just inside the limits that the next test finds refused.
  for (const double DF : {0.1, 0.32, 0.33, 1.0, 2.0, 10.0, 2000.0})
    for (const double Prob : {2e-6, 0.01, 0.5, 0.8, 0.95, 0.999998})
      EXPECT_NEAR(gsl_cdf_chisq_P(PointChi2(Prob, DF), DF), Prob, 1e-7 * Prob) << DF << " " << Prob;
}

TEST(ChiSquareQuantile, FlagsArgumentsOutOfRange) {
  EXPECT_EQ(PointChi2(1e-6, 2), -1);
  EXPECT_EQ(PointChi2(0.9999995, 2), -1);
  EXPECT_EQ(PointChi2(0.5, 0), -1);
  EXPECT_EQ(PointChi2(0.5, std::nan("")), -1);
  EXPECT_EQ(IncompleteGamma(-1, 2, 0), -1);
  EXPECT_EQ(IncompleteGamma(1, 0, 0), -1);
}

}  // namespace
}  // namespace cladovex
