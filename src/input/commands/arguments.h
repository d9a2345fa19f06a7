// What every command's handler works with: its words, the numbers in them, and a way to say no.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace cladovex {

// The words after the keyword.
using ARGS = std::span<const std::string>;

// Abandons the command in hand; the run goes on. A handler checks before it changes anything.
struct Refused {};

// Prints the message and throws Refused.
[[noreturn, gnu::format(printf, 1, 2)]] void Refuse(const char* Pattern, ...);

// Runs a command, or a part of one whose refusal does not stop the rest.
void Attempt(const std::function<void()>& Action);

// The value of a word that is, as a whole, an integer of at least Least.
std::optional<int> ParseAtLeast(const std::string& Word, int Least);

// The value of a finite plain decimal: no "+" and no exponent.
std::optional<double> ParseDecimal(const std::string& Word);

// The value of a word that is, as a whole, a finite decimal number, with or without an exponent.
// Zero counts only when it is written "0".
std::optional<double> ParseConstant(const std::string& Word);

}  // namespace cladovex
