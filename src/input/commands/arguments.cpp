/*
 * Parses words into numbers, with an empty optional for a word that does not qualify, and lets a
 * handler print a reason and abandon its command by an exception that Attempt catches.
 */
#include "input/commands/arguments.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/genlib.h"

namespace cladovex {

void Refuse(const char* Pattern, ...) {
  std::va_list Arguments;
  va_start(Arguments, Pattern);
  std::vprintf(Pattern, Arguments);
  va_end(Arguments);
  throw Refused();
}

void Attempt(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const Refused&) {
    // The reason has been printed.
  }
}

std::optional<int> ParseAtLeast(const std::string& Word, int Least) {
  const std::optional<int> Value = ParseInt(Word);
  if (!Value || *Value < Least) return std::nullopt;
  return Value;
}

std::optional<double> ParseDecimal(const std::string& Word) {
  return IsValidDouble(Word) ? ParseDouble(Word) : std::nullopt;
}

std::optional<double> ParseConstant(const std::string& Word) {
  const std::optional<double> Value = ParseDouble(Word);
  // A failed parse holds no value and so differs from 0.0; it passes through as nullopt. A word
  // such as "0.0" is turned down here.
  if (Value == 0.0 && Word != "0") return std::nullopt;
  return Value;
}

}  // namespace cladovex
