/*
 * Writes matrices and vectors as text, either as the exact bytes of each value or as nested lists
 * in braces. The list printers share PrintList, which puts commas between values, and the matrix
 * printer adds those between rows.
 */
#include "foundation/extras/matrixprint.h"

#include <cmath>

#include "foundation/extras/hexdump.h"

namespace cladovex {
namespace {

void PrintList(std::span<const double> Values, OUTFILE& Out) {
  Out.Write("{");
  for (size_t I = 0; I < Values.size(); I++) Out.Print("%s%10.10f", I > 0 ? "," : "", Values[I]);
  Out.Write("}");
}

}  // namespace

void PrintMatrixBinary(const MATRIX& M, const char* Name, OUTFILE& Out) {
  Out.Print("Matrix: %s\n%d\t%d\n", Name, M.NoOfRows, M.NoOfCols);
  for (int Row = 0; Row < M.NoOfRows; Row++) {
    for (const double Value : M[Row]) {
      PrintDoubleHex(Out, Value);
      Out.Write("\t");
    }
    Out.Write("\n");
  }
}

void PrintMathematicaVect(std::span<const double> Values, const char* Name, OUTFILE& Out) {
  // Nothing is put between Name and the brace, so an assignment sign has to be part of Name.
  Out.Write(Name);
  PrintList(Values, Out);
  Out.Write(";\n");
}

void PrintMathematicaMatrix(const MATRIX& M, const char* Name, OUTFILE& Out) {
  Out.Print("%s{", Name);
  for (int Row = 0; Row < M.NoOfRows; Row++) {
    PrintList(M[Row], Out);
    Out.Write(Row + 1 < M.NoOfRows ? ",\n" : "\n");
  }
  Out.Write("};\n");
}

void PrintMathematicaTFMatrix(MATRIX M, const char* Name, OUTFILE& Out) {
  // M is the function's own copy, so the caller's values stay. Only elements above -1 have a
  // finite logarithm here.
  for (double& Value : M.Data) Value = std::log(Value + 1);
  PrintMathematicaMatrix(M, Name, Out);
}

}  // namespace cladovex
