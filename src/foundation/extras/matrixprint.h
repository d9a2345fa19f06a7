// Printers for debugging.
#pragma once

#include <span>

#include "foundation/matrix.h"
#include "foundation/outfile.h"

namespace cladovex {

// As PrintMatrix, with every value as PrintDoubleHex writes it.
void PrintMatrixBinary(const MATRIX& M, const char* Name, OUTFILE& Out);

// Lists in braces, as a computer algebra system reads them. Name comes first, as it stands.
void PrintMathematicaVect(std::span<const double> Values, const char* Name, OUTFILE& Out);
void PrintMathematicaMatrix(const MATRIX& M, const char* Name, OUTFILE& Out);

// Prints ln(x + 1) for every element x.
void PrintMathematicaTFMatrix(MATRIX M, const char* Name, OUTFILE& Out);

}  // namespace cladovex
