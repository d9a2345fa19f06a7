#include "inference/ml/ml.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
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
    return Lh(Free) + Scale.Outside(Search);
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

// A point of the free vector with its likelihood.
struct PEAK {
  std::vector<double> Rates;
  double Lh;
};

// How many starts a round gives of each kind, where they are tried. Each kind costs some runs in
// every round, so the rarer kinds are tried only where they have been seen to climb: all of them at
// the best peak, two raised also at fresh ends.
constexpr OPENINGS AtTheBest = {.Each = 3, .TwoRaised = 3, .TwoOpened = 3, .OneClosed = 1};
constexpr OPENINGS AtTheNextPeak = {.Each = 3, .TwoRaised = 0, .TwoOpened = 0, .OneClosed = 0};
constexpr OPENINGS AtAFreshEnd = {.Each = 3, .TwoRaised = 3, .TwoOpened = 0, .OneClosed = 0};

// The search of two or more free parameters: random tries, runs from starts built at the peaks
// they reach, and runs that polish the best point. It leaves the best point in Rates.
class SEARCH {
 public:
  SEARCH(const OPTIONS& Opt, TREES& Trees, RATES& Rates)
      : Opt(Opt), Trees(Trees), Rates(Rates), Best{Rates.Rates, Rates.Lh} {}

  void Run() {
    RunTries();
    // With no tries the start is the fit.
    if (Opt.MLTries == 0) return;
    RunAtTheBestSharedRate();
    for (std::vector<double>& Start : AcrossKappa(Opt, Trees.Tree[Rates.TreeNo], Rates))
      RunFrom(Best, std::move(Start));
    if (Opt.UseContinuousData()) MoveEachTransform();
    OpenClosedRates(Best, OpeningRounds, AtTheBest);
    OpenTheNextPeak();
    if (!Opt.UseContinuousData()) RunFreshTries();
    Rates.Rates = Best.Rates;
    for (std::vector<double>& Start : AlongTheRatesScale(Opt, Rates))
      RunFrom(Best, std::move(Start));
    Polish();
  }

 private:
  static constexpr double NoGain = 1e-6, SamePeak = 1e-3;
  static constexpr int OpeningRounds = 3;

  // A run from a peak goes back to that peak, or to the point it reached if that scores better
  // there, and the best of all is kept beside it.
  void Keep(PEAK& Peak, double Lh) {
    if (IsBetterLh(Lh, Peak.Lh)) Peak = {Rates.Rates, Lh};
    if (IsBetterLh(Lh, Best.Lh)) Best = {Rates.Rates, Lh};
    Rates.Rates = Peak.Rates;
  }

  // It returns where the run ended.
  PEAK RunFrom(PEAK& Peak, std::vector<double> Start) {
    Rates.Rates = std::move(Start);
    const double Lh = Minimise(Opt, Trees, Rates, /*Illc=*/false);
    PEAK End{Rates.Rates, Lh};
    Keep(Peak, Lh);
    return End;
  }

  // One run from a fresh start. It returns where the run ended, and keeps that as the best if it
  // scores better.
  PEAK Try() {
    const double Lh = PraxisGo(Opt, Trees, Rates);
    PEAK End{Rates.Rates, Lh};
    if (IsBetterLh(Lh, Best.Lh)) Best = End;
    return End;
  }

  // On a long tree the tries can all end on the level of fast change, far above the peak of the
  // rates: their starts are drawn at the scale of an ordinary tree. The best rate that all free
  // rates share, among the powers of ten, starts a run at the scale of the peak, wherever it lies.
  // The run's random steps come from a copy of the stream, so that a search that it does not lift
  // goes on as it would without it.
  void RunAtTheBestSharedRate() {
    const int Free = NoOfFreeRates(Opt);
    if (Opt.UseContinuousData() || Free == 0) return;
    PEAK Shared{{}, Impossible};
    for (const double Rate : PowersOfTenOfRates()) {
      Rates.Rates = Best.Rates;
      std::fill_n(Rates.Rates.begin(), Free, Rate);
      const double Lh = Likelihood(Opt, Trees, Rates);
      if (IsBetterLh(Lh, Shared.Lh)) Shared = {Rates.Rates, Lh};
    }
    Rates.Rates = Best.Rates;
    if (Shared.Lh == Impossible) return;
    const RANDSTATES Stream = Rates.RS;
    RunFrom(Best, std::move(Shared.Rates));
    Rates.RS = Stream;
  }

  // Each try goes on from where it ended with the transforms at their neutral values.
  void RunTries() {
    for (int No = 0; No < Opt.MLTries; No++) {
      PEAK& End = Ends.emplace_back(Try());
      std::vector<double> Neutral = AtNeutral(Opt, Rates);
      if (Neutral != End.Rates) RunFrom(End, std::move(Neutral));
      Rates.Rates = Best.Rates;
    }
  }

