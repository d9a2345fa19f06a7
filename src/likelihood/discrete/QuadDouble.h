// The pruning step (Felsenstein 1981). It is nearly all of a discrete model's cost, so no sum
// starts from 0, no product starts from 1, and a tip's row of zeros and ones is never multiplied.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "foundation/doubledouble.h"
#include "likelihood/discrete/lanes.h"
#include "likelihood/discrete/partials.h"
#include "records/options.h"
#include "records/pruning.h"
#include "records/trees.h"

namespace cladovex {

// Even 128-bit values underflow on trees of many thousand taxa, and double-double ones on trees of
// a few hundred. A value below 2^-ScaleStep<REAL> is multiplied by 2^ScaleStep<REAL>, which is
// exact, and its node counts the powers of two taken out: for double-double the whole row's once
// its largest value is below, and in 128 bits each value's, until the row is done. A child's factor
// is at least its own row's largest value times the least double, 2^-1074, so a 128-bit product of
// a factor and a value stays far above the range's floor of 2^-16382. Double-double rows are kept
// nearer 1: a product of two factors then has 2^-644 left for the chances of the changes it holds
// before it falls below 2^-900, where the 106 bits are no longer held.
template <class REAL>
inline constexpr int ScaleStep = 0;
template <>
inline constexpr int ScaleStep<QUAD> = 4096;
template <>
inline constexpr int ScaleStep<DOUBLEDOUBLE> = 128;

constexpr double PowerOfTwo(int Power) {
  double Value = 1;
  for (int Done = 0; Done < Power; Done++) Value *= 2;
  return Value;
}

// A 128-bit IEEE value's high 64-bit word holds its sign, its 15-bit exponent, biased so that 1 has
// ExponentBias, and 48 of its 112 fraction bits; the low word holds the other 64.
inline constexpr int ExponentBias = 16383, FractionBitsInHigh = 112 - 64;
inline constexpr std::uint64_t ExponentMask = 0x7fff;

// A double's word holds its sign, its 11-bit exponent, biased so that 1 has 1023, and 52 fraction
// bits.
inline constexpr int DoubleFractionBits = 52;
inline constexpr std::uint64_t DoubleExponentMask = 0x7ff, DoubleExponentBias = 1023;

struct QUADWORDS {
  std::uint64_t High;
  std::uint64_t Low;
};

// A 128-bit integer has the same order of bytes as a 128-bit floating-point value, whatever the
// machine's. Compilers still join the two words through memory, written in halves and read back
// whole, which stalls the processor for longer than the arithmetic takes; a vector register, where
// there is one, joins them in place.
inline QUADWORDS SplitQuad(QUAD X) {
  constexpr int WordBits = 64;
  const auto Bits = std::bit_cast<unsigned __int128>(X);
  return {static_cast<std::uint64_t>(Bits >> WordBits), static_cast<std::uint64_t>(Bits)};
}

inline QUAD JoinQuad(QUADWORDS Words) {
#ifdef __SSE2__
  return std::bit_cast<QUAD>(
      _mm_set_epi64x(static_cast<long long>(Words.High), static_cast<long long>(Words.Low)));
#else
  constexpr int WordBits = 64;
  return std::bit_cast<QUAD>(static_cast<unsigned __int128>(Words.High) << WordBits | Words.Low);
#endif
}

// 0 for zero and for values below the normal range.
inline int BinaryExponent(QUAD X) {
  return static_cast<int>(SplitQuad(X).High >> FractionBitsInHigh & ExponentMask);
}

// 2^Power, exactly, for Power up to 16383; 0 where that is below the normal range.
inline QUAD ScalePower(int Power) {
  const int Exponent = ExponentBias + Power;
  if (Exponent <= 0) return 0;
  return JoinQuad({static_cast<std::uint64_t>(Exponent) << FractionBitsInHigh, 0});
}

// The pruning's 128-bit arithmetic is done in software, and the library's general routines cost
// several times what the common case of normal values needs. These give exactly the library's
// results, rounded to nearest, and leave every other case to it.

// X exactly, as a conversion gives it. Zero, values below the normal range, infinities and NaN
// take the library's conversion.
template <class REAL>
REAL Widen(double X) {
  if constexpr (std::is_same_v<REAL, QUAD>) {
    const auto Bits = std::bit_cast<std::uint64_t>(X);
    const std::uint64_t Exponent = Bits >> DoubleFractionBits & DoubleExponentMask;
    if (Exponent == 0 || Exponent == DoubleExponentMask) return X;
    constexpr int LowBits = DoubleFractionBits - FractionBitsInHigh;
    const std::uint64_t Sign = Bits >> 63 << 63;
    const std::uint64_t Fraction = Bits & ((std::uint64_t{1} << DoubleFractionBits) - 1);
    const std::uint64_t Biased = Exponent - DoubleExponentBias + ExponentBias;
    return JoinQuad(
        {Sign | Biased << FractionBitsInHigh | Fraction >> LowBits, Fraction << (64 - LowBits)});
  } else if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>) {
    return {X, 0};
  } else {
    return X;
  }
}

