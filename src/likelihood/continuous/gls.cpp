#include "likelihood/continuous/gls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "foundation/linalg.h"
#include "foundation/mathlib.h"
#include "likelihood/continuous/ckappa.h"
#include "likelihood/continuous/continuous.h"

namespace cladovex {
namespace {

// Out = the pass of each row of Rows.
void PassRows(TREEV& V, const MATRIX& Rows, MATRIX& Out) {
  for (int Row = 0; Row < Rows.NoOfRows; Row++) TreePass(V, Rows[Row], Out[Row]);
}

void CalcZ(const OPTIONS& Opt, TREES& Trees) {
  MATRIX& Z = Trees.TempConVars.Z;
  for (const auto& Taxa : Trees.Taxa)
    for (int Trait = 0; Trait < Z.NoOfRows; Trait++)
      Z[Trait][Taxa->Index] =
          Opt.Model == MODEL_CON_REGRESSION ? Taxa->Dependant : Taxa->ConData[Trait];
}

// The intercept and slopes from the coefficients of the centred design, whose intercept is the
// weighted mean of Y. At the columns' origin it is that mean less the slopes times the columns'
// means, which leaves it exact for constant Y.
void SetCoefficients(const OPTIONS& Opt, const TEMPCONVARS& Temp, double Mean, double& Alpha,
                     std::span<double> Beta) {
  Alpha = Opt.AlphaZero ? 0 : Mean - VectByVectMult(Temp.XMeans, Temp.Coefficients);
  std::ranges::copy(std::span(Temp.Coefficients).last(Beta.size()), Beta.begin());
}

// False when the tips are equally deep, but for the rounding of their lengths: a trend then cannot
// be told from the root value.
bool DepthsDiffer(const TEMPCONVARS& Temp) {
  constexpr double LeastSpread = 1e-10;  // the depths' variance, as a share of their mean square
  const MATRIX& M = Temp.XVX;
  if (M.NoOfRows == 1) return true;
  // The depths are centred, so M[1][1] is their spread, and their mean square adds back the mean.
  const double Mean = Temp.XMeans[1];
  return M[1][1] > LeastSpread * (M[1][1] + Mean * Mean * M[0][0]);
}

bool MLFindAlphaBeta(const OPTIONS& Opt, TREES& Trees, TREEV& V, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetDesign(Opt, Trees, V);
  if (!DepthsDiffer(Temp)) return false;
  for (int Site = 0; Site < Trees.NoOfSites; Site++) {
    const double Mean = TreePass(V, Temp.Z[Site], Temp.ZW[Site]);
    if (FitPasses(Temp, Site, Temp.Coefficients) == LSFIT::Singular) return false;
    SetCoefficients(Opt, Temp, Mean, Rates.Alpha[Site], std::span(Rates.Beta).subspan(Site, 1));
  }
  return true;
}

// Whether the design's columns, unweighted, are combinations of one another, as a dummy variable
// beside its complement and the intercept are. No tree can tell their slopes apart.
bool DesignIsSingular(const TEMPCONVARS& Temp) {
  MATRIX Design(Temp.XT.NoOfCols, Temp.XT.NoOfRows);
  Transpose(Temp.XT, Design);
  std::vector<double> Y(Design.NoOfRows, 0), Coefficients(Design.NoOfCols);
  double RSS = 0;
  FACTORWORK Work;
  return LeastSquares(Design, Y, Coefficients, RSS, Work) == LSFIT::Singular;
}

// False when the predictors give the dependent value exactly, but for rounding: its residual
// variance is then 0 and the likelihood unbounded. Transforms that all but collapse the tree can
// make the weighted design singular where the predictors are not: that point is impossible.
bool FindMLRagVals(const OPTIONS& Opt, TREES& Trees, TREEV& V, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetDesign(Opt, Trees, V);
  const double Mean = TreePass(V, Temp.Z[0], Temp.ZW[0]);
  const LSFIT Fit = FitPasses(Temp, 0, Temp.Coefficients);
  if (Fit == LSFIT::Singular) {
    if (DesignIsSingular(Temp)) throw Fatal("Error inverting sigma matrix, matrix is singular\n");
    return false;
  }
  if (!Opt.TestCorrel) {
    Rates.Alpha[0] = MLFindAlphaMean(V, Temp.Z[0]);
    std::ranges::fill(Rates.Beta, 0);
    return true;
  }
  SetCoefficients(Opt, Temp, Mean, Rates.Alpha[0], Rates.Beta);
  return Fit == LSFIT::Fitted;
}

bool EstimateMeans(const OPTIONS& Opt, TREES& Trees, TREEV& V, RATES& Rates) {
  if (Opt.Model == MODEL_CON_DIRECTIONAL) return MLFindAlphaBeta(Opt, Trees, V, Rates);
  if (Opt.Model == MODEL_CON_REGRESSION) return FindMLRagVals(Opt, Trees, V, Rates);
  for (int Site = 0; Site < Trees.NoOfSites; Site++)
    Rates.Alpha[Site] = Opt.AlphaZero ? 0 : MLFindAlphaMean(V, Trees.TempConVars.Z[Site]);
  return true;
}

// Turns the values in Z into residuals.
void CalcZAlpha(const OPTIONS& Opt, TREES& Trees, const TREEV& V, const RATES& Rates) {
  MATRIX& Z = Trees.TempConVars.Z;
  if (Opt.Model == MODEL_CON_REGRESSION) {
    for (const auto& Taxa : Trees.Taxa) Z[0][Taxa->Index] -= CalcZAReg(Rates, *Taxa);
    return;
  }
  for (int Site = 0; Site < Z.NoOfRows; Site++) {
    const double Trend = Opt.Model == MODEL_CON_DIRECTIONAL ? Rates.Beta[Site] : 0;
    for (int Taxon = 0; Taxon < Z.NoOfCols; Taxon++)
      Z[Site][Taxon] -= Trend * V.Diagonal[Taxon] + Rates.Alpha[Site];
  }
}

// Leaves in ZW the passes from which FindSigma takes Sigma, and returns how many rows of XW come
// before them. A fitted trend or regression can fit heavily weighted contrasts all but exactly,
// where residuals formed one taxon at a time would keep only rounding: its fit is redone on the
// passes of the data. A root value fitted alone is the weighted mean, whose residuals' pass is 0 in
// the root's entry: computed, it would hold the mean's rounding times the root's weight, which a
// tip of tiny variance makes vast.
int WhitenResiduals(const OPTIONS& Opt, TREES& Trees, TREEV& V, const RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  const bool ML = Rates.Analysis == ANALYSIS_ML;
  const bool Slopes = Opt.Model == MODEL_CON_DIRECTIONAL ||
                      (Opt.Model == MODEL_CON_REGRESSION && (!ML || Opt.TestCorrel));
  if (Slopes && ML) return Temp.XW.NoOfRows;  // EstimateMeans has left the data's passes in ZW
  CalcZAlpha(Opt, Trees, V, Rates);
  PassRows(V, Temp.Z, Temp.ZW);
  if (ML && !Slopes && (Opt.Model == MODEL_CON_REGRESSION || !Opt.AlphaZero))
    for (int Site = 0; Site < Temp.ZW.NoOfRows; Site++) Temp.ZW[Site].back() = 0;
  return 0;
}

// Sigma = E' V^-1 E / n and ln |Sigma|, where E holds the residuals, from the triangular factor of
// a least-squares fit to the passes: of the design and the data in Fixed and ZW, or, with Fixed 0,
// of the residuals in ZW. Without testcorrel each trait is a fit of its own, and Sigma diagonal.
// False when the residuals are combinations of one another but for rounding, or a trait's are 0.
bool FindSigma(const OPTIONS& Opt, TEMPCONVARS& Temp, int Fixed, MATRIX& Sigma, double& LogDet) {
  const int Traits = Sigma.NoOfRows, N = Temp.ZW.NoOfCols;
  const int Group = Opt.TestCorrel ? Traits : 1;
  std::ranges::fill(Sigma.Data, 0);
  LogDet = 0;
  for (int First = 0; First < Traits; First += Group) {
    MATRIX &Whitened = Temp.Whitened, &Gram = Temp.Gram;
    Whitened.Reshape(N, Fixed + Group);
    Gram.Reshape(Group, Group);
    for (int Row = 0; Row < N; Row++) {
      for (int Col = 0; Col < Fixed; Col++) Whitened[Row][Col] = Temp.XW[Col][Row];
      for (int Trait = 0; Trait < Group; Trait++)
        Whitened[Row][Fixed + Trait] = Temp.ZW[First + Trait][Row];
    }
    double GroupLogDet = 0;
    if (!ResidualGram(Whitened, Fixed, Gram, GroupLogDet, Temp.Factor)) return false;
    // Where the residuals are at hand, their own products give each element as accurately.
    for (int J = First; J < First + Group; J++)
      for (int K = First; K < First + Group; K++)
        Sigma[J][K] =
            (Fixed == 0 ? VectByVectMult(Temp.ZW[J], Temp.ZW[K]) : Gram[J - First][K - First]) / N;
    LogDet += GroupLogDet - Group * std::log(N);
  }
  return true;
}

}  // namespace

double LHRandWalk(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetStateData(Opt, Trees, Rates);
  TREEV& V = FindTreeV(Trees, Rates);
  if (V.Singular) return Impossible;

  CalcZ(Opt, Trees);
  if (Rates.Analysis == ANALYSIS_ML && !EstimateMeans(Opt, Trees, V, Rates)) return Impossible;
  const int Fixed = WhitenResiduals(Opt, Trees, V, Rates);
  // Traits that are copies or combinations of others, or more than the taxa can tell apart, give
  // a singular Sigma and an unbounded likelihood; so does a trait that the model fits exactly.
  double LogDetSigma = 0;
  if (!FindSigma(Opt, Temp, Fixed, Rates.Sigma, LogDetSigma)) return Impossible;

  // Sigma is the estimate given the expectation, so the quadratic form Z' (Sigma (x) V)^-1 Z, the
  // trace of Sigma^-1 (Z V^-1 Z'), is n times the number of traits.
  const double N = Trees.NoOfTaxa(), Traits = Rates.Sigma.NoOfRows;
  const double LogDet = Traits * V.LogDet + N * LogDetSigma;
  return -0.5 * (N * Traits * L2PI + LogDet + N * Traits);
}

double MLFindAlphaMean(TREEV& V, std::span<const double> Y) { return TreePass(V, Y, {}); }

double CalcZAReg(const RATES& Rates, const TAXA& Taxa) {
  return Rates.Alpha[0] + VectByVectMult(Rates.Beta, Taxa.ConData);
}

LSFIT FitPasses(TEMPCONVARS& Temp, int Site, std::span<double> Coefficients) {
  Temp.Design.Reshape(Temp.XW.NoOfCols, Temp.XW.NoOfRows);
  Transpose(Temp.XW, Temp.Design);
  Temp.Response.assign(Temp.ZW[Site].begin(), Temp.ZW[Site].end());
  double RSS = 0;
  return LeastSquares(Temp.Design, Temp.Response, Coefficients, RSS, Temp.Factor);
}

void SetDesign(const OPTIONS& Opt, TREES& Trees, TREEV& V) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  const int FirstSlope = Opt.AlphaZero ? 0 : 1;
  if (!Opt.AlphaZero) std::ranges::fill(Temp.XT[0], 1);
  if (Opt.Model == MODEL_CON_DIRECTIONAL)
    std::ranges::copy(V.Diagonal, Temp.XT[FirstSlope].begin());
  else
    for (const auto& Taxa : Trees.Taxa)
      for (int Site = 0; Site < Trees.NoOfSites; Site++)
        Temp.XT[FirstSlope + Site][Taxa->Index] = Taxa->ConData[Site];

  // With an intercept, each slope's column is taken around its weighted mean: its pass then differs
  // only in the root's entry, which becomes 0, and the column is orthogonal to the intercept's.
  // Uncentred, a tip of tiny variance puts the large 1' V^-1 1 into every element of X' V^-1 X,
  // whose inverse then loses the slopes to rounding.
  for (int Row = 0; Row < Temp.XT.NoOfRows; Row++) {
    const double Mean = TreePass(V, Temp.XT[Row], Temp.XW[Row]);
    const bool Centred = Row >= FirstSlope && !Opt.AlphaZero;
    Temp.XMeans[Row] = Centred ? Mean : 0;
    if (Centred) Temp.XW[Row].back() = 0;
  }
  for (int Row = 0; Row < Temp.XVX.NoOfRows; Row++)
    MatrixByVectMult(Temp.XW, Temp.XW[Row], Temp.XVX[Row]);
}

}  // namespace cladovex
