// The commands that set priors, hyper-priors and reversible jump.
#pragma once

#include "input/commands/arguments.h"
#include "records/options.h"

namespace cladovex {

void SetPrior(OPTIONS& Opt, ARGS Args);
void SetAllPriors(OPTIONS& Opt, ARGS Args);
void SetPriorCats(OPTIONS& Opt, ARGS Args);
void SetHyperPrior(OPTIONS& Opt, ARGS Args);
void SetHPAll(OPTIONS& Opt, ARGS Args);

void SetRJMCMC(OPTIONS& Opt, ARGS Args);
void SetRJHyperPrior(OPTIONS& Opt, ARGS Args);
void CapRJRatesNo(OPTIONS& Opt, ARGS Args);

}  // namespace cladovex
