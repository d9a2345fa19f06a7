/*
 * Draws a random analysis for a model: trees, data, a command script and two side files. MIXER
 * takes its draws from one generator seeded by model and mix number, so a mix can be repeated, but
 * adding, dropping or moving a draw changes what comes after it. Text grows from patterns: OneOf
 * picks a choice and Expand replaces the "$" words in it, calling OneOf again for theirs.
 * ExtremeShare, fixed once per mix, sets how often far-fetched values turn up.
 */
#include "support/mix.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/RandLib.h"
#include "foundation/format.h"
#include "foundation/genlib.h"
#include "support/fixtures.h"

namespace cladovex {
namespace {

// In a pattern, a word that starts with "$" stands for one of its choices, which "|" parts.
struct WILDCARD {
  std::string_view Name;
  std::string_view Sensible;
  std::string_view Extreme;
};

// A choice listed twice is twice as likely: 0 makes up three of the eight extreme lengths. Choices
// may name other wildcards, but no chain of them may lead back to its start, or Expand could
// recurse without end.
constexpr auto WILDCARDS = std::to_array<WILDCARD>({
    {"$real", "0.1|0.5|0.9|1|2.5",
     "0|-1|-0.5|0.0000000001|0.000000000000000000000000000001|40|1000|999999|"
     "1000000000000000000000000000000"},
    {"$share", "0|0.3|0.8|1", "$real|-0.5"},
    {"$constant", "$real", "0|1e-300|1e300"},
    {"$count", "1|2|3|10", "0|-1|1000|2147483647|2147483648"},
    {"$few", "2|3|4", "0|1|8"},
    {"$prior", "exp 10|gamma 2 2|beta 10 50|uniform 0 20|uniform -50 50|chi 1 1",
     "exp $constant|gamma $constant $constant|beta $constant $constant|"
     "uniform $constant $constant"},
    {"$hyper", "exp 1 30|gamma 1 5 1 5|beta 5 20 10 50|uniform 0 1 5 50",
     "exp $range|gamma $range $range|beta $range $range|uniform $range $range|chi $range $range"},
    {"$range", "0 $real|-1 $real", "$real $real"},
    {"$taxa", "1 2|A C|2 3 4|1 2 3|D 5", "1 1|1 99|1 2 3 4 5 6"},
    {"$length", "0.02|0.05|0.1|0.15|0.2|0.3|0.45|0.7|1.1|1.6", "0|0|0|1e-12|1e-300|5000|1e12|-0.1"},
    {"$states", "01|01|012", "0|012345"},
    {"$scale", "1|1|10", "0|1e-12|1e9|1e-200|1e200"},
});

// The pieces of these literals join without a separator, so a piece that ends between two commands
// must close with "|". Repeated commands are drawn more often.
constexpr std::string_view AnyModel =
    "kappa|kappa $real|evenroot|makeum|excludetaxa $few|excludetaxa $taxa|adderr errors|"
    "addmrca M $taxa|addmrca N $taxa|savetrees saved|summary|info|taxainfo|help|cores $count|"
    "logfile data.log.txt|unrestrict $rate|unrestrictall|preset m1p|testcorrel|"
    "hiddenstate|surface|confint $rate|# $rate";
constexpr std::string_view AnyChain =
    "prior $rate $prior|priorall $prior|priorall $prior|priorcats $count|ratedev $constant|ratedev|"
    "stones $few 8|stones $few $few $real $real|equaltrees $few|mcmcmlstart|schedule|schedule|"
    "savemodels models|savemodels models|burnin $count|sample $few";
constexpr std::string_view Discrete =
    "restrict $rate $rate|restrict $rate $rate $constant|restrictall $rate|restrictall $constant|"
    "symmetrical|pis emp|pis uni|gamma $few|gamma $few $real|covarion|rmodel|rmodel $real|"
    "fitnospersite|addnode X $taxa|fossil F 0 $taxa|fossil G $few $taxa|fossil H 12 $taxa|delnode "
    "M";
constexpr std::string_view DiscreteChain =
    "revjump $prior|revjump $prior|revjumphp $hyper|caprjrates $count|hyperprior $rate $hyper|"
    "hyperpriorall $hyper";
constexpr std::string_view Continuous =
    "delta|delta $real|lambda|lambda $share|ou|ou $real|alphazero|testcorrel|nodedata|nodebldata|"
    "addnode X $taxa|depsite";
constexpr std::string_view ContinuousChain =
    "varrates|varrates|vardata vardata|datadev $real|ratedev $rate $real|prior OU $prior";

// Some rates of each model, in the order of MODEL.
constexpr std::array<std::string_view, MODELNAMES.size()> RATENAMES = {
    "q01|q10|q02|q21",
    "alpha1|beta1|alpha2|beta2",
    "q12|q13|q21|q24|q31|q34|q42|q43",
    "alpha-1|alpha-2",
    "Alpha-1|Beta-1|Beta-2",
    "Alpha|Beta-2|Beta-3",
    "Alpha-1|Sigma-1|Sigma-2",
    "Alpha-1|Alpha-2",
    "Beta-2|Beta-3",
    "alpha1|beta2|q12|q43|qDI|qID",
    "alpha1|beta2|q12|q43",
};

class MIXER {
 public:
  // With N models, mix 0 uses the seeds 1 to N and mix 1 the seeds N + 1 to 2N, so no two pairs of
  // model and number share one.
  MIXER(MODEL Model, int No)
      : Model(Model),
        RS(CreateSeededRandStates(1 + No * MODELNAMES.size() + static_cast<int>(Model))),
        ExtremeShare(Chance(0.6) ? 0 : RandDouble(RS) / 2),
        NoOfTaxa(Chance(ExtremeShare) ? Between(2, 4) : Between(5, 9)) {}

