// Taxon names as the tree file and the data file write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cladovex {

// A name in single quotes is the text between them, in which '' stands for one quote, so that
// 'U._maritimus' and U._maritimus are one name. Reads such a name from the front of Text and steps
// Text past it; nothing, with Text as it was, when Text does not begin with a quote that closes.
std::optional<std::string> TakeQuotedName(std::string_view& Text);

// The name in quotes, with every quote in it doubled.
std::string QuoteName(std::string_view Name);

// The name of a translate entry from the text after its number: its words joined by one blank and
// without one final "," or ";", or else a name in quotes, which only that mark may follow.
std::string EntryName(std::string_view AfterNo);

// The name as a translate entry writes it: in quotes only where it would read back as another.
std::string EntryText(const std::string& Name);

std::string_view TrimBlanks(std::string_view Text);

// Text's first word and the text after it, without the blanks around either: views, so that a
// tree string of megabytes is not copied.
std::pair<std::string_view, std::string_view> FirstWordAndRest(std::string_view Text);

// Whether a word that stops where Text begins ends there: Text is empty or begins with a blank.
bool EndsWord(std::string_view Text);

}  // namespace cladovex
