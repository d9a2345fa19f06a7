/*
 * Maps the state's free vector or stored model to parameters first, because the calculation chosen
 * by model type then reads them from Rates.
 */
#include "likelihood/likelihood.h"

#include "likelihood/continuous/gls.h"
#include "likelihood/contrast/contrastsstd.h"
#include "likelihood/discrete/pruning.h"
#include "likelihood/mapping.h"

namespace cladovex {

double Likelihood(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  if (Rates.ModelFile)
    MapModelFile(Opt, Rates);
  else
    MapRates(Opt, Rates);

  switch (Opt.ModelType()) {
    case MODEL_TYPE_DISCRETE:
      Rates.Lh = CalcDiscreteLh(Opt, Trees, Rates);
      break;
    case MODEL_TYPE_CONTINUOUS:
      Rates.Lh = LHRandWalk(Opt, Trees, Rates);
      break;
    case MODEL_TYPE_CONTRAST:
      Rates.Lh = CalcContrastLh(Opt, Trees, Rates);
      break;
  }
  // NaN equals nothing, not even itself, so one marker value lets callers test for failure with
  // ==.
  if (!IsNum(Rates.Lh)) Rates.Lh = Impossible;
  return Rates.Lh;
}

bool IsBetterLh(double Lh, double Best) {
  // Impossible is tested by equality because a genuine value may be lower still. Two impossible
  // values give false.
  return Lh != Impossible && (Best == Impossible || Lh > Best);
}

}  // namespace cladovex