  // Each round runs from the most promising ways of opening closed rates at the peak, and of
  // closing an open one, and a round that gains is followed by another from the new peak. A round
  // that gains nothing may still have reached the peak's height where other rates are closed, on a
  // ridge or at a peak's twin: the next round begins there, since its openings differ. Runs often
  // climb back to a point where rounds began before, and a round there with no kinds beyond those
  // tried would only run from nearly the same starts again, so the rounds end there.
  void OpenClosedRates(PEAK& Peak, int MaxRounds, OPENINGS Openings) {
    PEAK At = Peak;
    for (int Round = 0; Round < MaxRounds; Round++) {
      if (TriedAt(At, Openings)) break;
      RoundsBegan.emplace_back(At, Openings);
      const double Before = Peak.Lh;
      Rates.Rates = At.Rates;
      std::vector<std::vector<double>> Starts = OpeningClosedRates(Opt, Trees, Rates, Openings);
      std::ranges::move(ClosingOpenRates(Opt, Trees, Rates, Openings.OneClosed),
                        std::back_inserter(Starts));
      std::vector<PEAK> RoundEnds;
      for (std::vector<double>& Start : Starts)
        RoundEnds.push_back(RunFrom(Peak, std::move(Start)));
      if (Peak.Lh - Before >= NoGain) {
        At = Peak;
        continue;
      }
      const std::vector<bool> ClosedAt = ClosedRates(Opt, At.Rates);
      const PEAK* Twin = nullptr;
      for (const PEAK& End : RoundEnds)
        if (Peak.Lh - End.Lh < SamePeak && ClosedRates(Opt, End.Rates) != ClosedAt &&
            !TriedAt(End, Openings) && (Twin == nullptr || End.Lh > Twin->Lh))
          Twin = &End;
      if (Twin == nullptr) break;
      At = *Twin;
    }
  }

  // Runs with the transforms moved across their ranges, from the best point one or two at a time
  // and from the point where every transform is neutral one at a time, and again from a better
  // point that they reach, one at a time. A peak at one bound may need the others neutral: OU at
  // its largest on a tree whose lengths kappa has made equal leaves tips at unequal depths, where
  // OU is impossible.
  void MoveEachTransform() {
    constexpr int MaxRounds = 3;
    for (int Round = 0; Round < MaxRounds; Round++) {
      const double Before = Best.Lh;
      Rates.Rates = Best.Rates;
      std::vector<std::vector<double>> Starts =
          AcrossTheTransforms(Opt, Rates, /*InPairs=*/Round == 0);
      if (Round == 0) {
        Rates.Rates = AtNeutral(Opt, Rates);
        std::ranges::move(AcrossTheTransforms(Opt, Rates, /*InPairs=*/false),
                          std::back_inserter(Starts));
      }
      for (std::vector<double>& Start : Starts) RunFrom(Best, std::move(Start));
      if (Best.Lh - Before < NoGain) break;
    }
  }

  bool TriedAt(const PEAK& Peak, OPENINGS Openings) const {
    return std::ranges::any_of(RoundsBegan, [&](const std::pair<PEAK, OPENINGS>& Round) {
      const auto& [At, Tried] = Round;
      return std::abs(At.Lh - Peak.Lh) < SamePeak && Tried.Covers(Openings) &&
             ClosesAlike(Opt, At.Rates, Peak.Rates);
    });
  }

  // A higher peak that the later openings find gets every kind, as the first best did.
  void OpenANewBest(double Before) {
    if (Best.Lh - Before >= NoGain) OpenClosedRates(Best, OpeningRounds, AtTheBest);
  }

  // The tries often end on a few peaks, and opening rates at a lower one can climb higher than at
  // the best, so the best end of the next peak down is opened too.
  void OpenTheNextPeak() {
    std::ranges::stable_sort(Ends,
                             [](const PEAK& A, const PEAK& B) { return IsBetterLh(A.Lh, B.Lh); });
    const auto Next = std::ranges::find_if(
        Ends, [&](const PEAK& End) { return Ends.front().Lh - End.Lh >= SamePeak; });
    if (Next == Ends.end()) return;
    const double Before = Best.Lh;
    OpenClosedRates(*Next, OpeningRounds, AtTheNextPeak);
    OpenANewBest(Before);
  }

  // Peaks that the tries seldom reach may still be reached by opening rates at the end of a fresh
  // try. A try whose opening finds a higher peak is followed by another, until one finds none. Each
  // opens its end in one round only, which leaves the time for more kinds of opening.
  void RunFreshTries() {
    constexpr int MaxFreshTries = 20;
    for (int No = 0; No < MaxFreshTries; No++) {
      const double Before = Best.Lh;
      PEAK End = Try();
      OpenClosedRates(End, /*MaxRounds=*/1, AtAFreshEnd);
      OpenANewBest(Before);
      if (Best.Lh - Before < SamePeak) break;
    }
  }

  // A run ends where its steps have grown short, which on a flat ridge, or where a ridge meets a
  // bound, is still below the top. Runs with random steps, which shake the point off such a ridge,
  // go on from the best point until one gains nothing that counts. Each starts a step inside the
  // upper bounds, from where such a ridge can be followed down.
  void Polish() {
    constexpr int MaxRuns = 20;
    const SEARCHSCALE Scale(Opt, Rates);
    for (int Run = 0; Run < MaxRuns; Run++) {
      const double Before = Best.Lh;
      Scale.StepInside(Rates.Rates);
      Keep(Best, Minimise(Opt, Trees, Rates, /*Illc=*/true));
      if (Best.Lh - Before < NoGain) break;
    }
  }

  const OPTIONS& Opt;
  TREES& Trees;
  RATES& Rates;
  PEAK Best;
  std::vector<PEAK> Ends;  // of the tries
  std::vector<std::pair<PEAK, OPENINGS>> RoundsBegan;
};

void OptMultiD(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  FindValidStartSet(Opt, Trees, Rates);
  SEARCH(Opt, Trees, Rates).Run();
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
