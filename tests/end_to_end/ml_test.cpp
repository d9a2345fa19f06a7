#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/format.h"
#include "records/options.h"
#include "support/fixtures.h"
#include "support/program.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

TEST(MaximumLikelihood, OneRateHasTheDistanceOfTwoSequences) {
  const SCRATCH Scratch;
  // Two of ten sites differ, so (1 - exp(-2 q t)) / 2 = 0.2 over a path of length t.
  const SAMPLE Sample = {{"(1:0.5,2:1.5)", "(1:0.005,2:0.005)"},
                         "A 0 0 0 0 0 1 1 1 1 1\nB 0 0 0 0 1 0 1 1 1 1\n"};
  const RESULTS Log = Analyse(Sample, "1; 1; restrictall q01");
  EXPECT_NEAR(Log.Values("q01")[0], -std::log(0.6) / 4, 1e-5);
  EXPECT_NEAR(Log.Values("q01")[1], -std::log(0.6) / 0.02, 1e-3);
  EXPECT_NEAR(Log.Mean("Lh"), 8 * std::log(0.8) + 2 * std::log(0.2), 1e-6);
}

TEST(MaximumLikelihood, IndependentTraitsFitTogetherAsTheyDoApart) {
  const SCRATCH Scratch;
  const std::string Tree =
      "(((1:1,2:1):1,(3:1,4:1):1):1,(((5:1,6:1):1,(7:1,8:1):1):1,(9:1,10:1,11:1,12:1):1):1)";
  const std::string First = "000011110001", Second = "110000001111";
  const auto Fit = [&](const char* Script, const WORDS& Traits) {
    std::string Data;
    for (int No = 1; No <= 12; No++) {
      Data += TaxonName(No);
      for (const std::string& Trait : Traits) Data += Format(" %c", Trait[No - 1]);
      Data += '\n';
    }
    return Analyse({{Tree}, Data}, Script);
  };
  const RESULTS Both = Fit("2; 1", {First, Second});
  const RESULTS One = Fit("1; 1", {First}), Other = Fit("1; 1", {Second});
  EXPECT_NEAR(Both.Mean("Lh"), One.Mean("Lh") + Other.Mean("Lh"), 1e-4);
  EXPECT_NEAR(Both.Mean("alpha1"), One.Mean("q01"), 0.01);
  EXPECT_NEAR(Both.Mean("beta2"), Other.Mean("q10"), 0.01);
}

TEST(MaximumLikelihood, NoFixedTransformBeatsTheEstimatedOne) {
  const SCRATCH Scratch;
  const SAMPLE Sample = RandomSample(15, 1, "");
  for (const char* Model : {"4", "7"}) {
    const double Kappa = Analyse(Sample, Format("%s; 1; kappa", Model)).Mean("Lh");
    for (const double Fixed : {0.01, 0.5, 1.0, 2.0, 3.0})
      EXPECT_GE(Kappa + 1e-4, Analyse(Sample, Format("%s; 1; kappa %f", Model, Fixed)).Mean("Lh"));

    // The line of a search in two dimensions shows the point that has its likelihood.
    const RESULTS Two = Analyse(Sample, Format("%s; 1; kappa; lambda", Model));
    EXPECT_GE(Two.Mean("Lh"), Kappa);
    const std::string Again =
        Format("%s; 1; kappa %.12f; lambda %.12f", Model, Two.Mean("Kappa"), Two.Mean("Lambda"));
    EXPECT_NEAR(Analyse(Sample, Again).Mean("Lh"), Two.Mean("Lh"), 2e-6);
  }
}

