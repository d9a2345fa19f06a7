#include "likelihood/contrast/contrastsstd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/errors.h"
#include "foundation/mathlib.h"
#include "likelihood/contrast/contrasts.h"

namespace cladovex {
namespace {

double CaclStdContrastLhML(const CONTRAST& Contrast, const NODE& Root, CONTRASTRATES& Rates) {
  double Lh = 0;
  for (int Site = 0; Site < Contrast.Data.NoOfCols; Site++) {
    const CLADEFIT Fit =
        FitClade(Contrast, Root, Site, Contrast.SumOfProducts[Site][Site], Contrast.SumLogVar);
    Rates.Alpha[Site] = Fit.Alpha;
    Rates.SigmaSq[Site] = Fit.SigmaSq;
    Lh += Fit.Lh;
  }
  return Lh;
}

double CaclStdContrastLhMCMC(const CONTRAST& Contrast, const NODE& Root,
                             const CONTRASTRATES& Rates) {
  double Lh = 0;
  for (int Site = 0; Site < Contrast.Data.NoOfCols; Site++) {
    // A chain takes the mean square of the K contrasts K + 1 times.
    const double SumSq = Contrast.SumOfProducts[Site][Site] / (Root.NoTaxa - 1) * Root.NoTaxa +
                         CaclAlphaErr(Contrast, Root, Site, Rates.Alpha[Site]);
    Lh += CladeLh(Contrast, Root, SumSq, Contrast.SumLogVar, Rates.SigmaSq[Site]);
  }
  return Lh;
}

double CalcContLh(CONTRAST& Contrast, const NODE& Root, RATES& State) {
  CONTRASTRATES& Rates = State.ContrastRates;
  const int Sites = Contrast.Data.NoOfCols;

  // The root values are weighed by the Sigma that the state came with.
  double AlphaErr = 0;
  if (State.Analysis == ANALYSIS_ML)
    std::ranges::copy(Contrast.Data[Root.ID], Rates.Alpha.begin());
  else
    for (int Site = 0; Site < Sites; Site++)
      AlphaErr += CaclAlphaErr(Contrast, Root, Site, Rates.Alpha[Site]) / Rates.Sigma[Site][Site];

  Rates.Sigma = Contrast.SumOfProducts;
  ScaleMatrix(Rates.Sigma, 1.0 / (Root.NoTaxa - 1));
  Contrast.Square = Rates.Sigma;
  if (!Matrix_Invert(Contrast.Square, Contrast.Inverse)) {
    std::printf("Sig invert error\n");
    return Impossible;
  }

  const double N = Root.NoTaxa;
  const double LogDetV = Contrast.SumLogVar + std::log(Contrast.ExtraBL[Root.ID]);
  const double Quadratic = VectByVectMult(Contrast.Inverse.Inv.Data, Contrast.SumOfProducts.Data);
  return -0.5 *
         (N * Sites * L2PI + Sites * LogDetV + N * Contrast.Inverse.LogDet + Quadratic + AlphaErr);
}

// Least squares through the origin, of the first site's standardised contrasts on the others'.
void CaclRegBeta(const OPTIONS& Opt, CONTRAST& Contrast, std::span<double> Beta) {
  const MATRIX& Sums = Contrast.SumOfProducts;
  if (!Opt.TestCorrel) {
    std::ranges::fill(Beta, 0);
  } else if (Beta.size() == 1) {
    Beta[0] = Sums[0][1] / Sums[1][1];
  } else {
    for (size_t Row = 0; Row < Beta.size(); Row++)
      std::ranges::copy(Sums[Row + 1].subspan(1), Contrast.Square[Row].begin());
    if (!Matrix_Invert(Contrast.Square, Contrast.Inverse))
      throw Fatal("Matrix singular: %s::%d\n", "contrasts", __LINE__);
    MatrixByVectMult(Contrast.Inverse.Inv, Sums[0].subspan(1), Beta);
  }
}

double CaclRegContrastLh(const OPTIONS& Opt, CONTRAST& Contrast, const NODE& Root, RATES& State) {
  CONTRASTRATES& Rates = State.ContrastRates;
  if (State.Analysis == ANALYSIS_ML) CaclRegBeta(Opt, Contrast, Rates.RegBeta);

  const auto Residual = [&](std::span<const double> Values) {
    return Values[0] - VectByVectMult(Values.subspan(1), Rates.RegBeta);
  };
  Rates.RegAlpha = Residual(Contrast.Data[Root.ID]);
  double SumSq = 0;
  for (int No = 0; No < Root.NoTaxa - 1; No++) {
    const double Gap = Residual(Contrast.Cont[No]);
    SumSq += Gap * Gap / Contrast.Var[No];
  }
  Rates.RegSigma = SumSq / Root.NoTaxa;
  return CladeLh(Contrast, Root, SumSq, Contrast.SumLogVar, Rates.RegSigma);
}

}  // namespace

double CalcContrastLh(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  CalcContrastP(Opt, Trees, Rates);
  const NODE& Root = *Trees.Tree[Rates.TreeNo].Root;
  if (Opt.Model == MODEL_CONTRAST_CORREL) return CalcContLh(Trees.Contrast, Root, Rates);
  if (Opt.Model == MODEL_CONTRAST_REG) return CaclRegContrastLh(Opt, Trees.Contrast, Root, Rates);
  if (Rates.Analysis == ANALYSIS_ML)
    return CaclStdContrastLhML(Trees.Contrast, Root, Rates.ContrastRates);
  return CaclStdContrastLhMCMC(Trees.Contrast, Root, Rates.ContrastRates);
}

double CaclAlphaErr(const CONTRAST& Contrast, const NODE& Root, int Site, double Alpha) {
  const double Gap = Alpha - Contrast.Data[Root.ID][Site];
  return Gap * Gap / Contrast.ExtraBL[Root.ID];
}

}  // namespace cladovex
