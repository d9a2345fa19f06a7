// A run on four taxa, as it stands at the prompt.
#pragma once

#include <string>
#include <vector>

#include "foundation/genlib.h"
#include "input/commands/commands.h"
#include "input/data.h"
#include "input/listing.h"
#include "input/options.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {

inline constexpr const char* Balanced = "((1:1,2:1):1,(3:1,4:1):3)";
inline constexpr const char* Comb = "(((1:1,3:1):1,2:2):1,4:3)";

// One line for each taxon, A to D, which are taxa 1 to 4 in the tree strings.
inline constexpr const char* ThreeStates = "A 0\nB 1\nC 2\nD 0\n";
inline constexpr const char* SixStates = "A 01\nB 23\nC 4\nD 5\n";
inline constexpr const char* BinaryPair = "A 0 0\nB 0 1\nC 1 0\nD 1 1\n";
inline constexpr const char* OneTrait = "A 1.5\nB 2\nC 4\nD 3\n";
inline constexpr const char* TwoTraits = "A 1.5 2\nB 2 3\nC 4 1\nD 3 7\n";

// SixStates and OneTrait are never chosen here; a test has to pass them as Data.
inline const char* DataFor(MODEL Model) {
  return Model == MODEL_MULTISTATE ? ThreeStates : IsPairModel(Model) ? BinaryPair : TwoTraits;
}

struct CONFIGURED {
  CONFIGURED(MODEL Model, ANALYSIS Analysis, const char* Data = nullptr,
             const std::vector<std::string>& TreeStrings = {Balanced})
      : Trees(LoadFixture(4, TreeStrings, Data ? Data : DataFor(Model))) {
    CheckDataWithModel("d.txt", Trees, Model, {});
    Opt = CreatOptions(Model, Analysis, "t.trees", "d.txt", Trees);
  }

  // What the commands, parted by ";", print.
  std::string Type(const std::string& Commands) {
    // No prompts appear in the returned text, so a command that succeeds quietly gives an empty
    // string.
    return OutputOf([&] { GetOptionsArry(Opt, MakeArgvChar(Commands, ';')); });
  }

  std::string Listing() const {
    return OutputOf([&] { PrintOptions(StdOut(), Opt); });
  }

  // Commands receive only Opt, yet adderr changes these trees, so Opt refers to them. Trees must
  // be declared first to outlive Opt, and a copy of a CONFIGURED could still refer to the trees of
  // the first.
  TREES Trees;
  OPTIONS Opt;
};

}  // namespace cladovex
