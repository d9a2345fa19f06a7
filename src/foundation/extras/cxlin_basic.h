// Flat matrices: one column-major block, with the element in row I and column J at I + J Ld. The
// leading dimension Ld is the number of rows, unless the matrix is part of a larger one.
#pragma once

#include <span>

namespace cladovex {

using FLAT = std::span<double>;
using CONSTFLAT = std::span<const double>;

// Copies the lower triangle onto the upper.
void cxlin_copylow(FLAT A, size_t N);

// Keeps the lower triangle when Kept is 'l' or 'L', and the upper one otherwise.
void cxlin_makeSymmetric(char Kept, FLAT A, size_t N);

void cxlin_print(CONSTFLAT A, size_t Rows, size_t Cols);

// As cxlin_print, for a row-major block.
void cxlin_printR(CONSTFLAT A, size_t Rows, size_t Cols);

// Does nothing.
void cxlin_transpose();

}  // namespace cladovex
