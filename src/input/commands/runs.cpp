/*
 * Turns the words of the commands that control a run into checked values in the options. A plain
 * number is parsed into an optional, refused if it is missing or out of range, and assigned last,
 * so a refusal keeps the earlier setting. Commands that may come without words use that form to
 * switch a feature off or to hand a width back to automatic tuning, so a flag and its number have
 * to change together. The widths of the rates can be set for all rates at once or, with continuous
 * data, for one named parameter.
 */
#include "input/commands/runs.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "foundation/genlib.h"
#include "input/commands/restrictions.h"
#include "input/options.h"

namespace cladovex {
namespace {

// The shape used when the command gives only the number of stones and their length.
constexpr double DefaultStonesAlpha = 0.4;
constexpr double DefaultStonesBeta = 1;

// A stone of one iteration would be left without a sample.
constexpr int LeastItPerStone = 2;

// Serves both the test of a single word and the test of the finished stones, so that either
// failure names the word at fault in the same form.
[[noreturn]] void RefuseStonesShape(const std::string& Word, const char* Shape) {
  Refuse("Stones: could not convert %s to a valid %s.\n", Word.c_str(), Shape);
}

double ReadStonesShape(const std::string& Word, const char* Shape) {
  const std::optional<double> Value = ParseDecimal(Word);
  if (!Value || *Value <= 0) RefuseStonesShape(Word, Shape);
  return *Value;
}

int ReadItPerStone(const std::string& Word) {
  const std::optional<int> Iterations = ParseInt(Word);
  if (!Iterations)
    Refuse("Stones: could not convert %s to a valid number of itterations per stone.\n",
           Word.c_str());
  if (*Iterations < LeastItPerStone)
    Refuse("Stones: could not convert %s to a valid number of iterations per stone \n",
           Word.c_str());
  return *Iterations;
}

// A word that is no constant becomes 0 through value_or and so shares the path of a width of 0 or
// less: the complaint is printed and the current Opt.RateDev is applied to the rates instead.
// Nothing is refused here, so the command runs to its end.
void SetCommonRateDev(OPTIONS& Opt, const std::string& Word) {
  const double Width = ParseConstant(Word).value_or(0);
  if (Width <= 0) std::printf("Could not convert %s to a valid Rate deveation\n", Word.c_str());
  SetAllRateDevs(Opt, Width > 0 ? Width : Opt.RateDev);
}

// Changes the width of one named parameter and leaves the others. The name, the number and its
// sign are tested before RateDevPerParm is written, so a refusal changes no width.
void SetConRateDev(OPTIONS& Opt, const std::string& Name, const std::string& Word) {
  const std::optional<int> Rate = StrToRate(Opt, Name);
  if (!Rate) Refuse("Could not find parameter %s\n", Name.c_str());
  const std::optional<double> Width = ParseDecimal(Word);
  if (!Width) Refuse("Could not convert %s to a valid double\n", Word.c_str());
  if (*Width < 0) Refuse("%s has to be a value grater then 0.\n", Word.c_str());
  Opt.RateDevPerParm[*Rate] = *Width;
}

}  // namespace

void SetMLTries(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse(
        "Itters requires a number that spesifies the number of times to run the optermising "
        "function (per tree).\n");
  const std::optional<int> Tries = ParseAtLeast(Args[0], 1);
  if (!Tries)
    Refuse(
        "Could not convert %s to a valid number of run of the optermising function (per tree).\n",
        Args[0].c_str());
  Opt.MLTries = *Tries;
}

void SetItters(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse(
        "Itters requires a number that spesifies the number of itters to run the chain for, use "
        "-1 of infineite\n");
  const std::optional<int> Itters = ParseAtLeast(Args[0], Endless);
  // Endless is the lowest value let through, and 0 lies between it and the shortest real chain, so
  // 0 needs a test of its own: -1 and 1 pass, 0 is refused.
  if (!Itters || *Itters == 0)
    Refuse("Could not convert %s to a valid number of Itterashions. Use -1 for infinite\n",
           Args[0].c_str());
  Opt.Itters = *Itters;
}

void SetSamplePeriod(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1) Refuse("Sample requires a number that spesifies the sample frequncy.\n");
  const std::optional<int> Period = ParseAtLeast(Args[0], 1);
  if (!Period) Refuse("Could not convert %s to a valid samile frequncy", Args[0].c_str());
  Opt.SamplePeriod = *Period;
}

void SetBurnIn(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse(
        "The Burn In command take an interger, the number of itteraions needed befor "
        "convergence. Only allpicable for MCMC\n");
  // A burn-in may be 0, whereas the sample period has to be at least 1.
  const std::optional<int> BurnIn = ParseAtLeast(Args[0], 0);
  if (!BurnIn) Refuse("The value %s cannot be converted to a valid ingteger\n", Args[0].c_str());
  Opt.BurnIn = *BurnIn;
}

