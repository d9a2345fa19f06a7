// Files of plain decimals, in the form that IsValidDouble accepts.
#pragma once

#include <string>
#include <vector>

namespace cladovex {

struct NUMFILE {
  std::vector<std::vector<double>> Data;  // a row for each line with words; lengths may differ

  int NoOfLines() const { return static_cast<int>(Data.size()); }
};

// A word that is no number ends the run.
NUMFILE LoadNumFile(const std::string& FileName);

// The value of every line that is one number, after comments are removed. An empty line, such as
// the one after a final line break, counts as 0.
std::vector<double> LoadDouble(const std::string& FileName);

}  // namespace cladovex
