// Further forms and pieces of the contrast likelihoods, on the tree last evaluated. Of the K
// contrasts of a site, Q is the sum of Cont^2 / Var.
#pragma once

#include <span>

#include "foundation/matrix.h"
#include "likelihood/contrast/contrastsstd.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

struct SITESUMS {
  double SumSq = 0;  // Q
  double SumLogVar = 0;
};

SITESUMS GetCalcSiteLhParams(const CONTRAST& Contrast, int Site);

// Both leave the site's root value in Rates.Alpha and Q / K on the diagonal of Rates.Sigma, which
// only the correlation model has. The first returns the site's greatest log-likelihood, the second
// (K + 1) ln(2 pi Sigma) of the rate that it replaces.
double CalcSiteLh(const CONTRAST& Contrast, const TREE& Tree, CONTRASTRATES& Rates, int Site);
double CalcContrastMCMCSiteLh(const CONTRAST& Contrast, const TREE& Tree, CONTRASTRATES& Rates,
                              int Site);

// Sets Rates.Lh to the sum of the second over the sites.
void CalcContrastMCMC(const TREES& Trees, RATES& Rates);

// Sets Rates.Alpha to the root values.
void GetConStdMLAlpha(const CONTRAST& Contrast, const TREE& Tree, CONTRASTRATES& Rates);

// Another name for it.
inline constexpr auto& CalcMCMCAlpha = CaclAlphaErr;

// X' M X. Two sites need no form of their own.
double CaclAllSiteLhContMult(std::span<const double> X, const MATRIX& M);
inline constexpr auto& CaclAllSiteLhContMultS2 = CaclAllSiteLhContMult;

// The mean of (Cont - X)^2 / Var at the first site, less X.
double NewCalcSig(const CONTRAST& Contrast, const TREE& Tree, double X);

// Tabulates it from -10 to 10, and ends the process.
[[noreturn]] void TestCalcSig(const CONTRAST& Contrast, const TREE& Tree);

// CaclAlphaErr of the first site, divided by the variance of the root's last contrast.
double CaclRegAlphaLh(const CONTRAST& Contrast, const TREE& Tree, double Alpha);

// The intercept of the line with these slopes through the root values.
double CalcRegAlpha(const CONTRAST& Contrast, const TREE& Tree, std::span<const double> Beta);

// The standardised contrasts, one in each row: of the first site, and of all the others.
MATRIX SetRegUyMatrix(const CONTRAST& Contrast, const TREE& Tree);
MATRIX SetRegUxMatrix(const CONTRAST& Contrast, const TREE& Tree);

}  // namespace cladovex
