// The working storage of the contrast models (Felsenstein 1985).
#pragma once

#include <vector>

#include "foundation/matrix.h"
#include "foundation/team.h"
#include "records/treeform.h"

namespace cladovex {

// The contrasts of the tree last evaluated. Matrices have a column per site; lengths and variances
// are the same for all sites.
struct CONTRAST {
  TREEFORM Form;
  TEAM Team;  // for the parallel points

  // By NODE::ID.
  MATRIX Data;                  // a tip's values, or the weighted mean of those below
  std::vector<double> ExtraBL;  // the variance of that mean, which lengthens the node's branch

  // Contrast C joins the clades that meet between tips C and C + 1, so those of a subtree are
  // consecutive, and a polytomy has one fewer than it has children.
  MATRIX Cont;
  std::vector<double> Var;

  // Over all contrasts.
  double SumLogVar = 0;
  MATRIX SumOfProducts;  // of Cont[i] Cont[j] / Var; only the diagonal where sites are independent

  // The regression's standardised contrasts: a row per contrast, a column per predictor.
  MATRIX Design;
  std::vector<double> Response;

  // The working storage of Sigma's determinant and the regression's fit in each evaluation.
  MATRIX Standardised;  // every site's standardised contrasts
  MATRIX Gram;
  FACTORWORK Factor;
};

}  // namespace cladovex
