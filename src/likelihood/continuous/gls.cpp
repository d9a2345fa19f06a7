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

// The coefficients (X' V^-1 X)^-1 X' V^-1 Y, as an intercept and slopes, from the pass of Y and
// its weighted mean. The design is centred, so its intercept is that mean; at the columns' origin
// it is the mean less the slopes times the columns' means, which leaves it exact for constant Y.
void FitDesign(const OPTIONS& Opt, TEMPCONVARS& Temp, std::span<const double> Y, double Mean,
               double& Alpha, std::span<double> Beta) {
  MatrixByVectMult(Temp.XW, Y, Temp.XVY);
  MatrixByVectMult(Temp.InvXVX.Inv, Temp.XVY, Temp.Coefficients);
  Alpha = Opt.AlphaZero ? 0 : Mean - VectByVectMult(Temp.XMeans, Temp.Coefficients);
  std::ranges::copy(std::span(Temp.Coefficients).last(Beta.size()), Beta.begin());
}

// Inverts the directional model's X' V^-1 X in closed form. False when the tips are equally deep,
// but for the rounding of their lengths: a trend then cannot be told from the root value.
bool FindTVT(TEMPCONVARS& Temp) {
  constexpr double LeastSpread = 1e-10;  // the depths' variance, as a share of their mean square
  const MATRIX& M = Temp.XVX;
  MATRIX& TVT = Temp.InvXVX.Inv;
  if (M.NoOfRows == 1) {
    TVT[0][0] = 1 / M[0][0];
    return true;
  }
  const double Det = M[0][0] * M[1][1] - M[1][0] * M[0][1];
  TVT.Data = {M[1][1] / Det, -M[0][1] / Det, -M[1][0] / Det, M[0][0] / Det};
  // The depths are centred, so M[1][1] is their spread, and their mean square adds back the mean.
  const double Mean = Temp.XMeans[1];
  return M[1][1] > LeastSpread * (M[1][1] + Mean * Mean * M[0][0]);
}

bool MLFindAlphaBeta(const OPTIONS& Opt, TREES& Trees, TREEV& V, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetDesign(Opt, Trees, V);
  if (!FindTVT(Temp)) return false;
  for (int Site = 0; Site < Trees.NoOfSites; Site++) {
    const double Mean = TreePass(V, Temp.Z[Site], Temp.ZW[Site]);
    FitDesign(Opt, Temp, Temp.ZW[Site], Mean, Rates.Alpha[Site],
              std::span(Rates.Beta).subspan(Site, 1));
  }
  return true;
}

// False when the predictors give the dependent value exactly, but for rounding: its residual
// variance is then 0 and the likelihood unbounded.
bool FindMLRagVals(const OPTIONS& Opt, TREES& Trees, TREEV& V, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetDesign(Opt, Trees, V);
  const double Mean = TreePass(V, Temp.Z[0], Temp.ZW[0]);
  const LSFIT Fit = TestDesign(Temp);
  if (Fit == LSFIT::Singular || !Matrix_Invert(Temp.XVX, Temp.InvXVX))
    throw Fatal("Error inverting sigma matrix, matrix is singular\n");
  if (!Opt.TestCorrel) {
    Rates.Alpha[0] = MLFindAlphaMean(V, Temp.Z[0]);
    std::ranges::fill(Rates.Beta, 0);
    return true;
  }
  FitDesign(Opt, Temp, Temp.ZW[0], Mean, Rates.Alpha[0], Rates.Beta);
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

// Sigma = Z V^-1 Z' / n, from the residuals.
void CalcSigma(const OPTIONS& Opt, TEMPCONVARS& Temp, TREEV& V, MATRIX& Sigma) {
  PassRows(V, Temp.Z, Temp.ZW);
  for (int J = 0; J < Sigma.NoOfRows; J++)
    for (int K = J; K < Sigma.NoOfCols; K++)
      Sigma[J][K] = Sigma[K][J] =
          J == K || Opt.TestCorrel ? VectByVectMult(Temp.ZW[J], Temp.ZW[K]) / Temp.Z.NoOfCols : 0;
}

}  // namespace

double LHRandWalk(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetStateData(Opt, Trees, Rates);
  TREEV& V = FindTreeV(Trees, Rates);
  if (V.Singular) return Impossible;

  CalcZ(Opt, Trees);
  if (Rates.Analysis == ANALYSIS_ML && !EstimateMeans(Opt, Trees, V, Rates)) return Impossible;
  CalcZAlpha(Opt, Trees, V, Rates);
  CalcSigma(Opt, Temp, V, Rates.Sigma);
  // Traits that are copies or combinations of others, or more than the taxa can tell apart, give
  // a singular Sigma and an unbounded likelihood. Rounding can also take a rate of an all but
  // singular V below 0.
  Temp.TempSigma = Rates.Sigma;
  if (!InvertPositiveDefinite(Temp.TempSigma, Temp.InvSigma)) return Impossible;

  // The quadratic form Z' (Sigma (x) V)^-1 Z is the trace of Sigma^-1 (Z V^-1 Z'), whose second
  // factor is n Sigma wherever the first is not 0.
  const double N = Trees.NoOfTaxa(), Traits = Rates.Sigma.NoOfRows;
  const double Quadratic = N * VectByVectMult(Temp.InvSigma.Inv.Data, Rates.Sigma.Data);
  const double LogDet = Traits * V.LogDet + N * Temp.InvSigma.LogDet;
  return -0.5 * (N * Traits * L2PI + LogDet + Quadratic);
}

double MLFindAlphaMean(TREEV& V, std::span<const double> Y) { return TreePass(V, Y, {}); }

double CalcZAReg(const RATES& Rates, const TAXA& Taxa) {
  return Rates.Alpha[0] + VectByVectMult(Rates.Beta, Taxa.ConData);
}

LSFIT TestDesign(const TEMPCONVARS& Temp) {
  MATRIX Design(Temp.XW.NoOfCols, Temp.XW.NoOfRows);
  Transpose(Temp.XW, Design);
  std::vector<double> Y(Temp.ZW[0].begin(), Temp.ZW[0].end()), Coefficients(Design.NoOfCols);
  double RSS = 0;
  return LeastSquares(Design, Y, Coefficients, RSS);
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
