/*
 * Turns uniform deviates from RandDouble into exponential, Poisson, gamma, Dirichlet and weighted
 * discrete ones. RndGamma picks a sampler by shape, and the Dirichlet shares are gamma deviates
 * divided by their sum. The rejection samplers draw until a candidate passes, so the number of
 * words taken from RS varies.
 */
#include "foundation/extras/randdeviates.h"

#include <cmath>
#include <cstdio>
#include <numeric>

namespace cladovex {

double NegExp(RANDSTATES& RS, double Mean) { return -Mean * std::log(RandDouble(RS)); }

int RandPoisson(RANDSTATES& RS, double Lambda) {
  // The product method in logarithms, because e^-Lambda underflows from about 745 on.
  int Count = 0;
  // Counts unit-rate arrivals before Lambda. Gaps of 0.5, 0.9 and 1.2 reach 0.5, 1.4 and 2.6, so a
  // Lambda of 2 gives 2.
  for (double Time = NegExp(RS, 1); Time < Lambda; Time += NegExp(RS, 1)) Count++;
  return Count;
}

double RndGamma(RANDSTATES& RS, double Shape) {
  if (Shape > 1) return RndGamma2(RS, Shape);
  // A shape of 1 fits neither sampler: T in RndGamma1 and B in RndGamma2 would be 0, and both are
  // divisors.
  if (Shape == 1) return NegExp(RS, 1);
  if (Shape > 0) return RndGamma1(RS, Shape);
  std::printf("The shape of a gamma deviate must be positive, but is %f\n", Shape);
  return 0;
}

// The switching method of Atkinson (1977): a power below T and an exponential above it.
double RndGamma1(RANDSTATES& RS, double Shape) {
  constexpr double Negligible = 1e-37;
  const double T = 1 - Shape;
  const double P = T / (T + Shape * std::exp(-T));
  const double C = P * std::pow(Negligible / T, Shape);
  const double D = T * std::log(T);
  while (true) {
    const double U = RandDouble(RS);
    // At U = C the power branch would give just Negligible, so smaller results are returned as 0.
    if (U <= C) return 0;
    const double X = U > P ? T - std::log((1 - U) / (1 - P)) : T * std::pow(U / P, 1 / Shape);
    const double W = U > P ? T * std::log(X) - D : X;
    const double V = RandDouble(RS);
    // Accepts when V is below e^-W. The tests W < 1 - V and (W + 1) V < 1 settle many cases
    // without the logarithm, and V <= 0 comes before it because ln 0 is not finite.
    if (W < 1 - V || V <= 0 || ((W + 1) * V < 1 && W < -std::log(V))) return X;
  }
}

// Algorithm XG (Best 1978).
double RndGamma2(RANDSTATES& RS, double Shape) {
  const double B = Shape - 1;
  const double H = std::sqrt(3 * Shape - 0.75);
  while (true) {
    const double U = RandDouble(RS);
    const double G = U - U * U;
    const double F = (U - 0.5) * H / std::sqrt(G);
    const double X = B + F;
    // Must come before the logarithm of X / B.
    if (X <= 0) continue;
    const double V = RandDouble(RS);
    const double D = 64 * V * V * G * G * G;
    if (D * X < X - 2 * F * F || std::log(D) < 2 * (B * std::log(X / B) - F)) return X;
  }
}

std::vector<double> DirichletRandomVariable(RANDSTATES& RS, std::span<const double> Shapes) {
  std::vector<double> Shares;
  for (const double Shape : Shapes) Shares.push_back(RndGamma(RS, Shape));
  const double Sum = std::accumulate(Shares.begin(), Shares.end(), 0.0);
  for (double& Share : Shares) Share /= Sum;
  return Shares;
}

int RandInProportion(RANDSTATES& RS, std::span<const double> Weights) {
  const double U = RandDouble(RS);
  const double Total = std::accumulate(Weights.begin(), Weights.end(), 0.0);
  double Sum = 0;
  for (int I = 0; I < std::ssize(Weights); I++) {
    Sum += Weights[I];
    // Dividing by Total lets the weights have any positive sum: with weights 1 and 3 the first
    // bound is 0.25, so U = 0.6 gives index 1. If all are 0, the quotient is NaN, no comparison
    // holds, and the loop runs out.
    if (U <= Sum / Total) return I;
  }
  return 0;
}

}  // namespace cladovex
