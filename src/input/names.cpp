/*
 * Reads and writes taxon names, quoted or bare, and cuts text into words. EntryText decides on
 * quotes by running a name through EntryName, so the reader and the writer cannot drift apart. The
 * views returned point into the caller's text, which must outlive them.
 */
#include "input/names.h"

#include <algorithm>
#include <iterator>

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
      // Steps over the second quote, which would otherwise be taken as the closing one: 'a''b'
      // gives a'b.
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
  // Other text after the closing quote makes the whole a bare name, quotes included.
  std::string Name;
  for (std::string_view Rest = AfterNo;;) {
    const auto [Word, After] = FirstWordAndRest(Rest);
    if (Word.empty()) break;
    if (!Name.empty()) Name += ' ';
    Name += Word;
    Rest = After;
  }
  if (Name.ends_with(',') || Name.ends_with(';')) Name.pop_back();
  return Name;
}

std::string EntryText(const std::string& Name) {
  // The added comma is the mark EntryName drops, so "a," survives bare, while "a  b" would come
  // back with one blank and is quoted.
  return EntryName(Name + ',') == Name ? Name : QuoteName(Name);
}

std::string_view TrimBlanks(std::string_view Text) {
  const auto First = std::ranges::find_if_not(Text, IsSpace);
  // Stopping at First makes text of blanks alone an empty view.
  const auto Last = std::find_if_not(Text.rbegin(), std::make_reverse_iterator(First), IsSpace);
  return {First, Last.base()};
}

std::pair<std::string_view, std::string_view> FirstWordAndRest(std::string_view Text) {
  Text = TrimBlanks(Text);
  const size_t End = std::ranges::find_if(Text, IsSpace) - Text.begin();
  return {Text.substr(0, End), TrimBlanks(Text.substr(End))};
}

bool EndsWord(std::string_view Text) { return Text.empty() || IsSpace(Text.front()); }

}  // namespace cladovex
