// Further products, and further uses of the LU factors.
#pragma once

#include <span>

#include "foundation/matrix.h"

namespace cladovex {

// B = A A'
void MatrixSelfMult(const MATRIX& A, MATRIX& B);

// C[(I N + J) N + K] = U[I][K] V[K][J]. With the eigenvectors of a rate matrix in U and their
// inverse in V, P(t)[I][J] is the sum over K of these times exp(λ[K] t).
void CalcCijk(std::span<double> C, const MATRIX& U, const MATRIX& V);

// Solves A X = B in place, given what LUDecompose made of A.
void LUSolveColumn(const MATRIX& LU, std::span<const int> Pivots, std::span<double> B);

// With its sign. Leaves A's factors in its place.
double MatrixDeterminant(MATRIX& A, std::span<double> Work, std::span<int> Pivots);

}  // namespace cladovex
