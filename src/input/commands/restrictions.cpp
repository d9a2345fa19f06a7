/*
 * Keeps, for each rate of the model, whether it is free, held at a constant or tied to another
 * rate, in matching entries of ResTypes, ResNo and ResConst. Every change goes through
 * SetRestriction, so the three entries move together. The commands that name rates turn their
 * words into positions and refuse bad ones before they write, so a refused command leaves the
 * restrictions as they were. Ties form chains through ResNo that end at Unset, and a tie asked for
 * by name is tested so that no chain closes on itself.
 */
#include "input/commands/restrictions.h"

#include <algorithm>
#include <array>
#include <vector>

#include "input/options.h"

namespace cladovex {
namespace {

struct TIE {
  MODEL Model;
  const char* Rate;
  const char* Target;
};

// No target is itself a tied rate of the same model, so each tie is a single link and needs no
// test for loops.
constexpr auto SYMMETRIES = std::to_array<TIE>({
    {MODEL_DISC_INDEP, "beta1", "alpha1"},
    {MODEL_DISC_INDEP, "beta2", "alpha2"},
    {MODEL_DISC_DEP, "q21", "q12"},
    {MODEL_DISC_DEP, "q31", "q13"},
    {MODEL_DISC_DEP, "q42", "q24"},
    {MODEL_DISC_DEP, "q43", "q34"},
});

// Overwrites all three entries, so nothing of an earlier restriction remains. RecRes follows ResNo
// without looking at ResTypes, so a rate that is freed or fixed must have its ResNo back at Unset.
void SetRestriction(OPTIONS& Opt, int Rate, RES_TYPE Type, int Target, double Constant) {
  Opt.ResTypes[Rate] = Type;
  Opt.ResNo[Rate] = Target;
  Opt.ResConst[Rate] = Constant;
}

void ReleaseRate(OPTIONS& Opt, int Rate) { SetRestriction(Opt, Rate, RES_NONE, Unset, Unset); }

// The likelihood holds every rate in RateRange, and the listing shows the value that it uses. A
// stored command file that asks for more keeps the results it gave.
void FixRate(OPTIONS& Opt, int Rate, double Constant) {
  SetRestriction(Opt, Rate, RES_CONST, Unset, RateRange.Clamp(Constant));
}

void ResRateNo(OPTIONS& Opt, int Rate, int Target) {
  SetRestriction(Opt, Rate, RES_RATE, Target, Unset);
}

// Both names must be in Opt.RateName: value() throws std::bad_optional_access for one that is not.
void TieByName(OPTIONS& Opt, const std::string& Rate, const std::string& Target) {
  ResRateNo(Opt, StrToRate(Opt, Rate).value(), StrToRate(Opt, Target).value());
}

// Refuses to tie Rate to a Target whose own chain of restrictions leads back to it.
void RecRes(const OPTIONS& Opt, int Rate, int Target) {
  std::string Chain = Opt.RateName[Rate] + " -> ";
  // With q21 already tied to q12, tying q12 to q21 starts at q21, moves on to q12, finds that it
  // is Rate and refuses. A rate tied to itself is refused at the first link.
  for (int Link = Target; Link != Unset; Link = Opt.ResNo[Link]) {
    Chain += Opt.RateName[Link] + " -> ";
    if (Link == Rate)
      Refuse("Restcting %s to %s cause a recusrive restriction\n%sInfinite\n",
             Opt.RateName[Rate].c_str(), Opt.RateName[Target].c_str(), Chain.c_str());
  }
}

void RestrictToConst(OPTIONS& Opt, ARGS Names, double Constant) {
  std::vector<int> Rates;
  for (const std::string& Name : Names) {
    const std::optional<int> Rate = StrToRate(Opt, Name);
    if (!Rate) Refuse("Rate paramtier: %s is unknown\n", Name.c_str());
    Rates.push_back(*Rate);
  }
  for (const int Rate : Rates) FixRate(Opt, Rate, Constant);
}

void RestrictToRate(OPTIONS& Opt, ARGS Names, const std::string& TargetName) {
  const std::optional<int> Target = StrToRate(Opt, TargetName);
  if (!Target) Refuse("Could not convert %s to a valid rate paramiter\n", TargetName.c_str());

  // A rate that passes is not on the target's chain, so tying it cannot affect the later tests.
  std::vector<int> Rates;
  for (const std::string& Name : Names) {
    const std::optional<int> Rate = StrToRate(Opt, Name);
    if (!Rate) Refuse("Could not restrict %s to a valid rate paramtier\n", Name.c_str());
    RecRes(Opt, *Rate, *Target);
    Rates.push_back(*Rate);
  }
  for (const int Rate : Rates) ResRateNo(Opt, Rate, *Target);
}

void SetMSSymmetrical(OPTIONS& Opt) {
  const std::string& Symbols = Opt.Trees->SymbolList;
  // Visits each pair of symbols once. For three symbols, (I, J) is (1, 0), (2, 0) and (2, 1), so
  // the rate named with the later symbol first follows the one named with the earlier symbol
  // first.
  for (size_t I = 0; I < Symbols.size(); I++)
    for (size_t J = 0; J < I; J++)
      TieByName(Opt, CreatRateName(Symbols[I], Symbols[J]), CreatRateName(Symbols[J], Symbols[I]));
}

}  // namespace

std::optional<int> StrToRate(const OPTIONS& Opt, const std::string& Name) {
  const auto Found = std::ranges::find(Opt.RateName, Name);
  if (Found == Opt.RateName.end()) return std::nullopt;
  return static_cast<int>(Found - Opt.RateName.begin());
}

void Restrict(OPTIONS& Opt, ARGS Args) {
  if (Args.size() < 2)
    Refuse(
        "The Restrict command takes two parimiters, a rate to restict and a constant or rate to "
        "restict it to.\n");
  // All words but the last are rates, so `a b c` ties a and b to c. The last word is tried as a
  // constant first and as a rate name only if that fails.
  const ARGS Names = Args.first(Args.size() - 1);
  if (const std::optional<double> Constant = ParseConstant(Args.back()))
    RestrictToConst(Opt, Names, *Constant);
  else
    RestrictToRate(Opt, Names, Args.back());
}

void RestrictAllToRate(OPTIONS& Opt, int Target) {
  for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++) ResRateNo(Opt, Rate, Target);
  // The loop has tied Target to itself as well, so the release must come after it, or a walk along
  // the chain would never end.
  ReleaseRate(Opt, Target);
}

