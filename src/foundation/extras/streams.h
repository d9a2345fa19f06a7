// Small utilities on open files.
#pragma once

#include <ctime>
#include <fstream>
#include <string>

#include "foundation/outfile.h"

namespace cladovex {

// A file that cannot be read ends the run.
std::ifstream OpenRead(const std::string& FileName);

// Reads lines until the stream ends.
void GotoFileEnd(std::istream& In);

// The local date and time, the day first.
void PrintTime(OUTFILE& Out, std::time_t When = std::time(nullptr));

}  // namespace cladovex
