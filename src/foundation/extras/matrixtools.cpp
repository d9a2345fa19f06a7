/*
 * Forms matrix products, and uses LU factors to solve a system or find a determinant.
 */
#include "foundation/extras/matrixtools.h"

#include <utility>

#include "foundation/linalg.h"

namespace cladovex {

void MatrixSelfMult(const MATRIX& A, MATRIX& B) {
  for (int Row = 0; Row < A.NoOfRows; Row++) MatrixByVectMult(A, A[Row], B[Row]);
}

void CalcCijk(std::span<double> C, const MATRIX& U, const MATRIX& V) {
  const size_t N = U.NoOfRows;
  for (size_t I = 0; I < N; I++)
    for (size_t J = 0; J < N; J++)
      for (size_t K = 0; K < N; K++) C[(I * N + J) * N + K] = U[I][K] * V[K][J];
}

void LUSolveColumn(const MATRIX& LU, std::span<const int> Pivots, std::span<double> B) {
  const int N = LU.NoOfRows;
  int FirstNonZero = 0;
  for (int Row = 0; Row < N; Row++) {
    std::swap(B[Row], B[Pivots[Row]]);
    for (int K = FirstNonZero; K < Row; K++) B[Row] -= LU[Row][K] * B[K];
    // Counts the leading zeros of B, whose products can be skipped: with B = (0, 0, 5) after the
    // swaps, elimination starts from K = 2.
    if (FirstNonZero == Row && B[Row] == 0) FirstNonZero++;
  }
  for (int Row = N - 1; Row >= 0; Row--) {
    for (int K = Row + 1; K < N; K++) B[Row] -= LU[Row][K] * B[K];
    B[Row] /= LU[Row][Row];
  }
}

double MatrixDeterminant(MATRIX& A, std::span<double> Work, std::span<int> Pivots) {
  if (!LUDecompose(A, Work, Pivots)) return 0;
  double Det = 1;
  // An interchange flips the sign once: Pivots of {1, 1} negate the first factor only.
  for (int Row = 0; Row < A.NoOfRows; Row++) Det *= Pivots[Row] == Row ? A[Row][Row] : -A[Row][Row];
  return Det;
}

}  // namespace cladovex
