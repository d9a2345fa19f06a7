// Input files, read whole.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cladovex {

// A file's lines as views of the bytes read, or of a line made anew where a comment was taken out:
// a copy of each line took as much memory again, and the 2 MB tree string of 50,000 taxa was copied
// whole. Moved, the views stay valid; it is never copied.
struct TEXTFILE {
  TEXTFILE() = default;
  TEXTFILE(TEXTFILE&&) = default;
  TEXTFILE& operator=(TEXTFILE&&) = default;
  TEXTFILE(const TEXTFILE&) = delete;
  TEXTFILE& operator=(const TEXTFILE&) = delete;

  std::string FileName;
  // The lines, without their breaks: one more than there are breaks.
  std::vector<std::string_view> Data;
  std::vector<int> LineNos;  // where each line starts in the file, counted from 1

  int NoOfLines() const { return static_cast<int>(Data.size()); }

  // What the lines are views of, each in storage that moving the file leaves in place.
  std::unique_ptr<const std::string> Bytes;
  std::deque<std::string> Edited;
};

// The bytes of a file; nothing when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::string& FileName);

// Lines end at CR LF, a lone CR or a lone LF. A comment runs from "[" to the next "]", over line
// breaks too.
TEXTFILE LoadTextFile(const std::string& FileName, bool RemoveComments);

}  // namespace cladovex
