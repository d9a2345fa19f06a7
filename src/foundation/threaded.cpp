#include "foundation/threaded.h"

#include <omp.h>

namespace cladovex {

int GetThreadNo() { return omp_get_thread_num(); }

int GetMaxThreads() { return omp_get_num_procs(); }

void SetNoOfThreads(int NoOfThreads) { omp_set_num_threads(NoOfThreads); }

double GetSeconds() { return omp_get_wtime(); }

}  // namespace cladovex
