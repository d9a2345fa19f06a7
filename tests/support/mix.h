// Analyses put together at random: trees, data and commands, some of them far from sensible.
#pragma once

#include <string>

#include "support/analysis.h"

namespace cladovex {

struct MIX {
  SAMPLE Sample;
  std::string Script;   // the menu choices and the commands, parted by ";", without `run`
  std::string VarData;  // the script may read these two as the files "vardata" and "errors"
  std::string Errors;
};

// The same arguments give the same mix. Every run is short.
MIX RandomMix(MODEL Model, int No);

}  // namespace cladovex
