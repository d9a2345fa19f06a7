/*
 * Tests EigenRealGeneral by what its result must do: ExponentialError puts the values and vectors
 * back together and compares them with an exponential found without them, and another test
 * compares the values with GSL's. RateMatrix builds most of the inputs, and Decompose supplies the
 * work space. The parameterised tests cover orders from 2 to 62.
 */
#include <gmock/gmock.h>
#include <gsl/gsl_eigen.h>

#include <algorithm>
#include <cmath>

#include "foundation/eigen.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

struct EIGEN {
  EIGEN_STATUS Status;
  std::vector<double> Values;
  MATRIX Vectors;
};

// A is a copy, so callers can go on using their matrix whatever the routine does to its argument.
EIGEN Decompose(MATRIX A) {
  const int N = A.NoOfRows;
  EIGEN Eigen{{}, std::vector<double>(N), MATRIX(N, N)};
  std::vector<double> Imaginary(N), Work(N);
  std::vector<int> IWork(N);
  Eigen.Status = EigenRealGeneral(A, Eigen.Values, Imaginary, Eigen.Vectors, IWork, Work);
  return Eigen;
}

// Rate is asked for off-diagonal entries only. The diagonal is built up from zero as the negative
// sum of the others, so rates of 2 and 3 give -5 and the row sums to zero.
MATRIX RateMatrix(int N, const auto& Rate) {
  MATRIX Q(N, N);
  for (int From = 0; From < N; From++) {
    for (int To = 0; To < N; To++) {
      if (To == From) continue;
      Q[From][To] = Rate(From, To);
      Q[From][From] -= Q[From][To];
    }
  }
  return Q;
}

// How far V diag(exp(λ Time)) inverse(V) is from the exponential by scaling and squaring.
double ExponentialError(const MATRIX& Q, double Time) {
  const int N = Q.NoOfRows;
  EIGEN Eigen = Decompose(Q);
  // Matrix_Invert leaves its factors in the matrix it is given, so the vectors must be copied
  // first.
  MATRIX Scaled = Eigen.Vectors;
  MATINVERTINFO Info(N);
  // HUGE_VAL exceeds every bound used below, so a failed step fails the expectation.
  if (Eigen.Status != EIGEN_STATUS::Success || !Matrix_Invert(Eigen.Vectors, Info)) return HUGE_VAL;
  for (int Row = 0; Row < N; Row++)
    for (int K = 0; K < N; K++) Scaled[Row][K] *= std::exp(Eigen.Values[K] * Time);

  return LargestDifference(ProductOf(Scaled, Info.Inv).Data, Exponential(Q, Time).Data);
}

class EigenOfOrder : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(States, EigenOfOrder, testing::Values(2, 3, 4, 5, 8, 13, 20, 41, 62));

TEST_P(EigenOfOrder, SeparatesTheRepeatedEigenvalueOfEqualRates) {
  const int N = GetParam();
  // Equal rates repeat the eigenvalue -N * Rate N - 1 times. The time makes its exponent -1: for N
  // = 4 and Rate = 1000 that is -4000 * 0.00025.
  for (const double Rate : {0.0, 1e-16, 0.013, 1.0, 1000.0}) {
    const MATRIX Q = RateMatrix(N, [&](int, int) { return Rate; });
    EXPECT_LT(ExponentialError(Q, Rate > 0 ? 1 / (N * Rate) : 1), 1e-11) << Rate;
  }
}

TEST_P(EigenOfOrder, GivesTheExponentialOfSymmetricAndReversibleRates) {
  const int N = GetParam();
  const MATRIX Draws = RandomMatrix(N, N, N);
  const auto Symmetric = [&](int I, int J) { return 2 + Draws[I][J] + Draws[J][I]; };
  // A weight that depends on the target state alone gives detailed balance: weight(I) * rate(I, J)
  // equals weight(J) * rate(J, I).
  const auto Reversible = [&](int I, int J) { return Symmetric(I, J) * std::pow(30, Draws[J][J]); };
  EXPECT_LT(ExponentialError(RateMatrix(N, Symmetric), 0.5 / N), 1e-11);
  EXPECT_LT(ExponentialError(RateMatrix(N, Reversible), 0.1 / N), 1e-11);
}

