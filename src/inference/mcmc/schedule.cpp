/*
 * Decides how often each kind of move is tried, counts how many are accepted and tunes the step
 * widths from those counts. SHEDOP holds the base frequency of each kind and the test that turns
 * it on; CreatSchedule normalises the frequencies and builds tuners that point at the steps inside
 * Opt. Opt must therefore outlive the schedule, and RateDevPerParm must not be reallocated
 * meanwhile. In a run, PickACat draws a kind, UpDateShedAcc records the outcome, and
 * UpDateSchedule has to read the recent counts before BlankSchedule clears them.
 */
#include "inference/mcmc/schedule.h"

#include <algorithm>
#include <numeric>

#include "foundation/format.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

// A step that reached 0 or infinity could never be tuned back.
constexpr RANGE StepRange = {1e-30, 1e30};

bool UsingHP(const OPTIONS& Opt) {
  return Opt.RJPrior.UseHP || std::ranges::any_of(Opt.Priors, &PRIOR::UseHP);
}

// Stored models bring their own values of these.
template <bool OPTIONS::*Switch>
bool Sampled(const OPTIONS& Opt) {
  return Opt.*Switch && !Opt.LoadModels;
}

// For kinds that are still sampled with stored models. Taking the switch as a template argument
// makes each instance a plain function, which fits KIND::IsOn.
template <bool OPTIONS::*Switch>
bool Used(const OPTIONS& Opt) {
  return Opt.*Switch;
}

struct KIND {
  PROPOSAL Kind;
  const char* Name;
  // The share before normalising, not the final chance.
  double Freq;
  bool (*IsOn)(const OPTIONS&);
};

// "Rate" takes what the others leave.
constexpr std::array<KIND, NoOfOpts> SHEDOP = {{
    {PROPOSAL::Rate, "Rate", 0, [](const OPTIONS& Opt) { return NoOfFreeRates(Opt) > 0; }},
    {PROPOSAL::CV, "CV", 0.2, Sampled<&OPTIONS::UseCovarion>},
    {PROPOSAL::Kappa, "Kappa", 0.1, Sampled<&OPTIONS::EstKappa>},
    {PROPOSAL::Delta, "Delta", 0.1, Sampled<&OPTIONS::EstDelta>},
    {PROPOSAL::Lambda, "Labda", 0.1, Sampled<&OPTIONS::EstLambda>},
    {PROPOSAL::Jump, "Jump", 0.1,
     [](const OPTIONS& Opt) { return Opt.UseRJMCMC && NoOfFreeRates(Opt) > 1; }},
    {PROPOSAL::PriorChange, "Prior Change", 0.1, UsingHP},
    {PROPOSAL::EstData, "Est Data", 0.5, [](const OPTIONS& Opt) { return EstData(*Opt.Trees); }},
    {PROPOSAL::VarData, "Var Data", 0.1, Used<&OPTIONS::UseVarData>},
    {PROPOSAL::SoloTreeMove, "Solo Tree Move", 0, [](const OPTIONS& /*Opt*/) { return false; }},
    {PROPOSAL::KTAddRemove, "KT Add / Remove", 0.5, Used<&OPTIONS::UseKinetree>},
    {PROPOSAL::KTMove, "KT Move", 0.05, Used<&OPTIONS::UseKinetree>},
    {PROPOSAL::KTChangeScale, "KT Change Scale", 0.4, Used<&OPTIONS::UseKinetree>},
    {PROPOSAL::KTHyperPrior, "KT Hyper Prior", 0, Used<&OPTIONS::UseKinetree>},
    {PROPOSAL::ChangeHetero, "Change Hetero", 0.4,
     [](const OPTIONS& Opt) { return Opt.Model == MODEL_DISC_HETERO; }},
    {PROPOSAL::TreeMove, "Tree Move", 0.1,
     [](const OPTIONS& Opt) { return Opt.Trees->NoOfTrees() > 1 && !Opt.UseEqualTrees; }},
    {PROPOSAL::OU, "OU", 0.1, Sampled<&OPTIONS::EstOU>},
    {PROPOSAL::Gamma, "Gamma", 0.1, Used<&OPTIONS::EstGamma>},
}};

constexpr int Index(PROPOSAL Kind) { return static_cast<int>(Kind); }
// The table is indexed by the kind's number, so a row out of place would give a kind another's
// name, frequency and test.
static_assert(std::ranges::all_of(SHEDOP,
                                  [](const KIND& Row) { return &Row == &SHEDOP[Index(Row.Kind)]; }),
              "SHEDOP must follow the order of PROPOSAL");

