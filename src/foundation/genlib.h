// Words, and the numbers written in them.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/outfile.h"

namespace cladovex {

using WORDS = std::vector<std::string>;

// White space: a blank, a tab, or a break of line or page.
inline bool IsSpace(char Char) { return Char == ' ' || (Char >= '\t' && Char <= '\r'); }

// Split at white space, or at one separator. Runs of separators count as one, so no word is empty.
// The last of MaxWords words keeps the rest of the text.
WORDS MakeArgv(std::string_view Text, size_t MaxWords = SIZE_MAX);
WORDS MakeArgvChar(std::string_view Text, char Separator, size_t MaxWords = SIZE_MAX);

// MakeArgv's words, as views of Text, in place of what Words held: a file of 50,000 lines then
// reuses one list's storage instead of making and freeing one of its own for each line.
void SplitInto(std::string_view Text, std::vector<std::string_view>& Words);

// The plain decimals of the command language: an optional "-", then digits and, in a real, at most
// one ".". Both test the form only, and so accept a text without any digit.
bool IsValidDouble(std::string_view Text);
bool IsValidInt(std::string_view Text);

// The value of a word that is, as a whole, an integer that fits INT.
template <std::integral INT = int>
std::optional<INT> ParseInt(std::string_view Word) {
  INT Value = 0;
  const char* End = Word.data() + Word.size();
  const auto [Stop, Error] = std::from_chars(Word.data(), End, Value);
  if (Error != std::errc() || Stop != End) return std::nullopt;
  return Value;
}

// The value of a word that is, as a whole, a finite decimal number, with or without an exponent.
std::optional<double> ParseDouble(std::string_view Word);

std::string MakeUpper(std::string Text);
std::string MakeLower(std::string Text);
std::string ReplaceChar(char From, char To, std::string Text);
std::string RemoveChar(char Char, std::string Text);
int CountChar(std::string_view Text, char Char);

// Value, with zeros in front up to Width.
std::string FormatInt(int Value, int Width);

// Text, with blanks behind up to Width.
void PrintFixSize(const std::string& Text, int Width, OUTFILE& Out);

}  // namespace cladovex
