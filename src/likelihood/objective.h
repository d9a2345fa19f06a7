// What the searches minimise: minus the log-likelihood of a free vector.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// An impossible point scores worse than every possible one so far, but finitely so, because the
// minimiser fits parabolas through the scores.
class LhPraxis {
 public:
  LhPraxis(const OPTIONS& Opt, TREES& Trees, RATES& Rates) : Opt(Opt), Trees(Trees), Rates(Rates) {}

  // Leaves the point in Rates, and moves discrete rates that are out of range back into it.
  double operator()(std::span<double> Point);

 private:
  const OPTIONS& Opt;
  TREES& Trees;
  RATES& Rates;
  double ImpossibleScore = -Impossible;
};

// The scale on which a search moves. The minimiser's steps are of order 1, and its tolerance is
// relative to the length of the point. Rates and the gamma shape are searched on their logarithms,
// held within the logarithms of their bounds: there a step is a factor of e at any size of value,
// so a rate of 1e-3 and a shape near its bound of 1000 are searched alike. Kappa, delta and lambda
// are exponents and multipliers of short range whose maximum often lies at 0, which logarithms
// would put out of reach, so they are searched as they are, moved up to start at 1: a maximum at
// 0 would ask of the tolerance a precision beyond reach, and the minimiser would spend all its
// evaluations there.
class SEARCHSCALE {
 public:
  SEARCHSCALE(const OPTIONS& Opt, const RATES& Rates);

  std::vector<double> ToSearch(std::span<const double> Free) const;
  void ToFree(std::span<const double> Search, std::span<double> Free) const;

  // How far a search point of a continuous model lies outside the transforms' bounds, in squares.
  // The likelihood is flat beyond a bound, where the minimiser would wander until it ran out of
  // evaluations; this slope leads it back to the bound.
  double Outside(std::span<const double> Search) const;

  // When a value searched on its logarithm is at its upper bound, divides it by e, and with it
  // those near it. Fast rates often matter only by their ratios, so a ridge runs along their common
  // scale up to the bound; moved together they stay on it, where moved alone they would leave it.
  void StepInside(std::span<double> Free) const;

 private:
  // The bounds of the logarithm of each entry, or nothing for one searched as it is.
  std::vector<std::optional<RANGE>> Logs;
  // What is added to each entry searched as it is.
  std::vector<double> Shift;
  // The bounds of each transform of a continuous model on the search's scale.
  std::vector<RANGE> Box;
};

// The state's free vector with each estimated transform at the value that leaves the model as it
// would be without it: a gamma shape at its upper bound, where the categories all but coincide, and
// kappa, delta and lambda at 1. Random starts seldom come near it, and a shape drawn below 1 is
// often caught by a lower peak of small shapes.
std::vector<double> AtNeutral(const OPTIONS& Opt, const RATES& Rates);

// The state's free vector with a discrete kappa at each of a few values across its range, or none.
// Kappa may have a peak near 0 and one at large kappa with fast rates, which random starts seldom
// both reach. Raising kappa on lengths below 1 shortens the tree, so each start scales the rates
// and switch rates to keep the expected changes over the tree, the rates times its summed powered
// lengths. The fast peak wants every rate fast, and a rate at its lower bound is far from there on
// the search's logarithms, so each rate is first raised to at least the mean of the rates.
std::vector<std::vector<double>> AcrossKappa(const OPTIONS& Opt, const TREE& Tree,
                                             const RATES& Rates);

// The state's free vector with every rate ten times faster, and ten times slower, or none. The
// likelihood can climb again at fast rates before it levels off, so a higher peak may lie along
// the rates' common scale, far from the one reached, where random starts below 1 seldom go.
std::vector<std::vector<double>> AlongTheRatesScale(const OPTIONS& Opt, const RATES& Rates);

// The powers of ten from 1e-10 to the largest rate, where the searches of rates look for a peak
// that their starts may lie far from.
std::vector<double> PowersOfTenOfRates();

// The state's free vector with each estimated transform of a continuous model in turn at either
// end of its range and at its neutral value, the others kept, or none; InPairs adds each two of
// them so moved together. Peaks often lie at a bound, as with lambda at 0 and at 1, and where
// transforms trade off against each other, random starts seldom reach one at its other end with
// the others where they suit it there.
std::vector<std::vector<double>> AcrossTheTransforms(const OPTIONS& Opt, const RATES& Rates,
                                                     bool InPairs);

// How many starts a round gives of each kind that changes which rates are closed, of those that
// score best there.
struct OPENINGS {
  size_t Each;       // of every kind that opens closed rates but the next two
  size_t TwoRaised;  // with two closed rates raised to the largest
  size_t TwoOpened;  // with two closed rates opened, each at the open rate's value that suits it
  size_t OneClosed;  // with one open rate closed

  // Whether these give at least as many starts of each kind as Other.
  bool Covers(const OPENINGS& Other) const {
    return Each >= Other.Each && TwoRaised >= Other.TwoRaised && TwoOpened >= Other.TwoOpened &&
           OneClosed >= Other.OneClosed;
  }
};

// Starts from the state's free vector with closed rates, those far below the largest, opened: with
// one closed rate swapped with an open one, with two disjoint such swaps, with one closed rate
// raised to the largest, with one raised and another swapped, with two raised, and with two opened
// at open rates' values. Closed rates shut paths between states, and a peak that routes the changes
// along other paths can be higher, but random starts mostly fall to the same few peaks. Leaves the
// state's free vector as it was.
std::vector<std::vector<double>> OpeningClosedRates(const OPTIONS& Opt, TREES& Trees, RATES& Rates,
                                                    OPENINGS Count);

// Which entries of a point of the free vector are closed rates.
std::vector<bool> ClosedRates(const OPTIONS& Opt, std::span<const double> Free);

// Whether two points of the free vector close the same rates and have every other value within a
// factor of 1.5 of each other, so that opening and closing rates at either gives all but the same
// starts.
bool ClosesAlike(const OPTIONS& Opt, std::span<const double> A, std::span<const double> B);

// Starts from the state's free vector with one open rate closed, at its lower bound. A peak that
// keeps every path between states open can lie beside a higher one that shuts one of them and
// routes its changes along the others. The likelihood dips between them, and on the search's
// logarithms a closed rate is far from an open one, so runs seldom cross over. Leaves the state's
// free vector as it was.
std::vector<std::vector<double>> ClosingOpenRates(const OPTIONS& Opt, TREES& Trees, RATES& Rates,
                                                  size_t Count);

}  // namespace cladovex
