#include "inference/mcmc/revjump.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace cladovex {
namespace {

// Rebuilds Map in place from the state's grouping, in room for every rate, so that it never grows.
void CreatMapping(const RATES& Rates, MAPINFO& Map) {
  Map.IDs.clear();
  Map.ZeroMembers.clear();
  Map.IDs.reserve(Rates.MappingVect.size());
  Map.ZeroMembers.reserve(Rates.MappingVect.size());
  Map.Sizes.assign(Rates.MappingVect.size(), 0);
  for (int Rate = 0; Rate < Rates.NoOfRates(); Rate++) {
    const int ID = Rates.MappingVect[Rate];
    if (ID == ZeroGroup)
      Map.ZeroMembers.push_back(Rate);
    else if (Map.Sizes[ID]++ == 0)
      Map.IDs.push_back(ID);
  }
}

// The position in MappingVect of the member No of group ID, counted from its first.
int MemberOf(const RATES& Rates, int ID, int No) {
  for (int Rate = 0;; Rate++)
    if (Rates.MappingVect[Rate] == ID && No-- == 0) return Rate;
}

enum class JUMP { Augment, Reduce, Split, Merge };

// How often a jump tries each move. One that the grouping rules out is drawn again, so the chance
// of a move is its weight among those that the grouping allows.
constexpr std::array<double, 4> JumpWeight = {0.125, 0.125, 0.375, 0.375};

double WeightOf(JUMP Kind) { return JumpWeight[static_cast<int>(Kind)]; }

// A kind by JumpWeight: whether it changes a zero, and then which way it goes.
JUMP DrawJump(RANDSTATES& RS) {
  const bool Zeros = RandDouble(RS) < WeightOf(JUMP::Augment) + WeightOf(JUMP::Reduce);
  const JUMP Up = Zeros ? JUMP::Augment : JUMP::Split, Down = Zeros ? JUMP::Reduce : JUMP::Merge;
  return RandDouble(RS) < WeightOf(Up) / (WeightOf(Up) + WeightOf(Down)) ? Up : Down;
}

bool Allows(const OPTIONS& Opt, const MAPINFO& Map, JUMP Kind) {
  switch (Kind) {
    case JUMP::Augment:
      return Map.NoInZero() > 0;
    case JUMP::Reduce:
      return Map.NoShared() > 0;
    case JUMP::Split:
      return Map.NoShared() > 0 &&
             (Opt.CapRJRatesNo == Unset || Map.NoOfGroups() < Opt.CapRJRatesNo);
    case JUMP::Merge:
      return Map.NoOfGroups() > 1;
  }
  return false;
}

double LnChanceOf(const OPTIONS& Opt, const MAPINFO& Map, JUMP Kind) {
  double Allowed = 0;
  for (const JUMP Each : {JUMP::Augment, JUMP::Reduce, JUMP::Split, JUMP::Merge})
    if (Allows(Opt, Map, Each)) Allowed += WeightOf(Each);
  return std::log(WeightOf(Kind) / Allowed);
}

// The log of the chance that a jump from After is the Reverse move, over the chance that one from
// Before is the move Kind.
double LnKindRatio(const OPTIONS& Opt, const MAPINFO& Before, const MAPINFO& After, JUMP Kind,
                   JUMP Reverse) {
  return LnChanceOf(Opt, After, Reverse) - LnChanceOf(Opt, Before, Kind);
}

double NoOfPairs(int NoOfGroups) { return NoOfGroups * (NoOfGroups - 1.0) / 2; }

// The ways to split Size members into two parts, neither empty; each is as likely.
double NoOfSplits(int Size) { return std::ldexp(1.0, Size - 1) - 1; }

// A split of a value E over parts of C and D members keeps their weighted mean,
// C E1 + D E2 = (C + D) E, and takes the share U of that total for the second part:
// E1 = (C + D) E (1 - U) / C, E2 = (C + D) E U / D. Its Jacobian |d(E1, E2) / d(E, U)| is
// (C + D)^2 E / (C D).
double LnSplitJacobian(double C, double D, double E) {
  return std::log((C + D) * (C + D) * E / (C * D));
}

// Every group that can split, or lose a member to zero, is as likely. Returns its number.
int PickSharedGroup(const MAPINFO& Map, RANDSTATES& RS) {
  while (true) {
    const int ID = Map.IDs[RandIntRange(RS, Map.IDs.size())];
    if (Map.Sizes[ID] > 1) return ID;
  }
}

// The members that leave group ID when it splits, into Leaving: at least one, and not all.
void MakeSplitMask(RATES& Rates, int ID, int Size, std::vector<int>& Leaving) {
  Leaving.clear();
  Leaving.reserve(Rates.MappingVect.size());
  while (Leaving.empty() || std::ssize(Leaving) == Size) {
    Leaving.clear();
    for (int Rate = 0; Rate < Rates.NoOfRates(); Rate++)
      if (Rates.MappingVect[Rate] == ID && RandDouble(Rates.RS) >= 0.5) Leaving.push_back(Rate);
  }
}

}  // namespace

