#include "likelihood/objective.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

RANGE LogOf(RANGE Range) { return {std::log(Range.Min), std::log(Range.Max)}; }

// Where kappa is in a discrete search, if it is estimated there.
std::optional<size_t> KappaPosition(const OPTIONS& Opt, const RATES& Rates) {
  if (Opt.UseContinuousData() || Rates.Analysis != ANALYSIS_ML || !Opt.EstKappa) return {};
  return Rates.Rates.size() - 1 - (Opt.EstGamma ? 1 : 0);
}

// Rates far below the largest are closed: they shut the paths between their states.
double ClosedBelow(std::span<const double> FreeRates) {
  constexpr double ClosedShare = 1e-6;
  return ClosedShare * std::ranges::max(FreeRates);
}

// Keeps the Kept changes whose likelihoods, first in each pair, score best, best first; of equal
// scores the earlier.
template <class CHANGE>
void KeepBest(std::vector<std::pair<double, CHANGE>>& Scored, size_t Kept) {
  std::ranges::stable_sort(
      Scored, [](const auto& A, const auto& B) { return IsBetterLh(A.first, B.first); });
  Scored.resize(std::min(Kept, Scored.size()));
}

}  // namespace

double LhPraxis::operator()(std::span<double> Point) {
  if (!Opt.UseContinuousData()) CheckRatesVec(Point);
  std::ranges::copy(Point, Rates.Rates.begin());
  const double Lh = Likelihood(Opt, Trees, Rates);
  if (Lh == Impossible) return ImpossibleScore;
  ImpossibleScore = std::max(ImpossibleScore, -2 * Lh);
  return -Lh;
}

// A discrete search holds its rates, switch rate and shape in RateRange; the shape has a tighter
// lower bound, below which the likelihood is flat.
SEARCHSCALE::SEARCHSCALE(const OPTIONS& Opt, const RATES& Rates) {
  if (Opt.UseContinuousData()) {
    for (const TRANSFORM& Transform : TRANSFORMS) {
      if (!(Opt.*Transform.Est)) continue;
      const RANGE Range = Transform.Range;
      if (Transform.Value == OU.Value) {
        Logs.push_back(LogOf(Range));
        Shift.push_back(0);
        Box.push_back(LogOf(Range));
      } else {
        Logs.push_back(std::nullopt);
        Shift.push_back(1 - Range.Min);
        Box.push_back({1, Range.Max + Shift.back()});
      }
    }
    return;
  }
  Logs.assign(Rates.NoOfRates(), LogOf(RateRange));
  Shift.assign(Rates.NoOfRates(), 0);
  if (const auto Kappa = KappaPosition(Opt, Rates)) Logs[*Kappa] = std::nullopt;
}

std::vector<double> SEARCHSCALE::ToSearch(std::span<const double> Free) const {
  std::vector<double> Search(Free.size());
  for (size_t I = 0; I < Free.size(); I++)
    Search[I] = Logs[I] ? Logs[I]->Clamp(std::log(Free[I])) : Free[I] + Shift[I];
  return Search;
}

// A value that is no number passes on, for the likelihood to refuse.
void SEARCHSCALE::ToFree(std::span<const double> Search, std::span<double> Free) const {
  for (size_t I = 0; I < Search.size(); I++)
    Free[I] = Logs[I] ? std::exp(Logs[I]->Clamp(Search[I])) : Search[I] - Shift[I];
}

double SEARCHSCALE::Outside(std::span<const double> Search) const {
  double Squares = 0;
  for (size_t I = 0; I < Box.size(); I++) {
    // A value that is no number is left for the likelihood to refuse.
    const double Beyond = Search[I] - Box[I].Clamp(Search[I]);
    if (!std::isnan(Beyond)) Squares += Beyond * Beyond;
  }
  return Squares;
}

