#include <gmock/gmock.h>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_randist.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "foundation/genlib.h"
#include "likelihood/continuous/ckappa.h"
#include "likelihood/continuous/regression.h"
#include "likelihood/contrast/contrasts.h"
#include "likelihood/likelihood.h"
#include "records/walks.h"
#include "support/analysis.h"
#include "support/matrices.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

using testing::HasSubstr;

const SAMPLE Four = {{"((1:1,2:2):0.5,(3:0.25,4:1):1.5)"}, "A 1 4\nB 2.5 3\nC -1 0.5\nD 0.2 2\n"};
const std::vector<double> First = {1, 2.5, -1, 0.2}, Second = {4, 3, 0.5, 2};

MATRIX FourV() {
  return MatrixOf({{1.5, 0.5, 0, 0}, {0.5, 2.5, 0, 0}, {0, 0, 1.75, 1.5}, {0, 0, 1.5, 2.5}});
}

// The log-density of residuals with covariance Rate V.
double NormalDensity(std::vector<double> Residuals, double Rate, MATRIX V) {
  ScaleMatrix(V, Rate);
  gsl_matrix Factor = GslView(V);
  gsl_linalg_cholesky_decomp1(&Factor);
  std::vector<double> Mean(Residuals.size()), Work = Mean;
  const auto View = [](std::vector<double>& X) {
    return gsl_vector_view_array(X.data(), X.size());
  };
  gsl_vector_view X = View(Residuals), Mu = View(Mean), Scratch = View(Work);
  double Density = 0;
  gsl_ran_multivariate_gaussian_log_pdf(&X.vector, &Mu.vector, &Factor, &Density, &Scratch.vector);
  return Density;
}

std::vector<double> Less(std::vector<double> Y, double Alpha, double Beta = 0,
                         const std::vector<double>& X = Second) {
  for (size_t I = 0; I < Y.size(); I++) Y[I] -= Alpha + Beta * X[I];
  return Y;
}

double LhOf(MODEL Model, const SAMPLE& Sample, const std::string& Commands = "") {
  const double Lh = PREPARED(Model, ANALYSIS_ML, Sample, Commands).Lh();
  EXPECT_NE(Lh, Impossible) << Commands;
  return Lh;
}

// A likelihood known from arithmetic of many digits, of a model under a line of commands.
struct KNOWNLH {
  MODEL Model;
  const char* Commands;
  double Lh;

  std::string Name() const {
    return std::string(MODELNAMES[static_cast<int>(Model)]) + ": " + Commands;
  }
};

// A fit of least squares by dense algebra on V, with GSL's Cholesky factors: what the pass over
// the tree must agree with.
struct DENSEFIT {
  double Lh = 0;
  std::vector<double> Alpha, Beta;
  MATRIX Sigma;
  REGRESSIONFIT Statistics;
  std::vector<double> Variances;  // of the regression's coefficients
};

// Solves M X = B in place of B.
void SolveDense(MATRIX M, std::vector<double>& B) {
  gsl_matrix Factor = GslView(M);
  gsl_vector_view Right = gsl_vector_view_array(B.data(), B.size());
  gsl_linalg_cholesky_decomp1(&Factor);
  gsl_linalg_cholesky_svx(&Factor, &Right.vector);
}

double LogDetDense(MATRIX M) {
  gsl_matrix Factor = GslView(M);
  gsl_linalg_cholesky_decomp1(&Factor);
  double LogDet = 0;
  for (int Row = 0; Row < M.NoOfRows; Row++) LogDet += 2 * std::log(M[Row][Row]);
  return LogDet;
}

