// The tree string of one line of a tree file:
//
//   tree  = clade [";"]
//   clade = "(" item {"," item} ")" [":" length]
//   item  = clade | translate-number [":" length]
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "foundation/hashindex.h"
#include "records/taxa.h"
#include "records/tree.h"

namespace cladovex {

// The taxa of a tree file by translate number, for the tips of its trees, which meet them in no
// order.
class TAXABYNO {
 public:
  explicit TAXABYNO(std::span<const std::unique_ptr<TAXA>> Taxa);

  // The taxon that already has this one's number, or else nothing, and this one is added.
  TAXA* Add(const TAXA& Taxa);
  TAXA* Find(int No) const;

 private:
  static std::uint32_t HashOf(int No) { return static_cast<std::uint32_t>(No); }
  TAXA* At(int Index) const { return Index == HASHINDEX::None ? nullptr : Taxa[Index].get(); }

  std::span<const std::unique_ptr<TAXA>> Taxa;
  HASHINDEX ByNo;
};

// Ends the run on a string that breaks the grammar. TreeNo, counted from 0, is for the message.
TREE PassTree(std::string_view Text, const TAXABYNO& Taxa, int TreeNo);

}  // namespace cladovex
