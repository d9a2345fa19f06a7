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

// Out = Rows V^-1. Threads take blocks of columns, so no sum depends on their number.
void TimesInvV(TEAM& Team, const MATRIX& Rows, const INVERSEV& V, MATRIX& Out) {
  const int N = Rows.NoOfCols, Blocks = Team.Size();
  for (int Row = 0; Row < Rows.NoOfRows; Row++)
    Team.Run([&] {
#pragma omp for schedule(static) nowait
      for (int Block = 0; Block < Blocks; Block++) {
        const int First = N * Block / Blocks, Last = N * (Block + 1) / Blocks;
        VectByMatrixMult(Rows[Row], V.InvV.Inv, Out[Row].subspan(First, Last - First), First);
      }
    });
}

void CalcZ(const OPTIONS& Opt, TREES& Trees) {
  MATRIX& Z = Trees.TempConVars.Z;
  for (const auto& Taxa : Trees.Taxa)
    for (int Trait = 0; Trait < Z.NoOfRows; Trait++)
      Z[Trait][Taxa->Index] =
          Opt.Model == MODEL_CON_REGRESSION ? Taxa->Dependant : Taxa->ConData[Trait];
}

// Y less its first value, with an intercept, which then takes that value back: a constant Y is so
// fitted exactly, and its rate is 0 rather than a rounding error with a huge likelihood.
std::vector<double> Shifted(const OPTIONS& Opt, std::span<const double> Y) {
  const double Shift = Opt.AlphaZero ? 0 : Y.front();
  std::vector<double> Values(Y.begin(), Y.end());
  for (double& Value : Values) Value -= Shift;
  return Values;
}

// The coefficients (X' V^-1 X)^-1 X' V^-1 Y, as an intercept and slopes.
void FitDesign(const OPTIONS& Opt, TEMPCONVARS& Temp, std::span<const double> Y, double& Alpha,
               std::span<double> Beta) {
  MatrixByVectMult(Temp.XTV, Shifted(Opt, Y), Temp.XVY);
  MatrixByVectMult(Temp.InvXVX.Inv, Temp.XVY, Temp.Coefficients);
  Alpha = Opt.AlphaZero ? 0 : Temp.Coefficients.front() + Y.front();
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
  return Det > LeastSpread * M[0][0] * M[1][1];
}

bool MLFindAlphaBeta(const OPTIONS& Opt, TREES& Trees, const INVERSEV& V, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetDesign(Opt, Trees, V);
  if (!FindTVT(Temp)) return false;
  for (int Site = 0; Site < Trees.NoOfSites; Site++)
    FitDesign(Opt, Temp, Temp.Z[Site], Rates.Alpha[Site], std::span(Rates.Beta).subspan(Site, 1));
  return true;
}

// False when the predictors give the dependent value exactly, but for rounding: its residual
// variance is then 0 and the likelihood unbounded. The residual sum of squares is the last pivot
// of [X Y]' V^-1 [X Y], and so is tested as the pivots of X' V^-1 X are.
bool FindMLRagVals(const OPTIONS& Opt, TREES& Trees, const INVERSEV& V, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetDesign(Opt, Trees, V);
  if (!InvertPositiveDefinite(Temp.XVX, Temp.InvXVX))
    throw Fatal("Error inverting sigma matrix, matrix is singular\n");
  if (!Opt.TestCorrel) {
    Rates.Alpha[0] = MLFindAlphaMean(V, Temp.Z[0]);
    std::ranges::fill(Rates.Beta, 0);
    return true;
  }
  FitDesign(Opt, Temp, Temp.Z[0], Rates.Alpha[0], Rates.Beta);
  const std::vector<double> Y = Shifted(Opt, Temp.Z[0]);
  const double Total = BilinearForm(Y, V.InvV.Inv, Y);
  const double Left = Total - VectByVectMult(Temp.Coefficients, Temp.XVY);
  return Left > RoundingShare(Temp.XVX.NoOfRows + 1) * Total;
}

bool EstimateMeans(const OPTIONS& Opt, TREES& Trees, const INVERSEV& V, RATES& Rates) {
  if (Opt.Model == MODEL_CON_DIRECTIONAL) return MLFindAlphaBeta(Opt, Trees, V, Rates);
  if (Opt.Model == MODEL_CON_REGRESSION) return FindMLRagVals(Opt, Trees, V, Rates);
  for (int Site = 0; Site < Trees.NoOfSites; Site++)
    Rates.Alpha[Site] = Opt.AlphaZero ? 0 : MLFindAlphaMean(V, Trees.TempConVars.Z[Site]);
  return true;
}

// Turns the values in Z into residuals.
void CalcZAlpha(const OPTIONS& Opt, TREES& Trees, const INVERSEV& V, const RATES& Rates) {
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
void CalcSigma(const OPTIONS& Opt, TEMPCONVARS& Temp, const INVERSEV& V, MATRIX& Sigma) {
  TimesInvV(Temp.Team, Temp.Z, V, Temp.ZV);
  for (int J = 0; J < Sigma.NoOfRows; J++)
    for (int K = J; K < Sigma.NoOfCols; K++)
      Sigma[J][K] = Sigma[K][J] =
          J == K || Opt.TestCorrel ? VectByVectMult(Temp.ZV[J], Temp.Z[K]) / Temp.Z.NoOfCols : 0;
}

}  // namespace

double LHRandWalk(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetStateData(Opt, Trees, Rates);
  const INVERSEV& V = FindInvV(Opt, Trees, Rates);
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
  const double LogDet = Traits * V.InvV.LogDet + N * Temp.InvSigma.LogDet;
  return -0.5 * (N * Traits * L2PI + LogDet + Quadratic);
}

double MLFindAlphaMean(const INVERSEV& V, std::span<const double> Y) {
  // Taken around the first value, the mean of a constant trait is exact. Its rate is then 0, and
  // not a rounding error with a huge likelihood.
  double Shift = 0;
  for (size_t Taxon = 0; Taxon < Y.size(); Taxon++)
    Shift += V.MeanWeights[Taxon] * (Y[Taxon] - Y[0]);
  return Y[0] + Shift;
}

double CalcZAReg(const RATES& Rates, const TAXA& Taxa) {
  return Rates.Alpha[0] + VectByVectMult(Rates.Beta, Taxa.ConData);
}

void SetDesign(const OPTIONS& Opt, TREES& Trees, const INVERSEV& V) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  const int FirstSlope = Opt.AlphaZero ? 0 : 1;
  if (!Opt.AlphaZero) std::ranges::fill(Temp.XT[0], 1);
  if (Opt.Model == MODEL_CON_DIRECTIONAL)
    std::ranges::copy(V.Diagonal, Temp.XT[FirstSlope].begin());
  else
    for (const auto& Taxa : Trees.Taxa)
      for (int Site = 0; Site < Trees.NoOfSites; Site++)
        Temp.XT[FirstSlope + Site][Taxa->Index] = Taxa->ConData[Site];

  TimesInvV(Temp.Team, Temp.XT, V, Temp.XTV);
  for (int Row = 0; Row < Temp.XVX.NoOfRows; Row++)
    MatrixByVectMult(Temp.XT, Temp.XTV[Row], Temp.XVX[Row]);
}

}  // namespace cladovex
