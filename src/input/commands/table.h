// The table of commands. A new command is a row here and a handler in the file of its family.
#pragma once

#include <span>

#include "input/commands/arguments.h"
#include "records/options.h"

namespace cladovex {

// Where a command is allowed. These combine as bits.
enum LIMIT : unsigned {
  Anywhere = 0,
  OnlyDiscrete = 1 << 0,
  OrCorrelation = 1 << 1,      // beside OnlyDiscrete: also with the contrast correlation model
  OnlyContinuous = 1 << 2,     // least squares and contrasts
  OnlyPlainContrast = 1 << 3,  // beside OnlyContinuous: the other continuous models ignore it
  OnlyMCMC = 1 << 4,
  OnlyML = 1 << 5,
};

struct COMMAND {
  const char* Keyword;
  const char* Short;
  unsigned Limits;
  void (*Handler)(OPTIONS& Opt, ARGS Args);
};

// In the order of `help`.
extern const std::span<const COMMAND> COMMANDSTRINGS;

}  // namespace cladovex
