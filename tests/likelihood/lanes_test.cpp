#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/doubledouble.h"
#include "likelihood/discrete/QuadDouble.h"
#include "likelihood/discrete/lanes.h"
#include "support/analysis.h"

namespace cladovex {
namespace {

// Polytomies of tips and of internal nodes, tips that allow one state, two or all, and a node of
// one child.
constexpr const char* Tree =
    "((1:1,2:1,3:1,4:1,5:1,6:1):1,(7:1,8:1):1,9:1,(((10:1,11:1):1):1,12:1):1)";
const SAMPLE Pair = {{Tree},
                     "A 0 0\nB 1 1\nC 0 -\nD - -\nE 1 0\nF 0 1\nG - 1\nH 1 1\nI 0 0\nJ 1 -\nK 0 "
                     "0\nL 1 0\n"};
const SAMPLE Binary = {{Tree}, "A 0\nB 1\nC -\nD 0\nE 1\nF 1\nG -\nH 0\nI 1\nJ 0\nK -\nL 1\n"};

// Values of every kind that a pass meets: ordinary ones, ones whose products fall near the least of
// double-double's range on either side, rows whose largest value needs scaling, 0 and 1, and
// factors such as 3/4 and 1/2 + 2^-53, whose products lie halfway between two doubles.
class DRAWS {
 public:
  explicit DRAWS(int Seed) : Engine(Seed) {}

  double Probability(int Kind) {
    switch (Kind) {
      case 0:
        return Uniform(Engine);
      case 1:
        return Pick({0.0, 1.0, 0.5 + 0x1p-53, 0.75, 1 - 0x1p-53, Uniform(Engine)});
      case 2:
        return std::ldexp(1 + Uniform(Engine), -static_cast<int>(Exponent(Engine) % 460));
      default:
        return Pick({0.0, Uniform(Engine) * 1e-300, std::ldexp(Uniform(Engine), -1060)});
    }
  }

  DOUBLEDOUBLE Value(int Kind) {
    double Hi = 0;
    switch (Kind) {
      case 0:
        Hi = Uniform(Engine);
        break;
      case 1:
        Hi = Pick({0.0, 1.0, 0.75, 1.5 * 0x1p-129, 0.5 + 0x1p-53, Uniform(Engine)});
        break;
      case 2:
        Hi = std::ldexp(1 + Uniform(Engine), -static_cast<int>(Exponent(Engine) % 460));
        break;
      default:
        Hi = std::ldexp(1 + Uniform(Engine), -100 - static_cast<int>(Exponent(Engine) % 60));
    }
    return {Hi, Hi * (Uniform(Engine) - 0.5) * 0x1p-53};
  }

  int Scale() { return static_cast<int>(Exponent(Engine) % 3) * ScaleStep<DOUBLEDOUBLE>; }

 private:
  double Pick(std::initializer_list<double> Values) {
    return Values.begin()[Exponent(Engine) % Values.size()];
  }