void SetSchedule(SCHEDULE& Schedule, const OPTIONS& Opt) {
  constexpr double LeastRateShare = 0.05, StoredModelShare = 0.3;
  auto& Freq = Schedule.Freq;
  double Remaining = 1;
  for (int Kind = 0; Kind < NoOfOpts; Kind++) {
    if (SHEDOP[Kind].IsOn(Opt)) Freq[Kind] = SHEDOP[Kind].Freq;
    // The tree move takes its share from all kinds alike, when they are normalised.
    if (Kind != Index(PROPOSAL::TreeMove)) Remaining -= Freq[Kind];
  }
  // With only covarion and kappa on besides the rates, Rate gets 1 - 0.2 - 0.1 = 0.7. If the
  // others add up to 1.05, Remaining is -0.05 and Rate gets the floor of 0.05, so the sum is 1.1
  // until it is normalised.
  const int Rate = Index(PROPOSAL::Rate);
  if (SHEDOP[Rate].IsOn(Opt)) Freq[Rate] = std::max(Remaining, LeastRateShare);
  // Replaces the share worked out above, even where the model has no free rates.
  if (Opt.LoadModels) Freq[Rate] = StoredModelShare;

  const double Sum = std::accumulate(Freq.begin(), Freq.end(), 0.0);
  // With no kind on, the shares are left as they are instead of dividing by 0. PickACat would
  // never return from such a schedule.
  if (Sum > 0)
    for (double& Share : Freq) Share /= Sum;
}

// A name for each entry of a continuous or contrast model's free vector.
std::vector<std::string> GetAutoParamNames(const OPTIONS& Opt, int Sites) {
  // The order matters: CreatTuners uses a name's position as the index of both the parameter and
  // its step. A MODEL_CONTRAST model with two sites gives Alpha 1, Alpha 2, Sigma^2 1, Sigma^2 2.
  std::vector<std::string> Names;
  const auto AddNumbered = [&](const char* Name, int Count) {
    for (int No = 1; No <= Count; No++) Names.push_back(Format("%s %d", Name, No));
  };
  if (Opt.ModelType() == MODEL_TYPE_CONTINUOUS) {
    if (Opt.Model == MODEL_CON_REGRESSION)
      Names.emplace_back("Alpha");
    else
      AddNumbered("Alpha Trait", Sites);
    if (Opt.Model != MODEL_CON_RANDWALK) AddNumbered("Beta Trait", Sites);
  } else if (Opt.Model == MODEL_CONTRAST_REG) {
    AddNumbered("Beta", Sites - 1);
  } else {
    AddNumbered("Alpha", Sites);
    if (Opt.Model == MODEL_CONTRAST) AddNumbered("Sigma^2", Sites);
  }
  return Names;
}

// In the order of the schedule file's columns.
std::vector<TUNER> CreatTuners(OPTIONS& Opt) {
  std::vector<TUNER> Tuners;
  const auto Add = [&](const std::string& Name, PROPOSAL Kind, double& Step, double MaxStep) {
    Tuners.push_back({Name + " Dev", Name + " Acc", Kind, 0, &Step, MaxStep});
  };
  const auto AddTransform = [&](const TRANSFORM& Transform, PROPOSAL Kind) {
    if (Opt.*Transform.Est) Add(Transform.Name, Kind, Opt.*Transform.Dev, Transform.Range.Max);
  };

  // Discrete rates move together, so they share one tuner, on entry 0.
  if (Opt.AutoTuneRD && !Opt.UseContinuousData())
    Add("Rate", PROPOSAL::Rate, Opt.RateDevPerParm[0], RateRange.Max);
  if (Opt.AutoTuneRD && Opt.UseContinuousData())
    for (int PNo = 0; const std::string& Name : GetAutoParamNames(Opt, Opt.Trees->NoOfSites)) {
      Tuners.push_back({"Rate Dev - " + Name, "Rate Acc - " + Name, PROPOSAL::Rate, PNo,
                        &Opt.RateDevPerParm[PNo], StepRange.Max});
      PNo++;
    }
  if (Opt.AutoTuneDD) Add("Data", PROPOSAL::EstData, Opt.DataDev, StepRange.Max);
  if (Opt.VarRatesAutoTune)
    Add("VarRates", PROPOSAL::KTChangeScale, Opt.VarRatesDev, StepRange.Max);
  AddTransform(KAPPA, PROPOSAL::Kappa);
  // back() is kappa's tuner only at this point, before the next transform is added.
  if (Opt.EstKappa) Tuners.back().AccName = "kappa Acc";
  AddTransform(DELTA, PROPOSAL::Delta);
  AddTransform(LAMBDA, PROPOSAL::Lambda);
  AddTransform(OU, PROPOSAL::OU);
  return Tuners;
}

void SetStep(TUNER& Tuner, double Step) {
  *Tuner.Step = std::clamp(Step, StepRange.Min, Tuner.MaxStep);
}

