/*
 * Adjusts a proposal step from its latest acceptance rate. Outside the window the step is scaled
 * at random. Inside, it stays as it is until the ring is full, and then a line fitted through the
 * stored pairs gives the step for a rate of 0.3.
 */
#include "inference/mcmc/AutoTune.h"

#include <algorithm>

#include "foundation/linefit.h"

namespace cladovex {
namespace {

double BlindUpDate(RANDSTATES& RS, double Step, double Acceptance) {
  const double Factor = 1 + RandDouble(RS);
  return Step * (Acceptance < AUTOTUNE::Window.Middle() ? Factor / 2 : Factor);
}

}  // namespace

double AutoTuneNextRD(AUTOTUNE& Tuner, RANDSTATES& RS, double Step, double Acceptance) {
  const bool Full = Tuner.No >= AUTOTUNE::Memory;
  // Once the ring is full, a step repeated from the last call is not stored, which keeps copies of
  // one step from crowding out the spread that the line needs.
  if (!Full || Step != Tuner.LastRD) {
    Tuner.Acc[Tuner.No % AUTOTUNE::Memory] = Acceptance;
    Tuner.RD[Tuner.No % AUTOTUNE::Memory] = Step;
  }
  Tuner.LastRD = Step;
  Tuner.No++;

  if (!AUTOTUNE::Window.Holds(Acceptance)) return BlindUpDate(RS, Step, Acceptance);
  if (!Full) return Step;

  // Equal rates define no line.
  if (std::ranges::min(Tuner.Acc) < std::ranges::max(Tuner.Acc)) {
    const LINEFIT Line = CalcRSqr(Tuner.Acc, Tuner.RD);
    const double Fitted = Line.Slope * AUTOTUNE::Window.Middle() + Line.Intercept;
    // The line can cross zero, and a step must be positive.
    if (Fitted > 0) return Fitted;
  }
  return BlindUpDate(RS, Step, Acceptance);
}

}  // namespace cladovex