  std::mt19937_64 Engine;
  std::uniform_real_distribution<double> Uniform{0, 1};
  std::uniform_int_distribution<unsigned> Exponent;
};

using BITS = std::array<std::uint64_t, 2>;

std::vector<BITS> BitsOf(std::span<const DOUBLEDOUBLE> Row) {
  std::vector<BITS> Bits;
  for (const DOUBLEDOUBLE Value : Row)
    Bits.push_back(
        {std::bit_cast<std::uint64_t>(Value.Hi), std::bit_cast<std::uint64_t>(Value.Lo)});
  return Bits;
}

// The step in vector lanes against the scalar step, bit for bit, at every internal node, on draws
// of each kind and on mixes of them. Where either loses the pass's precision, so must the other;
// its values are then dropped.
TEST(Lanes, GiveTheScalarStepBitForBit) {
  if (!HasLanes()) GTEST_SKIP() << "this processor has no vector lanes";
  for (const auto& [Model, Sample] :
       {std::pair{MODEL_DISC_DEP, Pair}, std::pair{MODEL_MULTISTATE, Binary},
        std::pair{MODEL_DISC_COVARION, Pair}}) {
    PREPARED Run(Model, ANALYSIS_ML, Sample);
    PRUNING& Work = Run.Trees.Pruning;
    const SITE& Site = Work.Sites[0];
    LINEDROWS<double>& P = Work.PMatrix[Site.PSet].Category[0];
    const TREE& OnTree = Run.Trees.Tree[0];
    LINED<DOUBLEDOUBLE>& Rows = Work.DoublePartial[0];
    LINED<int>& Scales = Work.Scales[0];
    std::atomic<bool> ScalarLost = false, LanesLost = false;
    // Every branch has a matrix of its own drawn, so each reads its own row.
    const SITEPASS<DOUBLEDOUBLE> Scalar = {Run.Opt, Run.Trees,   Site, {P, {}},        Rows,
                                           Scales,  &ScalarLost, {},   Work.TipTaxa[0]};
    SITEPASS<DOUBLEDOUBLE> InLanes = Scalar;
    InLanes.Lost = &LanesLost;
    ASSERT_TRUE(InLanes.InLanes());

    DRAWS Draw(Site.NoOfStates);
    int Losses = 0, Compared = 0, Steps = 0;
    for (int Trial = 0; Trial < 4000; Trial++) {
      const int Kind = Trial % 5;  // 4 mixes the kinds
      const auto KindOf = [&](int Index) { return Kind == 4 ? Index % 4 : Kind; };
      for (double& Entry : P.Data)
        Entry = Draw.Probability(KindOf(static_cast<int>(&Entry - P.Data.data())));
      for (int Index = 0; Index < std::ssize(Rows); Index++)
        Rows[Index] = Draw.Value(KindOf(Index / 3));
      for (int& Scale : Scales) Scale = Draw.Scale();
      const LINED<DOUBLEDOUBLE> Drawn = Rows;

      for (const NODE* Node : OnTree.NodeList) {
        if (Node->Tip()) continue;
        Rows = Drawn;
        ScalarLost = LanesLost = false;
        std::array<int, MaxStates> StatePowers{};
        const int ScalarPowers = Scalar.Children(*Node, StatePowers);
        const std::vector<BITS> ScalarRow = BitsOf(Scalar.Row(*Node));
        Rows = Drawn;
        const int LanesPowers = ChildrenInLanes(InLanes, *Node);
        ASSERT_EQ(LanesLost.load(), ScalarLost.load())
            << "trial " << Trial << ", node " << Node->ID;
        Losses += ScalarLost;
        if (ScalarLost) continue;
        ASSERT_EQ(BitsOf(InLanes.Row(*Node)), ScalarRow)
            << "trial " << Trial << ", node " << Node->ID;
        ASSERT_EQ(LanesPowers, ScalarPowers) << "trial " << Trial << ", node " << Node->ID;
        Compared++;

        // A plain step reads its children from the walk, not from the node.
        const STEP& Step = *std::ranges::find(Work.Walks[0], Node->ID, &STEP::ID);
        if (!Step.Plain) continue;
        Rows = Drawn;
        LanesLost = false;
        const int StepPowers = ChildrenInLanes(InLanes, Step);
        ASSERT_FALSE(LanesLost.load()) << "trial " << Trial << ", node " << Node->ID;
        ASSERT_EQ(BitsOf(InLanes.Row(*Node)), ScalarRow)
            << "trial " << Trial << ", node " << Node->ID;
        ASSERT_EQ(StepPowers, ScalarPowers) << "trial " << Trial << ", node " << Node->ID;
        Steps++;
      }
    }
    // Both outcomes are common, so that both are compared.
    EXPECT_GT(Losses, 1000);
    EXPECT_GT(Compared, 10000);
    EXPECT_GT(Steps, 2000);
  }
}

}  // namespace
}  // namespace cladovex
