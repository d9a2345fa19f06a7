/*
 * Computes Γ and ln |Γ|, choosing the method by the size of the argument: a recurrence that moves
 * it to between 2 and 3, where a rational approximation holds, Stirling's formula for large
 * arguments, and reflection for large negative ones. gamma and lgam first settle infinities, NaN
 * and poles, so the helpers below receive finite arguments that are not poles. Both leave the sign
 * in sgngam, and a pole goes through mtherr, which sets merror and prints a line.
 */
#include "foundation/mathlib.h"

#include <array>
#include <cstdio>
#include <numbers>

#include "foundation/polynomial.h"

namespace cladovex {
namespace {

constexpr std::array ermsg = {"unknown",
                              "domain",
                              "singularity",
                              "overflow",
                              "underflow",
                              "total loss of precision",
                              "partial loss of precision"};

// Γ(2 + x) = P(x) / Q(x) and ln Γ(2 + x) = x B(x) / C(x), for x between 0 and 1.
constexpr std::array P = {1.60119522476751861407e-4, 1.19135147006586384913e-3,
                          1.04213797561761569935e-2, 4.76367800457137231464e-2,
                          2.07448227648435975150e-1, 4.94214826801497100753e-1,
                          9.99999999999999996796e-1};
constexpr std::array Q = {-2.31581873324120129819e-5, 5.39605580493303397842e-4,
                          -4.45641913851797240494e-3, 1.18139785222060435552e-2,
                          3.58236398605498653373e-2,  -2.34591795718243348568e-1,
                          7.14304917030273074085e-2,  1.00000000000000000320e0};
constexpr std::array B = {-1.37825152569120859100e3, -3.88016315134637840924e4,
                          -3.31612992738871184744e5, -1.16237097492762307383e6,
                          -1.72173700820839662146e6, -8.53555664245765465627e5};
// The leading coefficient of C is 1 and is not stored, hence p1evl and not polevl.
constexpr std::array C = {-3.51815701436523470549e2, -1.70642106651881159223e4,
                          -2.20528590553854454839e5, -1.13933444367982507207e6,
                          -2.53252307177582951285e6, -2.01889141433532773231e6};

// The corrections to Stirling's formula for Γ, for ln Γ, and for ln Γ from 1000 on.
constexpr std::array STIR = {7.87311395793093628397e-4, -2.29549961613378126380e-4,
                             -2.68132617805781232825e-3, 3.47222221605458667310e-3,
                             8.33333333333482257126e-2};
constexpr std::array A = {8.11614167470508450300e-4, -5.95061904284301438324e-4,
                          7.93650340457716943945e-4, -2.77777777730099687205e-3,
                          8.33333333333331927722e-2};
constexpr std::array SHORTA = {7.9365079365079365e-4, -2.7777777777777778e-3, 0.0833333333333333};

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

bool IsPole(double X) { return X <= 0 && X == std::floor(X); }

// Γ changes sign at each pole: -0.5 gives floor 0, even, so -1; -1.5 gives 1, odd, so 1.
int SignOfGamma(double X) { return X < 0 && std::fmod(std::floor(-X), 2) == 0 ? -1 : 1; }

// |X sin(πX)|, for the reflection Γ(X) Γ(-X) = -π / (X sin(πX)).
double ReflectionFactor(double X) {
  // Taking off the nearest integer changes at most the sign of the sine, which abs drops, and
  // keeps its argument within π/2 of 0, where a large X loses no accuracy.
  return std::abs(X * std::sin(std::numbers::pi * (X - std::round(X))));
}

double StirlingGamma(double X) {
  constexpr double SqrtTwoPi = 2.5066282746310007;
  constexpr double LargestWholePower = 143.01608;
  if (X > MAXGAM) return Infinity;

  const double W = 1 / X;
  const double Correction = 1 + W * polevl(W, STIR);
  if (X <= LargestWholePower) return SqrtTwoPi * (std::pow(X, X - 0.5) / std::exp(X)) * Correction;
  // X^(X - 0.5) alone would overflow here although Γ does not. For X = 170 it is about 1e378, so
  // each half, about 1e189, is multiplied in separately, with the division by e^X between them.
  const double HalfPower = std::pow(X, 0.5 * X - 0.25);
  return SqrtTwoPi * (HalfPower * (HalfPower / std::exp(X))) * Correction;
}

// Uses Γ(X + 1) = X Γ(X) in both directions. From 5 the product becomes 4, 12, 24 and X ends at 2,
// so 24 is returned without the approximation; from -0.5 it is divided by -0.5, 0.5 and 1.5, and X
// ends at 2.5.
double GammaByRecurrence(double X) {
  constexpr double NearZero = 1e-9;
  double Product = 1;
  while (X >= 3) {
    X -= 1;
    Product *= X;
  }
  for (; X < 2; X += 1) {
    // This close to 0, Γ(X) is 1 / (X (1 + γX)) to double precision.
    if (std::abs(X) < NearZero) return Product / ((1 + std::numbers::egamma * X) * X);
    Product /= X;
  }
  if (X == 2) return Product;
  return Product * polevl(X - 2, P) / polevl(X - 2, Q);
}

double StirlingLgam(double X) {
  constexpr double LnSqrtTwoPi = 0.9189385332046728;
  constexpr double LargestArgument = 2.556348e305;
  if (X > LargestArgument) return Infinity;

  const double Leading = (X - 0.5) * std::log(X) - X + LnSqrtTwoPi;
  // The correction, about 1 / (12 X), is by now far below the rounding of Leading.
  if (X > 1e8) return Leading;
  const double W = 1 / (X * X);
  return Leading + (X < 1000 ? polevl(W, A) : polevl(W, SHORTA)) / X;
}

double LgamByRecurrence(double X) {
  // The shift is kept apart from X, so that each factor is rounded only once.
  double Product = 1;
  int Shift = 0;
  while (X + Shift >= 3) Product *= X + --Shift;
  while (X + Shift < 2) Product /= X + Shift++;

  const double LnProduct = std::log(std::abs(Product));
  // A tiny X also ends here: 1e-20 is divided out, then 1, and 1e-20 + 2 rounds to 2.
  if (X + Shift == 2) return LnProduct;
  const double T = X + (Shift - 2);
  return LnProduct + T * polevl(T, B) / p1evl(T, C);
}

}  // namespace

void mtherr(const char* Routine, MATHERROR Code) {
  merror = Code;
  const auto Index = static_cast<size_t>(Code);
  std::printf("\n%s %s error\n", Routine, ermsg[Index < ermsg.size() ? Index : 0]);
}

double gamma(double X) {
  sgngam = 1;
  if (!std::isfinite(X)) return X > 0 ? X : NotANumber;
  if (IsPole(X)) {
    mtherr("gamma", MATHERROR::Domain);
    return NotANumber;
  }

  sgngam = SignOfGamma(X);
  if (std::abs(X) <= 33) return GammaByRecurrence(X);
  if (X > 0) return StirlingGamma(X);
  // The factor is an absolute value, so the sign comes from sgngam. Once -X exceeds MAXGAM the
  // divisor is infinite and the result a signed 0.
  return sgngam * std::numbers::pi / (ReflectionFactor(X) * StirlingGamma(-X));
}

double lgam(double X) {
  constexpr double LnPi = 1.1447298858494002;
  sgngam = 1;
  if (!std::isfinite(X)) return std::abs(X);
  if (IsPole(X)) {
    mtherr("lgam", MATHERROR::Singularity);
    return Infinity;
  }

  sgngam = SignOfGamma(X);
  if (X < -34) return LnPi - std::log(ReflectionFactor(X)) - StirlingLgam(-X);
  return X < 13 ? LgamByRecurrence(X) : StirlingLgam(X);
}

}  // namespace cladovex
