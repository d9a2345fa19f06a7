// The incomplete gamma and beta integrals of mathlib.h.
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "foundation/continuedfraction.h"
#include "foundation/mathlib.h"
#include "foundation/polynomial.h"

namespace cladovex {
namespace {

// Past this shape, ln Γ(A) is large enough for the factor of both tails to lose digits when it is
// taken as the difference of three large terms.
constexpr double LargeShape = 1e6;

// The series and the continued fraction need some 9 sqrt(A) terms; a shape beyond about 1e8 takes
// more than this, and there the asymptotic expansion stands in for them.
constexpr int MaxGammaTerms = 100000;
constexpr int MaxBetaTerms = 300;
constexpr double Big = 0x1p52;

// Mu - ln(1 + Mu), by its series where the two would cancel.
double LogShortfall(double Mu) {
  if (std::abs(Mu) > 0.1) return Mu - std::log1p(Mu);
  double Sum = 0;
  for (int Power = 18; Power >= 2; Power--) Sum = 1.0 / Power - Mu * Sum;
  return Mu * Mu * Sum;
}

// ln(X^A e^-X / Γ(A)), the factor that both tails share. For large shapes, from ln(1 + Mu) with
// Mu = (X - A) / A and Stirling's series, where the large terms cancel before any rounding.
double LnGammaFactor(double A, double X) {
  if (std::isinf(A) || std::isinf(X)) return -std::numeric_limits<double>::infinity();
  if (A <= LargeShape) return A * std::log(X) - X - lgam(A);
  const double Stirling = 1 / (12 * A) - 1 / (360 * A * A * A);
  return 0.5 * std::log(A / (2 * std::numbers::pi)) - A * LogShortfall((X - A) / A) - Stirling;
}

// The upper tail for Side 1 and the lower for Side -1, by the uniform expansion of Temme (1979).
double LargeShapeTail(double A, double X, int Side) {
  constexpr std::array C0 = {1.0 / 2835, 1.0 / 864, -2.0 / 135, 1.0 / 12, -1.0 / 3};
  constexpr std::array C1 = {-1.0 / 288, -1.0 / 540};
  const double Mu = (X - A) / A;
  const double Eta = std::copysign(std::sqrt(2 * LogShortfall(Mu)), Mu);
  const double Z = Eta * std::sqrt(A);
  const double Density = std::exp(-0.5 * Z * Z) / std::sqrt(2 * std::numbers::pi * A);
  return ndtr(-Side * Z) + Side * Density * (polevl(Eta, C0) + polevl(Eta, C1) / A);
}

// Σ X^n / (A + 1)…(A + n), or nothing when it has not converged within MaxGammaTerms terms.
std::optional<double> GammaSeries(double A, double X) {
  double Sum = 1;
  double Term = 1;
  double Divisor = A + 1;
  for (int N = 0; Term / Sum > MACHEP; N++, Divisor += 1) {
    if (N == MaxGammaTerms) return std::nullopt;
    Term *= X / Divisor;
    Sum += Term;
  }
  return Sum;
}

// Legendre's fraction, or nothing when it has not converged within MaxGammaTerms terms.
std::optional<double> GammaFraction(double A, double X) {
  GAMMAFRACTION Fraction(A, X);
  double Value = Fraction.Value();
  for (int N = 0; N < MaxGammaTerms; N++) {
    Fraction.Advance();
    if (Fraction.Q != 0) {
      const double Previous = Value;
      Value = Fraction.Value();
      if (std::abs((Previous - Value) / Value) <= MACHEP) return Value;
    }
    if (std::abs(Fraction.P) > Big) Fraction.Divide(Big);
  }
  return std::nullopt;
}

// 1 / (1 + d1 / (1 + d2 / ...)), where Odd(N) is d(2N + 1) and Even(N) is d(2N + 2).
double BetaFraction(const auto& Odd, const auto& Even) {
  CONVERGENTS Fraction = {.PreviousP = 0, .PreviousQ = 1, .P = 1, .Q = 1};
  double Value = 1;
  for (int N = 0; N < MaxBetaTerms; N++) {
    Fraction.Append(Odd(N), 1);
    Fraction.Append(Even(N), 1);
    if (Fraction.Q != 0 && Fraction.Value() != 0) {
      const double Previous = Value;
      Value = Fraction.Value();
      if (std::abs((Previous - Value) / Value) < 3 * MACHEP) break;
    }
    if (std::abs(Fraction.P) + std::abs(Fraction.Q) > Big) Fraction.Divide(Big);
    if (std::abs(Fraction.P) < 1 / Big || std::abs(Fraction.Q) < 1 / Big) Fraction.Divide(1 / Big);
  }
  return Value;
}

// The two expansions of Abramowitz and Stegun, 26.5.8 below the mode and 26.5.9 above it.
double BetaExpansion(double A, double B, double X, double Rest) {
  const auto OddDivisor = [A](int N) { return (A + 2 * N) * (A + 2 * N + 1); };
  const auto EvenDivisor = [A](int N) { return (A + 2 * N + 1) * (A + 2 * N + 2); };
  if (X * (A + B - 2) - (A - 1) < 0)
    return BetaFraction([&](int N) { return -X * (A + N) * (A + B + N) / OddDivisor(N); },
                        [&](int N) { return X * (N + 1) * (B - 1 - N) / EvenDivisor(N); });

  const double Odds = X / (1 - X);
  return BetaFraction([&](int N) { return -Odds * (A + N) * (B - 1 - N) / OddDivisor(N); },
                      [&](int N) { return Odds * (N + 1) * (A + B + N) / EvenDivisor(N); }) /
         Rest;
}

// Factor X^A Y^B / Beta(A, B), through logarithms when a part of it would leave the range.
double ScaleByBeta(double Factor, double A, double B, double X, double Y) {
  const double LnPowerX = A * std::log(X);
  const double LnPowerY = B * std::log(Y);
  if (A + B < MAXGAM && std::abs(LnPowerX) < MAXLOG && std::abs(LnPowerY) < MAXLOG)
    return Factor * (gamma(A + B) / gamma(A) / gamma(B)) * std::pow(X, A) * std::pow(Y, B);

  const double Ln = lgam(A + B) - lgam(A) - lgam(B) + LnPowerX + LnPowerY + std::log(Factor);
  return Ln < MINLOG ? 0 : std::exp(Ln);
}

bool SuitsPowerSeries(double B, double X) { return B * X <= 1 && X <= 0.95; }

// Rest is 1 - X, which the caller may know more exactly.
double LowerBetaTail(double A, double B, double X, double Rest) {
  if (SuitsPowerSeries(B, X)) return pseries(A, B, X);
  return ScaleByBeta(BetaExpansion(A, B, X, Rest) / A, A, B, X, Rest);
}

}  // namespace

double igam(double A, double X) {
  if (std::isnan(A) || std::isnan(X)) return A + X;
  if (X <= 0 || A <= 0) return 0;
  if (X > 1 && X > A) return 1 - igamc(A, X);

  const double LnFactor = LnGammaFactor(A, X);
  if (LnFactor < -MAXLOG) {
    mtherr("igam", MATHERROR::Underflow);
    return 0;
  }
  if (const auto Series = GammaSeries(A, X)) return *Series * std::exp(LnFactor) / A;
  return LargeShapeTail(A, X, -1);
}

double igamc(double A, double X) {
  if (std::isnan(A) || std::isnan(X)) return A + X;
  if (X <= 0 || A <= 0) return 1;
  if (X < 1 || X < A) return 1 - igam(A, X);

  const double LnFactor = LnGammaFactor(A, X);
  if (LnFactor < -MAXLOG) return 0;
  if (const auto Fraction = GammaFraction(A, X)) return *Fraction * std::exp(LnFactor);
  return LargeShapeTail(A, X, 1);
}

double pseries(double A, double B, double X) {
  double Product = (1 - B) * X;
  const double First = Product / (A + 1);
  double Term = First;
  double Sum = 0;
  for (int N = 2; std::abs(Term) > MACHEP / A; N++) {
    Product *= (N - B) * X / N;
    Term = Product / (A + N);
    Sum += Term;
  }
  return ScaleByBeta(Sum + First + 1 / A, A, B, X, 1);
}

double incbet(double A, double B, double X) {
  if (std::isnan(A) || std::isnan(B) || std::isnan(X)) return A + B + X;
  if (A <= 0 || B <= 0 || X < 0 || X > 1) {
    mtherr("incbet", MATHERROR::Domain);
    return 0;
  }
  if (X == 0 || X == 1) return X;
  if (SuitsPowerSeries(B, X) || X <= A / (A + B)) return LowerBetaTail(A, B, X, 1 - X);

  const double UpperTail = LowerBetaTail(B, A, 1 - X, X);
  return UpperTail <= MACHEP ? 1 - MACHEP : 1 - UpperTail;
}

}  // namespace cladovex
