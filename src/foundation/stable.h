// A list whose values keep their addresses as more are added, and that still lies in a few runs
// of memory, so that a walk over it in order reads on from line to line.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace cladovex {

template <class T>
class STABLELIST {
 public:
  T& Add(T Value) {
    if (Blocks.empty() || Used == BlockSize(Blocks.size() - 1)) {
      Blocks.push_back(std::make_unique<T[]>(BlockSize(Blocks.size())));
      Used = 0;
    }
    T& Slot = Blocks.back()[Used++];
    Slot = Value;
    return Slot;
  }

 private:
  // Each block is about as large as all before it, so that a list of N values takes about log2 N
  // blocks and wastes at most half of the last.
  static size_t BlockSize(size_t Block) { return size_t{64} << Block; }

  std::vector<std::unique_ptr<T[]>> Blocks;
  size_t Used = 0;  // of the last block
};

}  // namespace cladovex
