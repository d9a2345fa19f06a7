// Kronecker products. A result must not overlap the inputs.
#pragma once

#include <span>

#include "foundation/matrix.h"

namespace cladovex {

// C = A ⊗ B
void KroneckerProduct(const MATRIX& A, const MATRIX& B, MATRIX& C);

// Y = (A ⊗ B) X for square A and B, without forming their product.
void VectByKroneckerMult(std::span<const double> X, const MATRIX& A, const MATRIX& B,
                         std::span<double> Y);

// The same for matrices of the orders NA and NB given as row-major blocks.
void kronecker_vectmultColumn(std::span<double> Y, std::span<const double> X,
                              std::span<const double> A, size_t NA, std::span<const double> B,
                              size_t NB);

// Another name for it: with NA = 1 the general loop already does no more than A[0] (B X).
inline constexpr auto& kronecker_vectmultColumnOne = kronecker_vectmultColumn;

}  // namespace cladovex
