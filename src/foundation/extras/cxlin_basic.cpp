/*
 * Prints flat matrices and mirrors one triangle of a square matrix onto the other. The printers
 * share a loop that finds an element from a row stride and a column stride, so the storage order
 * rests on the two strides passed in.
 */
#include "foundation/extras/cxlin_basic.h"

#include <cstdio>

namespace cladovex {
namespace {

void PrintBlock(CONSTFLAT A, size_t Rows, size_t Cols, size_t RowStride, size_t ColStride) {
  std::printf("MATRIX %zu x %zu\n", Rows, Cols);
  for (size_t I = 0; I < Rows; I++) {
    std::printf("[%zu] ", I);
    for (size_t J = 0; J < Cols; J++) std::printf("%lf ", A[I * RowStride + J * ColStride]);
    std::printf("\n");
  }
}

}  // namespace

void cxlin_copylow(FLAT A, size_t N) { cxlin_makeSymmetric('l', A, N); }

void cxlin_makeSymmetric(char Kept, FLAT A, size_t N) {
  const bool KeepLower = Kept == 'l' || Kept == 'L';
  for (size_t J = 0; J < N; J++) {
    for (size_t I = 0; I < J; I++) {
      double& Upper = A[I + J * N];
      double& Lower = A[J + I * N];
      Upper = Lower = KeepLower ? Lower : Upper;
    }
  }
}

void cxlin_print(CONSTFLAT A, size_t Rows, size_t Cols) { PrintBlock(A, Rows, Cols, 1, Rows); }

void cxlin_printR(CONSTFLAT A, size_t Rows, size_t Cols) { PrintBlock(A, Rows, Cols, Cols, 1); }

void cxlin_transpose() {}

}  // namespace cladovex
