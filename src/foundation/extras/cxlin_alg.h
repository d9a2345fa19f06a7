// Kronecker products, Cholesky factors and triangular products of flat matrices.
#pragma once

#include "foundation/extras/cxlin_basic.h"

namespace cladovex {

// Out = (A ⊗ B) X, with A of order M and B of order N, both row-major.
void cxlin_kronecker_vectmult(FLAT Out, CONSTFLAT X, CONSTFLAT A, size_t M, CONSTFLAT B, size_t N);

// The same, but an M of 0 counts as 1.
void cxlin_kronecker_vectmultOne(FLAT Out, CONSTFLAT X, CONSTFLAT A, size_t M, CONSTFLAT B,
                                 size_t N);

// Out = (B ⊗ A) X with row-major matrices, and with column-major ones.
void cxlin_kronecker_vectmult2(FLAT Out, CONSTFLAT X, CONSTFLAT B, size_t N, CONSTFLAT A, size_t M);
void cxlin_kronecker_vectmult2Row(FLAT Out, CONSTFLAT X, CONSTFLAT B, size_t N, CONSTFLAT A,
                                  size_t M);

// Writes L, with A = L L', over A's lower triangle, and sets LogDet to ln det A. A negative pivot
// is reported on standard output and gives false; LogDet is then the sum of ln L[I][I] so far.
[[nodiscard]] bool cxlin_cholesky(FLAT A, size_t N, double& LogDet);

// Leaves the inverse in A's lower triangle and L' above the diagonal, and traces its phases. Stops
// with false when cxlin_cholesky fails.
[[nodiscard]] bool cxlin_invcholesky(FLAT A, size_t N, double& LogDet);

// The two steps of a factorisation by blocks, where B is Count x N and lies below the factor L:
// B = B inverse(L'), and M -= B B' on the lower triangle.
void cxlin_dbcholupdcol(FLAT B, size_t Count, CONSTFLAT L, size_t N, size_t Ld);
void cxlin_dbcholupdmat(FLAT M, size_t Count, CONSTFLAT B, size_t N, size_t Ld);

// ln |det L| of a triangular matrix.
double cxlin_ltri_det(CONSTFLAT L, size_t N, size_t Ld);

// M = Scale L M for an N x Count matrix M, and M = Scale M L for a Count x N one. L is lower
// triangular.
void cxlin_ltri_LowerByMatrix(double Scale, CONSTFLAT L, FLAT M, size_t N, size_t Count, size_t Ld);
void cxlin_ltri_MatrixByLower(double Scale, FLAT M, CONSTFLAT L, size_t Count, size_t N, size_t Ld);

}  // namespace cladovex
