/*
 * Checks the contrast helpers against hand-worked numbers on a three-taxon star, against the walk
 * and regression models on random data, and by the branch lengths that fixed transforms leave
 * behind. The helpers for contrasts read what a run has stored on its trees and rates, so Lh()
 * comes before them. The transform test works on the lengths alone and needs no likelihood.
 */
#include "likelihood/extras/contrasttools.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <numbers>

#include "foundation/genlib.h"
#include "likelihood/extras/contrastforms.h"
#include "records/walks.h"
#include "support/analysis.h"
#include "support/matrices.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// A and B give the contrast -4 of variance 4, and merge into 3 with an extra length of 0.75. With C
// that gives -2 of variance 1, and 4.5 with 0.1875.
const SAMPLE Star = {{"(1:1,2:3,3:0.25)"}, "A 2\nB 6\nC 5\n"};

// A root of three children takes two contrasts, listed latest first. The columns after the taxa
// are contrast, value, extra length and variance; a tip has only its value, 2 for A.
TEST(ContrastListings, ShowEveryStepOfAPolytomy) {
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_ML, Star);
  Run.Lh();
  const TREE& Tree = Run.Trees.Tree[0];
  EXPECT_THAT(OutputOf([&] { PrintContrasts(Run.Trees.Contrast, Tree); }),
              StartsWith("Node Contrasts\tA,B,C,\t-2.000000\t4.500000\t0.187500\t1.000000\t\n"
                         "Node Contrasts\tA,B,C,\t-4.000000\t3.000000\t0.750000\t4.000000\t\n"
                         "Node Contrasts\tA,\t0.000000\t2.000000\t0.000000\t0.000000\t\n"));
  // The last number is the branch length plus the extra length: 0 + 0.1875 at the root, 3 + 0 at
  // tip B.
  EXPECT_EQ(OutputOf([&] {
              PrintContrast(Run.Trees.Contrast, *Tree.Root);
              PrintContrast(Run.Trees.Contrast, *Tree.Tips[1]);
            }),
            "Con\t4.500000\t-2.000000\t1.000000\t0.187500\t0.187500\t\t\n"
            "Con\t6.000000\t0.000000\t0.000000\t0.000000\t3.000000\t\t\n");
}

TEST(ContrastForms, AgreeWithAWorkedExample) {
  PREPARED Run(MODEL_CONTRAST_CORREL, ANALYSIS_ML, Star);
  Run.Lh();
  const CONTRAST& Contrast = Run.Trees.Contrast;
  const TREE& Tree = Run.Trees.Tree[0];
  // (4.5 - 3)^2 / 0.1875 = 12, the squared distance from the root's value over the extra length
  // left there.
  EXPECT_DOUBLE_EQ(CaclRegAlphaLh(Contrast, Tree, 3), 12);
  const WORDS Lines = MakeArgvChar(OutputOf([&] { TestCalcSig(Contrast, Tree); }), '\n');
  ASSERT_EQ(Lines.size(), 201);
  EXPECT_EQ(Lines[120], "2.000000\t10.500000");

  CONTRASTRATES& Rates = Run.Rates.ContrastRates;
  // Start values away from the answer, so the call itself must write the root's value 4.5 and the
  // variance (16/4 + 4/1) / 2 = 4.
  Rates.Alpha = {0};
  Rates.Sigma[0][0] = 1;
  CalcContrastMCMC(Run.Trees, Run.Rates);
  EXPECT_DOUBLE_EQ(Run.Rates.Lh, 3 * std::log(2 * std::numbers::pi));
  EXPECT_THAT(Rates.Alpha, ElementsAre(4.5));
  EXPECT_THAT(Rates.Sigma.Data, ElementsAre(4));
  // The quadratic form: 1*1*1 + 1*2*2 + 2*3*1 + 2*4*2 = 27.
  EXPECT_EQ(CaclAllSiteLhContMult(std::array{1.0, 2.0}, MatrixOf({{1, 2}, {3, 4}})), 27);
}

TEST(ContrastForms, AgreeWithLeastSquares) {
  const SAMPLE Sample = RandomSample(12, 2, "");
  PREPARED Walk(MODEL_CON_RANDWALK, ANALYSIS_ML, Sample);
  PREPARED Line(MODEL_CON_REGRESSION, ANALYSIS_ML, Sample);
  PREPARED Run(MODEL_CONTRAST_CORREL, ANALYSIS_ML, Sample);
  Line.Lh();
  Run.Lh();
  const CONTRAST& Contrast = Run.Trees.Contrast;
  const TREE& Tree = Run.Trees.Tree[0];

  Walk.Opt.TestCorrel = false;
  CONTRASTRATES& Rates = Run.Rates.ContrastRates;
  EXPECT_NEAR(CalcSiteLh(Contrast, Tree, Rates, 0) + CalcSiteLh(Contrast, Tree, Rates, 1),
              Walk.Lh(), 1e-10);
  Walk.Opt.TestCorrel = true;
  Walk.Lh();
  // 12 taxa give 11 contrasts; the walk divides by 12, so 12/11 brings its covariance to the
  // contrasts' divisor.
  EXPECT_NEAR(CalcContrastCoVar(Contrast, Tree, 0, 1), Walk.Rates.Sigma[0][1] * 12 / 11, 1e-10);

  const MATRIX X = SetRegUxMatrix(Contrast, Tree), Y = SetRegUyMatrix(Contrast, Tree);
  EXPECT_NEAR(VectByVectMult(X.Data, Y.Data) / VectByVectMult(X.Data, X.Data), Line.Rates.Beta[0],
              1e-10);
  EXPECT_NEAR(CalcRegAlpha(Contrast, Tree, Line.Rates.Beta), Line.Rates.Alpha[0], 1e-10);
}

TEST(FixedTransforms, BecomeTheLengthsThatEveryTreeStartsFrom) {
  // Kappa 2 squares the lengths, then lambda 0.5 halves inner branches while tips keep their
  // distance from the root. In the first tree the inner 2 becomes 4, then 2, and tip 2 gets 9 + 4
  // - 2 = 11.
  const SAMPLE Two = {{"((1:1,2:3):2,3:4)", "(1:2,(2:1,3:1):1)"}, Star.Data};
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_ML, Two, "kappa 2; lambda 0.5; delta");
  TransformContrastTreeFixed(Run.Opt, Run.Trees);
  // Had the transformed lengths not become the starting ones, this would bring back the lengths as
  // read.
  for (TREE& Tree : Run.Trees.Tree) ReSetBranchLength(Tree);
  EXPECT_EQ(TreeString(Run.Trees.Tree[0], 1), "((1:3.0,2:11.0):2.0,3:16.0)");
  EXPECT_EQ(TreeString(Run.Trees.Tree[1], 1), "(1:4.0,(2:1.5,3:1.5):0.5)");
}

}  // namespace
}  // namespace cladovex
