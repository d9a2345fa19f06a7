/*
 * Computes further forms of the contrast likelihoods, and the estimates behind them, from a
 * CONTRAST already filled for the given tree. The root's row of Data supplies the root values,
 * while Cont and Var supply the squared and standardised contrasts. The CONTRAST is only read;
 * estimates and likelihoods go into the rates passed in or are returned.
 */
#include "likelihood/extras/contrastforms.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "foundation/errors.h"
#include "likelihood/contrast/contrasts.h"
#include "likelihood/extras/contrasttools.h"

namespace cladovex {
namespace {

// Alpha and Sigma are written by index, so both must already have a place for Site.
// GetConStdMLAlpha differs in that it sizes Alpha itself.
void StoreEstimates(const CONTRAST& Contrast, const TREE& Tree, CONTRASTRATES& Rates, int Site) {
  Rates.Alpha[Site] = Contrast.Data[Tree.Root->ID][Site];
  Rates.Sigma[Site][Site] = CalcContrastCoVar(Contrast, Tree, Site, Site);
}

// Dividing by the root of the variance lets plain products of the rows stand for weighted ones: a
// contrast of 6 with variance 4 becomes 3, whose square 9 equals 36 / 4.
MATRIX Standardised(const CONTRAST& Contrast, const TREE& Tree, int FirstSite, int NoOfSites) {
  MATRIX Rows(Tree.NoContrast(), NoOfSites);
  for (int No = 0; No < Rows.NoOfRows; No++)
    for (int Col = 0; Col < NoOfSites; Col++)
      Rows[No][Col] = Contrast.Cont[No][FirstSite + Col] / std::sqrt(Contrast.Var[No]);
  return Rows;
}

}  // namespace

SITESUMS GetCalcSiteLhParams(const CONTRAST& Contrast, int Site) {
  return {.SumSq = Contrast.SumOfProducts[Site][Site], .SumLogVar = Contrast.SumLogVar};
}

double CalcSiteLh(const CONTRAST& Contrast, const TREE& Tree, CONTRASTRATES& Rates, int Site) {
  StoreEstimates(Contrast, Tree, Rates, Site);
  const SITESUMS Sums = GetCalcSiteLhParams(Contrast, Site);
  // The fit is handed the contrasts and their sums but not Rates, so the estimates stored above
  // are a result for the caller and not an input here.
  return FitClade(Contrast, *Tree.Root, Site, Sums.SumSq, Sums.SumLogVar).Lh;
}

double CalcContrastMCMCSiteLh(const CONTRAST& Contrast, const TREE& Tree, CONTRASTRATES& Rates,
                              int Site) {
  // This must be read before StoreEstimates overwrites Sigma, or the value would belong to the new
  // rate. Sigma must be positive on entry, as its logarithm is taken.
  const double Lh = Tree.Root->NoTaxa * std::log(2 * std::numbers::pi * Rates.Sigma[Site][Site]);
  StoreEstimates(Contrast, Tree, Rates, Site);
  return Lh;
}

// Contrast holds the values of one tree, so Rates.TreeNo must name the tree last evaluated. Each
// call also replaces the rates it reads: a second call without setting Sigma again works from the
// estimates left by the first.
void CalcContrastMCMC(const TREES& Trees, RATES& Rates) {
  const TREE& Tree = Trees.Tree[Rates.TreeNo];
  Rates.Lh = 0;
  for (int Site = 0; Site < Trees.NoOfSites; Site++)
    Rates.Lh += CalcContrastMCMCSiteLh(Trees.Contrast, Tree, Rates.ContrastRates, Site);
}

void GetConStdMLAlpha(const CONTRAST& Contrast, const TREE& Tree, CONTRASTRATES& Rates) {
  const std::span<const double> Root = Contrast.Data[Tree.Root->ID];
  Rates.Alpha.assign(Root.begin(), Root.end());
}

double CaclAllSiteLhContMult(std::span<const double> X, const MATRIX& M) {
  return BilinearForm(X, M, X);
}

// The result is 0 where the mean equals X. For contrasts 1 and 3 with variances 1 and 2, X = 1
// gives gaps 0 and 2, a sum of 0 + 4 / 2 = 2, a mean of 1 and so a result of 0.
double NewCalcSig(const CONTRAST& Contrast, const TREE& Tree, double X) {
  double Sum = 0;
  for (int No = 0; No < Tree.NoContrast(); No++) {
    const double Gap = Contrast.Cont[No][0] - X;
    Sum += Gap * Gap / Contrast.Var[No];
  }
  return Sum / Tree.NoContrast() - X;
}

void TestCalcSig(const CONTRAST& Contrast, const TREE& Tree) {
  // Counting in whole tenths keeps rounding errors from adding up over the steps.
  for (int Tenths = -100; Tenths <= 100; Tenths++) {
    const double X = Tenths / 10.0;
    std::printf("%f\t%f\n", X, NewCalcSig(Contrast, Tree, X));
  }
  throw Finished();
}

double CaclRegAlphaLh(const CONTRAST& Contrast, const TREE& Tree, double Alpha) {
  return CaclAlphaErr(Contrast, *Tree.Root, 0, Alpha) / Contrast.Var[LastContrast(*Tree.Root)];
}

// Site 0 is the dependent variable, and Beta holds one slope for each later site, in site order.
// Root values 5 and 2 with slope 1.5 give 5 - 3 = 2.
double CalcRegAlpha(const CONTRAST& Contrast, const TREE& Tree, std::span<const double> Beta) {
  const std::span<const double> Root = Contrast.Data[Tree.Root->ID];
  return Root[0] - VectByVectMult(Root.subspan(1), Beta);
}

MATRIX SetRegUyMatrix(const CONTRAST& Contrast, const TREE& Tree) {
  return Standardised(Contrast, Tree, 0, 1);
}

MATRIX SetRegUxMatrix(const CONTRAST& Contrast, const TREE& Tree) {
  return Standardised(Contrast, Tree, 1, Contrast.Cont.NoOfCols - 1);
}

}  // namespace cladovex
