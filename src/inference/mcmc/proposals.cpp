/*
 * Draws the kind of one move from the schedule, applies it to the state in place and accounts for
 * the chance of drawing that kind on the way back. MutateRates is the way in, and Move hands the
 * work to a helper here or in another module. What was moved stays in Schedule.Op and, for
 * continuous models, Schedule.PNo, from which the schedule later credits the result to the right
 * tuner. Terms for asymmetric moves gather in Rates.LnHastings, which MutateRates adds to but does
 * not reset.
 */
#include "inference/mcmc/proposals.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/randdists.h"
#include "inference/mcmc/kinetree.h"
#include "inference/mcmc/moves.h"
#include "inference/mcmc/priors.h"
#include "inference/mcmc/revjump.h"
#include "inference/modelfile.h"
#include "inference/rates.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

// One of a continuous or contrast model's parameters, by its own step.
void ChangeConRates(const OPTIONS& Opt, RATES& Rates, SCHEDULE& Schedule) {
  // The index is drawn over all of Rates.Rates and kept in the schedule, since each parameter has
  // a tuner and an acceptance count of its own.
  const int PNo = Schedule.PNo = RandIntRange(Rates.RS, Rates.Rates.size());
  Rates.Rates[PNo] = WindowStep(Rates.RS, Rates.Rates[PNo], Opt.RateDevPerParm[PNo]);
  // The draw can hit a leading alpha that is held at zero. Setting these back to 0 undoes such a
  // step and leaves the state as it was.
  std::fill_n(Rates.Rates.begin(), NoOfZeroAlphas(Opt, Rates), 0);
}

void ChangeRates(const OPTIONS& Opt, RATES& Rates, SCHEDULE& Schedule) {
  if (Rates.ModelFile) return ChangeModelFile(Rates);
  if (Opt.UseContinuousData()) return ChangeConRates(Opt, Rates, Schedule);
  for (double& Rate : RatesInUse(Opt, Rates))
    Rate = ChangeRate(Rates, Rate, Opt.RateDev, RateRange);
}

// A step as wide as the range ignores the current value, and so needs no Hastings term.
void ChangeTransform(const OPTIONS& Opt, RATES& Rates, const TRANSFORM& Transform) {
  const double Step = Opt.*Transform.Dev;
  const RANGE Range = Transform.Range;
  double& Value = Rates.*Transform.Value;
  // Tuning caps the step at exactly Range.Max, so the equality does hold once a step reaches its
  // ceiling. A starting step above Range.Max does not match, and goes through MultePram.
  Value = Step == Range.Max ? RandUniDouble(Rates.RS, Range.Min, Range.Max)
                            : MultePram(Rates, Value, Step, Range);
}

// All estimated values of one site move together, as related taxa would.
void MutateConEstRates(const OPTIONS& Opt, const TREES& Trees, RATES& Rates) {
  std::vector<double>&Changes = Rates.Work.Changes, &Normals = Rates.Work.Normals;
  Changes.resize(Trees.NoOfTaxa());
  Normals.resize(Trees.NoOfTaxa());
  genmn(Trees.Tree[Rates.TreeNo].ConVars->MultiVarParam, Changes, Normals);
  const int Site = Trees.EstDataSites[RandIntRange(Rates.RS, Trees.EstDataSites.size())];
  for (size_t No = 0; No < Trees.EstValues.size(); No++) {
    const ESTVALUE& Value = Trees.EstValues[No];
    // EstData runs parallel to EstValues, while Changes is indexed by taxon. DataDev scales all
    // the changes alike, so tuning it keeps their correlation.
    if (Value.Site == Site) Rates.EstData[No] += Changes[Value.Taxa->Index] * Opt.DataDev;
  }
}

void MutateEstRates(const OPTIONS& Opt, const TREES& Trees, RATES& Rates) {
  if (Opt.UseContinuousData()) return MutateConEstRates(Opt, Trees, Rates);
  const int No = RandIntRange(Rates.RS, Trees.EstValues.size());
  Rates.EstDescData[No] = RandEstState(Opt, Trees, Trees.EstValues[No], Rates.RS);
}

void MutateHetero(RATES& Rates) {
  int& Model = Rates.Hetero.Map[RandIntRange(Rates.RS, Rates.Hetero.Map.size())];
  // Redraws until the model differs, so there must be at least two. Each other model is as likely
  // in both directions, and no Hastings term is needed.
  for (const int Old = Model; Model == Old;) Model = RandIntRange(Rates.RS, HETERO::NoModels);
}

