#include "inference/ml/ml.h"

#include <optional>
#include <span>
#include <vector>

#include "foundation/praxis.h"
#include "foundation/threaded.h"
#include "inference/ml/1dopt.h"
#include "inference/rates.h"
#include "inference/results/results.h"
#include "inference/results/summary.h"
#include "inference/start.h"
#include "likelihood/continuous/continuous.h"
#include "likelihood/likelihood.h"
#include "likelihood/objective.h"

namespace cladovex {
namespace {

// One run of the minimiser from the state's free vector. It leaves its last point in Rates.
double Minimise(const OPTIONS& Opt, TREES& Trees, RATES& Rates, bool Illc) {
  constexpr int Ktm = 4, MaxFun = 5000;
  const SEARCHSCALE Scale(Opt, Rates);
  std::vector<double> Point = Scale.ToSearch(Rates.Rates), Free = Rates.Rates;
  LhPraxis Lh(Opt, Trees, Rates);
  const OBJECTIVE Objective = [&](std::span<double> Search) {
    Scale.ToFree(Search, Free);
    return Lh(Free);
  };
  PRAXSTATE State = IntiPraxis(Objective, Point, Rates.RS, /*PrintLevel=*/0, Illc, Ktm, MaxFun);
  praxis(State);
  Objective(Point);
  return Rates.Lh;
}

// One run from a fresh start.
double PraxisGo(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  FindValidStartSet(Opt, Trees, Rates);
  return Minimise(Opt, Trees, Rates, /*Illc=*/false);
}

void OptMultiD(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  FindValidStartSet(Opt, Trees, Rates);
  std::vector<double> Best = Rates.Rates;
  double BestLh = Rates.Lh;
  // Each run starts from the best point unless it draws its own start.
  const auto Keep = [&](double Lh) {
    if (IsBetterLh(Lh, BestLh)) {
      Best = Rates.Rates;
      BestLh = Lh;
    }
    Rates.Rates = Best;
  };
  // Each try goes on from where it ended with the transforms at their neutral values.
  for (int Try = 0; Try < Opt.MLTries; Try++) {
    const double Lh = PraxisGo(Opt, Trees, Rates);
    const std::vector<double> End = Rates.Rates, Neutral = AtNeutral(Opt, Rates);
    Keep(Lh);
    if (Neutral == End) continue;
    Rates.Rates = Neutral;
    Keep(Minimise(Opt, Trees, Rates, /*Illc=*/false));
  }
  // With no tries the start is the fit.
  if (Opt.MLTries == 0) return;

  for (const std::vector<double>& Start : AcrossKappa(Opt, Trees.Tree[Rates.TreeNo], Rates)) {
    Rates.Rates = Start;
    Keep(Minimise(Opt, Trees, Rates, /*Illc=*/false));
  }

  // Each round runs from the most promising ways of opening closed rates at the best point, and a
  // round that gains is followed by another from the new best.
  constexpr double NoGain = 1e-6;
  constexpr int MaxOpeningRounds = 3;
  constexpr size_t OpeningsPerRound = 3;  // of each kind
  for (int Round = 0; Round < MaxOpeningRounds; Round++) {
    const double Before = BestLh;
    for (const std::vector<double>& Start :
         OpeningClosedRates(Opt, Trees, Rates, OpeningsPerRound)) {
      Rates.Rates = Start;
      Keep(Minimise(Opt, Trees, Rates, /*Illc=*/false));
    }
    if (BestLh - Before < NoGain) break;
  }

  for (const std::vector<double>& Start : AlongTheRatesScale(Opt, Rates)) {
    Rates.Rates = Start;
    Keep(Minimise(Opt, Trees, Rates, /*Illc=*/false));
  }

  // A run ends where its steps have grown short, which on a flat ridge, or where a ridge meets a
  // bound, is still below the top. Runs with random steps, which shake the point off such a ridge,
  // go on from the best point until one gains nothing that counts. Each starts a step inside the
  // upper bounds, from where such a ridge can be followed down.
  constexpr int MaxRuns = 20;
  const SEARCHSCALE Scale(Opt, Rates);
  for (int Run = 0; Run < MaxRuns; Run++) {
    const double Before = BestLh;
    Scale.StepInside(Rates.Rates);
    Keep(Minimise(Opt, Trees, Rates, /*Illc=*/true));
    if (BestLh - Before < NoGain) break;
  }
}

}  // namespace

double MLTree(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  if (Rates.NoOfRates() == 1) Opt1D(Opt, Trees, Rates);
  if (Rates.NoOfRates() > 1) OptMultiD(Opt, Trees, Rates);
  return Likelihood(Opt, Trees, Rates);
}

void FindML(OPTIONS& Opt, TREES& Trees) {
  const double Start = GetSeconds();
  RATES Rates = CreatRates(Opt, Trees, ANALYSIS_ML);
  std::optional<SUMMARY> Summary;
  if (Opt.Summary) Summary = CreatSummary(Opt, Trees);

  TABLE Results;
  Results.Add("Tree No", [&] { return IntCell(Rates.TreeNo + 1); });
  Results.Add("Lh", [&] { return RealCell(Rates.Lh); });
  AddRatesColumns(Results, Opt, Trees, Rates);
  PrintPreamble(StdOut(), Opt, Results);
  if (Opt.Headers) PrintPreamble(*Opt.LogFile, Opt, Results);

  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) {
    if (Opt.ModelType() == MODEL_TYPE_CONTINUOUS) InitContinusTree(Opt, Trees, TreeNo);
    Rates.TreeNo = TreeNo;
    MLTree(Opt, Trees, Rates);
    if (Summary) UpDataSummary(*Summary, Opt, Trees, Rates);
    PrintRates(*Opt.LogFile, Results);
    Trees.Tree[TreeNo].ConVars.reset();
  }

  ShowTimeSec(GetSeconds() - Start);
  if (Summary) PrintSummary(*Summary, Opt);
}

}  // namespace cladovex
