// The commands that fix a rate to a constant or tie it to another.
#pragma once

#include "input/commands/arguments.h"
#include "records/options.h"

namespace cladovex {

void Restrict(OPTIONS& Opt, ARGS Args);
void RestrictAll(OPTIONS& Opt, ARGS Args);
void UnRestict(OPTIONS& Opt, ARGS Args);
void UnRestictAll(OPTIONS& Opt, ARGS Args);
void SetSymmetrical(OPTIONS& Opt, ARGS Args);

// Frees one rate and ties all the others to it.
void RestrictAllToRate(OPTIONS& Opt, int Target);

// The position of the rate of exactly that name.
std::optional<int> StrToRate(const OPTIONS& Opt, const std::string& Name);

}  // namespace cladovex
