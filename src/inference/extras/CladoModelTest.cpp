/*
 * Replays a table of coefficients and dependent values through the likelihood, and can also make
 * dependent values from a line plus noise. The replay prepares the rates and trees once; each row
 * then overwrites what the one before left in them.
 */
#include "inference/extras/CladoModelTest.h"

#include <algorithm>
#include <cstdio>

#include "foundation/errors.h"
#include "foundation/extras/numfile.h"
#include "inference/rates.h"
#include "likelihood/continuous/continuous.h"
#include "likelihood/likelihood.h"

namespace cladovex {

void CladoModeTest(const OPTIONS& Opt, TREES& Trees) {
  RATES Rates = CreatRates(Opt, Trees, ANALYSIS_MCMC);
  InitContinusTree(Opt, Trees, Rates.TreeNo);
  const NUMFILE Table = LoadNumFile("./Seq/Res.txt");
  for (int Row = 0; Row < Table.NoOfLines(); Row++) {
    SetData(Trees, Rates, Table.Data[Row]);
    std::printf("%d\t%f\n", Row, Likelihood(Opt, Trees, Rates));
  }
  throw Finished();
}

void SetData(TREES& Trees, RATES& Rates, std::span<const double> Row) {
  constexpr int NoCoefficients = 2;
  // Values beyond the number of taxa are ignored. With four taxa, the row 0.5, 2, 7, 8 sets the
  // rates to 0.5 and 2 and gives taxa 2 and 3 the values 7 and 8.
  if (std::ssize(Row) < Trees.NoOfTaxa())
    throw Fatal("A row has %zu values but was expecting %d\n", Row.size(), Trees.NoOfTaxa());
  std::copy_n(Row.begin(), std::min(NoCoefficients, Rates.NoOfRates()), Rates.Rates.begin());
  for (int Taxon = NoCoefficients; Taxon < Trees.NoOfTaxa(); Taxon++)
    Trees.Taxa[Taxon]->Dependant = Row[Taxon];
}

void GenDataFormModel(TREES& Trees, std::span<const double> Coefficients,
                      std::span<const double> Noise) {
  for (const auto& Taxa : Trees.Taxa) {
    std::printf("%f\t", Taxa->ConData[0]);
    // Noise is looked up by the taxon's own Index, so it must reach the largest one.
    Taxa->Dependant = Taxa->ConData[0] * Coefficients[1] + Coefficients[0] + Noise[Taxa->Index];
  }
}

}  // namespace cladovex
