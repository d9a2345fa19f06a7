/*
 * Splits text into words, tests and parses numbers, and changes or pads strings. The splitters
 * share one template, and differ in the separator test and in whether the list holds copies or
 * views. ParseDouble first filters the characters, then tries from_chars, and leaves what that
 * does not settle to strtod.
 */
#include "foundation/genlib.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/format.h"

namespace cladovex {
namespace {

bool IsDigit(char Char) { return Char >= '0' && Char <= '9'; }

template <class LIST>
void SplitInto(std::string_view Text, std::predicate<char> auto IsSeparator, size_t MaxWords,
               LIST& Words) {
  Words.clear();
  const auto* Start = std::find_if_not(Text.begin(), Text.end(), IsSeparator);
  while (Start != Text.end() && Words.size() < MaxWords) {
    // The last allowed word runs to the end of the text, separators included: "a b c " with a
    // MaxWords of 2 gives "a" and "b c ". A MaxWords of 0 gives no words.
    const bool Last = Words.size() + 1 == MaxWords;
    const auto* Stop = Last ? Text.end() : std::find_if(Start, Text.end(), IsSeparator);
    Words.emplace_back(Start, Stop);
    Start = std::find_if_not(Stop, Text.end(), IsSeparator);
  }
}

WORDS Split(std::string_view Text, std::predicate<char> auto IsSeparator, size_t MaxWords) {
  WORDS Words;
  SplitInto(Text, IsSeparator, MaxWords, Words);
  return Words;
}

std::string_view WithoutSign(std::string_view Text) {
  return Text.starts_with('-') ? Text.substr(1) : Text;
}

std::optional<double> WholeByStrtod(const std::string& Word) {
  char* Stop = nullptr;
  const double Value = std::strtod(Word.c_str(), &Stop);
  // An empty word would otherwise pass as 0, since strtod stops where it began. A value too large
  // for a double comes back infinite and is refused.
  if (Word.empty() || Stop != Word.c_str() + Word.size() || !std::isfinite(Value))
    return std::nullopt;
  return Value;
}

}  // namespace

WORDS MakeArgv(std::string_view Text, size_t MaxWords) {
  return Split(
      Text, [](char Char) { return IsSpace(Char); }, MaxWords);
}

void SplitInto(std::string_view Text, std::vector<std::string_view>& Words) {
  // The views point into Text and stay valid only as long as its characters do.
  SplitInto(Text, IsSpace, SIZE_MAX, Words);
}

WORDS MakeArgvChar(std::string_view Text, char Separator, size_t MaxWords) {
  return Split(
      Text, [Separator](char Char) { return Char == Separator; }, MaxWords);
}

// White space is skipped in front but not behind: " -1.5" passes, while "1.5 ", "+1.5" and "1e5"
// fail.
bool IsValidDouble(std::string_view Text) {
  while (!Text.empty() && IsSpace(Text.front())) Text.remove_prefix(1);
  Text = WithoutSign(Text);
  return CountChar(Text, '.') <= 1 &&
         std::ranges::all_of(Text, [](char Char) { return IsDigit(Char) || Char == '.'; });
}

bool IsValidInt(std::string_view Text) { return std::ranges::all_of(WithoutSign(Text), IsDigit); }

std::optional<double> ParseDouble(std::string_view Word) {
  // strtod also reads hexadecimal, "inf" and "nan", which are no values that a user types.
  const auto Decimal = [](char Char) { return IsDigit(Char) || std::strchr("+-.eE", Char); };
  if (!std::ranges::all_of(Word, Decimal)) return std::nullopt;
  // from_chars rounds as strtod does, in a fraction of its time, which counts in a tree of 100,000
  // lengths. What it leaves, a "+" in front or a value below the range of doubles, strtod decides.
  double Value = 0;
  const char* const End = Word.data() + Word.size();
  if (const auto [Stop, Error] = std::from_chars(Word.data(), End, Value);
      Error == std::errc() && Stop == End)
    return Value;
  // strtod needs a terminated string, hence the copy. "+1.5" gets its value here, and "1-2" is
  // refused because strtod stops at the minus.
  return WholeByStrtod(std::string(Word));
}

std::string MakeUpper(std::string Text) {
  // toupper is undefined for most negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& Char : Text) Char = static_cast<char>(std::toupper(static_cast<unsigned char>(Char)));
  return Text;
}

std::string MakeLower(std::string Text) {
  for (char& Char : Text) Char = static_cast<char>(std::tolower(static_cast<unsigned char>(Char)));
  return Text;
}

std::string ReplaceChar(char From, char To, std::string Text) {
  std::ranges::replace(Text, From, To);
  return Text;
}

std::string RemoveChar(char Char, std::string Text) {
  std::erase(Text, Char);
  return Text;
}

int CountChar(std::string_view Text, char Char) {
  return static_cast<int>(std::ranges::count(Text, Char));
}

// A minus counts towards the width: -7 at width 4 gives "-007". A longer number is kept whole.
std::string FormatInt(int Value, int Width) { return Format("%0*d", Width, Value); }

void PrintFixSize(const std::string& Text, int Width, OUTFILE& Out) {
  Out.Print("%-*s", Width, Text.c_str());
}

}  // namespace cladovex
