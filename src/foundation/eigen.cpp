// Balancing (Parlett and Reinsch 1969), reduction to Hessenberg form (Martin and Wilkinson 1968),
// and the double-shift QR method with eigenvectors (Peters and Wilkinson 1970).
#include "foundation/eigen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/linalg.h"

namespace cladovex {
namespace {

constexpr double Radix = 2;  // scaling by its powers is exact
constexpr double WorthwhileScaling = 0.95;
constexpr int IterationsPerRow = 30;
constexpr int FirstExceptionalShift = 10;
constexpr int SecondExceptionalShift = 20;

// Rounding can push the discriminant of a repeated real eigenvalue this far below zero.
constexpr double LeastRealDiscriminant = -1e-12;

// The rows and columns from Low to High.
struct BLOCK {
  int Low;
  int High;
};

bool IsNegligible(double Size, double Beside) { return Beside + Size == Beside; }

double SumOfSizes(std::span<const double> Values, double Sum = 0) {
  for (const double Value : Values) Sum += std::fabs(Value);
  return Sum;
}

// The sums of the absolute off-diagonal elements in a row and in a column of a block.
double RowNorm(const MATRIX& A, BLOCK Block, int Row) {
  double Sum = 0;
  for (int Col = Block.Low; Col <= Block.High; Col++)
    if (Col != Row) Sum += std::fabs(A[Row][Col]);
  return Sum;
}

double ColumnNorm(const MATRIX& A, BLOCK Block, int Col) {
  double Sum = 0;
  for (int Row = Block.Low; Row <= Block.High; Row++)
    if (Row != Col) Sum += std::fabs(A[Row][Col]);
  return Sum;
}

// Moves the eigenvalues that can be read off the diagonal to its ends, and returns the block that
// is left. Outside that block, Origins says where each row came from.
BLOCK IsolateEigenvalues(MATRIX& A, std::span<double> Origins) {
  const auto Move = [&](int From, int To) {
    Origins[To] = From;
    SwapColumns(A, From, To);
    SwapRows(A, From, To);
  };
  BLOCK Block{0, A.NoOfRows - 1};
  for (int Row = Block.High; Row >= 0 && Block.High > 0; Row--) {
    if (RowNorm(A, Block, Row) != 0) continue;
    Move(Row, Block.High);
    Row = Block.High--;  // the search starts again
  }
  for (int Col = 0; Col <= Block.High && Block.Low < Block.High; Col++) {
    if (ColumnNorm(A, Block, Col) != 0) continue;
    Move(Col, Block.Low);
    Col = Block.Low++;
  }
  return Block;
}

// The power of the radix that, multiplying a column and dividing its row, evens out their norms.
double BalancingFactor(double Column, double Row) {
  if (!std::isnormal(Column) || !std::isnormal(Row)) return 1;
  const double Before = Column + Row;
  double Factor = 1;
  for (; Column < Row / Radix; Column *= Radix * Radix) Factor *= Radix;
  for (; Column >= Row * Radix; Column /= Radix * Radix) Factor /= Radix;
  return (Column + Row) / Factor < WorthwhileScaling * Before ? Factor : 1;
}

// Scales receives the factors of the returned block, and the origins of the rows outside it.
BLOCK balanc(MATRIX& A, std::span<double> Scales) {
  const BLOCK Block = IsolateEigenvalues(A, Scales);
  for (int I = Block.Low; I <= Block.High; I++) Scales[I] = 1;
  for (bool Changed = true; Changed;) {
    Changed = false;
    for (int I = Block.Low; I <= Block.High; I++) {
      const double Factor = BalancingFactor(ColumnNorm(A, Block, I), RowNorm(A, Block, I));
      if (Factor == 1) continue;
      Changed = true;
      Scales[I] *= Factor;
      for (int J = 0; J < A.NoOfRows; J++) {
        if (J == I) continue;
        A[I][J] /= Factor;
        A[J][I] *= Factor;
      }
    }
  }
  return Block;
}

// Turns the eigenvectors of the balanced matrix into those of the original.
void balbak(MATRIX& V, BLOCK Block, std::span<const double> Scales) {
  for (int Row = Block.Low; Row <= Block.High; Row++)
    for (double& Value : V[Row]) Value *= Scales[Row];
  for (int Row = Block.Low - 1; Row >= 0; Row--) SwapRows(V, Row, static_cast<int>(Scales[Row]));
  for (int Row = Block.High + 1; Row < V.NoOfRows; Row++)
    SwapRows(V, Row, static_cast<int>(Scales[Row]));
}

// Gaussian elimination to upper Hessenberg form. The multipliers stay below the subdiagonal.
void elmhes(MATRIX& A, BLOCK Block, std::span<int> Pivots) {
  for (int M = Block.Low + 1; M < Block.High; M++) {
    int Pivot = M;
    for (int Row = M + 1; Row <= Block.High; Row++)
      if (std::fabs(A[Row][M - 1]) > std::fabs(A[Pivot][M - 1])) Pivot = Row;
    Pivots[M] = Pivot;
    for (int Col = M - 1; Col < A.NoOfCols; Col++) std::swap(A[Pivot][Col], A[M][Col]);
    SwapColumns(A, Pivot, M);

    for (int Row = M + 1; Row <= Block.High; Row++) {
      if (A[Row][M - 1] == 0) continue;
      const double Factor = A[Row][M - 1] /= A[M][M - 1];
      for (int Col = M; Col < A.NoOfCols; Col++) A[Row][Col] -= Factor * A[M][Col];
      for (int I = 0; I <= Block.High; I++) A[I][M] += Factor * A[I][Row];
    }
  }
}

// V becomes the product of the transformations of elmhes.
void eltran(const MATRIX& A, BLOCK Block, std::span<const int> Pivots, MATRIX& V) {
  SetIdentityMatrix(V);
  for (int M = Block.High - 1; M > Block.Low; M--) {
    for (int Row = M + 1; Row <= Block.High; Row++) V[Row][M] = A[Row][M - 1];
    SwapRows(V, M, Pivots[M]);
  }
}

double HessenbergNorm(const MATRIX& H) {
  double Norm = 0;
  for (int Row = 0; Row < H.NoOfRows; Row++)
    Norm = SumOfSizes(H[Row].subspan(std::max(Row - 1, 0)), Norm);
  return Norm;
}

// The trailing block of Open that no negligible subdiagonal element splits.
BLOCK UnreducedBlock(const MATRIX& H, BLOCK Open, double Norm) {
  int L = Open.High;
  for (; L > Open.Low; L--) {
    const double Neighbours = std::fabs(H[L - 1][L - 1]) + std::fabs(H[L][L]);
    if (IsNegligible(std::fabs(H[L][L - 1]), Neighbours == 0 ? Norm : Neighbours)) break;
  }
  return {L, Open.High};
}

// A 2 x 2 matrix, as far as its eigenvalues depend on it: the diagonal Y, X and the product W of
// the other two elements.
struct CORNER {
  double X;
  double Y;
  double W;
};

CORNER CornerAt(const MATRIX& H, int Last) {
  return {H[Last][Last], H[Last - 1][Last - 1], H[Last][Last - 1] * H[Last - 1][Last]};
}

// Shifts that have nothing to do with the matrix, to break a cycle of the usual ones.
CORNER ExceptionalShifts(const MATRIX& H, int Last) {
  const double S = std::fabs(H[Last][Last - 1]) + std::fabs(H[Last - 1][Last - 2]);
  return {0.75 * S, 0.75 * S, -0.4375 * S * S};
}

// The three elements of a column, from Row down, that a reflection folds into the first. They are
// held divided by Scale, so that their squares stay in range.
struct BULGE {
  int Row;
  double P;
  double Q;
  double R;
  double Scale;
};

BULGE MakeBulge(int Row, double P, double Q, double R) {
  const double Scale = std::fabs(P) + std::fabs(Q) + std::fabs(R);
  return {Row, P / Scale, Q / Scale, R / Scale, Scale};
}

// The first column of the doubly shifted matrix, at the lowest row where two small subdiagonal
// elements in succession let a sweep start.
BULGE FirstBulge(const MATRIX& H, BLOCK Block, CORNER Shifts) {
  for (int M = Block.High - 2;; M--) {
    const double R = Shifts.X - H[M][M];
    const double S = Shifts.Y - H[M][M];
    const BULGE Bulge = MakeBulge(M, (R * S - Shifts.W) / H[M + 1][M] + H[M][M + 1],
                                  H[M + 1][M + 1] - H[M][M] - R - S, H[M + 2][M + 1]);
    if (M == Block.Low) return Bulge;
    const double Diagonal =
        std::fabs(H[M - 1][M - 1]) + std::fabs(H[M][M]) + std::fabs(H[M + 1][M + 1]);
    const double Spill = std::fabs(H[M][M - 1]) * (std::fabs(Bulge.Q) + std::fabs(Bulge.R));
    if (IsNegligible(Spill, std::fabs(Bulge.P) * Diagonal)) return Bulge;
  }
}

// Applies the Householder reflection of Bulge to both sides of H and to V, and returns the element
// that it makes of the bulge. At the foot of a block, whose last row is Last, it spans two rows.
double Reflect(MATRIX& H, MATRIX& V, const BULGE& Bulge, int Last) {
  const int K = Bulge.Row;
  const bool Three = K + 2 <= Last;
  const double S =
      std::copysign(std::sqrt(Bulge.P * Bulge.P + Bulge.Q * Bulge.Q + Bulge.R * Bulge.R), Bulge.P);
  // The reflection is I - (X, Y, Z)' (1, Q, R).
  const double P = Bulge.P + S;
  const double X = P / S, Y = Bulge.Q / S, Z = Bulge.R / S;
  const double Q = Bulge.Q / P, R = Bulge.R / P;

  for (int Col = K; Col < H.NoOfCols; Col++) {
    double Sum = H[K][Col] + Q * H[K + 1][Col];
    if (Three) {
      Sum += R * H[K + 2][Col];
      H[K + 2][Col] -= Sum * Z;
    }
    H[K + 1][Col] -= Sum * Y;
    H[K][Col] -= Sum * X;
  }
  const auto ReflectRow = [&](std::span<double> Row) {
    double Sum = X * Row[K] + Y * Row[K + 1];
    if (Three) {
      Sum += Z * Row[K + 2];
      Row[K + 2] -= Sum * R;
    }
    Row[K + 1] -= Sum * Q;
    Row[K] -= Sum;
  };
  for (int Row = 0; Row <= std::min(Last, K + 3); Row++) ReflectRow(H[Row]);
  for (int Row = 0; Row < V.NoOfRows; Row++) ReflectRow(V[Row]);
  return -S * Bulge.Scale;
}

// One double QR step (Francis 1962): raises a bulge below the subdiagonal and chases it out.
void SweepBlock(MATRIX& H, MATRIX& V, BLOCK Block, CORNER Shifts) {
  const int Last = Block.High;
  const BULGE First = FirstBulge(H, Block, Shifts);
  const int M = First.Row;
  for (int Row = M + 2; Row <= Last; Row++) {
    H[Row][Row - 2] = 0;
    if (Row > M + 2) H[Row][Row - 3] = 0;
  }

  if (M > Block.Low) H[M][M - 1] = -H[M][M - 1];
  Reflect(H, V, First, Last);
  for (int K = M + 1; K < Last; K++) {
    const BULGE Bulge =
        MakeBulge(K, H[K][K - 1], H[K + 1][K - 1], K + 2 <= Last ? H[K + 2][K - 1] : 0);
    if (Bulge.Scale != 0) H[K][K - 1] = Reflect(H, V, Bulge, Last);
  }
}

// Finds the eigenvalues of the 2 x 2 block that ends at Last, gives Shift back to its diagonal and
// rotates it to triangular form. False when they are complex.
bool SplitPair(MATRIX& H, MATRIX& V, int Last, double Shift, std::span<double> Wr,
               std::span<double> Wi) {
  const int First = Last - 1;
  const CORNER Corner = CornerAt(H, Last);
  const double P = (Corner.Y - Corner.X) / 2;
  const double Discriminant = P * P + Corner.W;
  const double Root = std::sqrt(std::fabs(Discriminant));
  const double X = H[Last][Last] += Shift;
  H[First][First] += Shift;
  if (Discriminant < LeastRealDiscriminant) {
    Wr[First] = Wr[Last] = X + P;
    Wi[First] = Root;
    Wi[Last] = -Root;
    return false;
  }

  const double Z = P + std::copysign(Root, P);
  Wr[First] = X + Z;
  Wr[Last] = Z != 0 ? X - Corner.W / Z : X;

  const double Scale = std::fabs(H[Last][First]) + std::fabs(Z);
  const double Sin = H[Last][First] / Scale, Cos = Z / Scale;
  const double Length = std::sqrt(Sin * Sin + Cos * Cos);
  const ROTATION Rotation{Cos / Length, Sin / Length};
  for (int Col = First; Col < H.NoOfCols; Col++) Rotation.Apply(H[First][Col], H[Last][Col]);
  RotateColumns(H, First, Rotation);
  RotateColumns(V, First, Rotation);
  return true;
}

// Makes the Hessenberg matrix H upper triangular, from the foot of Open upwards, and gathers the
// transformations in V. What remains below the diagonal has no meaning.
EIGEN_STATUS hqr2(MATRIX& H, MATRIX& V, BLOCK Open, double Norm, std::span<double> Wr,
                  std::span<double> Wi) {
  for (int I = 0; I < H.NoOfRows; I++) {
    Wr[I] = H[I][I];
    Wi[I] = 0;
  }
  int Budget = IterationsPerRow * H.NoOfRows;
  double Shift = 0;  // what exceptional shifts have taken from the diagonal of Open
  while (Open.High >= Open.Low) {
    const int Last = Open.High;
    BLOCK Block = UnreducedBlock(H, Open, Norm);
    for (int Iteration = 0; Block.Low < Last - 1; Iteration++) {
      if (Budget-- == 0) return EIGEN_STATUS::NoConvergence;
      CORNER Shifts = CornerAt(H, Last);
      if (Iteration == FirstExceptionalShift || Iteration == SecondExceptionalShift) {
        Shift += Shifts.X;
        for (int I = Open.Low; I <= Last; I++) H[I][I] -= Shifts.X;
        Shifts = ExceptionalShifts(H, Last);
      }
      SweepBlock(H, V, Block, Shifts);
      Block = UnreducedBlock(H, Open, Norm);
    }

    if (Block.Low == Last)
      Wr[Last] = H[Last][Last] += Shift;
    else if (!SplitPair(H, V, Last, Shift, Wr, Wi))
      return EIGEN_STATUS::Complex;
    Open.High = Block.Low - 1;
  }
  return EIGEN_STATUS::Success;
}

// What stands in for the difference of two equal eigenvalues.
double TinyDivisor(double Norm) {
  double Divisor = Norm;
  while (Norm + Divisor > Norm) Divisor *= 0.01;
  return Divisor;
}

// Replaces column Col of the triangular T by its eigenvector. The columns before it are still read.
void BackSubstitute(MATRIX& T, int Col, double Eigenvalue, double Norm) {
  T[Col][Col] = 1;
  for (int Row = Col - 1; Row >= 0; Row--) {
    double Sum = 0;
    for (int K = Row + 1; K <= Col; K++) Sum += T[Row][K] * T[K][Col];
    const double Gap = T[Row][Row] - Eigenvalue;
    T[Row][Col] = -Sum / (Gap != 0 ? Gap : TinyDivisor(Norm));

    // Rescaling keeps a run of small gaps from overflowing.
    const double Size = std::fabs(T[Row][Col]);
    if (Size > 1 && IsNegligible(1 / Size, Size))
      for (int K = Row; K <= Col; K++) T[K][Col] /= Size;
  }
}

// Turns V, which made the matrix triangular, into the eigenvectors.
void FindEigenvectors(MATRIX& T, MATRIX& V, std::span<const double> Wr, double Norm) {
  for (int Col = T.NoOfCols - 1; Col >= 0; Col--) {
    BackSubstitute(T, Col, Wr[Col], Norm);
    for (int Row = 0; Row < V.NoOfRows; Row++) {
      double Sum = 0;
      for (int K = 0; K <= Col; K++) Sum += V[Row][K] * T[K][Col];
      V[Row][Col] = Sum;
    }
  }
}

}  // namespace

EIGEN_STATUS EigenRealGeneral(MATRIX& A, std::span<double> Wr, std::span<double> Wi, MATRIX& V,
                              std::span<int> IWork, std::span<double> Work) {
  // Balancing ends only if no norm overflows on its way.
  if (!std::isfinite(Radix * Radix * SumOfSizes(A.Data))) return EIGEN_STATUS::NoConvergence;

  const BLOCK Block = balanc(A, Work);
  elmhes(A, Block, IWork);
  eltran(A, Block, IWork, V);
  const double Norm = HessenbergNorm(A);
  const EIGEN_STATUS Status = hqr2(A, V, Block, Norm, Wr, Wi);
  if (Status != EIGEN_STATUS::Success) return Status;
  if (Norm != 0) FindEigenvectors(A, V, Wr, Norm);
  balbak(V, Block, Work);

  const bool Finite = std::isfinite(SumOfSizes(V.Data, SumOfSizes(Wr.first(A.NoOfRows), Norm)));
  return Finite ? EIGEN_STATUS::Success : EIGEN_STATUS::NoConvergence;
}

}  // namespace cladovex