// A tree of 40 taxa, simulated.
const char* const SimulatedTree =
    "(21:1.0000,((((38:0.0228,(15:0.0008,8:0.0008):0.0221):0.0033,19:0.0261):0.0819,"
    "35:0.1080):0.5305,(((27:0.0650,11:0.0650):0.0175,36:0.0825):0.1292,(((((9:0.0333,"
    "((12:0.0210,((31:0.0002,33:0.0002):0.0179,(1:0.0019,37:0.0019):0.0162):0.0029):0.0006,"
    "((39:0.0061,23:0.0061):0.0121,((20:0.0021,10:0.0021):0.0104,"
    "32:0.0124):0.0058):0.0034):0.0116):0.0075,7:0.0408):0.0496,(((14:0.0379,((4:0.0159,"
    "30:0.0159):0.0110,(3:0.0039,2:0.0039):0.0230):0.0110):0.0186,(24:0.0442,(((5:0.0001,"
    "17:0.0001):0.0375,((29:0.0012,34:0.0012):0.0329,((6:0.0091,25:0.0091):0.0013,"
    "28:0.0105):0.0236):0.0034):0.0011,26:0.0386):0.0057):0.0122):0.0067,"
    "18:0.0632):0.0272):0.0483,13:0.1387):0.0207,((22:0.0112,16:0.0112):0.0198,"
    "40:0.0311):0.1284):0.0522):0.4269):0.3615)";

// Two binary traits of taxa 1, 2, ... on a tree.
SAMPLE TwoTraits(const char* Tree, const std::string& First, const std::string& Second) {
  std::string Data;
  for (size_t No = 1; No <= First.size(); No++)
    Data += Format("%s %c %c\n", TaxonName(static_cast<int>(No)).c_str(), First[No - 1],
                   Second[No - 1]);
  return {{Tree}, Data};
}

// Two binary traits that evolved apart on it.
SAMPLE TwoTraits() {
  return TwoTraits(SimulatedTree, "1111111111111011111101111111111111011111",
                   "1111111111111111111111111111111011111111");
}

// Each larger model holds the smaller at a point inside its bounds, or within Slack of it at a
// bound, so its maximum is at least as high.
void ExpectNoneBelowWhatItHolds(const SAMPLE& Sample,
                                const std::vector<std::pair<const char*, const char*>>& Nested,
                                double Slack = 1e-6) {
  const SCRATCH Scratch;
  for (const auto& [Larger, Smaller] : Nested)
    EXPECT_GE(Analyse(Sample, Larger).Mean("Lh") + Slack, Analyse(Sample, Smaller).Mean("Lh"))
        << Larger << " holds " << Smaller;
}

TEST(MaximumLikelihood, NoModelScoresBelowOneThatItHolds) {
  ExpectNoneBelowWhatItHolds(TwoTraits(), {{"3; 1", "2; 1"},
                                           {"2; 1; kappa", "2; 1"},
                                           {"3; 1; kappa", "3; 1"},
                                           {"2; 1; gamma 4", "2; 1; gamma 4 1000"},
                                           {"3; 1; covarion", "3; 1"}});
  // With the root's states weighed alike, a closed switch leaves half the weight on hidden states
  // that cannot change, ln 2 below the model without covarion, which the model holds only as the
  // switch grows fast. At the switch rate's bound of 1000 the hidden states differ by about the
  // rates over it.
  ExpectNoneBelowWhatItHolds(TwoTraits(), {{"3; 1; covarion; pis uni", "3; 1; pis uni"}},
                             /*Slack=*/0.01);
}

