// Tunes one proposal step towards an acceptance rate of 0.2 to 0.4.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/RandLib.h"
#include "records/model.h"

namespace cladovex {

struct AUTOTUNE {
  static constexpr RANGE Window = {0.2, 0.4};
  static constexpr int Memory = 128;

  std::int64_t No = 0;  // calls so far
  double LastRD = 0;
  std::array<double, Memory> Acc = {};  // a ring of acceptance rates
  std::array<double, Memory> RD = {};   // and the steps that gave them
};

// The step to try next, given the acceptance rate that Step had.
double AutoTuneNextRD(AUTOTUNE& Tuner, RANDSTATES& RS, double Step, double Acceptance);

}  // namespace cladovex
