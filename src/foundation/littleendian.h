// Numbers in binary files, least significant byte first on every machine.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "foundation/outfile.h"

namespace cladovex {

template <class VALUE>
void WriteValue(OUTFILE& File, VALUE Value) {
  auto Bytes = std::bit_cast<std::array<char, sizeof(VALUE)>>(Value);
  if constexpr (std::endian::native == std::endian::big) std::ranges::reverse(Bytes);
  File.Write({Bytes.data(), Bytes.size()});
}

// Removes a value from the front of Rest, which must hold a whole one.
template <class VALUE>
VALUE TakeValue(std::string_view& Rest) {
  std::array<char, sizeof(VALUE)> Bytes;
  Rest.remove_prefix(Rest.copy(Bytes.data(), Bytes.size()));
  if constexpr (std::endian::native == std::endian::big) std::ranges::reverse(Bytes);
  return std::bit_cast<VALUE>(Bytes);
}

}  // namespace cladovex