TEST(Eigen, AgreesWithGslOnTheValuesAndOnWhetherTheyAreReal) {
  int NoOfReal = 0;
  for (unsigned Seed = 0; Seed < 300; Seed++) {
    const size_t N = 1 + Seed % 5;
    MATRIX A = RandomMatrix(N, N, Seed), Parts(N, 2);
    EIGEN Ours = Decompose(A);

    gsl_matrix Input = GslView(A);
    gsl_vector_complex Values = gsl_vector_complex_view_array(Parts.Data.data(), N).vector;
    gsl_eigen_nonsymm_workspace* Workspace = gsl_eigen_nonsymm_alloc(N);
    gsl_eigen_nonsymm(&Input, &Values, Workspace);
    gsl_eigen_nonsymm_free(Workspace);
    // GSL stores the real and imaginary part of a value side by side, so the transpose has the
    // real parts in row 0 and the imaginary ones in row 1.
    MATRIX Theirs = TransposeOf(Parts);

    const bool Real = VectByVectMult(Theirs[1], Theirs[1]) == 0;
    ASSERT_EQ(Ours.Status, Real ? EIGEN_STATUS::Success : EIGEN_STATUS::Complex) << Seed;
    if (!Real) continue;
    NoOfReal++;
    std::ranges::sort(Ours.Values);
    std::ranges::sort(Theirs[0]);
    EXPECT_LT(LargestDifference(Ours.Values, Theirs[0]), 1e-11) << Seed;
  }
  // Order 1, which is always real, accounts for 60 of the 300 seeds, so at least 41 larger
  // matrices must have been compared too.
  EXPECT_GT(NoOfReal, 100);
}

// Absorbing states and states never entered are set aside by permutations, which must be undone.
TEST(Eigen, HandlesMissingTransitions) {
  for (unsigned Seed = 0; Seed < 200; Seed++) {
    const MATRIX Draws = RandomMatrix(6, 6, Seed);
    // Rates lead only to states of the same or a higher level: with levels 0 and 1, the move from
    // 1 to 0 has rate 0.
    const auto Level = [&](int State) { return std::floor(2 * Draws[State][State]); };
    const MATRIX Q = RateMatrix(
        6, [&](int I, int J) { return Level(J) < Level(I) ? 0 : 2 + Draws[I][J] + Draws[J][I]; });
    EXPECT_LT(ExponentialError(Q, 0.2), 1e-9) << Seed;
  }
}

TEST(Eigen, HandlesRatesOfVeryDifferentSizes) {
  const MATRIX Uphill = RateMatrix(2, [](int I, int) { return I == 0 ? 1000 : 1e-21; });
  const MATRIX Pairs = RateMatrix(4, [](int I, int J) { return I / 2 == J / 2 ? 1000 : 1e-21; });
  const MATRIX Sink = RateMatrix(5, [](int, int J) { return J == 2 ? 1000 : 1e-21; });
  for (const MATRIX& Q : {Uphill, Pairs, Sink})
    EXPECT_LT(ExponentialError(Q, 1e-3), 1e-11) << Q.NoOfRows;
}

TEST(Eigen, TellsWhyThereIsNoRealDecomposition) {
  using enum EIGEN_STATUS;
  // The second and third matrices have eigenvalues of about 1 ± 1.4e-6i and 1 ± 0.7e-6i, so the
  // limit for a negligible imaginary part lies between. The entries of 1e200 are finite, but their
  // squares overflow.
  const std::pair<MATRIX, EIGEN_STATUS> CASES[] = {
      {MatrixOf({{0, 1}, {-1, 0}}), Complex},
      {MatrixOf({{1, 1}, {-2e-12, 1}}), Complex},
      {MatrixOf({{1, 1}, {-0.5e-12, 1}}), Success},
      // The usual shifts leave a cyclic permutation as it is.
      {MatrixOf({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}), Complex},
      {MatrixOf({{1, NAN}, {1, 1}}), NoConvergence},
      {MatrixOf({{1, INFINITY}, {1, 1}}), NoConvergence},
      {MatrixOf({{0, 1.7e308}, {1, 0}}), NoConvergence},
      {MatrixOf({{0, 1e200}, {1e200, 0}}), NoConvergence},
      {RateMatrix(5, [](int I, int J) { return 1e200 * (I + J); }), NoConvergence},
  };
  for (const auto& [A, Status] : CASES)
    EXPECT_EQ(Decompose(A).Status, Status) << testing::PrintToString(A.Data);
}

}  // namespace
}  // namespace cladovex
