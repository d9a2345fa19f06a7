#include "input/names.h"

#include "foundation/genlib.h"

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

std::string EntryName(std::string_view AfterNo) {
  std::string_view Rest = AfterNo;
  if (const std::optional<std::string> Quoted = TakeQuotedName(Rest)) {
    Rest = TrimBlanks(Rest);
    if (Rest.empty() || Rest == "," || Rest == ";") return *Quoted;
  }
  std::string Name;
  for (const std::string& Word : MakeArgv(AfterNo)) Name += (Name.empty() ? "" : " ") + Word;
  if (Name.ends_with(',') || Name.ends_with(';')) Name.pop_back();
  return Name;
}

std::string EntryText(const std::string& Name) {
  return EntryName(Name + ',') == Name ? Name : QuoteName(Name);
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
