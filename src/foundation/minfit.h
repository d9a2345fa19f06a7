#pragma once

#include <span>

#include "foundation/matrix.h"

namespace cladovex {

// Singular value decomposition of a square matrix (Golub and Reinsch 1970, in the form of Brent
// 1973). Q receives the singular values, unsorted, and column I of AB becomes the right singular
// vector of Q[I]. Eps is the relative precision; a sum of squares below Tol counts as zero.
void minfit(double Eps, double Tol, MATRIX& AB, std::span<double> Q);

}  // namespace cladovex
