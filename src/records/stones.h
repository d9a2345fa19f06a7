// The settings of the stepping-stone sampler (Xie et al. 2011).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "records/model.h"

namespace cladovex {

// Wide enough for a chain that runs until it is stopped.
using ITERATION = std::int64_t;

struct STONES {
  static constexpr int SampleFreq = 1;

  std::vector<double> Power;  // of the likelihood, per stone: descending to 0
  double Alpha = 0;           // of the beta distribution whose quantiles the powers are
  double Beta = 0;
  int ItPerStone = 0;
  ITERATION StartIt = Unset;

  int NoStones() const { return static_cast<int>(Power.size()); }
};

// Nothing when Alpha and Beta are too large for the quantiles to be computed.
std::optional<STONES> CratesStones(int NoStones, int ItPerStone, double Alpha, double Beta);

}  // namespace cladovex
