// Making and comparing matrices in tests.
#pragma once

#include <gsl/gsl_matrix.h>

#include <initializer_list>
#include <span>

#include "foundation/matrix.h"

namespace cladovex {

MATRIX MatrixOf(std::initializer_list<std::initializer_list<double>> Rows);

// Elements between -1 and 1, the same for the same seed.
MATRIX RandomMatrix(int Rows, int Cols, unsigned Seed);

MATRIX ProductOf(const MATRIX& A, const MATRIX& B);
MATRIX TransposeOf(const MATRIX& M);

// exp(Q T), by GSL's scaling and squaring.
MATRIX Exponential(MATRIX Q, double T);

// M's own block, as GSL takes it.
gsl_matrix GslView(MATRIX& M);

// Infinite when the sizes differ or an element is not a number.
double LargestDifference(std::span<const double> A, std::span<const double> B);

}  // namespace cladovex
