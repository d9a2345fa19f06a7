#include "inference/ml/ml.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "foundation/praxis.h"
#include "foundation/threaded.h"
#include "inference/ml/1dopt.h"
#include "inference/ml/starts.h"
#include "inference/rates.h"
#include "inference/results/results.h"
#include "inference/results/summary.h"
#include "inference/start.h"
#include "likelihood/continuous/continuous.h"
#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"
#include "likelihood/objective.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

// A point of the free vector with its likelihood.
struct PEAK {
  std::vector<double> Rates;
  double Lh;
};

// What an entry of the free vector is, for the test of a maximum on its bounds.
enum class ENTRY { Rate, Kappa, Shape, Transform };

// The kinds of the entries, in the order of the free vector.
std::vector<ENTRY> EntryKinds(const OPTIONS& Opt, const RATES& Rates) {
  if (Opt.UseContinuousData()) return std::vector<ENTRY>(Rates.NoOfRates(), ENTRY::Transform);
  std::vector<ENTRY> Kinds(NoOfFreeRates(Opt) + (Opt.UseCovarion ? 1 : 0), ENTRY::Rate);
  if (Opt.EstKappa) Kinds.push_back(ENTRY::Kappa);
  if (Opt.EstGamma) Kinds.push_back(ENTRY::Shape);
  return Kinds;
}

// The range of an entry as the likelihood sees it: a discrete kappa is held at most at its search
// bound, and the shape at least at the smallest that can be fixed.
RANGE RangeOf(const OPTIONS& Opt, ENTRY Kind, size_t Position) {
  switch (Kind) {
    case ENTRY::Rate:
      return RateRange;
    case ENTRY::Kappa:
      return {RateRange.Min, MaxSearchKappa};
    case ENTRY::Shape:
      return {FixedGammaRange.Min, RateRange.Max};
    case ENTRY::Transform:
      break;
  }
  size_t No = 0;
  for (const TRANSFORM& Transform : TRANSFORMS)
    if (Opt.*Transform.Est && No++ == Position) return Transform.Range;
  return {};
}

// The value of an entry that leaves the model as it would be without it, if it has one: a gamma
// shape at its upper bound, where the categories all but coincide, kappa, delta and lambda at 1
// and OU at its least.
std::optional<double> NeutralOf(const OPTIONS& Opt, ENTRY Kind, size_t Position) {
  switch (Kind) {
    case ENTRY::Rate:
      return std::nullopt;
    case ENTRY::Kappa:
      return KAPPA.Neutral;
    case ENTRY::Shape:
      return RateRange.Max;
    case ENTRY::Transform:
      break;
  }
  size_t No = 0;
  for (const TRANSFORM& Transform : TRANSFORMS)
    if (Opt.*Transform.Est && No++ == Position) return Transform.Neutral;
  return std::nullopt;
}

// Far below the largest rate, a rate is closed: it shuts the path between its states.
constexpr double ClosedShare = 1e-6;

// The search of two or more free parameters. Each random try climbs to a maximum, and on from there
// for as long as a value at a bound of its range, moved inward, raises the likelihood. Then closed
// rates are swapped with open ones at the best end, and at the best end of the next lower peak,
// and the search runs from the swaps that score best, and from the best swap of two open rates
// where that rises. It leaves the best point in Rates.
class SEARCH {
 public:
  SEARCH(const OPTIONS& Opt, TREES& Trees, RATES& Rates)
      : Opt(Opt), Trees(Trees), Rates(Rates), Kinds(EntryKinds(Opt, Rates)) {}

  void Run() {
    std::vector<PEAK> Ends;
    for (int No = 0; No < Opt.MLTries; No++) {
      DrawSearchStart(Opt, Trees, Rates);
      Ends.push_back(Climb());
    }
    SwapAtTheBest();
    // Swaps at the best end of a lower peak can climb higher than those at the best: 30 taxa whose
    // best fit has q31 and q34 at their bound, on seed 7.
    constexpr size_t RunsAtTheNextPeak = 2;
    std::ranges::stable_sort(Ends,
                             [](const PEAK& A, const PEAK& B) { return IsBetterLh(A.Lh, B.Lh); });
    const auto Next = std::ranges::find_if(
        Ends, [&](const PEAK& End) { return Ends.front().Lh - End.Lh >= SamePeak; });
    if (Next != Ends.end() && RunFromSwaps(*Next, RunsAtTheNextPeak)) SwapAtTheBest();
    Rates.Rates = Best->Rates;
  }

 private:
  static constexpr double NoGain = 1e-6, SamePeak = 1e-3;

  // The evaluations that a climb may spend, which ends one that would wander on along a flat ridge.
  // A run of the minimiser makes a few cycles, each of a line search along every direction, whose
  // number is that of the free values. A third of this stops the fishes' model 10 fit of seed 7
  // below its best.
  int Budget() const {
    constexpr int PerSquare = 100, Least = 1000;
    const int Free = Rates.NoOfRates();
    return std::max(Least, PerSquare * Free * Free);
  }

