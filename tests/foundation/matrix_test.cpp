/*
 * Checks products, inversion by LU and for positive definite matrices, least squares and
 * line-aligned storage, with GSL or small cases worked by hand as the reference. Many of the
 * routines overwrite their input, so the tests copy a matrix before they hand it to a second
 * method. Success is judged by the returned value as well as by the numbers.
 */
#include <gmock/gmock.h>
#include <gsl/gsl_linalg.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "foundation/linalg.h"
#include "foundation/lined.h"
#include "foundation/matrix.h"
#include "support/harness.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

using testing::ElementsAre;

TEST(Matrix, MultipliesRectangularMatricesAndVectors) {
  const MATRIX A = MatrixOf({{1, 2, 3}, {4, 5, 6}});
  // The nines must be overwritten; a product that added to what C held would give 67 in place of
  // 58.
  MATRIX C = MatrixOf({{9, 9}, {9, 9}});
  MatrixMult(A, MatrixOf({{7, 8}, {9, 10}, {11, 12}}), C);
  EXPECT_THAT(C.Data, ElementsAre(58, 64, 139, 154));
  EXPECT_THAT(TransposeOf(A).Data, ElementsAre(1, 4, 2, 5, 3, 6));

  std::vector<double> Out(2);
  MatrixByVectMult(A, std::vector{1.0, 10.0, 100.0}, Out);
  EXPECT_THAT(Out, ElementsAre(321, 654));
  // The full product is (41, 52, 63). The last argument skips the first column, so two places in
  // Out are enough.
  VectByMatrixMult(std::vector{1.0, 10.0}, A, Out, 1);
  EXPECT_THAT(Out, ElementsAre(52, 63));
}

TEST(Matrix, RefusesAResultOfTheWrongShape) {
  MATRIX Wide(2, 3), Tall(3, 2), Square(2, 2);
  EXPECT_EQ(ErrorOf([&] { MatrixMult(Square, Square, Tall); }),
            "1. Matrix is not of the correct order to multiple\n");
  EXPECT_EQ(ErrorOf([&] { MatrixMult(Square, Square, Wide); }),
            "2. Matrix is not of the correct order to multiple\n");
  EXPECT_EQ(ErrorOf([&] { Transpose(Wide, Square); }),
            "Cannot Transpose matrix, as the destinastion matrix is of the order\n");
}

TEST(Matrix, PrintsRowByRow) {
  const std::string Zeros(29, '0');
  EXPECT_EQ(OutputOf([] {
              PrintMatrix(MatrixOf({{0.5}, {-2}}), "m", StdOut());
            }),
            "Matrix: m\n2\t1\n0.5" + Zeros + "\t\n-2.0" + Zeros + "\t\n");
}

// The orders cover every width of strip, alone and after others.
TEST(Inversion, AgreesWithGsl) {
  for (const int N : {1, 2, 3, 4, 7, 16, 17, 31, 32, 90}) {
    MATRIX Ours = RandomMatrix(N, N, N), Theirs = Ours, Inverse(N, N);
    MATINVERTINFO Info(N);
    // NaN spreads through any sum it enters, so an inversion that read what Info.Inv held before
    // would show it.
    FillMatrix(Info.Inv, NAN);
    ASSERT_TRUE(Matrix_Invert(Ours, Info));

    std::vector<size_t> Order(N);
    gsl_permutation Permutation{Order.size(), Order.data()};
    // The GSL matrices are views of the storage of Theirs and Inverse, so LU_invert leaves its
    // result in Inverse.Data. The permutation likewise borrows Order, which must outlive it.
    gsl_matrix Factors = GslView(Theirs), Expected = GslView(Inverse);
    int Sign = 0;
    gsl_linalg_LU_decomp(&Factors, &Permutation, &Sign);
    gsl_linalg_LU_invert(&Factors, &Permutation, &Expected);
    EXPECT_LT(LargestDifference(Info.Inv.Data, Inverse.Data), 1e-10) << N;
    EXPECT_NEAR(Info.LogDet, gsl_linalg_LU_lndet(&Factors), 1e-10) << N;
  }
}