DENSEFIT DenseFit(PREPARED& Run) {
  const OPTIONS& Opt = Run.Opt;
  TREES& Trees = Run.Trees;
  const int N = Trees.NoOfTaxa();
  SetStateDepths(Trees.Tree[Run.Rates.TreeNo], Run.Rates);
  MATRIX V(N, N), InvV = V;
  CalcPVarCoVar(Trees.Tree[Run.Rates.TreeNo], V);
  std::vector<double> Depths(N);
  for (int I = 0; I < N; I++) Depths[I] = V[I][I];
  const double LogDetV = LogDetDense(V);
  gsl_matrix Factor = GslView(V), Inverse = GslView(InvV);
  gsl_linalg_cholesky_decomp1(&Factor);
  gsl_matrix_memcpy(&Inverse, &Factor);
  gsl_linalg_cholesky_invert(&Inverse);
  const auto Form = [&](std::span<const double> A, std::span<const double> B) {
    return BilinearForm(A, InvV, B);
  };
  const std::vector<double> Ones(N, 1.0);

  // The design and the data, a vector per column.
  const bool Regression = Opt.Model == MODEL_CON_REGRESSION;
  std::vector<std::vector<double>> X, Y(Regression ? 1 : Trees.NoOfSites);
  if (!Opt.AlphaZero) X.emplace_back(N, 1.0);
  const int Slopes = Opt.Model == MODEL_CON_RANDWALK ? 0 : Regression ? Trees.NoOfSites : 1;
  X.resize(X.size() + Slopes, std::vector<double>(N));
  for (std::vector<double>& Column : Y) Column.resize(N);
  for (const auto& Taxa : Trees.Taxa) {
    const int I = Taxa->Index, First = Opt.AlphaZero ? 0 : 1;
    for (int Site = 0; Site < static_cast<int>(Y.size()); Site++)
      Y[Site][I] = Regression ? Taxa->Dependant : Taxa->ConData[Site];
    for (int Slope = 0; Slope < Slopes; Slope++)
      X[First + Slope][I] = Regression ? Taxa->ConData[Slope] : Depths[I];
  }

  const int P = X.size();
  MATRIX XVX(P, P);
  for (int A = 0; A < P; A++)
    for (int B = 0; B < P; B++) XVX[A][B] = Form(X[A], X[B]);
  DENSEFIT Fit;
  std::vector<std::vector<double>> Residuals;
  for (const std::vector<double>& Column : Y) {
    std::vector<double> Coefficients(P);
    for (int A = 0; A < P; A++) Coefficients[A] = Form(X[A], Column);
    if (P > 0) SolveDense(XVX, Coefficients);
    const bool Intercept = !Opt.AlphaZero;
    double Alpha = Intercept ? Coefficients[0] : 0;
    if (Regression && !Opt.TestCorrel) {
      // No slopes, but the weighted mean even through zero.
      Alpha = Form(Ones, Column) / Form(Ones, Ones);
      std::ranges::fill(Coefficients, 0);
    }
    Fit.Alpha.push_back(Alpha);
    Fit.Beta.insert(Fit.Beta.end(), Coefficients.begin() + Intercept, Coefficients.end());
    std::vector<double> Residual = Column;
    for (int I = 0; I < N; I++) {
      Residual[I] -= Alpha;
      for (int A = Intercept; A < P; A++) Residual[I] -= Coefficients[A] * X[A][I];
    }
    Residuals.push_back(std::move(Residual));
  }

  const int Traits = Y.size();
  Fit.Sigma = MATRIX(Traits, Traits);
  for (int J = 0; J < Traits; J++)
    for (int K = 0; K < Traits; K++)
      Fit.Sigma[J][K] = J == K || Opt.TestCorrel ? Form(Residuals[J], Residuals[K]) / N : 0;
  Fit.Lh = -0.5 * (N * Traits * std::log(2 * std::numbers::pi) + Traits * LogDetV +
                   N * LogDetDense(Fit.Sigma) + N * Traits);
  if (!Regression) return Fit;

  std::vector<double> Predicted(N, Fit.Alpha[0]), Observed = Y[0];
  for (int Slope = 0; Slope < Slopes; Slope++)
    for (int I = 0; I < N; I++) Predicted[I] += Fit.Beta[Slope] * X[P - Slopes + Slope][I];
  const auto Centre = [&](std::vector<double> Values) {
    const double Mean = Form(Ones, Values) / Form(Ones, Ones);
    for (double& Value : Values) Value -= Mean;
    return Values;
  };
  const std::vector<double> O = Centre(Observed), E = Centre(Predicted);
  Fit.Statistics.SST = Form(O, O);
  Fit.Statistics.RSquared =
      Opt.TestCorrel ? Form(E, O) * Form(E, O) / (Form(E, E) * Fit.Statistics.SST) : 0;
  Fit.Statistics.SSE = (1 - Fit.Statistics.RSquared) * Fit.Statistics.SST;
  Fit.Statistics.ErrorRatio =
      (Fit.Statistics.SST - Form(Residuals[0], Residuals[0])) / Fit.Statistics.SST;
  for (int A = 0; A < P; A++) {
    std::vector<double> Unit(P);
    Unit[A] = 1;
    SolveDense(XVX, Unit);
    Fit.Variances.push_back(Unit[A] * Fit.Sigma[0][0]);
  }
  return Fit;
}

// Within Relative of Expected, or of 1 where that is smaller.
void ExpectClose(std::span<const double> Actual, std::span<const double> Expected,
                 const std::string& What, double Relative = 1e-9) {
  ASSERT_EQ(Actual.size(), Expected.size()) << What;
  for (size_t I = 0; I < Actual.size(); I++)
    EXPECT_NEAR(Actual[I], Expected[I], Relative * std::max(1.0, std::fabs(Expected[I])))
        << What << ' ' << I;
}

TEST(LeastSquares, ThePassOverTheTreeAgreesWithDenseAlgebra) {
  // A polytomy, a tip of length 0, tips at unequal depths, and a random tree.
  const SAMPLE Fixed = {
      {"(((1:0.2,2:0,3:0.5):0.3,(4:0.4,5:0.1):0.2):0.1,(6:0.7,(7:0.3,8:0.35):0.25):0.4)"},
      "A 1 4 2\nB 2.5 3 1\nC -1 0.5 0\nD 0.2 2 5\nE 0.9 1 1\nF 3 3 -2\nG 0 1 1\nH 0.7 -1 3\n"};
  for (const SAMPLE& Sample : {Fixed, RandomSample(30, 3, "")})
    for (const MODEL Model : {MODEL_CON_RANDWALK, MODEL_CON_DIRECTIONAL, MODEL_CON_REGRESSION})
      for (const std::string Commands :
           {"", "testcorrel", "alphazero", "kappa 0.5", "delta 1.7", "lambda 0.6", "lambda 0",
            "ou 1.2", "ou 4; delta 0.7", "kappa 1.5; lambda 0.3; alphazero"}) {
        PREPARED Run(Model, ANALYSIS_ML, Sample, Commands);
        const std::string What = std::string(MODELNAMES[static_cast<int>(Model)]) + ": " + Commands;
        const double Lh = Run.Lh();
        const DENSEFIT Fit = DenseFit(Run);
        ExpectClose(std::array{Lh}, std::array{Fit.Lh}, What);
        ExpectClose(Run.Rates.Alpha, Fit.Alpha, What + " alpha");
        if (Model != MODEL_CON_RANDWALK) ExpectClose(Run.Rates.Beta, Fit.Beta, What + " beta");
        ExpectClose(Run.Rates.Sigma.Data, Fit.Sigma.Data, What + " sigma");
        if (Model != MODEL_CON_REGRESSION) continue;
        const REGRESSIONFIT Statistics = FindRSquared(Run.Opt, Run.Trees, Run.Rates);
        const REGRESSIONFIT& Known = Fit.Statistics;
        ExpectClose(
            std::array{Statistics.RSquared, Statistics.SSE, Statistics.SST, Statistics.ErrorRatio},
            std::array{Known.RSquared, Known.SSE, Known.SST, Known.ErrorRatio},
            What + " statistics");
        ExpectClose(FindRegVar(Run.Opt, Run.Trees, Run.Rates), Fit.Variances, What + " variances");
      }
}

