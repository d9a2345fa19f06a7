// The OpenMP runtime and the wall clock.
#pragma once

namespace cladovex {

// The calling thread's number in its parallel region; 0 outside any.
int GetThreadNo();

// The number of processors.
int GetMaxThreads();

void SetNoOfThreads(int NoOfThreads);

// How many threads, at most Cores, are worth starting for work that takes one thread about
// Nanoseconds. It decides only the speed, never a result.
int TeamSize(double Nanoseconds, int Cores);

double GetSeconds();

}  // namespace cladovex
