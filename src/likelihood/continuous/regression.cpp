#include "likelihood/continuous/regression.h"

#include <algorithm>

#include "foundation/errors.h"
#include "foundation/linalg.h"
#include "likelihood/continuous/ckappa.h"
#include "likelihood/continuous/gls.h"

namespace cladovex {

REGRESSIONFIT FindRSquared(const OPTIONS& Opt, TREES& Trees, const RATES& Rates) {
  TREEV& V = FindTreeV(Trees, Rates);
  std::vector<double> Observed, Predicted;
  for (const auto& Taxa : Trees.Taxa) {
    Observed.push_back(Taxa->Dependant);
    Predicted.push_back(CalcZAReg(Rates, *Taxa));
  }
  const bool Flat = std::ranges::min(Predicted) == std::ranges::max(Predicted);
  for (std::vector<double>* Values : {&Observed, &Predicted}) {
    const double Mean = MLFindAlphaMean(V, *Values);
    for (double& Value : *Values) Value -= Mean;
  }

  const double SST = VInvForm(V, Observed, Observed);
  const double Shared = VInvForm(V, Predicted, Observed);
  // A prediction without slopes explains nothing; the formula would divide rounding errors.
  // Those of a perfect one must not take SSE below 0. The forms are divided before they are
  // multiplied: where OU gives some tips a tiny variance, each can pass 1e154, and their product
  // would overflow.
  const double RSquared =
      Flat ? 0 : std::min(Shared / VInvForm(V, Predicted, Predicted) * (Shared / SST), 1.0);
  // Sigma is the residuals' r' V^-1 r / n, taken from the fit where residuals formed one taxon at a
  // time would lose it. With an intercept the fit of maximum likelihood leaves SST - r' V^-1 r as
  // the share that R^2 gives, which a squared correlation near 1 cannot tell.
  const double Residual = Trees.NoOfTaxa() * Rates.Sigma[0][0];
  const bool Fitted = Rates.Analysis == ANALYSIS_ML && !Opt.AlphaZero;
  return {.RSquared = RSquared,
          .SSE = Fitted ? Residual : (1 - RSquared) * SST,
          .SST = SST,
          .ErrorRatio = (SST - Residual) / SST};
}

std::vector<double> FindRegVar(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  TEMPCONVARS& Temp = Trees.TempConVars;
  SetDesign(Opt, Trees, FindTreeV(Trees, Rates));
  Temp.Design.Reshape(Temp.XW.NoOfCols, Temp.XW.NoOfRows);
  Transpose(Temp.XW, Temp.Design);
  if (!InvertGram(Temp.Design, Temp.InvXVX, Temp.Factor))
    throw Fatal("Error inverting matrix, matrix is singular, %s::%d\n", "continuous", __LINE__);

  std::vector<double> Variances(Temp.XVX.NoOfRows);
  for (size_t Row = 0; Row < Variances.size(); Row++)
    Variances[Row] = Temp.InvXVX[Row][Row] * Rates.Sigma[0][0];
  // The design is centred, and the intercept is its first coefficient less the slopes times the
  // means, whose variance is that of the combination (1, -means).
  if (!Opt.AlphaZero) {
    std::vector<double> Combination(Temp.XMeans.size());
    std::ranges::transform(Temp.XMeans, Combination.begin(), std::negate());
    Combination.front() = 1;
    Variances.front() = InverseGramForm(Temp.Design, Temp.Factor, Combination) * Rates.Sigma[0][0];
  }
  return Variances;
}

}  // namespace cladovex
