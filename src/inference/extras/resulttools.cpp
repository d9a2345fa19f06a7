/*
 * Boils sampled values down to a mean or a correlation, and prints joint-state probabilities and
 * stored models. TestModelFile changes ModelNo in the caller's Rates before each likelihood, so
 * that each printed row belongs to its own model.
 */
#include "inference/extras/resulttools.h"

#include <cmath>
#include <cstdio>
#include <numeric>

#include "foundation/errors.h"
#include "foundation/linefit.h"
#include "likelihood/likelihood.h"

namespace cladovex {

double FindMean(std::span<const double> Values) {
  // An empty span divides 0 by 0 and gives NaN.
  return std::accumulate(Values.begin(), Values.end(), 0.0) / static_cast<double>(Values.size());
}

double FindCorrelation(std::span<const double> X, std::span<const double> Y) {
  // RSqr has lost the direction of the relation, so the slope's sign is put back: 0.81 with a
  // slope of -2 gives -0.9.
  const LINEFIT Line = CalcRSqr(X, Y);
  return std::copysign(std::sqrt(Line.RSqr), Line.Slope);
}

void PrintNodeRecDep(OUTFILE& Out, const OPTIONS& Opt, std::span<const double> Partial,
                     double Total) {
  for (int State = 0; State < NoJointStates; State++) {
    // Under the covarion switch Partial must hold 2 * NoJointStates values.
    const double Twin = Opt.UseCovarion ? Partial[State + NoJointStates] : 0;
    Out.Print("%f\t", (Partial[State] + Twin) / Total);
  }
}

void PrintModelFile(const MODELFILE& ModelFile) {
  std::printf("No Model\t%d\nNo Param\t%d\n", ModelFile.NoModels(), ModelFile.NoParam());
  for (int Model = 0; Model < ModelFile.NoModels(); Model++) {
    std::printf("%d\t", Model);
    for (const double Value : ModelFile.ModelP[Model]) std::printf("%f\t", Value);
    std::printf("\n");
  }
}

void TestModelFile(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  std::printf("\n");
  for (int Model = 0; Model < Rates.ModelFile->NoModels(); Model++) {
    Rates.ModelNo = Model;
    std::printf("%d\t%f\n", Model, Likelihood(Opt, Trees, Rates));
  }
  throw Finished();
}

}  // namespace cladovex
