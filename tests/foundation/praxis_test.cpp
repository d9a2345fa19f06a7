/*
 * Checks minfit against GSL's Jacobi decomposition, and runs praxis on small objectives whose
 * behaviour is known. The praxis tests go through Minimise, which always starts from the same
 * random seed, sets up a PRAXSTATE for the caller's vector, runs the search and hands back the
 * state. A test then reads the point found in its own X, and the value, counts and axes in the
 * state.
 */
#include <gmock/gmock.h>
#include <gsl/gsl_linalg.h>

#include <algorithm>
#include <cmath>

#include "foundation/minfit.h"
#include "foundation/praxis.h"
#include "support/harness.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

double Square(double X) { return X * X; }

// Rosenbrock (1960): the minimum is 0, with every variable at 1.
double Valley(std::span<double> X) {
  double Sum = 0;
  for (size_t I = 1; I < X.size(); I++)
    Sum += 100 * Square(X[I] - Square(X[I - 1])) + Square(1 - X[I - 1]);
  return Sum;
}

PRAXSTATE Minimise(const OBJECTIVE& Objective, std::vector<double>& X, int MaxFun = 5000,
                   int PrintLevel = 0) {
  RANDSTATES RS = CreateSeededRandStates(7);
  PRAXSTATE State = IntiPraxis(Objective, X, RS, PrintLevel, false, 4, MaxFun);
  const double Result = praxis(State);
  // The returned value must be the one in the state. An objective that gives NaN must pass here
  // too, which plain equality would not allow.
  EXPECT_THAT(Result, testing::NanSensitiveDoubleEq(State.fx));
  return State;
}

TEST(Minfit, FindsTheSingularValuesAndVectors) {
  MATRIX Singular = RandomMatrix(6, 6, 1);
  // Two columns of zeros leave a rank of at most 4, so at least two of the six singular values are
  // 0.
  for (int Row = 0; Row < 6; Row++) Singular[Row][0] = Singular[Row][3] = 0;
  for (MATRIX A : {MatrixOf({{-3}}), RandomMatrix(2, 2, 2), RandomMatrix(12, 12, 3), Singular}) {
    const int N = A.NoOfRows;
    // minfit works in place: Vectors goes in as a copy of A and comes out as the right singular
    // vectors, while A is kept for the checks below.
    MATRIX Vectors = A, Squares(N, N);
    std::vector<double> Ours(N), Theirs(N);
    minfit(1e-15, 1e-32, Vectors, Ours);

    // The images of the right singular vectors are orthogonal, and as long as the values.
    const MATRIX Images = ProductOf(A, Vectors);
    // If A V = U S, then the transpose of A V times A V is S squared, a diagonal matrix. This
    // holds whatever sign each vector has, so the vectors need not be compared with GSL's
    // directly.
    for (int I = 0; I < N; I++) Squares[I][I] = Square(Ours[I]);
    EXPECT_LT(LargestDifference(ProductOf(TransposeOf(Images), Images).Data, Squares.Data), 1e-12);

    // GSL writes its factors over the matrices it is given, so the checks that need A and Vectors
    // have to come first.
    gsl_matrix Input = GslView(A), Unused = GslView(Vectors);
    gsl_vector Values = gsl_vector_view_array(Theirs.data(), N).vector;
    gsl_linalg_SV_decomp_jacobi(&Input, &Unused, &Values);
    // Sorting both lists makes the comparison independent of the order in which either method
    // delivers its values.
    std::ranges::sort(Ours);
    std::ranges::sort(Theirs);
    EXPECT_LT(LargestDifference(Ours, Theirs), 1e-12) << N;
  }
}

TEST(Praxis, FollowsACurvedValleyInFewEvaluations) {
  for (std::vector<double> X : {std::vector{-1.2, 1.0}, std::vector(6, 0.0)}) {
    const PRAXSTATE State = Minimise(Valley, X);
    EXPECT_THAT(X, Each(DoubleNear(1, 1e-4)));
    // Exact equality: fx must belong to the very point left in X, not to a neighbouring one.
    EXPECT_EQ(State.fx, Valley(X));
    // The budget grows with the number of variables: under 500 evaluations for two, under 1500 for
    // six.
    EXPECT_LT(State.nf, 250 * State.NoOfVars());
  }
}

