// The factorisation and the solves work on strips of neighbouring columns: a row's part of a strip
// stays in vector registers, and the strip in the cache. Every element still has its terms
// subtracted one by one in ascending order, so the width of a strip has no effect on any result.
#include "foundation/linalg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace cladovex {
namespace {

constexpr double TinyPivot = 1e-20;
constexpr int WidestStrip = 16;

// Covers the columns from Col to N - 1 with strips, narrower ones last. The width is a template
// argument of Action, so that the loops across a strip are unrolled.
template <int Width = WidestStrip>
void ForEachStrip(int Col, int N, const auto& Action) {
  for (; Col + Width <= N; Col += Width) Action.template operator()<Width>(Col);
  if constexpr (Width > 1) ForEachStrip<Width / 2>(Col, N, Action);
}

// Within the strip at Col: M[Row] -= LU[Row][K] M[K], for K from First to End - 1.
template <int Width, class SIZE>
void SubtractRows(SQUARE<SIZE> LU, SQUARE<SIZE> M, int Row, int Col, int First, int End) {
  const double* Factors = LU[Row];
  std::array<double, Width> Rest;
  for (int J = 0; J < Width; J++) Rest[J] = M[Row][Col + J];
  for (int K = First; K < End; K++) {
    const double* Source = &M[K][Col];
    // Left to itself the compiler vectorises the loop over K, which takes twice as long.
#pragma omp simd
    for (int J = 0; J < Width; J++) Rest[J] -= Factors[K] * Source[J];
  }
  for (int J = 0; J < Width; J++) M[Row][Col + J] = Rest[J];
}

// The row with the largest element in Col relative to its scale; the last of equals.
template <class SIZE>
int FindPivot(SQUARE<SIZE> A, std::span<const double> Scales, int Col) {
  int Pivot = Col;
  double Largest = 0;
  for (int Row = Col; Row < A.N; Row++) {
    const double Size = Scales[Row] * std::fabs(A[Row][Col]);
    if (Size >= Largest) {
      Largest = Size;
      Pivot = Row;
    }
  }
  return Pivot;
}

// Turns Col into a column of L, and takes its terms from the later columns before End.
template <class SIZE>
void EliminateColumn(SQUARE<SIZE> A, int Col, int End) {
  double* PivotRow = A[Col];
  if (PivotRow[Col] == 0) PivotRow[Col] = TinyPivot;
  const double Reciprocal = 1 / PivotRow[Col];
  for (int Row = Col + 1; Row < A.N; Row++) {
    double* Values = A[Row];
    const double Factor = Values[Col] *= Reciprocal;
    for (int J = Col + 1; J < End; J++) Values[J] -= Factor * PivotRow[J];
  }
}

template <class SIZE>
bool Factorise(SQUARE<SIZE> A, std::span<double> Work, std::span<int> Pivots) {
  const int N = A.N;
  for (int Row = 0; Row < N; Row++) {
    double Largest = 0;
    for (int Col = 0; Col < N; Col++) Largest = std::max(Largest, std::fabs(A[Row][Col]));
    if (Largest == 0) return false;
    Work[Row] = 1 / Largest;
  }

  ForEachStrip(0, N, [&]<int Width>(int First) {
    for (int Row = 1; Row < N; Row++)
      SubtractRows<Width>(A, A, Row, First, 0, std::min(Row, First));
    for (int Col = First; Col < First + Width; Col++) {
      Pivots[Col] = FindPivot(A, Work, Col);
      SwapRows(A, Col, Pivots[Col]);
      Work[Pivots[Col]] = Work[Col];
      EliminateColumn(A, Col, First + Width);
    }
  });
  return true;
}

// Solves L U X = I. The inverse of L is lower triangular, so a strip starts at its diagonal.
template <class SIZE>
void InvertFactors(SQUARE<SIZE> LU, SQUARE<SIZE> X) {
  const int N = LU.N;
  for (int Row = 0; Row < N; Row++)
    for (int Col = 0; Col < N; Col++) X[Row][Col] = Row == Col ? 1 : 0;
  ForEachStrip(0, N, [&]<int Width>(int Col) {
    for (int Row = Col + 1; Row < N; Row++) SubtractRows<Width>(LU, X, Row, Col, Col, Row);
    for (int Row = N - 1; Row >= 0; Row--) {
      SubtractRows<Width>(LU, X, Row, Col, Row + 1, N);
      const double Diagonal = LU[Row][Row];
      for (int J = Col; J < Col + Width; J++) X[Row][J] /= Diagonal;
    }
  });
}

// Leaves A's factors in its place. False, with Inv untouched, when A has a row of zeros.
template <class SIZE>
bool Invert(SQUARE<SIZE> A, std::span<double> Work, std::span<int> Pivots, SQUARE<SIZE> Inv) {
  if (!Factorise(A, Work, Pivots)) return false;
  InvertFactors(A, Inv);
  // P A = L U, so the exchanges of A's rows are undone on the columns of the inverse.
  for (int Col = A.N - 1; Col >= 0; Col--) SwapColumns(Inv, Col, Pivots[Col]);
  return true;
}

// Of the rows from First on, scaled so that squares of large elements cannot overflow. The largest
// element is the same in any order, and is found in four chains of rows that overlap: in one, each
// row waited on the last, and the directional fit with delta at 5,000 taxa took 99 ms against 96.
double ColumnNorm(const MATRIX& A, int Col, int First) {
  constexpr int Chains = 4;
  std::array<double, Chains> Largest{};
  int Row = First;
  for (; Row + Chains <= A.NoOfRows; Row += Chains)
    for (int Chain = 0; Chain < Chains; Chain++)
      Largest[Chain] = std::max(Largest[Chain], std::fabs(A[Row + Chain][Col]));
  for (; Row < A.NoOfRows; Row++) Largest[0] = std::max(Largest[0], std::fabs(A[Row][Col]));
  const double Scale = std::ranges::max(Largest);
  if (Scale == 0) return 0;
  double Sum = 0;
  for (int Row = First; Row < A.NoOfRows; Row++) Sum += std::pow(A[Row][Col] / Scale, 2);
  return Scale * std::sqrt(Sum);
}

// The row from Col on with the largest element in Col; the first of equals.
int LargestRow(const MATRIX& A, int Col) {
  int Pivot = Col;
  for (int Row = Col + 1; Row < A.NoOfRows; Row++)
    if (std::fabs(A[Row][Col]) > std::fabs(A[Pivot][Col])) Pivot = Row;
  return Pivot;
}

// The reflection that takes A's column Col, from row Col on, of norm Norm, onto its first element,
// applied to the later columns and to Y, if given. R's diagonal element takes the column's place.
void Reflect(MATRIX& A, std::span<double> Y, int Col, double Norm) {
  const int Rows = A.NoOfRows;
  const double Diagonal = A[Col][Col];
  const double Image = Diagonal > 0 ? -Norm : Norm;
  A[Col][Col] -= Image;
  // v'v = 2 Norm (Norm + |Diagonal|) for the reflection I - 2 v v' / v'v
  const double Weight = 1 / (Norm * (Norm + std::fabs(Diagonal)));
  const auto Apply = [&](auto&& Element) {
    double Dot = 0;
    for (int Row = Col; Row < Rows; Row++) Dot += A[Row][Col] * Element(Row);
    const double Factor = Dot * Weight;
    for (int Row = Col; Row < Rows; Row++) Element(Row) -= Factor * A[Row][Col];
  };
  for (int Other = Col + 1; Other < A.NoOfCols; Other++)
    Apply([&](int Row) -> double& { return A[Row][Other]; });
  if (!Y.empty()) Apply([&](int Row) -> double& { return Y[Row]; });
  A[Col][Col] = Image;
}

// Householder's triangular factor R of A, in A's upper triangle: rows largest first, and columns
// by their norm, but the first Fixed all before the others, with Work.Order as the columns of A
// that R's columns stand for. Y, if given, is reflected with A, and Work.OriginalY keeps its values
// in the same rows. False when a column is a combination of the columns before it: when what is
// left of it is at most RoundingShare of its norm in the rows not yet reflected. Rounding leaves in
// each row some RoundingShare of that row's own values, so a heavy row, once used, leaves no error
// of its own size behind.
bool Triangularise(MATRIX& A, int Fixed, FACTORWORK& Work, std::span<double> Y = {}) {
  const int Rows = A.NoOfRows, Cols = A.NoOfCols;
  if (Rows < Cols) return false;
  MATRIX& Original = Work.Original;
  Original = A;
  std::vector<int>& Order = Work.Order;
  Work.OriginalY.assign(Y.begin(), Y.end());
  const std::span<double> OriginalY = Work.OriginalY;
  Order.resize(Cols);
  std::iota(Order.begin(), Order.end(), 0);

  for (int Col = 0; Col < Cols; Col++) {
    const int End = Col < Fixed ? Fixed : Cols;
    int Best = Col;
    double Norm = -1;
    for (int Other = Col; Other < End; Other++)
      if (const double Left = ColumnNorm(A, Other, Col); Left > Norm) {
        Norm = Left;
        Best = Other;
      }
    for (MATRIX* M : {&A, &Original}) SwapColumns(*M, Col, Best);
    std::swap(Order[Col], Order[Best]);
    // Until the first reflection, A is its original, and the column's norm the one just taken.
    const double OriginalNorm = Col == 0 ? Norm : ColumnNorm(Original, Col, Col);
    if (!(Norm > RoundingShare(Cols) * OriginalNorm)) return false;

    const int Largest = LargestRow(A, Col);
    for (MATRIX* M : {&A, &Original}) SwapRows(*M, Col, Largest);
    for (const std::span<double> Values : {Y, OriginalY})
      if (!Values.empty()) std::swap(Values[Col], Values[Largest]);
    Reflect(A, Y, Col, Norm);
  }
  return true;
}

}  // namespace

