#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#ifdef __GLIBC__
#include <gnu/libc-version.h>
#endif

#include "foundation/doubledouble.h"
#include "foundation/eigen.h"
#include "foundation/format.h"
#include "foundation/gamma.h"
#include "foundation/genlib.h"
#include "foundation/quad.h"
#include "likelihood/discrete/QuadDouble.h"
#include "likelihood/discrete/fourexp.h"
#include "likelihood/discrete/fourstates.h"
#include "likelihood/discrete/pmatrix.h"
#include "likelihood/discrete/pruning.h"
#include "likelihood/discrete/ratematrix.h"
#include "support/analysis.h"
#include "support/fixtures.h"
#include "support/matrices.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

using testing::HasSubstr;

// The internal nodes have the identifiers 0, 1 (a polytomy of A, B, C) and 5 (D, E).
constexpr const char* Tree = "((1:0.3,2:0.2,3:0.6):0.4,(4:0.5,5:0.1):0.25)";
const SAMPLE ThreeStates = {{Tree}, "A 0\nB 2\nC 01\nD -\nE 1\n"};
const SAMPLE Pair = {{Tree}, "A 0 0\nB 1 0\nC 1 -\nD 0 1\nE 1 1\n"};
const WORDS ThreeStateTips = {"0", "2", "01", "012", "1"};
const WORDS PairTips = {"0", "2", "23", "1", "3"};

// All of these have real eigenvalues.
const std::map<std::string, double> RATE = {
    {"alpha1", 1.74}, {"beta1", 0.28}, {"alpha2", 2.31}, {"beta2", 1.71}, {"q12", 1.12},
    {"q13", 2.41},    {"q21", 0.36},   {"q24", 1.47},    {"q31", 0.58},   {"q34", 1.33},
    {"q42", 0.77},    {"q43", 0.93},   {"qDI", 2.3},     {"qID", 0.99},   {"q01", 0.9},
    {"q02", 0.4},     {"q10", 1.3},    {"q20", 0.5}};

// Off-diagonal rates only: Transitions fills in the diagonal.
MATRIX MultiState() { return MatrixOf({{0, 0.9, 0.4}, {1.3, 0, 1.12}, {0.5, 0.36, 0}}); }
MATRIX Independent() {
  return MatrixOf({{0, 2.31, 1.74, 0}, {1.71, 0, 0, 1.74}, {0.28, 0, 0, 2.31}, {0, 0.28, 1.71, 0}});
}
MATRIX Dependent() {
  return MatrixOf({{0, 1.12, 2.41, 0}, {0.36, 0, 0, 1.47}, {0.58, 0, 0, 1.33}, {0, 0.77, 0.93, 0}});
}

MATRIX Hidden(const MATRIX& First, const MATRIX& Second, double ToSecond, double ToFirst) {
  const int N = First.NoOfRows;
  MATRIX Q(2 * N, 2 * N);
  for (int I = 0; I < N; I++) {
    std::ranges::copy(First[I], Q[I].begin());
    std::ranges::copy(Second[I], Q[N + I].begin() + N);
    Q[I][N + I] = ToSecond;
    Q[N + I][I] = ToFirst;
  }
  return Q;
}

MATRIX Transitions(MATRIX Q, double T) {
  SetADiag(Q);
  return Exponential(Q, T);
}

// The likelihood as a sum over every assignment of states to the three internal nodes.
struct BRUTEFORCE {
  MATRIX Q;
  WORDS Tips;                    // the observed states that A to E allow
  std::vector<double> Pis = {};  // 1 for every state unless given
  std::string Fossil = "0123";   // the observed states allowed at the polytomy
  double Kappa = 1, Multiplier = 1;
  std::function<MATRIX(int ID)> BranchQ = nullptr;

  double Probability(const TREE& Tree, int Observed) const {
    const int N = Q.NoOfRows;
    const auto Allows = [&](const std::string& Set, int State) {
      return Set.find(static_cast<char>('0' + State % Observed)) != std::string::npos;
    };
    std::map<int, MATRIX> P;
    for (const NODE* Node : Tree.Branches())
      P[Node->ID] = Transitions(BranchQ ? BranchQ(Node->ID) : Q,
                                Multiplier * std::pow(Node->UserLength, Kappa));

    double Total = 0;
    for (int Code = 0; Code < N * N * N; Code++) {
      std::map<int, int> State = {{0, Code % N}, {1, Code / N % N}, {5, Code / N / N}};
      double Product = (Pis.empty() ? 1 : Pis[State[0]]) * Allows(Fossil, State[1]);
      for (const NODE* Node : Tree.Branches()) {
        double Sum = 0;
        for (int To = 0; To < N; To++)
          if (Node->Tip() ? Allows(Tips[Node->Taxa->Index], To) : To == State[Node->ID])
            Sum += P[Node->ID][State[Node->Ans->ID]][To];
        Product *= Sum;
      }
      Total += Product;
    }
    return Total;
  }

  double Lh(const PREPARED& Run) const {
    return std::log(Probability(Run.Trees.Tree[0], static_cast<int>(Run.Trees.SymbolList.size())));
  }
};

// Gives the free rates their values from RATE.
double LhAtKnownRates(PREPARED& Run) {
  for (int Rate = 0; Rate < Run.Opt.NoOfRates(); Rate++)
    Run.Rates.Rates[Rate] = RATE.at(Run.Opt.RateName[Rate]);
  return Run.Lh();
}

MATRIX TimesPis(MATRIX Q, const std::vector<double>& Pis) {
  for (int From = 0; From < Q.NoOfRows; From++)
    for (int To = 0; To < Q.NoOfCols; To++) Q[From][To] *= Pis[To];
  return Q;
}

