// Eigenvalues and eigenvectors of a real matrix that need not be symmetric.
#pragma once

#include <span>

#include "foundation/matrix.h"

namespace cladovex {

enum class EIGEN_STATUS { Success, NoConvergence, Complex };

// Column K of V is the right eigenvector, not normalised, of the eigenvalue Wr[K] + i Wi[K]. The
// results are complete only after Success, when all are finite and Wi is zero. A matrix that is not
// finite, or so large that the arithmetic overflows, gives NoConvergence.
//
// Destroys A and allocates nothing. Every span has an entry per row.
[[nodiscard]] EIGEN_STATUS EigenRealGeneral(MATRIX& A, std::span<double> Wr, std::span<double> Wi,
                                            MATRIX& V, std::span<int> IWork,
                                            std::span<double> Work);

}  // namespace cladovex
