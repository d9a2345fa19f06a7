// The four transforms of the tree, for code that treats them alike.
#pragma once

#include <array>

#include "records/options.h"
#include "records/rates.h"

namespace cladovex {

struct TRANSFORM {
  const char* Name;
  RANGE Range;     // of an estimated value
  double Neutral;  // the value in it that leaves the tree most nearly as it is
  bool OPTIONS::*Use;
  bool OPTIONS::*Est;
  double OPTIONS::*Fix;
  double OPTIONS::*Dev;
  PRIOR OPTIONS::*Prior;
  double PARAMETERS::*Value;

  // Whether it has a value, estimated or fixed.
  bool Applies(const OPTIONS& Opt) const { return Opt.*Est || Opt.*Fix != Unset; }
};

// clang-format off
inline constexpr TRANSFORM KAPPA = {
    "Kappa", KappaRange, 1, &OPTIONS::UseKappa, &OPTIONS::EstKappa, &OPTIONS::FixKappa,
    &OPTIONS::KappaDev, &OPTIONS::KappaPrior, &PARAMETERS::Kappa};
inline constexpr TRANSFORM DELTA = {
    "Delta", DeltaRange, 1, &OPTIONS::UseDelta, &OPTIONS::EstDelta, &OPTIONS::FixDelta,
    &OPTIONS::DeltaDev, &OPTIONS::DeltaPrior, &PARAMETERS::Delta};
inline constexpr TRANSFORM LAMBDA = {
    "Lambda", LambdaRange, 1, &OPTIONS::UseLambda, &OPTIONS::EstLambda, &OPTIONS::FixLambda,
    &OPTIONS::LambdaDev, &OPTIONS::LambdaPrior, &PARAMETERS::Lambda};
inline constexpr TRANSFORM OU = {
    "OU", OURange, OURange.Min, &OPTIONS::UseOU, &OPTIONS::EstOU, &OPTIONS::FixOU,
    &OPTIONS::OUDev, &OPTIONS::OUPrior, &PARAMETERS::OU};
// clang-format on

// In the order of the listing, the result columns and a search's free vector.
inline constexpr std::array TRANSFORMS = {KAPPA, DELTA, LAMBDA, OU};

}  // namespace cladovex
