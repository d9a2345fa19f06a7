// A Metropolis-Hastings chain: its state, and the step from one state to the next.
#pragma once

#include "inference/mcmc/schedule.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

class CHAIN {
 public:
  CHAIN(OPTIONS& Opt, TREES& Trees);

  // Finds a first state with a possible likelihood and prior, or ends the run.
  void InitMCMC();

  // Goes on with the same values on another tree, or with new ones if they are impossible there.
  void MoveToTree(int TreeNo);

  // One iteration, with the likelihood raised to the power Heat.
  void Step(ITERATION It, double Heat);

  void Retune();

  RATES Current;
  SCHEDULE Schedule;

 private:
  void StartFromFit();

  // A chain that gets no possible proposal in so many is stuck, and ends the run.
  static constexpr int MaxImpossibleInARow = 100000;

  OPTIONS& Opt;
  TREES& Trees;
  RATES Proposed;
  int ImpossibleInARow = 0;
};

}  // namespace cladovex
