#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace cladovex {

// The mean of numbers that are known by their logarithms, and may be far outside a double's range.
class LOGMEAN {
 public:
  void Add(double Log) {
    if (Log > Shift) {
      Sum *= std::exp(Shift - Log);
      Shift = Log;
    }
    Sum += std::exp(Log - Shift);
    N++;
  }

  double Log() const { return std::log(Sum / static_cast<double>(N)) + Shift; }
  std::int64_t Count() const { return N; }

 private:
  double Shift = std::numeric_limits<double>::lowest();  // the largest logarithm so far
  double Sum = 0;                                        // of exp(logarithm - Shift)
  std::int64_t N = 0;
};

}  // namespace cladovex
