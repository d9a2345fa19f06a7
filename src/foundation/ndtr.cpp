// The normal distribution function of mathlib.h.
#include <array>
#include <cmath>
#include <numbers>

#include "foundation/mathlib.h"
#include "foundation/polynomial.h"

namespace cladovex {
namespace {

// erf(x) = x T(x^2) / U(x^2) below 1.
constexpr std::array T = {9.60497373987051638749e0, 9.00260197203842689217e1,
                          2.23200534594684319226e3, 7.00332514112805075473e3,
                          5.55923013010394962768e4};
constexpr std::array U = {3.35617141647503099647e1, 5.21357949780152679795e2,
                          4.59432382970980127987e3, 2.26290000613890934246e4,
                          4.92673942608635921086e4};

// exp(x^2) erfc(x) is P(x) / Q(x) from 1 to 8, and R(x) / S(x) from there on.
constexpr std::array P = {
    2.46196981473530512524e-10, 5.64189564831068821977e-1, 7.46321056442269912687e0,
    4.86371970985681366614e1,   1.96520832956077098242e2,  5.26445194995477358631e2,
    9.34528527171957607540e2,   1.02755188689515710272e3,  5.57535335369399327526e2};
constexpr std::array Q = {1.32281951154744992508e1, 8.67072140885989742329e1,
                          3.54937778887819891062e2, 9.75708501743205489753e2,
                          1.82390916687909736289e3, 2.24633760818710981792e3,
                          1.65666309194161350182e3, 5.57535340817727675546e2};
constexpr std::array R = {5.64189583547755073984e-1, 1.27536670759978104416e0,
                          5.01905042251180477414e0,  6.16021097993053585195e0,
                          7.40974269950448939160e0,  2.97886665372100240670e0};
constexpr std::array S = {2.26052863220117276590e0, 9.39603524938001434673e0,
                          1.20489539808096656605e1, 1.70814450747565897222e1,
                          9.60896809063285878198e0, 3.36907645100081516050e0};

constexpr double SQRTH = std::numbers::sqrt2 / 2;

}  // namespace

double CentralErf(double X) { return X * polevl(X * X, T) / p1evl(X * X, U); }

double ScaledErfc(double X) {
  return X < 8 ? polevl(X, P) / p1evl(X, Q) : polevl(X, R) / p1evl(X, S);
}

double ExpOfSquare(double X, double Scale) {
  const double Exponent = Scale * X * X;
  // A little below MINLOG exp is 0 beyond doubt, which it reaches through its costly path for
  // underflow: the tails of a chain's proposals ask for it in every iteration.
  constexpr double Vanishes = -746;
  if (Exponent < Vanishes) return 0;
  if (Exponent > MAXLOG || Exponent < MINLOG) return std::exp(Exponent);

  // The square of a multiple of 1/128 is exact, and what remains is small.
  constexpr double Steps = 128;
  const double Coarse = std::round(Steps * X) / Steps;
  const double Fine = X - Coarse;
  return std::exp(Scale * Coarse * Coarse) * std::exp(Scale * (2 * Coarse * Fine + Fine * Fine));
}

double ndtr(double X) {
  const double Z = X * SQRTH;
  if (std::abs(Z) < 1) return 0.5 + 0.5 * CentralErf(Z);

  // Where the decay is 0, the polynomials of ScaledErfc may overflow.
  const double Decay = ExpOfSquare(X, -0.5);
  const double Tail = Decay == 0 ? 0 : 0.5 * ScaledErfc(std::abs(Z)) * Decay;
  return Z > 0 ? 1 - Tail : Tail;
}

}  // namespace cladovex
