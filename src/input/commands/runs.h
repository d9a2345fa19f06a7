// The commands that say how a search or a chain is run: its length, steps, seed and cores.
#pragma once

#include "input/commands/arguments.h"
#include "records/options.h"

namespace cladovex {

void SetMLTries(OPTIONS& Opt, ARGS Args);
void SetItters(OPTIONS& Opt, ARGS Args);
void SetSamplePeriod(OPTIONS& Opt, ARGS Args);
void SetBurnIn(OPTIONS& Opt, ARGS Args);
void SetEqualTrees(OPTIONS& Opt, ARGS Args);
void SetSteppingstone(OPTIONS& Opt, ARGS Args);

void SetRateDev(OPTIONS& Opt, ARGS Args);
void SetDataDev(OPTIONS& Opt, ARGS Args);

void OptSetSeed(OPTIONS& Opt, ARGS Args);
void SetCores(OPTIONS& Opt, ARGS Args);

}  // namespace cladovex
