/*
 * Compares the gamma, incomplete gamma, incomplete beta and normal distribution functions with
 * GSL, with identities and with constants of higher precision, then tries them at and beyond the
 * ends of their ranges. Near makes the tolerances relative, so that tiny tail probabilities are
 * checked for their digits and not merely for being small. Besides its result, lgam leaves a sign
 * in the global sgngam, which has to be read before another call replaces it.
 */
#include <gmock/gmock.h>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_sf_gamma.h>

#include <array>
#include <cmath>

#include "foundation/mathlib.h"
#include "support/harness.h"

namespace cladovex {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// An expected 7.8e-293 with a relative 2e-13 leaves a tolerance of about 1.6e-305. An expected 0
// leaves none, so the result must then be exactly 0.
auto Near(double Expected, double Relative) {
  return testing::DoubleNear(Expected, Relative * std::abs(Expected));
}

TEST(Gamma, AgreesWithGslAcrossItsBranches) {
  // Close neighbours such as 12.99 and 13, or 143 and 143.1, would show a jump where one branch
  // gives way to another.
  for (const double X : {-150.3, -34.5, -33.5, -32.9, -2.5, -1.25, -1e-10, 1e-300, 9e-10, 2e-9, 0.5,
                         1.5,    2.5,   3.0,   12.99, 13.0, 33.0,  33.01,  143.0,  143.1, 170.9}) {
    SCOPED_TRACE(X);
    const double Expected = gsl_sf_gamma(X);
    EXPECT_THAT(gamma(X), Near(Expected, 1e-12));
    EXPECT_THAT(lgam(X), Near(gsl_sf_lngamma(X), 1e-13));
    // lgam gives the logarithm of the magnitude only. Gamma is negative at -2.5, for instance, but
    // positive at -1.25.
    EXPECT_EQ(sgngam, Expected < 0 ? -1 : 1);
  }
  // Gamma itself exceeds the largest double from about 171.6 on, so only its logarithm is compared
  // here.
  for (const double X : {999.0, 1000.0, 9e7, 2e8, 1e300})
    EXPECT_THAT(lgam(X), Near(gsl_sf_lngamma(X), 1e-14)) << X;
  EXPECT_EQ(gamma(5), 24);
  EXPECT_EQ(lgam(1), 0);
  EXPECT_EQ(lgam(2), 0);
}

TEST(IncompleteGamma, AgreesWithGslOnBothSidesOfTheMean) {
  for (const double A : {0.01, 0.5, 1.0, 2.5, 30.0, 400.0})
    for (const double X : {0.3 * A, 0.99 * A, A, 1.01 * A, A + 0.98, A + 1.5, 2 * A + 40}) {
      // Both tails are checked, because taking 1 minus the larger one would lose the digits of the
      // smaller.
      EXPECT_THAT(igam(A, X), Near(gsl_sf_gamma_inc_P(A, X), 1e-11)) << A << " " << X;
      EXPECT_THAT(igamc(A, X), Near(gsl_sf_gamma_inc_Q(A, X), 1e-11)) << A << " " << X;
    }
}

TEST(IncompleteGamma, StaysAccurateForHugeShapes) {
  // P(A, X) - P(A + 1, X) is a Poisson probability. These two shapes take different methods.
  constexpr double A = 1e6;
  for (const double Z : {-30.0, -3.0, 0.0, 0.5, 3.0, 30.0}) {
    const double X = A + Z * std::sqrt(A);
    const double Poisson = std::exp(A * std::log(X) - X - std::lgamma(A + 1));
    // Compares the smaller tail on each side of the mean. As igamc is 1 - igam, the Poisson term
    // changes its sign there. A ln X is about 1.4e7, where neighbouring doubles are 1.9e-9 apart,
    // so the reference itself is no better than some 1e-9; hence the tolerance of 2e-8.
    if (Z <= 0)
      EXPECT_THAT(igam(A + 1, X), Near(igam(A, X) - Poisson, 2e-8)) << Z;
    else
      EXPECT_THAT(igamc(A + 1, X), Near(igamc(A, X) + Poisson, 2e-8)) << Z;
  }
  // Summed to 40 digits (exact/incomplete_gamma.py). In double precision, the series or the
  // fraction times the factor exp(A ln X - X - lgam(A)) would be some 1e-9 off here, and 1e-6 by
  // A = 1e9. The first two lie near the ends of the range, where a few terms of an expansion in
  // 1 / A are 5e-13 off.
  const struct {
    double (*Tail)(double, double);
    double A, X, Expected;
  } Known[] = {{igam, 1000001, 963001, 1.6431268748294608e-307},
               {igamc, 1000001, 1037001, 7.8202741548543536e-293},
               {igam, 1.5e6, 1457000, 1.4352877461576563e-275},
               {igamc, 1.5e6, 1506000, 4.9722186676319747e-7},
               {igam, 1e8, 99800000, 2.1082443672341444e-89},
               {igamc, 1e8, 100010000, 0.15865525352820119},
               {igamc, 1e8, 100350000, 4.679196418743119e-268}};
  for (const auto& [Tail, Shape, X, Expected] : Known)
    EXPECT_THAT(Tail(Shape, X), Near(Expected, 2e-13)) << Shape << " " << X;
  // The standard deviation is sqrt(2^80) = 2^40, so X lies one deviation above the mean; at such a
  // shape the distribution is normal to within the tolerance.
  EXPECT_NEAR(igam(0x1p80, 0x1p80 + 0x1p40), gsl_cdf_ugaussian_P(1), 1e-12);
  EXPECT_EQ(igam(1e300, 1e300), 0.5);
}

TEST(IncompleteBeta, AgreesWithGslAcrossItsBranches) {
  constexpr std::array SHAPES = {0.01, 0.5, 1.0, 2.0, 7.5, 85.0, 90.0, 1000.0};
  for (const double A : SHAPES)
    for (const double B : SHAPES)
      for (const double X : {1e-5, 0.01, 0.13, 0.45, 0.5, 0.55, 0.9, 0.95, 0.96, 0.9999}) {
        const double Expected = gsl_cdf_beta_P(X, A, B);
        // The absolute part of the tolerance is for results beneath the range of doubles: with A =
        // 1000 and X = 1e-5 the power X^A alone is 1e-5000.
        EXPECT_NEAR(incbet(A, B, X), Expected, 1e-10 * Expected + 1e-300)
            << A << " " << B << " " << X;
      }
  // For tiny shapes nearly all the weight sits at the two ends, and the share at 0 is B / (A + B)
  // = 3 / 4, whatever X lies between.
  EXPECT_DOUBLE_EQ(incbet(1e-200, 3e-200, 0.3), 0.75);
}

TEST(NormalDistribution, AgreesWithGslFarIntoTheTails) {
  // 1.41 and 1.42 enclose sqrt(2). At -37 the probability is some 6e-300, small but still a normal
  // double, so full relative accuracy can be asked for.
  for (const double Size : {0.0, 0.3, 1.41, 1.42, 3.0, 11.3, 11.4, 27.0, 37.0})
    for (const double X : {-Size, Size})
      EXPECT_THAT(ndtr(X), Near(gsl_cdf_ugaussian_P(X), 1e-14)) << X;
}

TEST(SpecialFunctions, ReportOnlyWhatIsOutOfTheirReach) {
  struct CASE {
    double (*Call)();
    double Value;
    const char* Report;
  };
  const CASE Cases[] = {{[] { return gamma(0); }, NaN, "\ngamma domain error\n"},
                        {[] { return gamma(-40); }, NaN, "\ngamma domain error\n"},
                        {[] { return gamma(-Inf); }, NaN, ""},
                        {[] { return gamma(1000); }, Inf, ""},
                        {[] { return lgam(-3); }, Inf, "\nlgam singularity error\n"},
                        {[] { return lgam(-Inf); }, Inf, ""},
                        {[] { return igam(200, 1e-5); }, 0, "\nigam underflow error\n"},
                        {[] { return igam(2, 0) + igam(0, 2); }, 0, ""},
                        {[] { return igam(2, Inf); }, 1, ""},
                        {[] { return igamc(2, 0); }, 1, ""},
                        {[] { return igamc(2, 1000); }, 0, ""},
                        {[] { return incbet(2, 3, 1.5); }, 0, "\nincbet domain error\n"},
                        {[] { return incbet(0, 3, 0.5); }, 0, "\nincbet domain error\n"},
                        {[] { return incbet(2, 3, 0); }, 0, ""},
                        {[] { return incbet(2, 3, 1); }, 1, ""},
                        {[] { return ndtr(-1e100); }, 0, ""},
                        {[] { return ndtr(Inf); }, 1, ""},
                        {[] { return ndtr(NaN); }, NaN, ""}};
  for (const CASE& Case : Cases) {
    // The index of the case is worked out from its address, so the loop must go by reference and
    // not by copy.
    SCOPED_TRACE(&Case - Cases);
    EXPECT_EQ(
        OutputOf([&] { EXPECT_THAT(Case.Call(), testing::NanSensitiveDoubleEq(Case.Value)); }),
        Case.Report);
  }
}

TEST(SpecialFunctions, EndOnEveryArgument) {
  constexpr std::array EXTREMES = {NaN,  -Inf, -1e300, 0.0,  5e-324, 1e-300, 1e-17, 0.5,
                                   0.96, 1.0,  1e6,    1e17, 1e300,  MAXNUM, Inf};
  // The capture only keeps the reports of the many arguments out of range from the test's output.
  OutputOf([&] {
    for (const double A : EXTREMES) {
      gamma(A);
      lgam(A);
      for (const double X : EXTREMES) {
        if (!std::isnan(A) && !std::isnan(X)) {
          // Accepts the range from 0 to 1, with 1e-12 to spare. A NaN result fails as well, and
          // for that reason NaN arguments are left out.
          EXPECT_NEAR(igam(A, X), 0.5, 0.5 + 1e-12) << A << " " << X;
        }
        // The results of igamc and incbet are not looked at: these calls only have to return.
        igamc(A, X);
        for (const double B : EXTREMES) incbet(A, B, X);
      }
    }
  });
}

}  // namespace
}  // namespace cladovex
