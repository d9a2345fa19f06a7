/*
 * Sums the log ratios of the stones into a log marginal likelihood while the chain runs. The
 * iteration number alone decides the stone and its power. Samples gather in one mean, which is
 * printed, added to the sum and cleared when the next stone begins.
 */
#include "inference/mcmc/stones.h"

#include <cinttypes>

#include "records/options.h"

namespace cladovex {
namespace {

void OutputStoneHeadder(OUTFILE& File, const STONES& Stones) {
  File.Write("Steppingstone sampler:\n");
  File.Print("        No Stones:                  %d\n", Stones.NoStones());
  File.Print("        Start It:                   %" PRId64 "\n", Stones.StartIt);
  File.Print("        It Per Stone:               %d\n", Stones.ItPerStone);
  File.Print("        Sample Freq:                %d\n", STONES::SampleFreq);
  File.Print("        Dist:                       Beta(%f,%f)\n", Stones.Alpha, Stones.Beta);
  File.Write("Stone No\tPower\tN\tStone MLh\tRunning MLh\n");
  File.Flush();
}

}  // namespace

STONESAMPLER::STONESAMPLER(const STONES& Stones, const std::string& LogFN)
    : Stones(Stones), File(OpenWrite(LogFN + StonesSuffix)) {
  OutputStoneHeadder(File, Stones);
}

double STONESAMPLER::Power(ITERATION Stone) const {
  return Stone < 0 ? 1 : Stone < Stones.NoStones() ? Stones.Power[Stone] : 0;
}

double STONESAMPLER::GetStoneHeat(ITERATION It) const {
  // Integer division truncates towards zero, so without the test an iteration just before StartIt
  // would get the power of stone 0.
  return It < Stones.StartIt ? 1 : Power((It - Stones.StartIt) / Stones.ItPerStone);
}

bool STONESAMPLER::StoneExit(ITERATION It) const {
  // With StartIt 1000 and 10 stones of 100, iteration 2000 is not yet past the end: StoneItter
  // needs it to close stone 9 and print the total.
  return It > Stones.StartIt + ITERATION{Stones.NoStones()} * Stones.ItPerStone;
}

void STONESAMPLER::StoneItter(ITERATION It, double Lh) {
  if (It < Stones.StartIt) return;
  const ITERATION Stone = (It - Stones.StartIt) / Stones.ItPerStone;
  const ITERATION Offset = (It - Stones.StartIt) % Stones.ItPerStone;
  if (Offset == 0) NewStone(Stone);
  // The chain has the first quarter of a stone to settle at the new power.
  if (4 * Offset >= Stones.ItPerStone) Ratio.Add((Power(Stone - 1) - Power(Stone)) * Lh);
}

void STONESAMPLER::NewStone(ITERATION Stone) {
  // Ratio still belongs to the stone before, and stone 0 has none.
  MLh = Stone == 0 ? 0 : MLh + Ratio.Log();
  if (Stone > 0)
    File.Print("%" PRId64 "\t%f\t%" PRId64 "\t%f\t%f\n", Stone - 1, Power(Stone - 1), Ratio.Count(),
               Ratio.Log(), MLh);
  if (Stone == Stones.NoStones()) File.Print("Log marginal likelihood:\t%f\n", MLh);
  File.Flush();
  Ratio = {};
}

}  // namespace cladovex
