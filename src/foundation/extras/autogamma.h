// The auto-discrete-gamma model (Yang 1995): rate categories correlated between neighbouring sites.
#pragma once

#include <vector>

#include "foundation/matrix.h"

namespace cladovex {

struct AUTOGAMMA {
  // The probability that a site of the row's category is followed by one of the column's.
  MATRIX Transitions;
  std::vector<double> Freqs;
  std::vector<double> Rates;
  double RateCorrelation = 1;  // between the rates of neighbouring sites
};

// K categories of shape Alpha, tied together by a bivariate normal distribution of correlation Rho.
AUTOGAMMA AutodGamma(double Alpha, double Rho, int K);

// The standard normal distribution function to about 1e-9, by AS 66 (Hill 1973).
double CdfNormal(double X);

}  // namespace cladovex