void SEARCHSCALE::StepInside(std::span<double> Free) const {
  constexpr double Near = 2;  // on the logarithms, a factor of e squared
  const auto Height = [&](size_t I) { return Logs[I] ? std::log(Free[I]) - Logs[I]->Max : -Near; };
  bool AtBound = false;
  for (size_t I = 0; I < Free.size(); I++) AtBound = AtBound || Height(I) >= 0;
  if (!AtBound) return;
  for (size_t I = 0; I < Free.size(); I++)
    if (Height(I) > -Near) Free[I] /= std::numbers::e;
}

std::vector<double> AtNeutral(const OPTIONS& Opt, const RATES& Rates) {
  std::vector<double> Free = Rates.Rates;
  if (Opt.UseContinuousData()) {
    auto Next = Free.begin();
    for (const TRANSFORM& Transform : TRANSFORMS)
      if (Opt.*Transform.Est) *Next++ = Transform.Neutral;
    return Free;
  }
  if (Rates.Analysis != ANALYSIS_ML) return Free;
  if (Opt.EstGamma) Free.back() = RateRange.Max;
  if (const auto Kappa = KappaPosition(Opt, Rates)) Free[*Kappa] = KAPPA.Neutral;
  return Free;
}

std::vector<std::vector<double>> AcrossKappa(const OPTIONS& Opt, const TREE& Tree,
                                             const RATES& Rates) {
  const auto Kappa = KappaPosition(Opt, Rates);
  if (!Kappa) return {};
  // Expected changes over the tree grow with the rates times the summed powered lengths.
  const auto TreeLength = [&](double Power) {
    double Sum = 0;
    for (const NODE* Node : Tree.Branches()) Sum += std::pow(Node->Length, Power);
    return Sum;
  };
  const double Before = TreeLength(Rates.Rates[*Kappa]);
  double Mean = 0;
  for (size_t I = 0; I < *Kappa; I++) Mean += Rates.Rates[I] / static_cast<double>(*Kappa);
  constexpr std::array Kappas = {RateRange.Min, 1.0, 2.0, 3.0, 4.0, MaxSearchKappa};
  std::vector<std::vector<double>> Starts;
  for (const double Value : Kappas) {
    std::vector<double> Start = Rates.Rates;
    Start[*Kappa] = Value;
    const double After = TreeLength(Value);
    if (Before > 0 && After > 0)
      for (size_t I = 0; I < *Kappa; I++)
        Start[I] = RateRange.Clamp(std::max(Start[I], Mean) * Before / After);
    Starts.push_back(std::move(Start));
  }
  return Starts;
}

std::vector<std::vector<double>> AlongTheRatesScale(const OPTIONS& Opt, const RATES& Rates) {
  const int Free = NoOfFreeRates(Opt);
  if (Opt.UseContinuousData() || Free == 0) return {};
  std::vector<std::vector<double>> Starts;
  for (const double Factor : {10.0, 0.1}) {
    std::vector<double>& Start = Starts.emplace_back(Rates.Rates);
    for (double& Rate : std::span(Start).first(Free)) Rate = RateRange.Clamp(Rate * Factor);
  }
  return Starts;
}

std::vector<double> PowersOfTenOfRates() {
  std::vector<double> Powers;
  for (int Power = -10; std::pow(10.0, Power) <= RateRange.Max; Power++)
    Powers.push_back(std::pow(10.0, Power));
  return Powers;
}

