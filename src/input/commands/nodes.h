// The commands that add and delete nodes of interest.
#pragma once

#include "input/commands/arguments.h"
#include "records/options.h"

namespace cladovex {

void AddExactNode(OPTIONS& Opt, ARGS Args);
void AddMRCA(OPTIONS& Opt, ARGS Args);
void AddFossil(OPTIONS& Opt, ARGS Args);
void DelRecNode(OPTIONS& Opt, ARGS Args);

}  // namespace cladovex
