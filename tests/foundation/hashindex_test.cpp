#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hashindex.h"

namespace cladovex {
namespace {

// Keys that share a hash, or the bits of it that a slot keeps, or whose hashes share a slot, are
// told apart by the caller's comparison; of two equal keys the first is found, and a key never
// added is not.
TEST(HashIndex, FindsTheFirstIndexOfEachKeyPastOthersOfTheSameHash) {
  enum class HASHES { OWN, ONE, SAMELOWBITS };
  std::vector<std::string> Keys;
  for (int No = 0; No < 3000; No++) Keys.push_back(std::to_string(No % 1000));
  for (const HASHES Hashes : {HASHES::OWN, HASHES::ONE, HASHES::SAMELOWBITS}) {
    const auto HashOf = [&](const std::string& Key) -> std::uint64_t {
      const std::uint64_t Own = std::stoul(Key);
      return Hashes == HASHES::ONE ? 7 : Hashes == HASHES::SAMELOWBITS ? Own << 32 : Own;
    };
    const int Kind = static_cast<int>(Hashes);
    HASHINDEX Index(Keys.size());
    for (int No = 0; No < std::ssize(Keys); No++) {
      const int Earlier =
          Index.FindOrAdd(HashOf(Keys[No]), No, [&](int Other) { return Keys[Other] == Keys[No]; });
      EXPECT_EQ(Earlier, No < 1000 ? HASHINDEX::None : No % 1000) << No << " " << Kind;
      // A single chain of slots: quadratic beyond a few hundred.
      if (Hashes == HASHES::ONE && No == 200) break;
    }
    const std::string Absent = "1000";
    EXPECT_EQ(Index.Find(HashOf(Absent), [&](int Other) { return Keys[Other] == Absent; }),
              HASHINDEX::None)
        << Kind;
    EXPECT_EQ(Index.Find(HashOf("17"), [&](int Other) { return Keys[Other] == "17"; }), 17) << Kind;
  }
}

// Keys of 32 bits that are their own hashes need no comparison.
TEST(HashIndex, FindsKeysThatAreTheirOwnHashes) {
  HASHINDEX Index(100);
  for (std::uint32_t Key = 0; Key < 100; Key++)
    EXPECT_EQ(Index.FindOrAdd(Key * 0x01000193U, static_cast<int>(Key)), HASHINDEX::None);
  EXPECT_EQ(Index.FindOrAdd(5 * 0x01000193U, 1000), 5);
  EXPECT_EQ(Index.Find(17 * 0x01000193U), 17);
  EXPECT_EQ(Index.Find(100 * 0x01000193U), HASHINDEX::None);
}

}  // namespace
}  // namespace cladovex
