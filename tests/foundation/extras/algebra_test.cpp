/*
 * Checks the matrix helpers against results worked by hand or reached by another route. MATRIX
 * stores its entries by rows, while DMATRIX and the Cholesky and triangle routines work by
 * columns, so tests convert between them or rely on symmetry. The value 99 marks entries that must
 * play no part.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "foundation/extras/cxlin_alg.h"
#include "foundation/extras/cxlin_dmatrix.h"
#include "foundation/extras/kronecker.h"
#include "foundation/extras/matrixtools.h"
#include "foundation/linalg.h"
#include "support/harness.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

using testing::ElementsAre;
using VALUES = std::vector<double>;

constexpr double Rounding = 1e-12;

VALUES ColumnMajor(const MATRIX& M) { return TransposeOf(M).Data; }

// A matrix times its own transpose is symmetric, and positive definite if its rows are
// independent, for which 2 * N columns leave ample room.
MATRIX PositiveDefinite(int N) {
  MATRIX A(N, N);
  MatrixSelfMult(RandomMatrix(N, 2 * N, 1), A);
  return A;
}

TEST(Kronecker, FormsTheProductOfRectangularMatrices) {
  MATRIX C(2, 4);
  KroneckerProduct(MatrixOf({{1, 10}}), MatrixOf({{1, 2}, {3, 4}}), C);
  EXPECT_THAT(C.Data, ElementsAre(1, 2, 10, 20, 3, 4, 30, 40));
}

TEST(Kronecker, EveryProductWithAVectorEqualsTheExplicitOne) {
  const int N = 3;
  for (const int M : {1, 2, 4}) {
    const MATRIX A = RandomMatrix(M, M, 1), B = RandomMatrix(N, N, 2),
                 X = RandomMatrix(M * N, 1, 3);
    MATRIX Explicit(M * N, M * N), Y(5, M * N);
    KroneckerProduct(A, B, Explicit);
    VectByKroneckerMult(X.Data, A, B, Y[0]);
    cxlin_kronecker_vectmult(Y[1], X.Data, A.Data, M, B.Data, N);
    cxlin_kronecker_vectmultOne(Y[2], X.Data, A.Data, M, B.Data, N);
    cxlin_kronecker_vectmult2(Y[3], X.Data, A.Data, M, B.Data, N);
    // This form takes both factors by columns, while the calls above pass them by rows.
    cxlin_kronecker_vectmult2Row(Y[4], X.Data, ColumnMajor(A), M, ColumnMajor(B), N);
    for (int Way = 0; Way < Y.NoOfRows; Way++)
      EXPECT_LT(LargestDifference(Y[Way], ProductOf(Explicit, X).Data), Rounding) << Way;
  }
}

TEST(MatrixTools, SolvingForUnitVectorsGivesTheInverseToTheLastBit) {
  const int N = 47;
  MATRIX A = RandomMatrix(N, N, 4), Columns(N, N);
  MATINVERTINFO Info(N);
  ASSERT_TRUE(Matrix_Invert(A, Info));
  SetIdentityMatrix(Columns);
  // Row Col starts as a unit vector and is solved in place into column Col of the inverse, so
  // Columns ends as the transpose. The solver needs A and the pivots as Matrix_Invert left them.
  for (int Col = 0; Col < N; Col++) LUSolveColumn(A, Info.Pivots, Columns[Col]);
  EXPECT_EQ(Columns.Data, ColumnMajor(Info.Inv));
}

TEST(MatrixTools, DeterminantHasItsSign) {
  const auto Determinant = [](MATRIX A) {
    MATINVERTINFO Info(A.NoOfRows);
    return MatrixDeterminant(A, Info.Work, Info.Pivots);
  };
  EXPECT_NEAR(Determinant(MatrixOf({{1, 2}, {3, 4}})), -2, Rounding);
  EXPECT_NEAR(Determinant(MatrixOf({{0, 0, 2}, {3, 0, 0}, {0, 4, 0}})), 24, Rounding);
  EXPECT_EQ(Determinant(MatrixOf({{1, 2}, {0, 0}})), 0);
}

TEST(MatrixTools, CoefficientsAreTheTermsOfTheProduct) {
  VALUES C(8);
  // The last index runs fastest: entry (I, J, K) is A[I][K] * B[K][J]. The first two, 1 * 5 and 2
  // * 7, add up to 19, the first entry of the product.
  CalcCijk(C, MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{5, 6}, {7, 8}}));
  EXPECT_THAT(C, ElementsAre(5, 14, 6, 16, 15, 28, 18, 32));
}

TEST(Cholesky, FactorsTheLowerTriangleOnly) {
  // The steps are sqrt(4) = 2, 2 / 2 = 1 and sqrt(10 - 1 * 1) = 3. LogDet is for the whole matrix,
  // 6 * 6 = 36, and cxlin_ltri_det for the factor alone.
  VALUES A{4, 2, 99, 10};
  double LogDet = 0;
  ASSERT_TRUE(cxlin_cholesky(A, 2, LogDet));
  EXPECT_THAT(A, ElementsAre(2, 1, 99, 3));
  EXPECT_NEAR(LogDet, std::log(36), Rounding);
  EXPECT_NEAR(cxlin_ltri_det(A, 2, 2), std::log(6), Rounding);
}

TEST(Cholesky, InvertsAsLUDoes) {
  const int N = 7;
  MATRIX A = PositiveDefinite(N), Inverse(N, N);
  DMATRIX D(N, N);
  cxlin_copyMATRIXtoDMATRIX(A, D);
  double LogDet = 0;
  OutputOf([&] { EXPECT_TRUE(cxlin_invcholeskyDMATRIX(D, LogDet)); });
  // The upper triangle still holds the factor, transposed, while the lower holds the inverse, so
  // this check must come before cxlin_copylowDMATRIX overwrites the upper one.
  EXPECT_NEAR(cxlin_getDMATRIX(D, 0, 3), A[3][0] / std::sqrt(A[0][0]), Rounding);
  cxlin_copylowDMATRIX(D);
  cxlin_copyDMATRIXtoMATRIX(D, Inverse);

  MATINVERTINFO Info(N);
  ASSERT_TRUE(Matrix_Invert(A, Info));
  EXPECT_LT(LargestDifference(Inverse.Data, Info.Inv.Data), Rounding);
  EXPECT_NEAR(LogDet, Info.LogDet, Rounding);
}

TEST(Cholesky, StopsAtANegativePivot) {
  // The second pivot becomes 1 - 2 * 2 = -3, which has no real root and is left at index 3.
  VALUES A{4, 4, 99, 1};
  double LogDet = 0;
  EXPECT_THAT(OutputOf([&] { EXPECT_FALSE(cxlin_invcholesky(A, 2, LogDet)); }),
              testing::MatchesRegex("--> cxlincholeskyfact\n"
                                    "Error index 3 negative diagonal -3.000000\n"
                                    "<-- cxlincholeskyfact: elapsed [0-9.]+\n"));
  EXPECT_THAT(A, ElementsAre(2, 2, 99, -3));
}

TEST(Cholesky, BlockUpdatesContinueAFactorisation) {
  const size_t N = 5, Done = 3;
  VALUES Whole = PositiveDefinite(N).Data, Blocks = Whole;
  double LogDet = 0;
  ASSERT_TRUE(cxlin_cholesky(Whole, N, LogDet));

  // Below starts at row 3 of column 0, and Corner 15 entries on, at index 18, which is row 3 of
  // column 3. Below must be updated first, since the update of Corner uses it.
  const FLAT Below = FLAT(Blocks).subspan(Done), Corner = Below.subspan(Done * N);
  cxlin_dbcholupdcol(Below, N - Done, Whole, Done, N);
  cxlin_dbcholupdmat(Corner, N - Done, Below, Done, N);
  VALUES Rest{Corner[0], Corner[1], 0, Corner[N + 1]};
  ASSERT_TRUE(cxlin_cholesky(Rest, 2, LogDet));
  EXPECT_LT(LargestDifference(Rest, VALUES{Whole[18], Whole[19], 0, Whole[24]}), Rounding);
}

TEST(FlatMatrix, MultipliesByATriangleInPlace) {
  // L = (1 0; 2 3) and M = (1 2; 3 4), each in the corner of a block of three rows.
  const VALUES L{1, 2, 99, 99, 3, 99};
  VALUES Left{1, 3, 7, 2, 4, 7}, Right = Left;
  // The entry 10 * (2 * 1 + 3 * 3) = 110 needs the old 1 of the row above, which turns into 10 in
  // the same array. The 7s lie outside the block and stay.
  cxlin_ltri_LowerByMatrix(10, L, Left, 2, 2, 3);
  EXPECT_THAT(Left, ElementsAre(10, 110, 7, 20, 160, 7));
  cxlin_ltri_MatrixByLower(10, Right, L, 2, 2, 3);
  EXPECT_THAT(Right, ElementsAre(50, 110, 7, 60, 120, 7));
}

TEST(FlatMatrix, MirrorsAndPrintsInTheRightOrder) {
  VALUES Square{1, 2, 3, 4};
  cxlin_makeSymmetric('u', Square, 2);
  EXPECT_THAT(Square, ElementsAre(1, 3, 3, 4));

  // Stored by columns, the rows are 1 3 5 and 2 4 6. Mirroring replaces the 3 by 2 and leaves the
  // third column alone; cxlin_printR then reads the same data by rows.
  DMATRIX Wide(2, 3);
  Wide.data = {1, 2, 3, 4, 5, 6};
  cxlin_copylowDMATRIX(Wide);
  EXPECT_EQ(OutputOf([&] { cxlin_printDMATRIX(Wide); }),
            "DMATRIX 2 x 3\n[0] 1.000000 2.000000 5.000000 \n[1] 2.000000 4.000000 6.000000 \n");
  EXPECT_EQ(OutputOf([&] { cxlin_printR(Wide.data, 2, 3); }),
            "MATRIX 2 x 3\n[0] 1.000000 2.000000 2.000000 \n[1] 4.000000 5.000000 6.000000 \n");
}

}  // namespace
}  // namespace cladovex