// Transforms of continuous models peak at their bounds, where random starts seldom arrive with the
// other transforms where they suit it: kappa at 3 with lambda just below 1 on a random walk of 8
// taxa, lambda at 1 rather than at 0 with kappa and OU on three traits of 6 taxa, and, on contrasts
// of three traits of 7 taxa, OU at its largest with kappa near 1, where the tries end at kappa 0.
TEST(MaximumLikelihood, TransformsFindTheirPeaksAtTheBounds) {
  const SAMPLE Walk = {{"((6:0.2466,2:0.9650):0.0429,(5:1.0223,(7:0.0032,((1:0.0131,(3:0.3995,"
                        "4:0.0905):0.1309):0.3064,8:0.2606):0.4373):0.0751):1.2684)"},
                       "A 0.5641\nB -5.7037\nC 1.3931\nD 0.9396\nE 1.5613\nF 3.1780\n"
                       "G 2.0437\nH 0.0927\n"};
  const SAMPLE Traits = {{"((1:0.3,2:0.5):0.7,((3:0.4,4:0.2):0.3,(5:0.6,6:0.9):0.25):0.6)"},
                         "A 1.2 3.1 0.5\nB 0.7 2.2 1.5\nC 2.5 4.0 -0.3\nD 1.9 3.3 0.8\n"
                         "E 0.1 1.5 2.2\nF -0.4 0.9 1.1\n"};
  ExpectNoneBelowWhatItHolds(Walk, {{"4; 1; seed 1; kappa; lambda", "4; 1; kappa 3; lambda"}});
  ExpectNoneBelowWhatItHolds(Traits, {{"4; 1; seed 1; kappa; lambda; ou", "4; 1; kappa; ou"}});
  const SAMPLE Even = {{"((3:0.009105,7:0.009105):0.439781,(((1:0.167012,6:0.167012):0.136085,"
                        "(2:0.093469,4:0.093469):0.209628):0.111063,5:0.414160):0.034726)"},
                       "A 6.5368 1.2744 2.4766\nB -0.3011 -0.8654 1.4856\nC 2.1474 -0.4506 2.1769\n"
                       "D 0.5899 -0.6617 -0.2209\nE 2.4593 -0.7854 1.5677\n"
                       "F 0.2440 -1.3801 1.9042\nG 2.1693 2.6570 1.6732\n"};
  ExpectNoneBelowWhatItHolds(Even, {{"7; 1; seed 1; kappa; ou", "7; 1; kappa; ou 200"}});
}

// A regression of 12 taxa whose best fit has kappa and delta at their upper bound and OU at its
// lower one, towards which the likelihood falls very slowly on OU's logarithm.
TEST(MaximumLikelihood, TransformsReachTheirNeutralBound) {
  const SAMPLE Sample = {
      {"((8:0.1767,3:0.0524):0.0942,(((10:0.1012,7:0.1366):0.1381,(11:0.0876,((2:0.0593,"
       "4:0.1889):0.0970,6:0.0210):0.1638):0.1239):0.0898,((9:0.0305,5:0.0244):0.1872,(12:0.0402,"
       "1:0.1209):0.0570):0.1218):0.1568)"},
      "A 1.3973 1.6092 -0.3118\nB 1.8396 0.6870 1.5812\nC 0.1407 -0.2312 -0.2793\n"
      "D 2.3257 0.7431 2.2101\nE 0.4865 0.5882 0.2293\nF 1.4991 0.8453 0.6948\n"
      "G 1.6409 0.6472 -0.0223\nH -0.4470 -0.4892 -0.0812\nI 0.5304 0.5167 0.2082\n"
      "J 1.8615 1.1688 -0.1213\nK 1.0540 1.2028 0.0872\nL 1.5421 1.2401 -0.0253\n"};
  ExpectNoneBelowWhatItHolds(Sample, {{"6; 1; seed 3; kappa; delta; lambda; ou",
                                       "6; 1; kappa 3; delta 3; lambda; ou 0.0000001"}});
}

// On these 4 taxa the likelihood of OU alone peaks at 2.63 and falls to a plateau from 20 up, on
// which it still rises a little towards the bound, where a search of the whole range ends.
TEST(MaximumLikelihood, OneTransformFindsItsPeakBesideAPlateau) {
  const SAMPLE Even = {{"((3:0.75968,4:0.75968):0.762025,(2:1.034756,1:1.034756):0.486949)"},
                       "A 0.661984701\nB -1.21366819\nC -1.064235544\nD -1.316567206\n"};
  ExpectNoneBelowWhatItHolds(
      Even, {{"7; 1; seed 1; ou", "7; 1; ou 2.634"}, {"7; 1; seed 2; ou", "7; 1; ou 2.634"}});
}

