/*
 * Factorises and inverts symmetric matrices in place, and multiplies by triangular matrices and
 * Kronecker products. Matrices are stored by column, and Ld is the distance between the starts of
 * neighbouring columns. The Cholesky loop takes one pivot at a time, scales the column below it
 * and updates the block to its right through the two dbcholupd helpers. The inverse is then built
 * over the factor.
 */
#include "foundation/extras/cxlin_alg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/extras/cxdebug.h"
#include "foundation/extras/kronecker.h"

namespace cladovex {
namespace {

// Read by columns, the result is the transpose of A: the element in row 0, column 1 moves from
// index N to index 1.
std::vector<double> RowMajor(CONSTFLAT A, size_t N) {
  std::vector<double> Rows(N * N);
  for (size_t I = 0; I < N; I++)
    for (size_t J = 0; J < N; J++) Rows[I * N + J] = A[I + J * N];
  return Rows;
}

// The inverse X is symmetric and satisfies L' X = inverse(L), whose upper triangle holds only the
// reciprocals of L's diagonal. That fixes X from its last row upwards, without inverting L.
void InvertFromFactor(FLAT A, size_t N) {
  for (size_t I = N; I-- > 0;) {
    const double Diagonal = A[I + I * N];
    for (size_t J = N; J-- > I;) {
      double Rest = I == J ? 1 / Diagonal : 0;
      for (size_t K = I + 1; K < N; K++)
        Rest -= A[I + K * N] * A[std::max(J, K) + std::min(J, K) * N];
      A[J + I * N] = Rest / Diagonal;
    }
  }
}

}  // namespace

void cxlin_kronecker_vectmult(FLAT Out, CONSTFLAT X, CONSTFLAT A, size_t M, CONSTFLAT B, size_t N) {
  kronecker_vectmultColumn(Out, X, A, M, B, N);
}

void cxlin_kronecker_vectmultOne(FLAT Out, CONSTFLAT X, CONSTFLAT A, size_t M, CONSTFLAT B,
                                 size_t N) {
  kronecker_vectmultColumn(Out, X, A, std::max<size_t>(M, 1), B, N);
}

void cxlin_kronecker_vectmult2(FLAT Out, CONSTFLAT X, CONSTFLAT B, size_t N, CONSTFLAT A,
                               size_t M) {
  kronecker_vectmultColumn(Out, X, B, N, A, M);
}

void cxlin_kronecker_vectmult2Row(FLAT Out, CONSTFLAT X, CONSTFLAT B, size_t N, CONSTFLAT A,
                                  size_t M) {
  kronecker_vectmultColumn(Out, X, RowMajor(B, N), N, RowMajor(A, M), M);
}

bool cxlin_cholesky(FLAT A, size_t N, double& LogDet) {
  LogDet = 0;
  for (size_t I = 0; I < N; I++) {
    const size_t Pivot = I + I * N;
    // On this failure the columns before the pivot are already overwritten, and LogDet holds an
    // undoubled partial sum.
    if (A[Pivot] < 0) {
      std::printf("Error index %zu negative diagonal %lf\n", Pivot, A[Pivot]);
      return false;
    }
    A[Pivot] = std::sqrt(A[Pivot]);
    LogDet += std::log(A[Pivot]);

    const size_t Remaining = N - I - 1;
    // After the last pivot no block remains, and Below.subspan(N) would start beyond the matrix.
    if (Remaining == 0) break;
    const FLAT Below = A.subspan(Pivot + 1);
    cxlin_dbcholupdcol(Below, Remaining, A.subspan(Pivot), 1, N);
    // Below.subspan(N) starts at the next diagonal element. The column must be scaled first, since
    // its products are what is subtracted.
    cxlin_dbcholupdmat(Below.subspan(N), Remaining, Below, 1, N);
  }
  // The determinant is the square of the product of L's diagonal.
  LogDet *= 2;
  return true;
}

bool cxlin_invcholesky(FLAT A, size_t N, double& LogDet) {
  cxdebug_enter("cxlincholeskyfact");
  const bool Factorised = cxlin_cholesky(A, N, LogDet);
  cxdebug_exit("cxlincholeskyfact");
  if (!Factorised) return false;

  cxdebug_enter("cxlincholeskycopy");
  // The inversion reads L' above the diagonal while it writes X on and below it, so the factor has
  // to be mirrored first. Afterwards only the lower triangle and the diagonal hold the inverse.
  cxlin_copylow(A, N);
  cxdebug_exit("cxlincholeskycopy");

  cxdebug_enter("cxlincholeskysub");
  InvertFromFactor(A, N);
  cxdebug_exit("cxlincholeskysub");
  return true;
}

// Solves X L' = B in place of B. Columns go from left to right because each one uses the finished
// columns before it.
void cxlin_dbcholupdcol(FLAT B, size_t Count, CONSTFLAT L, size_t N, size_t Ld) {
  for (size_t Col = 0; Col < N; Col++) {
    for (size_t Row = 0; Row < Count; Row++) {
      double& Value = B[Row + Col * Ld];
      for (size_t K = 0; K < Col; K++) Value -= L[Col + K * Ld] * B[Row + K * Ld];
      Value /= L[Col + Col * Ld];
    }
  }
}

// Subtracts B B' from the lower triangle of M; elements above the diagonal stay as they were.
void cxlin_dbcholupdmat(FLAT M, size_t Count, CONSTFLAT B, size_t N, size_t Ld) {
  for (size_t Col = 0; Col < Count; Col++)
    for (size_t Row = Col; Row < Count; Row++)
      for (size_t K = 0; K < N; K++) M[Row + Col * Ld] -= B[Col + K * Ld] * B[Row + K * Ld];
}

// The logarithm of the absolute determinant of L itself, so it is not doubled as in
// cxlin_cholesky.
double cxlin_ltri_det(CONSTFLAT L, size_t N, size_t Ld) {
  double LogDet = 0;
  for (size_t I = 0; I < N; I++) LogDet += std::log(std::fabs(L[I + I * Ld]));
  return LogDet;
}

// An element depends on those above it, so a column is filled from the foot.
void cxlin_ltri_LowerByMatrix(double Scale, CONSTFLAT L, FLAT M, size_t N, size_t Count,
                              size_t Ld) {
  for (size_t Col = 0; Col < Count; Col++) {
    for (size_t Row = N; Row-- > 0;) {
      double Sum = 0;
      for (size_t K = 0; K <= Row; K++) Sum += L[Row + K * Ld] * M[K + Col * Ld];
      // Scale can be applied at once, as the rows still to be filled do not read this one.
      M[Row + Col * Ld] = Scale * Sum;
    }
  }
}

// An element depends on those to its right, so a row is filled from the left.
void cxlin_ltri_MatrixByLower(double Scale, FLAT M, CONSTFLAT L, size_t Count, size_t N,
                              size_t Ld) {
  for (size_t Row = 0; Row < Count; Row++) {
    for (size_t Col = 0; Col < N; Col++) {
      double Sum = 0;
      // Starting at Col skips the part of L above its diagonal, so whatever is stored there has no
      // effect.
      for (size_t K = Col; K < N; K++) Sum += M[Row + K * Ld] * L[K + Col * Ld];
      M[Row + Col * Ld] = Scale * Sum;
    }
  }
}

}  // namespace cladovex
