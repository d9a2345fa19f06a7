#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hashindex.h"

namespace cladovex {
namespace {

// Keys that share a hash, or whose hashes share a slot, are told apart by the caller's comparison;
// of two equal keys the first is found, and a key never added is not.
TEST(HashIndex, FindsTheFirstIndexOfEachKeyPastOthersOfTheSameHash) {
  std::vector<std::string> Keys;
  for (int No = 0; No < 3000; No++) Keys.push_back(std::to_string(No % 1000));
  for (const bool OneHash : {false, true}) {
    const auto HashOf = [&](const std::string& Key) -> std::uint64_t {
      return OneHash ? 7 : std::stoul(Key);
    };
    HASHINDEX Index(Keys.size());
    for (int No = 0; No < std::ssize(Keys); No++) {
      const int Earlier =
          Index.FindOrAdd(HashOf(Keys[No]), No, [&](int Other) { return Keys[Other] == Keys[No]; });
      EXPECT_EQ(Earlier, No < 1000 ? HASHINDEX::None : No % 1000) << No << " " << OneHash;
      if (OneHash && No == 200) break;  // a single chain of slots: quadratic beyond a few hundred
    }
    const std::string Absent = "1000";
    EXPECT_EQ(Index.Find(HashOf(Absent), [&](int Other) { return Keys[Other] == Absent; }),
              HASHINDEX::None);
    EXPECT_EQ(Index.Find(HashOf("17"), [&](int Other) { return Keys[Other] == "17"; }), 17);
  }
}

}  // namespace
}  // namespace cladovex
