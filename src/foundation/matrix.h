// Dense matrices and their products. A result is written into storage of the right size that the
// caller supplies, and that must not overlap the inputs.
#pragma once

#include <span>
#include <vector>

#include "foundation/outfile.h"

namespace cladovex {

// Row-major in one block: M[I][J] is the element in row I and column J.
struct MATRIX {
  int NoOfRows = 0;
  int NoOfCols = 0;
  std::vector<double> Data;

  MATRIX() = default;
  MATRIX(int Rows, int Cols)
      : NoOfRows(Rows), NoOfCols(Cols), Data(static_cast<size_t>(Rows) * Cols) {}

  // Rows x Cols of values left to the caller to set, in the storage already held where it is large
  // enough, so that working matrices of an evaluation are allocated once.
  void Reshape(int Rows, int Cols) {
    NoOfRows = Rows;
    NoOfCols = Cols;
    Data.resize(static_cast<size_t>(Rows) * Cols);
  }

  std::span<double> operator[](size_t Row) {
    return {Data.data() + Row * NoOfCols, static_cast<size_t>(NoOfCols)};
  }
  std::span<const double> operator[](size_t Row) const {
    return {Data.data() + Row * NoOfCols, static_cast<size_t>(NoOfCols)};
  }
};

// The result and the workspace of inverting N x N matrices, so that an inversion allocates nothing.
struct MATINVERTINFO {
  MATRIX Inv;
  double LogDet = 0;  // ln |det|, because the determinant itself soon leaves the range of a double
  std::vector<int> Pivots;
  std::vector<double> Work;

  MATINVERTINFO() = default;
  explicit MATINVERTINFO(int N) : Inv(N, N), Pivots(N), Work(N) {}
};

// The workspace of the triangular factors of linalg.h (LeastSquares and the factors after it), so
// that a caller that factorises on every evaluation allocates only while the sizes grow.
struct FACTORWORK {
  MATRIX Original;                // A's rows as they were, in A's current order
  std::vector<int> Order;         // the column of A that each column of the factor stands for
  std::vector<double> OriginalY;  // Y's values, in the same order
};

// C = A B
void MatrixMult(const MATRIX& A, const MATRIX& B, MATRIX& C);
void Transpose(const MATRIX& Source, MATRIX& Target);

// Out = M X
void MatrixByVectMult(const MATRIX& M, std::span<const double> X, std::span<double> Out);

// Out = X' M, restricted to the Out.size() columns from FirstCol on, so that threads can share it.
void VectByMatrixMult(std::span<const double> X, const MATRIX& M, std::span<double> Out,
                      int FirstCol = 0);

double VectByVectMult(std::span<const double> A, std::span<const double> B);

// A' M B. It allocates its intermediate vector.
double BilinearForm(std::span<const double> A, const MATRIX& M, std::span<const double> B);

void ScaleMatrix(MATRIX& M, double Factor);
void FillMatrix(MATRIX& M, double Value);
void SetIdentityMatrix(MATRIX& M);

// Inverts M into Info and leaves M's LU factors in its place. False when M has a row of zeros.
[[nodiscard]] bool Matrix_Invert(MATRIX& M, MATINVERTINFO& Info);

void PrintMatrix(const MATRIX& M, const char* Name, OUTFILE& Out);

}  // namespace cladovex