void RestrictAll(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse("The RestrictAll command takes one parimiter eather a rate or a constant\n");
  if (const std::optional<double> Constant = ParseConstant(Args[0])) {
    for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++) FixRate(Opt, Rate, *Constant);
    return;
  }
  const std::optional<int> Target = StrToRate(Opt, Args[0]);
  if (!Target) Refuse("Could not conver %s to a valid rate paramiter\n", Args[0].c_str());
  RestrictAllToRate(Opt, *Target);
}

void UnRestict(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse("The unresict command takes one paramtier, the name of the rate to unresict\n");
  const std::optional<int> Rate = StrToRate(Opt, Args[0]);
  if (!Rate) Refuse("Could not conver %s to a valid rate paramtier\n", Args[0].c_str());
  ReleaseRate(Opt, *Rate);
}

void UnRestictAll(OPTIONS& Opt, ARGS) {
  for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++) ReleaseRate(Opt, Rate);
}

void SetSymmetrical(OPTIONS& Opt, ARGS Args) {
  // Old ties go first. A q12 still tied to q21 would otherwise form a loop with the new tie of q21
  // to q12, which TieByName does not test for.
  UnRestictAll(Opt, Args);
  if (Opt.Model == MODEL_MULTISTATE) SetMSSymmetrical(Opt);
  for (const TIE& Tie : SYMMETRIES)
    if (Tie.Model == Opt.Model) TieByName(Opt, Tie.Rate, Tie.Target);
}

}  // namespace cladovex
