#include "foundation/extras/countdists.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "foundation/errors.h"
#include "foundation/mathlib.h"
#include "foundation/polynomial.h"
#include "foundation/randdists.h"

namespace cladovex {
namespace {

constexpr double InverseSqrtTwoPi = std::numbers::inv_sqrtpi / std::numbers::sqrt2;

// The series in v of algorithm PD (Ahrens and Dieter 1982).
constexpr std::array PDA = {0.1101687109, -0.1241963125, 0.1428833286, -0.1666848753,
                            0.1999997049, -0.2499998565, 0.3333333343, -0.5};

// Scale e^Exponent, kept apart so that the ratio of two tiny probabilities does not underflow.
struct PROBABILITY {
  double Scale;
  double Exponent;

  double TimesExp(double X) const { return Scale * std::exp(Exponent + X); }
};

PROBABILITY PoissonProbability(double Mu, double K) {
  if (K < 10) return {std::pow(Mu, K) / gamma(K + 1), -Mu};
  const double Leading = 1 / (12 * K);
  const double Stirling = Leading - 4.8 * Leading * Leading * Leading;
  const double V = (Mu - K) / K;
  const double Exponent =
      std::abs(V) <= 0.25 ? K * V * V * polevl(V, PDA) : K * std::log(1 + V) - (Mu - K);
  return {InverseSqrtTwoPi / std::sqrt(K), Exponent - Stirling};
}

// The probability that a normal deviate of mean and variance Mu lies between K and K + 1.
PROBABILITY NormalProbability(double Mu, double K) {
  const double B1 = 1 / (24 * Mu);
  const double B2 = 0.3 * B1 * B1;
  const double C3 = B1 * B2 / 7;
  const std::array Hermite = {C3, B2 - 15 * C3, B1 - 6 * B2 + 45 * C3, 1 - B1 + 3 * B2 - 15 * C3};
  const double Square = (K + 0.5 - Mu) * (K + 0.5 - Mu) / Mu;
  return {InverseSqrtTwoPi / std::sqrt(Mu) * polevl(Square, Hermite), -0.5 * Square};
}

bool AcceptsNormal(double Mu, double K) {
  if (K >= std::floor(Mu - 1.1484)) return true;
  const double U = ranf();
  if (6 * Mu * Mu * U >= std::pow(Mu - K, 3)) return true;
  const PROBABILITY Normal = NormalProbability(Mu, K);
  return Normal.Scale * (1 - U) <= PoissonProbability(Mu, K).TimesExp(-Normal.Exponent);
}

// Algorithm PD, for Mu >= 10: a normal deviate rounded down, or failing that a draw from the excess
// of the Poisson probabilities over the normal ones, under a double exponential.
double PoissonFromNormal(double Mu) {
  const double SD = std::sqrt(Mu);
  const double First = std::floor(Mu + SD * snorm());
  if (First >= 0 && AcceptsNormal(Mu, First)) return First;
  while (true) {
    const double E = sexpo();
    const double U = 2 * ranf() - 1;
    const double T = 1.8 + std::copysign(E, U);
    if (T <= -0.6744) continue;
    const double K = std::floor(Mu + SD * T);
    const double Excess =
        PoissonProbability(Mu, K).TimesExp(E) - NormalProbability(Mu, K).TimesExp(E);
    if (0.1069 / Mu * std::abs(U) <= Excess) return K;
  }
}

int PoissonByInversion(double Mu) {
  constexpr int Largest = 35;
  while (true) {
    const double U = ranf();
    double Term = std::exp(-Mu);
    double Sum = Term;
    for (int K = 0; K <= Largest; K++) {
      if (U <= Sum) return K;
      Term *= Mu / (K + 1);
      Sum += Term;
    }
  }
}

int BinomialByInversion(int N, double P) {
  constexpr int MaxSteps = 110;
  const double Odds = P / (1 - P);
  while (true) {
    double U = ranf();
    double Term = std::pow(1 - P, N);
    for (int K = 0; K <= std::min(N, MaxSteps); K++) {
      if (U < Term) return K;
      U -= Term;
      Term *= Odds * (N - K) / (K + 1);
    }
  }
}

// The hat of algorithm BTPE (Kachitvichyanukul and Schmeiser 1988): a triangle around the mode,
// two parallelograms on it, and an exponential on either side. P1 to P4 add up their areas.
struct BTPEHAT {
  double N;
  double P;
  double Q = 1 - P;
  double Peak = N * P + P;
  double Mode = std::floor(Peak);
  double P1 = std::floor(2.195 * std::sqrt(N * P * Q) - 4.6 * Q) + 0.5;
  double Middle = Mode + 0.5;
  double Left = Middle - P1;
  double Right = Middle + P1;
  double C = 0.134 + 20.5 / (15.3 + Middle);
  double LeftRate = TailRate((Peak - Left) / (Peak - Left * P));
  double RightRate = TailRate((Right - Peak) / (Right * Q));
  double P2 = P1 * (1 + 2 * C);
  double P3 = P2 + C / LeftRate;
  double P4 = P3 + C / RightRate;