TEST(Inversion, PivotsRelativeToEachRowAndPrefersTheLaterRow) {
  MATINVERTINFO Info(3);
  MATRIX A = MatrixOf({{10, 1000, 0}, {1, 0, 1}, {2, 2, 1}});
  ASSERT_TRUE(LUDecompose(A, Info.Work, Info.Pivots));
  // Relative to the largest entry of each row, the first column is 0.01, 1 and 1, and the tie goes
  // to the later row 2. After the swap the second column leaves 1 for row 1 against 990 / 1000 =
  // 0.99, so row 1 stays. Without scaling, 10 and 990 would have won.
  EXPECT_THAT(Info.Pivots, ElementsAre(2, 1, 2));
}

TEST(Inversion, FailsOnlyForARowOfZeros) {
  MATINVERTINFO Info(2);
  MATRIX ZeroRow = MatrixOf({{1, 2}, {0, 0}});
  EXPECT_FALSE(Matrix_Invert(ZeroRow, Info));
  // -1 is also a possible logarithm, so a caller must go by the returned false.
  EXPECT_EQ(Info.LogDet, -1);
  EXPECT_THAT(Info.Inv.Data, testing::Each(0));

  MATRIX EqualRows = MatrixOf({{1, 2}, {1, 2}});
  EXPECT_TRUE(Matrix_Invert(EqualRows, Info));
  // Elimination leaves 2 - 2 = 0 as the second pivot, and 1e-20 stands in for it, so equal rows
  // still count as a success with a tiny determinant.
  EXPECT_NEAR(std::exp(Info.LogDet), 1e-20, 1e-33);
}

// The orders of the discrete models have loops unrolled for them, which must change no bit: of the
// inverse, the factors, the pivots or the scales.
TEST(Inversion, GivesTheSameBitsWhetherOrNotTheOrderIsKnownInAdvance) {
  // Comparing the bits tells 0 from -0, which == would not, and lets a NaN equal itself.
  const auto Bits = [](const std::vector<double>& Values) {
    std::vector<std::uint64_t> Bits;
    for (const double Value : Values) Bits.push_back(std::bit_cast<std::uint64_t>(Value));
    return Bits;
  };
  std::vector<MATRIX> Cases = {
      MatrixOf({{1, 2}, {1, 2}}), MatrixOf({{0, 1}, {1, 0}}),
      MatrixOf({{10, 1000, 0}, {1, 0, 1}, {2, 2, 1}}),
      MatrixOf({{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 1e-300, 1, 0}, {1e300, 0, 0, 1}})};
  for (unsigned Seed = 0; Seed < 300; Seed++) {
    MATRIX A = RandomMatrix(2 + Seed % 3, 2 + Seed % 3, Seed);
    // The powers of two run from -120 to 120 and change only the exponents. As 3 and 7 have no
    // common factor, every order meets every scale.
    for (double& Value : A.Data) Value = std::ldexp(Value, static_cast<int>(Seed % 7) * 40 - 120);
    Cases.push_back(A);
  }
  for (const MATRIX& A : Cases) {
    const int N = A.NoOfRows;
    MATRIX Unrolled = A, General = A;
    MATINVERTINFO Ours(N), Theirs(N);
    ASSERT_TRUE(InvertMatrix(Unrolled, Ours.Work, Ours.Pivots, Ours.Inv));
    ASSERT_TRUE(InvertMatrixOfAnyOrder(General, Theirs.Work, Theirs.Pivots, Theirs.Inv));
    const std::string Case = testing::PrintToString(A.Data);
    EXPECT_EQ(Bits(Ours.Inv.Data), Bits(Theirs.Inv.Data)) << Case;
    EXPECT_EQ(Bits(Unrolled.Data), Bits(General.Data)) << Case;
    EXPECT_EQ(Bits(Ours.Work), Bits(Theirs.Work)) << Case;
    EXPECT_EQ(Ours.Pivots, Theirs.Pivots) << Case;
  }
}

// A Gram matrix of Rows x Cols random values, whose columns are then scaled by Scales.
MATRIX GramOf(MATRIX X, const std::vector<double>& Scales) {
  for (int Row = 0; Row < X.NoOfRows; Row++)
    for (int Col = 0; Col < X.NoOfCols; Col++) X[Row][Col] *= Scales[Col];
  return ProductOf(TransposeOf(X), X);
}

