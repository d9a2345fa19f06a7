/*
 * Computes the rates of equally likely gamma categories, with the quantiles and integrals they
 * need. DiscreteGamma finds the category cuts or medians through PointGamma and PointChi2.
 * PointChi2 picks a starting value by DF and Prob, and Refine improves it with repeated calls of
 * IncompleteGamma, which sums a series or a continued fraction. Failure travels as a return value
 * of -1, which is neither a probability nor a chi-square quantile, so it shows as a negative
 * result.
 */
#include "foundation/gamma.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "foundation/continuedfraction.h"
#include "foundation/polynomial.h"

namespace cladovex {
namespace {

constexpr double Failure = -1;
constexpr double Ln2 = 0.6931471805;
constexpr double IntegralAccuracy = 1e-8;
constexpr double QuantileAccuracy = 5e-7;

// Far more than any shape in use needs; they only keep an absurd one from hanging the run.
constexpr int MaxTerms = 1000000;
constexpr int MaxRefinements = 100;

double LowerTailBySeries(double X, double Alpha, double Factor) {
  double Sum = 1;
  double Term = 1;
  for (int N = 1; N < MaxTerms; N++) {
    // IncompleteGamma comes here only with X at most 1 or below Alpha, so each term is smaller
    // than the one before. For X = 0.5 and Alpha = 1 the terms 1, 0.25, 0.0417 and so on sum to
    // 1.2974, and the Factor of 0.3033 turns that into 0.3935.
    Term *= X / (Alpha + N);
    Sum += Term;
    if (Term <= IntegralAccuracy) return Sum * Factor / Alpha;
  }
  return Failure;
}

double LowerTailByFraction(double X, double Alpha, double Factor) {
  constexpr double Big = 1e30;
  GAMMAFRACTION Fraction(Alpha, X);
  double Value = Fraction.Value();
  for (int N = 1; N < MaxTerms; N++) {
    Fraction.Advance();
    if (Fraction.Q != 0) {
      const double Next = Fraction.Value();
      // The fraction gives the upper tail, hence the subtraction from 1. The bound shrinks with a
      // Next below 1, so that a small value is held to a relative accuracy.
      if (std::abs(Value - Next) <= IntegralAccuracy * std::min(1.0, Next))
        return 1 - Factor * Value;
      Value = Next;
    }
    if (std::abs(Fraction.P) >= Big) Fraction.Divide(Big);
  }
  return Failure;
}

// The equation of AS 91: the chi-square distribution with DF degrees of freedom reaches Prob.
struct CHIQUANTILE {
  double Prob;
  double DF;
  // H, C and G are computed in the order of declaration, and C and G need H, so H must stay above
  // them.
  double H = DF / 2;
  double C = H - 1;
  double G = LnGamma(H);
};

double StartForFewDegrees(const CHIQUANTILE& Chi) {
  const double LnUpper = std::log(1 - Chi.Prob);
  double Ch = 0.4;
  for (int Step = 0; Step < MaxRefinements; Step++) {
    const double Previous = Ch;
    const double P1 = 1 + Ch * (4.67 + Ch);
    const double P2 = Ch * (6.73 + Ch * (6.66 + Ch));
    const double T = -0.5 + (4.67 + 2 * Ch) / P1 - (6.73 + Ch * (13.32 + 3 * Ch)) / P2;
    Ch -= (1 - std::exp(LnUpper + Chi.G + 0.5 * Ch + Chi.C * Ln2) * P2 / P1) / T;
    // One percent is close enough for a start, since Refine does the rest.
    if (std::abs(Previous / Ch - 1) <= 0.01) break;
  }
  return Ch;
}

// Wilson and Hilferty (1931), corrected far out in the upper tail.
double StartFromNormal(const CHIQUANTILE& Chi) {
  const double P1 = 0.222222 / Chi.DF;
  // For Prob = 0.95 and DF = 10, P1 is 0.0222 and the cube 1.829, so Ch is 18.29, where the true
  // quantile is 18.31. That is below the limit of 28, so it needs no correction.
  const double Ch = Chi.DF * std::pow(PointNormal(Chi.Prob) * std::sqrt(P1) + 1 - P1, 3);
  if (Ch <= 2.2 * Chi.DF + 6) return Ch;
  return -2 * (std::log(1 - Chi.Prob) - Chi.C * std::log(0.5 * Ch) + Chi.G);
}

// The seven-term Taylor series of the quantile about Ch, where the distribution function is Mass.
double TaylorStep(const CHIQUANTILE& Chi, double Ch, double Mass) {
  const double C = Chi.C;
  // T is the missing probability divided by the density at Ch, which is Newton's step. S1 to S6
  // add the higher terms of the series. When Mass equals Prob the step is 0.
  const double T = (Chi.Prob - Mass) * std::exp(Chi.H * Ln2 + Chi.G + 0.5 * Ch - C * std::log(Ch));
  const double B = T / Ch;
  const double A = 0.5 * T - B * C;
  const double S1 = (210 + A * (140 + A * (105 + A * (84 + A * (70 + 60 * A))))) / 420;
  const double S2 = (420 + A * (735 + A * (966 + A * (1141 + 1278 * A)))) / 2520;
  const double S3 = (210 + A * (462 + A * (707 + 932 * A))) / 2520;
  const double S4 = (252 + A * (672 + 1182 * A) + C * (294 + A * (889 + 1740 * A))) / 5040;
  const double S5 = (84 + 264 * A + C * (175 + 606 * A)) / 2520;
  const double S6 = (120 + C * (346 + 127 * C)) / 5040;
  return T * (1 + 0.5 * T * S1 - B * C * polevl(-B, std::array{S6, S5, S4, S3, S2, S1}));
}

double Refine(const CHIQUANTILE& Chi, double Ch) {
  for (int Step = 0; Step < MaxRefinements; Step++) {
    const double Mass = IncompleteGamma(0.5 * Ch, Chi.H, Chi.G);
    if (Mass < 0) {
      std::printf("\nerr IncompleteGamma");
      return Failure;
    }
    const double Previous = Ch;
    Ch += TaylorStep(Chi, Ch, Mass);
    if (std::abs(Previous / Ch - 1) <= QuantileAccuracy) return Ch;
  }
  return Failure;
}

double PointGamma(double Prob, double Alpha, double Beta) {
  // Twice Beta times a gamma deviate is a chi-square deviate with 2 * Alpha degrees of freedom.
  return PointChi2(Prob, 2 * Alpha) / (2 * Beta);
}

// The share of the mean that lies below a point is the distribution function of shape Alpha + 1.
void SetMeanRates(std::span<double> Rates, double Alpha, double Beta, double Total) {
  const int K = static_cast<int>(Rates.size());
  const double LnGammaNext = LnGamma(Alpha + 1);
  double Below = 0;
  // K categories need K - 1 cuts, for K = 4 at 0.25, 0.5 and 0.75. The last category takes what is
  // left, so the rates sum to Total, and a single category gets all of it.
  for (int I = 0; I < K - 1; I++) {
    const double Cut = PointGamma((I + 1.0) / K, Alpha, Beta);
    const double Share = IncompleteGamma(Cut * Beta, Alpha + 1, LnGammaNext);
    Rates[I] = (Share - Below) * Total;
    Below = Share;
  }
  Rates.back() = (1 - Below) * Total;
}

void SetMedianRates(std::span<double> Rates, double Alpha, double Beta, double Total) {
  const int K = static_cast<int>(Rates.size());
  // The probability in the middle of each category: 0.125, 0.375, 0.625 and 0.875 for K = 4.
  for (int I = 0; I < K; I++) Rates[I] = PointGamma((2 * I + 1.0) / (2 * K), Alpha, Beta);

  // When even the last median underflows, it still outweighs all the others.
  if (Rates.back() == 0) Rates.back() = 1;
  const double Sum = std::accumulate(Rates.begin(), Rates.end(), 0.0);
  for (double& Rate : Rates) Rate = Rate / Sum * Total;
}

}  // namespace

void DiscreteGamma(std::span<double> Freqs, std::span<double> Rates, double Alpha, double Beta,
                   bool Median) {
  // Both ways of setting the rates use Rates.back(), which needs at least one category.
  if (Rates.empty()) return;
  const auto K = static_cast<double>(Rates.size());
  const double Total = Alpha / Beta * K;
  if (Median)
    SetMedianRates(Rates, Alpha, Beta, Total);
  else
    SetMeanRates(Rates, Alpha, Beta, Total);
  std::ranges::fill(Freqs, 1 / K);
}

double PointChi2(double Prob, double DF) {
  if (!(Prob >= 2e-6 && Prob <= 0.999998 && DF > 0)) return Failure;
  const CHIQUANTILE Chi{Prob, DF};
  if (DF < -1.24 * std::log(Prob)) {
    // So near 0 the first term of the series for the integral is enough, and it can be solved for
    // Ch directly. Under a very small DF the power can underflow to 0, which is returned without
    // refinement.
    const double Ch = std::pow(Prob * Chi.H * std::exp(Chi.G + Chi.H * Ln2), 1 / Chi.H);
    return Ch < QuantileAccuracy ? Ch : Refine(Chi, Ch);
  }
  return Refine(Chi, DF <= 0.32 ? StartForFewDegrees(Chi) : StartFromNormal(Chi));
}

double PointNormal(double Prob) {
  constexpr std::array NUMERATOR = {-0.453642210148e-4, -0.0204231210245, -0.342242088547, -1.0,
                                    -0.322232431088};
  constexpr std::array DENOMINATOR = {0.0038560700634, 0.103537752850, 0.531103462366,
                                      0.588581570495, 0.0993484626060};
  constexpr double OutOfRange = -9999;

  const double Tail = std::min(Prob, 1 - Prob);
  if (Tail < 1e-20) return OutOfRange;
  const double Y = std::sqrt(std::log(1 / (Tail * Tail)));
  const double X = Y + polevl(Y, NUMERATOR) / polevl(Y, DENOMINATOR);
  return Prob < 0.5 ? -X : X;
}

double IncompleteGamma(double X, double Alpha, double LnGammaAlpha) {
  if (X == 0) return 0;
  if (!(X > 0 && Alpha > 0)) return Failure;
  // LnGammaAlpha has to belong to this same Alpha. Taking it as a parameter lets Refine compute it
  // once for all its steps.
  const double Factor = std::exp(Alpha * std::log(X) - X - LnGammaAlpha);
  if (X > 1 && X >= Alpha) return LowerTailByFraction(X, Alpha, Factor);
  return LowerTailBySeries(X, Alpha, Factor);
}

// Stirling's series, after the recurrence has raised X to 7 (Pike and Hill 1966).
double LnGamma(double X) {
  constexpr std::array SERIES = {-0.000595238095238, 0.000793650793651, -0.002777777777778,
                                 0.083333333333333};
  constexpr double LnSqrtTwoPi = 0.918938533204673;

  double Product = 1;
  // For X = 3.5 the Product is 3.5 * 4.5 * 5.5 * 6.5 = 563.0625 and X ends at 7.5. Subtracting the
  // logarithm of Product then leads back to the X asked for.
  for (; X > 0 && X < 7; X += 1) Product *= X;
  return -std::log(Product) + (X - 0.5) * std::log(X) - X + LnSqrtTwoPi +
         polevl(1 / (X * X), SERIES) / X;
}

}  // namespace cladovex
