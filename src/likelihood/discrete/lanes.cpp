#include "likelihood/discrete/lanes.h"

#include <span>
#include <vector>

#include "likelihood/discrete/QuadDouble.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CLADOVEX_LANES 1
#endif

namespace cladovex {

#ifdef CLADOVEX_LANES

// Only the functions so marked use the vector instructions; the rest of the program runs on any
// processor of the family.
#define LANES [[gnu::target("avx2,fma"), gnu::always_inline]] inline

namespace {

// The registers' arithmetic is written with the operators, lane by lane, and like the scalar
// arithmetic it is never contracted into fused multiply-adds. Only MulSub fuses.

// Four states in one 256-bit register. Its lanes hold states 0, 2, 1 and 3, the order in which
// the halves of a row of {Hi, Lo} pairs unpack.
struct FOUR {
  using VALUES = __m256d;
  static constexpr int W = 4;

  LANES static VALUES All(double X) { return _mm256_set1_pd(X); }
  LANES static VALUES MulSub(VALUES X, VALUES Y, VALUES Z) { return _mm256_fmsub_pd(X, Y, Z); }

  // A bit for each lane that a comparison found true, in the order of the lanes.
  LANES static int Mask(VALUES Lanes) { return _mm256_movemask_pd(Lanes); }

  LANES static void Load(const DOUBLEDOUBLE* Row, VALUES& Hi, VALUES& Lo) {
    const VALUES First = _mm256_loadu_pd(&Row[0].Hi), Second = _mm256_loadu_pd(&Row[2].Hi);
    Hi = _mm256_unpacklo_pd(First, Second);
    Lo = _mm256_unpackhi_pd(First, Second);
  }
  LANES static void Store(DOUBLEDOUBLE* Row, VALUES Hi, VALUES Lo) {
    _mm256_storeu_pd(&Row[0].Hi, _mm256_unpacklo_pd(Hi, Lo));
    _mm256_storeu_pd(&Row[2].Hi, _mm256_unpackhi_pd(Hi, Lo));
  }

  // P[From][To] for the register's states From, whose rows of P begin at P and follow each other
  // Stride apart; and the next W columns from To = 0 on.
  LANES static VALUES Column(const double* P, int Stride, int To) {
    return _mm256_set_pd(P[3 * Stride + To], P[Stride + To], P[2 * Stride + To], P[To]);
  }
  LANES static void Columns(const double* P, int Stride, VALUES (&Column)[W]) {
    const VALUES Row0 = _mm256_loadu_pd(P), Row2 = _mm256_loadu_pd(P + 2 * Stride);
    const VALUES Row1 = _mm256_loadu_pd(P + Stride), Row3 = _mm256_loadu_pd(P + 3 * Stride);
    const VALUES Even02 = _mm256_unpacklo_pd(Row0, Row2), Odd02 = _mm256_unpackhi_pd(Row0, Row2);
    const VALUES Even13 = _mm256_unpacklo_pd(Row1, Row3), Odd13 = _mm256_unpackhi_pd(Row1, Row3);
    Column[0] = _mm256_permute2f128_pd(Even02, Even13, 0x20);
    Column[1] = _mm256_permute2f128_pd(Odd02, Odd13, 0x20);
    Column[2] = _mm256_permute2f128_pd(Even02, Even13, 0x31);
    Column[3] = _mm256_permute2f128_pd(Odd02, Odd13, 0x31);
  }
};

// Two states in one 128-bit register, in order.
struct TWO {
  using VALUES = __m128d;
  static constexpr int W = 2;

  LANES static VALUES All(double X) { return _mm_set1_pd(X); }
  LANES static VALUES MulSub(VALUES X, VALUES Y, VALUES Z) { return _mm_fmsub_pd(X, Y, Z); }

  LANES static int Mask(VALUES Lanes) { return _mm_movemask_pd(Lanes); }

