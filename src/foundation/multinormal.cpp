// The multivariate normal generator of randdists.h, and the Cholesky factorisation behind it.
#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/randdists.h"

namespace cladovex {

// The remainder goes first so that the rest divides into fives: of 12 products, 2 are added
// singly, then two groups. Regrouping could change the rounding of the sum.
double sdot(std::span<const double> X, std::span<const double> Y) {
  constexpr size_t Group = 5;
  const size_t Leading = X.size() % Group;
  double Sum = 0;
  for (size_t I = 0; I < Leading; I++) Sum += X[I] * Y[I];
  for (size_t I = Leading; I < X.size(); I += Group)
    Sum += X[I] * Y[I] + X[I + 1] * Y[I + 1] + X[I + 2] * Y[I + 2] + X[I + 3] * Y[I + 3] +
           X[I + 4] * Y[I + 4];
  return Sum;
}

// Builds L row by row, with A = L L', reading and writing only the lower triangle. A failure
// returns the 1-based row where the pivot was not positive, with the earlier rows already
// overwritten.
int spofa(MATRIX& A) {
  for (int J = 0; J < A.NoOfRows; J++) {
    const std::span<double> Row = A[J];
    double Squares = 0;
    for (int K = 0; K < J; K++) {
      Row[K] = (Row[K] - sdot(A[K].first(K), Row.first(K))) / A[K][K];
      Squares += Row[K] * Row[K];
    }
    const double Pivot = Row[J] - Squares;
    if (std::isnan(Pivot) || Pivot <= 0) return J + 1;
    Row[J] = std::sqrt(Pivot);
  }
  return 0;
}

// Covariance is a copy, since spofa overwrites it. The block holds P, the means, then the rows of
// R = L' from the diagonal on: for P = 3, 1 + 3 + 6 = 10 values.
std::vector<double> setgmn(std::span<const double> Mean, MATRIX Covariance) {
  const size_t P = Mean.size();
  if (P == 0) throw Fatal(STREAM::Err, "P nonpositive in SETGMN\nValue of P: %12zu\n", P);
  if (spofa(Covariance) != 0) throw Fatal(STREAM::Err, " COVM not positive definite in SETGMN\n");

  std::vector<double> Block;
  Block.reserve(P * (P + 3) / 2 + 1);
  Block.push_back(static_cast<double>(P));
  for (const double Value : Mean) Block.push_back(Value);
  for (size_t Row = 0; Row < P; Row++)
    for (size_t Col = Row; Col < P; Col++) Block.push_back(Covariance[Col][Row]);
  return Block;
}

// X and Work each need room for P values.
void genmn(std::span<const double> Block, std::span<double> X, std::span<double> Work) {
  const int P = static_cast<int>(Block[0]);
  if (P <= 0) return;
  std::ranges::generate(Work.first(P), snorm);

  // Adding a row of R at a time reads the block in the order it is stored.
  std::ranges::fill(X.first(P), 0);
  std::span<const double> Rows = Block.subspan(1 + P);
  for (int J = 0; J < P; J++) {
    const double Z = Work[J];
    for (int I = J; I < P; I++) X[I] += Rows[I - J] * Z;
    // Row J holds P - J values, so the next one begins right after them.
    Rows = Rows.subspan(P - J);
  }
  for (int I = 0; I < P; I++) X[I] += Block[1 + I];
}

}  // namespace cladovex
