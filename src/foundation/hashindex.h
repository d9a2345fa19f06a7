// Indices found by their keys' hashes, by open addressing in a table at most half full: a lookup
// reads one slot or the few after it. Maps of linked nodes read two places far apart for each key,
// which told on the 50,000 names and numbers of a large tree's taxa and on its 100,000 lengths. A
// slot holds an index and 32 bits of its key's hash, eight bytes: with the whole hash, the tables
// of a tree of 50,000 taxa took 8 MB, each of whose pages is a fault the first time it is written.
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
  // keys: Is(Index) compares the one of that index. Without Is, the keys are their own hashes, of
  // 32 bits: one of 64 would be cut to the bits that a slot keeps, and does not compile.
  int Find(std::uint64_t Hash, const auto& Is) const { return Slots[Probe(Hash, Is)].Index; }
  int Find(std::uint32_t Hash) const { return Find(Hash, OwnHash); }
  int Find(std::uint64_t Hash) const = delete;

  // Find, and where it finds nothing, Index is added and None returned.
  int FindOrAdd(std::uint64_t Hash, int Index, const auto& Is) {
    SLOT& Slot = Slots[Probe(Hash, Is)];
    if (Slot.Index != None) return Slot.Index;
    Slot = {TagOf(Hash), Index};
    return None;
  }
  int FindOrAdd(std::uint32_t Hash, int Index) { return FindOrAdd(Hash, Index, OwnHash); }
  int FindOrAdd(std::uint64_t Hash, int Index) = delete;

 private:
  struct SLOT {
    std::uint32_t Tag = 0;  // the hash's low bits, which the slot's number does not depend on
    int Index = None;
  };

  // A key that is its own hash, of 32 bits, is the one sought wherever the tags agree.
  static bool OwnHash(int /*Index*/) { return true; }

  // The slot of the first index whose key Is the one sought, or else the empty slot that ends the
  // search, where it would be added.
  size_t Probe(std::uint64_t Hash, const auto& Is) const {
    const std::uint32_t Tag = TagOf(Hash);
    size_t Slot = SlotOf(Hash);
    while (Slots[Slot].Index != None && !(Slots[Slot].Tag == Tag && Is(Slots[Slot].Index)))
      Slot = Next(Slot);
    return Slot;
  }

  static std::uint32_t TagOf(std::uint64_t Hash) { return static_cast<std::uint32_t>(Hash); }

  // The hash's bits all count towards the slot, through a multiplication by 2^64 over the golden
  // ratio, so that keys that are their own hashes spread too.
  size_t SlotOf(std::uint64_t Hash) const { return (Hash * 0x9E3779B97F4A7C15) >> Shift; }
  size_t Next(size_t Slot) const { return (Slot + 1) % Slots.size(); }

  std::vector<SLOT> Slots;
  int Shift = 0;
};

}  // namespace cladovex