bool LUDecompose(MATRIX& A, std::span<double> Work, std::span<int> Pivots) {
  return WithOrder(A.NoOfRows, [&](auto N) {
    return Factorise(SQUARE{A.Data.data(), N}, Work, Pivots);
  });
}

bool InvertMatrix(MATRIX& A, std::span<double> Work, std::span<int> Pivots, MATRIX& Inv) {
  return WithOrder(A.NoOfRows, [&](auto N) {
    return Invert(SQUARE{A.Data.data(), N}, Work, Pivots, SQUARE{Inv.Data.data(), N});
  });
}

bool InvertMatrixOfAnyOrder(MATRIX& A, std::span<double> Work, std::span<int> Pivots, MATRIX& Inv) {
  return Invert(SQUARE{A.Data.data(), A.NoOfRows}, Work, Pivots,
                SQUARE{Inv.Data.data(), A.NoOfRows});
}

bool InvertMatrixAndDet(MATRIX& A, std::span<double> Work, std::span<int> Pivots, MATRIX& Inv,
                        double& LogDet) {
  LogDet = -1;
  if (!InvertMatrix(A, Work, Pivots, Inv)) return false;
  LogDet = 0;
  for (int Row = 0; Row < A.NoOfRows; Row++) LogDet += std::log(std::fabs(A[Row][Row]));
  return true;
}

