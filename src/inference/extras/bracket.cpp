/*
 * Brackets a minimum by stepping downhill, using a parabola through the last three points to guess
 * how far to go next.
 */
#include "inference/extras/bracket.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cladovex {
namespace {

// Where the parabola through three points turns. For points on a line, that is very far away.
double Vertex(MINIMUM A, MINIMUM B, MINIMUM C) {
  constexpr double LeastBend = 1e-20;
  const double Behind = (B.X - A.X) * (B.Value - C.Value);
  const double Ahead = (B.X - C.X) * (B.Value - A.Value);
  // Keeps the divisor away from zero but leaves its sign, so that the turn stays on the proper
  // side.
  const double Bend = std::copysign(std::max(std::abs(Ahead - Behind), LeastBend), Ahead - Behind);
  return B.X - ((B.X - C.X) * Ahead - (B.X - A.X) * Behind) / (2 * Bend);
}

}  // namespace

std::array<MINIMUM, 3> mnbrak(const std::function<double(double)>& Objective, double First,
                              double Second) {
  constexpr double Growth = 1.6618034, MostSteps = 100;
  const auto At = [&](double X) { return MINIMUM{X, Objective(X)}; };
  MINIMUM A = At(First), B = At(Second);
  if (B.Value > A.Value) std::swap(A, B);
  MINIMUM C = At(B.X + Growth * (B.X - A.X));

  while (C.Value < B.Value) {
    const double Step = C.X - B.X;
    const double Steps = (Vertex(A, B, C) - B.X) / Step;
    // The turn lies between B and C. For (x - 2)^2 from 0 and 1, C is at 2.618 and the turn at 2,
    // which is lower than both, so 1, 2, 2.618 is returned.
    if (Steps > 0 && Steps < 1) {
      const MINIMUM Between = At(B.X + Steps * Step);
      if (Between.Value < C.Value) return {B, Between, C};
      if (Between.Value > B.Value) return {A, B, Between};
    }
    // A turn beyond C is followed for at most MostSteps steps. One behind B, or one that gave no
    // bracket, is dropped for a plain growing step.
    const double Next = Steps > 1 ? B.X + std::min(Steps, MostSteps) * Step : C.X + Growth * Step;
    A = std::exchange(B, std::exchange(C, At(Next)));
  }
  return {A, B, C};
}

}  // namespace cladovex