// A first step may be wider than tuning would allow: a transform's move then redraws until it
// lands inside the range, and tuning starts from the width that was drawn.
void StartStep(TUNER& Tuner, double Step) { *Tuner.Step = std::max(Step, StepRange.Min); }

void Count(ACCEPTANCE& Counts, bool Accepted) {
  Counts.Tried++;
  if (Accepted) Counts.Accepted++;
}

}  // namespace

const char* ProposalName(PROPOSAL Kind) { return SHEDOP[Index(Kind)].Name; }

SCHEDULE CreatSchedule(OPTIONS& Opt, RANDSTATES& RS) {
  SCHEDULE Schedule;
  SetSchedule(Schedule, Opt);
  Schedule.Tuners = CreatTuners(Opt);
  // Kinds are visited in this order, not that of the tuners: lambda comes before delta. Another
  // order would hand the random numbers to different steps and change the run for a given seed.
  for (const PROPOSAL Kind : {PROPOSAL::Rate, PROPOSAL::EstData, PROPOSAL::KTChangeScale,
                              PROPOSAL::Kappa, PROPOSAL::Lambda, PROPOSAL::Delta, PROPOSAL::OU}) {
    const double Widest = Kind == PROPOSAL::KTChangeScale ? 100 : 10;
    for (TUNER& Tuner : Schedule.Tuners)
      if (Tuner.Kind == Kind) StartStep(Tuner, Widest * RandDouble(RS));
  }
  // The tuners point into Opt and not into the schedule, so they stay valid when it is moved; a
  // copy would tune the same steps.
  return Schedule;
}

PROPOSAL PickACat(const SCHEDULE& Schedule, RANDSTATES& RS) {
  // Rounding can leave a draw above the sum of all frequencies.
  while (true) {
    const double Draw = RandDouble(RS);
    double Sum = 0;
    for (int Kind = 0; Kind < NoOfOpts; Kind++) {
      Sum += Schedule.Freq[Kind];
      // With shares of 0.7 for Rate, 0.2 for CV and 0.1 for Kappa, a draw of 0.75 passes 0.7 and
      // falls below 0.9, which picks CV. The strict comparison keeps a kind of frequency 0 from
      // being picked.
      if (Draw < Sum) return static_cast<PROPOSAL>(Kind);
    }
  }
}

// Relies on Op and PNo as the last proposal left them, so it must run before the next one. A rate
// tuner counts only moves of its own parameter.
void UpDateShedAcc(SCHEDULE& Schedule, bool Accepted) {
  Count(Schedule.RecentByKind[Index(Schedule.Op)], Accepted);
  Count(Schedule.Recent, Accepted);
  Count(Schedule.Total, Accepted);
  for (TUNER& Tuner : Schedule.Tuners)
    if (Tuner.Kind == Schedule.Op && (Tuner.Kind != PROPOSAL::Rate || Tuner.PNo == Schedule.PNo))
      Count(Tuner.Recent, Accepted);
}

void UpDateSchedule(OPTIONS& Opt, SCHEDULE& Schedule, RANDSTATES& RS) {
  for (TUNER& Tuner : Schedule.Tuners) {
    const bool IsRate = Tuner.Kind == PROPOSAL::Rate;
    const int TooFewTries = IsRate ? 4 : 2;
    // Rates need at least 5 tries of their own and other kinds 3; below that the step stays as it
    // is. The covarion tries do not count towards this threshold.
    if (Tuner.Recent.Tried <= TooFewTries) continue;

    // The covarion switch rate moves by the same step as the other rates.
    const ACCEPTANCE Shared = IsRate ? Schedule.RecentByKind[Index(PROPOSAL::CV)] : ACCEPTANCE();
    // With 8 of 20 rate moves and 1 of 10 covarion moves accepted, the step is tuned on 9 of 30.
    const ACCEPTANCE Seen = {Tuner.Recent.Tried + Shared.Tried,
                             Tuner.Recent.Accepted + Shared.Accepted};
    SetStep(Tuner, AutoTuneNextRD(Tuner.AutoTune, RS, *Tuner.Step, Seen.Rate()));
  }
  // The tuner writes to RateDevPerParm[0], but the discrete rate, covarion and gamma moves read
  // RateDev, and without this copy would not see the tuned step.
  if (Opt.AutoTuneRD) Opt.RateDev = Opt.RateDevPerParm[0];
}

// Total, the steps and each tuner's AutoTune state are kept, so tuning carries on from where it
// was.
void BlankSchedule(SCHEDULE& Schedule) {
  Schedule.RecentByKind = {};
  Schedule.Recent = {};
  for (TUNER& Tuner : Schedule.Tuners) Tuner.Recent = {};
}

}  // namespace cladovex
