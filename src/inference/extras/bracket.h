// Finding a bracket for the golden-section search.
#pragma once

#include <array>
#include <functional>

#include "foundation/golden.h"

namespace cladovex {

// Walks downhill from two points, in growing steps, until the middle one of its last three is the
// lowest. They come in the order of the walk, which may run from right to left.
std::array<MINIMUM, 3> mnbrak(const std::function<double(double)>& Objective, double First,
                              double Second);

}  // namespace cladovex