TEST(DiscreteLh, EveryModelMatchesTheSumOverInternalStates) {
  const std::vector<double> Seen = {11.0 / 30, 11.0 / 30, 8.0 / 30};
  const std::vector<double> Halved = {Seen[0] / 2, Seen[1] / 2, Seen[2] / 2,
                                      Seen[0] / 2, Seen[1] / 2, Seen[2] / 2};
  const MATRIX Covarion = Hidden(Independent(), Dependent(), 0.99, 2.3);
  const MATRIX Switch = Hidden(MATRIX(4, 4), Dependent(), 1, 1);
  struct CASE {
    MODEL Model;
    const char* Commands;
    BRUTEFORCE Known;
  };
  for (const auto& [Model, Commands, Known] : std::vector<CASE>{
           {MODEL_MULTISTATE, "", {MultiState(), ThreeStateTips}},
           {MODEL_MULTISTATE, "pis emp", {TimesPis(MultiState(), Seen), ThreeStateTips, Seen}},
           {MODEL_MULTISTATE, "fossil F 2 A C", {MultiState(), ThreeStateTips, {}, "2"}},
           {MODEL_MULTISTATE,
            "covarion; pis emp; fossil F 1 A B",
            {Hidden(MATRIX(3, 3), TimesPis(MultiState(), Halved), 1, 1), ThreeStateTips, Halved,
             "1"}},
           {MODEL_DISC_INDEP, "pis uni", {Independent(), PairTips, {0.25, 0.25, 0.25, 0.25}}},
           {MODEL_DISC_INDEP, "covarion", {Hidden(MATRIX(4, 4), Independent(), 1, 1), PairTips}},
           {MODEL_DISC_DEP, "kappa 0.5", {Dependent(), PairTips, {}, "0123", 0.5}},
           {MODEL_DISC_DEP, "covarion; fossil F 21 A B", {Switch, PairTips, {}, "013"}},
           {MODEL_DISC_COVARION, "fossil F 11 B C", {Covarion, PairTips, {}, "02"}},
       }) {
    PREPARED Run(Model, ANALYSIS_ML, Model == MODEL_MULTISTATE ? ThreeStates : Pair, Commands);
    EXPECT_NEAR(LhAtKnownRates(Run), Known.Lh(Run), 1e-10) << Commands;
  }
}

// Branches of one length share their matrices only under one model, and only while the lengths
// stay equal.
TEST(DiscreteLh, EachBranchOfTheHeterogeneousModelFollowsItsOwnMatrix) {
  const SAMPLE Equal = {{"((1:0.3,2:0.3,3:0.3):0.3,(4:0.3,5:0.3):0.3)"}, Pair.Data};
  for (const SAMPLE& Sample : {Pair, Equal}) {
    PREPARED Run(MODEL_DISC_HETERO, ANALYSIS_ML, Sample);
    Run.Rates.Hetero.Map = {0, 1, 0, 0, 1, 0, 1, 1};
    const BRUTEFORCE Known = {.Q = Dependent(), .Tips = PairTips, .BranchQ = [&](int ID) {
                                return Run.Rates.Hetero.Map[ID] == 0 ? Independent() : Dependent();
                              }};
    EXPECT_NEAR(LhAtKnownRates(Run), Known.Lh(Run), 1e-10) << Sample.TreeStrings[0];
    NODE& Last = *Run.Trees.Tree[0].NodeList.back();
    Last.Length() = Last.UserLength = 0.45;
    EXPECT_NEAR(LhAtKnownRates(Run), Known.Lh(Run), 1e-10) << Sample.TreeStrings[0];
  }
}

// Node 1 serves the other branches of its length until it moves; then 7 joins it, and it returns.
TEST(DiscreteLh, BranchesShareMatricesOnlyWhileTheirLengthsAreEqual) {
  PREPARED Run(MODEL_DISC_DEP, ANALYSIS_ML,
               {{"((1:0.3,2:0.3,3:0.3):0.3,(4:0.3,5:0.3):0.3)"}, Pair.Data});
  const BRUTEFORCE Known = {Dependent(), PairTips};
  std::vector<NODE*>& Nodes = Run.Trees.Tree[0].NodeList;
  for (const auto& [ID, Length] : {std::pair(2, 0.3), {1, 0.45}, {7, 0.45}, {1, 0.3}}) {
    Nodes[ID]->Length() = Nodes[ID]->UserLength = Length;
    for (int Again = 0; Again < 2; Again++)
      EXPECT_NEAR(LhAtKnownRates(Run), Known.Lh(Run), 1e-10) << ID << " " << Again;
  }
}

// Each branch is matched with the first of exactly its length, past however many others of the
// same slot in the matching's table: lengths drawn from a few hundred, with 0, -0 and missing ones.
TEST(DiscreteLh, MatchesEachBranchWithTheFirstOfExactlyItsLength) {
  TREES Trees = LoadFixture(3000, {CombTree(3000, 0.1)});
  TREE& Tree = Trees.Tree[0];
  std::mt19937 Random(5);
  const std::vector<double> Odd = {0.0, -0.0, NoLength};
  for (NODE* Node : Tree.Branches()) {
    const int Draw = std::uniform_int_distribution(0, 400)(Random);
    Node->Length() = Draw < 3 ? Odd[Draw] : Draw / 64.0;
  }
  HASHINDEX Table;
  MatchEqualLengths(Tree, Table);
  std::map<std::uint64_t, int> First;
  std::vector<int> Copies;
  for (int ID = 1; ID < Tree.NoNodes(); ID++) {
    const int Expected =
        First.try_emplace(LengthBits(Tree.NodeList[ID]->Length()), ID).first->second;
    ASSERT_EQ(Tree.SameLengthAs[ID], Expected) << ID;
    if (Expected != ID) Copies.push_back(ID);
  }
  EXPECT_EQ(Tree.Copies, Copies);
  EXPECT_EQ(First.size(), 401U);

  // The first branches of the lengths hold the first rows, the root's among them, and every
  // branch reads the row of its first; the others' own rows follow, one each.
  const int Firsts = static_cast<int>(First.size()) + 1;
  std::vector<int> Rows(Tree.OwnRow), Each(Tree.NoNodes());
  std::ranges::sort(Rows);
  std::iota(Each.begin(), Each.end(), 0);
  EXPECT_EQ(Rows, Each);
  for (int ID = 0; ID < Tree.NoNodes(); ID++) {
    const bool IsFirst = Tree.SameLengthAs[ID] == ID;
    EXPECT_EQ(Tree.OwnRow[ID] < Firsts, IsFirst) << ID;
    EXPECT_EQ(Tree.MatrixOf[ID], Tree.OwnRow[Tree.SameLengthAs[ID]]) << ID;
  }
}