bool CholeskyDecompose(MATRIX& A, std::span<double> Work) {
  const int N = A.NoOfRows;
  for (int Row = 0; Row < N; Row++) Work[Row] = A[Row][Row];
  for (int Col = 0; Col < N; Col++) {
    const std::span<double> Pivot = A[Col];
    double Rest = Pivot[Col];
    for (int K = 0; K < Col; K++) Rest -= Pivot[K] * Pivot[K];
    // Rest is what the earlier rows leave of the diagonal element; so written, a NaN fails too.
    if (!(Rest > RoundingShare(N) * Work[Col])) return false;
    Pivot[Col] = std::sqrt(Rest);
    for (int Row = Col + 1; Row < N; Row++) {
      const std::span<double> Values = A[Row];
      double Sum = Values[Col];
      for (int K = 0; K < Col; K++) Sum -= Values[K] * Pivot[K];
      Values[Col] = Sum / Pivot[Col];
    }
  }
  return true;
}

bool InvertPositiveDefinite(MATRIX& M, MATINVERTINFO& Info) {
  const int N = M.NoOfRows;
  if (!CholeskyDecompose(M, Info.Work)) return false;
  Info.LogDet = 0;
  for (int Row = 0; Row < N; Row++) Info.LogDet += 2 * std::log(M[Row][Row]);

  // Column Col of the inverse solves L L' X = e_Col, forwards and then backwards.
  std::span<double> X = Info.Work;
  for (int Col = 0; Col < N; Col++) {
    for (int Row = 0; Row < N; Row++) {
      double Sum = Row == Col ? 1 : 0;
      for (int K = 0; K < Row; K++) Sum -= M[Row][K] * X[K];
      X[Row] = Sum / M[Row][Row];
    }
    for (int Row = N - 1; Row >= 0; Row--) {
      double Sum = X[Row];
      for (int K = Row + 1; K < N; K++) Sum -= M[K][Row] * X[K];
      X[Row] = Sum / M[Row][Row];
    }
    for (int Row = 0; Row < N; Row++) Info.Inv[Row][Col] = X[Row];
  }
  return true;
}