  MIX Mix() {
    MIX Mix;
    // Drawn once, so that all trees of a mix are ultrametric or none is made so on purpose.
    const bool Ultrametric = Chance(0.3);
    for (int Trees = Chance(0.7) ? 1 : 3; Trees > 0; Trees--)
      Mix.Sample.TreeStrings.push_back(Tree(Ultrametric));
    Mix.Sample.Data = Data();
    Mix.Script = Script();
    Mix.VarData = VarData();
    // The spaces around the line breaks matter: Expand matches whole words, and "$real" with a
    // line break attached would match no wildcard.
    Mix.Errors = Expand("A $real \n C $real \n");
    return Mix;
  }

 private:
  struct CLADE {
    std::string Text;
    double Height = 0;
  };

  bool Chance(double Share) { return RandDouble(RS) < Share; }
  int Between(int Least, int Most) { return Least + RandIntRange(RS, Most - Least + 1); }
  bool IsDiscrete() const { return GetModelType(Model) == MODEL_TYPE_DISCRETE; }

  // Splits before expanding, so only the chosen pattern uses up draws. The choice may itself hold
  // wildcards: "$share" can give "$real", which then gives "0.5".
  std::string OneOf(std::string_view Choices) {
    const WORDS Patterns = MakeArgvChar(Choices, '|');
    return Expand(Patterns[RandIntRange(RS, Patterns.size())]);
  }

  // Replaces word by word: "gamma $few $real" may become "gamma 3 0.9". Each wildcard decides anew
  // between sensible and extreme, also when nested. "$rate" is no entry of the table because its
  // choices depend on the model.
  std::string Expand(std::string_view Pattern) {
    std::string Text;
    for (const std::string& Word : MakeArgvChar(Pattern, ' ')) {
      if (!Text.empty()) Text += ' ';
      const auto* Card = std::ranges::find(WILDCARDS, Word, &WILDCARD::Name);
      if (Card != WILDCARDS.end())
        Text += OneOf(Chance(ExtremeShare) ? Card->Extreme : Card->Sensible);
      else
        Text += Word == "$rate" ? OneOf(RATENAMES[static_cast<int>(Model)]) : Word;
    }
    return Text;
  }

  // Card must expand to a single number; value() throws on anything else.
  double Number(std::string_view Card) { return ParseDouble(Expand(Card)).value(); }

  // Joins random clades under a new parent until one is left. The text has no closing ";", which
  // TreeFileText adds.
  std::string Tree(bool Ultrametric) {
    std::vector<CLADE> Clades;
    for (int No = 1; No <= NoOfTaxa; No++) Clades.push_back({std::to_string(No)});
    while (Clades.size() > 1) {
      // Mostly two children; three to five make a multifurcation, and one child wraps a clade in a
      // node of its own, as in (3:0.1). That last case does not shorten the list, so it has to
      // stay rare for the loop to end soon.
      const int Wanted = Chance(ExtremeShare / 4) ? 1 : Chance(0.85) ? 2 : Between(3, 5);
      std::vector<CLADE> Children;
      // Fewer clades than wanted may be left; the parent then takes them all.
      while (std::ssize(Children) < Wanted && !Clades.empty()) {
        std::swap(Clades[RandIntRange(RS, Clades.size())], Clades.back());
        Children.push_back(std::move(Clades.back()));
        Clades.pop_back();
      }
      // The parent stands one length above its highest child. In an ultrametric tree, children at
      // heights 0 and 0.3 with a length of 0.1 put it at 0.4 and get branches of 0.4 and 0.1, so
      // all tips end level. Otherwise each branch draws its own length and the height goes unused.
      CLADE Parent = {"",
                      std::ranges::max(Children, {}, &CLADE::Height).Height + Number("$length")};
      for (const CLADE& Child : Children)
        Parent.Text += Format("%c%s:%.12g", Parent.Text.empty() ? '(' : ',', Child.Text.c_str(),
                              Ultrametric ? Parent.Height - Child.Height : Number("$length"));
      Parent.Text += ')';
      Clades.push_back(std::move(Parent));
    }
    return Clades.front().Text;
  }

