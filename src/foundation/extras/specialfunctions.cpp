/*
 * Computes the error function and its complement, the chi-square distribution, and the inverses of
 * the normal, gamma and chi-square distributions. The inverses form a chain: chdtri calls igami,
 * which takes a starting point from ndtri and then searches igamc for the root. A problem passed
 * to mtherr still yields a return value, so the caller gets a number after the report as well.
 */
#include "foundation/extras/specialfunctions.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numbers>
#include <numeric>

#include "foundation/mathlib.h"
#include "foundation/polynomial.h"

namespace cladovex {
namespace {

// The normal quantile (Moshier 1989): in the centre, in the tails down to e^-32, and beyond.
constexpr std::array P0 = {-5.99633501014107895267e1, 9.80010754185999661536e1,
                           -5.66762857469070293439e1, 1.39312609387279679503e1,
                           -1.23916583867381258016e0};
// The Q tables leave out a leading coefficient of 1, which p1evl supplies, so these eight numbers
// make a polynomial of degree 8. The highest power comes first.
constexpr std::array Q0 = {1.95448858338141759834e0, 4.67627912898881538453e0,
                           8.63602421390890590575e1, -2.25462687854119370527e2,
                           2.00260212380060660359e2, -8.20372256168333339912e1,
                           1.59056225126211695515e1, -1.18331621121330003142e0};
constexpr std::array P1 = {
    4.05544892305962419923e0,   3.15251094599893866154e1,   5.71628192246421288162e1,
    4.40805073893200834700e1,   1.46849561928858024014e1,   2.18663306850790267539e0,
    -1.40256079171354495875e-1, -3.50424626827848203418e-2, -8.57456785154685413611e-4};
constexpr std::array Q1 = {1.57799883256466749731e1,   4.53907635128879210584e1,
                           4.13172038254672030440e1,   1.50425385692907503408e1,
                           2.50464946208309415979e0,   -1.42182922854787788574e-1,
                           -3.80806407691578277194e-2, -9.33259480895457427372e-4};
constexpr std::array P2 = {
    3.23774891776946035970e0,  6.91522889068984211695e0,  3.93881025292474443415e0,
    1.33303460815807542389e0,  2.01485389549179081538e-1, 1.23716634817820021358e-2,
    3.01581553508235416007e-4, 2.65806974686737550832e-6, 6.23974539184983293730e-9};
constexpr std::array Q2 = {6.02427039364742014255e0,  3.67983563856160859403e0,
                           1.37702099489081330271e0,  2.16236993594496635890e-1,
                           1.34204006088543189037e-2, 3.28014464682127739104e-4,
                           2.89247864745380683936e-6, 6.79019408009981274425e-9};

// erfc(|X|) for |X| >= 1, and silently 0 where that underflows.
double ErfTail(double X) { return X * X > MAXLOG ? 0 : expx2(X, -1) * ScaledErfc(std::abs(X)); }

double DomainError(const char* Routine, double Result) {
  mtherr(Routine, MATHERROR::Domain);
  return Result;
}

// Brackets the root by ever longer steps from Start, then halves the bracket. The first step is
// small against the distribution's spread, so that the search stays clear of igam's underflow.
double SolveUpperGamma(double A, double Y, double Start) {
  constexpr int MaxHalvings = 400;
  const double FirstStep = 1 / (16 * std::sqrt(std::max(A, 1.0)));
  double Low = Start;
  double High = Start;
  // igamc falls as its second argument grows, so the loops end with Low on the side at or above Y
  // and High on the side at or below it. The steps are relative and need a Start above 0: with A =
  // 4 the first factor is 1 + 1 / 32, the next 1 + 1 / 16.
  for (double Step = FirstStep; igamc(A, High) > Y; Step *= 2) {
    Low = High;
    High *= 1 + Step;
  }
  for (double Step = FirstStep; igamc(A, Low) < Y; Step *= 2) {
    High = Low;
    Low /= 1 + Step;
  }
  for (int I = 0; I < MaxHalvings && High - Low > 5 * MACHEP * High; I++) {
    const double Middle = std::midpoint(Low, High);
    (igamc(A, Middle) < Y ? High : Low) = Middle;
  }
  return Low;
}

}  // namespace

// A tail that underflows leaves exactly 1 or -1 here, with no report.
double erf(double X) { return std::abs(X) < 1 ? CentralErf(X) : std::copysign(1 - ErfTail(X), X); }

double erfc(double X) {
  if (std::abs(X) < 1) return 1 - CentralErf(X);
  const double Tail = ErfTail(X);
  // ErfTail itself is silent, so the report is made here, for a large X of either sign. The result
  // is then 0 or 2.
  if (Tail == 0) mtherr("erfc", MATHERROR::Underflow);
  return X < 0 ? 2 - Tail : Tail;
}

double expx2(double X, int Sign) { return ExpOfSquare(X, Sign < 0 ? -1 : 1); }

// A chi-square deviate is twice a gamma deviate of shape DF / 2, hence both halves.
double chdtr(double DF, double X) {
  return X < 0 || DF < 1 ? DomainError("chdtr", 0) : igam(DF / 2, X / 2);
}

double chdtrc(double DF, double X) {
  return X < 0 || DF < 1 ? DomainError("chdtrc", 0) : igamc(DF / 2, X / 2);
}

double ndtri(double Y) {
  constexpr double TailStart = 0.1353352832366127;  // e^-2
  if (Y <= 0) return DomainError("ndtri", -MAXNUM);
  if (Y >= 1) return DomainError("ndtri", MAXNUM);

  const bool Upper = Y > 1 - TailStart;
  // The tail formulas work on the smaller tail, and the sign is put back at the end. For Y =
  // 0.975, Tail is 0.025, T is 2.716 and X comes to 1.960.
  const double Tail = Upper ? 1 - Y : Y;
  if (Tail > TailStart) {
    const double W = Tail - 0.5;
    const double W2 = W * W;
    return (W + W * (W2 * polevl(W2, P0) / p1evl(W2, Q0))) * std::sqrt(2 * std::numbers::pi);
  }
  const double T = std::sqrt(-2 * std::log(Tail));
  const double Z = 1 / T;
  const double Ratio = T < 8 ? polevl(Z, P1) / p1evl(Z, Q1) : polevl(Z, P2) / p1evl(Z, Q2);
  const double X = T - std::log(T) / T - Z * Ratio;
  return Upper ? X : -X;
}

double igami(double A, double Y) {
  if (!std::isfinite(A) || A <= 0 || std::isnan(Y)) return std::numeric_limits<double>::quiet_NaN();

  // Wilson and Hilferty (1931), which fails for a small shape.
  const double D = 1 / (9 * A);
  // Y is an upper tail, hence the minus before ndtri. The call comes before the limits of Y are
  // tested, so a Y outside the open range from 0 to 1 gets ndtri's domain report.
  const double Start = A * std::pow(1 - D - ndtri(Y) * std::sqrt(D), 3);
  if (Y <= 0) return MAXNUM;
  // The cube can be 0 or negative, from which relative steps could not reach the root, so A stands
  // in. A Y of 1 has its root at 0 and is reported as an underflow.
  const double X = Y >= 1 ? 0 : SolveUpperGamma(A, Y, Start > 0 ? Start : A);
  if (X == 0) mtherr("igami", MATHERROR::Underflow);
  return X;
}

double chdtri(double DF, double Y) {
  // For DF = 2 and Y = 0.05, igami(1, 0.05) is 2.996 and the result 5.991.
  return Y < 0 || Y > 1 || DF < 1 ? DomainError("chdtri", 0) : 2 * igami(DF / 2, Y);
}

}  // namespace cladovex