  // The likelihood of a point, counted against the budget.
  double Score(const std::vector<double>& Point) {
    Rates.Rates = Point;
    Spent++;
    return Likelihood(Opt, Trees, Rates);
  }

  // One run of the minimiser from the state's free vector. It leaves its last point in Rates.
  double Minimise() {
    constexpr int Ktm = 4, EvaluationsPerLine = 2;
    const SEARCHSCALE Scale(Opt, Rates);
    std::vector<double> Point = Scale.ToSearch(Rates.Rates), Free = Rates.Rates;
    LhPraxis Lh(Opt, Trees, Rates);
    const OBJECTIVE Objective = [&](std::span<double> Search) {
      Scale.ToFree(Search, Free);
      return Lh(Free) + Scale.Outside(Search);
    };
    const int Lines = std::max(1, (Budget() - Spent) / EvaluationsPerLine);
    PRAXSTATE State =
        IntiPraxis(Objective, Point, Rates.RS, /*PrintLevel=*/0, /*Illc=*/false, Ktm, Lines);
    praxis(State);
    Objective(Point);
    Spent += State.nf + 1;
    return Rates.Lh;
  }

  // From the state's free vector: a run, and a run again from each point that the test of the
  // bounds finds higher, until it finds none or the budget is spent. It returns the end, and keeps
  // it as the best if it scores better.
  PEAK Climb() {
    Spent = 0;
    const double Lh = Minimise();
    PEAK At{Rates.Rates, Lh};
    while (Spent < Budget()) {
      std::optional<PEAK> Inward = MoveInward(At);
      if (!Inward) break;
      Rates.Rates = Inward->Rates;
      const double Again = Minimise();
      At = IsBetterLh(Again, Inward->Lh) ? PEAK{Rates.Rates, Again} : *std::move(Inward);
    }
    if (!Best || IsBetterLh(At.Lh, Best->Lh)) Best = At;
    return At;
  }

  // Which rates of a point are closed, and which open.
  struct PATHS {
    std::vector<size_t> Open, Closed;
    double Largest = 0, Smallest = 0;  // of the open rates
  };

  PATHS PathsOf(const std::vector<double>& Point) const {
    PATHS Paths;
    for (size_t I = 0; I < Kinds.size(); I++)
      if (Kinds[I] == ENTRY::Rate) Paths.Largest = std::max(Paths.Largest, Point[I]);
    Paths.Smallest = Paths.Largest;
    for (size_t I = 0; I < Kinds.size(); I++) {
      if (Kinds[I] != ENTRY::Rate) continue;
      const bool Closed = Point[I] < ClosedShare * Paths.Largest;
      (Closed ? Paths.Closed : Paths.Open).push_back(I);
      if (!Closed) Paths.Smallest = std::min(Paths.Smallest, Point[I]);
    }
    return Paths;
  }

  // Peaks often differ in which path between two states they route the changes along, and the
  // likelihood falls on the way from one to the other, where no test of a bound sees it. Swapping
  // a closed rate with an open one, which closes that one in its place, crosses over. Runs from the
  // swaps that score best at the best end reach the best fit of 25 taxa that closes q12 and q13,
  // which the tries mostly miss. Peaks can also differ in which of two open rates carries which
  // value: the switching model's best fit of 8 taxa has q34 fast and qID slow, and the peak that
  // the tries mostly reach has them the other way round. Swapping the two then rises at once, so
  // the best swap of two open rates is run from where it rises. It is not ranked with the swaps of
  // a closed rate, which are run from although they fall: there it would take the place of one that
  // only a run makes rise (the fits of 25 and 30 taxa that close other rates). It returns whether
  // the runs climbed higher than the best.
  bool RunFromSwaps(const PEAK& At, size_t Runs) {
    const double Before = Best->Lh;
    const PATHS Paths = PathsOf(At.Rates);
    const auto Swapped = [&](size_t A, size_t B) {
      std::vector<double> Point = At.Rates;
      std::swap(Point[A], Point[B]);
      const double Lh = Score(Point);
      return PEAK{std::move(Point), Lh};
    };
    std::vector<PEAK> Starts;
    for (const size_t Shut : Paths.Closed)
      for (const size_t Other : Paths.Open) Starts.push_back(Swapped(Shut, Other));
    std::ranges::stable_sort(Starts,
                             [](const PEAK& A, const PEAK& B) { return IsBetterLh(A.Lh, B.Lh); });
    Starts.resize(std::min(Runs, Starts.size()));
    std::optional<PEAK> Exchange;
    for (size_t A = 0; A < Paths.Open.size(); A++)
      for (size_t B = A + 1; B < Paths.Open.size(); B++) {
        PEAK Swap = Swapped(Paths.Open[A], Paths.Open[B]);
        if (Swap.Lh > At.Lh + NoGain && (!Exchange || IsBetterLh(Swap.Lh, Exchange->Lh)))
          Exchange = std::move(Swap);
      }
    if (Exchange) Starts.push_back(*std::move(Exchange));
    for (PEAK& Start : Starts) {
      Rates.Rates = std::move(Start.Rates);
      Climb();
    }
    return Best->Lh > Before + NoGain;
  }

