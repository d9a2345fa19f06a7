// A prior distribution, and the hyper-prior on its values.
#pragma once

#include <array>

#include "records/model.h"

namespace cladovex {

enum class PRIOR_DIST { DIST_BETA, DIST_GAMMA, DIST_UNIFORM, DIST_CHI, DIST_EXP };
using enum PRIOR_DIST;

inline constexpr std::array DISTNAMES = {"beta", "gamma", "uniform", "chi", "exp"};
inline constexpr std::array DISTPRAMS = {2, 2, 2, 2, 1};

struct PRIOR {
  PRIOR_DIST Dist = DIST_UNIFORM;

  // beta: mean and variance on the scale 0 to 100; gamma: scale and shape; uniform: the bounds;
  // exp: the mean; chi: not read.
  std::array<double, 2> DistVals = {};

  bool UseHP = false;  // the values are themselves sampled, each uniformly within its range
  std::array<RANGE, 2> HP = {};

  int NoOfVals() const { return DISTPRAMS[static_cast<int>(Dist)]; }
  const char* Name() const { return DISTNAMES[static_cast<int>(Dist)]; }
};

constexpr PRIOR CreatUniPrior(RANGE Range) {
  return {.Dist = DIST_UNIFORM, .DistVals = {Range.Min, Range.Max}};
}

constexpr PRIOR CreatExpPrior(double Mean) { return {.Dist = DIST_EXP, .DistVals = {Mean}}; }

}  // namespace cladovex
