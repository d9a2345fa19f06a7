// The models and analyses, and the numbers that mean the same to all of them.
#pragma once

#include <array>

namespace cladovex {

// A model's menu number is its value plus one.
enum class MODEL {
  MODEL_MULTISTATE,
  MODEL_DISC_INDEP,
  MODEL_DISC_DEP,
  MODEL_CON_RANDWALK,
  MODEL_CON_DIRECTIONAL,
  MODEL_CON_REGRESSION,
  MODEL_CONTRAST,
  MODEL_CONTRAST_CORREL,
  MODEL_CONTRAST_REG,
  MODEL_DISC_COVARION,
  MODEL_DISC_HETERO,
};
enum class MODEL_TYPE { MODEL_TYPE_DISCRETE, MODEL_TYPE_CONTINUOUS, MODEL_TYPE_CONTRAST };
enum class ANALYSIS { ANALYSIS_ML, ANALYSIS_MCMC };
using enum MODEL;
using enum MODEL_TYPE;
using enum ANALYSIS;

inline constexpr std::array MODELNAMES = {
    "MultiState",
    "Discrete: Independent",
    "Discrete: Dependent",
    "Continuous: Random Walk",
    "Continuous: Directional",
    "Continuous: Regression",
    "Independent Contrasts",
    "Independent Contrasts: Correlation",
    "Independent Contrasts: Regression",
    "Discrete: Covarion",
    "Discrete: Heterogeneous",
};

MODEL_TYPE GetModelType(MODEL Model);

// The models of two binary traits, which see the pair as one site of four joint states.
bool IsPairModel(MODEL Model);

// A branch length, setting or index that has no value.
inline constexpr int Unset = -1;

// The log-likelihood or log prior of a state that cannot be. Test it for equality: on large data,
// possible states lie below it.
inline constexpr double Impossible = -999999;

struct RANGE {
  double Min = 0;
  double Max = 0;

  bool Holds(double X) const { return X >= Min && X <= Max; }
  double Width() const { return Max - Min; }
  double Middle() const { return Min + Width() / 2; }
  double Clamp(double X) const { return X > Max ? Max : X < Min ? Min : X; }
};

// Where the rates of the discrete models live, the covarion switch rate and gamma shape included.
inline constexpr RANGE RateRange = {1e-16, 1000};

// The gamma shapes that can be fixed by command.
inline constexpr RANGE FixedGammaRange = {0.05, 10000};
inline constexpr int MaxGammaCats = 8;

// Whether X can be calculated with: not NaN, not too large to count from, and not the impossible
// value or its negative.
bool IsNum(double X);

}  // namespace cladovex
