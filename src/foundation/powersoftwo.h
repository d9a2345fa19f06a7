// std::frexp and std::ldexp, read off and written into the bits of a normal number, where the
// library's routines are calls that cost more than the arithmetic around them. Every other value
// takes the library's route, so the results are the same for all.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace cladovex {

namespace powersoftwo {
constexpr int Shift = 52;
constexpr std::uint64_t Mask = 0x7ff;   // the exponent's bits, above the fraction's
constexpr int FractionExponent = 1022;  // biased, of a value in [0.5, 1)
}  // namespace powersoftwo

// As std::frexp: X = Fraction 2^Exponent, with the magnitude of Fraction in [0.5, 1).
inline double SplitPowerOfTwo(double X, int& Exponent) {
  using namespace powersoftwo;
  const auto Bits = std::bit_cast<std::uint64_t>(X);
  const auto Biased = static_cast<int>(Bits >> Shift & Mask);
  if (Biased == 0 || Biased == Mask) return std::frexp(X, &Exponent);
  Exponent = Biased - FractionExponent;
  const std::uint64_t Fraction = Bits & ~(Mask << Shift);
  return std::bit_cast<double>(Fraction | std::uint64_t{FractionExponent} << Shift);
}

// As std::ldexp: X 2^Exponent.
inline double TimesPowerOfTwo(double X, int Exponent) {
  using namespace powersoftwo;
  const auto Bits = std::bit_cast<std::uint64_t>(X);
  const auto Biased = static_cast<int>(Bits >> Shift & Mask);
  const int Scaled = Biased + Exponent;
  if (Biased == 0 || Biased == Mask || Scaled <= 0 || Scaled >= static_cast<int>(Mask))
    return std::ldexp(X, Exponent);
  const std::uint64_t Rest = Bits & ~(Mask << Shift);
  return std::bit_cast<double>(Rest | static_cast<std::uint64_t>(Scaled) << Shift);
}

}  // namespace cladovex
