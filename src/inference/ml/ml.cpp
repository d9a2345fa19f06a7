#include "inference/ml/ml.h"

#include <optional>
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

// One run of the minimiser from a fresh start. It leaves its last point in Rates.
double PraxisGo(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  constexpr int Ktm = 4, MaxFun = 5000;
  FindValidStartSet(Opt, Trees, Rates);
  std::vector<double> Point = Rates.Rates;
  LhPraxis Objective(Opt, Trees, Rates);
  PRAXSTATE State =
      IntiPraxis(Objective, Point, Rates.RS, /*PrintLevel=*/0, /*Illc=*/false, Ktm, MaxFun);
  praxis(State);
  Objective(Point);
  return Rates.Lh;
}

void OptMultiD(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  FindValidStartSet(Opt, Trees, Rates);
  std::vector<double> Best = Rates.Rates;
  double BestLh = Rates.Lh;
  for (int Try = 0; Try < Opt.MLTries; Try++) {
    if (IsBetterLh(PraxisGo(Opt, Trees, Rates), BestLh)) {
      Best = Rates.Rates;
      BestLh = Rates.Lh;
    }
    Rates.Rates = Best;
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
