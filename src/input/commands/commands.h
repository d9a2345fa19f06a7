// The command language: one command per line, a keyword or its short form followed by arguments.
#pragma once

#include <istream>
#include <span>
#include <string>

#include "records/options.h"

namespace cladovex {

// Interprets one line, and tells whether it was `run`. A faulty command is only reported; `exit`
// throws Finished.
bool PassLine(OPTIONS& Opt, std::string Line);

// Prompts for commands until `run`.
void GetOptions(OPTIONS& Opt, std::istream& In);

// The commands of a batch job, among which `run` does nothing.
void GetOptionsArry(OPTIONS& Opt, std::span<const std::string> Commands);

}  // namespace cladovex
