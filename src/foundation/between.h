// A point between two values.
#pragma once

namespace cladovex {

// Left moved by Share of the way to Right, where Rest is 1 - Share as its caller knows it. It is
// formed from the value that it lies nearer, so that the rounding of the other, however large,
// does not swamp it; equal values give that value exactly.
inline double Between(double Left, double Right, double Share, double Rest) {
  const double Gap = Left - Right;
  return Share <= Rest ? Left - Gap * Share : Right + Gap * Rest;
}

}  // namespace cladovex