TEST(LeastSquares, KeepsTheSlopesWhereOUMakesSomeVariancesTiny) {
  // Under OU the shallow tip A has a variance near e^-82 of the deepest's, and X' V^-1 X for the
  // intercept and slopes has a condition of 1e28; the true values are of 80-digit arithmetic
  // (exact/least_squares.py).
  const SAMPLE Uneven = {
      {"(1:0.3,((2:1.2,3:0.9):2.1,((4:0.4,5:2.2):1,(6:0.05,7:1.5,8:2.6):0.8):1.6):0.5)"},
      "A 1.2 0.3 -1.1\nB 0.4 1.7 0.2\nC -0.8 0.9 1.4\nD 2.1 -0.6 0.5\n"
      "E 0.3 0.2 -0.9\nF -1.5 1.1 0.8\nG 0.9 -1.3 2.2\nH 1.7 0.6 -0.4\n"};
  EXPECT_NEAR(LhOf(MODEL_CON_REGRESSION, Uneven, "ou 5"), -8.25035207711986, 1e-9);
  PREPARED Run(MODEL_CON_REGRESSION, ANALYSIS_ML, Uneven, "ou 10");
  EXPECT_NEAR(Run.Lh(), -11.850368156149, 1e-9);
  ExpectClose(std::array{Run.Rates.Alpha[0], Run.Rates.Beta[0], Run.Rates.Beta[1]},
              std::array{1.25662445433, -2.12246526894, -0.527377387596}, "coefficients", 1e-9);
}

TEST(LeastSquares, KeepsSigmaAndTheFitWhereOUMakesContrastsOfVastWeight) {
  // Tip A is 4 units shallower than the deepest, so that under OU some contrasts weigh e^96 (ou 12)
  // to e^240 (ou 30) times others. As sums of products of residuals, Sigma of the three traits kept
  // only the heaviest, and looked singular; the regression's normal equations lost its fit. At
  // these strengths a trend in the depths explains nothing more than the root value. The true
  // values are of 400-digit arithmetic: dense GLS on V from the OU formula
  // (exact/least_squares.py).
  const SAMPLE Uneven = {
      {"(8:2.351159,(1:0.109958,(((5:0.453281,((7:0.417204,9:1.060109):1.537829,10:0.264493):"
       "0.404502):0.372197,2:1.275180):0.749251,((6:0.502332,3:1.503401):0.371763,4:0.767444):"
       "1.367098):0.836053):1.940059)"},
      "A -0.705712 0.059520 -0.701174\nB 1.383274 1.099177 1.887445\n"
      "C -0.250347 2.187252 -0.918304\nD 2.338102 -0.321875 -1.140070\n"
      "E -1.442789 -0.161559 -0.735902\nF -0.453794 0.313723 1.155861\n"
      "G 1.279405 -0.561738 1.649151\nH 0.845190 -0.328593 -2.157880\n"
      "I 0.594818 1.541905 1.356741\nJ 0.524971 -0.103687 0.709373\n"};
  const KNOWNLH Cases[] = {{MODEL_CON_RANDWALK, "ou 12", -359.54528141252546},
                           {MODEL_CON_RANDWALK, "ou 30", -881.21378210406175},
                           {MODEL_CON_DIRECTIONAL, "ou 12", -359.54528141252546},
                           {MODEL_CON_DIRECTIONAL, "ou 30", -881.21378210406175},
                           {MODEL_CON_REGRESSION, "ou 12", -36.673313199124656},
                           {MODEL_CON_REGRESSION, "ou 30", -64.866312088860097}};
  for (const KNOWNLH& Known : Cases)
    EXPECT_NEAR(LhOf(Known.Model, Uneven, Known.Commands), Known.Lh, 1e-9 * std::fabs(Known.Lh))
        << Known.Name();

  // The contrast correlation differs from the random walk by a constant of the tree's size alone,
  // which a mild OU shows.
  const auto Gap = [&](const char* Commands) {
    return LhOf(MODEL_CONTRAST_CORREL, Uneven, Commands) -
           LhOf(MODEL_CON_RANDWALK, Uneven, Commands);
  };
  EXPECT_NEAR(Gap("ou 30"), Gap("ou 0.5"), 1e-9);

  // The regression's statistics at ou 12, of the same arithmetic: its residual variance, SSE and
  // the standard errors of the intercept and slopes, which inverting X' V^-1 X lost.
  PREPARED Run(MODEL_CON_REGRESSION, ANALYSIS_ML, Uneven, "ou 12");
  Run.Lh();
  const double Variance = 1.0762941370120994e26;
  EXPECT_NEAR(Run.Rates.Sigma[0][0], Variance, 1e-9 * Variance);
  EXPECT_NEAR(FindRSquared(Run.Opt, Run.Trees, Run.Rates).SSE, 10 * Variance, 1e-8 * Variance);
  std::vector<double> Errors;
  for (const double Each : FindRegVar(Run.Opt, Run.Trees, Run.Rates))
    Errors.push_back(std::sqrt(Each));
  ExpectClose(Errors, std::array{0.12547909674098218, 0.50938365300762814, 0.13571607292051353},
              "standard errors", 1e-9);

  // At ou 40 SST is 2.1e160, and the fit leaves 1e-76 of it unexplained.
  PREPARED Strong(MODEL_CON_REGRESSION, ANALYSIS_ML, Uneven, "ou 40");
  Strong.Lh();
  EXPECT_NEAR(FindRSquared(Strong.Opt, Strong.Trees, Strong.Rates).RSquared, 1, 1e-12);
}

TEST(LeastSquares, FitsAConstantExactlyAndSoFindsItImpossible) {
  const SAMPLE Random = RandomSample(20, 2, "");
  SAMPLE Constant = {Random.TreeStrings, ""};
  for (const std::string& Line : MakeArgvChar(Random.Data, '\n')) {
    const WORDS Words = MakeArgv(Line);
    Constant.Data += Words[0] + " 2.7 " + Words[2] + "\n";
  }
  for (const MODEL Model : {MODEL_CON_DIRECTIONAL, MODEL_CON_REGRESSION})
    EXPECT_EQ(PREPARED(Model, ANALYSIS_ML, Constant).Lh(), Impossible)
        << MODELNAMES[static_cast<int>(Model)];
}

