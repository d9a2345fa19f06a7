/*
 * Checks the tools around the discrete models: sums of logarithms, closed-form transition
 * matrices, pruning in plain doubles, tip listings, simulated data and the matrix test that reads
 * typed rates. Transition probabilities are compared with a general matrix exponential, and
 * pruning with the likelihood of a whole run. Pruning and simulation along a tree use the
 * transition matrices a run has filled in, so Lh() has to come first there. Printed results are
 * captured as text, and files are written to a scratch working directory.
 */
#include "likelihood/extras/discretetools.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/format.h"
#include "foundation/genlib.h"
#include "likelihood/extras/PMatrixTest.h"
#include "likelihood/extras/SimData.h"
#include "support/analysis.h"
#include "support/fixtures.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

const SAMPLE Four = {{"((2:1,1:2):0.5,(3:0.25,4:1):1.5)"}, "A 0 2\nB 1 -\nC 02 1\nD 2 0\n"};

TEST(AddLog, AddsTermsThatNoDoubleCouldHold) {
  EXPECT_NEAR(AddLog(std::log(2), std::log(3)), std::log(5), 1e-15);
  // exp(-5000) is 0 in a double, so the sum has to be formed from the difference of the two
  // logarithms.
  EXPECT_DOUBLE_EQ(AddLog(-5000, -5000), -5000 + std::log(2));
  EXPECT_EQ(AddLog(-5000, -1), -1);
  // Two zero probabilities add up to zero; subtracting the infinities from each other would give
  // NaN.
  EXPECT_EQ(AddLog(-HUGE_VAL, -HUGE_VAL), -HUGE_VAL);
}

TEST(ClosedForms, AreTheExponentialsOfTheirRateMatrices) {
  MATRIX Two(2, 2), Three(3, 3);
  CreatIndepPMatrix(0.7, Two.Data, 2, 0.5);
  EXPECT_LT(LargestDifference(Two.Data, Exponential(MatrixOf({{-2, 2}, {0.5, -0.5}}), 0.7).Data),
            1e-13);
  // With both rates zero no state changes, and the result is exactly the identity, although the
  // usual closed form divides by the sum of the rates.
  CreatIndepPMatrix(0.7, Two.Data, 0, 0);
  EXPECT_THAT(Two.Data, ElementsAre(1, 0, 0, 1));

  CreatFullAP(0.2, 2, 3, Three.Data);
  // Each of three states leaves for the two others at rate 2, hence -4 on the diagonal.
  const MATRIX Q = MatrixOf({{-4, 2, 2}, {2, -4, 2}, {2, 2, -4}});
  EXPECT_LT(LargestDifference(Three.Data, Exponential(Q, 0.2).Data), 1e-13);
}

TEST(PruningInDoubles, GivesTheLikelihoodOfTheAnalysis) {
  PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML, Four, "pis uni; fossil Node 1 A B");
  const double Lh = Run.Lh();
  const TREE& Tree = Run.Trees.Tree[0];
  MATRIX Partial(Tree.NoNodes(), 3);
  double Sum = 0;
  for (int Site = 0; Site < 2; Site++) {
    SumLikeMultiState(Run.Opt, Run.Trees, Tree, *Tree.Root, Site, true, Partial);
    // The root has ID 0, so its partials are in row 0; weighted by the base frequencies they give
    // the likelihood of one site.
    Sum += std::log(VectByVectMult(Partial[0], Run.Rates.Pis));
  }
  EXPECT_NEAR(Sum, Lh, 1e-12);

  // With false the root is worked out from its children's rows as they stand. Rows of ones,
  // multiplied by transition rows that sum to 1, give 1 again; a full pass would give this site's
  // partial instead.
  FillMatrix(Partial, 1);
  SumLikeMultiState(Run.Opt, Run.Trees, Tree, *Tree.Root, 0, false, Partial);
  EXPECT_NEAR(Partial[0][2], 1, 1e-12);
}

TEST(TipListings, ShowTheStatesThatTheDataAllow) {
  PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML, Four);
  // Tips come in tree order, with three flags per site: B has state 1, then a gap that allows all
  // three, and C's 02 sets the first and last flag.
  EXPECT_EQ(OutputOf([&] { PrintData(Run.Opt, Run.Trees); }),
            "Symbol List: 012\nB\t010111\nA\t100001\nC\t101010\nD\t001100\n");
  EXPECT_THAT(OutputOf([&] { PrintTipData(Run.Trees, 0); }),
              EndsWith("\n4\t0.000000\t0.000000\t1.000000\t\n"));

  // Two binary traits become one of four joint states, twice the first plus the second: a gap and
  // 1 allow 1 and 3.
  PREPARED Pair(MODEL_DISC_COVARION, ANALYSIS_ML, {{"(1:1,2:1)"}, "A - 1\nB 0 0\n"});
  EXPECT_EQ(OutputOf([&] { PrintTipData(Pair.Trees, 0); }),
            "1\t0.000000\t1.000000\t0.000000\t1.000000\t\n"
            "2\t1.000000\t0.000000\t0.000000\t0.000000\t\n");
  SITE& Site = Pair.Trees.Pruning.Sites[0];
  // The states below 4 are kept and repeated 4 higher, so 1 and 3 add 5 and 7. The 4 put in here
  // is dropped, which shows that the upper half is built afresh.
  Site.TipStates[0] = {1, 3, 4};
  SetDescCVTipData(Site, *Pair.Trees.Tree[0].Tips[0]);
  EXPECT_THAT(Site.TipStates[0], ElementsAre(1, 3, 5, 7));
}

