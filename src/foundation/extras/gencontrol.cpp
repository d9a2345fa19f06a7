/*
 * Selects, seeds and advances the virtual generators held by CombinedGen(), the state that these
 * routines share. The seed routines act on whichever generator gscgn chose last, and getsd, setsd,
 * setant and advnst throw unless the flag qinit is set. Text can be turned into seeds with phrtsd,
 * whose result is meant for a call such as setsd.
 */
#include "foundation/extras/gencontrol.h"

#include <array>

#include "foundation/errors.h"

namespace cladovex {
namespace {

constexpr SEEDPAIR Xaw = {1033780774, 1494757890};  // Xa to the power of 2^30

VIRTUALGEN& InitialisedGenerator(const char* Routine) {
  if (!gsrgs())
    throw Fatal(STREAM::Err, " %s called before random number generator  initialized -- abort!\n",
                Routine);
  return CombinedGen().Current();
}

}  // namespace

int gscgn() { return CombinedGen().curntg; }

void gscgn(int Generator) {
  if (Generator < 1 || Generator > NoOfVirtualGens)
    throw Fatal(STREAM::Err, " Generator number out of range in GSCGN\n");
  CombinedGen().curntg = Generator;
}

bool gsrgs() { return CombinedGen().qinit; }

void gsrgs(bool Initialised) { CombinedGen().qinit = Initialised; }

bool gssst() { return CombinedGen().qstate; }

void gssst(bool Seeded) { CombinedGen().qstate = Seeded; }

void initgn(int Where) {
  if (Where < -1 || Where > 1) throw Fatal(STREAM::Err, "isdtyp not in range in INITGN\n");
  VIRTUALGEN& Virtual = CombinedGen().Current();
  // Xlg has to be settled before Xcg is copied from it. With Where at 0 neither test applies, and
  // the generator returns to the start of its present block.
  if (Where == -1) Virtual.Xlg = Virtual.Xig;
  if (Where == 1) Virtual.Xlg = JumpAhead(Virtual.Xlg, Xaw);
  Virtual.Xcg = Virtual.Xlg;
}

SEEDPAIR getsd() { return InitialisedGenerator("GETSD").Xcg; }

void setsd(SEEDPAIR Seeds) { InitialisedGenerator("SETSD").StartAt(Seeds); }

void setant(bool Antithetic) { InitialisedGenerator("SETANT").Xqanti = Antithetic; }

void advnst(int K) {
  if (!gsrgs())
    throw Fatal(STREAM::Err, " ADVNST called before random generator initialized - ABORT\n");
  SEEDPAIR Multipliers = Xa;
  // Each pass squares the multipliers, so K = 3 goes from Xa to its powers 2, 4 and 8, a jump of 8
  // values. A K of 0 or less skips the loop and moves on by one value.
  for (int I = 0; I < K; I++) Multipliers = JumpAhead(Multipliers, Multipliers);
  setsd(JumpAhead(getsd(), Multipliers));
}

SEEDPAIR phrtsd(std::string_view Phrase) {
  constexpr std::array<std::int64_t, 8> WEIGHTS = {0x82080b, 0x505d17, 0x31aaaf, 0x1eb219,
                                                   0x12f889, 0xbb985,  0x73f13,  0x47a83};
  const auto Mix = [](std::int32_t Seed, std::int64_t Weight, unsigned char Code) {
    // The product needs 64 bits: the largest weight times 255 is above what a signed 32-bit number
    // holds. Taking Code as unsigned keeps bytes above 127 positive.
    return static_cast<std::int32_t>((Seed + Weight * Code) % (1 << 30));
  };

  SEEDPAIR Seeds = DefaultSeeds;
  const size_t Length = lennob(Phrase);
  // A text of one character or none never enters the loop and gives DefaultSeeds. The weights are
  // used in opposite orders for the two seeds, and start over at the ninth character.
  for (size_t I = 0; I + 1 < Length; I++) {
    const size_t Place = I % WEIGHTS.size();
    Seeds = {Mix(Seeds.First, WEIGHTS[Place], Phrase[I]),
             Mix(Seeds.Second, WEIGHTS[WEIGHTS.size() - 1 - Place], Phrase[I])};
  }
  return Seeds;
}

size_t lennob(std::string_view Text) {
  const size_t Last = Text.find_last_not_of(' ');
  return Last == std::string_view::npos ? 0 : Last + 1;
}

}  // namespace cladovex