TEST(DiscreteLh, GammaAveragesTheCategoriesAtTheRootAndAtReportedNodes) {
  PREPARED Run(MODEL_DISC_DEP, ANALYSIS_MCMC, Pair, "gamma 4; kappa; addmrca N D E");
  Run.Rates.Kappa = 1.4;
  for (const double Shape : {0.5, 2.0}) {
    std::vector<double> Freqs(4), Multipliers(4);
    DiscreteGamma(Freqs, Multipliers, Shape, Shape);
    double Mean = 0;
    std::vector<double> Node(4);
    for (const double Multiplier : Multipliers) {
      const BRUTEFORCE Known = {Dependent(), PairTips, {}, "0123", 1.4, Multiplier};
      Mean += Known.Probability(Run.Trees.Tree[0], 4) / 4;
      const MATRIX D = Transitions(Dependent(), Multiplier * std::pow(0.5, 1.4));
      const MATRIX E = Transitions(Dependent(), Multiplier * std::pow(0.1, 1.4));
      for (int State = 0; State < 4; State++) Node[State] += D[State][1] * E[State][3];
    }
    Run.Rates.Gamma = Shape;
    EXPECT_NEAR(LhAtKnownRates(Run), std::log(Mean), 1e-10);
    const std::vector<double> Shares = SetQuadDoubleNodeRec(Run.Trees, 1, 0);
    EXPECT_NEAR(Shares[3] / Shares[0], Node[3] / Node[0], 1e-8);
  }
}

TEST(DiscreteLh, OneSharedRateIsTheSameByEveryRoute) {
  const auto Lh = [](MODEL Model, const SAMPLE& Sample, const char* Commands) {
    return PREPARED(Model, ANALYSIS_ML, Sample, Commands).Lh();
  };
  const double Equal = Lh(MODEL_MULTISTATE, ThreeStates, "restrictall 0.8");
  EXPECT_NEAR(Lh(MODEL_MULTISTATE, ThreeStates, "preset m1p; restrict q01 0.8"), Equal, 1e-12);
  EXPECT_EQ(Lh(MODEL_MULTISTATE, ThreeStates, "rmodel 0.8"), Equal);
  EXPECT_EQ(Lh(MODEL_DISC_DEP, Pair, "rmodel 0.8"), Lh(MODEL_DISC_DEP, Pair, "restrictall 0.8"));
}

TEST(DiscreteLh, StatesPerSiteEqualTheSitesRunOneByOne) {
  const std::string Rest = "; restrictall 0.7; gamma 2 0.8; fossil F c A B";
  double Sum = 0;
  for (const char* Site : {"A c\nB t\nC -\nD t\nE c\n", "A a\nB c\nC g\nD ag\nE c\n"})
    Sum +=
        PREPARED(MODEL_MULTISTATE, ANALYSIS_ML, {{Tree}, Site}, "preset m1p; pis uni" + Rest).Lh();

  // The third site is constant, and so certain.
  const SAMPLE All = {{Tree}, "A c a c\nB t c c\nC - g c\nD t ag -\nE c c c\n"};
  EXPECT_NEAR(PREPARED(MODEL_MULTISTATE, ANALYSIS_ML, All, "fitnospersite" + Rest).Lh(), Sum,
              1e-12);
  EXPECT_THAT(ErrorOf([&] {
                PREPARED(MODEL_MULTISTATE, ANALYSIS_ML, All, "fitnospersite; fossil F t A B");
              }),
              HasSubstr("site 2 has no state t"));
}

TEST(DiscreteLh, EstimatedValuesActAsDataAndAreUnknownToASearch) {
  const SAMPLE Open = {{Tree}, "A ? ?\nB 1 0\nC 1 -\nD 0 ?\nE 1 1\n"};
  PREPARED Chain(MODEL_DISC_DEP, ANALYSIS_MCMC, Open);
  Chain.Rates.EstDescData = {1, 0, 1};
  EXPECT_NEAR(LhAtKnownRates(Chain),
              BRUTEFORCE({Dependent(), {"2", "2", "23", "1", "3"}}).Lh(Chain), 1e-10);
  PREPARED Search(MODEL_DISC_DEP, ANALYSIS_ML, Open);
  EXPECT_NEAR(LhAtKnownRates(Search),
              BRUTEFORCE({Dependent(), {"0123", "2", "23", "01", "3"}}).Lh(Search), 1e-10);

  // With states per site, an estimate counts among its own site's symbols.
  const auto Lh = [](const char* Token, std::vector<int> Estimates) {
    const SAMPLE Sites = {{Tree}, Format("A a %s\nB c g\nC a t\nD c t\nE a g\n", Token)};
    PREPARED Run(MODEL_MULTISTATE, ANALYSIS_MCMC, Sites, "fitnospersite");
    Run.Rates.EstDescData = std::move(Estimates);
    return Run.Lh();
  };
  EXPECT_EQ(Lh("?", {1}), Lh("t", {}));
}

