/*
 * Builds matrices for tests and compares them, on top of the MATRIX operations and GSL. The
 * wrappers size the result themselves and return it by value. Filling and viewing Data both rely
 * on the rows lying one after another in it.
 */
#include "support/matrices.h"

#include <gsl/gsl_linalg.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace cladovex {

MATRIX MatrixOf(std::initializer_list<std::initializer_list<double>> Rows) {
  MATRIX M(static_cast<int>(Rows.size()), static_cast<int>(Rows.begin()->size()));
  auto Next = M.Data.begin();
  // Next carries on where the last row ended, so every row must be as long as the first, which set
  // the width.
  for (const auto& Row : Rows) Next = std::ranges::copy(Row, Next).out;
  return M;
}

MATRIX RandomMatrix(int Rows, int Cols, unsigned Seed) {
  std::mt19937 Engine(Seed);
  MATRIX M(Rows, Cols);
  // The engine gives 0 to 2^32 - 1. Scaled by 2^-31 and less 1, a draw of 0 becomes -1 and 2^31
  // becomes 0.
  for (double& Value : M.Data) Value = std::ldexp(Engine(), -31) - 1;
  return M;
}

MATRIX ProductOf(const MATRIX& A, const MATRIX& B) {
  MATRIX Product(A.NoOfRows, B.NoOfCols);
  MatrixMult(A, B, Product);
  return Product;
}

MATRIX TransposeOf(const MATRIX& M) {
  MATRIX Result(M.NoOfCols, M.NoOfRows);
  Transpose(M, Result);
  return Result;
}

MATRIX Exponential(MATRIX Q, double T) {
  ScaleMatrix(Q, T);
  // The copy gives P its size; GSL then overwrites the elements.
  MATRIX P = Q;
  gsl_matrix Exponent = GslView(Q), Result = GslView(P);
  gsl_linalg_exponential_ss(&Exponent, &Result, GSL_PREC_DOUBLE);
  return P;
}

gsl_matrix GslView(MATRIX& M) {
  // Nothing is copied, so the view holds only while M lives and its Data is not reallocated.
  return gsl_matrix_view_array(M.Data.data(), M.NoOfRows, M.NoOfCols).matrix;
}

double LargestDifference(std::span<const double> A, std::span<const double> B) {
  if (A.size() != B.size()) return HUGE_VAL;
  double Largest = 0;
  for (size_t I = 0; I < A.size(); I++) {
    // std::max would pass over a NaN. Two equal infinities end here too, as their difference is
    // NaN.
    if (std::isnan(A[I] - B[I])) return HUGE_VAL;
    Largest = std::max(Largest, std::fabs(A[I] - B[I]));
  }
  return Largest;
}

}  // namespace cladovex
