/*
 * Computes plain moments of the continuous traits across taxa, and the pieces of a least-squares
 * fit. CalcVar and CalcCoVar share CentredProducts and differ in their divisor, and CalcDVarCoVar
 * assembles their results into one matrix. Of the estimators, only FindMLVarMatic takes the
 * relatedness of the taxa into account, through the inverse of V.
 */
#include "likelihood/extras/moments.h"

#include <cstdio>

#include "likelihood/continuous/gls.h"

namespace cladovex {
namespace {

// Centring first keeps the digits that a large mean would cancel.
double CentredProducts(const TREES& Trees, int Site, int Other) {
  const double Mean = FindSum(Trees, Site) / Trees.NoOfTaxa();
  const double OtherMean = FindSum(Trees, Other) / Trees.NoOfTaxa();
  double Sum = 0;
  for (const auto& Taxa : Trees.Taxa)
    Sum += (Taxa->ConData[Site] - Mean) * (Taxa->ConData[Other] - OtherMean);
  return Sum;
}

}  // namespace

double FindSum(const TREES& Trees, int Site) {
  double Sum = 0;
  for (const auto& Taxa : Trees.Taxa) Sum += Taxa->ConData[Site];
  return Sum;
}

double FindSumSqu(const TREES& Trees, int Site) {
  double Sum = 0;
  for (const auto& Taxa : Trees.Taxa) Sum += Taxa->ConData[Site] * Taxa->ConData[Site];
  return Sum;
}

double CalcVar(const TREES& Trees, int Site) {
  // Needs at least two taxa. The values 1, 2 and 3 have centred products of 2, hence a variance of
  // 1, whereas CalcCoVar of that site with itself gives 2/3.
  return CentredProducts(Trees, Site, Site) / (Trees.NoOfTaxa() - 1);
}

double CalcCoVar(const TREES& Trees, int Site, int Other) {
  return CentredProducts(Trees, Site, Other) / Trees.NoOfTaxa();
}

MATRIX CalcDVarCoVar(const TREES& Trees) {
  MATRIX Sigma(Trees.NoOfSites, Trees.NoOfSites);
  for (int Site = 0; Site < Trees.NoOfSites; Site++) {
    Sigma[Site][Site] = CalcVar(Trees, Site);
    // Each pair is computed once, below the diagonal, and written to both places, so the matrix is
    // exactly symmetric.
    for (int Other = 0; Other < Site; Other++)
      Sigma[Site][Other] = Sigma[Other][Site] = CalcCoVar(Trees, Site, Other);
  }
  return Sigma;
}

// The residuals follow the order of Trees.Taxa.
std::vector<double> RegCalcZAlpha(const TREES& Trees, const RATES& Rates) {
  std::vector<double> Residuals;
  for (const auto& Taxa : Trees.Taxa)
    Residuals.push_back(Taxa->Dependant - CalcZAReg(Rates, *Taxa));
  return Residuals;
}

double FindMLVarMatic(const INVERSEV& V, std::span<const double> First,
                      std::span<const double> Second) {
  // V.Singular is not looked at here, so the inverse must be valid on entry, and both vectors must
  // follow the order of its rows.
  return BilinearForm(First, V.InvV.Inv, Second) / V.InvV.Inv.NoOfRows;
}

void PrintMathmatCode() {
  std::printf(
      "Part3 = -0.5*ZA.Inverse[ArrayFlatten[Outer[Times, Sigma, V]]].ZA;\n"
      "Part2 = ((NoOfSites * Log[Det[V]]) + (NoOfTaxa * Log[Det[Sigma]]) * -0.5;\n"
      "Part1 = 1.8378770664093453 ((-(NoOfTaxa*NoOfSites))/2);\n"
      "Lh = Part1 + Part2 + Part3;\n"
      "Lh = (Log[2 Pi] ((-(NoOfTaxa*NoOfSites))/2)) + "
      "(Log[Det[ArrayFlatten[Outer[Times, Sigma, V]]]^-0.5]) + "
      "(-0.5*ZA.Inverse[ArrayFlatten[Outer[Times, Sigma, V]]].ZA)\n");
}

}  // namespace cladovex
