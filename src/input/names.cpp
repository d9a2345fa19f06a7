#include "input/names.h"

namespace cladovex {

std::optional<std::string> TakeQuotedName(std::string_view& Text) {
  if (!Text.starts_with('\'')) return std::nullopt;
  std::string Name;
  for (size_t Pos = 1; Pos < Text.size(); Pos++) {
    if (Text[Pos] != '\'') {
      Name += Text[Pos];
    } else if (Pos + 1 < Text.size() && Text[Pos + 1] == '\'') {
      Name += '\'';
      Pos++;
    } else {
      Text.remove_prefix(Pos + 1);
      return Name;
    }
  }
  return std::nullopt;
}

std::string QuoteName(std::string_view Name) {
  std::string Quoted = "'";
  for (const char Char : Name) Quoted += Char == '\'' ? "''" : std::string(1, Char);
  return Quoted + '\'';
}

namespace {
constexpr std::string_view Blanks = " \t\n\v\f\r";
}

std::string_view TrimBlanks(std::string_view Text) {
  const size_t First = Text.find_first_not_of(Blanks);
  if (First == std::string_view::npos) return {};
  return Text.substr(First, Text.find_last_not_of(Blanks) - First + 1);
}

bool EndsWord(std::string_view Text) {
  return Text.empty() || Blanks.find(Text.front()) != std::string_view::npos;
}

}  // namespace cladovex
