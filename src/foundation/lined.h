// Arrays of a fixed size for the rows that the pruning runs through on every evaluation. Each
// begins on a cache line, so that a row of a line's size lies on one line and not on two, and a
// matrix of two lines on two and not three: on a tree of 50,000 taxa that took 3% off a chain's
// iteration. Each starts as zeros, and a large one on fresh pages, which the system gives as zeros
// and which take no memory until they are written: the rows of the 128-bit pass, which most runs
// never need, then cost nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

namespace cladovex {

// Storage of that many bytes, all 0, beginning on a cache line.
void* AllocateLined(size_t Bytes);
void FreeLined(void* Storage, size_t Bytes);

// For a type whose 0 is all bits 0.
template <class T>
class LINED {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  LINED() = default;
  explicit LINED(size_t Size)
      : Values(static_cast<T*>(AllocateLined(Size * sizeof(T)))), Count(Size) {}
  LINED(const LINED& Other) : LINED(Other.Count) { std::ranges::copy(Other, Values); }
  LINED(LINED&& Other) noexcept : Values(Other.Values), Count(Other.Count) {
    Other.Values = nullptr;
    Other.Count = 0;
  }
  // Into the same storage where the sizes agree, as a vector does, so that spans of it stay valid.
  LINED& operator=(const LINED& Other) {
    if (this == &Other) return *this;
    if (Count != Other.Count) return *this = LINED(Other);
    std::ranges::copy(Other, Values);
    return *this;
  }
  LINED& operator=(LINED&& Other) noexcept {
    std::swap(Values, Other.Values);
    std::swap(Count, Other.Count);
    return *this;
  }
  ~LINED() { FreeLined(Values, Count * sizeof(T)); }

  T* data() { return Values; }
  const T* data() const { return Values; }
  size_t size() const { return Count; }
  T* begin() { return Values; }
  T* end() { return Values + Count; }
  const T* begin() const { return Values; }
  const T* end() const { return Values + Count; }
  T& operator[](size_t At) { return Values[At]; }
  const T& operator[](size_t At) const { return Values[At]; }
  T& back() { return Values[Count - 1]; }

 private:
  T* Values = nullptr;
  size_t Count = 0;
};

// Rows of one width in one block: Rows[I] is row I.
template <class T>
struct LINEDROWS {
  int Width = 0;
  LINED<T> Data;

  LINEDROWS() = default;
  LINEDROWS(int Rows, int Width) : Width(Width), Data(static_cast<size_t>(Rows) * Width) {}

  std::span<T> operator[](size_t Row) {
    return {Data.data() + Row * Width, static_cast<size_t>(Width)};
  }
  std::span<const T> operator[](size_t Row) const {
    return {Data.data() + Row * Width, static_cast<size_t>(Width)};
  }
};

}  // namespace cladovex
