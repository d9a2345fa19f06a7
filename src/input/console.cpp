#include "input/console.h"

#include <string_view>
#include <utility>

#include "foundation/errors.h"
#include "foundation/genlib.h"

namespace cladovex {

std::string ReadAnswer(std::istream& In, const char* Complaint) {
  StdOut().Flush();
  std::string Line;
  if (!std::getline(In, Line))
    throw Fatal("%sThe input ended before the run command, so no analysis was run.\n", Complaint);
  if (Line.ends_with('\r')) Line.pop_back();
  // A command file saved by an editor that begins UTF-8 with a byte-order mark would otherwise
  // lose its model number, and every later line would answer the question before it.
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (Line.starts_with(ByteOrderMark)) Line.erase(0, ByteOrderMark.size());

  // A NUL would cut a word short wherever it is printed, converted or opened as a file.
  return ReplaceChar('\0', ' ', std::move(Line));
}

}  // namespace cladovex
