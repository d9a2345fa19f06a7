// The commands that list taxa, remove them, and add errors to their branches.
#pragma once

#include "input/commands/arguments.h"
#include "records/options.h"

namespace cladovex {

void PrintTaxaInfo(OPTIONS& Opt, ARGS Args);
void ExcludeTaxa(OPTIONS& Opt, ARGS Args);
void LoadAddErr(OPTIONS& Opt, ARGS Args);

// An integer is a translate number, even where a taxon has it for its name. Null if there is none.
const TAXA* GetTaxaFromNameNo(const TREES& Trees, const std::string& Word);

}  // namespace cladovex
