// LU factorisation and inversion of square matrices, and the elementary steps that the other
// factorisations share. Work and Pivots have an entry per row; nothing here allocates.
#pragma once

#include <span>

#include "foundation/matrix.h"

namespace cladovex {

// Crout's method with implicit partial pivoting. Replaces A by the factors of its permuted rows: U
// on and above the diagonal, L without its unit diagonal below. Pivots[J] is the row that step J
// exchanged with row J. False only for a row of zeros: a pivot that vanishes later becomes 1e-20.
[[nodiscard]] bool LUDecompose(MATRIX& A, std::span<double> Work, std::span<int> Pivots);

// Leaves A's factors in its place. False, with Inv untouched, when A has a row of zeros.
[[nodiscard]] bool InvertMatrix(MATRIX& A, std::span<double> Work, std::span<int> Pivots,
                                MATRIX& Inv);

// As InvertMatrix. LogDet is ln |det A|, or -1 after a failure.
[[nodiscard]] bool InvertMatrixAndDet(MATRIX& A, std::span<double> Work, std::span<int> Pivots,
                                      MATRIX& Inv, double& LogDet);

void SwapRows(MATRIX& M, int First, int Second);
void SwapColumns(MATRIX& M, int First, int Second);

// A plane rotation (Givens 1958).
struct ROTATION {
  double Cos = 1;
  double Sin = 0;

  void Apply(double& X, double& Y) const {
    const double OldX = X;
    X = Cos * OldX + Sin * Y;
    Y = Cos * Y - Sin * OldX;
  }
};

// Rotates the columns Col and Col + 1.
void RotateColumns(MATRIX& M, int Col, ROTATION Rotation);

}  // namespace cladovex
