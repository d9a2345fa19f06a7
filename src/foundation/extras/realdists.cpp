/*
 * Turns the basic draws ranf, snorm, sexpo and sgamma into uniform, exponential, normal, gamma,
 * beta, chi-square and F deviates and into rows of multivariate normals. The gen functions test
 * their parameters first and throw Fatal before anything is drawn. Chi-square comes from the
 * gamma, and F from two chi-squares in VarianceRatio. The beta loops reject candidates, so the
 * number of draws varies from call to call. As the generator is shared by the whole process, a
 * change in the order or number of draws here also changes later random results.
 */
#include "foundation/extras/realdists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "foundation/errors.h"
#include "foundation/randdists.h"

namespace cladovex {
namespace {

constexpr double Tiny = 1e-37;
constexpr double Ln4 = 2 * std::numbers::ln2;

double ChiSquare(double DF) { return 2 * sgamma(DF / 2); }

// One degree of freedom carries all the noncentrality. Below LeastDF there are no others.
double NoncentralChiSquare(double DF, double Noncentrality, double LeastDF) {
  // For a DF of 5 this is 4 central degrees, and the shifted normal is the fifth. At a DF of 1 the
  // shape handed to sgamma would be 0, so callers set LeastDF just above 1.
  const double Central = DF >= LeastDF ? ChiSquare(DF - 1) : 0;
  const double Shifted = snorm() + std::sqrt(Noncentrality);
  return Central + Shifted * Shifted;
}

double VarianceRatio(const char* Routine, double Numerator, double DFD) {
  const double Denominator = ChiSquare(DFD) / DFD;
  // Multiplying instead of dividing tests for overflow without causing it. With a Numerator of 2
  // the Denominator must exceed 2e-37, and a Denominator of 0 always fails.
  if (Denominator > Tiny * Numerator) return Numerator / Denominator;
  std::fprintf(stderr,
               " %s - generated numbers would cause overflow\n"
               " Numerator %16.6E Denominator %16.6E\n"
               " %s returning 1.0E37\n",
               Routine, Numerator, Denominator, Routine);
  return 1e37;
}

// Both algorithms of Cheng (1978) draw a W for which W / (B + W) is a Beta(A, B) deviate.
double ChengWeight(double A, double V) {
  constexpr double LargestExponent = 87.4982335337737;
  constexpr double Infinity = 1e38;
  // The cap keeps W finite, so that W / (B + W) does not become infinity over infinity.
  return V > LargestExponent ? Infinity : std::min(A * std::exp(V), Infinity);
}

// Algorithm BB, for 1 < A <= B.
double ChengBB(double A, double B) {
  constexpr double OnePlusLn5 = 2.6094379124341;
  const double Alpha = A + B;
  // With A and B above 1 both parts of the fraction are positive. For 2 and 3, Alpha is 5, Beta is
  // sqrt(3 / 7) or 0.655, and Gamma is 3.53.
  const double Beta = std::sqrt((Alpha - 2) / (2 * A * B - Alpha));
  const double Gamma = A + 1 / Beta;
  while (true) {
    const double U1 = ranf();
    const double Z = U1 * U1 * ranf();
    const double V = Beta * std::log(U1 / (1 - U1));
    const double W = ChengWeight(A, V);
    const double R = Gamma * V - Ln4;
    // ln(Z) is never above 5 * Z - OnePlusLn5, so what passes here would also pass the exact test
    // below, which costs two more logarithms.
    if (A + R - W + OnePlusLn5 >= 5 * Z) return W;
    if (R + Alpha * std::log(Alpha / (B + W)) >= std::log(Z)) return W;
  }
}

// Algorithm BC, for B <= 1 and B <= A.
double ChengBC(double A, double B) {
  const double Alpha = A + B;
  const double Delta = 1 + A - B;
  const double K1 = Delta * (1.0 / 72 + B / 24) / (A / B - 7.0 / 9);
  const double K2 = 0.25 + (0.5 + 0.25 / Delta) * B;
  while (true) {
    const double U1 = ranf();
    const double U2 = ranf();
    const double Z = U1 * U1 * U2;
    const double V = std::log(U1 / (1 - U1)) / B;
    if (U1 >= 0.5 && Z <= 0.25) return ChengWeight(A, V);
    // K2 is above 0.25, and for a U1 of at least 0.5 only a Z between the two goes on to the exact
    // test. With A = 2 and B = 0.5, Delta is 2.5 and K2 is 0.55.
    if (U1 < 0.5 ? 0.25 * U2 + Z - U1 * U2 >= K1 : Z >= K2) continue;

    // ln(B + W) - V, without W: a small B often takes W to its limit, which would bias the test.
    const double LnRest =
        V > 0 ? std::log(A + B * std::exp(-V)) : std::log(B + A * std::exp(V)) - V;
    // Both forms of LnRest take exp of a number that is not positive, so it cannot overflow even
    // where W is cut to its limit.
    if (Alpha * (std::log(Alpha) - LnRest) - Ln4 >= std::log(Z)) return ChengWeight(A, V);
  }
}

}  // namespace

double genunf(double Low, double High) {
  if (Low > High)
    throw Fatal(STREAM::Err, "LOW > HIGH in GENUNF: LOW %16.6E HIGH: %16.6E\nAbort\n", Low, High);
  return Low + (High - Low) * ranf();
}

double genexp(double Mean) {
  if (Mean < 0) throw Fatal(STREAM::Err, " AV < 0 in GENEXP - ABORT\n Value of AV: %16.6E\n", Mean);
  return sexpo() * Mean;
}

double gennor(double Mean, double SD) {
  if (SD < 0) throw Fatal(STREAM::Err, " SD < 0 in GENNOR - ABORT\n Value of SD: %16.6E\n", SD);
  return SD * snorm() + Mean;
}

double gengam(double Rate, double Shape) {
  if (Rate <= 0 || Shape <= 0)
    throw Fatal(STREAM::Err,
                " A or R nonpositive in GENGAM - abort!\n A value: %16.6E R value: %16.6E\n", Rate,
                Shape);
  return sgamma(Shape) / Rate;
}

double genbet(double AA, double BB) {
  // Negated, so that a NaN is refused too.
  if (!(AA >= Tiny && BB >= Tiny))
    throw Fatal(STREAM::Err, " AA or BB < 1.0E-37 in GENBET - Abort!\n AA: %16.6E BB %16.6E\n", AA,
                BB);
  const bool Unimodal = AA > 1 && BB > 1;
  const double A = Unimodal ? std::min(AA, BB) : std::max(AA, BB);
  const double B = A == AA ? BB : AA;
  const double W = Unimodal ? ChengBB(A, B) : ChengBC(A, B);
  // When A is BB, the caller's deviate is the complement of W / (B + W). With AA = 3 and BB = 2,
  // ChengBB gets 2 and 3, and the result is 3 / (3 + W).
  return (A == AA ? W : B) / (B + W);
}

double genchi(double DF) {
  if (DF <= 0) throw Fatal(STREAM::Err, " DF <= 0 in GENCHI - ABORT\n Value of DF: %16.6E\n", DF);
  return ChiSquare(DF);
}

double gennch(double DF, double Noncentrality) {
  if (DF < 1 || Noncentrality < 0)
    throw Fatal(STREAM::Err,
                "DF < 1 or XNONC < 0 in GENNCH - ABORT\n"
                "Value of DF: %16.6E Value of XNONC: %16.6E\n",
                DF, Noncentrality);
  return NoncentralChiSquare(DF, Noncentrality, 1.000000001);
}

double genf(double DFN, double DFD) {
  if (DFN <= 0 || DFD <= 0)
    throw Fatal(STREAM::Err,
                " Degrees of freedom nonpositive in GENF - abort!\n"
                " DFN value: %16.6E DFD value: %16.6E\n",
                DFN, DFD);
  return VarianceRatio("GENF", ChiSquare(DFN) / DFN, DFD);
}

double gennf(double DFN, double DFD, double Noncentrality) {
  if (DFN < 1 || DFD <= 0 || Noncentrality < 0)
    throw Fatal(STREAM::Err,
                "In GENNF - Either (1) Numerator DF < 1.0 or\n"
                " (2) Denominator DF <= 0.0 or\n"
                " (3) Noncentrality parameter < 0.0\n"
                "DFN value: %16.6E DFD value: %16.6E XNONC value: \n%16.6E\n",
                DFN, DFD, Noncentrality);
  return VarianceRatio("GENNF", NoncentralChiSquare(DFN, Noncentrality, 1.000001) / DFN, DFD);
}

MATRIX MultivariateNormal(int N, const MATRIX& Covariance) {
  const int P = Covariance.NoOfCols;
  if (Covariance.NoOfRows != P)
    throw Fatal("%s::%d MultivariateNormal requies a squer matrix\n", "randdists", __LINE__);

  // The mean is a vector of zeros. The block is built once and serves every row.
  const std::vector<double> Block = setgmn(std::vector<double>(P), Covariance);
  std::vector<double> Work(P);
  MATRIX Draws(N, P);
  for (int Row = 0; Row < N; Row++) genmn(Block, Draws[Row], Work);
  return Draws;
}

// copysign also takes the sign of a zero, so without the test a Sign of -0.0 would turn a positive
// Value negative.
double fsign(double Value, double Sign) { return Sign == 0 ? Value : std::copysign(Value, Sign); }

double sdot(int N, std::span<const double> X, int StrideX, std::span<const double> Y, int StrideY) {
  if (N > 0 && StrideX == 1 && StrideY == 1) return sdot(X.first(N), Y.first(N));
  // For N = 3 and a Stride of -2 the places are 4, 2 and 0.
  const auto Place = [N](int I, int Stride) { return (Stride < 0 ? I + 1 - N : I) * Stride; };
  double Sum = 0;
  for (int I = 0; I < N; I++) Sum += X[Place(I, StrideX)] * Y[Place(I, StrideY)];
  return Sum;
}

}  // namespace cladovex