TEST(LeastSquares, IsTheNormalDensityAtTheChainsValues) {
  PREPARED Trend(MODEL_CON_DIRECTIONAL, ANALYSIS_MCMC, Four, "testcorrel");
  Trend.Rates.Rates = {0.3, 2, -0.4, 0.1};
  const double Lh = Trend.Lh();
  const std::vector<double> Depths = {1.5, 2.5, 1.75, 2.5};
  EXPECT_NEAR(Lh,
              NormalDensity(Less(First, 0.3, -0.4, Depths), Trend.Rates.Sigma[0][0], FourV()) +
                  NormalDensity(Less(Second, 2, 0.1, Depths), Trend.Rates.Sigma[1][1], FourV()),
              1e-12);

  PREPARED Line(MODEL_CON_REGRESSION, ANALYSIS_MCMC, Four, "lambda 0.4; delta 2");
  Line.Rates.Rates = {-1, 0.6};
  const MATRIX V =
      MatrixOf({{2.25, 0.1, 0, 0}, {0.1, 6.25, 0, 0}, {0, 0, 3.0625, 0.9}, {0, 0, 0.9, 6.25}});
  const double LineLh = Line.Lh();
  EXPECT_NEAR(LineLh, NormalDensity(Less(First, -1, 0.6), Line.Rates.Sigma[0][0], V), 1e-12);
}

TEST(LeastSquares, ANodeOfInterestIsOneMoreTipOfTheTree) {
  PREPARED Chain(MODEL_CON_RANDWALK, ANALYSIS_MCMC, {Four.TreeStrings, "A 1\nB 2.5\nC -1\nD 0.2\n"},
                 "addmrca N C D");
  Chain.Rates.EstData = {0.7};
  Chain.Rates.Rates = {0.4};
  const double Lh = Chain.Lh();
  // The node's tip hangs 1e-7 below the ancestor of C and D, at depth 1.5.
  const double Tip = 1.5 + 1e-7;
  const MATRIX V = MatrixOf({{1.5, 0.5, 0, 0, 0},
                             {0.5, 2.5, 0, 0, 0},
                             {0, 0, 1.75, 1.5, 1.5},
                             {0, 0, 1.5, 2.5, 1.5},
                             {0, 0, 1.5, 1.5, Tip}});
  EXPECT_NEAR(Lh,
              NormalDensity(Less({1, 2.5, -1, 0.2, 0.7}, 0.4, 0, std::vector<double>(5)),
                            Chain.Rates.Sigma[0][0], V),
              1e-9);
}

TEST(LeastSquares, TheClosedFormEstimatesAreTheMaximum) {
  const SAMPLE Sample = RandomSample(12, 3, "");
  for (const MODEL Model : {MODEL_CON_RANDWALK, MODEL_CON_DIRECTIONAL, MODEL_CON_REGRESSION})
    for (const std::string Commands : {"", "alphazero"}) {
      PREPARED Fit(Model, ANALYSIS_ML, Sample, Commands);
      PREPARED Chain(Model, ANALYSIS_MCMC, Sample, Commands);
      const double Best = Fit.Lh();
      std::vector<double> Values = Fit.Rates.Alpha;
      const size_t FirstFree = Commands.empty() ? 0 : Values.size();
      Values.insert(Values.end(), Fit.Rates.Beta.begin(), Fit.Rates.Beta.end());
      Chain.Rates.Rates = Values;
      EXPECT_NEAR(Chain.Lh(), Best, 1e-10);
      for (size_t No = FirstFree; No < Values.size(); No++)
        for (const double Nudge : {-1e-4, 1e-4}) {
          Chain.Rates.Rates = Values;
          Chain.Rates.Rates[No] += Nudge;
          EXPECT_LT(Chain.Lh(), Best);
        }
    }
}

TEST(Contrasts, AgreeWithLeastSquaresUnderEachTransformAndEdit) {
  // A polytomy, a tip of length 0, and a taxon whose removal joins two branches.
  const SAMPLE Sample = {
      {"(((1:0.2,2:0,3:0.5):0.3,(4:0.4,5:0.1):0.2):0.1,(6:0.7,(7:0.3,8:0.35):0.25):0.4)"},
      "A 1 4 2\nB 2.5 3 1\nC -1 0.5 0\nD 0.2 2 5\nE - 1 1\nF 3 3 -2\nG 0 1 1\nH 0.7 -1 3\n"};
  for (const std::string Commands : {"", "kappa 0.5", "delta 1.7", "lambda 0.6", "ou 1.2",
                                     "evenroot; excludetaxa G; lambda 1"}) {
    EXPECT_NEAR(LhOf(MODEL_CONTRAST, Sample, Commands),
                LhOf(MODEL_CON_RANDWALK, Sample, Commands + "; testcorrel"), 1e-9)
        << Commands;
    EXPECT_NEAR(LhOf(MODEL_CONTRAST_REG, Sample, Commands),
                LhOf(MODEL_CON_REGRESSION, Sample, Commands), 1e-9)
        << Commands;
    // The correlation model divides by 6 contrasts, where least squares divides by 7 taxa.
    const double N = Commands.starts_with("evenroot") ? 6 : 7;
    EXPECT_NEAR(LhOf(MODEL_CONTRAST_CORREL, Sample, Commands),
                LhOf(MODEL_CON_RANDWALK, Sample, Commands) - 1.5 * (N * std::log(N / (N - 1)) - 1),
                1e-9)
        << Commands;
  }
  EXPECT_NEAR(LhOf(MODEL_CONTRAST, Sample, "evenroot; lambda 1"),
              LhOf(MODEL_CONTRAST, Sample, "evenroot"), 1e-9);
}

