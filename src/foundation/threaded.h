// The OpenMP runtime and the wall clock.
#pragma once

namespace cladovex {

// The calling thread's number in its parallel region; 0 outside any.
int GetThreadNo();

// The number of processors.
int GetMaxThreads();

void SetNoOfThreads(int NoOfThreads);

double GetSeconds();

}  // namespace cladovex
