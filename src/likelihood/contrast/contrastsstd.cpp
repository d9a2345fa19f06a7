#include "likelihood/contrast/contrastsstd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "foundation/errors.h"
#include "foundation/linalg.h"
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

// ln |Sigma|, from the triangular factor of the standardised contrasts, which Sigma's own
// factorisation would square: where some contrasts weigh vastly more than others, as under strong
// OU on tips at unequal depths, their products leave the others' share to rounding.
bool SigmaLogDet(CONTRAST& Contrast, const NODE& Root, double& LogDet) {
  const int Contrasts = Root.NoTaxa - 1, Sites = Contrast.Data.NoOfCols;
  MATRIX &Standardised = Contrast.Standardised, &Gram = Contrast.Gram;
  Standardised.Reshape(Contrasts, Sites);
  Gram.Reshape(Sites, Sites);
  for (int No = 0; No < Contrasts; No++) {
    const double Scale = 1 / std::sqrt(Contrast.Var[Root.FirstTip + No]);
    for (int Site = 0; Site < Sites; Site++)
      Standardised[No][Site] = Contrast.Cont[Root.FirstTip + No][Site] * Scale;
  }
  if (!ResidualGram(Standardised, 0, Gram, LogDet, Contrast.Factor)) return false;
  LogDet -= Sites * std::log(Contrasts);
  return true;
}

// Without correlation Sigma is diagonal, and singular only where a site has no variance at all.
bool DiagonalLogDet(const MATRIX& Sigma, double& LogDet) {
  LogDet = 0;
  for (int Site = 0; Site < Sigma.NoOfRows; Site++) {
    if (!(Sigma[Site][Site] > 0)) return false;
    LogDet += std::log(Sigma[Site][Site]);
  }
  return true;
}

double CalcContLh(const OPTIONS& Opt, CONTRAST& Contrast, const NODE& Root, RATES& State) {
  CONTRASTRATES& Rates = State.ContrastRates;
  const int Sites = Contrast.Data.NoOfCols;

  Rates.Sigma = Contrast.SumOfProducts;
  ScaleMatrix(Rates.Sigma, 1.0 / (Root.NoTaxa - 1));
  double LogDetSigma = 0;
  if (!(Opt.TestCorrel ? SigmaLogDet(Contrast, Root, LogDetSigma)
                       : DiagonalLogDet(Rates.Sigma, LogDetSigma))) {
    std::printf("Sig invert error\n");
    return Impossible;
  }

  // The root values are weighed by the state's own Sigma, so that the likelihood of a state does
  // not depend on the state that the chain came from.
  double AlphaErr = 0;
  if (State.Analysis == ANALYSIS_ML)
    std::ranges::copy(Contrast.Data[Root.ID], Rates.Alpha.begin());
  else
    for (int Site = 0; Site < Sites; Site++)
      AlphaErr += CaclAlphaErr(Contrast, Root, Site, Rates.Alpha[Site]) / Rates.Sigma[Site][Site];

  // Sigma is the contrasts' mean product, so the trace of Sigma^-1 times their sum of products is
  // their number times the number of sites.
  const double N = Root.NoTaxa;
  const double LogDetV = Contrast.SumLogVar + std::log(Contrast.ExtraBL[Root.ID]);
  const double Quadratic = (N - 1) * Sites;
  return -0.5 * (N * Sites * L2PI + Sites * LogDetV + N * LogDetSigma + Quadratic + AlphaErr);
}

// Least squares through the origin, of the first site's standardised contrasts on the others',
// solved on the contrasts themselves: their variances can span dozens of orders of magnitude, and
// the normal equations would square the condition. False when a contrast is not finite, or when
// the predictors give the first site exactly: its variance is then 0. A constant predictor has no
// contrasts, and is one of the designs that no fit can tell apart.
bool CaclRegBeta(CONTRAST& Contrast, std::span<double> Beta, double& SumSq) {
  MATRIX& Design = Contrast.Design;
  std::vector<double>& Response = Contrast.Response;
  for (int No = 0; No < Design.NoOfRows; No++) {
    const double Scale = 1 / std::sqrt(Contrast.Var[No]);
    const std::span<const double> Values = Contrast.Cont[No];
    Response[No] = Values[0] * Scale;
    for (size_t Slope = 0; Slope < Beta.size(); Slope++)
      Design[No][Slope] = Values[Slope + 1] * Scale;
  }
  const auto Finite = [](double Value) { return std::isfinite(Value); };
  if (!std::ranges::all_of(Response, Finite) || !std::ranges::all_of(Design.Data, Finite))
    return false;
  const LSFIT Fit = LeastSquares(Design, Response, Beta, SumSq, Contrast.Factor);
  if (Fit == LSFIT::Singular) throw Fatal("Matrix singular: %s::%d\n", "contrasts", __LINE__);
  return Fit == LSFIT::Fitted;
}

double CaclRegContrastLh(const OPTIONS& Opt, CONTRAST& Contrast, const NODE& Root, RATES& State) {
  CONTRASTRATES& Rates = State.ContrastRates;
  const auto Residual = [&](std::span<const double> Values) {
    return Values[0] - VectByVectMult(Values.subspan(1), Rates.RegBeta);
  };

  double SumSq = 0;
  const bool Fitted = State.Analysis == ANALYSIS_ML && Opt.TestCorrel;
  if (Fitted && !CaclRegBeta(Contrast, Rates.RegBeta, SumSq)) return Impossible;
  if (!Fitted) {
    if (State.Analysis == ANALYSIS_ML) std::ranges::fill(Rates.RegBeta, 0);
    for (int No = 0; No < Root.NoTaxa - 1; No++) {
      const double Gap = Residual(Contrast.Cont[No]);
      SumSq += Gap * Gap / Contrast.Var[No];
    }
  }
  Rates.RegAlpha = Residual(Contrast.Data[Root.ID]);
  Rates.RegSigma = SumSq / Root.NoTaxa;
  return CladeLh(Contrast, Root, SumSq, Contrast.SumLogVar, Rates.RegSigma);
}

}  // namespace

double CalcContrastLh(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  CalcContrastP(Opt, Trees, Rates);
  const NODE& Root = *Trees.Tree[Rates.TreeNo].Root;
  if (Opt.Model == MODEL_CONTRAST_CORREL) return CalcContLh(Opt, Trees.Contrast, Root, Rates);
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