// On branches of hundreds of units the rates peak near 0.0005, far below where searches start, and
// every rate above 0.01 leaves the same level of likelihood: one rate for all changes of three
// states, and two free rates of a binary trait.
TEST(MaximumLikelihood, RatesFindTheirPeakOnALongTree) {
  const SAMPLE Three = {{"((8:394.4,((6:1257.8,7:359.2):1010.4,5:1139.8):1170.7):584.9,((3:411.5,"
                         "1:1381):869.6,(2:719.8,4:234.4):209.9):881.8)"},
                        "A 1\nB 2\nC 1\nD 2\nE 2\nF 2\nG 0\nH 0\n"};
  ExpectNoneBelowWhatItHolds(Three, {{"1; 1; restrictall q01", "1; 1; restrictall 0.000483"}});
  const SAMPLE Binary = {{"(((6:1362.5,3:1327.3,((2:1025.1,7:961.3):820.8,8:409.7):274.4):1360.8,"
                          "(5:770.1,1:775.5):1186.7):1443.2,4:1133.5)"},
                         "A 1\nB 0\nC 0\nD 1\nE 1\nF 0\nG 0\nH 1\n"};
  ExpectNoneBelowWhatItHolds(Binary,
                             {{"1; 1", "1; 1; restrict q01 0.000752; restrict q10 0.000803"}});
}

// 16 taxa on short branches, whose kappa has a peak near 0.3 and a higher one near 3.6 with fast
// rates.
TEST(MaximumLikelihood, KappaFindsItsPeakAtFastRates) {
  const SAMPLE Sample = TwoTraits(
      "((13:0.1571,(((4:0.0001,16:0.0001):0.0785,12:0.0785):0.0627,7:0.1412):0.0159):0.0429,"
      "(9:0.1893,(((6:0.0082,11:0.0082):0.0840,5:0.0922):0.0065,((14:0.0568,3:0.0568):0.0372,"
      "(((8:0.0375,(10:0.0208,15:0.0208):0.0167):0.0058,1:0.0432):0.0118,2:0.0550):0.0390):0.0048)"
      ":0.0905):0.0107)",
      "0000001010000000", "1111110101110111");
  ExpectNoneBelowWhatItHolds(Sample,
                             {{"2; 1; kappa", "2; 1; kappa 3"}, {"3; 1; kappa", "3; 1; kappa 3"}});
}

// 25 taxa whose best fit closes q12 and q13, where random starts mostly reach a lower peak that
// closes q13 and q21.
TEST(MaximumLikelihood, DependentFindsThePeakThatClosesOtherRates) {
  const SAMPLE Sample = TwoTraits(
      "(((((4:0.0232,8:0.0232):0.0100,24:0.0331):0.0120,((13:0.0089,10:0.0089):0.0129,"
      "(22:0.0018,3:0.0018):0.0200):0.0233):0.0052,15:0.0503):0.0497,(2:0.0920,(((((((7:0.0003,"
      "12:0.0003):0.0046,5:0.0049):0.0156,14:0.0205):0.0210,19:0.0415):0.0185,((25:0.0095,"
      "16:0.0095):0.0450,(1:0.0309,(18:0.0106,11:0.0106):0.0204):0.0235):0.0056):0.0206,"
      "6:0.0806):0.0092,(((23:0.0092,20:0.0092):0.0519,(21:0.0009,17:0.0009):0.0601):0.0134,"
      "9:0.0744):0.0154):0.0022):0.0080)",
      "1000111111010101001000011", "0011000011101011110111100");
  ExpectNoneBelowWhatItHolds(Sample, {{"3; 1", "3; 1; restrict q12 0"}});
}

