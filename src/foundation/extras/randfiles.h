// Random-number streams in files. The binary files consist of 32-bit little-endian words.
#pragma once

#include <string>

#include "foundation/RandLib.h"
#include "foundation/outfile.h"

namespace cladovex {

// A state file holds the size, Seed, PID and Pos, and then the state. Tempseed is not kept.
void SaveStates(const RANDSTATES& RS, const std::string& FileName);
RANDSTATES LoadStates(const std::string& FileName);

void DumpStates(OUTFILE& Out, const RANDSTATES& RS);

// Writes the next Count words, as input for a battery of randomness tests.
void SaveDieHardTest(RANDSTATES& RS, const std::string& FileName, int Count);

}  // namespace cladovex
