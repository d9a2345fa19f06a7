#include "likelihood/discrete/pruning.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <span>

#include "foundation/gamma.h"
#include "foundation/threaded.h"
#include "likelihood/discrete/QuadDouble.h"
#include "likelihood/discrete/partials.h"
#include "likelihood/discrete/pmatrix.h"
#include "likelihood/discrete/ratematrix.h"

namespace cladovex {
namespace {

auto ReportedRow(auto& Trees, int No, int Site) {
  const size_t Row = static_cast<size_t>(No) * Trees.NoOfSites + Site;
  return std::span(Trees.Pruning.Reported)
      .subspan(Row * Trees.NoOfStates, Trees.Pruning.Sites[Site].NoOfStates);
}

// Every line that the bytes touch, which a row or a matrix that does not begin on a line spreads
// over one more of: addresses at most a line apart, from the first byte to the last, meet each.
// The compiler takes a function of nothing but prefetches for one without effects, and drops its
// calls, unless it is inlined first: so these always are.
#define PREFETCHES [[gnu::always_inline]] inline

PREFETCHES void Prefetch(std::span<const std::byte> Bytes) {
  constexpr size_t Line = 64;
  for (size_t Byte = 0; Byte < Bytes.size(); Byte += Line) __builtin_prefetch(&Bytes[Byte]);
  if (!Bytes.empty()) __builtin_prefetch(&Bytes.back());
}
PREFETCHES void Prefetch(std::span<const double> Values) { Prefetch(std::as_bytes(Values)); }

QUAD AsQuad(QUAD X) { return X; }
QUAD AsQuad(DOUBLEDOUBLE X) { return ToQuad(X); }

// False for a shape that only a damaged model file can hold.
bool SetUpGamma(RATES& Rates) {
  if (!RANGE{RateRange.Min, FixedGammaRange.Max}.Holds(Rates.Gamma)) return false;
  if (Rates.Gamma != Rates.LastGamma) {
    std::array<double, MaxGammaCats> Freqs;
    DiscreteGamma(std::span(Freqs).first(Rates.GammaCats()), Rates.GammaMults, Rates.Gamma,
                  Rates.Gamma);
    Rates.LastGamma = Rates.Gamma;
  }
  return true;
}

// One evaluation, as every thread of the team runs it.
class EVALUATION {
 public:
  EVALUATION(const OPTIONS& Opt, TREES& Trees, const RATES& Rates)
      : Opt(Opt), Trees(Trees), Rates(Rates), Tree(Trees.Tree[Rates.TreeNo]), Work(Trees.Pruning) {}

  void Run() {
    SetAllPMatrix();
    if (Failed) return;
    if (Work.ShareSites) {
      Work.SiteShares.Run([&](int Site) { PruneAlone(Site); });
    } else {
      for (int Site = 0; Site < Trees.NoOfSites; Site++) PruneTogether(Site);
    }
  }

  std::atomic<bool> Failed = false;
  std::atomic<bool> Moved = false;  // a length has changed since the tree was matched

 private:
  // A branch as long as an earlier one of the same model reads that one's matrices. The lengths
  // are read once, from where the tree keeps them, and kept beside the matching: a branch no
  // longer as long as the one it was matched with makes its own, and a moved length has the next
  // evaluation match the tree anew. Copying the shared matrices instead took 3% of an iteration at
  // 50,000 taxa, where a fifth of the lengths repeat.
  //
  // Here and in SetPMatrices what the loops read is held in locals, which no call can change:
  // read through the records, every call to make a matrix had them fetched again, which at 50,000
  // taxa took 3% of an iteration.
  void SetAllPMatrix() {
    const std::span<const int> Source = Tree.SameLengthAs;
    const std::span<const int> Row = Tree.OwnRow;
    const std::span<std::uint64_t> Lengths = Tree.MatchedLengths;
    const std::span<const double> Now = Tree.Lengths;
#pragma omp for schedule(static)
    for (int ID = 1; ID < std::ssize(Now); ID++) {
      if (Failed) continue;
      const double Length = Now[ID];
      if (const std::uint64_t Bits = LengthBits(Length); Bits != Lengths[ID]) {
        Lengths[ID] = Bits;
        Moved = true;
      }
      if (Source[ID] == ID && !SetPMatrices(ID, Row[ID], Length)) Failed = true;
    }
    const std::span<const int> Copies = Tree.Copies;
    const std::span<int> MatrixOf = Tree.MatrixOf;
    if (Copies.empty()) return;  // where no length repeats, without the loop's barrier
    // Where no length has moved since the matching, every copy is as long as its source and reads
    // its matrices, as the matching left it, unless the two can have different models. Checked
    // anyway, the copies took 4% of an iteration at 50,000 taxa, where a fifth of the branches are
    // copies. Every thread reads Moved after the loop's barrier, and so all pass this loop or none.
    if (!Moved && Opt.Model != MODEL_DISC_HETERO) return;
#pragma omp for schedule(static)
    for (size_t At = 0; At < Copies.size(); At++) {
      if (Failed) continue;
      const int ID = Copies[At];
      const bool Shares = Lengths[ID] == Lengths[Source[ID]] && ModelOf(ID) == ModelOf(Source[ID]);
      MatrixOf[ID] = Row[Shares ? Source[ID] : ID];
      if (!Shares && !SetPMatrices(ID, Row[ID], std::bit_cast<double>(Lengths[ID]))) Failed = true;
    }
  }