  LANES static void Load(const DOUBLEDOUBLE* Row, VALUES& Hi, VALUES& Lo) {
    const VALUES First = _mm_loadu_pd(&Row[0].Hi), Second = _mm_loadu_pd(&Row[1].Hi);
    Hi = _mm_unpacklo_pd(First, Second);
    Lo = _mm_unpackhi_pd(First, Second);
  }
  LANES static void Store(DOUBLEDOUBLE* Row, VALUES Hi, VALUES Lo) {
    _mm_storeu_pd(&Row[0].Hi, _mm_unpacklo_pd(Hi, Lo));
    _mm_storeu_pd(&Row[1].Hi, _mm_unpackhi_pd(Hi, Lo));
  }

  LANES static VALUES Column(const double* P, int Stride, int To) {
    return _mm_set_pd(P[Stride + To], P[To]);
  }
  LANES static void Columns(const double* P, int Stride, VALUES (&Column)[W]) {
    const VALUES Row0 = _mm_loadu_pd(P), Row1 = _mm_loadu_pd(P + Stride);
    Column[0] = _mm_unpacklo_pd(Row0, Row1);
    Column[1] = _mm_unpackhi_pd(Row0, Row1);
  }
};

// The operations of foundation/doubledouble.h, lane by lane, in the same order.
template <class L>
struct DDLANES {
  typename L::VALUES Hi, Lo;
};

template <class L>
LANES DDLANES<L> QuickSum(typename L::VALUES Hi, typename L::VALUES Lo) {
  const auto Sum = Hi + Lo;
  return {Sum, Lo - (Sum - Hi)};
}

template <class L>
LANES DDLANES<L> TimesDouble(DDLANES<L> X, typename L::VALUES Y) {
  const auto Hi = X.Hi * Y;
  return QuickSum<L>(Hi, L::MulSub(X.Hi, Y, Hi) + X.Lo * Y);
}

template <class L>
LANES DDLANES<L> TimesDoubleDouble(DDLANES<L> X, DDLANES<L> Y) {
  const auto Hi = X.Hi * Y.Hi;
  return QuickSum<L>(Hi, L::MulSub(X.Hi, Y.Hi, Hi) + (X.Hi * Y.Lo + X.Lo * Y.Hi));
}

template <class L>
LANES DDLANES<L> PlusSameSign(DDLANES<L> X, DDLANES<L> Y) {
  const auto Sum = X.Hi + Y.Hi;
  const auto Rest = Sum - X.Hi;
  const auto Error = (X.Hi - (Sum - Rest)) + (Y.Hi - Rest);
  return QuickSum<L>(Sum, Error + X.Lo + Y.Lo);
}

// The lanes where a product of factors that aren't 0 fell below the range where double-double
// holds its bits.
template <class L>
LANES int Lost(typename L::VALUES Product, typename L::VALUES X, typename L::VALUES Y) {
  using VALUES = typename L::VALUES;
  const VALUES Zero = {};
  return L::Mask(VALUES((Product < L::All(LeastFullDoubleDouble)) & (X != Zero) & (Y != Zero)));
}

// SITEPASS::BranchLh, for N = R W states in R registers.
template <class L, int R>
LANES void BranchLh(const SITEPASS<DOUBLEDOUBLE>& Pass, BRANCH Child, int& Losses,
                    DDLANES<L> (&Sum)[R]) {
  using VALUES = typename L::VALUES;
  constexpr int W = L::W, N = R * W;
  const double* P = Pass.PMatrix[Child.ID].data();
  if (Child.Tip()) {
    if (const int Only = Pass.Site.OnlyState[Child.Taxon]; Only != Unset) {
      for (int Reg = 0; Reg < R; Reg++) Sum[Reg] = {L::Column(P + Reg * W * N, N, Only), VALUES{}};
      return;
    }
    const std::vector<int>& States = Pass.Site.TipStates[Child.Taxon];
    for (int Reg = 0; Reg < R; Reg++) Sum[Reg] = {VALUES{}, VALUES{}};
    for (const int To : States)
      for (int Reg = 0; Reg < R; Reg++) {
        const DDLANES<L> Term = {L::Column(P + Reg * W * N, N, To), VALUES{}};
        Sum[Reg] = To == States.front() ? Term : PlusSameSign<L>(Sum[Reg], Term);
      }
    return;
  }

  const DOUBLEDOUBLE* Below = Pass.Row(Child.ID).data();
  for (int Block = 0; Block < N; Block += W) {
    VALUES Column[R][W];
    for (int Reg = 0; Reg < R; Reg++) L::Columns(P + Reg * W * N + Block, N, Column[Reg]);
    for (int In = 0; In < W; In++) {
      const int To = Block + In;
      const DDLANES<L> Value = {L::All(Below[To].Hi), L::All(Below[To].Lo)};
      for (int Reg = 0; Reg < R; Reg++) {
        const DDLANES<L> Term = TimesDouble<L>(Value, Column[Reg][In]);
        Losses |= Lost<L>(Term.Hi, Value.Hi, Column[Reg][In]);
        Sum[Reg] = To == 0 ? Term : PlusSameSign<L>(Sum[Reg], Term);
      }
    }
  }
}

// The children of node ID: ChildAt(K) gives the BRANCH of each of the Count of them.
template <class L, int R>
[[gnu::target("avx2,fma")]] int Children(const SITEPASS<DOUBLEDOUBLE>& Pass, int ID, int Count,
                                         const auto& ChildAt) {
  constexpr int W = L::W;
  DOUBLEDOUBLE* Row = Pass.Row(ID).data();
  int Losses = 0;
  const BRANCH First = ChildAt(0);
  DDLANES<L> Lh[R], Factor[R];
  BranchLh<L, R>(Pass, First, Losses, Lh);
  for (int Reg = 0; Reg < R; Reg++) L::Store(Row + Reg * W, Lh[Reg].Hi, Lh[Reg].Lo);
  int Powers = Pass.Scale(First);
  for (int K = 1; K < Count; K++) {
    const BRANCH Child = ChildAt(K);
    BranchLh<L, R>(Pass, Child, Losses, Factor);
    for (int Reg = 0; Reg < R; Reg++) {
      const DDLANES<L> Product = TimesDoubleDouble<L>(Lh[Reg], Factor[Reg]);
      Losses |= Lost<L>(Product.Hi, Lh[Reg].Hi, Factor[Reg].Hi);
      L::Store(Row + Reg * W, Product.Hi, Product.Lo);
    }
    Powers += Pass.Scale(Child);
    Pass.KeepInRange(Pass.Row(ID), Powers, {});
    for (int Reg = 0; Reg < R; Reg++) L::Load(Row + Reg * W, Lh[Reg].Hi, Lh[Reg].Lo);
  }
  if (Losses != 0) Pass.Lost->store(true, std::memory_order_relaxed);
  return Powers;
}

int ChildrenInLanes(const SITEPASS<DOUBLEDOUBLE>& Pass, int ID, int Count, const auto& ChildAt) {
  switch (Pass.Site.NoOfStates) {
    case 2:
      return Children<TWO, 1>(Pass, ID, Count, ChildAt);
    case 4:
      return Children<FOUR, 1>(Pass, ID, Count, ChildAt);
    default:
      return Children<FOUR, 2>(Pass, ID, Count, ChildAt);
  }
}

}  // namespace

bool HasLanes() {
  static const bool Has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return Has;
}

int ChildrenInLanes(const SITEPASS<DOUBLEDOUBLE>& Pass, const NODE& Node) {
  const auto ChildAt = [&](int K) { return Pass.Branch(*Node.NodeList[K]); };
  return ChildrenInLanes(Pass, Node.ID, Node.NoNodes(), ChildAt);
}

int ChildrenInLanes(const SITEPASS<DOUBLEDOUBLE>& Pass, const STEP& Step) {
  const auto ChildAt = [&](int K) { return Step.Children[K]; };
  return ChildrenInLanes(Pass, Step.ID, std::ssize(Step.Children), ChildAt);
}

#else

bool HasLanes() { return false; }

int ChildrenInLanes(const SITEPASS<DOUBLEDOUBLE>& Pass, const NODE& Node) {
  return Pass.Children(Node, {});
}

// Never called: without the lanes, SITEPASS::InLanes is false.
int ChildrenInLanes(const SITEPASS<DOUBLEDOUBLE>&, const STEP&) { __builtin_unreachable(); }

#endif

}  // namespace cladovex
