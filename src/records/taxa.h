// A taxon and its data.
#pragma once

#include <string>
#include <vector>

#include "records/model.h"

namespace cladovex {

// In a discrete token: any state is possible.
inline constexpr char UnknownState = '-';

// Each token is kept twice, as typed and as a number, because the data are read before the model
// is chosen.
struct TAXA {
  int No = Unset;     // the translate number, which labels the taxon's tips
  int Index = Unset;  // the position in TREES::Taxa
  std::string Name;

  std::vector<std::string> DesDataChar;  // per site; "-" for a token that holds "?"
  std::vector<double> ConData;           // per site; the current estimate where there is one
  double Dependant = 0;                  // the first column, once the regression has split it off
  bool Exclude = false;                  // a continuous value is missing

  // Per site, whether the value is estimated. A pair of binary traits keeps its two flags, and in
  // RealData its two symbols, after it has been joined into one site.
  std::vector<bool> EstDataP;
  bool EstDepData = false;
  std::string RealData;

  bool EstData() const;
};

// One value to estimate.
struct ESTVALUE {
  static constexpr int DependantSite = -1;

  TAXA* Taxa = nullptr;
  int Site = 0;  // or DependantSite; for a pair of binary traits, which of the two
};

inline constexpr int NoJointStates = 4;  // of a pair of binary traits

// The joint states ("0" to "3" for 00, 01, 10, 11) that two traits allow, each "0", "1" or "-".
std::string JointStates(char First, char Second);

}  // namespace cladovex
