#include "foundation/randdists.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/polynomial.h"

namespace cladovex {
namespace {

// Algorithm FL (Ahrens and Dieter 1973) cuts the half-normal into 32 intervals of equal
// probability, which start at FLA, and the last one further into halves of halves, of widths FLD.
// A uniform above FLT is accepted at once, and FLH stretches it over the interval.
constexpr std::array FLA = {0.00000000000000, 0.03917608550309, 0.07841241273311, 0.11776987457909,
                            0.15731068461017, 0.19709908429430, 0.23720210932878, 0.27769043982157,
                            0.31863936396437, 0.36012989178957, 0.40225006532172, 0.44509652498551,
                            0.48877641111466, 0.53340970624127, 0.57913216225555, 0.62609901234641,
                            0.67448975019607, 0.72451438349236, 0.77642176114792, 0.83051087820539,
                            0.88714655901887, 0.94678175630104, 1.00999016924958, 1.07751556704027,
                            1.15034938037600, 1.22985875921658, 1.31801089730353, 1.41779713799625,
                            1.53412054435253, 1.67593972277344, 1.86273186742164, 2.15387469406144};
constexpr std::array FLD = {0.00000000000000, 0.00000000000000, 0.00000000000000, 0.00000000000000,
                            0.00000000000000, 0.26368432217502, 0.24250845238097, 0.22556744380930,
                            0.21163416577204, 0.19992426749317, 0.18991075842246, 0.18122518100691,
                            0.17360140038056, 0.16684190866667, 0.16079672918053, 0.15534971747692,
                            0.15040938382813, 0.14590257684509, 0.14177003276856, 0.13796317369537,
                            0.13444176150074, 0.13117215026483, 0.12812596512583, 0.12527909006226,
                            0.12261088288608, 0.12010355965651, 0.11774170701949, 0.11551189226063,
                            0.11340234879117, 0.11140272044119, 0.10950385201710};
constexpr std::array FLT = {
    7.6738283767e-4,   2.30687039764e-3,  3.86061844387e-3,  5.43845406707e-3,  7.05069876857e-3,
    8.70839582019e-3,  1.042356984914e-2, 1.220953194966e-2, 1.408124734637e-2, 1.605578804548e-2,
    1.815290075142e-2, 2.039573175398e-2, 2.281176732513e-2, 2.543407332319e-2, 2.830295595118e-2,
    3.146822492920e-2, 3.499233438388e-2, 3.895482964836e-2, 4.345878381672e-2, 4.864034918076e-2,
    5.468333844273e-2, 6.184222395816e-2, 7.047982761667e-2, 8.113194985866e-2, 9.462443534514e-2,
    0.11230007889456,  0.13649799954975,  0.17168856004707,  0.22762405488269,  0.33049802776911,
    0.58470309390507};
constexpr std::array FLH = {
    3.920617164634e-2, 3.932704963665e-2, 3.950999486086e-2, 3.975702679515e-2, 4.007092772490e-2,
    4.045532602655e-2, 4.091480886081e-2, 4.145507115859e-2, 4.208311051344e-2, 4.280748137995e-2,
    4.363862733472e-2, 4.458931789605e-2, 4.567522779560e-2, 4.691571371696e-2, 4.833486978119e-2,
    4.996298427702e-2, 5.183858644724e-2, 5.401138183398e-2, 5.654656186515e-2, 5.953130423884e-2,
    6.308488965373e-2, 6.737503494905e-2, 7.264543556657e-2, 7.926471414968e-2, 8.781922325338e-2,
    9.930398323927e-2, 0.11555994154118,  0.14043438342816,  0.18361418337460,  0.27900163464163,
    0.70104742502766};
constexpr size_t FirstTailWidth = 5;

// Algorithm SA (Ahrens and Dieter 1972): the partial sums of (ln 2)^i / i!, from i = 1, as
// published to 14 decimals. Their rounding is part of every draw, so they are not computed.
constexpr std::array SAQ = {0.69314718055995, 0.93337368751905, 0.98887779618387, 0.99849592529150,
                            0.99982928110614, 0.99998331641007, 0.99999856914388, 0.99999989069256};

// Algorithm GD (Ahrens and Dieter 1982): its series in 1/a, v and q, each divided by its variable.
constexpr std::array GDQ = {1.710320e-4,  -4.701849e-4, 6.053049e-4,   3.340332e-4,  -3.349403e-4,
                            1.5746717e-3, 7.9849875e-3, 2.08333723e-2, 4.16666664e-2};
constexpr std::array GDA = {0.104089866,  -0.112750886, 0.110368310,  -0.124385581, 0.142873973,
                            -0.166677482, 0.199999867,  -0.249999949, 0.333333333};
constexpr std::array GDE = {2.47453e-4,  1.353826e-3, 8.345522e-3, 4.1664508e-2,
                            0.166666848, 0.499999994, 1.0};

// Forsythe's comparison: true with probability exp(-((Start + W)^2 - Start^2) / 2).
bool AcceptsOffset(double Start, double W, double UStar) {
  double Bound = (0.5 * W + Start) * W;
  while (UStar <= Bound) {
    Bound = ranf();
    if (UStar < Bound) return false;
    UStar = ranf();
  }
  return true;
}

double NormalCentre(int Interval, double UStar) {
  const double Start = FLA[Interval];
  while (UStar <= FLT[Interval]) {
    const double W = ranf() * (FLA[Interval + 1] - Start);
    if (AcceptsOffset(Start, W, UStar)) return Start + W;
    UStar = ranf();
  }
  return Start + (UStar - FLT[Interval]) * FLH[Interval];
}

double NormalTail(double U) {
  double Start = FLA.back();
  size_t Interval = FirstTailWidth;
  for (U *= 2; U < 1 && Interval + 1 < FLD.size(); U *= 2) Start += FLD[Interval++];

  double W = (U - 1) * FLD[Interval];
  while (!AcceptsOffset(Start, W, ranf())) W = ranf() * FLD[Interval];
  return Start + W;
}

// Algorithm GS (Ahrens and Dieter 1974), for A < 1.
double SmallShapeGamma(double A) {
  constexpr double InverseE = 0.3678794411714423;
  const double B = 1 + InverseE * A;
  while (true) {
    const double P = B * ranf();
    const double X = P < 1 ? std::exp(std::log(P) / A) : -std::log((B - P) / A);
    if (sexpo() >= (P < 1 ? X : (1 - A) * std::log(X))) return X;
  }
}

// Algorithm GD, for A >= 1, draws a nearly normal T whose (S + T/2)^2 is the gamma deviate.
struct GDSHAPE {
  double A;
  double S2 = A - 0.5;
  double S = std::sqrt(S2);

