// The discrete gamma model of rate variation among sites (Yang 1994).
#pragma once

#include <span>

namespace cladovex {

// Cuts the gamma distribution of shape Alpha and rate Beta into Rates.size() categories of equal
// probability. A category's rate is its mean, or its median rescaled; either way the rates average
// Alpha / Beta. Under a very small shape all rates but the last are 0.
void DiscreteGamma(std::span<double> Freqs, std::span<double> Rates, double Alpha, double Beta,
                   bool Median = false);

// The chi-square quantile, by AS 91 (Best and Roberts 1975). It is -1 when Prob is within 2e-6 of 0
// or 1, when DF is not positive, and when the refinement fails.
double PointChi2(double Prob, double DF);

// The standard normal quantile, by AS 70 (Odeh and Evans 1974); -9999 within 1e-20 of 0 or 1.
double PointNormal(double Prob);

// The regularised lower incomplete gamma integral to about 1e-8, by AS 32 (Bhattacharjee 1970). It
// is -1 when X is negative, when Alpha is not positive, and when the expansion does not converge.
double IncompleteGamma(double X, double Alpha, double LnGammaAlpha);

// ln Γ(X) to about ten decimals, for X > 0.
double LnGamma(double X);

}  // namespace cladovex
