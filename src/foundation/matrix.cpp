/*
 * Does dense matrix arithmetic a row at a time, on the spans that MATRIX hands out. MatrixMult
 * sends each row of A through VectByMatrixMult, which BilinearForm also uses before its final dot
 * product. MatrixMult and Transpose throw when the result has the wrong shape; the vector products
 * leave matching lengths to the caller.
 */
#include "foundation/matrix.h"

#include <algorithm>
#include <numeric>

#include "foundation/errors.h"
#include "foundation/linalg.h"

namespace cladovex {

void MatrixMult(const MATRIX& A, const MATRIX& B, MATRIX& C) {
  if (A.NoOfRows != C.NoOfRows) throw Fatal("1. Matrix is not of the correct order to multiple\n");
  if (B.NoOfCols != C.NoOfCols) throw Fatal("2. Matrix is not of the correct order to multiple\n");
  // A must have as many columns as B has rows, because each row of A supplies one weight per row
  // of B.
  for (int Row = 0; Row < A.NoOfRows; Row++) VectByMatrixMult(A[Row], B, C[Row]);
}

void Transpose(const MATRIX& Source, MATRIX& Target) {
  if (Target.NoOfRows != Source.NoOfCols || Target.NoOfCols != Source.NoOfRows)
    throw Fatal("Cannot Transpose matrix, as the destinastion matrix is of the order\n");
  for (int Row = 0; Row < Source.NoOfRows; Row++)
    for (int Col = 0; Col < Source.NoOfCols; Col++) Target[Col][Row] = Source[Row][Col];
}

void MatrixByVectMult(const MATRIX& M, std::span<const double> X, std::span<double> Out) {
  for (int Row = 0; Row < M.NoOfRows; Row++) Out[Row] = VectByVectMult(M[Row], X);
}

// Adding whole rows vectorises, and still sums every element from the first row to the last.
void VectByMatrixMult(std::span<const double> X, const MATRIX& M, std::span<double> Out,
                      int FirstCol) {
  std::ranges::fill(Out, 0.0);
  for (int Row = 0; Row < M.NoOfRows; Row++) {
    const double Weight = X[Row];
    // FirstCol + Out.size() may not exceed M's columns. Two threads can share 10 columns with
    // FirstCol 0 and 5 and an Out of 5 each.
    const std::span<const double> Values = M[Row].subspan(FirstCol, Out.size());
    for (size_t Col = 0; Col < Out.size(); Col++) Out[Col] += Weight * Values[Col];
  }
}

// The length is A's, so B must be at least as long.
double VectByVectMult(std::span<const double> A, std::span<const double> B) {
  return std::inner_product(A.begin(), A.end(), B.begin(), 0.0);
}

double BilinearForm(std::span<const double> A, const MATRIX& M, std::span<const double> B) {
  std::vector<double> Weighted(B.size());
  VectByMatrixMult(A, M, Weighted);
  return VectByVectMult(Weighted, B);
}

void ScaleMatrix(MATRIX& M, double Factor) {
  for (double& Value : M.Data) Value *= Factor;
}

void FillMatrix(MATRIX& M, double Value) { std::ranges::fill(M.Data, Value); }

void SetIdentityMatrix(MATRIX& M) {
  FillMatrix(M, 0);
  // Needs at least as many columns as rows.
  for (int Row = 0; Row < M.NoOfRows; Row++) M[Row][Row] = 1;
}

bool Matrix_Invert(MATRIX& M, MATINVERTINFO& Info) {
  return InvertMatrixAndDet(M, Info.Work, Info.Pivots, Info.Inv, Info.LogDet);
}

void PrintMatrix(const MATRIX& M, const char* Name, OUTFILE& Out) {
  Out.Print("Matrix: %s\n%d\t%d\n", Name, M.NoOfRows, M.NoOfCols);
  for (int Row = 0; Row < M.NoOfRows; Row++) {
    for (const double Value : M[Row]) Out.Print("%30.30f\t", Value);
    Out.Write("\n");
  }
}

}  // namespace cladovex