LSFIT LeastSquares(MATRIX& A, std::span<double> Y, std::span<double> X, double& RSS,
                   FACTORWORK& Work) {
  const int Rows = A.NoOfRows, Cols = A.NoOfCols;
  if (!Triangularise(A, 0, Work, Y)) return LSFIT::Singular;
  const std::span<const double> OriginalY = Work.OriginalY;
  const std::span<const int> Order = Work.Order;

  RSS = 0;
  double Before = 0;
  for (int Row = Cols; Row < Rows; Row++) {
    RSS += Y[Row] * Y[Row];
    Before += OriginalY[Row] * OriginalY[Row];
  }
  for (int Col = Cols - 1; Col >= 0; Col--) {
    double Sum = Y[Col];
    for (int Later = Col + 1; Later < Cols; Later++) Sum -= A[Col][Later] * Y[Later];
    Y[Col] = Sum / A[Col][Col];
  }
  for (int Col = 0; Col < Cols; Col++) X[Order[Col]] = Y[Col];
  const double Share = RoundingShare(Cols + 1);
  return RSS > Share * Share * Before ? LSFIT::Fitted : LSFIT::Exact;
}

bool ResidualGram(MATRIX& A, int Fixed, MATRIX& Gram, double& LogDet, FACTORWORK& Work) {
  if (!Triangularise(A, Fixed, Work)) return false;
  const std::span<const int> Order = Work.Order;
  // E' E = S' S, with S the rows and columns of R from Fixed on.
  const int Cols = A.NoOfCols;
  LogDet = 0;
  for (int Col = Fixed; Col < Cols; Col++) LogDet += 2 * std::log(std::fabs(A[Col][Col]));
  for (int J = Fixed; J < Cols; J++)
    for (int K = J; K < Cols; K++) {
      double Sum = 0;
      for (int Row = Fixed; Row <= J; Row++) Sum += A[Row][J] * A[Row][K];
      Gram[Order[J] - Fixed][Order[K] - Fixed] = Gram[Order[K] - Fixed][Order[J] - Fixed] = Sum;
    }
  return true;
}

bool InvertGram(MATRIX& A, MATRIX& Inv, FACTORWORK& Work) {
  if (!Triangularise(A, 0, Work)) return false;
  const std::span<const int> Order = Work.Order;
  // (A' A)^-1 = R^-1 R^-T; column Col of R^-1 solves R X = e_Col, and is 0 below its diagonal.
  const int Cols = A.NoOfCols;
  MATRIX RInv(Cols, Cols);
  for (int Col = 0; Col < Cols; Col++)
    for (int Row = Col; Row >= 0; Row--) {
      double Sum = Row == Col ? 1 : 0;
      for (int Later = Row + 1; Later <= Col; Later++) Sum -= A[Row][Later] * RInv[Later][Col];
      RInv[Row][Col] = Sum / A[Row][Row];
    }
  for (int J = 0; J < Cols; J++)
    for (int K = J; K < Cols; K++) {
      double Sum = 0;
      for (int Col = K; Col < Cols; Col++) Sum += RInv[J][Col] * RInv[K][Col];
      Inv[Order[J]][Order[K]] = Inv[Order[K]][Order[J]] = Sum;
    }
  return true;
}

double InverseGramForm(const MATRIX& R, const FACTORWORK& Work, std::span<const double> C) {
  // R' Z = C, with C's entries in the factor's order of columns, solved forwards.
  const int Cols = R.NoOfCols;
  std::vector<double> Z(Cols);
  double Form = 0;
  for (int Col = 0; Col < Cols; Col++) {
    double Sum = C[Work.Order[Col]];
    for (int Row = 0; Row < Col; Row++) Sum -= R[Row][Col] * Z[Row];
    Z[Col] = Sum / R[Col][Col];
    Form += Z[Col] * Z[Col];
  }
  return Form;
}

void SwapRows(MATRIX& M, int First, int Second) {
  if (First != Second) std::ranges::swap_ranges(M[First], M[Second]);
}

void SwapColumns(MATRIX& M, int First, int Second) {
  if (First == Second) return;
  for (int Row = 0; Row < M.NoOfRows; Row++) std::swap(M[Row][First], M[Row][Second]);
}

void RotateColumns(MATRIX& M, int Col, ROTATION Rotation) {
  for (int Row = 0; Row < M.NoOfRows; Row++) Rotation.Apply(M[Row][Col], M[Row][Col + 1]);
}

}  // namespace cladovex
