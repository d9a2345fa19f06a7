#include "inference/mcmc/revjump.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cladovex {
namespace {

struct GROUP {
  int ID = 0;                // its number in MappingVect, and the position of its value
  std::vector<int> Members;  // positions in MappingVect

  int Size() const { return static_cast<int>(Members.size()); }
};

struct MAPINFO {
  std::vector<GROUP> Groups;  // in the order of their first members
  std::vector<int> ZeroMembers;

  int NoOfGroups() const { return static_cast<int>(Groups.size()); }
  int NoInZero() const { return static_cast<int>(ZeroMembers.size()); }
  int NoShared() const {
    return static_cast<int>(
        std::ranges::count_if(Groups, [](const GROUP& Group) { return Group.Size() > 1; }));
  }
};

MAPINFO CreatMapping(const RATES& Rates) {
  MAPINFO Map;
  for (int Rate = 0; Rate < Rates.NoOfRates(); Rate++) {
    const int ID = Rates.MappingVect[Rate];
    const auto Group = std::ranges::find(Map.Groups, ID, &GROUP::ID);
    if (ID == ZeroGroup)
      Map.ZeroMembers.push_back(Rate);
    else if (Group == Map.Groups.end())
      Map.Groups.push_back({ID, {Rate}});
    else
      Group->Members.push_back(Rate);
  }
  return Map;
}

const GROUP& PickSharedGroup(const MAPINFO& Map, RANDSTATES& RS) {
  while (true) {
    const GROUP& Group = Map.Groups[RandIntRange(RS, Map.Groups.size())];
    if (Group.Size() > 1) return Group;
  }
}

// The members that leave a group when it splits: at least one, and not all.
std::vector<int> MakeSplitMask(const GROUP& Group, RANDSTATES& RS) {
  std::vector<int> Leaving;
  for (int No = 0; No + 1 < Group.Size(); No++)
    if (RandDouble(RS) >= 0.5) Leaving.push_back(Group.Members[No]);
  const bool SomeStay = std::ssize(Leaving) + 1 < Group.Size();
  if (Leaving.empty() || (SomeStay && RandDouble(RS) >= 0.5))
    Leaving.push_back(Group.Members.back());
  return Leaving;
}

// The chance of merging one pair among NoOfGroups.
double RJMergeRatio(int NoOfGroups) {
  const int Pairs = NoOfGroups * (NoOfGroups - 1) / 2;
  return 1.0 / Pairs * (NoOfGroups == 2 ? 1 : 0.5);
}

// The density of one split of a group, among NoShared that could split. NoOfGroups is the count
// before the jump, in whichever direction.
double RJSplitRatio(const OPTIONS& Opt, int NoOfGroups, int NoShared, double Size, double Value) {
  return 1 / (Size * Value) / NoShared * (NoOfGroups + 1 == Opt.NoOfRates() ? 1 : 0.5);
}

}  // namespace

bool RJSplit(const OPTIONS& Opt, RATES& Rates) {
  const MAPINFO Map = CreatMapping(Rates);
  const int G = Map.NoOfGroups();
  if (Map.NoShared() == 0 || (Opt.CapRJRatesNo != Unset && G >= Opt.CapRJRatesNo)) return false;

  const GROUP& Group = PickSharedGroup(Map, Rates.RS);
  const std::vector<int> Leaving = MakeSplitMask(Group, Rates.RS);
  const double Size = Group.Size(), Leave = static_cast<double>(Leaving.size()),
               Stay = Size - Leave;
  const double Value = Rates.Rates[Group.ID];
  const double LnJacobian = std::log(Size / (Stay * Leave));
  Rates.LnHastings =
      std::log(RJMergeRatio(G + 1) / RJSplitRatio(Opt, G, Map.NoShared(), Size, Value)) +
      LnJacobian;

  const double Offset = RandDouble(Rates.RS) * Size * Value - Stay * Value;
  Rates.Rates[Group.ID] = Value - Offset / Leave;
  Rates.Rates[G] = Value + Offset / Stay;
  for (const int Rate : Leaving) Rates.MappingVect[Rate] = G;
  Rates.NoOfRJRates = G + 1;
  return true;
}

bool RJMerge(const OPTIONS& Opt, RATES& Rates) {
  const MAPINFO Map = CreatMapping(Rates);
  const int G = Map.NoOfGroups();
  if (G == 1) return false;

  const int One = RandIntRange(Rates.RS, G);
  int Other = One;
  while (Other == One) Other = RandIntRange(Rates.RS, G);
  const GROUP& Kept = Map.Groups[std::min(One, Other)];
  const GROUP& Gone = Map.Groups[std::max(One, Other)];

  const double A = Kept.Size(), B = Gone.Size();
  const double Value = (B * Rates.Rates[Gone.ID] + A * Rates.Rates[Kept.ID]) / (A + B);
  const double LnJacobian = std::log(A * B / (A + B));
  Rates.LnHastings =
      std::log(RJSplitRatio(Opt, G, Map.NoShared() + 1, A + B, Value) / RJMergeRatio(G)) +
      LnJacobian;

  Rates.Rates[Kept.ID] = Value;
  Rates.Rates.erase(Rates.Rates.begin() + Gone.ID);
  Rates.Rates.push_back(0);
  for (int& ID : Rates.MappingVect) {
    if (ID == Gone.ID) ID = Kept.ID;
    if (ID > Gone.ID) ID--;
  }
  Rates.NoOfRJRates = G - 1;
  return true;
}

bool RJReduce(RATES& Rates) {
  const MAPINFO Map = CreatMapping(Rates);
  if (Map.NoShared() == 0) return false;

  const GROUP& Group = PickSharedGroup(Map, Rates.RS);
  Rates.MappingVect[Group.Members[RandIntRange(Rates.RS, Group.Size())]] = ZeroGroup;
  const double WaysThere = Group.Size() * Map.NoShared();
  const double WaysBack = Map.NoOfGroups() * (Map.NoInZero() + 1);
  Rates.LnHastings = std::log(WaysThere / WaysBack);
  return true;
}

bool RJAugment(RATES& Rates) {
  const MAPINFO Map = CreatMapping(Rates);
  if (Map.NoInZero() == 0) return false;

  const int Rate = Map.ZeroMembers[RandIntRange(Rates.RS, Map.NoInZero())];
  const int ID = RandIntRange(Rates.RS, Map.NoOfGroups());
  const int Size = std::ranges::find(Map.Groups, ID, &GROUP::ID)->Size();
  Rates.MappingVect[Rate] = ID;
  const double WaysThere = Map.NoOfGroups() * Map.NoInZero();
  const double WaysBack = (Size + 1) * (Map.NoShared() + (Size == 1 ? 1 : 0));
  Rates.LnHastings = std::log(WaysThere / WaysBack);
  return true;
}

void RJMove(const OPTIONS& Opt, RATES& Rates) {
  for (bool Moved = false; !Moved;) {
    const bool Zeros = RandDouble(Rates.RS) < 0.25;
    const bool Up = RandDouble(Rates.RS) < 0.5;
    if (Zeros)
      Moved = Up ? RJAugment(Rates) : RJReduce(Rates);
    else
      Moved = Up ? RJSplit(Opt, Rates) : RJMerge(Opt, Rates);
  }
}

}  // namespace cladovex