// With every root state weighed by 1 a site's likelihood is a sum of probabilities, and can pass 1:
// here A alone is known, and both roots are likely to lead to its state.
TEST(DiscreteLh, CanExceedOneWhenTheRootStatesWeighOneEach) {
  PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML, {{Tree}, "A 0\nB 01\nC 01\nD 01\nE 01\n"});
  const double Known =
      BRUTEFORCE({MatrixOf({{0, 0.9}, {1.3, 0}}), {"0", "01", "01", "01", "01"}}).Lh(Run);
  ASSERT_GT(Known, 0.1);
  EXPECT_NEAR(LhAtKnownRates(Run), Known, 1e-10);
}

TEST(DiscreteLh, ANegativeRateOrLengthIsImpossible) {
  EXPECT_EQ(PREPARED(MODEL_MULTISTATE, ANALYSIS_ML, ThreeStates, "rmodel -0.1").Lh(), Impossible);
  PREPARED Run(MODEL_DISC_HETERO, ANALYSIS_ML, Pair);
  // The matrices of a first evaluation stay in place, so only the refusal of the branch's own can
  // make the second impossible.
  EXPECT_NE(LhAtKnownRates(Run), Impossible);
  Run.Trees.Tree[0].NodeList.back()->Length() = -0.1;
  EXPECT_EQ(LhAtKnownRates(Run), Impossible);

  INVINFO Info(3, 1);
  Info.A = MatrixOf({{0, 0.5, -0.1}, {1, 0, 1}, {1, 1, 0}});
  SetADiag(Info.A);
  EXPECT_FALSE(PreCalc(Info));
}

// Changes that run round a cycle give complex eigenvalues, and a likelihood like any other.
TEST(DiscreteLh, ComplexEigenvaluesHaveALikelihood) {
  const MATRIX Cycle = MatrixOf({{0, 2.0, 0.05}, {0.1, 0, 1.5}, {1.0, 0.2, 0}});
  INVINFO Info(3, 1);
  Info.A = Cycle;
  SetADiag(Info.A);
  std::vector<double> Wr(3), Wi(3);
  MATRIX Scratch = Info.A, V(3, 3);
  std::vector<int> IWork(3);
  std::vector<double> Work(3);
  ASSERT_EQ(EigenRealGeneral(Scratch, Wr, Wi, V, IWork, Work), EIGEN_STATUS::Complex);

  PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML, ThreeStates,
               "restrict q01 2; restrict q02 0.05; restrict q10 0.1; restrict q12 1.5; "
               "restrict q20 1; restrict q21 0.2");
  const BRUTEFORCE Known = {Cycle, ThreeStateTips};
  EXPECT_NEAR(Run.Lh(), Known.Lh(Run), 1e-10);
}

// Reversible jump makes such matrices all the time, and many lack a full set of eigenvectors.
TEST(TransitionMatrix, IsRightForEveryPatternOfEqualAndZeroRates) {
  int Defective = 0;
  for (int Pattern = 0; Pattern < 6561; Pattern++) {
    std::vector<double> Rates;
    for (int Rest = Pattern; Rates.size() < 8; Rest /= 3)
      Rates.push_back(std::array{1e-21, 0.7, 2.3}[Rest % 3]);
    INVINFO Info(4, 1);
    CreateDEPAMatrix(Info.A, Rates);
    SetADiag(Info.A);
    std::vector<double> P(16);
    if (!PreCalc(Info)) continue;
    Defective += Info.Defective;
    for (const double Length : {1e-9, 1.5}) {
      ASSERT_TRUE(SetStdPMatrix(Info, Length, P)) << "pattern " << Pattern;
      ASSERT_LT(LargestDifference(P, Transitions(Info.A, Length).Data), 1e-8)
          << "pattern " << Pattern;
    }
  }
  EXPECT_GT(Defective, 100);
}

// A polytomy with branches of 1, of Zeros tips in state 0 and then Ones in 1 at each site.
SAMPLE SortedStar(int Zeros, int Ones, int Sites) {
  std::string Tree = "(", Data;
  for (int No = 1; No <= Zeros + Ones; No++) {
    Tree += Format("%d:1%c", No, No < Zeros + Ones ? ',' : ')');
    Data += TaxonName(No);
    for (int Site = 0; Site < Sites; Site++) Data += No > Zeros ? " 1" : " 0";
    Data += '\n';
  }
  return {{Tree}, Data};
}

// Under two symmetric rates R each gamma category c gives P00^Zeros P01^Ones + P01^Zeros P00^Ones.
// Under a rate of 1, 50 tips stay in the range of double-double, and 1,000 need its rows scaled.
// With 30,000 the two values of a row part so far that the site is pruned in 128 bits, scaled as
// well, and the categories lie thousands of binary orders apart: the faster ones above when half
// the tips are in each state, below when nearly all are in one. Under a rate of 1e-16 the values
// part within a few tips, and from 640 tips on the product of the one falls below the 128-bit range
// long before the other's comes down to meet it.
TEST(DiscreteLh, GivesTheClosedFormFromFewTipsToRowsThatWouldUnderflow) {
  struct CASE {
    int Zeros, Ones;
    double Rate;
  };
  for (const auto& [Zeros, Ones, Rate] :
       {CASE{25, 25, 1.0}, CASE{500, 500, 1.0}, CASE{15000, 15000, 1.0}, CASE{29999, 1, 1.0},
        CASE{25, 25, 1e-16}, CASE{320, 320, 1e-16}, CASE{15000, 15000, 1e-16}}) {
    const SAMPLE Star = SortedStar(Zeros, Ones, 1);
    for (const int Cats : {1, 4}) {
      const std::string Rates = Format("restrictall %g", Rate);
      PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML, Star,
                   Cats == 1 ? Rates : Rates + "; gamma 4 0.5");
      std::vector<double> Freqs(Cats), Multipliers(Cats, 1.0);
      if (Cats > 1) DiscreteGamma(Freqs, Multipliers, 0.5, 0.5);
      std::vector<double> LnCat;
      for (const double Multiplier : Multipliers) {
        const double LnStay = std::log1p(std::expm1(-2 * Rate * Multiplier) / 2);
        const double LnChange = std::log(-std::expm1(-2 * Rate * Multiplier) / 2);
        const double Same = Zeros * LnStay + Ones * LnChange,
                     Other = Zeros * LnChange + Ones * LnStay;
        const double Larger = std::max(Same, Other);
        LnCat.push_back(Larger + std::log1p(std::exp(std::min(Same, Other) - Larger)));
      }
      const double Top = *std::ranges::max_element(LnCat);
      double Sum = 0;
      for (const double Ln : LnCat) Sum += std::exp(Ln - Top);
      EXPECT_NEAR(Run.Lh(), Top + std::log(Sum / Cats), 1e-12 * -Top)
          << Zeros << " and " << Ones << " tips, rate " << Rate << ", " << Cats << " categories";
    }
  }
}

