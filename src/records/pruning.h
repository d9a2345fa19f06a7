// The working storage of the discrete models.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/doubledouble.h"
#include "foundation/hashindex.h"
#include "foundation/lined.h"
#include "foundation/matrix.h"
#include "foundation/quad.h"
#include "foundation/team.h"
#include "records/model.h"

namespace cladovex {

// Every byte a symbol, and each with a hidden twin.
inline constexpr int MaxStates = 512;

// A rate matrix and its eigen system.
struct INVINFO {
  MATRIX A;
  MATRIX TempA;  // the copies that the decomposition and the inversion destroy
  std::vector<double> Val;
  std::vector<double> ValImag;
  MATRIX Vec;  // column K belongs to Val[K]
  MATINVERTINFO InvVec;
  std::vector<double> InvVecRowMax;  // the largest magnitude in each row of the inverse

  // A has no real eigen system that rebuilds it: its eigenvalues are complex, or it has too few
  // independent eigenvectors, or nearly so.
  bool Defective = false;
  double Residual = 0;  // of V V^-1 against the identity, and of V diag(Val) V^-1 against A / Mu

  // For exponentiating A without them.
  double Mu = 0;                    // the largest rate of leaving a state
  std::vector<MATRIX> EventPowers;  // of I + A / Mu, from the identity on
  std::vector<std::array<MATRIX, 2>> ThreadMat;

  // A piece of branch expects at most half an event. A chance that needs K events keeps its
  // relative precision when the terms of up to K + 15 events are summed: the rest is below
  // 0.5^16 / 16! of it. Between states further apart than 32 events the precision declines.
  static constexpr int LongestRoute(int N) { return std::min(N, 33) - 1; }
  static constexpr int NoOfPowers(int N) { return LongestRoute(N) + 16; }

  INVINFO(int N, int NoOfThreads)
      : A(N, N),
        TempA(A),
        Val(N),
        ValImag(N),
        Vec(A),
        InvVec(N),
        InvVecRowMax(N),
        EventPowers(NoOfPowers(N), A),
        ThreadMat(NoOfThreads, {A, A}) {}
};

struct SITE {
  std::string Symbols;
  int NoOfStates = 0;
  int PSet = 0;  // the entry of PRUNING::PMatrix for that number of states
  // Whether this evaluation prunes the site in double-double first. After a pass that lost its
  // precision the site is pruned in 128 bits alone for a while, twice as long after each loss in a
  // row, so that where the values of a row lie too far apart for it it is soon tried seldom.
  bool Fast = true;
  int QuadRunsLeft = 0;
  int LossesInARow = 0;

  // By TAXA::Index the states that its token allows, where it allows more than one.
  std::vector<std::vector<int>> TipStates;
  // By TAXA::Index the one state of a token that allows one, else Unset. Most tokens do, and the
  // pruning then reads nothing further of a tip, from an array small enough to stay in the caches.
  std::vector<int> OnlyState;

  // A token of one state takes no list of its own: on a tree of 50,000 taxa the lists were 50,000
  // blocks to make and to free. A list once made keeps its storage, so that estimating a tip's
  // state allocates nothing.
  void SetTipStates(int Taxon, std::span<const int> States) {
    OnlyState.resize(TipStates.size(), Unset);
    OnlyState[Taxon] = States.size() == 1 ? States.front() : Unset;
    std::vector<int>& List = TipStates[Taxon];
    if (States.size() == 1)
      List.clear();
    else
      List.assign(States.begin(), States.end());
  }

  std::span<const int> StatesOf(int Taxon) const {
    const int& Only = OnlyState[Taxon];
    return Only == Unset ? std::span<const int>(TipStates[Taxon]) : std::span(&Only, 1);
  }

  // Hidden states repeat the observed ones.
  char Symbol(int State) const { return Symbols[State % Symbols.size()]; }
};

// A child as the pruning reads it, so that a walk needs no NODE: its NODE::ID, by which its row and
// matrix lie, and a tip's TAXA::Index, else Unset.
struct BRANCH {
  int ID = 0;
  int Taxon = Unset;
  bool Tip() const { return Taxon != Unset; }
};

// An internal node and its children, for a walk that takes children before parents. A node that is
// not Plain, a fossil or one of other than two children, is pruned through its NODE.
struct STEP {
  int ID = 0;
  bool Plain = false;
  std::array<BRANCH, 2> Children;
};

// The transition matrices for one number of states.
struct PSET {
  int NoOfStates = 0;
  std::vector<LINEDROWS<double>> Category;  // per gamma category a row per NODE::ID: its matrix
};

// The matrices of one number of states and one gamma category, as the pruning reads them: a branch
// as long as an earlier one reads that one's row, as TREE::MatrixOf has it. Without RowOf each
// reads its own.
struct MATRICES {
  const LINEDROWS<double>& Rows;
  std::span<const int> RowOf;

  std::span<const double> operator[](int ID) const { return Rows[RowOf.empty() ? ID : RowOf[ID]]; }
};

struct PRUNING {
  std::vector<SITE> Sites;
  std::vector<INVINFO> InvInfo;  // one; the heterogeneous model has independent, then dependent
  std::vector<PSET> PMatrix;     // one, unless each site has its own number of states

  // Threads take whole sites when there are enough, each with rows of its own. Otherwise they
  // share the nodes and one set of rows.
  TEAM Team;
  bool ShareSites = true;
  SHARES SiteShares;                     // where they take whole sites
  std::vector<LINED<QUAD>> QuadPartial;  // a row of conditional likelihoods per NODE::ID
  std::vector<LINED<int>> Scales;        // beside each, the powers of two taken out per row
  std::vector<LINED<int>> Apart;         // and per state, the further ones of a state apart
  std::vector<LINED<DOUBLEDOUBLE>> DoublePartial;  // the same rows, for the faster pass
  // Per tree, by NODE::ID, a tip's TAXA::Index: read in the order of the walk, not from each taxon.
  std::vector<std::vector<int>> TipTaxa;
  // Per tree, its internal nodes as steps, children before parents. On a large tree a walk over
  // the nodes themselves waited on each child's NODE, which lies wherever the tree was built.
  std::vector<std::vector<STEP>> Walks;
  // Per tree, where the threads share the rows of a site: the walk cut into whole subtrees, in the
  // order of the tree, and the steps above them, which one thread takes after the others. Thread T
  // takes the subtrees from First[T] to First[T + 1], a stretch of the tree with about as many
  // steps as each other thread's. The subtrees are views of the tree's walk, made and cleared with
  // it.
  struct CUT {
    std::vector<std::span<const STEP>> Subtrees;
    std::vector<int> First;
    std::vector<STEP> Above;
  };
  std::vector<CUT> Cuts;

  // The rows of the root and then of each node of interest, per site, averaged over the gamma
  // categories.
  std::vector<QUAD> Reported;
  std::vector<int> ReportedScales;  // one per reported row, as in Scales
  std::vector<double> SiteLh;
  HASHINDEX FirstOfLength;  // the work of matching a tree's equal lengths, for any of the trees
};

}  // namespace cladovex
