#include <gmock/gmock.h>
#include <gsl/gsl_linalg.h>

#include <cmath>

#include "foundation/linalg.h"
#include "foundation/matrix.h"
#include "support/harness.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

using testing::ElementsAre;

TEST(Matrix, MultipliesRectangularMatricesAndVectors) {
  const MATRIX A = MatrixOf({{1, 2, 3}, {4, 5, 6}});
  MATRIX C = MatrixOf({{9, 9}, {9, 9}});
  MatrixMult(A, MatrixOf({{7, 8}, {9, 10}, {11, 12}}), C);
  EXPECT_THAT(C.Data, ElementsAre(58, 64, 139, 154));
  EXPECT_THAT(TransposeOf(A).Data, ElementsAre(1, 4, 2, 5, 3, 6));

  std::vector<double> Out(2);
  MatrixByVectMult(A, std::vector{1.0, 10.0, 100.0}, Out);
  EXPECT_THAT(Out, ElementsAre(321, 654));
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
    FillMatrix(Info.Inv, NAN);
    ASSERT_TRUE(Matrix_Invert(Ours, Info));

    std::vector<size_t> Order(N);
    gsl_permutation Permutation{Order.size(), Order.data()};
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
  EXPECT_THAT(Info.Pivots, ElementsAre(2, 1, 2));
}

TEST(Inversion, FailsOnlyForARowOfZeros) {
  MATINVERTINFO Info(2);
  MATRIX ZeroRow = MatrixOf({{1, 2}, {0, 0}});
  EXPECT_FALSE(Matrix_Invert(ZeroRow, Info));
  EXPECT_EQ(Info.LogDet, -1);
  EXPECT_THAT(Info.Inv.Data, testing::Each(0));

  MATRIX EqualRows = MatrixOf({{1, 2}, {1, 2}});
  EXPECT_TRUE(Matrix_Invert(EqualRows, Info));
  EXPECT_NEAR(std::exp(Info.LogDet), 1e-20, 1e-33);
}

}  // namespace
}  // namespace cladovex
