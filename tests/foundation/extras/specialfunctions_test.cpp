/*
 * Compares the error functions, the inverse distribution functions and the autocorrelated gamma
 * model with GSL or with direct integration. The functions print their complaints and still return
 * a value, so the tests run them inside OutputOf to check both, or to demand silence.
 * QuartileProbability supplies the independent reference for the model's transitions.
 */
#include "foundation/extras/specialfunctions.h"

#include <gmock/gmock.h>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_sf_erf.h>

#include <array>
#include <limits>

#include "foundation/extras/autogamma.h"
#include "foundation/mathlib.h"
#include "support/harness.h"

namespace cladovex {
namespace {

TEST(ErrorFunction, AgreesWithGslAcrossItsBranches) {
  for (const double Size : {1e-20, 0.99, 1.0, 1.2, 1.3, 7.99, 8.0, 26.0})
    for (const double X : {-Size, Size}) {
      // The ratio checks the relative error, which still means something in the far tail, where
      // erfc(26) is near 6e-296 and any absolute tolerance would pass.
      EXPECT_NEAR(erf(X) / gsl_sf_erf(X), 1, 1e-14) << X;
      EXPECT_NEAR(erfc(X) / gsl_sf_erfc(X), 1, 1e-12) << X;
      EXPECT_NEAR(CdfNormal(X), gsl_cdf_ugaussian_P(X), 1e-9) << X;
    }
}

TEST(InverseFunctions, UndoTheirFunctionsWithoutAReport) {
  const auto Check = [](double Y) {
    EXPECT_NEAR(ndtri(Y), gsl_cdf_ugaussian_Pinv(Y), 1e-13) << Y;
    for (const double A : {0.05, 1.0, 7.5, 300.0, 1e8})
      EXPECT_NEAR(igamc(A, igami(A, Y)) / Y, 1, 1e-9) << A << " " << Y;
    // chdtri takes the upper tail, so chdtrc gives Y back and chdtr gives 1 - Y.
    const double X = chdtri(3, Y);
    EXPECT_NEAR(gsl_cdf_chisq_Q(X, 3) / Y, 1, 1e-11) << Y;
    EXPECT_NEAR(chdtrc(3, X) / Y, 1, 1e-11) << Y;
    EXPECT_NEAR(chdtr(3, X), 1 - Y, 1e-14) << Y;
  };
  EXPECT_EQ(OutputOf([&] {
              for (const double Y : {1e-200, 1e-14, 2e-14, 0.13, 0.14, 0.5, 0.86, 0.87, 0.999999})
                Check(Y);
            }),
            "");
}

TEST(InverseFunctions, ReportWhatIsOutOfTheirReach) {
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(chdtr(0.5, 1), 0); }), "\nchdtr domain error\n");
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(chdtrc(2, -1), 0); }), "\nchdtrc domain error\n");
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(chdtri(2, 1.5), 0); }), "\nchdtri domain error\n");
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(ndtri(0), -MAXNUM); }), "\nndtri domain error\n");
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(igami(1e-5, 0.5), 0); }), "\nigami underflow error\n");
  // exp(-900) is below the smallest double, which is reported, but the result 2 is still right.
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(erfc(-30), 2); }), "\nerfc underflow error\n");
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(erf(-1e300), -1); }), "");
}

TEST(InverseFunctions, EndOnEveryArgument) {
  using LIMITS = std::numeric_limits<double>;
  constexpr std::array EXTREMES = {
      LIMITS::quiet_NaN(), -1.0, 0.0, 5e-324, 1e-300, 0.5, 1 - MACHEP, 1.0, 1e17, MAXNUM,
      LIMITS::infinity()};
  OutputOf([&] {
    // The main point is that all 121 calls return at all. EXPECT_FALSE with < lets a NaN through,
    // which >= would not.
    for (const double A : EXTREMES)
      for (const double Y : EXTREMES) EXPECT_FALSE(igami(A, Y) < 0) << A << " " << Y;
  });
}

// The probability that a standard bivariate normal pair is in the quartiles Row and Col, by the
// midpoint rule over the first one's distribution function.
double QuartileProbability(int Row, int Col, double Rho) {
  constexpr int Steps = 1000;
  double Sum = 0;
  for (int Step = 0; Step < Steps; Step++) {
    // Given the first value x, the second is normal with mean Rho * x and variance 1 - Rho^2, so
    // Rho must lie strictly between -1 and 1.
    const double Mean = Rho * gsl_cdf_ugaussian_Pinv((Row + (Step + 0.5) / Steps) / 4);
    const auto Below = [&](int Cut) {
      // The cuts 0 and 4 are the infinite quantiles, where the distribution function is 0 and 1.
      return gsl_cdf_gaussian_P(gsl_cdf_ugaussian_Pinv(Cut / 4.0) - Mean, std::sqrt(1 - Rho * Rho));
    };
    Sum += Below(Col + 1) - Below(Col);
  }
  // The average over the steps is conditional on the row, and a row has probability 1/4. With Rho
  // = 0 each step adds 0.25, so the result is 250 / 1000 / 4 = 1/16.
  return Sum / Steps / 4;
}

TEST(AutoGamma, AgreesWithDirectIntegration) {
  for (const double Rho : {-0.9, -0.4, 0.69, 0.7, 0.9}) {
    const AUTOGAMMA Model = AutodGamma(0.5, Rho, 4);
    double Covariance = 0;
    double Variance = 0;
    for (int I = 0; I < 4; I++) {
      // The four rates are equally likely and have mean 1.
      Variance += std::pow(Model.Rates[I] - 1, 2) / 4;
      for (int J = 0; J < 4; J++) {
        const double Joint = QuartileProbability(I, J, Rho);
        EXPECT_NEAR(Model.Transitions[I][J], 4 * Joint, 5e-5) << Rho << " " << I << " " << J;
        Covariance += Joint * (Model.Rates[I] - 1) * (Model.Rates[J] - 1);
      }
    }
    EXPECT_NEAR(Model.RateCorrelation, Covariance / Variance, 5e-5) << Rho;
  }
  OutputOf([] { EXPECT_NEAR(AutodGamma(0.5, 1, 4).RateCorrelation, 1, 1e-6); });
}

}  // namespace
}  // namespace cladovex