TEST(Contrasts, WithoutCorrelationEachSiteIsFittedAlone) {
  const std::string Tree = Four.TreeStrings.front();
  EXPECT_NEAR(LhOf(MODEL_CONTRAST_CORREL, Four, "testcorrel"),
              LhOf(MODEL_CONTRAST_CORREL, {{Tree}, "A 1\nB 2.5\nC -1\nD 0.2\n"}) +
                  LhOf(MODEL_CONTRAST_CORREL, {{Tree}, "A 4\nB 3\nC 0.5\nD 2\n"}),
              1e-12);
  // One contrast, of (-4, -2) with variance 4, cannot give a full Sigma, but gives diag(4, 1).
  EXPECT_NEAR(LhOf(MODEL_CONTRAST_CORREL, {{"(1:1,2:3)"}, "A 2 1\nB 6 3\n"}, "testcorrel"),
              -0.5 * (4 * std::log(2 * std::numbers::pi) + 2 * std::log(3) + 2 * std::log(4) + 2),
              1e-12);
}

TEST(Contrasts, AnEvaluationOwesNothingToTheOneBefore) {
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_ML, RandomSample(10, 1, ""), "kappa; ou; lambda");
  const auto LhAt = [&](std::vector<double> Values) {
    Run.Rates.Rates = std::move(Values);
    return Run.Lh();
  };
  const double Before = LhAt({0.5, 0.8, 2});
  EXPECT_NE(LhAt({2.5, 0.1, 9}), Before);
  EXPECT_EQ(LhAt({0.5, 0.8, 2}), Before);
}

TEST(Contrasts, AChainTakesTheMeanSquareOnceMoreAndScoresTheRootValue) {
  // One contrast of -4 with variance 4, and a root value of 3 with variance 0.75.
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_MCMC, {{"(1:1,2:3)"}, "A 2\nB 6\n"});
  EXPECT_THAT(Run.Rates.Rates, testing::ElementsAre(3, 2));
  Run.Rates.Rates = {4.5, 5};
  EXPECT_NEAR(Run.Lh(),
              -0.5 * ((2 * 4 + 3) / 5.0 + std::log(3) + 2 * std::log(10 * std::numbers::pi)),
              1e-12);
  Run.Rates.Rates = {3, -1};
  EXPECT_EQ(Run.Lh(), Impossible);
}

// Lengths four times as long give a Sigma four times smaller, and root values that are as likely.
TEST(Contrasts, TheCorrelationWeighsRootValuesByTheStatesOwnSigma) {
  const std::string Data = "A 1 4\nB 2.5 3\nC -1 0.5\nD 0.2 2\n";
  PREPARED Run(MODEL_CONTRAST_CORREL, ANALYSIS_MCMC, {{"((1:1,2:2):0.5,(3:0.25,4:1):1.5)"}, Data});
  PREPARED Long(MODEL_CONTRAST_CORREL, ANALYSIS_MCMC, {{"((1:4,2:8):2,(3:1,4:4):6)"}, Data});
  Run.Rates.Rates = Long.Rates.Rates = {3, -2};
  const double Lh = Run.Lh();
  ScaleMatrix(Run.Rates.ContrastRates.Sigma, 100);
  EXPECT_EQ(Run.Lh(), Lh);
  EXPECT_NEAR(Long.Lh(), Lh, 1e-12);
}

TEST(Contrasts, ACladeIsFittedAsIfItWereTheWholeTree) {
  PREPARED Run(MODEL_CONTRAST_CORREL, ANALYSIS_ML,
               {{"(4:1,(1:1,2:2,3:0.5):1)"}, "A 1\nB 4\nC 0\nD 9\n"}, "addnode N A B C");
  Run.Lh();
  PREPARED Clade(MODEL_CONTRAST, ANALYSIS_ML, {{"(1:1,2:2,3:0.5)"}, "A 1\nB 4\nC 0\n"});
  const CLADEFIT Fit = RecIntNode(Run.Trees.Contrast, *Run.Opt.RecNodes[0].TreeNode[0], 0);
  EXPECT_NEAR(Fit.Lh, Clade.Lh(), 1e-12);
  EXPECT_NEAR(Fit.Alpha, 3 / 3.5, 1e-12);
  EXPECT_NEAR(Fit.SigmaSq, Clade.Rates.ContrastRates.SigmaSq[0], 1e-12);
}

TEST(Contrasts, ADeterminantThatUnderflowsStillGivesALikelihood) {
  PREPARED Run(MODEL_CONTRAST_CORREL, ANALYSIS_ML, RandomSample(60, 40, ""));
  PREPARED Tiny(MODEL_CONTRAST_CORREL, ANALYSIS_ML, RandomSample(60, 40, ""));
  for (const auto& Taxa : Tiny.Trees.Taxa)
    for (double& Value : Taxa->ConData) Value *= 1e-6;
  EXPECT_NEAR(Tiny.Lh(), Run.Lh() + 60 * 40 * std::log(1e6), 1e-6);
}

TEST(Contrasts, ScalingsApplyOnTopOfTheTransformsAndKeepTheTotalLength) {
  const std::string Data = "A 1\nB 2.5\nC -1\nD 0.2\n";
  PREPARED Run(MODEL_CONTRAST, ANALYSIS_MCMC, {{"((1:1,2:4):9,(3:1,4:1):4)"}, Data},
               "varrates; kappa 0.5");
  TREE& Tree = Run.Trees.Tree[0];
  Run.Rates.Kinetree.NodeList = {{Tree.NodeList[1], 2, SCALING::Node},
                                 {Tree.NodeList[4], 3, SCALING::Branch}};
  PREPARED Known(MODEL_CONTRAST, ANALYSIS_MCMC, {{"((1:2,2:4):6,(3:1,4:1):6)"}, Data});
  Known.Rates.Rates = Run.Rates.Rates;
  EXPECT_NEAR(Run.Lh(), Known.Lh(), 1e-12);
  EXPECT_NEAR(SumNodeBL(Tree, *Tree.Root), 20, 1e-12);
}

