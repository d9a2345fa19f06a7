#include "likelihood/discrete/pmatrix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "foundation/eigen.h"
#include "foundation/errors.h"
#include "foundation/linalg.h"
#include "foundation/powersoftwo.h"
#include "foundation/threaded.h"
#include "likelihood/discrete/fourstates.h"
#include "likelihood/discrete/poissonterms.h"
#include "records/model.h"

namespace cladovex {
namespace {

constexpr double NegativeEntry = 1000;  // the error of a matrix that has one

// The rows of a transition matrix sum to 1. A row whose sum is further off has every entry off by
// about as large a part of itself, as where the chances of the stationary states leak away. Rows
// within it are left alone: on a tree of height 1 at the largest rates the squarings' rounding
// stays well inside, and taking it out would only move the last bits.
constexpr double RowSumSlack = 0x1p-34;

// An entry of a transition matrix from the eigen system is trusted only when it is at least
// MaxCancellation times the drift of the eigen system, and at least 1 / MaxCancellation of the
// magnitude of its terms.
constexpr double MaxCancellation = 1e4;

double LargestRate(const MATRIX& Q) {
  double Largest = RateRange.Min;
  for (const double Rate : Q.Data) Largest = std::max(Largest, std::abs(Rate));
  return Largest;
}

// A negative or infinite rate between two states has no transition matrix.
bool HasRatesOnly(const MATRIX& Q) {
  for (int From = 0; From < Q.NoOfRows; From++)
    for (int To = 0; To < Q.NoOfCols; To++)
      if (To != From && !(Q[From][To] >= 0 && std::isfinite(Q[From][To]))) return false;
  return true;
}

// How far V V^-1 is from the identity, and V diag(Val) V^-1 from the rate matrix relative to Mu,
// each with the rounding of its own sum: infinite unless the eigen system rebuilds A, and not by a
// lucky cancellation of huge terms. Equal and zero rates, as reversible jump makes them, often
// break this without breaking the row sums of P.
//
// Size is an int, or a constant for which the loops are unrolled. The sums of a row's entries run
// side by side, each over K in order.
double Residual(const INVINFO& InvInfo, auto Size) {
  constexpr double Tolerance = 1e-10;
  constexpr double Epsilon = std::numeric_limits<double>::epsilon();
  const int N = Size;
  const double* A = InvInfo.A.Data.data();
  const double* Vec = InvInfo.Vec.Data.data();
  const double* InvVec = InvInfo.InvVec.Inv.Data.data();
  const double* Val = InvInfo.Val.data();
  double Largest = 0;
  std::array<double, MaxStates> One, Rate, Magnitude, RateMagnitude;
  for (int From = 0; From < N; From++) {
    for (int To = 0; To < N; To++) {
      One[To] = From == To ? -1 : 0;
      Rate[To] = -A[From * N + To];
      Magnitude[To] = 0;
      RateMagnitude[To] = std::abs(Rate[To]);
    }
    for (int K = 0; K < N; K++)
      for (int To = 0; To < N; To++) {
        const double Term = Vec[From * N + K] * InvVec[K * N + To];
        One[To] += Term;
        Magnitude[To] += std::abs(Term);
        Rate[To] += Term * Val[K];
        RateMagnitude[To] += std::abs(Term * Val[K]);
      }
    for (int To = 0; To < N; To++) {
      const double Rounding = Magnitude[To] * Epsilon;
      if (!(std::abs(One[To]) + Rounding <= Tolerance &&
            std::abs(Rate[To]) <= Tolerance * InvInfo.Mu))
        return std::numeric_limits<double>::infinity();
      Largest = std::max({Largest, std::abs(One[To]) + Rounding,
                          (std::abs(Rate[To]) + RateMagnitude[To] * Epsilon) / InvInfo.Mu});
    }
  }
  return Largest;
}

// V diag(Val) V^-1 is exactly M = (A + H)(I + G)^-1, where H and G are the residuals, and the
// product is exp(M T)(I + G). An entry of M - A is at most about 3 Mu Residual, and exp(A S) is a
// transition matrix, so any entry of the product, however small, may be off by up to this. A rate
// far below the rounding of the largest leaves no trace in the eigen system, and the chances of
// the changes that need it are lost with it.
double EigenDrift(const INVINFO& InvInfo, double T, int N) {
  return N * InvInfo.Residual * (1 + 3 * InvInfo.Mu * T);
}

// P = V diag(exp(Val T)) V^-1. Size is an int, or a constant for which the loops are unrolled.
// False when an entry is negative, or so small that the error of the eigen system, or the rounding
// of the terms that make it up, may have changed it by more than a small part of itself. That
// happens wherever a change is unlikely: on short branches, for slow rates, and for states far
// apart.
bool ExpByEigenSystem(const INVINFO& InvInfo, double T, std::span<double> P, auto Size) {
  const int N = Size;
  std::array<double, MaxStates> Decay;
  for (int K = 0; K < N; K++) Decay[K] = std::exp(InvInfo.Val[K] * T);

  const double Drift = EigenDrift(InvInfo, T, N);

  const std::vector<double>& Vec = InvInfo.Vec.Data;
  const std::vector<double>& InvVec = InvInfo.InvVec.Inv.Data;
  std::array<double, MaxStates> Row, Weight;
  for (int From = 0; From < N; From++) {
    std::fill_n(Row.begin(), N, 0.0);
    double RowMagnitude = 0;  // at least the terms' magnitude in any entry of the row
    for (int K = 0; K < N; K++) {
      Weight[K] = Vec[From * N + K] * Decay[K];
      RowMagnitude += std::abs(Weight[K]) * InvInfo.InvVecRowMax[K];
      for (int To = 0; To < N; To++) Row[To] += Weight[K] * InvVec[K * N + To];
    }
    // The eigenvalue 0 of the rates is 0 only to within the rounding of the rows of A, and on a
    // long branch its exp(Val T) takes the whole row with it. The bound of Drift allows for that
    // only to a part in MaxCancellation.
    double RowSum = 0;
    for (int To = 0; To < N; To++) RowSum += Row[To];
    if (!(std::abs(RowSum - 1) <= RowSumSlack)) return false;
    // Only an entry that the row's bound leaves in doubt has its own magnitude added up.
    for (int To = 0; To < N; To++) {
      if (!(Row[To] >= MaxCancellation * Drift)) return false;
      if (Row[To] * MaxCancellation >= RowMagnitude) continue;
      double Magnitude = 0;
      for (int K = 0; K < N; K++) Magnitude += std::abs(Weight[K] * InvVec[K * N + To]);
      if (!(Row[To] * MaxCancellation >= Magnitude)) return false;
    }
    std::copy_n(Row.begin(), N, &P[From * N]);
  }
  return true;
}

// The rounding of the row sums of a matrix that is squared doubles with every squaring, and its
// entries drift with them: after the 2^40 pieces of a long branch they are a part in ten thousand
// too large or too small. A row that has drifted past RowSumSlack is divided by its sum, so that no
// number of squarings takes the entries further.
void KeepRowSumsAtOne(double* M, int N) {
  for (int Row = 0; Row < N; Row++) {
    double Sum = 0;
    for (int Col = 0; Col < N; Col++) Sum += M[Row * N + Col];
    if (std::abs(Sum - 1) > RowSumSlack)
      for (int Col = 0; Col < N; Col++) M[Row * N + Col] /= Sum;
  }
}

// The branch is halved until it expects at most half an event, that piece's matrix is a Poisson
// mixture of the powers, and squaring restores the length. No term is negative, so nothing cancels.
// Size is an int, or a constant for which the loops are unrolled; with the constant 4, Lanes takes
// the products into vector lanes.
void ExpBySquaring(INVINFO& InvInfo, double T, std::span<double> P, auto Size, bool Lanes = false) {
  // Mu T may pass the largest double where its halves do not. An infinite length is as long as
  // the largest finite one: the chain has long settled on its stationary chances.
  T = std::min(T, std::numeric_limits<double>::max());
  int MuExponent = 0, TExponent = 0, Exponent = 0;
  const double Fraction = SplitPowerOfTwo(
      SplitPowerOfTwo(InvInfo.Mu, MuExponent) * SplitPowerOfTwo(T, TExponent), Exponent);
  Exponent += MuExponent + TExponent;
  const int Squarings = T > 0 ? std::max(0, Exponent + 1) : 0;
  const double Expected = TimesPowerOfTwo(Fraction, Exponent - Squarings);

  // Expected is below 1/2, so that the count of the terms needs no products. The ratios
  // Expected / K serve the Poisson chances. All of them are divided, whether the sum needs them or
  // not: the divisions are independent, and a loop of a fixed length ends on no branch that the
  // processor cannot foresee.
  const int N = Size;
  const int MostTerms = INVINFO::NoOfPowers(Size);
  const int Terms = INVINFO::LongestRoute(N) + 1 + poissonterms::ExtraTerms(Expected);
  std::array<double, INVINFO::NoOfPowers(MaxStates)> Ratio;  // Ratio[K] is Expected / K
  for (int K = 1; K < MostTerms; K++) Ratio[K] = Expected / K;

  const int Entries = N * N;
  // A sum of a size known in advance is kept apart from every power, so that it vectorises.
  const auto AddTerms = [&](auto& Sum) {
    double Chance = std::exp(-Expected);
    for (int Events = 0; Events < Terms; Events++) {
      if (Events > 0) Chance *= Ratio[Events];
      const std::vector<double>& Power = InvInfo.EventPowers[Events].Data;
      for (int Entry = 0; Entry < Entries; Entry++) Sum[Entry] += Chance * Power[Entry];
    }
  };
  if constexpr (std::is_same_v<decltype(Size), int>) {
    std::fill_n(P.begin(), Entries, 0.0);
    AddTerms(P);
  } else if (Lanes) {
    if constexpr (fourstates::Built)
      fourstates::AddPoissonTerms(InvInfo.EventPowers, Ratio.data(), Terms, std::exp(-Expected),
                                  P.data());
  } else {
    std::array<double, Size * Size> Sum{};
    AddTerms(Sum);
    std::ranges::copy(Sum, P.begin());
  }
  if (Squarings == 0) return;

  if constexpr (std::is_same_v<decltype(Size), int>) {
    auto& [Result, Product] = InvInfo.ThreadMat[GetThreadNo()];
    std::copy_n(P.begin(), Entries, Result.Data.begin());
    for (int Done = 0; Done < Squarings; Done++) {
      MatrixMult(Result, Result, Product);
      KeepRowSumsAtOne(Product.Data.data(), N);
      std::swap(Result, Product);
    }
    std::copy_n(Result.Data.begin(), Entries, P.begin());
  } else if (Lanes) {
    if constexpr (fourstates::Built) fourstates::Square(P.data(), Squarings, RowSumSlack);
  } else {
    // The same sums in the same order as MatrixMult, on the stack. Each starts from its first
    // product, which is what adding that to 0 gives.
    std::array<double, Size * Size> Result, Product;
    std::copy_n(P.begin(), Entries, Result.begin());
    for (int Done = 0; Done < Squarings; Done++) {
      for (int Row = 0; Row < Size; Row++) {
        const double* Left = &Result[Row * Size];
        double* Out = &Product[Row * Size];
        for (int Col = 0; Col < Size; Col++) Out[Col] = Left[0] * Result[Col];
        for (int Inner = 1; Inner < Size; Inner++)
          for (int Col = 0; Col < Size; Col++) Out[Col] += Left[Inner] * Result[Inner * Size + Col];
      }
      KeepRowSumsAtOne(Product.data(), Size);
      Result = Product;
    }
    std::ranges::copy(Result, P.begin());
  }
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

// CreatFullPMatrix for four states on a processor that has the lanes: the same steps, in them.
double FourStatesInLanes(INVINFO& InvInfo, double T, std::span<double> P) {
  constexpr std::integral_constant<int, 4> Four;
  if (!InvInfo.Defective) {
    const fourstates::EIGENROWS Eigen = {.Vec = InvInfo.Vec.Data.data(),
                                         .InvVec = InvInfo.InvVec.Inv.Data.data(),
                                         .Val = InvInfo.Val.data(),
                                         .T = T,
                                         .InvVecRowMax = InvInfo.InvVecRowMax.data(),
                                         .Drift = EigenDrift(InvInfo, T, Four),
                                         .MaxCancellation = MaxCancellation,
                                         .RowSumSlack = RowSumSlack};
    double Error = 0;
    if (fourstates::EigenRows(Eigen, P.data(), Error)) return Error;
  }
  ExpBySquaring(InvInfo, T, P, Four, true);
  return fourstates::RowError(P.data(), NegativeEntry);
}

}  // namespace

bool PreCalc(INVINFO& InvInfo) {
  if (!HasRatesOnly(InvInfo.A)) return false;
  SetEventPowers(InvInfo);

  // Complex eigenvalues, or an eigen system the iterations do not find, leave a transition matrix
  // like any other: squaring computes it without eigenvectors.
  MATINVERTINFO& InvVec = InvInfo.InvVec;
  InvInfo.TempA = InvInfo.A;
  InvInfo.Defective = EigenRealGeneral(InvInfo.TempA, InvInfo.Val, InvInfo.ValImag, InvInfo.Vec,
                                       InvVec.Pivots, InvVec.Work) != EIGEN_STATUS::Success;
  if (InvInfo.Defective) return true;

  InvInfo.TempA = InvInfo.Vec;
  if (!InvertMatrix(InvInfo.TempA, InvVec.Work, InvVec.Pivots, InvVec.Inv)) {
    PrintMatrix(InvVec.Inv, "inv vec", StdOut());
    throw Fatal("%s::%d Inver Err\n", "pmatrix", __LINE__);
  }
  InvInfo.Residual =
      WithOrder(InvInfo.A.NoOfRows, [&](auto Size) { return Residual(InvInfo, Size); });
  InvInfo.Defective = !std::isfinite(InvInfo.Residual);
  for (int K = 0; K < InvInfo.A.NoOfRows; K++) {
    double& Largest = InvInfo.InvVecRowMax[K] = 0;
    for (const double Entry : InvVec.Inv[K]) Largest = std::max(Largest, std::abs(Entry));
  }
  return true;
}

// Seen as events at the one rate Mu, most of which change nothing, the process has the transition
// matrix I + Q / Mu per event (Jensen 1953).
void SetEventPowers(INVINFO& InvInfo) {
  InvInfo.Mu = LargestRate(InvInfo.A);
  std::vector<MATRIX>& Powers = InvInfo.EventPowers;
  SetIdentityMatrix(Powers[0]);
  for (size_t Entry = 0; Entry < Powers[0].Data.size(); Entry++)
    Powers[1].Data[Entry] = Powers[0].Data[Entry] + InvInfo.A.Data[Entry] / InvInfo.Mu;
  const bool Lanes = InvInfo.A.NoOfRows == 4 && fourstates::HasLanes();
  for (size_t Events = 2; Events < Powers.size(); Events++)
    if (!Lanes) {
      MatrixMult(Powers[Events - 1], Powers[1], Powers[Events]);
    } else if constexpr (fourstates::Built) {
      fourstates::Multiply(Powers[Events - 1].Data.data(), Powers[1].Data.data(),
                           Powers[Events].Data.data());
    }
}

// Four states, the models of two traits, have their products in vector lanes where the processor
// allows.
double CreatFullPMatrix(INVINFO& InvInfo, double T, std::span<double> P) {
  if constexpr (fourstates::Built)
    if (InvInfo.A.NoOfRows == 4 && fourstates::HasLanes()) return FourStatesInLanes(InvInfo, T, P);
  return CreatFullPMatrixInScalars(InvInfo, T, P);
}

double CreatFullPMatrixInScalars(INVINFO& InvInfo, double T, std::span<double> P) {
  const int N = InvInfo.A.NoOfRows;
  const auto Exponentiate = [&](auto Size) {
    if (InvInfo.Defective || !ExpByEigenSystem(InvInfo, T, P, Size))
      ExpBySquaring(InvInfo, T, P, Size);
  };
  WithOrder(N, Exponentiate);
  return PMatrixError(P, N);
}

bool SetStdPMatrix(INVINFO& InvInfo, double T, std::span<double> P) {
  constexpr double MaxError = 0.001;
  // The models without a floor for short branches take a negative length as it is.
  return T >= 0 && CreatFullPMatrix(InvInfo, T, P) <= MaxError;
}

// The evaluations check the matching where they make the matrices, which read every length
// anyway.
void MatchEqualLengths(TREE& Tree, HASHINDEX& First) {
  std::vector<int>& Source = Tree.SameLengthAs;
  const int N = Tree.NoNodes();
  if (std::ssize(Source) == N && !Tree.LengthsMoved) return;

  std::vector<std::uint64_t>& Lengths = Tree.MatchedLengths;
  Lengths.resize(N);
  for (int ID = 0; ID < N; ID++) Lengths[ID] = LengthBits(Tree.Lengths[ID]);
  Tree.LengthsMoved = false;
  Source.resize(N);
  Source[0] = 0;
  // Each length's first branch, with the bits of the length as their hash. Sorting the branches by
  // length instead took 6 ms of a chain's start on a tree of 50,000 taxa.
  First.Reset(N);
  for (int ID = 1; ID < N; ID++) {
    const auto Equal = [&](int Other) { return Lengths[Other] == Lengths[ID]; };
    const int Earlier = First.FindOrAdd(Lengths[ID], ID, Equal);
    Source[ID] = Earlier == HASHINDEX::None ? ID : Earlier;
  }
  Tree.Copies.clear();
  std::vector<int>& Row = Tree.OwnRow;
  Row.resize(N);
  int Rows = 0;
  for (int ID = 0; ID < N; ID++)
    if (Source[ID] == ID)
      Row[ID] = Rows++;
    else
      Tree.Copies.push_back(ID);
  for (const int ID : Tree.Copies) Row[ID] = Rows++;
  Tree.MatrixOf.resize(N);
  for (int ID = 0; ID < N; ID++) Tree.MatrixOf[ID] = Row[Source[ID]];
}

bool SetAnalyticalPMatrix(int N, double Rate, double T, std::span<double> P) {
  const double Decay = std::exp(-T * (N * Rate));
  const double Share = 1.0 / N;
  // (1 - Decay) / N, without the cancellation of 1 - Decay on a short branch.
  std::ranges::fill(P, -std::expm1(-T * (N * Rate)) * Share);
  for (int State = 0; State < N; State++) P[State * N + State] = Share + Decay * ((N - 1.0) / N);
  return Decay <= 1;
}

}  // namespace cladovex
