/*
 * Puts the working values of a PRAXSTATE back to their defaults, filling the vectors in place so
 * that they keep their length and storage.
 */
#include "foundation/extras/praxisreset.h"

#include <algorithm>

namespace cladovex {

void BlankPraxisState(PRAXSTATE& State) {
  const PRAXSTATE Default;
  State.Ktm = Default.Ktm;
  State.PrintLevel = Default.PrintLevel;
  State.nl = State.nf = State.kt = 0;
  State.fx = State.ldt = State.ldfac = State.t2 = State.dmin = 0;
  State.qd0 = State.qd1 = State.qf1 = 0;
  for (auto* Values : {&State.d, &State.z, &State.q0, &State.q1, &State.v.Data})
    std::ranges::fill(*Values, 0);
}

}  // namespace cladovex
