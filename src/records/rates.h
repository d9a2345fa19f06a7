// The parameter state of a chain or a search.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/RandLib.h"
#include "foundation/matrix.h"
#include "records/kinetree.h"
#include "records/model.h"
#include "records/prior.h"
#include "records/treeform.h"

namespace cladovex {

// In PARAMETERS::MappingVect: the rate is zero.
inline constexpr int ZeroGroup = -1;

// Each contrast model leaves empty what it does not have.
struct CONTRASTRATES {
  std::vector<double> Alpha;    // root value per site
  std::vector<double> SigmaSq;  // rate per site, in the standard model
  MATRIX Sigma;                 // rate matrix, in the correlation model
  double RegAlpha = 0;
  std::vector<double> RegBeta;
  double RegSigma = 0;
};

struct HETERO {
  static constexpr int NoModels = 2;

  std::vector<int> Map;  // by NODE::ID: 0 for the independent rate matrix, 1 for the dependent
};

// Stored models, which a chain samples in place of free rates.
struct MODELFILE {
  MATRIX ModelP;  // a row per model

  int NoModels() const { return ModelP.NoOfRows; }
  int NoParam() const { return ModelP.NoOfCols; }
};

// Everything that a proposal starts from.
struct PARAMETERS {
  // What Rates is laid out for. A chain that starts from a fit makes that fit on a state of its
  // own.
  ANALYSIS Analysis = ANALYSIS_ML;

  // The free vector, which MapRates spreads over the other fields.
  //   discrete:   the unrestricted rates or, under reversible jump, the values of their groups;
  //               under maximum likelihood then the switch rate, kappa and the gamma shape
  //   continuous: under MCMC the root values, slopes and rates;
  //               under maximum likelihood the estimated transforms
  std::vector<double> Rates;
  std::vector<PRIOR> Priors;  // MCMC: one per entry of Rates, or one for all groups

  int TreeNo = 0;
  double Lh = 0;
  double LhPrior = 0;
  double LnHastings = 0;  // of the move that made this state, Jacobian included

  // Estimated or fixed; Unset when not in use.
  double Kappa = Unset, Delta = Unset, Lambda = Unset, OU = Unset;

  // Discrete models.
  std::vector<double> FullRates;  // in the order of OPTIONS::RateName
  std::vector<double> Pis;
  double CVOnOff = 1, CVOffOn = 1;
  double Gamma = Unset;
  double LastGamma = Unset;              // the shape that GammaMults belong to
  std::vector<double> GammaMults = {1};  // per category
  int NoOfRJRates = Unset;               // the groups, numbered from 0
  std::vector<int> MappingVect;          // per unrestricted rate, its group
  HETERO Hetero;

  // Least-squares models. Sigma is always the estimate, given the others.
  std::vector<double> Alpha;
  std::vector<double> Beta;
  MATRIX Sigma;
  int VarDataSite = Unset;

  // Contrast models.
  CONTRASTRATES ContrastRates;
  KINETREE Kinetree;

  // In the order of TREES::EstValues.
  std::vector<int> EstDescData;  // positions among the site's symbols
  std::vector<double> EstData;

  std::shared_ptr<const MODELFILE> ModelFile;
  int ModelNo = Unset;

  int NoOfRates() const { return static_cast<int>(Rates.size()); }
  int GammaCats() const { return static_cast<int>(GammaMults.size()); }
  TREEFORM Form() const { return {TreeNo, {Kappa, Delta, Lambda, OU}}; }
};

// The grouping of the rates under reversible jump, as a move sees it.
struct MAPINFO {
  std::vector<int> IDs;  // each group's number in MappingVect, in the order of their first members
  std::vector<int> Sizes;        // by group number: its members
  std::vector<int> ZeroMembers;  // positions in MappingVect, ascending

  int NoOfGroups() const { return static_cast<int>(IDs.size()); }
  int NoInZero() const { return static_cast<int>(ZeroMembers.size()); }
  int NoShared() const {
    return static_cast<int>(std::ranges::count_if(IDs, [&](int ID) { return Sizes[ID] > 1; }));
  }
};

// What the moves work in, kept by each state from one move to the next, so that none allocates.
struct MOVEWORK {
  MAPINFO Before, After;           // reversible jump: the grouping either side of the move
  std::vector<int> Leaving;        // the members that leave a group as it splits
  std::vector<bool> Barred;        // variable rates: by NODE::ID, where no scaling can move to
  std::vector<NODE*> There, Back;  // the nodes that a scaling can move to, from either end
  std::vector<double> Changes, Normals;  // estimated values: a change for each taxon, and its draws
};

struct RATES : PARAMETERS {
  RANDSTATES RS;
  MOVEWORK Work;
};

// Makes Proposed the starting point of a move. Its stream stays its own.
inline void CopyRates(RATES& Proposed, const RATES& Current) {
  static_cast<PARAMETERS&>(Proposed) = Current;
  Proposed.LnHastings = 0;
}

}  // namespace cladovex