// 20 taxa whose best fit closes q42 and has q43 fast, where random starts mostly reach a lower peak
// that closes q43.
TEST(MaximumLikelihood, DependentFindsThePeakTwoSwapsAway) {
  const SAMPLE Sample = TwoTraits(
      "((9:0.2733,17:0.2733):4.3420,(((4:0.0855,(18:0.0769,((6:0.0283,10:0.0283):0.0061,"
      "5:0.0344):0.0425):0.0086):0.4853,((3:0.0189,14:0.0189):0.2039,11:0.2228):0.3480):0.5520,"
      "((20:0.1724,19:0.1724):0.1362,(((((1:0.0016,7:0.0016):0.0015,2:0.0030):0.0573,(12:0.0098,"
      "15:0.0098):0.0505):0.0054,8:0.0657):0.0491,(16:0.0284,13:0.0284):0.0864):0.1938):0.8142)"
      ":3.4925)",
      "11101011101111111000", "10000010100000001000");
  ExpectNoneBelowWhatItHolds(Sample, {{"3; 1", "3; 1; restrict q43 200"}});
}

// 24 taxa whose best fit opens q31, which the peak that random starts mostly reach leaves closed.
TEST(MaximumLikelihood, DependentFindsThePeakThatOpensAClosedRate) {
  const SAMPLE Sample = TwoTraits(
      "((20:0.4762,((((14:0.0627,6:0.0627):0.0042,(1:0.0273,10:0.0273):0.0395):0.1137,"
      "11:0.1805):0.0038,(((4:0.0479,8:0.0479):0.0325,22:0.0804):0.0568,"
      "19:0.1372):0.0471):0.2919):0.3781,((((((12:0.0051,24:0.0051):0.0740,2:0.0790):0.0243,"
      "(21:0.0159,7:0.0159):0.0875):0.0499,5:0.1532):0.0798,((18:0.0786,(15:0.0343,(13:0.0206,"
      "17:0.0206):0.0137):0.0443):0.0864,(16:0.0466,23:0.0466):0.1184):0.0680):0.1998,"
      "(3:0.0119,9:0.0119):0.4209):0.4214)",
      "110101010111111111111111", "001000101000000000000000");
  ExpectNoneBelowWhatItHolds(Sample, {{"3; 1", "3; 1; restrict q31 0.5"}});
}

// 30 taxa whose best fit has q31 and q34 both at their bound, which random starts seldom reach:
// their best peak has q31 closed, and a lower one lies nearer the best. Seeds 2, 24 and 7 each
// reach it by another way.
TEST(MaximumLikelihood, DependentFindsThePeakThatFewStartsLeadTo) {
  const SAMPLE Sample = TwoTraits(
      "((9:0.3929,(23:0.1734,(((14:0.0629,(25:0.0324,19:0.0324):0.0306):0.0125,10:0.0754):0.0579,"
      "((17:0.0584,(20:0.0453,15:0.0453):0.0131):0.0555,((((24:0.0010,1:0.0010):0.0380,(18:0.0094,"
      "29:0.0094):0.0296):0.0170,13:0.0560):0.0208,(27:0.0659,22:0.0659):0.0109):0.0371):0.0195)"
      ":0.0400):0.2195):0.2928,((((12:0.0254,(((11:0.0036,7:0.0036):0.0064,28:0.0100):0.0104,"
      "26:0.0204):0.0049):0.1432,(2:0.0009,30:0.0009):0.1677):0.1295,(8:0.2712,(3:0.1727,"
      "21:0.1727):0.0985):0.0268):0.1904,(6:0.2194,((4:0.0224,16:0.0224):0.0385,5:0.0609):0.1585)"
      ":0.2691):0.1972)",
      "100001011100011001110001101010", "100001011100111001110101101010");
  ExpectNoneBelowWhatItHolds(Sample, {{"3; 1; seed 2", "3; 1; restrict q31 1000"},
                                      {"3; 1; seed 24", "3; 1; restrict q31 1000"},
                                      {"3; 1", "3; 1; restrict q31 1000"}});
}