// The covarion model keeps branches of length 0, where P is the identity. A polytomy of Tips in 00
// beside a sister in 11, both on such branches, leaves the root only the polytomy's 11 states,
// which lie further below its 00 states than the 128-bit range reaches: 2 (P[11][00] +
// P[11][00'])^Tips / 8 under equal rates, a tiny share of the row until the sister is reached.
TEST(DiscreteLh, KeepsAStateThatOnlyABranchOfLengthZeroAllows) {
  constexpr int Tips = 1000;
  std::string Tree = "((", Data;
  for (int No = 1; No <= Tips; No++) {
    Tree += Format("%d:0.01%s", No, No < Tips ? "," : "):0,");
    Data += TaxonName(No) + " 0 0\n";
  }
  Tree += Format("%d:0)", Tips + 1);
  Data += TaxonName(Tips + 1) + " 1 1\n";
  PREPARED Run(MODEL_DISC_COVARION, ANALYSIS_ML, {{Tree}, Data}, "restrictall 0.1; pis uni");

  const MATRIX Square = MatrixOf({{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}});
  MATRIX Rates = Hidden(Square, Square, 1, 1);
  for (double& Rate : Rates.Data) Rate *= 0.1;
  const MATRIX P = Transitions(Rates, 0.01);
  const double Reaches = P[3][0] + P[3][4];
  EXPECT_NEAR(P[7][0] + P[7][4], Reaches, 1e-15);
  EXPECT_NEAR(Run.Lh(), std::log(2.0 / 8) + Tips * std::log(Reaches), 1e-9 * Tips);
}

// A fossil can leave alone a state that lay too far below the rest of its row to share its scale.
// At the root of a star of one tip in state 0 and the rest in 1, under a slow rate, state 0 lies
// some 16,000 binary orders below state 1 until a fossil of 0 drops state 1: (1 - c) c^(Tips - 1)
// for the chance c of a change on a branch.
TEST(DiscreteLh, KeepsAStateThatOnlyAFossilAllows) {
  constexpr int Tips = 2500;
  constexpr double Rate = 0.01;
  PREPARED Run(
      MODEL_MULTISTATE, ANALYSIS_ML, SortedStar(1, Tips - 1, 1),
      Format("restrictall %g; fossil F 0 %s %s", Rate, TaxonName(1).c_str(), TaxonName(2).c_str()));
  const double Change = -std::expm1(-2 * Rate) / 2;
  EXPECT_NEAR(Run.Lh(), std::log1p(-Change) + (Tips - 1) * std::log(Change), 1e-9 * Tips);
}

// Double-double against 128-bit arithmetic, which holds every exact product of two doubles. The
// values span the range in which the pruning keeps double-double, and the low parts are drawn
// apart from the high ones, as sums leave them.
TEST(DoubleDouble, MultipliesAndAddsToAbout106Bits) {
  std::mt19937_64 Engine(5);
  std::uniform_real_distribution<double> Fraction(1, 2), Exponent(-890, 0);
  const auto Draw = [&] {
    const double Hi = Fraction(Engine) * std::exp2(std::floor(Exponent(Engine)));
    return DOUBLEDOUBLE{Hi, Hi * (Fraction(Engine) - 1.5) * 0x1p-53};
  };
  const auto NearlyEqual = [](DOUBLEDOUBLE Got, QUAD Exact) {
    const auto Error = static_cast<double>((ToQuad(Got) - Exact) / Exact);
    return std::abs(Error) <= 0x1p-104;
  };
  for (int Pair = 0; Pair < 100000; Pair++) {
    const DOUBLEDOUBLE X = Draw(), Y = Draw();
    const QUAD QX = ToQuad(X), QY = ToQuad(Y);
    ASSERT_TRUE(NearlyEqual(PlusSameSign(X, Y), QX + QY)) << Pair;
    const QUAD Product = QX * QY;
    if (Product < LeastFullDoubleDouble) continue;
    const double Rounded = X.Hi * Y.Hi;
    ASSERT_TRUE(QUAD(X.Hi) * QUAD(Y.Hi) - QUAD(Rounded) ==
                QUAD(doubledouble::ProductError(X.Hi, Y.Hi, Rounded)))
        << Pair;
    ASSERT_TRUE(NearlyEqual(TimesDoubleDouble(X, Y), Product)) << Pair;
    ASSERT_TRUE(NearlyEqual(TimesDouble(X, Y.Hi), QX * QUAD(Y.Hi))) << Pair;
  }
}

