// The commands that name the files of a run.
#pragma once

#include <string>

#include "input/commands/arguments.h"
#include "records/options.h"

namespace cladovex {

void LogFile(OPTIONS& Opt, ARGS Args);
void SetSaveTrees(OPTIONS& Opt, ARGS Args);
void SetVarDataFile(OPTIONS& Opt, ARGS Args);
void SetSaveModels(OPTIONS& Opt, ARGS Args);
void SetLoadModels(OPTIONS& Opt, ARGS Args);

// Ends the run where a file that it writes is one that it reads, or another that it writes.
void RefuseOutputsOverFiles(const OPTIONS& Opt);

}  // namespace cladovex
