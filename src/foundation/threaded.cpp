#include "foundation/threaded.h"

#include <omp.h>

#include <algorithm>

namespace cladovex {

int GetThreadNo() { return omp_get_thread_num(); }

int GetMaxThreads() { return omp_get_num_procs(); }

void SetNoOfThreads(int NoOfThreads) { omp_set_num_threads(NoOfThreads); }

int TeamSize(double Nanoseconds, int Cores) {
  // Opening a region costs some microseconds on an idle machine, and far more on a busy one.
  constexpr double LeastShare = 100'000;
  static const int Processors = GetMaxThreads();
  const double Most = std::min(Cores, Processors);
  return static_cast<int>(std::clamp(Nanoseconds / LeastShare, 1.0, Most));
}

double GetSeconds() { return omp_get_wtime(); }

}  // namespace cladovex