  static double TailRate(double A) { return A * (1 + 0.5 * A); }

  // The position and height of a point in the part outside the triangle that U selects.
  std::pair<double, double> OuterPoint(double U, double V) const {
    if (U > P3) return {Right - std::log(V) / RightRate, V * (U - P3) * RightRate};
    if (U > P2) return {Left + std::log(V) / LeftRate, V * (U - P2) * LeftRate};
    const double X = Left + (U - P1) / C;
    return {X, V * C + 1 - std::abs(Middle - X) / P1};
  }

  // But for a constant.
  double LnProbability(double K) const {
    return K * std::log(P / Q) - lgam(K + 1) - lgam(N - K + 1);
  }
};

int BinomialByRejection(int N, double P) {
  const BTPEHAT Hat{static_cast<double>(N), P};
  while (true) {
    const double U = ranf() * Hat.P4;
    const double V = ranf();
    if (U <= Hat.P1) return static_cast<int>(Hat.Middle - Hat.P1 * V + U);
    const auto [X, Height] = Hat.OuterPoint(U, V);
    const double K = std::floor(X);
    if (K >= 0 && K <= N && std::log(Height) <= Hat.LnProbability(K) - Hat.LnProbability(Hat.Mode))
      return static_cast<int>(K);
  }
}

void CheckMultinomial(int N, std::span<const double> Probs) {
  constexpr double LargestSum = 0.9999899864196777;
  if (N < 0) ftnstop("N < 0 in GENMUL");
  if (Probs.size() <= 1) ftnstop("NCAT <= 1 in GENMUL");
  double Sum = 0;
  for (const double Prob : Probs.first(Probs.size() - 1)) {
    if (Prob < 0) ftnstop("Some P(i) < 0 in GENMUL");
    if (Prob > 1) ftnstop("Some P(i) > 1 in GENMUL");
    Sum += Prob;
  }
  if (Sum > LargestSum) ftnstop("Sum of P(i) > 1 in GENMUL");
}

}  // namespace

int ignuin(int Low, int High) {
  constexpr int NoOfValues = Xm.First - 1;
  const std::int64_t Range = std::int64_t{High} - Low + 1;
  if (High < Low) throw Fatal(STREAM::Err, " low > high in ignuin - ABORT\n");
  if (Range > NoOfValues) throw Fatal(STREAM::Err, " high - low too large in ignuin - ABORT\n");
  if (Low == High) return Low;

  // Values up to Range * (Largest div Range) are kept. Over the whole range that bound would keep
  // only 0, and every value can be kept instead.
  constexpr int Largest = NoOfValues - 1;
  const std::int64_t Kept = Range == NoOfValues ? Largest : Largest / Range * Range;
  while (true) {
    const int Value = ignlgi() - 1;
    if (Value <= Kept) return Low + static_cast<int>(Value % Range);
  }
}

void genprm(std::span<int> Values) {
  const int N = static_cast<int>(Values.size());
  for (int I = 0; I < N; I++) std::swap(Values[I], Values[ignuin(I, N - 1)]);
}

int ignpoi(double Mu) {
  if (!(Mu >= 0)) throw Fatal(STREAM::Err, "MU < 0 in IGNPOI: MU %16.6E\nAbort\n", Mu);
  if (Mu < 10) return PoissonByInversion(Mu);
  if (Mu > 2.0 * INT_MAX) return INT_MAX;
  return static_cast<int>(std::min<double>(PoissonFromNormal(Mu), INT_MAX));
}

int ignbin(int N, double Prob) {
  if (!(Prob >= 0)) ftnstop("PP < 0.0 in IGNBIN");
  if (Prob > 1) ftnstop("PP > 1.0 in IGNBIN");
  if (N < 0) ftnstop("N < 0 in IGNBIN");
  const double P = std::min(Prob, 1 - Prob);
  const int Rarer = N * P < 30 ? BinomialByInversion(N, P) : BinomialByRejection(N, P);
  return Prob > 0.5 ? N - Rarer : Rarer;
}

int ignnbn(int N, double Prob) {
  if (N <= 0) ftnstop("N <= 0 in IGNNBN");
  if (Prob <= 0) ftnstop("P <= 0.0 in IGNNBN");
  if (Prob >= 1) ftnstop("P >= 1.0 in IGNNBN");
  return ignpoi(sgamma(N) / (Prob / (1 - Prob)));
}

std::vector<int> genmul(int N, std::span<const double> Probs) {
  CheckMultinomial(N, Probs);
  std::vector<int> Counts(Probs.size());
  int Left = N;
  double ProbLeft = 1;
  for (size_t I = 0; I + 1 < Probs.size(); I++) {
    Counts[I] = ignbin(Left, Probs[I] / ProbLeft);
    Left -= Counts[I];
    if (Left == 0) break;
    ProbLeft -= Probs[I];
  }
  Counts.back() = Left;
  return Counts;
}

void ftnstop(const char* Message) {
  if (Message == nullptr) throw Fatal(STREAM::Err, "%s", "");
  throw Fatal(STREAM::Err, "%s\n", Message);
}

}  // namespace cladovex
