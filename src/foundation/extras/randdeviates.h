// Further distributions drawn from a random-number stream.
#pragma once

#include <span>
#include <vector>

#include "foundation/RandLib.h"

namespace cladovex {

double NegExp(RANDSTATES& RS, double Mean);

// Takes one word more than its result.
int RandPoisson(RANDSTATES& RS, double Lambda);

// A gamma deviate of scale 1. A shape that is not positive is reported, and gives 0.
double RndGamma(RANDSTATES& RS, double Shape);

// The samplers behind RndGamma, for a shape below 1 and above 1.
double RndGamma1(RANDSTATES& RS, double Shape);
double RndGamma2(RANDSTATES& RS, double Shape);

std::vector<double> DirichletRandomVariable(RANDSTATES& RS, std::span<const double> Shapes);

// An index, with a probability in proportion to its weight; 0 when there is no weight at all.
int RandInProportion(RANDSTATES& RS, std::span<const double> Weights);

}  // namespace cladovex
