/*
 * Formats into a 256-byte buffer and runs vsnprintf a second time only for a text that does not
 * fit.
 */
#include "foundation/format.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace cladovex {

std::string Format(const char* Pattern, ...) {
  std::va_list Arguments;
  va_start(Arguments, Pattern);
  std::string Text = FormatList(Pattern, Arguments);
  va_end(Arguments);
  return Text;
}

std::string FormatList(const char* Pattern, std::va_list Arguments) {
  std::array<char, 256> Short;
  std::va_list Copy;
  // vsnprintf uses up its list, so the first pass gets a copy and Arguments stays fresh for the
  // second.
  va_copy(Copy, Arguments);
  const size_t Length = std::max(0, std::vsnprintf(Short.data(), Short.size(), Pattern, Copy));
  va_end(Copy);
  if (Length < Short.size()) return {Short.data(), Length};

  std::string Long(Length, '\0');
  std::vsnprintf(Long.data(), Length + 1, Pattern, Arguments);
  return Long;
}

}  // namespace cladovex
