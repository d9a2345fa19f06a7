/*
 * Builds, reads, prints and factorises matrices that own a column-major block. The element copies
 * go through the getter and setter, which hold the index rule Row + Col * nrows, while the
 * symmetric and Cholesky routines pass the block and nrows straight to the flat versions. No index
 * is checked against the sizes.
 */
#include "foundation/extras/cxlin_dmatrix.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "foundation/extras/cxlin_alg.h"
#include "foundation/extras/cxlin_basic.h"

namespace cladovex {

DMATRIX cxlin_randomDMATRIX(size_t Rows, size_t Cols, int Range) {
  DMATRIX D(Rows, Cols);
  // Restarts the generator that the whole program shares, so two calls within the same second give
  // the same values.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // A Range of 3 takes the remainder by 7, from 0 to 6, and shifts it to -3 to 3.
  for (double& Value : D.data) Value = std::rand() % (2 * Range + 1) - Range;
  return D;
}

double cxlin_getDMATRIX(const DMATRIX& D, size_t Row, size_t Col) {
  return D.data[Row + Col * D.nrows];
}

void cxlin_setDMATRIX(DMATRIX& D, size_t Row, size_t Col, double Value) {
  D.data[Row + Col * D.nrows] = Value;
}

void cxlin_printDMATRIX(const DMATRIX& D) {
  std::printf("D");  // completes the heading "DMATRIX"
  cxlin_print(D.data, D.nrows, D.ncols);
}

void cxlin_copyMATRIXtoDMATRIX(const MATRIX& M, DMATRIX& D) {
  for (size_t Row = 0; Row < D.nrows; Row++)
    for (size_t Col = 0; Col < D.ncols; Col++) cxlin_setDMATRIX(D, Row, Col, M[Row][Col]);
}

void cxlin_copyDMATRIXtoMATRIX(const DMATRIX& D, MATRIX& M) {
  for (size_t Row = 0; Row < D.nrows; Row++)
    for (size_t Col = 0; Col < D.ncols; Col++) M[Row][Col] = cxlin_getDMATRIX(D, Row, Col);
}

void cxlin_copyDMATRIX(DMATRIX& Target, const DMATRIX& Source) {
  // Copies in storage order, not by row and column: element (0, 1) of a 2 x 3 Source is data[2],
  // which is element (2, 0) of a 3 x 2 Target.
  std::copy_n(Source.data.begin(), std::min(Source.data.size(), Target.data.size()),
              Target.data.begin());
}

void cxlin_copylowDMATRIX(DMATRIX& D) {
  for (size_t Col = 0; Col < std::min(D.nrows, D.ncols); Col++)
    for (size_t Row = 0; Row < Col; Row++)
      cxlin_setDMATRIX(D, Row, Col, cxlin_getDMATRIX(D, Col, Row));
}

void cxlin_makeSymmetricDMATRIX(char Kept, DMATRIX& D) {
  cxlin_makeSymmetric(Kept, D.data, D.nrows);
}

bool cxlin_choleskyDMATRIX(DMATRIX& D, double& LogDet) {
  return cxlin_cholesky(D.data, D.nrows, LogDet);
}

bool cxlin_invcholeskyDMATRIX(DMATRIX& D, double& LogDet) {
  return cxlin_invcholesky(D.data, D.nrows, LogDet);
}

}  // namespace cladovex
