// Indices found by their keys' hashes, by open addressing in a table at most half full: a lookup
// reads one slot or the few after it. Maps of linked nodes read two places far apart for each key,
// which told on the 50,000 names and numbers of a large tree's taxa and on its 100,000 lengths.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cladovex {

class HASHINDEX {
 public:
  static constexpr int None = -1;

  HASHINDEX() = default;
  explicit HASHINDEX(size_t Count) { Reset(Count); }

  // Empty, with room for Count indices.
  void Reset(size_t Count) {
    Slots.assign(std::bit_ceil(2 * Count + 2), SLOT{});
    Shift = 64 - std::countr_zero(Slots.size());
  }

  // The first index added under Hash whose key Is the one sought, or None. The caller keeps the
  // keys: Is(Index) compares the one of that index.
  int Find(std::uint64_t Hash, const auto& Is) const {
    for (size_t Slot = SlotOf(Hash); Slots[Slot].Index != None; Slot = Next(Slot))
      if (Slots[Slot].Hash == Hash && Is(Slots[Slot].Index)) return Slots[Slot].Index;
    return None;
  }

  // Find, and where it finds nothing, Index is added and None returned.
  int FindOrAdd(std::uint64_t Hash, int Index, const auto& Is) {
    size_t Slot = SlotOf(Hash);
    for (; Slots[Slot].Index != None; Slot = Next(Slot))
      if (Slots[Slot].Hash == Hash && Is(Slots[Slot].Index)) return Slots[Slot].Index;
    Slots[Slot] = {Hash, Index};
    return None;
  }

 private:
  struct SLOT {
    std::uint64_t Hash = 0;
    int Index = None;
  };

  // The hash's bits all count towards the slot, through a multiplication by 2^64 over the golden
  // ratio, so that keys that are their own hashes spread too.
  size_t SlotOf(std::uint64_t Hash) const { return (Hash * 0x9E3779B97F4A7C15) >> Shift; }
  size_t Next(size_t Slot) const { return (Slot + 1) % Slots.size(); }

  std::vector<SLOT> Slots;
  int Shift = 0;
};

}  // namespace cladovex