TEST(LeastSquares, ANodeWithOneChildIsOneLongerBranch) {
  const SAMPLE Knee = {{"(((1:1,2:2):0.2):0.3,((3:0.15):0.1,4:1):1.5)"}, Four.Data};
  EXPECT_NEAR(LhOf(MODEL_CON_RANDWALK, Knee), LhOf(MODEL_CON_RANDWALK, Four), 1e-12);
  EXPECT_EQ(ErrorOf([&] { LhOf(MODEL_CONTRAST, Knee); }),
            "nodes with only one descente causes problems. \n");
}

// Two taxa on tips of length 0, raised to a thousandth of a branch of 1e-6, 44 from the root. As
// differences of depths, their lengths would keep only a few digits. The true values are of
// 50-digit arithmetic: dense GLS on V from the tree, transformed as each transform defines it
// (exact/least_squares.py).
TEST(LeastSquares, AShortBranchDeepInTheTreeKeepsItsLength) {
  const SAMPLE Deep = {
      {"(((1:0,2:0):12.4,(3:20.7,7:20.7):0.000001):31.2,(4:40.5,(5:10.3,6:10.3):30.2):3.6)"},
      "A 1 2\nB 1.3 1.7\nC 0.3 1.1\nD -0.5 0.9\nE 2.2 -1\nF 0.1 0.4\nG 0.7 0.2\n"};
  const KNOWNLH Cases[] = {{MODEL_CON_RANDWALK, "", -63.411398386764467},
                           {MODEL_CON_RANDWALK, "delta 1.5", -62.4311875976074},
                           {MODEL_CON_RANDWALK, "ou 0.2", -62.33887452779435},
                           {MODEL_CON_RANDWALK, "lambda 0.5", -17.713817567977077},
                           {MODEL_CON_REGRESSION, "ou 0.02", 2.1070322859842479},
                           {MODEL_CONTRAST, "delta 1.5", -129.03068889712824},
                           {MODEL_CONTRAST_REG, "ou 0.2", -1.1857050816778451}};
  for (const KNOWNLH& Known : Cases)
    EXPECT_NEAR(LhOf(Known.Model, Deep, Known.Commands), Known.Lh, 1e-9) << Known.Name();
}

// OU of alpha 5 takes the depths of the nodes near the root of a tree of height 100 far below the
// smallest double, and delta 0.001 brings them back near 1; beside them the branch of 1e-6, and
// the tips below it, raised to a thousandth of it, are short. The true values are of 60-digit
// arithmetic: dense GLS on V from the tree, transformed as each transform defines it
// (exact/least_squares.py). OU 0.2 stays within range and guards the usual route.
TEST(LeastSquares, DeltaAfterOUKeepsTheDepthsThatOUTakesBelowTheSmallestDouble) {
  const SAMPLE Deep = {{"((1:10,2:10):90,(3:80,(4:0,5:0):0.000001):19.999999)"},
                       "A 1.0 0.3\nB 2.5 1.1\nC -0.5 0.2\nD 0.7 -0.4\nE 0.9 0.5\n"};
  const KNOWNLH Cases[] = {{MODEL_CON_RANDWALK, "ou 5; delta 0.001", -47.052549693805426},
                           {MODEL_CONTRAST, "ou 5; delta 0.001", -96.204969525732066},
                           {MODEL_CONTRAST_CORREL, "ou 5; delta 0.001", -47.168267450376476},
                           {MODEL_CON_RANDWALK, "ou 5; delta 0.00001", -55.93530201827881},
                           {MODEL_CON_RANDWALK, "ou 0.2; delta 0.5", -49.478607448261473}};
  for (const KNOWNLH& Known : Cases)
    EXPECT_NEAR(LhOf(Known.Model, Deep, Known.Commands), Known.Lh, 1e-9) << Known.Name();
  const SAMPLE Trend = {Deep.TreeStrings, "A 1.0\nB 2.5\nC -0.5\nD 0.7\nE 0.9\n"};
  EXPECT_NEAR(LhOf(MODEL_CON_DIRECTIONAL, Trend, "ou 5; delta 0.001"), -44.34229127460759, 1e-9);

  // A short negative length takes a share of the depth above it.
  const SAMPLE Negative = {{"((1:10,2:10):90,(3:80,(4:0,5:0):-0.000001):20.000001)"}, Deep.Data};
  EXPECT_NEAR(LhOf(MODEL_CON_RANDWALK, Negative, "ou 0.2; delta 0.5"), -25.300965008890373, 1e-9);
}

// Where a tip of vast variance is joined first, a joint value formed from it keeps its rounding:
// of A's 5000 in the others' 1 and 1.000001, and of C's depth of 216 in the trend's column, whose
// other depths are near 1e-12 under delta. The true values are of 50-digit arithmetic on the data
// as doubles (exact/least_squares.py).
TEST(LeastSquares, AJointValueKeepsTheDigitsOfTheValueThatWeighsMore) {
  const SAMPLE Polytomy = {{"(1:1000,2:0.000000001,3:0.000000001,4:0.5)"},
                           "A 5000 1\nB 1 2\nC 1.000001 2.5\nD 1.3 0.4\n"};
  PREPARED Walk(MODEL_CON_RANDWALK, ANALYSIS_ML, Polytomy),
      Contrasts(MODEL_CONTRAST_CORREL, ANALYSIS_ML, Polytomy);
  Walk.Lh();
  Contrasts.Lh();
  ExpectClose(std::array{Walk.Rates.Sigma[0][1], Contrasts.Rates.ContrastRates.Sigma[0][1]},
              std::array{60.660312960104993, 80.880417280139991}, "covariances");

  const SAMPLE Shallow = {
      {"(3:35.939,4:0.0000000167824,(1:0,2:0.0000000204112):0.0000000145591)"},
      "A -1.249 0.5818\nB -0.3026 1.6828\nC -0.226 -1.1454\nD -0.1503 0.7541\n"};
  PREPARED Trend(MODEL_CON_DIRECTIONAL, ANALYSIS_ML, Shallow, "delta 1.5");
  Trend.Lh();
  ExpectClose(Trend.Rates.Beta, std::array{0.007387772518117577, -0.0031878448536009577}, "slopes");
}

