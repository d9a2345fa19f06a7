// The working storage of the least-squares models. V is the covariance of the taxa: V[i][j] is
// the depth at which their paths from the root part.
#pragma once

#include <array>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/team.h"
#include "records/treeform.h"

namespace cladovex {

// All that the estimators need of one V.
struct INVERSEV {
  TREEFORM Form;
  bool Singular = false;  // or no covariance matrix
  MATINVERTINFO InvV;
  std::vector<double> Diagonal;     // of V: the depths of the tips
  std::vector<double> MeanWeights;  // V^-1 1 / (1' V^-1 1)

  INVERSEV() = default;
  explicit INVERSEV(int NoOfTaxa) : InvV(NoOfTaxa), Diagonal(NoOfTaxa), MeanWeights(NoOfTaxa) {}
};

// What one tree keeps.
struct CONVAR {
  INVERSEV Fixed;                     // unless a transform is estimated
  std::vector<double> MultiVarParam;  // draws changes to estimated values, with covariance V
};

// The way from the root to a node.
struct PATH {
  int Branches = 0;
  double Length = 0;
};

// What the trees share. Matrices with a column per taxon follow TREES::Taxa.
struct TEMPCONVARS {
  // With an estimated transform: one for a chain's current state and one for its proposal, so that
  // a rejection costs no second inversion.
  std::array<INVERSEV, 2> Estimated;
  MATRIX TempV;
  TEAM Team;                     // for the product of a row and V^-1
  std::vector<PATH> Paths;       // by NODE::ID
  std::vector<double> CladeVar;  // likewise: of a clade's weighted mean, its own branch included

  MATRIX Z;    // a row per modelled trait: its values, and then its residuals
  MATRIX ZV;   // Z V^-1
  MATRIX XT;   // the design, a row per coefficient
  MATRIX XTV;  // X' V^-1
  MATRIX XVX;
  MATINVERTINFO InvXVX;
  std::vector<double> XVY;
  std::vector<double> Coefficients;

  MATRIX TempSigma;
  MATINVERTINFO InvSigma;
};

}  // namespace cladovex
