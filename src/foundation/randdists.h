// Deviates from the process-wide generator, which is apart from the streams of RandLib.h.
#pragma once

#include <span>
#include <vector>

#include "foundation/combinedgen.h"
#include "foundation/matrix.h"

namespace cladovex {

// The standard normal, the exponential of mean 1, and the gamma of shape A > 0 and scale 1.
double snorm();
double sexpo();
double sgamma(double A);

// The parameter block of a multivariate normal distribution in P dimensions: P, the mean, and then
// row by row the upper triangle of the Cholesky factor R, where R'R is the covariance.
std::vector<double> setgmn(std::span<const double> Mean, MATRIX Covariance);

// Draws X = mean + R'z, and leaves the standard normal deviates z in Work. Both need P elements.
void genmn(std::span<const double> Block, std::span<double> X, std::span<double> Work);

// Replaces the lower triangle of the symmetric matrix A by R', and leaves the rest. Returns 0, or
// the order of the first leading minor that is not positive definite.
[[nodiscard]] int spofa(MATRIX& A);

// The dot product, five terms at a time.
double sdot(std::span<const double> X, std::span<const double> Y);

}  // namespace cladovex
