// printf into a string of whatever length it takes.
#pragma once

#include <cstdarg>
#include <string>

namespace cladovex {

[[gnu::format(printf, 1, 2)]] std::string Format(const char* Pattern, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatList(const char* Pattern, std::va_list Arguments);

}  // namespace cladovex
