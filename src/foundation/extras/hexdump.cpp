/*
 * Writes the bytes of a double as hexadecimal digits, in memory order, to a file or to standard
 * output.
 */
#include "foundation/extras/hexdump.h"

#include <array>
#include <bit>
#include <cstdio>

namespace cladovex {

char IntToHex(int Value) { return static_cast<char>(Value < 10 ? '0' + Value : 'A' + Value - 10); }

void PrintDoubleHex(OUTFILE& Out, double Value) {
  // On a little-endian machine 1.0 ends in the bytes F0 and 3F, so its text is 0000000000000FF3.
  for (const int Byte : std::bit_cast<std::array<unsigned char, sizeof Value>>(Value))
    Out.Print("%c%c", IntToHex(Byte % 16), IntToHex(Byte / 16));
}

void double2HexString(double Value) {
  for (const signed char Byte : std::bit_cast<std::array<signed char, sizeof Value>>(Value))
    std::printf("%x", static_cast<unsigned>(Byte));
}

}  // namespace cladovex