// The inline widening, product and sum must be the library's, bit for bit, or outputs would
// change. Random bits reach every exponent, so results also overflow and underflow. The products by
// 1 + 2^-52 of a value whose last 52 bits are 2^51, and the sums of values one binary order apart,
// are often halfway between two neighbours.
TEST(DiscreteLh, WidensMultipliesAndAddsExactlyAsTheLibrary) {
  using WORDS128 = std::array<std::uint64_t, 2>;
  const auto Bits = [](QUAD X) { return std::bit_cast<WORDS128>(X); };
  constexpr double Least = std::numeric_limits<double>::min();
  for (const double X :
       {1.0, -1.0, 0.1, 1 - 1e-16, 3e-300, Least, Least / 3, 0.0, -0.0,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()})
    EXPECT_EQ(Bits(Widen<QUAD>(X)), Bits(QUAD(X))) << X;

  std::mt19937_64 Engine(12);
  constexpr std::uint64_t DoubleFraction = (std::uint64_t{1} << DoubleFractionBits) - 1;
  constexpr std::uint64_t Sign = std::uint64_t{1} << 63;
  const auto WithExponent = [](QUADWORDS Words, std::uint64_t Exponent) {
    Words.High = (Words.High & ~(ExponentMask << FractionBitsInHigh)) | Exponent
                                                                            << FractionBitsInHigh;
    return Words;
  };
  const double Tie = 1 + std::numeric_limits<double>::epsilon();
  for (int Pair = 0; Pair < 200000; Pair++) {
    QUADWORDS Words = {Engine(), Engine()}, Other = {Engine(), Engine()};
    std::uint64_t YBits = Engine();
    const auto Near = static_cast<std::uint64_t>(ExponentBias + Pair % 64 - 32);
    if (Pair % 4 == 0) {  // exponents near the middle of both ranges, where results are normal
      Words = WithExponent(Words, Near);
      Other = WithExponent(Other, Near + Pair % 7);
      YBits = (YBits & DoubleFraction) | (DoubleExponentBias + Pair % 9 - 4U) << DoubleFractionBits;
    }
    if (Pair % 4 == 1) {
      Words.Low = (Words.Low & ~DoubleFraction) | std::uint64_t{1} << (DoubleFractionBits - 1);
      YBits = std::bit_cast<std::uint64_t>(Tie);
      Other = WithExponent(Other, (Words.High >> FractionBitsInHigh & ExponentMask) + Pair % 3);
    }
    const double Y = std::bit_cast<double>(YBits);
    const QUAD X = JoinQuad(Words), Z = JoinQuad(Other);
    if (X != X || Z != Z) continue;  // which NaN comes out is the library's own
    ASSERT_EQ(Bits(Times(X, Widen<QUAD>(Y))), Bits(X * QUAD(Y))) << Pair;
    ASSERT_EQ(Bits(Times(X, Z)), Bits(X * Z)) << Pair;
    ASSERT_EQ(Bits(PlusPositive(X, Z)), Bits(X + Z)) << Pair;
    const QUAD PositiveX = JoinQuad({Words.High & ~Sign, Words.Low});
    const QUAD PositiveZ = JoinQuad({Other.High & ~Sign, Other.Low});
    if (PositiveX != PositiveX || PositiveZ != PositiveZ) continue;
    ASSERT_EQ(Bits(PlusPositive(PositiveX, PositiveZ)), Bits(PositiveX + PositiveZ)) << Pair;
  }
}

// Whole sites per thread, and threads that share the nodes of one site: in double-double, on a
// tree whose rows leave its range and need scaling, and on a polytomy whose rows hold values so far
// apart that the sites are pruned in 128 bits.
TEST(DiscreteLh, RowsAreTheSameOnAnyNumberOfThreads) {
  const std::string Rates = "pis uni; restrictall 0.8";
  // Each with a bound on its log-likelihood that shows how far below the range of a double it is.
  for (const auto& [Sample, Below] : {std::pair{RandomSample(80, 1, "0123456789"), 0.0},
                                      std::pair{RandomSample(6000, 9, "0123456789"), -102600.0},
                                      std::pair{SortedStar(3000, 3000, 9), -43000.0}}) {
    const double Alone = PREPARED(MODEL_MULTISTATE, ANALYSIS_ML, Sample, "cores 1; " + Rates).Lh();
    EXPECT_LT(Alone, Below);
    for (const int Cores : {3, 16}) {
      PREPARED Run(MODEL_MULTISTATE, ANALYSIS_ML, Sample, Format("cores %d; ", Cores) + Rates);
      Run.Lh();  // a team's first evaluation runs alone
      EXPECT_EQ(Run.Lh(), Alone) << "below " << Below << ", " << Cores << " cores";
    }
  }
}

