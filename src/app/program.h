// The program, from its command line to its exit status.
#pragma once

#include <istream>
#include <span>
#include <string>

namespace cladovex {

// Arguments are those after the program's name; the menus and commands are read from In.
int RunProgram(std::span<const std::string> Arguments, std::istream& In);

}  // namespace cladovex
