// Further real-valued deviates from the process-wide generator. A parameter outside its range ends
// the run.
#pragma once

#include <span>

#include "foundation/matrix.h"

namespace cladovex {

double genunf(double Low, double High);
double genexp(double Mean);
double gennor(double Mean, double SD);
double gengam(double Rate, double Shape);
double genbet(double AA, double BB);

// Chi-square and F, central and noncentral. An F beyond 1e37 is reported and cut to that.
double genchi(double DF);
double gennch(double DF, double Noncentrality);
double genf(double DFN, double DFD);
double gennf(double DFN, double DFD, double Noncentrality);

// N draws with a mean of zero, one in each row.
MATRIX MultivariateNormal(int N, const MATRIX& Covariance);

// Value with the sign of Sign; a Sign of 0 leaves it as it is.
double fsign(double Value, double Sign);

// The dot product of N elements taken at these strides. A negative stride runs backwards to the
// first element.
double sdot(int N, std::span<const double> X, int StrideX, std::span<const double> Y, int StrideY);

}  // namespace cladovex