bool ValidMove(PROPOSAL Kind, const RATES& Rates) {
  const bool NeedsScaling = Kind == PROPOSAL::KTMove || Kind == PROPOSAL::KTChangeScale;
  return !NeedsScaling || Rates.Kinetree.NoNodes() > 0;
}

// The chance of drawing Kind from the state in Rates, where not every kind can be drawn.
double ChanceOfKind(const SCHEDULE& Schedule, PROPOSAL Kind, const RATES& Rates) {
  double Open = 0;
  for (int Other = 0; Other < NoOfOpts; Other++)
    if (ValidMove(static_cast<PROPOSAL>(Other), Rates)) Open += Schedule.Freq[Other];
  // With frequencies of 0.05 for Rate, 0.5 for KTAddRemove, 0.05 for KTMove and 0.4 for
  // KTChangeScale, a state without scalings leaves 0.55 open, and KTAddRemove has a chance of 0.5
  // / 0.55 = 0.91. With one scaling it is 0.5.
  return Schedule.Freq[static_cast<int>(Kind)] / Open;
}

void Move(const OPTIONS& Opt, const TREES& Trees, RATES& Rates, SCHEDULE& Schedule, ITERATION It) {
  switch (Schedule.Op) {
    case PROPOSAL::Rate:
      return ChangeRates(Opt, Rates, Schedule);
    case PROPOSAL::CV:
      Rates.CVOnOff = Rates.CVOffOn = ChangeRate(Rates, Rates.CVOffOn, Opt.RateDev, RateRange);
      return;
    case PROPOSAL::Kappa:
      return ChangeTransform(Opt, Rates, KAPPA);
    case PROPOSAL::Delta:
      return ChangeTransform(Opt, Rates, DELTA);
    case PROPOSAL::Lambda:
      return ChangeTransform(Opt, Rates, LAMBDA);
    case PROPOSAL::OU:
      return ChangeTransform(Opt, Rates, OU);
    case PROPOSAL::Jump:
      return RJMove(Opt, Rates);
    case PROPOSAL::PriorChange:
      return MutatePriorsNormal(Rates, Opt.HPDev);
    case PROPOSAL::EstData:
      return MutateEstRates(Opt, Trees, Rates);
    case PROPOSAL::VarData:
      Rates.VarDataSite = RandIntRange(Rates.RS, Opt.VarData.NoPoints());
      return;
    case PROPOSAL::SoloTreeMove:
    case PROPOSAL::TreeMove:
      // The draw ignores the current tree and may return it; it is equally likely both ways.
      Rates.TreeNo = RandIntRange(Rates.RS, Trees.NoOfTrees());
      return;
    case PROPOSAL::KTAddRemove:
      return KTAddRemove(Trees, Rates, It);
    case PROPOSAL::KTMove:
      return KTMoveNode(Trees, Rates);
    case PROPOSAL::KTChangeScale:
      return KTChangeScale(Opt, Rates);
    case PROPOSAL::KTHyperPrior:
      return ChangeKTHyperPrior(Rates);
    case PROPOSAL::ChangeHetero:
      return MutateHetero(Rates);
    case PROPOSAL::Gamma:
      Rates.Gamma = ChangeRate(Rates, Rates.Gamma, Opt.RateDev, RateRange);
      return;
  }
}

}  // namespace

// Adding the first scaling or removing the last changes which kinds can be drawn, and so the chance
// of drawing the move's kind again on the way back.
void MutateRates(const OPTIONS& Opt, const TREES& Trees, RATES& Rates, SCHEDULE& Schedule,
                 ITERATION It) {
  do Schedule.Op = PickACat(Schedule, Rates.RS);
  while (!ValidMove(Schedule.Op, Rates));

  // Taken before Move, which overwrites the state that this chance depends on.
  const double There = ChanceOfKind(Schedule, Schedule.Op, Rates);
  Move(Opt, Trees, Rates, Schedule, It);
  // This has to follow Move, because the reversible jump moves assign LnHastings and would wipe
  // out an earlier addition. Where the same kinds stay open, the ratio is 1 and adds 0.
  Rates.LnHastings += std::log(ChanceOfKind(Schedule, Schedule.Op, Rates) / There);
}

}  // namespace cladovex