  int ModelOf(int ID) const { return Opt.Model == MODEL_DISC_HETERO ? Rates.Hetero.Map[ID] : 0; }

  // Into row Row of each category's matrices.
  bool SetPMatrices(int ID, int Row, double Length) {
    if (Rates.Kappa != Unset) Length = std::pow(Length, Rates.Kappa);
    INVINFO& Info = Work.InvInfo[ModelOf(ID)];
    const std::span<const double> Multipliers = Rates.GammaMults;
    const bool Analytical = Opt.AnalyticalP;
    for (PSET& Set : Work.PMatrix)
      for (size_t Cat = 0; Cat < Multipliers.size(); Cat++) {
        const double T = Length * Multipliers[Cat];
        const std::span<double> P = Set.Category[Cat][Row];
        const bool Valid = Analytical
                               ? SetAnalyticalPMatrix(Set.NoOfStates, Rates.FullRates[0], T, P)
                               : SetStdPMatrix(Info, T, P);
        if (!Valid) return false;
      }
    return true;
  }

  // The rows of a pass are those of its thread, or the shared ones.
  SITEPASS<QUAD> QuadPass(int Site, int Cat, int Rows) const {
    const SITE& Info = Work.Sites[Site];
    return {Opt,
            Trees,
            Info,
            {Work.PMatrix[Info.PSet].Category[Cat], Tree.MatrixOf},
            Work.QuadPartial[Rows],
            Work.Scales[Rows],
            nullptr,
            Work.Apart[Rows],
            Work.TipTaxa[Rates.TreeNo]};
  }

  SITEPASS<DOUBLEDOUBLE> FastPass(int Site, int Cat, int Rows, std::atomic<bool>& Lost) const {
    const SITE& Info = Work.Sites[Site];
    return {Opt,
            Trees,
            Info,
            {Work.PMatrix[Info.PSet].Category[Cat], Tree.MatrixOf},
            Work.DoublePartial[Rows],
            Work.Scales[Rows],
            &Lost,
            {},
            Work.TipTaxa[Rates.TreeNo]};
  }

  // Double-double gives the 128-bit results, rounded to doubles, in a fraction of the time, where
  // the products stay within its range. A pass that leaves it is done again in 128 bits.
  void PruneAlone(int Site) {
    SITE& Info = Work.Sites[Site];
    const int Rows = GetThreadNo();
    ChooseThePass(Info);
    for (int Cat = 0; Cat < Rates.GammaCats(); Cat++) {
      if (Info.Fast) {
        std::atomic<bool> Lost = false;
        const SITEPASS<DOUBLEDOUBLE> Fast = FastPass(Site, Cat, Rows, Lost);
        RunPostOrder(Fast);
        if (Lost) LoseTheFastPass(Info);
        if (Info.Fast) {
          Finish(Fast, Site, Cat);
          continue;
        }
      }
      const SITEPASS<QUAD> Quad = QuadPass(Site, Cat, Rows);
      RunPostOrder(Quad);
      Finish(Quad, Site, Cat);
    }
  }

  // The threads read the site's choice of pass only between the barriers that end the single
  // regions in which it is written.
  void PruneTogether(int Site) {
    SITE& Info = Work.Sites[Site];
#pragma omp single
    ChooseThePass(Info);
    for (int Cat = 0; Cat < Rates.GammaCats(); Cat++) {
      if (Info.Fast) {
        const SITEPASS<DOUBLEDOUBLE> Fast = FastPass(Site, Cat, 0, SharedLost);
        RunTogether(Fast, [&] {
          if (SharedLost) LoseTheFastPass(Info);
          SharedLost = false;
        });
        if (Info.Fast) {
#pragma omp single
          Finish(Fast, Site, Cat);
          continue;
        }
      }
      const SITEPASS<QUAD> Quad = QuadPass(Site, Cat, 0);
      RunTogether(Quad, [] {});
#pragma omp single
      Finish(Quad, Site, Cat);
    }
  }

