/*
 * Draws random parameter values and evaluates the likelihood until one set is possible, leaving
 * Rates at that set. Discrete data are tried first with a separate draw for each rate, then with
 * one value shared by all; continuous data draw the estimated tree transforms instead. The draw
 * functions fill Rates, and Search judges the result.
 */
#include "inference/start.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "inference/modelfile.h"
#include "likelihood/continuous/ckappa.h"
#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

void SetRandStart(const OPTIONS& Opt, RATES& Rates) {
  const double Scale = RandScale(Rates.RS);
  for (double& Rate : Rates.Rates) Rate = RandDouble(Rates.RS);
  if (Opt.UseCovarion) Rates.CVOnOff = Rates.CVOffOn = RandDouble(Rates.RS) * Scale;
  if (Opt.EstKappa) Rates.Kappa = RandDouble(Rates.RS);
}

// Equal rates have real eigenvalues, which random ones seldom do when there are many states.
void Set1RandRate(const OPTIONS& /*Opt*/, RATES& Rates) {
  const double Scale = RandScale(Rates.RS);
  std::ranges::fill(Rates.Rates, RandDouble(Rates.RS) * Scale);
}

void SetRandTransforms(const OPTIONS& Opt, RATES& Rates) {
  std::vector<double> Draws;
  for (const TRANSFORM& Transform : TRANSFORMS) {
    // Most of the range of OU erases the tree altogether.
    const double Width = Transform.Value == OU.Value ? 1 : Transform.Range.Width();
    // Only estimated transforms add a draw, so Draws holds their values in the order of
    // TRANSFORMS, without gaps.
    if (Opt.*Transform.Est) Draws.push_back(RandDouble(Rates.RS) * Width);
  }
  if (Rates.Analysis == ANALYSIS_ML) Rates.Rates = Draws;
  MapConParams(Opt, Rates, Draws);
}

bool Search(const OPTIONS& Opt, TREES& Trees, RATES& Rates, void (*Draw)(const OPTIONS&, RATES&),
            int Attempts = MaxStartAttempts) {
  for (int Attempt = 0; Attempt < Attempts; Attempt++) {
    Draw(Opt, Rates);
    if (Likelihood(Opt, Trees, Rates) != Impossible) return true;
    if (Rates.ModelFile) ChangeModelFile(Rates);
  }
  return false;
}

bool FindRandConSet(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  if (Opt.ModelType() == MODEL_TYPE_CONTRAST && Likelihood(Opt, Trees, Rates) == Impossible)
    throw Fatal("Starting likelihood for contrast is invalid.\n");
  // Without an estimated transform or a model file every attempt would evaluate the same values,
  // so one is enough.
  const bool AttemptsDiffer = EstTreeTransform(Opt) || Rates.ModelFile;
  return Search(Opt, Trees, Rates, SetRandTransforms, AttemptsDiffer ? MaxStartAttempts : 1);
}

}  // namespace

bool FindValidStartSet(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  if (Rates.Rates.empty()) return false;
  // The second search runs only when the first has used up its 10000 attempts.
  const bool Found = Opt.UseContinuousData() ? FindRandConSet(Opt, Trees, Rates)
                                             : Search(Opt, Trees, Rates, SetRandStart) ||
                                                   Search(Opt, Trees, Rates, Set1RandRate);
  if (!Found) throw NoValidStart();
  return true;
}

Fatal NoValidStart() {
  return Fatal(
      "Cannot find a valid set of starting parameters. Please see manual for solutions.\n");
}

// An exponent of 0 gives 0.001, 3 gives 1 and 6 gives 1000.
double RandScale(RANDSTATES& RS) { return 0.001 * std::pow(10, RandIntRange(RS, 7)); }

}  // namespace cladovex