// 8 taxa whose best fit of the switching model has q34 fast and qID slow, beside a lower peak with
// the same rates closed that has them the other way round, which the tries mostly reach.
TEST(MaximumLikelihood, SwitchingModelFindsThePeakThatTradesTwoOpenRates) {
  const SAMPLE Sample = TwoTraits(
      "(((1:0.2,2:0.2):0.3,(3:0.4,4:0.1):0.1):0.4,((5:0.3,6:0.3):0.2,(7:0.1,8:0.6):0.3):0.2)",
      "00011110", "01110011");
  ExpectNoneBelowWhatItHolds(
      Sample, {{"10; 1; mltries 2; seed 2", "10; 1; mltries 2; seed 2; restrict q34 9"}});
}

// 30 taxa whose best fit opens q21 to its bound and q42 beside it, from a peak that random starts
// mostly reach, on two seeds.
TEST(MaximumLikelihood, DependentFindsThePeakTwoOpenedRatesAway) {
  const SAMPLE Sample = TwoTraits(
      "((((28:0.0621,(9:0.0150,(10:0.0109,1:0.0109):0.0041):0.0472):0.0622,((22:0.1014,((24:0.0028,"
      "(18:0.0001,16:0.0001):0.0026):0.0636,26:0.0664):0.0350):0.0198,(12:0.0762,6:0.0762):0.0450)"
      ":0.0031):0.0937,(5:0.0085,23:0.0085):0.2096):1.6358,((((7:0.1848,(11:0.0208,29:0.0208)"
      ":0.1640):0.0595,((4:0.1255,14:0.1255):0.1046,(19:0.0300,13:0.0300):0.2000):0.0143):0.2764,"
      "((20:0.0739,2:0.0739):0.0705,8:0.1445):0.3762):0.3113,((((3:0.0173,30:0.0173):0.0073,"
      "17:0.0246):0.0197,(27:0.0059,21:0.0059):0.0384):0.6680,(25:0.0613,15:0.0613):0.6510)"
      ":0.1198):1.0219)",
      "110001011101001000010000010100", "110001011101001000010000000100");
  ExpectNoneBelowWhatItHolds(Sample, {{"3; 1; seed 13", "3; 1; restrict q21 1000"},
                                      {"3; 1; seed 6", "3; 1; restrict q21 1000"}});
}

// 60 taxa whose best fit closes q31, where random starts mostly reach a lower peak that keeps every
// rate open, on two seeds.
TEST(MaximumLikelihood, DependentFindsThePeakThatClosesAnOpenRate) {
  const SAMPLE Sample = TwoTraits(
      "((((21:0.3454,(((46:0.0357,(28:0.0185,25:0.0185):0.0171):0.1344,((17:0.0714,((32:0.0022,"
      "51:0.0022):0.0454,3:0.0476):0.0238):0.0186,20:0.0900):0.0800):0.1405,(((33:0.0142,"
      "9:0.0142):0.1349,(((((19:0.0167,(53:0.0091,((57:0.0040,2:0.0040):0.0019,(12:0.0031,"
      "42:0.0031):0.0028):0.0032):0.0076):0.0212,59:0.0379):0.0039,((39:0.0024,36:0.0024):0.0103,"
      "(52:0.0116,11:0.0116):0.0011):0.0291):0.0410,26:0.0828):0.0082,(((29:0.0013,"
      "15:0.0013):0.0060,18:0.0074):0.0139,5:0.0213):0.0696):0.0582):0.1005,((41:0.0071,"
      "(30:0.0044,14:0.0044):0.0027):0.1715,((45:0.1069,(13:0.0364,(40:0.0090,"
      "22:0.0090):0.0274):0.0705):0.0198,(((54:0.0092,47:0.0092):0.0049,35:0.0141):0.0900,"
      "58:0.1041):0.0226):0.0519):0.0710):0.0609):0.0350):0.2621,((((56:0.0210,(7:0.0083,"
      "34:0.0083):0.0127):0.0284,1:0.0495):0.0197,(16:0.0160,10:0.0160):0.0532):0.0831,"
      "((6:0.0030,49:0.0030):0.0524,(((38:0.0170,(8:0.0157,(44:0.0087,"
      "43:0.0087):0.0070):0.0012):0.0195,(4:0.0103,48:0.0103):0.0261):0.0171,"
      "60:0.0535):0.0019):0.0968):0.4554):0.3803,(((31:0.0161,27:0.0161):0.0020,"
      "50:0.0181):0.0809,55:0.0990):0.8889):0.0592,((37:0.0012,24:0.0012):0.0584,"
      "23:0.0596):0.9875)",
      "111011101111101111101111110010011111101101001010101111111010",
      "000000100000110010010100101101000110000110000010000001000000");
  ExpectNoneBelowWhatItHolds(
      Sample, {{"3; 1", "3; 1; restrict q31 0"}, {"3; 1; seed 1", "3; 1; restrict q31 0"}});
}