  static void ChooseThePass(SITE& Info) {
    if (Info.Fast) Info.LossesInARow = 0;
    Info.Fast = Info.QuadRunsLeft == 0;
    if (!Info.Fast) Info.QuadRunsLeft--;
  }

  static void LoseTheFastPass(SITE& Info) {
    constexpr int LongestWait = 10;  // doublings
    Info.Fast = false;
    Info.LossesInARow++;
    Info.QuadRunsLeft = (1 << std::min(Info.LossesInARow, LongestWait)) - 1;
  }

  // Each thread takes its stretch of whole subtrees, each node after its children as a thread alone
  // takes the tree, and after them one thread takes the steps above, and then Settle. Swept by
  // height, with a barrier after each, the threads of the 5,000-taxon chain on eight cores spent
  // 450 ms of their 790 waiting at barriers; so, 180 of 535. A thread takes the same stretch on
  // every evaluation, where the rows that it wrote last remain in its caches: shared out as each
  // thread came for more, the chain took longer than swept by height.
  template <class REAL>
  void RunTogether(const SITEPASS<REAL>& Shared, const auto& Settle) {
    const PRUNING::CUT& Cut = Work.Cuts[Rates.TreeNo];
    if (const int Thread = GetThreadNo(); GetNoOfThreads() == std::ssize(Cut.First) - 1) {
      for (int No = Cut.First[Thread]; No < Cut.First[Thread + 1]; No++)
        RunSteps(Shared, Cut.Subtrees[No]);
#pragma omp barrier
    } else {
      // A team that stands down, or a region that was given other than the team's threads.
#pragma omp for schedule(static)
      for (const std::span<const STEP> Subtree : Cut.Subtrees) RunSteps(Shared, Subtree);
    }
#pragma omp single
    {
      RunSteps(Shared, Cut.Above);
      Settle();
    }
  }

  // A thread alone takes each node after its children. A node's row and matrix then lie next to
  // those just used, where a sweep of the tree by height would visit each row and matrix apart.
  template <class REAL>
  void RunPostOrder(const SITEPASS<REAL>& Pass) const {
    RunSteps(Pass, Work.Walks[Rates.TreeNo]);
  }

  template <class REAL>
  void RunSteps(const SITEPASS<REAL>& Pass, std::span<const STEP> Steps) const {
    for (size_t At = 0; At < Steps.size(); At++) {
      if (At + StepsAhead < Steps.size()) PrefetchStep(Pass, Steps[At + StepsAhead]);
      RunStep(Pass, Steps[At]);
    }
  }

  template <class REAL>
  void RunStep(const SITEPASS<REAL>& Pass, const STEP& Step) const {
    if (!Pass.StepInLanes(Step)) Pass.NodeLhQuadDouble(*Tree.NodeList[Step.ID]);
  }

  // On a tree of 50,000 taxa a child's matrix, and the row of a child whose sibling's subtree was
  // large, have long left the caches by the time its parent reads them, and waiting for them took
  // a third of the pruning's time. Fetched this many steps ahead, they have arrived.
  static constexpr size_t StepsAhead = 8;

  template <class REAL>
  PREFETCHES static void PrefetchStep(const SITEPASS<REAL>& Pass, const STEP& Step) {
    if (!Step.Plain) return;
    for (const BRANCH Child : Step.Children) {
      Prefetch(Pass.PMatrix[Child.ID]);
      if (!Child.Tip()) Prefetch(std::as_bytes(Pass.Row(Child.ID)));
    }
  }

  template <class REAL>
  void Finish(const SITEPASS<REAL>& Pass, int Site, int Cat) {
    ProcessGamma(Pass, Site, Cat);
    if (Cat + 1 < Rates.GammaCats()) return;
    const std::optional<double> Fast = FastSiteLh(Pass, Site);
    Work.SiteLh[Site] = Fast ? *Fast : CombineQuadDoubleLh(Site);
  }

  // With one category, the double-double root row gives the site's likelihood to a part in 2^-101,
  // as the 128-bit sum does, which settles the rounding of its logarithm in nearly every case
  // without 128-bit arithmetic, whose steps in software cost more than the row did.
  template <class REAL>
  std::optional<double> FastSiteLh(const SITEPASS<REAL>& Pass, int Site) const {
    if constexpr (std::is_same_v<REAL, DOUBLEDOUBLE>) {
      if (Rates.GammaCats() != 1) return std::nullopt;
      const NODE& Root = *ReportedNode(Opt, Trees, Rates.TreeNo, 0);
      DOUBLEDOUBLE Lh = {0, 0};
      for (int State = 0; State < Work.Sites[Site].NoOfStates; State++)
        Lh = PlusSameSign(Lh, TimesDouble(Pass.OnRowScale(Root, State),
                                          StateWeight(Opt, Rates, Work.Sites[Site], State)));
      return RoundedLogIfCertain(Lh, 0x1p-100, Pass.Scale(Root));
    }
    return std::nullopt;
  }

