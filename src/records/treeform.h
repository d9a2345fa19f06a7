#pragma once

#include <array>

#include "records/model.h"

namespace cladovex {

// A tree of the sample under given transform values: the key of whatever is cached about it.
struct TREEFORM {
  int TreeNo = Unset;
  std::array<double, 4> Transforms = {};

  bool operator==(const TREEFORM&) const = default;
};

}  // namespace cladovex
