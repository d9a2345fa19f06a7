// The working storage of the least-squares models. V is the covariance of the taxa: V[i][j] is
// the depth at which their paths from the root part.
#pragma once

#include <utility>
#include <vector>

#include "foundation/matrix.h"

namespace cladovex {

// One step of a pass from the tips to the root. The first child of a node hands it its value;
// every later child is joined to what the node holds, which gives one contrast.
struct JOIN {
  int Into = 0;  // by NODE::ID
  int From = 0;
  bool First = false;
  double Weight = 0;  // the share of the difference that the joined value moves by
  double Rest = 0;    // 1 - Weight
  double Scale = 0;   // 1 / the square root of the contrast's variance
};

// V, kept as the tree whose covariance it is. A pass turns a vector Y of the taxa into the
// contrasts of Y, each divided by its standard deviation, and the root's value divided by its own.
// Their sum of squares is Y' V^-1 Y, and the product of their variances is |V|, so every estimator
// needs nothing of V but this pass, in time linear in the taxa.
struct TREEV {
  bool Singular = false;  // or no covariance matrix
  double LogDet = 0;      // ln |V|
  std::vector<JOIN> Joins;
  std::vector<std::pair<int, int>> Tips;  // each tip's NODE::ID and taxon
  int Root = 0;
  double RootScale = 0;
  std::vector<double> Diagonal;  // of V: the depths of the tips, by taxon
  std::vector<double> Values;    // by NODE::ID: the values of a pass, and the variances of a plan
};

// V itself and its inverse, which only the tests' reference computes.
struct INVERSEV {
  bool Singular = false;
  MATINVERTINFO InvV;
};

// What one tree keeps.
struct CONVAR {
  std::vector<double> MultiVarParam;  // draws changes to estimated values, with covariance V
};

// The way from the root to a node.
struct PATH {
  int Branches = 0;
  double Length = 0;
};

// What the trees share. Matrices with a column per taxon follow TREES::Taxa; their passes have a
// column per contrast, and the root's last.
struct TEMPCONVARS {
  TREEV V;                  // for the tree and transforms of the state evaluated last
  std::vector<PATH> Paths;  // by NODE::ID

  MATRIX Z;                    // a row per modelled trait: its values, and then its residuals
  MATRIX ZW;                   // the pass of each row of Z
  MATRIX XT;                   // the design, a row per coefficient
  MATRIX XW;                   // the pass of each row of XT, centred
  std::vector<double> XMeans;  // what each row of XT is centred on: 0, or its weighted mean
  MATRIX XVX;                  // X' V^-1 X
  MATRIX InvXVX;               // its inverse, which the coefficients' standard errors take
  std::vector<double> Coefficients;

  // The working storage of the least-squares fits and triangular factors of each evaluation.
  MATRIX Design;                 // a fit's design, a row per taxon
  std::vector<double> Response;  // and what it fits
  MATRIX Whitened;               // the passes of the design and the data, a row per taxon
  MATRIX Gram;
  FACTORWORK Factor;
};

}  // namespace cladovex
