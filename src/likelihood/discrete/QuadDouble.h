// The pruning step (Felsenstein 1981). In 128-bit arithmetic, which is done in software, it is
// nearly all of a discrete model's cost, so no sum starts from 0, no product starts from 1, and a
// tip's row of zeros and ones is never multiplied.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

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
  void NodeLhQuadDouble(const NODE& Node) const {
    const std::span<REAL> Lh = Row(Node);
    BranchLh(*Node.NodeList.front(), Lh);
    std::array<REAL, MaxStates> Factor;
    for (const NODE* Child : NODESPAN(Node.NodeList).subspan(1)) {
      BranchLh(*Child, Factor);
      for (int From = 0; From < Site.NoOfStates; From++) Lh[From] *= Factor[From];
    }
    if (Node.FossilState != Unset) FossilLh(Node);
  }

  // The probability of the data below Child, for each state at the top of its branch.
  void BranchLh(const NODE& Child, std::span<REAL> Sum) const {
    const int N = Site.NoOfStates;
    const std::span<const double> P = PMatrix[Child.ID];
    std::array<REAL, MaxStates> Term;
    // Each loop's operations are independent of one another, so the processor can overlap them.
    const auto AddState = [&](int To, bool First) {
      const std::span<REAL> Out = First ? Sum : Term;
      for (int From = 0; From < N; From++) Out[From] = P[From * N + To];
      if (!Child.Tip())
        for (int From = 0; From < N; From++) Out[From] *= Row(Child)[To];
      if (!First)
        for (int From = 0; From < N; From++) Sum[From] += Term[From];
    };

    if (Child.Tip()) {
      const std::vector<int>& States = Site.TipStates[Child.Taxa->Index];
      for (const int To : States) AddState(To, To == States.front());
    } else {
      for (int To = 0; To < N; To++) AddState(To, To == 0);
    }
  }

  // A fossil constrains the observed state, whatever the hidden one.
  void FossilLh(const NODE& Node) const {
    const std::string_view Allowed = FossilSymbols(Opt, Trees, Node.FossilState);
    for (int State = 0; State < Site.NoOfStates; State++)
      if (Allowed.find(Site.Symbol(State)) == std::string_view::npos) Row(Node)[State] = 0;
  }
};

}  // namespace cladovex