  // The logarithm of the ratio of T's density to the normal one.
  double LnQuotient(double T) const {
    const double R = 1 / A;
    const double Q0 = polevl(R, GDQ) * R;
    const double V = T / (2 * S);
    if (std::abs(V) <= 0.25) return Q0 + 0.5 * T * T * polevl(V, GDA) * V;
    return Q0 - S * T + 0.25 * T * T + 2 * S2 * std::log(1 + V);
  }
};

// The double exponential that covers the excess of T's density over the normal one.
struct GDHAT {
  double Centre;
  double Width;
  double Height;
};

GDHAT HatFor(const GDSHAPE& Shape) {
  const auto [A, S2, S] = Shape;
  if (A <= 3.686) return {0.463 + S + 0.178 * S2, 1.235, 0.195 / S - 0.079 + 0.16 * S};
  if (A <= 13.022) return {1.654 + 0.0076 * S2, 1.68 / S + 0.275, 0.062 / S + 0.024};
  return {1.77, 0.75, 0.1515 / S};
}

// (e^Q - 1) e^Rest, for Q > 0.
double Excess(double Q, double Rest) {
  if (Q <= 0.5) return polevl(Q, GDE) * Q * std::exp(Rest);
  if (Q < 15) return (std::exp(Q) - 1) * std::exp(Rest);
  return std::exp(Q + Rest);
}

double DrawFromExcess(const GDSHAPE& Shape) {
  constexpr double LowestT = -0.71874483771719;
  const GDHAT Hat = HatFor(Shape);
  while (true) {
    const double E = sexpo();
    const double U = 2 * ranf() - 1;
    const double T = Hat.Centre + std::copysign(Hat.Width * E, U);
    if (T < LowestT) continue;
    const double Q = Shape.LnQuotient(T);
    if (Q <= 0 || Hat.Height * std::abs(U) > Excess(Q, E - 0.5 * T * T)) continue;
    return T;
  }
}

bool AcceptsNormal(const GDSHAPE& Shape, double T) {
  if (T >= 0) return true;
  constexpr double Sqrt32 = 5.65685424949238;
  const double U = ranf();
  if ((Sqrt32 - 12 * Shape.S) * U <= T * T * T) return true;
  return Shape.S + 0.5 * T > 0 && std::log(1 - U) <= Shape.LnQuotient(T);
}

}  // namespace

double snorm() {
  // One uniform gives the sign, the interval and the first try within it.
  const double U = ranf();
  const bool Negative = U > 0.5;
  const double Scaled = 32 * (Negative ? 2 * U - 1 : 2 * U);
  const int Index = std::min(static_cast<int>(Scaled), 31);
  const double Size = Index == 0 ? NormalTail(Scaled) : NormalCentre(Index - 1, Scaled - Index);
  return Negative ? -Size : Size;
}

double sexpo() {
  // Each leading zero bit of the uniform is worth ln 2.
  double Whole = 0;
  double U = 2 * ranf();
  for (; U < 1; U *= 2) Whole += SAQ[0];
  U -= 1;
  if (U <= SAQ[0]) return Whole + U;

  double Smallest = ranf();
  for (size_t K = 1; K < SAQ.size() && U > SAQ[K - 1]; K++) Smallest = std::min(Smallest, ranf());
  return Whole + SAQ[0] * Smallest;
}

double sgamma(double A) {
  if (A < 1) return SmallShapeGamma(A);
  const GDSHAPE Shape{A};
  const double T = snorm();
  const double Root = Shape.S + 0.5 * (AcceptsNormal(Shape, T) ? T : DrawFromExcess(Shape));
  return Root * Root;
}

}  // namespace cladovex
