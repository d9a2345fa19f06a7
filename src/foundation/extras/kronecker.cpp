#include "foundation/extras/kronecker.h"

#include <vector>

namespace cladovex {

void KroneckerProduct(const MATRIX& A, const MATRIX& B, MATRIX& C) {
  for (int Row = 0; Row < A.NoOfRows * B.NoOfRows; Row++)
    for (int Col = 0; Col < A.NoOfCols * B.NoOfCols; Col++)
      C[Row][Col] = A[Row / B.NoOfRows][Col / B.NoOfCols] * B[Row % B.NoOfRows][Col % B.NoOfCols];
}

void VectByKroneckerMult(std::span<const double> X, const MATRIX& A, const MATRIX& B,
                         std::span<double> Y) {
  kronecker_vectmultColumn(Y, X, A.Data, A.NoOfRows, B.Data, B.NoOfRows);
}

// With X and Y read as NA x NB matrices, Y = A X B'. It is found column by column.
void kronecker_vectmultColumn(std::span<double> Y, std::span<const double> X,
                              std::span<const double> A, size_t NA, std::span<const double> B,
                              size_t NB) {
  std::vector<double> Column(NA);
  for (size_t I = 0; I < NB; I++) {
    for (size_t K = 0; K < NA; K++)
      Column[K] = VectByVectMult(B.subspan(I * NB, NB), X.subspan(K * NB, NB));
    for (size_t J = 0; J < NA; J++) Y[J * NB + I] = VectByVectMult(A.subspan(J * NA, NA), Column);
  }
}

}  // namespace cladovex
