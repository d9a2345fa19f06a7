#include "likelihood/discrete/fourstates.h"

#include <cmath>

#include "likelihood/discrete/fourexplanes.h"

#ifdef CLADOVEX_FOUR_LANES
#include <immintrin.h>
#endif

namespace cladovex::fourstates {

#ifdef CLADOVEX_FOUR_LANES

// Only the functions so marked use the vector instructions. Without FMA among them, no
// multiplication and addition can be fused.
#define FOURLANES [[gnu::target("avx")]]

bool HasLanes() {
  static const bool Has = __builtin_cpu_supports("avx");
  return Has;
}

namespace {

using ROW = __m256d;

FOURLANES inline ROW RowOf(const double* M, int Row) { return _mm256_loadu_pd(M + 4 * Row); }

FOURLANES inline ROW Times(double X, ROW Row) { return _mm256_mul_pd(_mm256_set1_pd(X), Row); }

FOURLANES inline ROW Plus(ROW X, ROW Y) { return _mm256_add_pd(X, Y); }

FOURLANES inline ROW Magnitude(ROW X) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), X); }

// The lanes in which each comparison holds; false for NaN, as the scalar comparisons have it.
FOURLANES inline int AtLeast(ROW X, ROW Y) {
  return _mm256_movemask_pd(_mm256_cmp_pd(X, Y, _CMP_GE_OQ));
}
FOURLANES inline int AtMost(ROW X, ROW Y) {
  return _mm256_movemask_pd(_mm256_cmp_pd(X, Y, _CMP_LE_OQ));
}
FOURLANES inline int Below(ROW X, ROW Y) {
  return _mm256_movemask_pd(_mm256_cmp_pd(X, Y, _CMP_LT_OQ));
}
FOURLANES inline int Above(ROW X, ROW Y) {
  return _mm256_movemask_pd(_mm256_cmp_pd(X, Y, _CMP_GT_OQ));
}

constexpr int AllLanes = 0xF;

// Rows into columns, or columns into rows.
FOURLANES inline void Transpose(ROW (&M)[4]) {
  const ROW Low01 = _mm256_unpacklo_pd(M[0], M[1]), High01 = _mm256_unpackhi_pd(M[0], M[1]);
  const ROW Low23 = _mm256_unpacklo_pd(M[2], M[3]), High23 = _mm256_unpackhi_pd(M[2], M[3]);
  M[0] = _mm256_permute2f128_pd(Low01, Low23, 0x20);
  M[1] = _mm256_permute2f128_pd(High01, High23, 0x20);
  M[2] = _mm256_permute2f128_pd(Low01, Low23, 0x31);
  M[3] = _mm256_permute2f128_pd(High01, High23, 0x31);
}

FOURLANES inline void Load(const double* M, ROW (&Rows)[4]) {
  for (int Row = 0; Row < 4; Row++) Rows[Row] = RowOf(M, Row);
}

FOURLANES inline void Store(const ROW (&Rows)[4], double* M) {
  for (int Row = 0; Row < 4; Row++) _mm256_storeu_pd(M + 4 * Row, Rows[Row]);
}

// The sum of each row, as 0 + its entries in order, one row to a lane.
FOURLANES inline ROW RowSums(const ROW (&Columns)[4]) {
  return Plus(Plus(Plus(Plus(_mm256_setzero_pd(), Columns[0]), Columns[1]), Columns[2]),
              Columns[3]);
}

// The squares of the rows' distances from summing to 1, added up as 0 + the rows in order.
FOURLANES inline double SquaredDrift(ROW Sums) {
  const ROW Off = _mm256_sub_pd(_mm256_set1_pd(1), Sums);
  alignas(32) double Square[4];
  _mm256_store_pd(Square, _mm256_mul_pd(Off, Off));
  return 0 + Square[0] + Square[1] + Square[2] + Square[3];
}

}  // namespace

FOURLANES void Multiply(const double* A, const double* B, double* C) {
  const ROW B0 = RowOf(B, 0), B1 = RowOf(B, 1), B2 = RowOf(B, 2), B3 = RowOf(B, 3);
  for (int Row = 0; Row < 4; Row++) {
    const double* X = A + 4 * Row;
    ROW Sum = Plus(_mm256_setzero_pd(), Times(X[0], B0));
    Sum = Plus(Plus(Plus(Sum, Times(X[1], B1)), Times(X[2], B2)), Times(X[3], B3));
    _mm256_storeu_pd(C + 4 * Row, Sum);
  }
}

FOURLANES void AddPoissonTerms(std::span<const MATRIX> Powers, const double* Ratio, int Terms,
                               double First, double* Sum) {
  ROW Sum0 = _mm256_setzero_pd(), Sum1 = Sum0, Sum2 = Sum0, Sum3 = Sum0;
  double Chance = First;
  for (int Events = 0; Events < Terms; Events++) {
    if (Events > 0) Chance *= Ratio[Events];
    const double* Power = Powers[Events].Data.data();
    Sum0 = Plus(Sum0, Times(Chance, RowOf(Power, 0)));
    Sum1 = Plus(Sum1, Times(Chance, RowOf(Power, 1)));
    Sum2 = Plus(Sum2, Times(Chance, RowOf(Power, 2)));
    Sum3 = Plus(Sum3, Times(Chance, RowOf(Power, 3)));
  }
  _mm256_storeu_pd(Sum, Sum0);
  _mm256_storeu_pd(Sum + 4, Sum1);
  _mm256_storeu_pd(Sum + 8, Sum2);
  _mm256_storeu_pd(Sum + 12, Sum3);
}

