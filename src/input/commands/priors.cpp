/*
 * Reads priors from a distribution name and its numbers, and stores them for one rate, for all
 * rates, for OU or for reversible jump. The reading functions build a whole PRIOR and throw
 * Refused on a bad word, so a stored prior is replaced only by a complete one. A plain prior is
 * given its values, while a hyper prior is given a range for each value. Reversible jump keeps its
 * prior when it is switched off, so that the ranges can carry over to the next one.
 */
#include "input/commands/priors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/genlib.h"
#include "input/commands/restrictions.h"

namespace cladovex {
namespace {

// Name is in lower case.
std::optional<PRIOR_DIST> StrToPriorDist(const std::string& Name) {
  // The position in DISTNAMES is cast to the enumeration, so both must keep the same order.
  const auto* Found = std::find(DISTNAMES.begin(), DISTNAMES.end(), Name);
  if (Found == DISTNAMES.end()) return std::nullopt;
  return static_cast<PRIOR_DIST>(Found - DISTNAMES.begin());
}

PRIOR* NameToPrior(OPTIONS& Opt, const std::string& Name) {
  const std::optional<int> Rate = StrToRate(Opt, Name);
  return Rate ? &Opt.Priors[*Rate] : nullptr;
}

void RequireMCMC(const OPTIONS& Opt) {
  if (Opt.Analysis != ANALYSIS_MCMC) Refuse("Priors can only be set of MCMC analis\n");
}

// From a distribution and its values.
PRIOR ReadPrior(const std::string& Name, ARGS Words) {
  const std::optional<PRIOR_DIST> Dist = StrToPriorDist(Name);
  if (!Dist)
    Refuse(
        "Could not conver %s to a valid distriubntion\n"
        "Valid distiubtions are \tbeta, gamma, uniform, exp\n",
        Name.c_str());

  // The number of values follows from the distribution, so Dist is set before NoOfVals is asked.
  PRIOR Prior = {.Dist = *Dist};
  if (std::ssize(Words) != Prior.NoOfVals())
    Refuse("Prior %s equires %d parmeters\n", Prior.Name(), Prior.NoOfVals());
  for (int No = 0; No < Prior.NoOfVals(); No++) {
    const std::optional<double> Value = ParseConstant(Words[No]);
    if (!Value)
      Refuse("Could not conver Prior paramiter %s to a valid number\n", Words[No].c_str());
    Prior.DistVals[No] = *Value;
  }
  return Prior;
}

// As ReadPrior, but reversible jump takes plain decimals and has messages of its own.
PRIOR ReadRJPrior(const std::string& Name, ARGS Words) {
  const std::optional<PRIOR_DIST> Dist = StrToPriorDist(Name);
  if (!Dist) Refuse("Could not convter %s to a valid distrubtion\n", Name.c_str());

  PRIOR Prior = {.Dist = *Dist};
  if (std::ssize(Words) != Prior.NoOfVals())
    Refuse("Prior %s take %d parmeters\n", Prior.Name(), Prior.NoOfVals());
  for (int No = 0; No < Prior.NoOfVals(); No++) {
    const std::optional<double> Value = ParseDecimal(Words[No]);
    if (!Value) Refuse("Could not conver %s to a valid prior paramiter\n", Words[No].c_str());
    Prior.DistVals[No] = *Value;
  }
  return Prior;
}

// Reports every word that is no bound, not only the first.
std::vector<double> ReadBounds(ARGS Words) {
  std::vector<double> Bounds;
  for (const std::string& Word : Words) {
    // Twice a bound must be finite, so that the width of every range is.
    const std::optional<double> Bound = ParseDecimal(Word);
    // The width from -b to b is 2b, which overflows to infinity when b is above half the largest
    // double.
    if (Bound && std::isfinite(2 * *Bound))
      Bounds.push_back(*Bound);
    else
      std::printf("Could not convert %s to a valid double\n", Word.c_str());
  }
  // The reasons have been printed in the loop, so this throws without another message.
  if (Bounds.size() != Words.size()) throw Refused();
  return Bounds;
}

// From a distribution and a range for each of its values, which start in the middle.
PRIOR ReadHyperPrior(const std::string& Name, ARGS Words) {
  const std::optional<PRIOR_DIST> Dist = StrToPriorDist(Name);
  if (!Dist) Refuse("Could not convert %s to a valid distibution type\n", Name.c_str());

  PRIOR Prior = {.Dist = *Dist, .UseHP = true};
  const size_t NoOfVals = Prior.NoOfVals();
  if (Words.size() != 2 * NoOfVals)
    Refuse(
        "The hyper prior command require an upper and lower bound for each paramtier in the "
        "distribution\n");
  const std::vector<double> Bounds = ReadBounds(Words);
  for (size_t No = 0; No < NoOfVals; No++) {
    // Bounds come in pairs: for two values, "0 10 0 40" gives the ranges 0 to 10 and 0 to 40, and
    // starting values of 5 and 20.
    const RANGE Range = {Bounds[2 * No], Bounds[2 * No + 1]};
    if (Range.Min >= Range.Max) Refuse("%f must be grater than %f\n", Range.Max, Range.Min);
    Prior.HP[No] = Range;
    Prior.DistVals[No] = Range.Middle();
  }
  return Prior;
}

// The ranges stay while there is one for each value, and a chain must start inside them.
void InheritHyperPrior(PRIOR& Prior, const PRIOR& Previous) {
  // Ranges for two values serve a new prior with one or two, but a range for one value cannot
  // serve two, and the new prior then takes over none.
  if (!Previous.UseHP || Previous.NoOfVals() < Prior.NoOfVals()) return;
  Prior.UseHP = true;
  Prior.HP = Previous.HP;
  // With a range of 0 to 10, a new value of 15 becomes 10.
  for (int No = 0; No < Prior.NoOfVals(); No++)
    Prior.DistVals[No] = Prior.HP[No].Clamp(Prior.DistVals[No]);
}

}  // namespace

void SetPrior(OPTIONS& Opt, ARGS Args) {
  if (Args.size() < 3)
    Refuse(
        "Prior set the prior values, requires a rate parmeters, adistribution type and a number "
        "of parmeters\n"
        "E.G., Prior q01 Beta 6 24.5\n");
  RequireMCMC(Opt);
  // "OU" in upper or lower case names the OU prior, but only while OU is estimated; otherwise the
  // word is looked up as a rate.
  PRIOR* Prior = Opt.EstOU && MakeUpper(Args[0]) == "OU" ? &Opt.OUPrior : NameToPrior(Opt, Args[0]);
  if (!Prior) Refuse("Could not convert %s to a valid rate paramiter\n", Args[0].c_str());
  *Prior = ReadPrior(MakeLower(Args[1]), Args.subspan(2));
}

void SetAllPriors(OPTIONS& Opt, ARGS Args) {
  if (Args.size() < 2)
    Refuse("Set all prionrs take a prior distruntion and a number of paramter\n");
  RequireMCMC(Opt);
  // Each prior has its own Attempt, so a refusal is printed once for each prior and leaves that
  // prior as it was.
  for (PRIOR& Prior : Opt.Priors)
    Attempt([&] { Prior = ReadPrior(MakeLower(Args[0]), Args.subspan(1)); });
}

void SetPriorCats(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse("Itters requires a number that spesifies the number of descrete prior catagiores.\n");
  const std::optional<int> Cats = ParseAtLeast(Args[0], 1);
  if (!Cats)
    Refuse("Could not convert %s to a valid number of descrete prior catagiores\n",
           Args[0].c_str());
  Opt.PriorCats = *Cats;
}

void SetHyperPrior(OPTIONS& Opt, ARGS Args) {
  if (Args.size() < 4)
    Refuse(
        "HyperPrior requires a rate, a distrubion and a set of upper and lower values for the "
        "paramtiers\n");
  PRIOR* Prior = NameToPrior(Opt, Args[0]);
  if (!Prior) Refuse("Could not convert %s to a valid rate name\n", Args[0].c_str());
  *Prior = ReadHyperPrior(MakeLower(Args[1]), Args.subspan(2));
}

void SetHPAll(OPTIONS& Opt, ARGS Args) {
  if (Args.size() < 3)
    Refuse(
        "HyperPriorAll rquires a distrubion and a set of upper and lower values for the "
        "paramtiers\n");
  for (PRIOR& Prior : Opt.Priors)
    Attempt([&] { Prior = ReadHyperPrior(MakeLower(Args[0]), Args.subspan(1)); });
}

void SetRJMCMC(OPTIONS& Opt, ARGS Args) {
  // While reversible jump is on, the command switches it off and ignores its words.
  if (Opt.UseRJMCMC) {
    Opt.UseRJMCMC = false;
    return;
  }
  if (Args.empty()) Refuse("To turn RJ MCMC on prior distrusions has to be spesified\n");
  PRIOR Prior = ReadRJPrior(MakeLower(Args[0]), Args.subspan(1));
  // Must come before the assignment, since it reads the ranges of the old RJPrior.
  InheritHyperPrior(Prior, Opt.RJPrior);
  Opt.RJPrior = Prior;
  Opt.UseRJMCMC = true;
}

void SetRJHyperPrior(OPTIONS& Opt, ARGS Args) {
  // Three words are the least that give a distribution and one range; with fewer, the command
  // switches reversible jump off.
  const bool On = Args.size() >= 3;
  if (On)
    Opt.RJPrior = ReadHyperPrior(MakeLower(Args[0]), Args.subspan(1));
  else if (!Opt.UseRJMCMC)
    Refuse(
        "HPRevJump rquires a distrubion and a set of upper and lower values for the paramtiers\n");
  Opt.UseRJMCMC = On;
}

void CapRJRatesNo(OPTIONS& Opt, ARGS Args) {
  if (Args.size() > 1) Refuse("CapRJRates takes the maximum number of RJ Rates to alow.\n");
  // Without words the cap becomes Unset, which counts as a value here, so the refusal below is
  // reached only when there is a word to show.
  const std::optional<int> Cap = Args.empty() ? Unset : ParseAtLeast(Args[0], 1);
  if (!Cap) Refuse("%s not a valid cap for RJ Rates.\n", Args[0].c_str());
  Opt.CapRJRatesNo = *Cap;
}

}  // namespace cladovex
