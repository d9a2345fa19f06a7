/*
 * Carries a configured run through its checks, its preparation and its analysis. RunAnalysis calls
 * PreProcess between the checks and the search, and everything passes through the same Opt and
 * Trees, which the steps fill in for one another.
 */
#include "app/initialise.h"

#include <algorithm>

#include "foundation/randdists.h"
#include "foundation/threaded.h"
#include "inference/mcmc/mcmc.h"
#include "inference/ml/ml.h"
#include "input/checks.h"
#include "input/data.h"
#include "input/ptrees.h"
#include "input/treeedit.h"
#include "input/vardata.h"
#include "likelihood/continuous/continuous.h"
#include "likelihood/contrast/contrasts.h"
#include "likelihood/discrete/partials.h"
#include "likelihood/hooks.h"

namespace cladovex {

void PreProcess(OPTIONS& Opt, TREES& Trees) {
  if (Opt.Model == MODEL_CONTRAST_REG && !Opt.TestCorrel) SetDataRegTC(Trees);
  SetNoOfThreads(Opt.Cores);
  SeedGenerator(Opt.Seed);
  if (Opt.LoadModels) Opt.AutoTuneRD = false;
  if (Opt.UseVarData) Opt.VarData = LoadVarData(Opt.VarDataFile, Trees);
  // The conversion comes before the addition, so the sum is formed in ITERATION: 1000 iterations
  // give a start at 1001.
  if (Opt.Stones) Opt.Stones->StartIt = ITERATION{Opt.Itters} + 1;
  Opt.LogFile = OpenWrite(Opt.LogFN);

  switch (Opt.ModelType()) {
    case MODEL_TYPE_DISCRETE:
      InitDiscrete(Opt, Trees);
      break;
    case MODEL_TYPE_CONTINUOUS:
      InitContinus(Opt, Trees);
      break;
    case MODEL_TYPE_CONTRAST:
      // The thread limit is read after SetNoOfThreads has applied Opt.Cores.
      SetPTrees(Trees, std::min(Opt.Cores, GetMaxThreads()));
      InitContrastAll(Opt, Trees);
      break;
  }
  InitEstData(Trees);

  if (!Opt.SaveTrees.empty()) SaveTrees(Opt.SaveTrees, Trees);
  Opt.AutoTuneDD = !Opt.FixDataDev && !Trees.EstValues.empty();
}

void RunAnalysis(OPTIONS& Opt, TREES& Trees) {
  CheckOptions(Opt);
  PreProcess(Opt, Trees);
  if (Opt.Analysis == ANALYSIS_MCMC)
    MCMC(Opt, Trees);
  else
    FindML(Opt, Trees);
  // PreProcess opened this log, so it must have run first.
  Opt.LogFile->Close();
  FreeTreeBigLh(Opt, Trees);
}

}  // namespace cladovex