std::vector<std::vector<double>> AcrossTheTransforms(const OPTIONS& Opt, const RATES& Rates,
                                                     bool InPairs) {
  if (!Opt.UseContinuousData()) return {};
  // The values that each transform, by its position, moves to.
  std::vector<std::vector<double>> Moves;
  for (const TRANSFORM& Transform : TRANSFORMS) {
    if (!(Opt.*Transform.Est)) continue;
    const RANGE Range = Transform.Range;
    std::vector<double> Values = {Range.Min};
    if (Range.Min < Transform.Neutral && Transform.Neutral < Range.Max)
      Values.push_back(Transform.Neutral);
    Values.push_back(Range.Max);
    std::erase(Values, Rates.Rates[Moves.size()]);
    Moves.push_back(std::move(Values));
  }

  std::vector<std::vector<double>> Starts;
  for (size_t Position = 0; Position < Moves.size(); Position++)
    for (const double Value : Moves[Position]) Starts.emplace_back(Rates.Rates)[Position] = Value;
  if (!InPairs) return Starts;
  for (size_t First = 0; First < Moves.size(); First++)
    for (const double Value : Moves[First])
      for (size_t Second = First + 1; Second < Moves.size(); Second++)
        for (const double Other : Moves[Second]) {
          std::vector<double>& Start = Starts.emplace_back(Rates.Rates);
          Start[First] = Value;
          Start[Second] = Other;
        }
  return Starts;
}

std::vector<std::vector<double>> OpeningClosedRates(const OPTIONS& Opt, TREES& Trees, RATES& Rates,
                                                    OPENINGS Count) {
  if (Opt.UseContinuousData() || Rates.Analysis != ANALYSIS_ML) return {};
  const std::vector<double> From = Rates.Rates;
  const auto Free = std::span(From).first(NoOfFreeRates(Opt));
  if (Free.empty()) return {};
  const double Largest = std::ranges::max(Free);
  const double Closed = ClosedBelow(Free);

  // A change sets rates, by position, to values. A swap sets the closed rate's place to the open
  // rate's value, and then the open rate's place to the closed one's.
  using CHANGE = std::vector<std::pair<size_t, double>>;
  using SCORED = std::pair<double, CHANGE>;
  const auto Changed = [&](const CHANGE& Change) {
    std::vector<double> Start = From;
    for (const auto& [Position, Value] : Change) Start[Position] = Value;
    return Start;
  };
  const auto Joined = [](const CHANGE& First, const CHANGE& Second) {
    CHANGE Both = First;
    Both.insert(Both.end(), Second.begin(), Second.end());
    return Both;
  };
  const auto Score = [&](CHANGE Change) {
    Rates.Rates = Changed(Change);
    return SCORED(Likelihood(Opt, Trees, Rates), std::move(Change));
  };

  std::vector<SCORED> Singles, Raised;
  for (size_t Shut = 0; Shut < Free.size(); Shut++) {
    if (!(Free[Shut] < Closed)) continue;
    Raised.push_back(Score({{Shut, Largest}}));
    for (size_t Open = 0; Open < Free.size(); Open++)
      if (Free[Open] >= Closed) Singles.push_back(Score({{Shut, Free[Open]}, {Open, Free[Shut]}}));
  }

  // The pairs are drawn from the best singles only, since the pairs of all would grow with the
  // fourth power of the rates.
  constexpr size_t SinglesPaired = 30;
  KeepBest(Singles, SinglesPaired);
  std::vector<SCORED> Pairs;
  for (size_t I = 0; I < Singles.size(); I++)
    for (size_t J = I + 1; J < Singles.size(); J++) {
      // Two swaps are disjoint when they share neither their closed nor their open rate.
      const CHANGE& First = Singles[I].second;
      const CHANGE& Second = Singles[J].second;
      if (First[0].first != Second[0].first && First[1].first != Second[1].first)
        Pairs.push_back(Score(Joined(First, Second)));
    }
  // A peak may also want one closed rate fast and another swapped in beside it, or two fast.
  std::vector<SCORED> RaisedAndSwapped, TwoRaised;
  for (const SCORED& Raise : Raised)
    for (const SCORED& Swap : Singles)
      if (Raise.second[0].first != Swap.second[0].first)
        RaisedAndSwapped.push_back(Score(Joined(Raise.second, Swap.second)));
  if (Count.TwoRaised > 0)
    for (size_t I = 0; I < Raised.size(); I++)
      for (size_t J = I + 1; J < Raised.size(); J++)
        TwoRaised.push_back(Score(Joined(Raised[I].second, Raised[J].second)));
  // Or two closed rates open at moderate values, which neither raising nor swapping gives: each
  // opens on its own at the open rate's value that scores best, and then beside another.
  std::vector<SCORED> TwoOpened;
  if (Count.TwoOpened > 0) {
    std::vector<CHANGE> Opened;
    for (size_t Shut = 0; Shut < Free.size(); Shut++) {
      if (!(Free[Shut] < Closed)) continue;
      std::optional<SCORED> Best;
      for (const double Rate : Free)
        if (Rate >= Closed)
          if (SCORED Open = Score({{Shut, Rate}}); !Best || IsBetterLh(Open.first, Best->first))
            Best = std::move(Open);
      Opened.push_back(std::move(Best->second));
    }
    for (size_t I = 0; I < Opened.size(); I++)
      for (size_t J = I + 1; J < Opened.size(); J++)
        TwoOpened.push_back(Score(Joined(Opened[I], Opened[J])));
  }
  Rates.Rates = From;

  std::vector<std::vector<double>> Starts;
  const auto Add = [&](std::vector<SCORED>& Scored, size_t Kept) {
    KeepBest(Scored, Kept);
    for (const auto& [Lh, Change] : Scored) Starts.push_back(Changed(Change));
  };
  for (std::vector<SCORED>* Scored : {&Singles, &Pairs, &Raised, &RaisedAndSwapped})
    Add(*Scored, Count.Each);
  Add(TwoRaised, Count.TwoRaised);
  Add(TwoOpened, Count.TwoOpened);
  return Starts;
}