TEST(PositiveDefinite, InvertsAsLUDoes) {
  for (const int N : {1, 2, 5, 12}) {
    // Three more rows than columns keep the columns of random values independent, which makes the
    // Gram matrix positive definite.
    MATRIX A = GramOf(RandomMatrix(N + 3, N, N), std::vector<double>(N, 1)), Copy = A;
    MATINVERTINFO Ours(N), Theirs(N);
    ASSERT_TRUE(InvertPositiveDefinite(A, Ours));
    ASSERT_TRUE(Matrix_Invert(Copy, Theirs));
    EXPECT_LT(LargestDifference(Ours.Inv.Data, Theirs.Inv.Data), 1e-9) << N;
    EXPECT_NEAR(Ours.LogDet, Theirs.LogDet, 1e-10) << N;
  }
}

// A third column that is a combination of the first two, exactly or nearly, in any units.
TEST(PositiveDefinite, RefusesACombinationOfColumnsWhateverTheirUnits) {
  for (const double Noise : {0.0, 1e-4})
    for (const std::vector<double>& Scales :
         std::vector<std::vector<double>>{{1, 1, 1}, {1e-9, 1, 1e9}, {1e12, 1e-6, 1}}) {
      MATRIX X = RandomMatrix(8, 3, 4);
      for (int Row = 0; Row < 8; Row++)
        X[Row][2] = 0.5 * X[Row][0] - 2 * X[Row][1] + Noise * (Row % 3 - 1);
      // Scaling by 1e-9 and 1e9 puts factors from 1e-18 to 1e18 on the diagonal, so no fixed
      // threshold for a pivot could tell the two noises apart.
      MATRIX A = GramOf(X, Scales);
      MATINVERTINFO Info(3);
      EXPECT_EQ(InvertPositiveDefinite(A, Info), Noise > 0) << Noise << " " << Scales[0];
    }
  MATINVERTINFO Info(2);
  MATRIX Negative = MatrixOf({{1, 0}, {0, -1e-3}}), Zero = MatrixOf({{0, 0}, {0, 1}});
  EXPECT_FALSE(InvertPositiveDefinite(Negative, Info));
  EXPECT_FALSE(InvertPositiveDefinite(Zero, Info));
}

struct FIT {
  LSFIT Outcome = LSFIT::Singular;
  std::vector<double> X;
  double RSS = 0;
};

// A and Y are taken by value, so whatever the solver does to them does not reach the caller, who
// can reuse both. X needs one place for each column before the call.
FIT LeastSquaresOf(MATRIX A, std::vector<double> Y) {
  FIT Fit{.X = std::vector<double>(A.NoOfCols)};
  FACTORWORK Work;
  Fit.Outcome = LeastSquares(A, Y, Fit.X, Fit.RSS, Work);
  return Fit;
}

TEST(LeastSquares, AgreesWithGsl) {
  MATRIX A = RandomMatrix(9, 4, 3), Factors = A;
  std::vector<double> Y = RandomMatrix(1, 9, 5).Data, Tau(4), X(4), Residual(9);
  const FIT Fit = LeastSquaresOf(A, Y);
  ASSERT_EQ(Fit.Outcome, LSFIT::Fitted);

  gsl_matrix QR = GslView(Factors);
  // The view only points into the vector, so it is taken by reference and the vector must outlive
  // it.
  const auto View = [](std::vector<double>& V) {
    return gsl_vector_view_array(V.data(), V.size());
  };
  gsl_vector_view T = View(Tau), B = View(Y), Solution = View(X), R = View(Residual);
  gsl_linalg_QR_decomp(&QR, &T.vector);
  gsl_linalg_QR_lssolve(&QR, &T.vector, &B.vector, &Solution.vector, &R.vector);
  EXPECT_LT(LargestDifference(Fit.X, X), 1e-12);
  double RSS = 0;
  for (const double Each : Residual) RSS += Each * Each;
  EXPECT_NEAR(Fit.RSS, RSS, 1e-12);
}

