// Independent contrasts: at every node the children's values are compared and merged.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

void InitContrastAll(const OPTIONS& Opt, TREES& Trees);

// Brings Trees.Contrast up to date with the state's tree, transforms and scalings.
void CalcContrastP(const OPTIONS& Opt, TREES& Trees, const RATES& Rates);

// The contrasts of one internal node, from the entries of its children.
void LinCalcContrast(const NODE& Node, CONTRAST& Contrast);

// Of Cont[Site] Cont[Other] / Var, over the contrasts below Node.
double SumOfProducts(const CONTRAST& Contrast, const NODE& Node, int Site, int Other);

// The log-likelihood of one site of one clade under a random walk of rate SigmaSq, from the sums of
// Cont^2 / Var and of ln Var over the clade's contrasts.
double CladeLh(const CONTRAST& Contrast, const NODE& Node, double SumSq, double SumLogVar,
               double SigmaSq);

// The maximum-likelihood fit of a random walk to one site of one clade.
struct CLADEFIT {
  double Alpha = 0;
  double SigmaSq = 0;
  double Lh = 0;
};

// From the same two sums.
CLADEFIT FitClade(const CONTRAST& Contrast, const NODE& Node, int Site, double SumSq,
                  double SumLogVar);

// The same for any node of the tree last evaluated.
CLADEFIT RecIntNode(const CONTRAST& Contrast, const NODE& Node, int Site);

}  // namespace cladovex