// 60 taxa whose best fit closes q13, q21 and q34, where the random starts of seed 1 mostly reach a
// lower ridge that closes q13 and q43, along which q31 and q34 matter little.
TEST(MaximumLikelihood, DependentFindsThePeakBeyondTheRidgeThatStartsReach) {
  const SAMPLE Sample = TwoTraits(
      "(((((51:0.0377,(5:0.0054,21:0.0054):0.0324):0.0459,((12:0.0218,(33:0.0017,"
      "42:0.0017):0.0202):0.0355,(1:0.0095,13:0.0095):0.0478):0.0263):0.1484,(46:0.0229,"
      "7:0.0229):0.2092):0.3786,(((((45:0.0731,(35:0.0157,23:0.0157):0.0575):0.1386,(2:0.2089,"
      "(((((19:0.0248,49:0.0248):0.0371,15:0.0619):0.0085,(50:0.0650,43:0.0650):0.0054):0.0943,"
      "(18:0.1006,(10:0.0134,(57:0.0120,(28:0.0045,"
      "40:0.0045):0.0075):0.0015):0.0872):0.0641):0.0216,((((24:0.0264,16:0.0264):0.0383,"
      "48:0.0648):0.0067,(60:0.0299,29:0.0299):0.0415):0.0467,((22:0.0037,32:0.0037):0.0777,"
      "34:0.0814):0.0368):0.0681):0.0226):0.0028):0.1003,((31:0.1151,(((58:0.0051,"
      "36:0.0051):0.0161,3:0.0212):0.0499,59:0.0711):0.0440):0.0363,(11:0.0531,((39:0.0209,"
      "(14:0.0052,41:0.0052):0.0157):0.0154,(25:0.0034,"
      "44:0.0034):0.0329):0.0169):0.0983):0.1606):0.1313,37:0.4434):0.0531,(((56:0.0371,"
      "52:0.0371):0.0338,(((20:0.0009,4:0.0009):0.0273,17:0.0282):0.0164,(26:0.0166,"
      "8:0.0166):0.0280):0.0262):0.1827,((38:0.0178,(53:0.0059,55:0.0059):0.0119):0.0647,"
      "(9:0.0405,(30:0.0078,(27:0.0041,"
      "54:0.0041):0.0037):0.0327):0.0420):0.1710):0.2429):0.1142):0.2284,(47:0.0012,"
      "6:0.0012):0.8378)",
      "000000001000000000000000000000001000000001000000000000000000",
      "111111111111111110111011111111001111011111111110111111111101");
  ExpectNoneBelowWhatItHolds(Sample, {{"3; 1; seed 1", "3; 1; restrict q21 0"}});
}