TEST(LeastSquares, FitsNoTrendToTheRoundingOfEqualDepths) {
  const SAMPLE Level = {{"((1:0.1,2:0.1):0.2,(3:0.15,4:0.1500001):0.15)"}, Four.Data};
  EXPECT_EQ(PREPARED(MODEL_CON_DIRECTIONAL, ANALYSIS_ML, Level).Lh(), Impossible);
}

// Each data line of Sample with a value added at its end, and at its start with Before.
SAMPLE WithColumn(const SAMPLE& Sample, const std::function<double(std::vector<double>)>& Column,
                  bool Before = false) {
  SAMPLE Result = {Sample.TreeStrings, ""};
  for (const std::string& Line : MakeArgvChar(Sample.Data, '\n')) {
    const WORDS Words = MakeArgvChar(Line, ' ');
    std::vector<double> Values;
    for (const std::string& Word : WORDS(Words.begin() + 1, Words.end()))
      Values.push_back(std::stod(Word));
    std::array<char, 64> Added{};
    std::snprintf(Added.data(), Added.size(), " %.20f", Column(Values));
    Result.Data += Before ? Words[0] + Added.data() + Line.substr(Words[0].size()) + "\n"
                          : Line + Added.data() + "\n";
  }
  return Result;
}

TEST(LeastSquares, AConstantTraitIsImpossibleAsItIsForContrasts) {
  const SAMPLE One = RandomSample(20, 1, "");
  const SAMPLE Sample = WithColumn(One, [](auto) { return 0.3; });
  for (const MODEL Model :
       {MODEL_CON_RANDWALK, MODEL_CON_DIRECTIONAL, MODEL_CONTRAST, MODEL_CONTRAST_CORREL})
    EXPECT_EQ(PREPARED(Model, ANALYSIS_ML, Sample).Lh(), Impossible);
  const SAMPLE Dependent = WithColumn(
      One, [](auto) { return 0.3; }, true);
  for (const MODEL Model : {MODEL_CON_REGRESSION, MODEL_CONTRAST_REG})
    EXPECT_EQ(PREPARED(Model, ANALYSIS_ML, Dependent).Lh(), Impossible);
}

// Their Sigma is singular, and the likelihood unbounded, in whatever units each trait is given.
TEST(LeastSquares, TraitsThatOthersMakeHaveNoLikelihood) {
  const SAMPLE Two = RandomSample(15, 2, "");
  const auto Make = [&](double Scale, double Noise) {
    int Taxon = 0;
    return WithColumn(Two, [&](std::vector<double> Values) {
      return Scale * (Values[0] - 2 * Values[1]) + Noise * (Taxon++ % 3 - 1);
    });
  };
  for (const MODEL Model : {MODEL_CON_RANDWALK, MODEL_CONTRAST_CORREL}) {
    for (const double Scale : {1.0, 1e-7, 1e7})
      EXPECT_EQ(PREPARED(Model, ANALYSIS_ML, Make(Scale, 0)).Lh(), Impossible) << Scale;
    EXPECT_EQ(PREPARED(Model, ANALYSIS_ML, WithColumn(Two, [](auto V) { return V[0]; })).Lh(),
              Impossible);
    EXPECT_NE(LhOf(Model, Make(1, 1e-3)), Impossible);
    EXPECT_EQ(PREPARED(Model, ANALYSIS_ML, RandomSample(6, 7, "")).Lh(), Impossible);
  }
}

// A dependent value that the predictors give exactly has no residual variance.
TEST(Regression, APerfectFitHasNoLikelihood) {
  const SAMPLE Two = RandomSample(15, 2, "");
  for (const double Noise : {0.0, 1e-3}) {
    int Taxon = 0;
    const SAMPLE Sample = WithColumn(
        Two, [&](auto V) { return 1 + 2 * V[0] - 0.5 * V[1] + Noise * (Taxon++ % 3 - 1); }, true);
    for (const MODEL Model : {MODEL_CON_REGRESSION, MODEL_CONTRAST_REG})
      EXPECT_EQ(PREPARED(Model, ANALYSIS_ML, Sample).Lh() == Impossible, Noise == 0) << Noise;
  }
}

// A dummy variable with its complement, beside the intercept, or with its copy, or a constant
// predictor beside the intercept: no fit can tell their slopes apart.
TEST(Regression, PredictorsThatOthersMakeEndTheRun) {
  int Taxon = 0;
  const SAMPLE Dummy =
      WithColumn(RandomSample(12, 2, ""), [&](auto) { return Taxon++ % 3 == 0 ? 1 : 0; });
  const auto Fits = [](MODEL Model, const SAMPLE& Sample) {
    return ErrorOf([&] { LhOf(Model, Sample); });
  };
  for (const SAMPLE& Sample : {WithColumn(Dummy, [](auto V) { return 1 - V[2]; }),
                               WithColumn(Dummy, [](auto V) { return V[2]; }),
                               WithColumn(Dummy, [](auto) { return 0.3; })}) {
    EXPECT_EQ(Fits(MODEL_CON_REGRESSION, Sample),
              "Error inverting sigma matrix, matrix is singular\n");
    EXPECT_THAT(Fits(MODEL_CONTRAST_REG, Sample), HasSubstr("Matrix singular: contrasts::"));
  }
  for (const MODEL Model : {MODEL_CON_REGRESSION, MODEL_CONTRAST_REG}) LhOf(Model, Dummy);
}