// X Y. A product that leaves the normal range, and every operand that is not normal, take the
// library's multiplication.
template <class REAL>
REAL Times(REAL X, REAL Y) {
  if constexpr (std::is_same_v<REAL, QUAD>) {
    using WIDE = unsigned __int128;
    constexpr int Bits = 113, WordBits = 64;
    constexpr std::uint64_t HighFraction = (std::uint64_t{1} << FractionBitsInHigh) - 1;
    const auto [XHigh, XLow] = SplitQuad(X);
    const auto [YHigh, YLow] = SplitQuad(Y);
    const std::uint64_t XExponent = XHigh >> FractionBitsInHigh & ExponentMask;
    const std::uint64_t YExponent = YHigh >> FractionBitsInHigh & ExponentMask;
    if (XExponent == 0 || XExponent == ExponentMask || YExponent == 0 || YExponent == ExponentMask)
      return X * Y;

    // The significands with their leading ones, of 113 bits each, make a product of 225 or 226
    // bits: Above 2^128 + Below, from the products of their 64-bit words.
    const std::uint64_t XTop = (XHigh & HighFraction) | std::uint64_t{1} << FractionBitsInHigh;
    const std::uint64_t YTop = (YHigh & HighFraction) | std::uint64_t{1} << FractionBitsInHigh;
    const WIDE Lowest = WIDE{XLow} * YLow;
    const WIDE Middle = WIDE{XTop} * YLow + WIDE{XLow} * YTop + (Lowest >> WordBits);
    const WIDE Above = WIDE{XTop} * YTop + (Middle >> WordBits);
    const WIDE Below = Middle << WordBits | static_cast<std::uint64_t>(Lowest);
    const bool Carried = (Above >> (2 * Bits - 1 - 2 * WordBits)) != 0;
    const int Dropped = Bits - 1 + (Carried ? 1 : 0);
    const auto Exponent = static_cast<std::int64_t>(XExponent + YExponent + Carried) - ExponentBias;
    if (Exponent <= 0) return X * Y;

    // To nearest, and of two equally near the one with an even last bit.
    WIDE Significand = Above << (2 * WordBits - Dropped) | Below >> Dropped;
    const WIDE Half = WIDE{1} << (Dropped - 1);
    const WIDE Remainder = Below & ((Half << 1) - 1);
    if (Remainder > Half || (Remainder == Half && (Significand & 1) != 0)) Significand++;
    const bool Overflowed = (Significand >> Bits) != 0;  // then the last bit is 0
    const std::uint64_t Biased = static_cast<std::uint64_t>(Exponent) + (Overflowed ? 1 : 0);
    if (Overflowed) Significand >>= 1;
    if (Biased >= ExponentMask) return X * Y;
    const std::uint64_t Sign = (XHigh ^ YHigh) >> 63 << 63;
    return JoinQuad({Sign | Biased << FractionBitsInHigh |
                         (static_cast<std::uint64_t>(Significand >> WordBits) & HighFraction),
                     static_cast<std::uint64_t>(Significand)});
  } else if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>) {
    return TimesDoubleDouble(X, Y);
  } else {
    return X * Y;
  }
}