  // Adds this category's share to the reported nodes' averages. Of two rows with different
  // scales, both are brought to the one with fewer powers of two taken out. Each row's largest
  // value is at least 2^-4096, so a value that falls below the range there is negligible beside the
  // other row's.
  template <class REAL>
  void ProcessGamma(const SITEPASS<REAL>& Pass, int Site, int Cat) {
    const QUAD Share = 1.0 / Rates.GammaCats();
    for (int No = 0; No <= std::ssize(Opt.RecNodes); No++) {
      const NODE* Node = ReportedNode(Opt, Trees, Rates.TreeNo, No);
      if (Node == nullptr) continue;
      const std::span<QUAD> Mean = ReportedRow(Trees, No, Site);
      int& MeanScale = Work.ReportedScales[static_cast<size_t>(No) * Trees.NoOfSites + Site];
      const int Scale = Pass.Scale(*Node);
      QUAD Shrink = 1;
      if (Cat == 0 || Scale == MeanScale) {
        MeanScale = Scale;
      } else if (Scale > MeanScale) {
        Shrink = ScalePower(MeanScale - Scale);
      } else {
        for (QUAD& Value : Mean) Value *= ScalePower(Scale - MeanScale);
        MeanScale = Scale;
      }
      for (size_t State = 0; State < Mean.size(); State++) {
        QUAD Part = AsQuad(Pass.OnRowScale(*Node, static_cast<int>(State)));
        if (Rates.GammaCats() > 1) Part *= Share;
        if (Scale > MeanScale) Part *= Shrink;
        Mean[State] = Cat == 0 ? Part : Mean[State] + Part;
      }
    }
  }

  double CombineQuadDoubleLh(int Site) const {
    const std::span<const QUAD> Root = ReportedRow(Trees, 0, Site);
    QUAD Lh = 0;
    for (int State = 0; State < std::ssize(Root); State++)
      Lh += StateWeight(Opt, Rates, Work.Sites[Site], State) * Root[State];
    return RoundedLog(Lh, Work.ReportedScales[Site]);
  }

  const OPTIONS& Opt;
  TREES& Trees;
  const RATES& Rates;
  TREE& Tree;
  PRUNING& Work;
  std::atomic<bool> SharedLost = false;  // for the double-double pass that the threads share
};

}  // namespace

double CalcDiscreteLh(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  PRUNING& Work = Trees.Pruning;
  SetDiscEstData(Opt, Trees, Rates);
  if (!Opt.AnalyticalP && !SetUpAMatrix(Opt, Rates, Work.InvInfo)) return Impossible;
  if (Opt.UseGamma && !SetUpGamma(Rates)) return Impossible;
  MatchEqualLengths(Trees.Tree[Rates.TreeNo], Work.FirstOfLength);

  EVALUATION Evaluation(Opt, Trees, Rates);
  if (Work.ShareSites) Work.SiteShares.Deal(Trees.NoOfSites);
  Work.Team.Run([&] { Evaluation.Run(); });
  if (Evaluation.Moved) Trees.Tree[Rates.TreeNo].LengthsMoved = true;
  if (Evaluation.Failed) return Impossible;

  // Not capped at 0: where the root states weigh 1 each, a site's likelihood can pass 1.
  return std::accumulate(Work.SiteLh.begin(), Work.SiteLh.end(), 0.0);
}

const NODE* ReportedNode(const OPTIONS& Opt, const TREES& Trees, int TreeNo, int No) {
  return No == 0 ? Trees.Tree[TreeNo].Root : Opt.RecNodes[No - 1].TreeNode[TreeNo];
}

std::vector<double> SetQuadDoubleNodeRec(const TREES& Trees, int No, int Site) {
  const std::span<const QUAD> Row = ReportedRow(Trees, No, Site);
  const QUAD Sum = std::accumulate(Row.begin(), Row.end(), QUAD(0));
  std::vector<double> Partial;
  for (const QUAD Lh : Row) Partial.push_back(static_cast<double>(Lh / Sum));
  return Partial;
}

double StateWeight(const OPTIONS& Opt, const RATES& Rates, const SITE& Site, int State) {
  return Opt.NOSPerSite ? 1.0 / Site.NoOfStates : Rates.Pis[State];
}

}  // namespace cladovex
