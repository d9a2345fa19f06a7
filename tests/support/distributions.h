// Checks that a generator's draws follow a distribution.
#pragma once

#include <functional>

namespace cladovex {

// Kolmogorov-Smirnov, at a level that a sound generator fails about once in 100,000 seeds.
void ExpectDistribution(const std::function<double()>& Draw,
                        const std::function<double(double)>& Cdf);

// The same for a distribution on the integers from 0 on.
void ExpectCounts(const std::function<int()>& Draw, const std::function<double(int)>& Cdf);

}  // namespace cladovex