TEST(SimulatedData, DealsOutTheStatesInTurn) {
  const SCRATCH Scratch;
  // One taxon more than the 62 states of the largest set, so that the last taxon has to wrap round
  // to 0.
  const TREES Trees = LoadFixture(63, {CombTree(63, 1)});
  OutputOf([&] { BuildAllSateDS(Trees); });
  EXPECT_THAT(ReadText("RandNOS-002.txt"), testing::StartsWith("A\t0\nB\t1\nC\t0\n"));
  EXPECT_THAT(ReadText("RandNOS-062.txt"), EndsWith("T62\tZ\nT63\t0\n"));
}

TEST(SimulatedData, FollowsTheRatesAlongThePathToATip) {
  PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML, {{"(1:3,(2:0.1,3:0.2):0.3)"}, "A a\nB b\nC c\n"});
  // The off-diagonal rates row by row, set before Lh() so that its transition matrices use them.
  Run.Rates.Rates = {1, 0.2, 1, 2, 0.2, 2};
  ASSERT_NE(Run.Lh(), Impossible);
  // Taxon 3 lies 0.3 + 0.2 = 0.5 from the root, so its states follow row From of this matrix.
  const MATRIX P = Exponential(MatrixOf({{-1.2, 1, 0.2}, {1, -3, 2}, {0.2, 2, -2.2}}), 0.5);

  const TREE& Tree = Run.Trees.Tree[0];
  constexpr int From = 1;
  OUTFILE File = OpenSimOutFile("run");
  RecSimData(From, Run.Trees, Tree, *Tree.Root, Run.Rates.RS, File);
  File.Close();
  EXPECT_THAT(ReadText("run.sim.txt"), testing::MatchesRegex("A\t[abc]\nB\t[abc]\nC\t[abc]\n"));

  constexpr int Draws = 4000;
  const WORDS Lines =
      MakeArgvChar(OutputOf([&] {
                     for (int Draw = 0; Draw < Draws; Draw++)
                       RecSimData(From, Run.Trees, Tree, *Tree.Root, Run.Rates.RS, StdOut());
                   }),
                   '\n');
  // The standard deviation of a count is at most sqrt(4000 / 4), about 32, so the tolerance of 120
  // is nearly four of them.
  for (int State = 0; State < 3; State++)
    EXPECT_NEAR(std::ranges::count(Lines, Format("C\t%c", 'a' + State)), Draws * P[From][State],
                0.03 * Draws);
}

// The eight rates are typed as q12, q13, q21, q24, q31, q34, q42 and q43, and the time follows.
// The pairs that would change both traits at once stay zero. In the first set -5 is refused and
// q13 takes the next value, 2.
TEST(TypedRates, GiveTheirTransitionMatrix) {
  // The second set turns in a circle, and has complex eigenvalues.
  const std::vector<std::pair<std::string, MATRIX>> Cases = {
      {"1 -5 2 3 4 5 6 7 8 0.3",
       MatrixOf({{-3, 1, 2, 0}, {3, -7, 0, 4}, {5, 0, -11, 6}, {0, 7, 8, -15}})},
      {"2 0 0 2 2 0 0 2\n0.3\n",
       MatrixOf({{-2, 2, 0, 0}, {0, -2, 0, 2}, {2, 0, -2, 0}, {0, 0, 2, -2}})}};
  for (const auto& [Typed, Q] : Cases) {
    const MATRIX P = Exponential(Q, 0.3);
    std::string Table = Format("q43\t%f\nT:\t\tP(0,0)\tP(0,1)\tP(1,0)\tP(1,1)\n", Q[3][2]);
    for (int Row = 0; Row < 4; Row++)
      Table += Format("P(%d,%d)\t%f\t%f\t%f\t%f\n", Row / 2, Row % 2, P[Row][0], P[Row][1],
                      P[Row][2], P[Row][3]);
    std::istringstream In(Typed);
    EXPECT_THAT(OutputOf([&] { PMatrixTest(In); }), EndsWith(Table));
  }
}

// A refused value is asked for again, so input that runs out must end the questions with an error
// instead of repeating them. In the first case -1 is refused for q13 and nothing follows it.
TEST(TypedRates, AreNotAskedForForEver) {
  const auto Complaint = [](const char* Typed) {
    std::istringstream In(Typed);
    std::string Message;
    OutputOf([&] { Message = ErrorOf([&] { PMatrixTest(In); }); });
    return Message;
  };
  EXPECT_THAT(Complaint("1 -1"), HasSubstr("ended before a value for q13"));
  EXPECT_THAT(Complaint("1 2 fast"), HasSubstr("fast is not a valid number for q21"));
  EXPECT_THAT(Complaint("1 2 3 4 5 6 7 8"), HasSubstr("ended before a value for T"));
}

}  // namespace
}  // namespace cladovex
