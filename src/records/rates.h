// The parameter state of a chain or a search.
#pragma once

#include "records/model.h"

namespace cladovex {

struct PARAMETERS {
  double Kappa = Unset, Delta = Unset, Lambda = Unset, OU = Unset;
};

}  // namespace cladovex
