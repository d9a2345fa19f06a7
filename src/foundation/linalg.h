// LU factorisation and inversion of square matrices, and the elementary steps that the other
// factorisations share. Work and Pivots have an entry per row; nothing here allocates.
#pragma once

#include <cfloat>
#include <span>
#include <type_traits>
#include <utility>

#include "foundation/matrix.h"

namespace cladovex {

// A square matrix in rows of N, where N is an int or a std::integral_constant. With the constant,
// loops over the rows and columns are unrolled and a row is found without reading its width, and
// each operation is still the one the int gives, in the same order.
template <class SIZE>
struct SQUARE {
  double* Data;
  SIZE N;

  double* operator[](int Row) const { return Data + Row * N; }
};
template <class SIZE>
SQUARE(double*, SIZE) -> SQUARE<SIZE>;

// Action(N) with the order N as a constant for the orders of the discrete models, whose matrices
// are factorised and exponentiated on every evaluation, and as an int for any other. Eight is a
// pair of binary traits under the covarion or the switching model: with it a constant, their fits
// to the fishes took 5.2 and 11.0 s instead of 6.4 and 13.5.
decltype(auto) WithOrder(int N, const auto& Action) {
  switch (N) {
    case 2:
      return Action(std::integral_constant<int, 2>());
    case 3:
      return Action(std::integral_constant<int, 3>());
    case 4:
      return Action(std::integral_constant<int, 4>());
    case 8:
      return Action(std::integral_constant<int, 8>());
    default:
      return Action(N);
  }
}

template <class SIZE>
void SwapRows(SQUARE<SIZE> M, int First, int Second) {
  if (First == Second) return;
  for (int Col = 0; Col < M.N; Col++) std::swap(M[First][Col], M[Second][Col]);
}

template <class SIZE>
void SwapColumns(SQUARE<SIZE> M, int First, int Second) {
  if (First == Second) return;
  for (int Row = 0; Row < M.N; Row++) std::swap(M[Row][First], M[Row][Second]);
}

// Crout's method with implicit partial pivoting. Replaces A by the factors of its permuted rows: U
// on and above the diagonal, L without its unit diagonal below. Pivots[J] is the row that step J
// exchanged with row J. False only for a row of zeros: a pivot that vanishes later becomes 1e-20.
[[nodiscard]] bool LUDecompose(MATRIX& A, std::span<double> Work, std::span<int> Pivots);

// Leaves A's factors in its place. False, with Inv untouched, when A has a row of zeros.
[[nodiscard]] bool InvertMatrix(MATRIX& A, std::span<double> Work, std::span<int> Pivots,
                                MATRIX& Inv);

// As InvertMatrix, to the last bit, with none of its loops unrolled for the order of A.
[[nodiscard]] bool InvertMatrixOfAnyOrder(MATRIX& A, std::span<double> Work, std::span<int> Pivots,
                                          MATRIX& Inv);

// As InvertMatrix. LogDet is ln |det A|, or -1 after a failure.
[[nodiscard]] bool InvertMatrixAndDet(MATRIX& A, std::span<double> Work, std::span<int> Pivots,
                                      MATRIX& Inv, double& LogDet);

// What the earlier rows or columns leave of one is taken as nothing when it is within this many
// rounding errors of what it started from: a routine of order N makes some N of them in each
// element. A test relative to each row's own scale, so that units and weights do not matter.
constexpr double RoundingErrors = 1000;
inline double RoundingShare(int N) { return RoundingErrors * N * DBL_EPSILON; }

// Cholesky's factorisation of the symmetric A, whose lower triangle becomes L with A = L L'. False
// when A is not positive definite, or when a pivot, the square of what the earlier rows leave of
// a row, is at most RoundingShare of the row's diagonal element. Work holds that diagonal.
[[nodiscard]] bool CholeskyDecompose(MATRIX& A, std::span<double> Work);

// Inverts the symmetric positive definite M into Info, with the log-determinant, and leaves its
// Cholesky factor in M's lower triangle. False, with Info.Inv untouched, as CholeskyDecompose.
[[nodiscard]] bool InvertPositiveDefinite(MATRIX& M, MATINVERTINFO& Info);

enum class LSFIT {
  Fitted,
  Exact,     // Y is a combination of A's columns but for rounding, and RSS is that rounding
  Singular,  // A's columns are, and X is not set
};

// The X that minimises |Y - A X|, by Householder reflections, which keep the condition of A where
// the normal equations square it. Rows are taken largest first and columns by their norm, so that
// heavily weighted rows are fitted as exactly as the others. A and Y are destroyed; RSS is the
// residual sum of squares. A column, or Y, counts as a combination of the columns before it when
// the norm of what they leave of it is at most RoundingShare of its own norm in the rows left.
[[nodiscard]] LSFIT LeastSquares(MATRIX& A, std::span<double> Y, std::span<double> X, double& RSS,
                                 FACTORWORK& Work);

// Of the residuals E that least squares on A's first Fixed columns leaves of each later column:
// Gram = E' E, in the later columns' own order, and LogDet = ln |E' E|, both from the triangular
// factor of A's reflections as in LeastSquares. Formed as sums of products of E, E' E can lose to
// rounding all but a few heavily weighted rows; R keeps them all. False when a column is, within
// the test of LeastSquares, a combination of the columns before it. A is destroyed.
[[nodiscard]] bool ResidualGram(MATRIX& A, int Fixed, MATRIX& Gram, double& LogDet,
                                FACTORWORK& Work);

// (A' A)^-1 from the same factor, R^-1 R^-T, which keeps the condition of A where inverting A' A
// squares it. False, as ResidualGram, when A's columns are dependent. A is left holding R, whose
// columns are A's in the order of Work.Order.
[[nodiscard]] bool InvertGram(MATRIX& A, MATRIX& Inv, FACTORWORK& Work);

// C' (A' A)^-1 C from the factor that InvertGram has left in A and Work: the sum of squares
// |R^-T C|^2. Formed on (A' A)^-1, its large terms can cancel.
double InverseGramForm(const MATRIX& R, const FACTORWORK& Work, std::span<const double> C);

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
