// Where the names of files lead.
#pragma once

#include <string>

namespace cladovex {

// Whether two names lead to one file: the same file where both exist, else the same place, as for
// an output that is still to be made. A link is followed also where its target does not exist yet,
// since writing through it makes that target.
bool SameFile(const std::string& One, const std::string& Other);

// Whether a file could be opened for writing, found without making or emptying it.
bool CanWrite(const std::string& FileName);

}  // namespace cladovex