void SetEqualTrees(OPTIONS& Opt, ARGS Args) {
  if (Args.size() > 1)
    Refuse(
        "Equal trees takes no parameters to toggle off or 1 parameter, tree specific burn-in.\n");
  if (Args.empty()) {
    // The flag and the burn-in are cleared together, so EqualTreesBI holds a number only while
    // UseEqualTrees is set.
    Opt.UseEqualTrees = false;
    Opt.EqualTreesBI = Unset;
    return;
  }
  const std::optional<int> BurnIn = ParseInt(Args[0]);
  if (!BurnIn)
    Refuse("Cound not convert %s to a valid tree specific burn-in number.\n", Args[0].c_str());
  if (*BurnIn < 0) Refuse("Tree specific burn-in must be greater than 0\n");
  Opt.UseEqualTrees = true;
  Opt.EqualTreesBI = *BurnIn;
}

void SetSteppingstone(OPTIONS& Opt, ARGS Args) {
  if (Args.empty()) Opt.Stones.reset();
  if (Args.size() != 2 && Args.size() != 4)
    Refuse(
        "Stones takes the number of stones and length to sample each stone.\nOr\n"
        "Stones takes the number of stones, length to sample each stone, alpha and beta values of "
        "each stone.\n");

  const std::optional<int> NoStones = ParseAtLeast(Args[0], 1);
  if (!NoStones)
    Refuse("Stones: could not convert %s to a valid number of stones.\n", Args[0].c_str());
  const int ItPerStone = ReadItPerStone(Args[1]);
  // Alpha and beta are given together or not at all, as a count of three words has been refused
  // above.
  const bool Shaped = Args.size() == 4;
  const double Alpha = Shaped ? ReadStonesShape(Args[2], "alpha") : DefaultStonesAlpha;
  const double Beta = Shaped ? ReadStonesShape(Args[3], "beta") : DefaultStonesBeta;

  // Built in a local and moved into the options only once it is known to be valid, so a shape that
  // is turned down does not replace the stones set before.
  std::optional<STONES> Stones = CratesStones(*NoStones, ItPerStone, Alpha, Beta);
  if (!Stones)
    Alpha > Beta ? RefuseStonesShape(Args[2], "alpha") : RefuseStonesShape(Args[3], "beta");
  Opt.Stones = std::move(Stones);
}

// No word turns the tuning on and leaves the widths alone, one word sets the width of all rates,
// and two words, a name and a width, are allowed only with continuous data.
void SetRateDev(OPTIONS& Opt, ARGS Args) {
  if (Args.size() > (Opt.UseContinuousData() ? 2 : 1))
    Refuse("The RateDev command requires a floating point number\n");

  // Giving a width ends the tuning, even when the width itself is refused.
  Opt.AutoTuneRD = Args.empty();
  if (Args.size() == 1) SetCommonRateDev(Opt, Args[0]);
  if (Args.size() == 2) SetConRateDev(Opt, Args[0], Args[1]);
}

void SetDataDev(OPTIONS& Opt, ARGS Args) {
  if (Opt.Analysis != ANALYSIS_MCMC) Refuse("Missing Data can only be estimated under MCMC.\n");
  if (!Args.empty()) {
    const std::optional<double> Step = ParseDecimal(Args[0]);
    if (!Step) Refuse("Could not convert %s to a valid DataDev\n", Args[0].c_str());
    if (*Step <= 0) Refuse("DataDev must be gratern then 0\n");
    Opt.DataDev = *Step;
  }
  // The two flags are set as opposites: a given step is held fixed, and no word hands the current
  // DataDev over to tuning. They are written after the refusals, so a step that is refused leaves
  // the mode unchanged, unlike in SetRateDev.
  Opt.FixDataDev = !Args.empty();
  Opt.AutoTuneDD = Args.empty();
}

void OptSetSeed(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1) Refuse("SetSeed take an unsinged intger.\n");

  // Any 32 bits, written with or without a sign.
  const std::optional<std::int64_t> Seed = ParseInt<std::int64_t>(Args[0]);
  // Parsing in 64 bits leaves room for both the signed and the unsigned 32-bit range. The cast
  // below wraps modulo 2^32, so -1 and 4294967295 give the same seed.
  if (!Seed || *Seed < INT32_MIN || *Seed > UINT32_MAX)
    Refuse("%s is not a valid Unsigned integer.\n", Args[0].c_str());
  Opt.Seed = static_cast<std::uint32_t>(*Seed);
}

void SetCores(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1) Refuse("Cores takes the number of cores to use.\n");
  const std::optional<int> Cores = ParseInt(Args[0]);
  if (!Cores) Refuse("Could not covert %s to a valid number of cores\n", Args[0].c_str());
  if (*Cores < 1) Refuse("the number of course must be >= 0\n");
  Opt.Cores = *Cores;
}

}  // namespace cladovex
