/*
 * Builds the transition matrix between K equally likely rate categories at neighbouring sites. The
 * normal scale is cut into K parts of equal probability, the joint distribution of a correlated
 * pair is tabulated at the cuts, and differences of that table give the transitions. DiscreteGamma
 * then fills in the frequencies and rates, from which the correlation of the rates follows.
 * CdfNormal supplies the one-dimensional probabilities throughout.
 */
#include "foundation/extras/autogamma.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>

#include "foundation/gamma.h"

namespace cladovex {
namespace {

// One level of the continued fraction N1 / (X + S1 + N2 / (X + S2 + ...)).
struct LEVEL {
  double Numerator;
  double Shift;
};

constexpr std::array<LEVEL, 3> CENTRELEVELS = {{{0.399903438504, 5.75885480458},
                                                {-29.8213557808, 2.62433121679},
                                                {48.6959930692, 5.92885724438}}};
constexpr std::array<LEVEL, 6> TAILLEVELS = {{{0.398942280385, -3.8052e-8},
                                              {1.00000615302, 0.000398064794},
                                              {1.98615381364, -0.151679116635},
                                              {5.29330324926, 4.8385912808},
                                              {-15.1508972451, 0.742380924027},
                                              {30.789933034, 3.99019417011}}};

// Works from the innermost level outwards, hence the reverse iteration; the starting 0 ends the
// fraction after the last level.
double Fraction(double X, std::span<const LEVEL> Levels) {
  double Value = 0;
  for (auto Level = Levels.rbegin(); Level != Levels.rend(); ++Level)
    Value = Level->Numerator / (X + Level->Shift + Value);
  return Value;
}

// The five-point Gauss-Legendre rule on [0, 1], its weights divided by 2π.
struct GAUSSPOINT {
  double Node;
  double Weight;
};

constexpr std::array<GAUSSPOINT, 5> GAUSSRULE = {{{0.04691008, 0.018854042},
                                                  {0.23076534, 0.038088059},
                                                  {0.5, 0.0452707394},
                                                  {0.76923466, 0.038088059},
                                                  {0.95308992, 0.018854042}}};

// The integral of the bivariate density at (X, Y) over the correlations from 0 to Rho.
double GainOverIndependence(double X, double Y, double Rho) {
  double Sum = 0;
  for (const auto [Node, Weight] : GAUSSRULE) {
    // The nodes cover [0, 1], so scaling them by Rho also handles a negative Rho, whose integral
    // comes out with the sign reversed by the final factor.
    const double R = Rho * Node;
    const double Residual = 1 - R * R;
    Sum += Weight * std::exp((R * X * Y - (X * X + Y * Y) / 2) / Residual) / std::sqrt(Residual);
  }
  return Rho * Sum;
}

// The same integral from Rho to 1, where the density is singular: the leading terms are integrated
// exactly, and only the smooth remainder by the rule.
double LossFromIdentity(double X, double Y, double Rho) {
  const double Residual = 1 - Rho * Rho;
  // At a correlation of 1 nothing is left to integrate, and Width would be a zero divisor in Gap.
  if (Residual <= 0) return 0;
  const double Width = std::sqrt(Residual);
  // The integration variable is sqrt(1 - R * R), which runs from 0 to Width. Damping, the limit of
  // the smooth factor at R = 1, is divided out of the remainder and multiplied back at the end.
  const double Damping = std::exp(-X * Y / 2);
  const double HalfSquare = (X - Y) * (X - Y) / 2;
  const double Gap = std::abs(X - Y) / Width;
  // In that variable s, the smooth factor over Damping begins 1 + A s^2. These two terms are the
  // ones integrated exactly, and the loop subtracts them again.
  const double A = 0.5 - X * Y / 8;
  const double B = 3 - 2 * A * HalfSquare;

  double Sum = 0.13298076 * Gap * B * (1 - CdfNormal(Gap)) -
               0.053051647 * std::exp(-HalfSquare / Residual) * (B + A * Residual);
  for (const auto [Node, Weight] : GAUSSRULE) {
    const double Square = Residual * Node * Node;
    const double R = std::sqrt(1 - Square);
    Sum -= Weight * std::exp(-HalfSquare / Square) *
           (std::exp(-X * Y / (1 + R)) / R / Damping - 1 - A * Square);
  }
  return -Sum * Width * Damping;
}

// The probability that a standard bivariate normal pair exceeds both X and Y (Drezner and
// Wesolowsky 1990).
double UpperOrthant(double X, double Y, double Rho) {
  // Each case starts from a correlation with a known answer, 0, 1 or -1, and integrates from there
  // to Rho. Below 0.7 the residual variance stays above 0.51, well away from the singularity.
  if (std::abs(Rho) < 0.7)
    return (1 - CdfNormal(X)) * (1 - CdfNormal(Y)) + GainOverIndependence(X, Y, Rho);
  if (Rho > 0) return 1 - CdfNormal(std::max(X, Y)) - LossFromIdentity(X, Y, Rho);
  // At correlation -1 the pair is Z and -Z, which exceeds both limits when X < Z < -Y. That
  // interval may be empty, hence the floor of 0.
  return std::max(CdfNormal(-Y) - CdfNormal(X), 0.0) + LossFromIdentity(X, -Y, -Rho);
}

MATRIX JointDistribution(double Rho, int K) {
  constexpr double FarOut = 20;
  // The last cut stands for infinity: CdfNormal returns exactly 1 there. With K = 4 the others are
  // the quartiles.
  std::vector<double> Cuts(K, FarOut);
  for (int I = 0; I < K - 1; I++) Cuts[I] = PointNormal((I + 1.0) / K);

  MATRIX M(K, K);
  // The chance that both lie below their cuts is the two marginals less 1, plus the chance that
  // both lie above. At two cuts of 0 with Rho = 0 this is 0.5 + 0.5 - 1 + 0.25 = 0.25.
  for (int I = 0; I < K; I++)
    for (int J = 0; J < K; J++)
      M[I][J] = CdfNormal(Cuts[I]) + CdfNormal(Cuts[J]) - 1 + UpperOrthant(Cuts[I], Cuts[J], Rho);
  return M;
}

MATRIX TransitionsFrom(const MATRIX& Joint) {
  const int K = Joint.NoOfRows;
  // Index -1 stands for a cut at minus infinity, where the distribution function is 0.
  const auto Below = [&](int I, int J) { return I < 0 || J < 0 ? 0 : Joint[I][J]; };
  MATRIX M(K, K);
  for (int Diagonal = 2 * K - 2; Diagonal >= 0; Diagonal--)
    for (int I = std::max(0, Diagonal - K + 1); I <= std::min(Diagonal, K - 1); I++) {
      const int J = Diagonal - I;
      // Four corners give the probability of one cell, and the factor K makes it conditional on a
      // row of probability 1/K. For K = 2 and Rho = 0 the last cell is (1 - 0.5 - 0.5 + 0.25) * 2
      // = 0.5.
      M[I][J] = (Below(I, J) - Below(I - 1, J) - Below(I, J - 1) + Below(I - 1, J - 1)) * K;
      if (M[I][J] < 0) std::printf("M[%d][%d] = %12.8f < 0\n", I + 1, J + 1, M[I][J]);
    }
  return M;
}

}  // namespace

AUTOGAMMA AutodGamma(double Alpha, double Rho, int K) {
  if (K <= 0) return {};
  AUTOGAMMA Model = {TransitionsFrom(JointDistribution(Rho, K)), std::vector<double>(K),
                     std::vector<double>(K)};
  DiscreteGamma(Model.Freqs, Model.Rates, Alpha, Alpha);

  // The rates average 1.
  double MeanProduct = 0;
  double MeanSquare = 0;
  for (int I = 0; I < K; I++) {
    const double Weighted = Model.Freqs[I] * Model.Rates[I];
    MeanSquare += Weighted * Model.Rates[I];
    for (int J = 0; J < K; J++) MeanProduct += Weighted * Model.Transitions[I][J] * Model.Rates[J];
  }
  // Covariance over variance, with the squared mean equal to 1. Equally frequent rates 0.5 and 1.5
  // that persist with probability 0.75 give (1.125 - 1) / (1.25 - 1) = 0.5.
  Model.RateCorrelation = (MeanProduct - 1) / (MeanSquare - 1);
  return Model;
}

double CdfNormal(double X) {
  const double Z = std::abs(X);
  if (Z > 10) return X < 0 ? 0 : 1;
  const double Y = Z * Z / 2;
  // Tail is the probability beyond |X|; symmetry turns it into the result for either sign.
  const double Tail = Z < 1.28 ? 0.5 - Z * (0.398942280444 - Y * Fraction(Y, CENTRELEVELS))
                               : std::exp(-Y) * Fraction(Z, TAILLEVELS);
  return X < 0 ? Tail : 1 - Tail;
}

}  // namespace cladovex