// The residuals (0, 1, -1, -1) are orthogonal to both columns, so X = (1, 2) and the RSS is 3
// exactly. The normal equations lose the light rows below the square of the heavy one.
TEST(LeastSquares, FitsAHeavyRowWithoutLosingTheOthers) {
  // At 1e8 the square is already 1e16, and adding the 1 of a light row to that leaves 1e16 in a
  // double.
  for (const double Weight : {1.0, 1e8, 1e20, 1e100}) {
    const FIT Fit = LeastSquaresOf(MatrixOf({{1, 0}, {Weight, Weight}, {0, 1}, {1, -1}}),
                                   {2, 3 * Weight, 1, -2});
    ASSERT_EQ(Fit.Outcome, LSFIT::Fitted) << Weight;
    EXPECT_NEAR(Fit.X[0], 1, 1e-12) << Weight;
    EXPECT_NEAR(Fit.X[1], 2, 1e-12) << Weight;
    EXPECT_NEAR(Fit.RSS, 3, 1e-12) << Weight;
  }
}

TEST(LeastSquares, TellsAColumnOrAResponseThatTheOthersMake) {
  const auto OutcomeOf = [](const MATRIX& A, std::vector<double> Y) {
    return LeastSquaresOf(A, std::move(Y)).Outcome;
  };
  MATRIX X = RandomMatrix(7, 3, 8);
  // The entries are small and the combination holds only up to rounding, so the column must be
  // judged against its own size. The change of 1e-10 below is small too, but far above that
  // rounding.
  for (int Row = 0; Row < 7; Row++) X[Row][1] = 3e-7 * (X[Row][0] - X[Row][2]);
  EXPECT_EQ(OutcomeOf(X, std::vector<double>(7, 1)), LSFIT::Singular);
  X[3][1] += 1e-10;
  EXPECT_EQ(OutcomeOf(X, std::vector<double>(7, 1)), LSFIT::Fitted);
  EXPECT_EQ(OutcomeOf(MatrixOf({{1, 0}, {2, 0}, {3, 0}}), {1, 2, 3}), LSFIT::Singular);
  // One row cannot determine two unknowns.
  EXPECT_EQ(OutcomeOf(MatrixOf({{1, 2}}), {1}), LSFIT::Singular);

  // Y = 0.1 A[0] - 7 A[2], in every row, the heavy one too.
  for (const double Weight : {1.0, 1e20}) {
    MATRIX A = RandomMatrix(6, 3, 9);
    A[2][0] = A[2][1] = Weight;
    std::vector<double> Y(6);
    for (int Row = 0; Row < 6; Row++) Y[Row] = 0.1 * A[Row][0] - 7 * A[Row][2];
    EXPECT_EQ(OutcomeOf(A, Y), LSFIT::Exact) << Weight;
    // With the heavy row Y[2] is about 1e19, yet a change of 1e-9 in a light row must still count
    // as a residual.
    Y[4] += 1e-9;
    EXPECT_EQ(OutcomeOf(A, Y), LSFIT::Fitted) << Weight;
  }
}

// The pruning's rows are read a line at a time, so each array must begin on one, whether it comes
// from the heap or from fresh pages; it starts as zeros either way, and a copy is its own.
TEST(Matrix, KeepsRowsOfOneWidthInOneBlockThatBeginsOnALine) {
  for (const int Rows : {1, 3, 1000, 100000}) {
    LINEDROWS<double> Matrices(Rows, 16);
    EXPECT_EQ(std::bit_cast<std::uintptr_t>(Matrices.Data.data()) % 64, 0U) << Rows;
    EXPECT_EQ(Matrices.Data.size(), Rows * 16U);
    EXPECT_TRUE(std::ranges::all_of(Matrices.Data, [](double Value) { return Value == 0; }));
    // The last entry of the last row is also the last of Data, so the rows follow each other
    // without padding.
    Matrices[Rows - 1][15] = 7;
    EXPECT_EQ(Matrices.Data.back(), 7);
    EXPECT_EQ(Matrices[Rows - 1].size(), 16U);

    LINED<std::int64_t> Values(Rows + 1);
    EXPECT_EQ(std::bit_cast<std::uintptr_t>(Values.data()) % 64, 0U) << Rows;
    Values[Rows] = 3;
    LINED<std::int64_t> Copy = Values;
    Copy[Rows] = 4;
    EXPECT_EQ(Values[Rows], 3);
    Values = Copy;
    EXPECT_EQ(Values[Rows], 4);
    EXPECT_EQ(Values.size(), Rows + 1U);
  }
}

}  // namespace
}  // namespace cladovex