bool RJSplit(const OPTIONS& Opt, RATES& Rates) {
  MAPINFO &Map = Rates.Work.Before, &After = Rates.Work.After;
  std::vector<int>& Leaving = Rates.Work.Leaving;
  CreatMapping(Rates, Map);
  if (!Allows(Opt, Map, JUMP::Split)) return false;
  const int G = Map.NoOfGroups();

  const int ID = PickSharedGroup(Map, Rates.RS);
  MakeSplitMask(Rates, ID, Map.Sizes[ID], Leaving);
  const double Size = Map.Sizes[ID], Leave = static_cast<double>(Leaving.size()),
               Stay = Size - Leave;
  const double Value = Rates.Rates[ID];
  const double Share = RandDouble(Rates.RS);
  Rates.Rates[ID] = Size * Value * (1 - Share) / Stay;
  Rates.Rates[G] = Size * Value * Share / Leave;
  for (const int Rate : Leaving) Rates.MappingVect[Rate] = G;
  Rates.NoOfRJRates = G + 1;

  CreatMapping(Rates, After);
  const double LnThere = -std::log(Map.NoShared() * NoOfSplits(Map.Sizes[ID]));
  const double LnBack = -std::log(NoOfPairs(G + 1));
  Rates.LnHastings = LnKindRatio(Opt, Map, After, JUMP::Split, JUMP::Merge) + LnBack - LnThere +
                     LnSplitJacobian(Stay, Leave, Value);
  return true;
}

bool RJMerge(const OPTIONS& Opt, RATES& Rates) {
  MAPINFO &Map = Rates.Work.Before, &After = Rates.Work.After;
  CreatMapping(Rates, Map);
  if (!Allows(Opt, Map, JUMP::Merge)) return false;
  const int G = Map.NoOfGroups();

  const int One = RandIntRange(Rates.RS, G);
  int Other = One;
  while (Other == One) Other = RandIntRange(Rates.RS, G);
  const int Kept = Map.IDs[std::min(One, Other)];
  const int Gone = Map.IDs[std::max(One, Other)];

  const double A = Map.Sizes[Kept], B = Map.Sizes[Gone];
  const double Value = (B * Rates.Rates[Gone] + A * Rates.Rates[Kept]) / (A + B);
  Rates.Rates[Kept] = Value;
  Rates.Rates.erase(Rates.Rates.begin() + Gone);
  Rates.Rates.push_back(0);
  for (int& ID : Rates.MappingVect) {
    if (ID == Gone) ID = Kept;
    if (ID > Gone) ID--;
  }
  Rates.NoOfRJRates = G - 1;

  CreatMapping(Rates, After);
  const double LnThere = -std::log(NoOfPairs(G));
  const double LnBack = -std::log(After.NoShared() * NoOfSplits(Map.Sizes[Kept] + Map.Sizes[Gone]));
  Rates.LnHastings = LnKindRatio(Opt, Map, After, JUMP::Merge, JUMP::Split) + LnBack - LnThere -
                     LnSplitJacobian(A, B, Value);
  return true;
}

bool RJReduce(const OPTIONS& Opt, RATES& Rates) {
  MAPINFO &Map = Rates.Work.Before, &After = Rates.Work.After;
  CreatMapping(Rates, Map);
  if (!Allows(Opt, Map, JUMP::Reduce)) return false;

  const int ID = PickSharedGroup(Map, Rates.RS);
  Rates.MappingVect[MemberOf(Rates, ID, RandIntRange(Rates.RS, Map.Sizes[ID]))] = ZeroGroup;

  CreatMapping(Rates, After);
  const double LnThere = -std::log(Map.NoShared() * Map.Sizes[ID]);
  const double LnBack = -std::log((Map.NoInZero() + 1.0) * Map.NoOfGroups());
  Rates.LnHastings = LnKindRatio(Opt, Map, After, JUMP::Reduce, JUMP::Augment) + LnBack - LnThere;
  return true;
}

bool RJAugment(const OPTIONS& Opt, RATES& Rates) {
  MAPINFO &Map = Rates.Work.Before, &After = Rates.Work.After;
  CreatMapping(Rates, Map);
  if (!Allows(Opt, Map, JUMP::Augment)) return false;

  const int Rate = Map.ZeroMembers[RandIntRange(Rates.RS, Map.NoInZero())];
  const int ID = RandIntRange(Rates.RS, Map.NoOfGroups());
  Rates.MappingVect[Rate] = ID;

  CreatMapping(Rates, After);
  const double LnThere = -std::log(static_cast<double>(Map.NoInZero()) * Map.NoOfGroups());
  const double LnBack = -std::log(static_cast<double>(After.NoShared()) * After.Sizes[ID]);
  Rates.LnHastings = LnKindRatio(Opt, Map, After, JUMP::Augment, JUMP::Reduce) + LnBack - LnThere;
  return true;
}

void RJMove(const OPTIONS& Opt, RATES& Rates) {
  constexpr std::array Moves = {RJAugment, RJReduce, RJSplit, RJMerge};  // in the order of JUMP
  bool Moved = false;
  while (!Moved) Moved = Moves[static_cast<int>(DrawJump(Rates.RS))](Opt, Rates);
}

}  // namespace cladovex
