// The commands that name the files of a run.
#pragma once

#include "input/commands/arguments.h"
#include "records/options.h"

namespace cladovex {

void LogFile(OPTIONS& Opt, ARGS Args);
void SetSaveTrees(OPTIONS& Opt, ARGS Args);
void SetVarDataFile(OPTIONS& Opt, ARGS Args);
void SetSaveModels(OPTIONS& Opt, ARGS Args);
void SetLoadModels(OPTIONS& Opt, ARGS Args);

}  // namespace cladovex