// X + Y for positive X and Y. A sum that leaves the normal range, and every operand that is not
// normal and positive, take the library's addition.
template <class REAL>
REAL PlusPositive(REAL X, REAL Y) {
  if constexpr (std::is_same_v<REAL, QUAD>) {
    using WIDE = unsigned __int128;
    constexpr int Bits = 113, WordBits = 64, Extra = 3;  // the guard, round and sticky bits
    constexpr std::uint64_t HighFraction = (std::uint64_t{1} << FractionBitsInHigh) - 1;
    const auto Unpack = [](QUAD Value) {
      const auto [High, Low] = SplitQuad(Value);
      return std::pair{High >> FractionBitsInHigh, (WIDE{High} << WordBits | Low)};
    };
    auto [XExponent, XWords] = Unpack(X);
    auto [YExponent, YWords] = Unpack(Y);
    const auto Usable = [](std::uint64_t SignAndExponent) {
      return SignAndExponent != 0 && SignAndExponent < ExponentMask;
    };
    if (!Usable(XExponent) || !Usable(YExponent)) return X + Y;
    if (XWords < YWords) {  // for positive values the order of the bits is that of the values
      std::swap(XExponent, YExponent);
      std::swap(XWords, YWords);
    }

    // The significands with their leading ones, and room for the bits that rounding needs. Of the
    // smaller one's bits that are shifted out, only whether any was 1 matters.
    const auto Significand = [](WIDE Words) {
      return ((Words & ((WIDE{1} << (Bits - 1)) - 1)) | WIDE{1} << (Bits - 1)) << Extra;
    };
    const WIDE Larger = Significand(XWords), Smaller = Significand(YWords);
    const std::uint64_t Gap = XExponent - YExponent;
    const WIDE Aligned =
        Gap >= Bits + Extra
            ? 1
            : Smaller >> Gap | static_cast<WIDE>((Smaller & ((WIDE{1} << Gap) - 1)) != 0);
    WIDE Sum = Larger + Aligned;
    std::uint64_t Exponent = XExponent;
    if (Sum >> (Bits + Extra) != 0) {
      Sum = Sum >> 1 | (Sum & 1);
      Exponent++;
    }

    // To nearest, and of two equally near the one with an even last bit.
    constexpr WIDE Half = WIDE{1} << (Extra - 1);
    const WIDE Remainder = Sum & ((Half << 1) - 1);
    Sum >>= Extra;
    if (Remainder > Half || (Remainder == Half && (Sum & 1) != 0)) Sum++;
    if (Sum >> Bits != 0) {
      Sum >>= 1;
      Exponent++;
    }
    if (Exponent >= ExponentMask) return X + Y;
    return JoinQuad({Exponent << FractionBitsInHigh |
                         (static_cast<std::uint64_t>(Sum >> WordBits) & HighFraction),
                     static_cast<std::uint64_t>(Sum)});
  } else if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>) {
    return PlusSameSign(X, Y);
  } else {
    return X + Y;
  }
}

// One site under one gamma category, with conditional likelihoods of the type REAL. With Scales,
// which has a count per NODE::ID, a row's true values are its own times 2^-Scales. A double-double
// product that still leaves the range where it holds its precision sets Lost, and the site must
// then be pruned again in 128 bits. In 128 bits a state too far below the largest of its row to
// share its scale keeps the further powers of two taken out of it in Apart, beside its row's.
template <class REAL>
struct SITEPASS {
  const OPTIONS& Opt;
  const TREES& Trees;
  const SITE& Site;
  MATRICES PMatrix;
  std::span<REAL> Rows;
  std::span<int> Scales = {};
  std::atomic<bool>* Lost = nullptr;
  std::span<int> Apart = {};
  std::span<const int> TipTaxa = {};

  std::span<REAL> Row(int ID) const {
    return Rows.subspan(static_cast<size_t>(ID) * Site.NoOfStates, Site.NoOfStates);
  }
  std::span<REAL> Row(const NODE& Node) const { return Row(Node.ID); }

  int Scale(const NODE& Node) const { return Node.Tip() || Scales.empty() ? 0 : Scales[Node.ID]; }
  int Scale(BRANCH Child) const { return Child.Tip() || Scales.empty() ? 0 : Scales[Child.ID]; }

  BRANCH Branch(const NODE& Child) const {
    if (!Child.Tip()) return {Child.ID};
    return {Child.ID, TipTaxa.empty() ? Child.Taxa->Index : TipTaxa[Child.ID]};
  }

  std::span<int> ApartPowers(const NODE& Node) const {
    if (Node.Tip() || Apart.empty()) return {};
    return Apart.subspan(static_cast<size_t>(Node.ID) * Site.NoOfStates, Site.NoOfStates);
  }

  // A state's value on the scale of its row, for the rows that the pruning ends with: no branch
  // follows, so one kept apart is negligible there beside the row's largest.
  REAL OnRowScale(const NODE& Node, int State) const {
    const REAL Value = Row(Node)[State];
    if constexpr (std::is_same_v<REAL, QUAD>) {
      const std::span<const int> Powers = ApartPowers(Node);
      if (!Powers.empty() && Powers[State] != 0) return Value * ScalePower(-Powers[State]);
    }
    return Value;
  }

