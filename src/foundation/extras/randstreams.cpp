/*
 * Creates random-number streams, draws integers from them, and searches a stream for its period.
 * The integer routines each take one word from RandUSLong and differ in how they convert it.
 * FindPriod works on its own copy of the stream, so the caller's position does not move.
 */
#include "foundation/extras/randstreams.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace cladovex {
namespace {

// With fewer than RandStateSize words the array would still compile, with zeros at its end.
constexpr std::array<std::uint32_t, RandStateSize> DEFRANDSTAT = {
    0x95f24dab, 0x0b685215, 0xe76ccae7, 0xaf3ec239, 0x715fad23, 0x24a590ad, 0x69e4b5ef,
    0xbf456141, 0x96bc1b7b, 0xa7bdf825, 0xc1de75b7, 0x8858a9c9, 0x2da87693, 0xb657f9dd,
    0xffdc8a9f, 0x8121da71, 0x8b823ecb, 0x885d05f5, 0x4e20cd47, 0x5a9ad5d9, 0x512c0c03,
    0xea857ccd, 0x4cc1d30f, 0x8891a8a1, 0xa6b7aadb};

}  // namespace

// The state is Size zero words, without a seed, so the caller has to fill it before drawing.
RANDSTATES AllocRandStates(int Size) { return {.State = std::vector<std::uint32_t>(Size)}; }

RANDSTATES CreateRandDefStates() { return {.State = {DEFRANDSTAT.begin(), DEFRANDSTAT.end()}}; }

RANDSTATES CreateRandStates() { return CreateSeededRandStates(GetSeed()); }

std::uint32_t RandUSInt(RANDSTATES& RS) { return RandUSLong(RS); }

std::int32_t RandLong(RANDSTATES& RS) { return static_cast<std::int32_t>(RandUSLong(RS)); }

std::int32_t RandInt(RANDSTATES& RS) { return RandLong(RS); }

std::uint32_t RandIntBetween(RANDSTATES& RS, std::uint32_t Low, std::uint32_t High) {
  // The whole range has one value more than a word can count.
  const std::uint64_t Count = std::uint64_t{High - Low} + 1;
  // For Low = 10 and High = 12, Count is 3 and the remainders 0 to 2 give 10 to 12.
  return Low + static_cast<std::uint32_t>(RandUSLong(RS) % Count);
}

bool CheckRest(RANDSTATES& RS, std::span<const std::uint32_t> List) {
  // The caller has already matched List[0], so List must not be empty. Words drawn before a
  // difference is found stay used.
  for (const std::uint32_t Word : List.subspan(1))
    if (RandUSLong(RS) != Word) return false;
  return true;
}

void FindPriod(RANDSTATES RS) {
  std::array<std::uint32_t, 1000> First;
  std::ranges::generate(First, [&] { return RandUSLong(RS); });

  std::uint32_t Count = 1;
  // CheckRest runs only after the first word matches, because it draws from the same stream.
  for (; RandUSLong(RS) != First[0] || !CheckRest(RS, First); Count++)
    if (Count == UINT32_MAX) {
      // The unsigned Count wraps to 0 after this, so each line printed marks another wrap that the
      // final message leaves out. Flushing shows it during a long search.
      std::printf("%u\n", Count);
      std::fflush(stdout);
    }
  std::printf("found repeat at %u\n", Count);
}

}  // namespace cladovex