std::vector<bool> ClosedRates(const OPTIONS& Opt, std::span<const double> Free) {
  std::vector<bool> Closed(Free.size(), false);
  const size_t NoOfRates = Opt.UseContinuousData() ? 0 : NoOfFreeRates(Opt);
  if (NoOfRates == 0) return Closed;
  const double Below = ClosedBelow(Free.first(NoOfRates));
  for (size_t I = 0; I < NoOfRates; I++) Closed[I] = Free[I] < Below;
  return Closed;
}

bool ClosesAlike(const OPTIONS& Opt, std::span<const double> A, std::span<const double> B) {
  constexpr double Near = 1.5;
  const std::vector<bool> Closed = ClosedRates(Opt, A);
  if (Closed != ClosedRates(Opt, B)) return false;
  for (size_t I = 0; I < A.size(); I++)
    if (!Closed[I] && !(A[I] <= Near * B[I] && B[I] <= Near * A[I])) return false;
  return true;
}

std::vector<std::vector<double>> ClosingOpenRates(const OPTIONS& Opt, TREES& Trees, RATES& Rates,
                                                  size_t Count) {
  if (Count == 0 || Opt.UseContinuousData() || Rates.Analysis != ANALYSIS_ML) return {};
  const std::vector<double> From = Rates.Rates;
  // Closing the only rate would leave no path at all.
  const size_t NoOfRates = NoOfFreeRates(Opt);
  if (NoOfRates < 2) return {};
  const std::vector<bool> Closed = ClosedRates(Opt, From);

  const auto WithClosed = [&](size_t Shut) {
    std::vector<double> Start = From;
    Start[Shut] = RateRange.Min;
    return Start;
  };
  std::vector<std::pair<double, size_t>> Scored;
  for (size_t Shut = 0; Shut < NoOfRates; Shut++) {
    if (Closed[Shut]) continue;
    Rates.Rates = WithClosed(Shut);
    Scored.emplace_back(Likelihood(Opt, Trees, Rates), Shut);
  }
  Rates.Rates = From;

  KeepBest(Scored, Count);
  std::vector<std::vector<double>> Starts;
  for (const auto& Closing : Scored) Starts.push_back(WithClosed(Closing.second));
  return Starts;
}

}  // namespace cladovex
