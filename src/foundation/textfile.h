// Input files, read whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cladovex {

struct TEXTFILE {
  std::string FileName;
  std::vector<std::string> Data;  // the lines, without their breaks: one more than there are breaks
  std::vector<int> LineNos;       // where each line starts in the file, counted from 1

  int NoOfLines() const { return static_cast<int>(Data.size()); }
};

// The bytes of a file; nothing when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::string& FileName);

// Lines end at CR LF, a lone CR or a lone LF. A comment runs from "[" to the next "]", over line
// breaks too.
TEXTFILE LoadTextFile(const std::string& FileName, bool RemoveComments);

}  // namespace cladovex