// 24 taxa whose first trait has a peak near alpha1 2 and beta1 0.6, and a higher one at rates a
// hundred times as fast, which random starts mostly miss.
TEST(MaximumLikelihood, IndependentFindsThePeakAtFastRates) {
  const SAMPLE Sample = TwoTraits(
      "(((4:0.2625,22:0.2625):0.5343,((10:0.0292,(14:0.0185,(11:0.0168,16:0.0168):0.0017):0.0108)"
      ":0.6174,((21:0.0099,18:0.0099):0.0975,24:0.1074):0.5393):0.1502):0.2342,((12:0.0322,"
      "7:0.0322):0.3735,(((23:0.0843,((13:0.0017,2:0.0017):0.0435,(1:0.0216,17:0.0216):0.0236)"
      ":0.0391):0.2401,(((15:0.0135,(9:0.0075,20:0.0075):0.0060):0.0029,19:0.0164):0.1428,"
      "(8:0.1292,3:0.1292):0.0300):0.1652):0.0319,(5:0.0067,6:0.0067):0.3496):0.0494):0.6254)",
      "111001111111111111111011", "000111100001000000000110");
  ExpectNoneBelowWhatItHolds(Sample, {{"2; 1", "2; 1; restrict alpha1 281; restrict beta1 41"}});
}

// Kappa near 0 makes every branch alike, and a strong OU then leaves the weighted design of these
// 30 taxa singular, though their predictors are not: a point that a search may visit, and an
// impossible one.
TEST(MaximumLikelihood, ARegressionGoesOnPastAPointWhereItsTransformsLeaveNoFit) {
  const SCRATCH Scratch;
  std::string Tree =
      "((22,16),(((((5,11),4),((6,(30,(3,27))),(26,1))),((25,((9,15),((23,((12,19),29)),(((10,14),"
      "((13,21),8)),17)))),(7,28))),((18,(2,20)),24)))";
  // Every branch 0.1 long.
  for (size_t At = Tree.size() - 1; At > 0; At--)
    if (Tree[At - 1] != '(' && Tree[At - 1] != ',' && (Tree[At] == ',' || Tree[At] == ')'))
      Tree.insert(At, ":0.1");
  const std::string Data =
      "A 1.0 0.5 0.5\nB 2.8 1.1 0.0\nC 0.5 1.2 0.3\nD 0.8 0.6 -0.7\nE 0.2 0.3 -1.4\n"
      "F 0.8 1.1 -0.7\nG -0.6 0.3 -0.5\nH 0.5 0.5 1.1\nI 0.0 1.1 0.5\nJ 0.7 0.8 1.9\n"
      "K 0.3 0.1 -2.0\nL 0.4 -0.5 1.5\nM 0.7 0.5 0.7\nN 0.9 0.9 1.9\nO 0.6 0.9 0.9\n"
      "P 0.3 0.0 0.0\nQ 1.0 0.9 1.1\nR 2.6 1.1 -0.5\nS 1.7 1.6 1.5\nT 2.7 0.7 -0.6\n"
      "U 0.0 0.9 1.2\nV -0.3 -0.4 -0.3\nW 1.0 0.6 1.0\nX 1.1 0.7 -0.2\nY 0.4 0.9 -0.1\n"
      "Z 1.0 0.3 0.0\nT27 1.1 0.5 -0.6\nT28 -0.3 0.2 -0.2\nT29 0.4 0.4 2.0\nT30 -0.1 0.6 -0.5\n";
  const RESULTS Log =
      Analyse({{Tree}, Data}, "6; 1; kappa 0.0000001; delta 0.3176; lambda 0.836; ou 128");
  EXPECT_EQ(Log.Mean("Lh"), Impossible);
}

TEST(MaximumLikelihood, OneTransformWhoseMaximumIsAtItsBoundEndsThere) {
  const SCRATCH Scratch;
  // Data unrelated to the tree are best fitted by a tree that is nearly all tips.
  std::string Data;
  for (int No = 1; No <= 40; No++) Data += Format("%s %d\n", TaxonName(No).c_str(), No % 2);
  const SAMPLE Sample = {{SimulatedTree}, Data};
  const RESULTS Estimated = Analyse(Sample, "4; 1; delta");
  EXPECT_EQ(Estimated.Mean("Delta"), DeltaRange.Max);
  EXPECT_EQ(Estimated.Mean("Lh"), Analyse(Sample, "4; 1; delta 3").Mean("Lh"));
}

}  // namespace
}  // namespace cladovex