TEST(Praxis, LearnsThePrincipalAxesOfAQuadratic) {
  const auto Bowl = [](std::span<double> X) {
    return 50 * Square(X[0] + X[1] - 3) + 0.5 * Square(X[0] - X[1] - 1);
  };
  std::vector<double> X{1.7, 1.1};
  const PRAXSTATE State = Minimise(Bowl, X, 1);
  EXPECT_THAT(X, ElementsAre(DoubleNear(2, 1e-6), DoubleNear(1, 1e-6)));
  // A step t along (1, 1) / sqrt(2) changes X[0] + X[1] by sqrt(2) t, so the first term grows as
  // 50 * 2 = 100 times t squared; along the other axis it is 0.5 * 2 = 1. These are the factors
  // expected in d.
  EXPECT_THAT(State.d, ElementsAre(DoubleNear(100, 0.1), DoubleNear(1, 1e-3)));
  EXPECT_NEAR(State.v[0][0], State.v[0][1], 1e-3);
}

TEST(Praxis, TakesAnyNumberOfVariables) {
  const auto Chain = [](std::span<double> X) {
    double Sum = 0;
    // Each variable is tied to the one at half its index, X[0] to itself. All terms vanish where
    // every variable is 2.
    for (size_t I = 0; I < X.size(); I++) Sum += Square(X[I] - 2) + 0.1 * Square(X[I] - X[I / 2]);
    return Sum;
  };
  // With no variables the matcher below holds for the empty vector, so N = 0 only tests that the
  // run ends.
  for (const int N : {0, 1, 110}) {
    std::vector<double> X(N, 1.5);
    Minimise(Chain, X, N == 1 ? 250 : 5000);
    // The run stops at steps of about 1e-4 of the length of X.
    EXPECT_THAT(X, Each(DoubleNear(2, 5e-3))) << N;
  }
}

TEST(Praxis, StopsAtTheFirstEndOfACycleBeyondTheLimit) {
  // With one variable a cycle is one line search, as long as the curve is not searched too.
  std::vector<double> X{0};
  EXPECT_EQ(Minimise([](std::span<double> P) { return Square(P[0] - 9); }, X, 1).nl, 2);
}

TEST(Praxis, KeepsAClampedStartButNoClampedTrialPoint) {
  const auto Clamping = [](std::span<double> P) {
    P[0] = std::max(P[0], 0.5);
    return P[0];
  };
  std::vector<double> X{-40};
  Minimise(Clamping, X, 1);
  // A result above -2 shows that the search set out from 0.5, where the objective had moved the
  // start, and not from -40. A result below 0.5 shows that a trial point is kept as it was tried,
  // though the objective raised its own argument.
  EXPECT_GT(X[0], -2);
  EXPECT_LT(X[0], 0.5);
}

TEST(Praxis, EndsWhenTheObjectiveIsFlatOrNotANumber) {
  for (const double Value : {0.0, 999999.0, HUGE_VAL, std::nan("")}) {
    // At -1e9 the start, 0, already gets Value. At 0.5 the search begins in the valley and meets
    // Value on its way to the minimum at 1.
    for (const double Beyond : {-1e9, 0.5}) {
      std::vector<double> X(3);
      const auto Broken = [&](std::span<double> P) { return P[0] < Beyond ? Valley(P) : Value; };
      EXPECT_LT(Minimise(Broken, X).nl, 5020) << Value;
    }
  }
}

TEST(Praxis, TracesAsMuchAsItIsAsked) {
  const auto Trace = [](int PrintLevel) {
    std::vector<double> X{0, 0};
    return OutputOf([&] { Minimise(Valley, X, 1, PrintLevel); });
  };
  EXPECT_EQ(Trace(0), "");
  // At (0, 0) Valley is 100 * 0 + 1 = 1, the value that opens the trace.
  EXPECT_THAT(Trace(1), testing::StartsWith("\n... chi square reduced to ...     1.0000000000e+00\n"
                                            "... after 1 function calls ...\n"
                                            "... including 0 linear searches ...\n"
                                            "... current values of x ...\n"
                                            "    0.0000000000e+00     0.0000000000e+00 \n"
                                            "\n... maximum number of function calls reached ...\n"
                                            "\n... Final solution is ...\n"));
  EXPECT_THAT(Trace(2), testing::AllOf(HasSubstr("New Direction"), Not(HasSubstr("Eigenvalues"))));
  EXPECT_THAT(Trace(3), HasSubstr("\n... Eigenvectors of A ...\n"));
}

}  // namespace
}  // namespace cladovex