// Two predictors near 1000 that differ by about 1e-5: the intercept's variance, c' (X' V^-1 X)^-1 c
// with c = (1, -their means), is formed on an inverse whose terms reach 1e13 and cancel. The true
// values are of 60-digit arithmetic on the data as doubles (exact/least_squares.py).
TEST(Regression, KeepsTheErrorOfTheInterceptBesideNearlyEqualPredictors) {
  const SAMPLE Twins = {
      {"((1:1,2:2):0.5,(3:0.25,(4:1,5:0.6):0.4):1.5,(6:0.8,(7:0.3,8:0.9):0.7):1)"},
      "A 1.3 1001.2 1001.200013\nB 2.1 1003.5 1003.499991\nC -0.4 999.1 999.100006\n"
      "D 0.8 1000.7 1000.699987\nE 1.9 1002.3 1002.300009\nF 0.2 998.8 998.799996\n"
      "G -1.1 997.6 997.600012\nH 0.6 1000.1 1000.099992\n"};
  PREPARED Run(MODEL_CON_REGRESSION, ANALYSIS_ML, Twins);
  Run.Lh();
  std::vector<double> Errors;
  for (const double Each : FindRegVar(Run.Opt, Run.Trees, Run.Rates))
    Errors.push_back(std::sqrt(Each));
  ExpectClose(Errors, std::array{57.20660392529314, 8533.049298797483, 8533.069589742287},
              "standard errors", 1e-9);
}

// A strong OU takes lengths to 0, and contrasts to 0 / 0, at a point that a search must be free to
// try.
TEST(Regression, ContrastsThatAreNotFiniteAreImpossible) {
  const SAMPLE Sample = {{"((1:0,2:0):3,(3:3,(4:1.5,5:0.75):1.5):3)"},
                         "A 1 2 3\nB 0 1 -1\nC 2 -1 0.5\nD 1.5 0 2\nE -1 3 1\n"};
  for (const MODEL Model : {MODEL_CONTRAST, MODEL_CONTRAST_REG})
    EXPECT_EQ(PREPARED(Model, ANALYSIS_ML, Sample, "ou 150").Lh(), Impossible);
}

TEST(LeastSquares, RefusesWhatItCannotFit) {
  const std::string NeedsChain = "Missing Data can only be estimated under MCMC.\n";
  EXPECT_EQ(ErrorOf([] { LhOf(MODEL_CON_RANDWALK, Four, "addmrca N A B"); }), NeedsChain);
  EXPECT_EQ(ErrorOf([] {
              LhOf(MODEL_CON_REGRESSION, {{"(1:1,2:1)"}, "A ? 1\nB 2 3\n"});
            }),
            NeedsChain);
  EXPECT_THAT(ErrorOf([] {
                LhOf(MODEL_CON_RANDWALK, {{"(1:1,2:1,1:2)"}, "A 1\nB 2\n"});
              }),
              HasSubstr("Taxa A has more than one tip in tree 1"));
  EXPECT_THAT(ErrorOf([] {
                PREPARED(MODEL_CONTRAST, ANALYSIS_MCMC, {{"(1:0,2:0)"}, "A 1\nB 2\n"}, "varrates");
              }),
              HasSubstr("a branch to scale"));
}

TEST(Regression, StatisticsUseTheCurrentEstimates) {
  const SAMPLE Open = {Four.TreeStrings, "A 1 4\nB 2.5 ?\nC ? 0.5\nD 0.2 2\n"};
  PREPARED Chain(MODEL_CON_REGRESSION, ANALYSIS_MCMC, Open),
      Known(MODEL_CON_REGRESSION, ANALYSIS_ML, Four);
  const double Best = Known.Lh();
  Chain.Rates.EstData = {3, -1};
  Chain.Rates.Rates = {Known.Rates.Alpha[0], Known.Rates.Beta[0]};
  EXPECT_NEAR(Chain.Lh(), Best, 1e-12);
  EXPECT_LT(LargestDifference(FindRegVar(Chain.Opt, Chain.Trees, Chain.Rates),
                              FindRegVar(Known.Opt, Known.Trees, Known.Rates)),
            1e-12);

  // At the estimates, what is not explained is the residual variance.
  const REGRESSIONFIT Fit = FindRSquared(Known.Opt, Known.Trees, Known.Rates);
  EXPECT_NEAR(Fit.SSE, 4 * Known.Rates.Sigma[0][0], 1e-12);
  EXPECT_NEAR(Fit.ErrorRatio, Fit.RSquared, 1e-12);

  PREPARED Flat(MODEL_CON_REGRESSION, ANALYSIS_ML, Four, "testcorrel");
  Flat.Lh();
  EXPECT_EQ(FindRSquared(Flat.Opt, Flat.Trees, Flat.Rates).RSquared, 0);
}

TEST(Regression, ANodeOfInterestHasNoObservedValueAtAll) {
  const PREPARED Run(MODEL_CON_REGRESSION, ANALYSIS_MCMC, Four, "addmrca N A B");
  EXPECT_THAT(Run.Trees.EstDataSites, testing::ElementsAre(0, ESTVALUE::DependantSite));
}

TEST(NodeData, EveryLikelihoodUsesTheValuesOfItsOwnTree) {
  const std::vector<std::string> Combs = {"(((1:1,2:2):1,3:3):1,4:2)", "(((4:1,3:1):2,2:1):1,1:5)"};
  PREPARED Run(MODEL_CON_RANDWALK, ANALYSIS_ML, {Combs, Four.Data}, "nodebldata");
  const WORDS Facts = {"A 2 3\nB 2 4\nC 1 4\nD 0 2\n", "A 0 5\nB 1 2\nC 2 4\nD 2 4\n"};
  for (const int TreeNo : {1, 0, 1}) {
    Run.Rates.TreeNo = TreeNo;
    EXPECT_NEAR(Run.Lh(), LhOf(MODEL_CON_RANDWALK, {{Combs[TreeNo]}, Facts[TreeNo]}), 1e-12);
  }
}

TEST(Search, NoPossibleLikelihoodIsTooLowToBeatAnImpossibleOne) {
  EXPECT_TRUE(IsBetterLh(-5e6, Impossible));
  EXPECT_FALSE(IsBetterLh(Impossible, -5e6));
}

}  // namespace
}  // namespace cladovex
