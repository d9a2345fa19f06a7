// Small utilities on open files.
#pragma once

#include <istream>
#include <string>

namespace cladovex {

// Reads lines until the stream ends.
void GotoFileEnd(std::istream& In);

}  // namespace cladovex