// exp(Q T) in 128-bit arithmetic: the Taylor series of Q T / 2^S, whose rows sum to at most 1/2 in
// magnitude, then S squarings. The series' terms add up to at most e times its value in every
// entry, so it keeps a hundred bits of each; the squarings add positive numbers only. The rounding
// of the row sums doubles with each squaring, so after each the rows are divided by their sums,
// which are exactly 1. Once a squaring changes no entry by more than the rounding, the chain has
// settled and the rest would change nothing.
std::vector<QUAD> QuadExponential(const MATRIX& Q, double T) {
  const int N = Q.NoOfRows;
  const auto Product = [N](const std::vector<QUAD>& A, const std::vector<QUAD>& B) {
    std::vector<QUAD> C(A.size(), 0);
    for (int I = 0; I < N; I++)
      for (int K = 0; K < N; K++)
        for (int J = 0; J < N; J++) C[I * N + J] += A[I * N + K] * B[K * N + J];
    return C;
  };
  double Largest = 0;
  for (int From = 0; From < N; From++) Largest = std::max(Largest, 2 * std::abs(Q[From][From]) * T);
  int Squarings = 0;
  QUAD Scale = T;
  for (; Largest > 0.5; Largest /= 2, Squarings++) Scale /= 2;

  std::vector<QUAD> A(N * N), Term(N * N, 0), Sum(N * N, 0);
  for (int Entry = 0; Entry < N * N; Entry++) A[Entry] = Q.Data[Entry] * Scale;
  // The rates off the diagonal define the chain. Its diagonal is summed again here, because the
  // rounding of a double's sum would make it lose a part in 1e17 of its chances per unit of time,
  // and a branch of 1e10 would show that.
  for (int From = 0; From < N; From++) {
    QUAD& Leaving = A[From * N + From] = 0;
    for (int To = 0; To < N; To++)
      if (To != From) Leaving -= A[From * N + To];
  }
  for (int State = 0; State < N; State++) Term[State * N + State] = Sum[State * N + State] = 1;
  constexpr int Terms = 60;  // 0.5^60 / 60! is far below the 128-bit precision
  for (int Power = 1; Power <= Terms; Power++) {
    Term = Product(Term, A);
    for (int Entry = 0; Entry < N * N; Entry++) Sum[Entry] += (Term[Entry] /= Power);
  }
  constexpr QUAD Settled = 1e-28;
  for (int Done = 0; Done < Squarings; Done++) {
    std::vector<QUAD> Next = Product(Sum, Sum);
    for (int From = 0; From < N; From++) {
      QUAD RowSum = 0;
      for (int To = 0; To < N; To++) RowSum += Next[From * N + To];
      for (int To = 0; To < N; To++) Next[From * N + To] /= RowSum;
    }
    bool Changed = false;
    for (int Entry = 0; Entry < N * N && !Changed; Entry++)
      Changed = Next[Entry] - Sum[Entry] > Settled * Next[Entry] ||
                Sum[Entry] - Next[Entry] > Settled * Next[Entry];
    Sum = std::move(Next);
    if (!Changed) break;
  }
  return Sum;
}

// Every entry, however small, to a small part of itself. Rates span the whole range that a model
// allows, and 0 where it allows no change, so many matrices have complex eigenvalues or nearly
// equal ones. Branches reach 1e300 expected changes, as kappa, gamma and trees in years make them.
TEST(TransitionMatrix, KeepsTheRelativePrecisionOfEveryEntry) {
  constexpr double MaxRelativeError = 1e-9;
  constexpr double Underflow = 1e-290;  // below this a double loses precision anyway
  constexpr auto Rates = std::to_array({0.0, 1e-16, 1e-9, 1e-4, 0.03, 0.5, 1.0, 2.7, 40.0, 1000.0});
  constexpr auto Lengths = std::to_array(
      {0.0, 1e-9, 1e-6, 1e-3, 0.1, 1.0, 10.0, 100.0, 1e4, 1e7, 1e10, 1e14, 1e20, 1e100, 1e297});
  std::mt19937 Engine(12);
  std::uniform_int_distribution<size_t> Pick(0, Rates.size() - 1);
  for (int N = 2; N <= 10; N++)
    for (int Matrix = 0; Matrix < 12; Matrix++) {
      INVINFO Info(N, 1);
      for (int From = 0; From < N; From++)
        for (int To = 0; To < N; To++)
          if (To != From) Info.A[From][To] = Rates[Pick(Engine)];
      SetADiag(Info.A);
      const MATRIX Q = Info.A;
      ASSERT_TRUE(PreCalc(Info));
      for (const double T : Lengths) {
        std::vector<double> P(N * N);
        ASSERT_TRUE(SetStdPMatrix(Info, T, P)) << "N " << N << " matrix " << Matrix << " T " << T;
        const std::vector<QUAD> Known = QuadExponential(Q, T);
        for (int Entry = 0; Entry < N * N; Entry++) {
          const double Exact = static_cast<double>(Known[Entry]);
          const double Error = std::abs(P[Entry] - Exact);
          if (Exact < Underflow) {
            EXPECT_LT(Error, Underflow);
          } else {
            EXPECT_LT(Error, MaxRelativeError * Exact)
                << "N " << N << " matrix " << Matrix << " T " << T << " entry " << Entry;
          }
        }
      }
    }
}

// A rate at its lower bound beside rates of 1 to 7 is below the rounding of the eigen system, so
// the eigen system alone loses its chances: for the independent model with alpha2 at 1e-16 it
// gives the chance of (0,1) at half its value after any length.
TEST(TransitionMatrix, KeepsTheChancesOfARateAtItsLowerBound) {
  INVINFO Info(4, 1);
  Info.A = MatrixOf(
      {{0, 1e-16, 1.3282, 0}, {2.874, 0, 0, 1.3282}, {7.2977, 0, 0, 1e-16}, {0, 7.2977, 2.874, 0}});
  SetADiag(Info.A);
  const MATRIX Q = Info.A;
  ASSERT_TRUE(PreCalc(Info));
  for (const double T : {0.3, 1.3, 30.0}) {
    std::vector<double> P(16);
    ASSERT_TRUE(SetStdPMatrix(Info, T, P));
    const std::vector<QUAD> Known = QuadExponential(Q, T);
    for (int Entry = 0; Entry < 16; Entry++) {
      const double Exact = static_cast<double>(Known[Entry]);
      EXPECT_LT(std::abs(P[Entry] - Exact), 1e-9 * Exact) << "T " << T << " entry " << Entry;
    }
  }
}

