// Integer-valued deviates from the process-wide generator. A parameter outside its range ends the
// run.
#pragma once

#include <span>
#include <vector>

namespace cladovex {

// Uniform, both ends included.
int ignuin(int Low, int High);

// Shuffles the values.
void genprm(std::span<int> Values);

// Poisson. A deviate beyond the range of an int gives the largest int.
int ignpoi(double Mu);

// Binomial: the successes in N trials.
int ignbin(int N, double Prob);

// Negative binomial: the failures before the Nth success.
int ignnbn(int N, double Prob);

// Multinomial. The last category has whatever probability the others leave, so its own is not read.
std::vector<int> genmul(int N, std::span<const double> Probs);

// Ends the run, with the message, if there is one, as a line on standard error.
[[noreturn]] void ftnstop(const char* Message = nullptr);

}  // namespace cladovex
