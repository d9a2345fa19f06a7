// The commands that choose a variant of the model.
#pragma once

#include "input/commands/arguments.h"
#include "records/options.h"
#include "records/transforms.h"

namespace cladovex {

// Without a word the transform is switched off, or on and estimated; a number fixes it.
void SetConVar(OPTIONS& Opt, const TRANSFORM& Transform, ARGS Args);

void GetBasePis(OPTIONS& Opt, ARGS Args);
void SetGamma(OPTIONS& Opt, ARGS Args);
void PreSet(OPTIONS& Opt, ARGS Args);
void SetNOSPerSiteOpt(OPTIONS& Opt, ARGS Args);
void SetRModel(OPTIONS& Opt, ARGS Args);

void ToggleNodeData(OPTIONS& Opt, ARGS Args);
void ToggleNodeBLData(OPTIONS& Opt, ARGS Args);
void ToggleVarRates(OPTIONS& Opt, ARGS Args);

}  // namespace cladovex
