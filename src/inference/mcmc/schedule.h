// How often each kind of proposal is made, how often it is accepted, and the tuning of its step.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "inference/mcmc/AutoTune.h"
#include "records/options.h"

namespace cladovex {

enum class PROPOSAL {
  Rate,
  CV,
  Kappa,
  Delta,
  Lambda,
  Jump,
  PriorChange,
  EstData,
  VarData,
  SoloTreeMove,
  KTAddRemove,
  KTMove,
  KTChangeScale,
  KTHyperPrior,
  ChangeHetero,
  TreeMove,
  OU,
  Gamma,
};
inline constexpr int NoOfOpts = static_cast<int>(PROPOSAL::Gamma) + 1;

const char* ProposalName(PROPOSAL Kind);

struct ACCEPTANCE {
  std::int64_t Tried = 0;
  std::int64_t Accepted = 0;

  double Rate() const { return static_cast<double>(Accepted) / static_cast<double>(Tried); }
};

struct TUNER {
  std::string DevName;  // its two columns in the schedule file
  std::string AccName;
  PROPOSAL Kind = PROPOSAL::Rate;
  int PNo = 0;             // for PROPOSAL::Rate, which of its steps
  double* Step = nullptr;  // in the options
  double MaxStep = 0;
  ACCEPTANCE Recent = {};
  AUTOTUNE AutoTune = {};
};

// Recent counts are those since the last retuning.
struct SCHEDULE {
  std::array<double, NoOfOpts> Freq = {};  // they sum to 1, unless there is nothing to propose
  PROPOSAL Op = PROPOSAL::Rate;            // the last proposal
  int PNo = 0;                             // the step that the last PROPOSAL::Rate used

  std::array<ACCEPTANCE, NoOfOpts> RecentByKind = {};
  ACCEPTANCE Recent;
  ACCEPTANCE Total;
  std::vector<TUNER> Tuners;

  bool Empty() const { return Freq == std::array<double, NoOfOpts>{}; }
};

// Draws the starting values of the tuned steps, which stay in Opt.
SCHEDULE CreatSchedule(OPTIONS& Opt, RANDSTATES& RS);

// Any kind, by its frequency.
PROPOSAL PickACat(const SCHEDULE& Schedule, RANDSTATES& RS);

// Counts the last proposal.
void UpDateShedAcc(SCHEDULE& Schedule, bool Accepted);

// Retunes the steps from the recent counts.
void UpDateSchedule(OPTIONS& Opt, SCHEDULE& Schedule, RANDSTATES& RS);
void BlankSchedule(SCHEDULE& Schedule);

}  // namespace cladovex