  // Swaps at the best end, and again at each higher one that they reach.
  void SwapAtTheBest() {
    while (RunFromSwaps(*Best, /*Runs=*/1)) {
    }
  }

  // At a maximum on a bound the likelihood falls as the value moves inward. Each value at a bound
  // is moved inward by a step, and those that raise the likelihood are moved together, or the best
  // of them alone where together they score lower. A closed rate is opened a little, and where that
  // does not rise, to the largest rate: a path between states can pay only once its changes are
  // common, as q31 of 30 taxa whose best fit has q31 and q34 at their bound. A transform is also
  // moved to its neutral value, which OU's lower bound is: on its logarithm the likelihood falls
  // so slowly towards there that a run can stop orders of magnitude above it, on a regression of
  // 12 taxa with four transforms. Fast rates often
  // matter only by their ratios, so a ridge runs along their common scale up to the bound: those at
  // the upper bound are also moved inward together, which stays on it, where moved alone each would
  // leave it.
  std::optional<PEAK> MoveInward(const PEAK& At) {
    constexpr double Opened = 1e-2;  // of the smallest open rate
    const std::vector<double>& From = At.Rates;
    const PATHS Paths = PathsOf(From);

    std::optional<PEAK> BestMove;
    const auto Rises = [&](std::vector<double> Point) {
      const double Lh = Score(Point);
      if (!(Lh > At.Lh + NoGain)) return false;
      if (!BestMove || IsBetterLh(Lh, BestMove->Lh)) BestMove = PEAK{std::move(Point), Lh};
      return true;
    };
    std::vector<double> Together = From;
    for (size_t I = 0; I < Kinds.size(); I++) {
      const bool Closed = std::ranges::find(Paths.Closed, I) != Paths.Closed.end();
      std::vector<double> Steps = Closed
                                      ? std::vector<double>{Opened * Paths.Smallest, Paths.Largest}
                                      : InwardSteps(Kinds[I], RangeOf(Opt, Kinds[I], I), From[I]);
      if (const std::optional<double> Neutral = NeutralOf(Opt, Kinds[I], I);
          Neutral && *Neutral != From[I])
        Steps.push_back(*Neutral);
      for (const double Step : Steps) {
        std::vector<double> Point = From;
        Point[I] = Step;
        if (Rises(std::move(Point))) {
          Together[I] = Step;
          break;
        }
      }
    }
    std::vector<double> Fast = From;
    std::vector<size_t> AtTheTop;
    for (const size_t I : Paths.Open)
      if (AtUpper(RateRange, From[I])) {
        Fast[I] /= LogStep;
        AtTheTop.push_back(I);
      }
    if (AtTheTop.size() > 1 && Rises(Fast))
      for (const size_t I : AtTheTop) Together[I] = Fast[I];

    if (!BestMove) return std::nullopt;
    if (Together != From && Together != BestMove->Rates) {
      const double Lh = Score(Together);
      if (IsBetterLh(Lh, BestMove->Lh)) BestMove = PEAK{std::move(Together), Lh};
    }
    return BestMove;
  }

  // A step inward tests the slope at the bound, so it is short: with q12 and q13 of the fishes'
  // dependent model with covarion at their bound, on seed 1, moving q13 by a factor of e falls,
  // where by a tenth it rises to the best fit.
  static constexpr double LogStep = 1.1, RawStep = 0.01;  // the share of the range
  static constexpr double Near = 1e-3;  // a value this close to a bound, as a share, is on it

  static bool AtUpper(RANGE Range, double Value) {
    return Range.Max == RateRange.Max ? Value >= Range.Max * (1 - Near)
                                      : Value >= Range.Max - Near * Range.Width();
  }

  // The value that an entry on a bound moves to, or none where it is inside. Rates and the shape
  // are searched on their logarithms, where a step is a factor; the transforms and kappa as they
  // are, by a share of their range, but OU on its logarithm too. A rate at its lower bound is
  // closed, which the caller opens.
  static std::vector<double> InwardSteps(ENTRY Kind, RANGE Range, double Value) {
    const bool Log = Kind == ENTRY::Rate || Kind == ENTRY::Shape ||
                     (Kind == ENTRY::Transform && Range.Max == OU.Range.Max);
    if (AtUpper(Range, Value))
      return {Log ? Range.Max / LogStep : Range.Max - RawStep * Range.Width()};
    const bool AtLower =
        Log ? Value <= Range.Min * (1 + Near) : Value <= Range.Min + Near * Range.Width();
    if (AtLower && Kind != ENTRY::Rate)
      return {Log ? Range.Min * LogStep : Range.Min + RawStep * Range.Width()};
    return {};
  }

  const OPTIONS& Opt;
  TREES& Trees;
  RATES& Rates;
  const std::vector<ENTRY> Kinds;
  std::optional<PEAK> Best;
  int Spent = 0;  // evaluations of the present try
};

// The first start also checks that there is one, with the messages of a chain's start.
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