// The vector lanes of four states give every entry and error of the scalar loops, to the last bit:
// on rates that span the range a model allows, or are 0 or equal, so that many matrices have
// complex or nearly equal eigenvalues and take the squaring route, and on lengths from 0 to
// infinity, so that some rows drift and are divided by their sums.
TEST(TransitionMatrix, FourStatesInLanesAreTheScalarLoopsToTheBit) {
  if (!fourstates::HasLanes()) GTEST_SKIP() << "no vector lanes on this processor";
  const auto Bits = [](double X) { return std::bit_cast<std::uint64_t>(X); };
  constexpr auto Rates = std::to_array({0.0, 1e-16, 1e-9, 1e-4, 0.03, 0.5, 1.0, 2.7, 40.0, 1000.0});
  constexpr auto Lengths = std::to_array({0.0, 1e-12, 1e-6, 0.01, 0.3, 1.0, 7.0, 100.0, 1e4, 1e8,
                                          1e15, 1e300, std::numeric_limits<double>::infinity()});
  std::mt19937 Engine(33);
  std::uniform_int_distribution<size_t> Pick(0, Rates.size() - 1);
  std::uniform_real_distribution<double> Spread(0.5, 2);
  int Squared = 0;
  for (int Matrix = 0; Matrix < 400; Matrix++) {
    INVINFO Info(4, 1);
    for (int From = 0; From < 4; From++)
      for (int To = 0; To < 4; To++)
        if (To != From) Info.A[From][To] = Rates[Pick(Engine)] * (Matrix % 2 ? Spread(Engine) : 1);
    SetADiag(Info.A);
    ASSERT_TRUE(PreCalc(Info));
    for (size_t Events = 2; Events < Info.EventPowers.size(); Events++) {
      MATRIX Power(4, 4);
      MatrixMult(Info.EventPowers[Events - 1], Info.EventPowers[1], Power);
      for (int Entry = 0; Entry < 16; Entry++)
        ASSERT_EQ(Bits(Info.EventPowers[Events].Data[Entry]), Bits(Power.Data[Entry]))
            << "matrix " << Matrix << " power " << Events;
    }
    for (const double T : Lengths) {
      std::vector<double> Lanes(16, -1), Scalars(16, -1);
      const double LanesError = CreatFullPMatrix(Info, T, Lanes);
      const double ScalarsError = CreatFullPMatrixInScalars(Info, T, Scalars);
      ASSERT_EQ(Bits(LanesError), Bits(ScalarsError)) << "matrix " << Matrix << " T " << T;
      for (int Entry = 0; Entry < 16; Entry++)
        ASSERT_EQ(Bits(Lanes[Entry]), Bits(Scalars[Entry]))
            << "matrix " << Matrix << " T " << T << " entry " << Entry;
      Squared += Info.Defective || T > 100;
    }
  }
  EXPECT_GT(Squared, 400);
}

// Whether libm's exp is the one that the lanes reproduce: glibc's since 2.28, which takes its FMA
// build on a processor with AVX2 and FMA.
bool LibmHasTheExpOfTheLanes() {
#ifdef __GLIBC__
  int Major = 0, Minor = 0;
  return std::sscanf(gnu_get_libc_version(), "%d.%d", &Major, &Minor) == 2 &&
         (Major > 2 || (Major == 2 && Minor >= 28));
#else
  return false;
#endif
}

// Four exponentials in one register are std::exp's to the bit: at the ends of the table's path and
// past them, where results overflow, underflow or are subnormal, at 0, -0, NaN and the infinities,
// where X 128 / ln 2 falls within a few units of the last place of halfway between two integers,
// so that a rounding off by one takes the neighbouring entry of the table, and at random arguments
// of every magnitude and of random bits. The arguments are shuffled, so that lanes of every kind
// meet in one register.
TEST(FourExponentials, AreStdExpToTheBit) {
  if (!fourstates::CanExpInLanes()) GTEST_SKIP() << "no AVX2 and FMA on this processor";
  if (!LibmHasTheExpOfTheLanes()) GTEST_SKIP() << "libm's exp is not the one of the lanes";
  EXPECT_TRUE(fourstates::ExpTakesLanes());

  constexpr double Inf = std::numeric_limits<double>::infinity();
  constexpr double Least = 0x1p-54, Largest = 512;
  std::vector<double> X = {0.0,
                           -0.0,
                           std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(),
                           Inf,
                           -Inf,
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           -0x1p-1074,
                           1e-300,
                           -708.5,
                           -730.0,
                           -745.1,
                           -745.2,
                           709.78,
                           709.79,
                           1024,
                           -1024};
  for (const double End : {Least, Largest})
    for (const double Side : {1.0, -1.0})
      for (const double Next : {0.0, Inf})
        X.insert(X.end(), {Side * End, Side * std::nextafter(End, Next)});
  const double InvLn2N = 128 / std::log(2.0);
  for (int K = -94000; K <= 94000; K += 37) {
    double Near = (K + 0.5) / InvLn2N;
    for (int Step = 0; Step < 4; Step++) Near = std::nextafter(Near, -Inf);
    for (int Step = 0; Step < 9; Step++, Near = std::nextafter(Near, Inf)) X.push_back(Near);
  }
  std::mt19937_64 Engine(33);
  std::uniform_real_distribution<double> Usual(-50, 0), Far(-1e6, 0), Power(-60, 10);
  for (int Draw = 0; Draw < 1 << 20; Draw++) {
    X.push_back(Usual(Engine));
    X.push_back(Far(Engine));
    X.push_back((Draw % 2 ? 1 : -1) * std::exp2(Power(Engine)));
    X.push_back(std::bit_cast<double>(Engine()));
  }
  std::shuffle(X.begin(), X.end(), Engine);
  X.resize(X.size() / 4 * 4);

  int Wrong = 0;
  for (size_t First = 0; First < X.size(); First += 4) {
    double Y[4];
    fourstates::ExpInLanes(&X[First], 1, Y);
    for (int Lane = 0; Lane < 4; Lane++) {
      const double Exact = std::exp(X[First + Lane] * 1);
      if (std::bit_cast<std::uint64_t>(Y[Lane]) != std::bit_cast<std::uint64_t>(Exact) &&
          Wrong++ < 5)
        ADD_FAILURE() << std::hexfloat << "exp(" << X[First + Lane] << ") is " << Exact
                      << ", the lanes give " << Y[Lane];
    }
  }
  EXPECT_EQ(Wrong, 0);
}

}  // namespace
}  // namespace cladovex
