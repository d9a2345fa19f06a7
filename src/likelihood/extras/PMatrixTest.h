// The dependent model's transition matrix for rates that are typed in, for checking it by hand.
#pragma once

#include <istream>
#include <span>
#include <vector>

#include "likelihood/discrete/pmatrix.h"

namespace cladovex {

// Asks for the rates and a branch length, prints the matrix, and ends the process.
[[noreturn]] void PMatrixTest(std::istream& In);

// The rates q12 to q43. A negative one is asked for again; a word that is no number, or the end of
// the input, ends the run.
std::vector<double> GetRates(std::istream& In);

// The whole 4 x 4 rate matrix, diagonal included.
void CreateLocDEPAMatrix(MATRIX& Q, std::span<const double> Rates);

// As PreCalc, but a matrix without a real eigen system is marked to be exponentiated directly.
void LocPreCalc(INVINFO& InvInfo);

// Another name for it: INVINFO brings its own scratch.
inline constexpr auto& LocCreatFullPMatrix = CreatFullPMatrix;

}  // namespace cladovex