  // One site's tokens, one per taxon in the order of their numbers.
  WORDS Column(double GapShare) {
    const bool Contrasts = GetModelType(Model) == MODEL_TYPE_CONTRAST;
    const std::string_view Gaps = IsDiscrete() ? "-|?|01" : Contrasts ? "-|*" : "-|?|?";
    const std::string States = IsPairModel(Model) ? "01" : Expand("$states");
    const double Scale = Number("$scale");
    // A constant column repeats its first token, even if that is a gap.
    const bool Constant = Chance(ExtremeShare / 3);
    WORDS Tokens;
    while (std::ssize(Tokens) < NoOfTaxa) {
      if (Constant && !Tokens.empty())
        Tokens.push_back(Tokens.front());
      else if (Chance(GapShare))
        Tokens.push_back(OneOf(Gaps));
      else if (IsDiscrete())
        Tokens.emplace_back(1, States[RandIntRange(RS, States.size())]);
      else
        Tokens.push_back(Format("%g", Scale * RandNormal(RS, 1, 1)));
    }
    return Tokens;
  }

  std::string Data() {
    const bool Regression = Model == MODEL_CON_REGRESSION || Model == MODEL_CONTRAST_REG;
    // Pair models get exactly two sites and regressions two or three; the others get one to three.
    const int Sites = IsPairModel(Model) ? 2 : Between(Regression ? 2 : 1, 3);
    const double GapShare = Chance(0.6) ? 0 : IsDiscrete() ? 0.25 : 0.08;
    std::vector<WORDS> Columns = {Column(GapShare)};
    while (std::ssize(Columns) < Sites)
      Columns.push_back(Chance(ExtremeShare / 3) ? Columns.back() : Column(GapShare));

    std::string Text;
    // Columns are held by site but written by taxon, so two sites give lines such as "A 0 1".
    for (int Taxon = 0; Taxon < NoOfTaxa; Taxon++) {
      Text += TaxonName(Taxon + 1);
      for (const WORDS& Tokens : Columns) Text += ' ' + Tokens[Taxon];
      Text += '\n';
    }
    return Text;
  }

  // Pools the commands that suit the model and the kind of run, then draws up to ten of them,
  // repeats included.
  std::string Script() {
    const bool Chain = Chance(0.6);
    std::string Choices(AnyModel);
    const auto Offer = [&](std::string_view More) { Choices.append("|").append(More); };
    Offer(IsDiscrete() ? Discrete : Continuous);
    if (Chain) Offer(AnyChain);
    if (Chain) Offer(IsDiscrete() ? DiscreteChain : ContinuousChain);

    // The menu counts models from 1, hence the + 1. The settings that keep a run short come before
    // the drawn commands.
    std::string Text = Format("%d;%d;seed %d;cores 1;mltries 1", static_cast<int>(Model) + 1,
                              Chain ? 2 : 1, Between(0, 9999));
    if (Chain) Text += ";iterations 200;burnin 40;sample 40";
    for (int Commands = Between(0, 10); Commands > 0; Commands--) Text += ';' + OneOf(Choices);
    return Text;
  }

  // A line of taxon names, then three rows with a number for each taxon.
  std::string VarData() {
    std::string Text;
    for (int No = 1; No <= NoOfTaxa; No++) Text += TaxonName(No) + ' ';
    for (int Row = 0; Row < 3; Row++) {
      Text += '\n';
      for (int No = 1; No <= NoOfTaxa; No++) Text += Expand("$real") + ' ';
    }
    return Text;
  }

  // Members are initialised in this order: RS has to precede ExtremeShare and NoOfTaxa, which draw
  // from it, and NoOfTaxa also needs ExtremeShare.
  const MODEL Model;
  RANDSTATES RS;
  const double ExtremeShare;  // of the choices; 0 in most mixes
  const int NoOfTaxa;
};

}  // namespace

MIX RandomMix(MODEL Model, int No) { return MIXER(Model, No).Mix(); }

}  // namespace cladovex
