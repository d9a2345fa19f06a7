// The bytes of a double, lowest address first, for finding differences that decimals hide.
#pragma once

#include "foundation/outfile.h"

namespace cladovex {

// The upper-case digit of a value from 0 to 15.
char IntToHex(int Value);

// Two digits for each byte, the low one first.
void PrintDoubleHex(OUTFILE& Out, double Value);

// On standard output, each byte widened as a signed number: one, two or eight digits.
void double2HexString(double Value);

}  // namespace cladovex
