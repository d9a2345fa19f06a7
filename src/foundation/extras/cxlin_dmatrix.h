// A flat matrix that owns its block.
#pragma once

#include <vector>

#include "foundation/matrix.h"

namespace cladovex {

struct DMATRIX {
  size_t nrows = 0;
  size_t ncols = 0;
  std::vector<double> data;  // column-major

  DMATRIX(size_t Rows, size_t Cols) : nrows(Rows), ncols(Cols), data(Rows * Cols) {}
};

// Whole numbers from -Range to Range, from the C library's generator seeded with the time.
DMATRIX cxlin_randomDMATRIX(size_t Rows, size_t Cols, int Range);

double cxlin_getDMATRIX(const DMATRIX& D, size_t Row, size_t Col);
void cxlin_setDMATRIX(DMATRIX& D, size_t Row, size_t Col, double Value);
void cxlin_printDMATRIX(const DMATRIX& D);

// M must be at least as large as D.
void cxlin_copyMATRIXtoDMATRIX(const MATRIX& M, DMATRIX& D);
void cxlin_copyDMATRIXtoMATRIX(const DMATRIX& D, MATRIX& M);

// As many values as both blocks hold, whatever their shapes.
void cxlin_copyDMATRIX(DMATRIX& Target, const DMATRIX& Source);

// Mirrors the lower triangle of the largest leading square.
void cxlin_copylowDMATRIX(DMATRIX& D);

// The routines of the same names for flat matrices, on a square D.
void cxlin_makeSymmetricDMATRIX(char Kept, DMATRIX& D);
[[nodiscard]] bool cxlin_choleskyDMATRIX(DMATRIX& D, double& LogDet);
[[nodiscard]] bool cxlin_invcholeskyDMATRIX(DMATRIX& D, double& LogDet);

}  // namespace cladovex
