/*
 * Narrows a bracket by comparing two interior points and dropping the end beyond the worse, so
 * each step needs one new evaluation.
 */
#include "foundation/golden.h"

#include <cmath>

namespace cladovex {

MINIMUM golden(const std::function<double(double)>& Objective, BRACKET Bracket, double Tol,
               int MaxEvals) {
  constexpr double Long = 0.61803399, Short = 0.38196601;
  const auto At = [&](double X) { return MINIMUM{X, Objective(X)}; };
  auto [Low, Middle, High] = Bracket;
  // The search below starts with two evaluations, which a budget of one cannot cover.
  if (MaxEvals == 1) return At(Middle);

  const bool UpperIsWider = std::abs(High - Middle) > std::abs(Middle - Low);
  MINIMUM Left = At(UpperIsWider ? Middle : Middle - Short * (Middle - Low));
  MINIMUM Right = At(UpperIsWider ? Middle + Short * (High - Middle) : Middle);
  for (int Evals = 2;
       Evals < MaxEvals && std::abs(High - Low) > Tol * (std::abs(Left.X) + std::abs(Right.X));
       Evals++) {
    if (Right.Value < Left.Value) {
      Low = Left.X;
      Left = Right;
      // Right.X is still the old point, now Left's too: from 0.618 and High 1, the new one is
      // 0.764.
      Right = At(Long * Right.X + Short * High);
    } else {
      High = Right.X;
      Right = Left;
      Left = At(Long * Left.X + Short * Low);
    }
  }
  return Left.Value < Right.Value ? Left : Right;
}

}  // namespace cladovex
