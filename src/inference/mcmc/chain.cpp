#include "inference/mcmc/chain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/errors.h"
#include "inference/mcmc/priors.h"
#include "inference/mcmc/proposals.h"
#include "inference/ml/ml.h"
#include "inference/rates.h"
#include "inference/start.h"
#include "likelihood/likelihood.h"

namespace cladovex {
namespace {

// The mean of the values that a site does have; 0 when it has none.
double ObservedMean(const TREES& Trees, int Site) {
  const bool Dependant = Site == ESTVALUE::DependantSite;
  double Sum = 0;
  int Count = 0;
  for (const auto& Taxa : Trees.Taxa) {
    if (Dependant ? Taxa->EstDepData : Taxa->EstDataP[Site]) continue;
    Sum += Dependant ? Taxa->Dependant : Taxa->ConData[Site];
    Count++;
  }
  return Sum / std::max(Count, 1);
}

}  // namespace

CHAIN::CHAIN(OPTIONS& Opt, TREES& Trees)
    : Current(CreatRates(Opt, Trees, ANALYSIS_MCMC)), Opt(Opt), Trees(Trees), Proposed(Current) {
  CreatPriors(Opt, Current);
  SetRatesToPriors(Opt, Current);
  Schedule = CreatSchedule(Opt, Current.RS);
}

void CHAIN::StartFromFit() {
  if (!Opt.UseContinuousData()) {
    MLTree(Opt, Trees, Current);
    return;
  }
  // Here a search and a chain have different free vectors.
  RATES Fit = CreatRates(Opt, Trees, ANALYSIS_ML);
  Fit.TreeNo = Current.TreeNo;
  // The fit takes estimated values for observed, and zeros would lead it astray.
  for (size_t No = 0; No < Fit.EstData.size(); No++)
    Current.EstData[No] = Fit.EstData[No] = ObservedMean(Trees, Trees.EstValues[No].Site);
  MLTree(Opt, Trees, Fit);
  AdoptFit(Current, Fit);
  std::fill_n(Current.Rates.begin(), NoOfZeroAlphas(Opt, Current), 0);
}

void CHAIN::InitMCMC() {
  // Stored models leave nothing to fit. A search for a start leaves the likelihood of what it
  // found, which on a tree of 50,000 taxa takes 4 ms to compute again.
  bool Found = false;
  if (Opt.MCMCMLStart && !Opt.LoadModels)
    StartFromFit();
  else
    Found = FindValidStartSet(Opt, Trees, Current);
  if (!Found && Likelihood(Opt, Trees, Current) == Impossible)
    throw Fatal("Err (%s,%d): Could not get inish Lh:\n", "mcmc", __LINE__);

  // The likelihood of the first attempt is the one just found; each later attempt draws new values.
  for (int Attempt = 0; CalcPriors(Opt, Current) == Impossible ||
                        (Attempt > 0 && Likelihood(Opt, Trees, Current) == Impossible);
       Attempt++) {
    if (Attempt == MaxStartAttempts) throw NoValidStart();
    SetValidStartingPriors(Opt, Current, Attempt);
  }
}

void CHAIN::MoveToTree(int TreeNo) {
  Current.TreeNo = TreeNo;
  if (Likelihood(Opt, Trees, Current) == Impossible) InitMCMC();
  BlankSchedule(Schedule);
  Schedule.Total = {};
}

// A proposal with an impossible likelihood is rejected like any other. Drawing it again would
// sample the posterior weighed by the chance that a proposal from each state is possible.
void CHAIN::Step(ITERATION It, double Heat) {
  if (Schedule.Empty()) return;
  CopyRates(Proposed, Current);
  MutateRates(Opt, Trees, Proposed, Schedule, It);
  const bool Possible = Likelihood(Opt, Trees, Proposed) != Impossible;
  ImpossibleInARow = Possible ? 0 : ImpossibleInARow + 1;
  if (ImpossibleInARow == MaxImpossibleInARow)
    throw Fatal(
        "The chain cannot move: %d proposals in a row were impossible. Please see manual for "
        "solutions.\n",
        MaxImpossibleInARow);

  bool Accepted = false;
  if (Possible) {
    CalcPriors(Opt, Proposed);
    const double LnRatio = Proposed.LhPrior - Current.LhPrior + Heat * (Proposed.Lh - Current.Lh) +
                           Proposed.LnHastings;
    // A draw of exactly 0 must not take a move that cannot be undone, whose ratio is -infinity.
    Accepted = LnRatio >= std::log(RandDouble(Current.RS)) &&
               LnRatio != -std::numeric_limits<double>::infinity() &&
               Proposed.LhPrior != Impossible;
  }
  if (Accepted) std::swap(Current, Proposed);
  UpDateShedAcc(Schedule, Accepted);
}

void CHAIN::Retune() {
  UpDateSchedule(Opt, Schedule, Current.RS);
  BlankSchedule(Schedule);
}

}  // namespace cladovex