FOURLANES void Square(double* M, int Squarings, double Slack) {
  alignas(32) double Entries[16];
  ROW Rows[4];
  Load(M, Rows);
  for (int Done = 0; Done < Squarings; Done++) {
    Store(Rows, Entries);
    ROW Product[4];
    for (int Row = 0; Row < 4; Row++) {
      const double* X = Entries + 4 * Row;
      Product[Row] =
          Plus(Plus(Plus(Times(X[0], Rows[0]), Times(X[1], Rows[1])), Times(X[2], Rows[2])),
               Times(X[3], Rows[3]));
    }
    ROW Columns[4] = {Product[0], Product[1], Product[2], Product[3]};
    Transpose(Columns);
    const ROW Sums = RowSums(Columns);
    const ROW Off = Magnitude(_mm256_sub_pd(Sums, _mm256_set1_pd(1)));
    const int Drifted = Above(Off, _mm256_set1_pd(Slack));
    if (Drifted != 0) {
      alignas(32) double Sum[4];
      _mm256_store_pd(Sum, Sums);
      for (int Row = 0; Row < 4; Row++)
        if (Drifted >> Row & 1)
          Product[Row] = _mm256_div_pd(Product[Row], _mm256_set1_pd(Sum[Row]));
    }
    for (int Row = 0; Row < 4; Row++) Rows[Row] = Product[Row];
  }
  Store(Rows, M);
}

FOURLANES double RowError(const double* P, double Negative) {
  ROW Columns[4];
  Load(P, Columns);
  Transpose(Columns);
  const ROW Zero = _mm256_setzero_pd();
  for (const ROW Column : Columns)
    if (Below(Column, Zero) != 0) return Negative;
  return SquaredDrift(RowSums(Columns));
}

namespace {

// EigenRows, with exp(Val[K] T) in every lane of Decay[K].
[[gnu::always_inline]] FOURLANES inline bool EigenRowsOf(const EIGENROWS& In, const ROW (&Decay)[4],
                                                         double* P, double& Error) {
  ROW Weights[4];  // column K of V diag(Decay): the weights of row K of V^-1, one row to a lane
  Load(In.Vec, Weights);
  Transpose(Weights);
  ROW RowMagnitude = _mm256_setzero_pd();
  for (int K = 0; K < 4; K++) {
    Weights[K] = _mm256_mul_pd(Weights[K], Decay[K]);
    RowMagnitude = Plus(RowMagnitude, Times(In.InvVecRowMax[K], Magnitude(Weights[K])));
  }
  ROW Columns[4];
  for (int To = 0; To < 4; To++) {
    ROW Sum = _mm256_setzero_pd();
    for (int K = 0; K < 4; K++) Sum = Plus(Sum, Times(In.InvVec[4 * K + To], Weights[K]));
    Columns[To] = Sum;
  }
  const ROW Sums = RowSums(Columns);
  if (AtMost(Magnitude(_mm256_sub_pd(Sums, _mm256_set1_pd(1))), _mm256_set1_pd(In.RowSumSlack)) !=
      AllLanes)
    return false;

  const ROW Least = _mm256_set1_pd(In.MaxCancellation * In.Drift);
  const ROW MaxCancellation = _mm256_set1_pd(In.MaxCancellation);
  for (int To = 0; To < 4; To++) {
    if (AtLeast(Columns[To], Least) != AllLanes) return false;
    const ROW Scaled = _mm256_mul_pd(Columns[To], MaxCancellation);
    const int Clear = AtLeast(Scaled, RowMagnitude);
    if (Clear == AllLanes) continue;
    // The entries that the row's bound leaves in doubt, against the magnitude of their own terms.
    ROW Terms = _mm256_setzero_pd();
    for (int K = 0; K < 4; K++)
      Terms =
          Plus(Terms, Magnitude(_mm256_mul_pd(Weights[K], _mm256_set1_pd(In.InvVec[4 * K + To]))));
    if ((Clear | AtLeast(Scaled, Terms)) != AllLanes) return false;
  }
  Error = SquaredDrift(Sums);
  Transpose(Columns);
  Store(Columns, P);
  return true;
}

// Where the exponentials come from the lanes, they are taken here and stay in registers, so that
// their latency overlaps the work on V: a call that stored them for EigenRowsOf to load made a
// chain of four states some 8% slower. Inlined here, EigenRowsOf computes what it does where the
// processor has AVX alone: its products and sums are its own steps, and none is fused.
EXPLANES bool EigenRowsWithExpInLanes(const EIGENROWS& In, double* P, double& Error) {
  const ROW Decay = ExpInRegister(In.Val, In.T);
  const ROW Each[4] = {_mm256_permute4x64_pd(Decay, 0x00), _mm256_permute4x64_pd(Decay, 0x55),
                       _mm256_permute4x64_pd(Decay, 0xAA), _mm256_permute4x64_pd(Decay, 0xFF)};
  return EigenRowsOf(In, Each, P, Error);
}

}  // namespace

FOURLANES bool EigenRows(const EIGENROWS& In, double* P, double& Error) {
  if (ExpTakesLanes()) return EigenRowsWithExpInLanes(In, P, Error);
  ROW Decay[4];
  for (int K = 0; K < 4; K++) Decay[K] = _mm256_set1_pd(std::exp(In.Val[K] * In.T));
  return EigenRowsOf(In, Decay, P, Error);
}

#else

bool HasLanes() { return false; }

#endif

}  // namespace cladovex::fourstates
