// The options listing: the whole configuration of a run, as lines of a label and a value.
#pragma once

#include "foundation/outfile.h"
#include "records/options.h"

namespace cladovex {

// Valid before and after the preparation. Flushes standard output, whichever file Out is.
void PrintOptions(OUTFILE& Out, const OPTIONS& Opt);

}  // namespace cladovex
