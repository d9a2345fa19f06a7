/*
 * Sorts the models into three families and tells whether a number can be used.
 */
#include "records/model.h"

#include <cmath>

#include "foundation/mathlib.h"

namespace cladovex {

MODEL_TYPE GetModelType(MODEL Model) {
  switch (Model) {
    case MODEL_CON_RANDWALK:
    case MODEL_CON_DIRECTIONAL:
    case MODEL_CON_REGRESSION:
      return MODEL_TYPE_CONTINUOUS;
    case MODEL_CONTRAST:
    case MODEL_CONTRAST_CORREL:
    case MODEL_CONTRAST_REG:
      return MODEL_TYPE_CONTRAST;
    // Models not listed above count as discrete.
    default:
      return MODEL_TYPE_DISCRETE;
  }
}

bool IsPairModel(MODEL Model) {
  return GetModelType(Model) == MODEL_TYPE_DISCRETE && Model != MODEL_MULTISTATE;
}

// Adding 1 leaves infinities and magnitudes beyond about 2^53 unchanged.
bool IsNum(double X) { return !isnan2(X) && X + 1 != X && std::abs(X) != -Impossible; }

}  // namespace cladovex
