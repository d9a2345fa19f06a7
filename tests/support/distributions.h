// Checks that a generator's draws follow a distribution.
#pragma once

#include <functional>

namespace cladovex {

// Kolmogorov-Smirnov, at a level that a sound generator fails once in 100,000 seeds. For a
// distribution on the integers, Step is 1.
void ExpectDistribution(const std::function<double()>& Draw,
                        const std::function<double(double)>& Cdf, double Step = 0);

}  // namespace cladovex
