#include "foundation/minfit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/linalg.h"

namespace cladovex {
namespace {

constexpr int MaxSweeps = 30;

// The diagonal Q and the superdiagonal E, where E[I] stands above Q[I] and E[0] is 0.
struct BIDIAGONAL {
  std::span<double> Q;
  std::vector<double> E;
};

// The Householder reflection I + u u' / H that turns a vector into (Value, 0, ..., 0).
struct REFLECTION {
  double Value;
  double H;
};

// Changes the vector's Leading element, which makes the vector u.
REFLECTION MakeReflection(double& Leading, double SumOfSquares) {
  const double Value = Leading < 0 ? std::sqrt(SumOfSquares) : -std::sqrt(SumOfSquares);
  const double H = Leading * Value - SumOfSquares;
  Leading -= Value;
  return {Value, H};
}

// Clears column I below the diagonal and returns the diagonal element.
double ReduceColumn(MATRIX& AB, int I, double Tol) {
  const int N = AB.NoOfRows;
  const auto ProductWith = [&](int Col) {
    double Sum = 0;
    for (int Row = I; Row < N; Row++) Sum += AB[Row][I] * AB[Row][Col];
    return Sum;
  };
  const double SumOfSquares = ProductWith(I);
  if (SumOfSquares < Tol) return 0;
  const REFLECTION Reflection = MakeReflection(AB[I][I], SumOfSquares);
  for (int Col = I + 1; Col < N; Col++) {
    const double Factor = ProductWith(Col) / Reflection.H;
    for (int Row = I; Row < N; Row++) AB[Row][Col] += Factor * AB[Row][I];
  }
  return Reflection.Value;
}

// Clears row I beyond the superdiagonal and returns the superdiagonal element. The row keeps u.
double ReduceRow(MATRIX& AB, int I, double Tol) {
  const std::span<double> U = AB[I].subspan(I + 1);
  const double SumOfSquares = VectByVectMult(U, U);
  if (SumOfSquares < Tol) return 0;
  const REFLECTION Reflection = MakeReflection(U[0], SumOfSquares);
  for (int Row = I + 1; Row < AB.NoOfRows; Row++) {
    const std::span<double> Values = AB[Row].subspan(I + 1);
    const double Product = VectByVectMult(Values, U);
    for (size_t K = 0; K < U.size(); K++) Values[K] += Product * (U[K] / Reflection.H);
  }
  return Reflection.Value;
}

// Replaces AB by the product of the reflections that ReduceRow left in it.
void AccumulateReflections(MATRIX& AB, std::span<const double> E) {
  const int N = AB.NoOfRows;
  for (int I = N - 1; I >= 0; I--) {
    const int Next = I + 1;
    if (Next < N && E[Next] != 0) {
      const double H = AB[I][Next] * E[Next];
      for (int Col = Next; Col < N; Col++) {
        double Product = 0;
        for (int K = Next; K < N; K++) Product += AB[I][K] * AB[K][Col];
        for (int K = Next; K < N; K++) AB[K][Col] += Product * (AB[I][K] / H);
      }
    }
    for (int K = Next; K < N; K++) AB[I][K] = AB[K][I] = 0;
    AB[I][I] = 1;
  }
}

// The rotation that turns (X, Y) into (Length, 0).
ROTATION MakeRotation(double X, double Y, double& Length) {
  const double Larger = std::max(std::fabs(X), std::fabs(Y));
  if (Larger == 0) {
    Length = 0;
    return {};
  }
  const double Ratio = std::min(std::fabs(X), std::fabs(Y)) / Larger;
  Length = Larger * std::sqrt(1 + Ratio * Ratio);
  return {X / Length, Y / Length};
}

// With Q[First - 1] negligible, E[First] can be rotated away along the rows up to Last.
void CancelSuperdiagonal(BIDIAGONAL& B, int First, int Last, double Eps) {
  ROTATION Rotation{0, 1};
  for (int I = First; I <= Last; I++) {
    const double Spill = Rotation.Sin * B.E[I];
    B.E[I] *= Rotation.Cos;
    if (std::fabs(Spill) <= Eps) return;
    Rotation = MakeRotation(B.Q[I], -Spill, B.Q[I]);
  }
}

// The first row of the unsplit block that ends at Last.
int SplitBlock(BIDIAGONAL& B, int Last, double Eps) {
  for (int First = Last; First > 0; First--) {
    if (std::fabs(B.E[First]) <= Eps) return First;
    if (std::fabs(B.Q[First - 1]) <= Eps) {
      CancelSuperdiagonal(B, First, Last, Eps);
      return First;
    }
  }
  return 0;
}

// The block's first element, shifted by an eigenvalue of its bottom 2 x 2 minor.
double ShiftedStart(const BIDIAGONAL& B, int First, int Last) {
  const double X = B.Q[First], Y = B.Q[Last - 1], Z = B.Q[Last];
  const double G = B.E[Last - 1], H = B.E[Last];
  const double F = ((Y - Z) * (Y + Z) + (G - H) * (G + H)) / (2 * H * Y);
  const double Root = std::sqrt(F * F + 1);
  return ((X - Z) * (X + Z) + H * (Y / (F <= 0 ? F - Root : F + Root) - H)) / X;
}

// One QR step: rotations from the right and from the left in turn chase a bulge down the block.
void SweepBlock(BIDIAGONAL& B, int First, int Last, MATRIX& Vectors) {
  double Lead = ShiftedStart(B, First, Last);
  double Diagonal = B.Q[First];
  ROTATION Left{1, 1};
  for (int I = First + 1; I <= Last; I++) {
    double Above = B.E[I] * Left.Cos;
    const ROTATION Right = MakeRotation(Lead, B.E[I] * Left.Sin, B.E[I - 1]);
    Right.Apply(Diagonal, Above);
    RotateColumns(Vectors, I - 1, Right);

    Left = MakeRotation(Diagonal, B.Q[I] * Right.Sin, B.Q[I - 1]);
    Lead = Above;
    Diagonal = B.Q[I] * Right.Cos;
    Left.Apply(Lead, Diagonal);
  }
  B.E[First] = 0;
  B.E[Last] = Lead;
  B.Q[Last] = Diagonal;
}

}  // namespace

void minfit(double Eps, double Tol, MATRIX& AB, std::span<double> Q) {
  const int N = AB.NoOfRows;
  BIDIAGONAL B{Q, std::vector<double>(N)};
  double Norm = 0;
  for (int I = 0; I < N; I++) {
    Q[I] = ReduceColumn(AB, I, Tol);
    if (I + 1 < N) B.E[I + 1] = ReduceRow(AB, I, Tol);
    Norm = std::max(Norm, std::fabs(Q[I]) + std::fabs(B.E[I]));
  }
  AccumulateReflections(AB, B.E);

  for (int Last = N - 1; Last >= 0; Last--) {
    // A value that is slow to converge is taken as it stands: it only steers a search.
    for (int Sweep = 0; Sweep < MaxSweeps; Sweep++) {
      const int First = SplitBlock(B, Last, Eps * Norm);
      if (First == Last) break;
      SweepBlock(B, First, Last, AB);
    }
    if (Q[Last] < 0) {
      Q[Last] = -Q[Last];
      for (int Row = 0; Row < N; Row++) AB[Row][Last] = -AB[Row][Last];
    }
  }
}

}  // namespace cladovex
