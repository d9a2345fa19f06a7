// Batch mode: a whole analysis for each line of a file.
#pragma once

#include <string>

namespace cladovex {

// A line is a tree file, a data file and the commands, separated by tabs. The commands are
// separated by ";", and start with the menu numbers of the model and the analysis.
void BatchRun(const std::string& FileName);

}  // namespace cladovex