  // Fills the row of an internal node from those of its children.
  void NodeLhQuadDouble(const NODE& Node) const {
    const std::span<REAL> Lh = Row(Node);
    std::array<int, MaxStates> StatePowers{};
    int Powers = 0;
    if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>)
      Powers = InLanes() ? ChildrenInLanes(*this, Node) : Children(Node, StatePowers);
    else
      Powers = Children(Node, StatePowers);
    if (Node.FossilState != Unset) FossilLh(Node);
    if (Node.NodeList.size() == 1 || Node.FossilState != Unset)
      KeepInRange(Lh, Powers, StatePowers);
    if constexpr (std::is_same_v<REAL, QUAD>) ShareOneScale(Node, Powers, StatePowers);
    if (!Scales.empty()) Scales[Node.ID] = Powers;
  }

  // NodeLhQuadDouble for a plain step, without reading its node, where the lanes can take it.
  bool StepInLanes(const STEP& Step) const {
    if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>) {
      if (!Step.Plain || !InLanes()) return false;
      Scales[Step.ID] = ChildrenInLanes(*this, Step);
      return true;
    }
    return false;
  }

  // The product of the children's branches, in the node's row, and the powers of two taken out of
  // it.
  int Children(const NODE& Node, std::span<int> StatePowers) const {
    const std::span<REAL> Lh = Row(Node);
    const NODE& First = *Node.NodeList.front();
    BranchLh(First, Lh, StatePowers);
    int Powers = Scale(First);  // one factor cannot leave the range: it is checked with the next
    std::array<REAL, MaxStates> Factor;
    for (const NODE* Child : NODESPAN(Node.NodeList).subspan(1)) {
      BranchLh(*Child, Factor, StatePowers);
      for (int From = 0; From < Site.NoOfStates; From++) {
        const REAL Product = Times(Lh[From], Factor[From]);
        if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>)
          CheckRange(Product.Hi, Lh[From].Hi, Factor[From].Hi);
        Lh[From] = Product;
      }
      Powers += Scale(*Child);
      KeepInRange(Lh, Powers, StatePowers);
    }
    return Powers;
  }

  // Whether Children can run in vector lanes.
  bool InLanes() const {
    return HasLanes() && !Scales.empty() && Lost != nullptr &&
           (Site.NoOfStates == 2 || Site.NoOfStates == 4 || Site.NoOfStates == 8);
  }

  // A double-double row is scaled as a whole. On a polytomy a 128-bit state's product can fall
  // thousands of binary orders below another's and still catch up with it by the last child, so
  // until the row is done each 128-bit state counts its own powers of two, in StatePowers, beyond
  // the row's Powers. A value of 0 stays as it is: that likelihood is 0.
  void KeepInRange(std::span<REAL> Lh, int& Powers, std::span<int> StatePowers) const {
    if (Scales.empty()) return;
    if constexpr (std::is_same_v<REAL, QUAD>) {
      constexpr int Least = ExponentBias - ScaleStep<QUAD>;
      for (size_t State = 0; State < Lh.size(); State++)
        while (Lh[State] != 0 && BinaryExponent(Lh[State]) < Least) {
          Lh[State] *= ScalePower(ScaleStep<QUAD>);
          StatePowers[State] += ScaleStep<QUAD>;
        }
    } else if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>) {
      constexpr double Up = PowerOfTwo(ScaleStep<DOUBLEDOUBLE>), Least = 1 / Up;
      for (;;) {
        double Largest = 0;
        for (const DOUBLEDOUBLE Value : Lh) Largest = std::max(Largest, Value.Hi);
        if (Largest >= Least || Largest == 0) return;
        for (DOUBLEDOUBLE& Value : Lh) Value = {Value.Hi * Up, Value.Lo * Up};
        Powers += ScaleStep<DOUBLEDOUBLE>;
      }
    }
  }

  // Brings the states to the scale of the largest, which KeepInRange left at least 2^-ScaleStep, so
  // that the row keeps that bound. A state that would fall below the range there is negligible
  // beside it only while both are added into every later sum: a branch of length 0 or a fossil can
  // still leave it alone. So where there is room it keeps its own scale.
  void ShareOneScale(const NODE& Node, int& Powers, std::span<const int> StatePowers) const {
    const std::span<QUAD> Lh = Row(Node);
    const std::span<int> Own = ApartPowers(Node);
    std::ranges::fill(Own, 0);
    const auto Exponent = [&](size_t State) {
      return BinaryExponent(Lh[State]) - StatePowers[State];
    };
    std::optional<size_t> Largest;
    for (size_t State = 0; State < Lh.size(); State++)
      if (Lh[State] != 0 && (!Largest || Exponent(State) > Exponent(*Largest))) Largest = State;
    if (!Largest) return;
    const int Common = StatePowers[*Largest];
    for (size_t State = 0; State < Lh.size(); State++) {
      const int Further = StatePowers[State] - Common;
      if (Further == 0 || Lh[State] == 0) continue;
      if (!Own.empty() && BinaryExponent(Lh[State]) - Further <= 0)
        Own[State] = Further;
      else
        Lh[State] *= ScalePower(-Further);
    }
    Powers += Common;
  }

  // The probability of the data below Child, for each state at the top of its branch. Where Child
  // keeps states apart, a sum can have further powers of two taken out, which go to its state's
  // count in Powers.
  void BranchLh(const NODE& Child, std::span<REAL> Sum, std::span<int> Powers) const {
    const int N = Site.NoOfStates;
    const std::span<const double> P = PMatrix[Child.ID];
    if constexpr (std::is_same_v<REAL, QUAD>) {
      const std::span<const int> Own = ApartPowers(Child);
      if (std::ranges::any_of(Own, [](int Power) { return Power != 0; }))
        return BranchLhApart(Child, Sum, Powers);
    }
    std::array<REAL, MaxStates> Term;
    // Each loop's operations are independent of one another, so the processor can overlap them.
    const auto AddState = [&](int To, bool First) {
      const std::span<REAL> Out = First ? Sum : Term;
      if (Child.Tip()) {
        for (int From = 0; From < N; From++) Out[From] = Widen<REAL>(P[From * N + To]);
      } else {
        const REAL Below = Row(Child)[To];
        for (int From = 0; From < N; From++) Out[From] = TimesProbability(Below, P[From * N + To]);
      }
      if (!First)
        for (int From = 0; From < N; From++) Sum[From] = PlusPositive(Sum[From], Term[From]);
    };

    if (Child.Tip()) {
      const int Taxon = Branch(Child).Taxon;
      if (const int Only = Site.OnlyState[Taxon]; Only != Unset) return AddState(Only, true);
      const std::vector<int>& States = Site.TipStates[Taxon];
      for (const int To : States) AddState(To, To == States.front());
    } else {
      for (int To = 0; To < N; To++) AddState(To, To == 0);
    }
  }

  // Each sum is taken on the scale of its largest term's state; the terms that fall below the range
  // there are negligible beside it.
  void BranchLhApart(const NODE& Child, std::span<QUAD> Sum, std::span<int> Powers) const {
    const int N = Site.NoOfStates;
    const std::span<const double> P = PMatrix[Child.ID];
    const std::span<const QUAD> Below = Row(Child);
    const std::span<const int> Own = ApartPowers(Child);
    for (int From = 0; From < N; From++) {
      const auto Adds = [&](int To) { return P[From * N + To] != 0 && Below[To] != 0; };
      std::optional<int> Least;
      for (int To = 0; To < N; To++)
        if (Adds(To) && (!Least || Own[To] < *Least)) Least = Own[To];
      Sum[From] = 0;
      if (!Least) continue;
      for (int To = 0; To < N; To++)
        if (Adds(To))
          Sum[From] += Below[To] * Widen<QUAD>(P[From * N + To]) * ScalePower(*Least - Own[To]);
      Powers[From] += *Least;
    }
  }

  REAL TimesProbability(REAL Below, double P) const {
    if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>) {
      const DOUBLEDOUBLE Product = TimesDouble(Below, P);
      CheckRange(Product.Hi, Below.Hi, P);
      return Product;
    } else {
      return Times(Below, Widen<REAL>(P));
    }
  }

  // A product of two factors that aren't 0 which falls below the range where double-double holds
  // its bits loses the pass.
  void CheckRange(double Product, double X, double Y) const {
    if (Product < LeastFullDoubleDouble && X != 0 && Y != 0)
      Lost->store(true, std::memory_order_relaxed);
  }

  // A fossil constrains the observed state, whatever the hidden one.
  void FossilLh(const NODE& Node) const {
    const std::string_view Allowed = FossilSymbols(Opt, Trees, Node.FossilState);
    for (int State = 0; State < Site.NoOfStates; State++)
      if (Allowed.find(Site.Symbol(State)) == std::string_view::npos) Row(Node)[State] = REAL{};
  }
};

}  // namespace cladovex
