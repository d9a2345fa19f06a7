// The stepping-stone sampler. After the ordinary chain the likelihood is raised to ever smaller
// powers, and each stone estimates the ratio of the marginal likelihoods at two of them.
#pragma once

#include <string>

#include "foundation/logmean.h"
#include "foundation/outfile.h"
#include "records/stones.h"

namespace cladovex {

class STONESAMPLER {
 public:
  // Opens the stones file and writes its header.
  STONESAMPLER(const STONES& Stones, const std::string& LogFN);

  // The power of the likelihood at an iteration: 1 before the first stone, and 0 after the last.
  double GetStoneHeat(ITERATION It) const;

  bool StonesStarted(ITERATION It) const { return It > Stones.StartIt; }
  bool StoneExit(ITERATION It) const;

  // Takes the chain's log-likelihood, at every iteration in turn.
  void StoneItter(ITERATION It, double Lh);

  void Close() { File.Close(); }

 private:
  double Power(ITERATION Stone) const;
  void NewStone(ITERATION Stone);

  const STONES& Stones;
  OUTFILE File;
  LOGMEAN Ratio;   // of the current stone
  double MLh = 0;  // the sum of the finished stones' log ratios
};

}  // namespace cladovex
