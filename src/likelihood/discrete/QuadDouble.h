// The pruning step (Felsenstein 1981). In 128-bit arithmetic, which is done in software, it is
// nearly all of a discrete model's cost, so no sum starts from 0, no product starts from 1, and a
// tip's row of zeros and ones is never multiplied.
#pragma once

#include <span>
#include <string_view>

#include "likelihood/discrete/partials.h"
#include "records/options.h"
#include "records/pruning.h"
#include "records/trees.h"

namespace cladovex {

// One site under one gamma category, with conditional likelihoods of the type REAL.
template <class REAL>
struct SITEPASS {
  const OPTIONS& Opt;
  const TREES& Trees;
  const SITE& Site;
  const MATRIX& PMatrix;
  std::span<REAL> Rows;

  std::span<REAL> Row(const NODE& Node) const {
    return Rows.subspan(static_cast<size_t>(Node.ID) * Site.NoOfStates, Site.NoOfStates);
  }

  // Fills the row of an internal node from those of its children.
  void NodeLh(const NODE& Node) const {
    const int N = Site.NoOfStates;
    const std::span<REAL> Lh = Row(Node);
    for (const NODE* Child : Node.NodeList) {
      const bool First = Child == Node.NodeList.front();
      for (int State = 0; State < N; State++) {
        const REAL Sum = BranchLh(*Child, PMatrix[Child->ID].subspan(State * N, N));
        Lh[State] = First ? Sum : Lh[State] * Sum;
      }
    }
    if (Node.FossilState != Unset) FossilLh(Node);
  }

  // The probability of the data below Child, given the chances P of its states.
  REAL BranchLh(const NODE& Child, std::span<const double> P) const {
    if (Child.Tip()) {
      const std::span<const int> States = Site.TipStates[Child.Taxa->Index];
      REAL Sum = P[States.front()];
      for (const int State : States.subspan(1)) Sum += P[State];
      return Sum;
    }
    const std::span<const REAL> Lh = Row(Child);
    REAL Sum = P[0] * Lh[0];
    for (size_t State = 1; State < P.size(); State++) Sum += P[State] * Lh[State];
    return Sum;
  }

  // A fossil constrains the observed state, whatever the hidden one.
  void FossilLh(const NODE& Node) const {
    const std::string_view Allowed = FossilSymbols(Opt, Trees, Node.FossilState);
    for (int State = 0; State < Site.NoOfStates; State++)
      if (Allowed.find(Site.Symbol(State)) == std::string_view::npos) Row(Node)[State] = 0;
  }
};

}  // namespace cladovex
