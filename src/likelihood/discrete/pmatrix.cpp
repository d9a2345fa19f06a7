#include "likelihood/discrete/pmatrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "foundation/eigen.h"
#include "foundation/errors.h"
#include "foundation/threaded.h"

namespace cladovex {
namespace {

constexpr double NegativeEntry = 1000;  // the error of a matrix that has one

double LargestRate(const MATRIX& Q) {
  return std::abs(std::ranges::max(Q.Data, {}, [](double Rate) { return std::abs(Rate); }));
}

// Whether V V^-1 is the identity and V diag(Val) V^-1 the rate matrix, and not by a lucky
// cancellation of huge terms. Equal and zero rates, as reversible jump makes them, often break this
// without breaking the row sums of P.
bool RebuildsA(const INVINFO& InvInfo) {
  constexpr double Tolerance = 1e-10;
  const int N = InvInfo.A.NoOfRows;
  const double Scale = LargestRate(InvInfo.A);
  for (int From = 0; From < N; From++)
    for (int To = 0; To < N; To++) {
      double One = From == To ? -1 : 0, Rate = -InvInfo.A[From][To], Magnitude = 0;
      for (int K = 0; K < N; K++) {
        const double Term = InvInfo.Vec[From][K] * InvInfo.InvVec.Inv[K][To];
        One += Term;
        Magnitude += std::abs(Term);
        Rate += Term * InvInfo.Val[K];
      }
      const double Rounding = Magnitude * std::numeric_limits<double>::epsilon();
      if (!(std::abs(One) + Rounding <= Tolerance && std::abs(Rate) <= Tolerance * Scale))
        return false;
    }
  return true;
}

// P = V diag(exp(Val T)) V^-1. Size is an int, or a constant for which the loops are unrolled.
void ExpByEigenSystem(const INVINFO& InvInfo, double T, std::span<double> P, auto Size) {
  const int N = Size;
  std::array<double, MaxStates> Decay;
  for (int K = 0; K < N; K++) Decay[K] = std::exp(InvInfo.Val[K] * T);

  const std::vector<double>& Vec = InvInfo.Vec.Data;
  const std::vector<double>& InvVec = InvInfo.InvVec.Inv.Data;
  std::array<double, MaxStates> Row;
  for (int From = 0; From < N; From++) {
    std::fill_n(Row.begin(), N, 0.0);
    for (int K = 0; K < N; K++) {
      const double Weight = Vec[From * N + K] * Decay[K];
      for (int To = 0; To < N; To++) Row[To] += Weight * InvVec[K * N + To];
    }
    std::copy_n(Row.begin(), N, &P[From * N]);
  }
}

// Scaling and squaring (Moler and Van Loan 1978). The series is that of exp((Q + Mu I) H) for a
// short step H. Its terms are all positive, so nothing cancels.
void ExpBySquaring(INVINFO& InvInfo, double T, std::span<double> P) {
  constexpr int NoOfTerms = 14;  // enough while Mu H is at most 1/2
  auto& [Step, Result, Product] = InvInfo.ThreadMat[GetThreadNo()];
  const auto AddToDiagonal = [](MATRIX& M, double Value) {
    for (int State = 0; State < M.NoOfRows; State++) M[State][State] += Value;
  };

  const double Mu = LargestRate(InvInfo.A);
  int Exponent = 0;
  if (std::isfinite(Mu * T)) std::frexp(Mu * T, &Exponent);
  const int Squarings = std::max(0, Exponent + 1);
  const double H = std::ldexp(T, -Squarings);
  Step = InvInfo.A;
  AddToDiagonal(Step, Mu);

  SetIdentityMatrix(Result);
  for (int Term = NoOfTerms; Term >= 1; Term--) {
    MatrixMult(Step, Result, Product);
    std::swap(Result, Product);
    ScaleMatrix(Result, H / Term);
    AddToDiagonal(Result, 1);
  }
  ScaleMatrix(Result, std::exp(-Mu * H));
  for (int Done = 0; Done < Squarings; Done++) {
    MatrixMult(Result, Result, Product);
    std::swap(Result, Product);
  }
  std::ranges::copy(Result.Data, P.begin());
}

double PMatrixError(std::span<const double> P, int N) {
  double Error = 0;
  for (int From = 0; From < N; From++) {
    double Sum = 0;
    for (const double Chance : P.subspan(From * N, N)) {
      if (Chance < 0) return NegativeEntry;
      Sum += Chance;
    }
    Error += (1 - Sum) * (1 - Sum);
  }
  return Error;
}

}  // namespace

bool PreCalc(INVINFO& InvInfo) {
  MATINVERTINFO& InvVec = InvInfo.InvVec;
  InvInfo.TempA = InvInfo.A;
  if (EigenRealGeneral(InvInfo.TempA, InvInfo.Val, InvInfo.ValImag, InvInfo.Vec, InvVec.Pivots,
                       InvVec.Work) != EIGEN_STATUS::Success)
    return false;

  InvInfo.TempA = InvInfo.Vec;
  if (!Matrix_Invert(InvInfo.TempA, InvVec)) {
    PrintMatrix(InvVec.Inv, "inv vec", StdOut());
    throw Fatal("%s::%d Inver Err\n", "pmatrix", __LINE__);
  }
  InvInfo.Defective = !RebuildsA(InvInfo);
  return true;
}

double CreatFullPMatrix(INVINFO& InvInfo, double T, std::span<double> P) {
  const int N = InvInfo.A.NoOfRows;
  if (!InvInfo.Defective) {
    if (N == 2)
      ExpByEigenSystem(InvInfo, T, P, std::integral_constant<int, 2>());
    else if (N == 4)
      ExpByEigenSystem(InvInfo, T, P, std::integral_constant<int, 4>());
    else
      ExpByEigenSystem(InvInfo, T, P, N);
    // Its terms cancel, so on a very short branch a tiny chance can come out below 0.
    if (const double Error = PMatrixError(P, N); Error != NegativeEntry) return Error;
  }
  ExpBySquaring(InvInfo, T, P);
  return PMatrixError(P, N);
}

bool SetStdPMatrix(INVINFO& InvInfo, double T, std::span<double> P) {
  constexpr double MaxError = 0.001;
  return CreatFullPMatrix(InvInfo, T, P) <= MaxError;
}

void SetAnalyticalPMatrix(int N, double Rate, double T, std::span<double> P) {
  const double Decay = std::exp(-T * (N * Rate));
  const double Share = 1.0 / N;
  std::ranges::fill(P, Share - Decay * Share);
  for (int State = 0; State < N; State++) P[State * N + State] = Share + Decay * ((N - 1.0) / N);
}

}  // namespace cladovex
