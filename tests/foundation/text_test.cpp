/*
 * Checks how text is read, split, parsed and written, along with a straight-line fit. Tests of
 * TEXTFILE write a small file with WriteText while a SCRATCH is alive, load it and compare its
 * lines; expected failures are caught as messages by ErrorOf. For numbers, the character checks
 * IsValidInt and IsValidDouble are kept apart from ParseInt and ParseDouble, which give a value or
 * nothing and follow other rules.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/genlib.h"
#include "foundation/linefit.h"
#include "foundation/outfile.h"
#include "foundation/textfile.h"
#include "support/harness.h"

namespace cladovex {
namespace {

WORDS LinesOf(const std::string& Text, bool RemoveComments) {
  const SCRATCH Scratch;
  const TEXTFILE File = LoadTextFile(WriteText("f", Text), RemoveComments);
  // Copies the lines into strings of their own, because the views in Data would dangle once File
  // is gone.
  return {File.Data.begin(), File.Data.end()};
}

TEST(TextFile, SplitsAtEveryKindOfLineBreak) {
  EXPECT_EQ(LinesOf("", false), WORDS({""}));
  // A break at the end of the text is followed by one more, empty line.
  EXPECT_EQ(LinesOf("a\r\nb\n", false), WORDS({"a", "b", ""}));
  // Only \r\n counts as a single break. Here a lone \r comes before it and makes an empty line,
  // and in the next case \n\r is two breaks.
  EXPECT_EQ(LinesOf("a\r\r\nb", false), WORDS({"a", "", "b"}));
  EXPECT_EQ(LinesOf("a\n\rb", false), WORDS({"a", "", "b"}));
  // A line of 3 MiB, to show that no line is cut or split at a buffer's size.
  const std::string Long(3 << 20, 'x');
  EXPECT_EQ(LinesOf(Long + "\ny", false), WORDS({Long, "y"}));
}

// Spreadsheets begin their UTF-8 files with a byte-order mark.
TEST(TextFile, DropsAByteOrderMarkAtTheStartOnly) {
  const std::string Mark = "\xEF\xBB\xBF";
  for (const bool RemoveComments : {false, true}) {
    EXPECT_EQ(LinesOf(Mark + "A 0\nB 1", RemoveComments), WORDS({"A 0", "B 1"}));
    EXPECT_EQ(LinesOf("A" + Mark, RemoveComments), WORDS({"A" + Mark}));
  }
}

// Printed, a name with a NUL in it would end there.
TEST(TextFile, TakesANulForABlank) {
  // The length is passed because a string built from the literal alone would end at the NUL.
  EXPECT_EQ(LinesOf(std::string("a\0b\nc", 5), false), WORDS({"a b", "c"}));
}

TEST(TextFile, RemovesCommentsOnlyOnRequest) {
  // A comment may run across a line break, which goes with it, so x and y end up on one line. One
  // that is never closed runs to the end of the text without an error.
  EXPECT_EQ(LinesOf("x[one\ntwo]y\nab[cd", true), WORDS({"xy", "ab"}));
  EXPECT_EQ(LinesOf("[a[b]]", false), WORDS({"[a[b]]"}));
  EXPECT_EQ(ErrorOf([] { LinesOf("[a[b]]", true); }), "File f has nested comments\n");
  EXPECT_EQ(ErrorOf([] { LinesOf("a]b", true); }), "Found close comment with out opening in f\n");
}

// The lines are views, of the bytes read and of lines made anew: a file of a few bytes keeps them
// inside its string, which a move would take along.
TEST(TextFile, KeepsItsLinesWhereverItIsMoved) {
  const SCRATCH Scratch;
  // The first text is short enough to be kept inside a string object; the second has a line put
  // together anew, xy, and is too long for that.
  for (const std::string& Text : WORDS{"a\nb", "x[c]y\n" + std::string(100, 'z')}) {
    TEXTFILE File = LoadTextFile(WriteText("f", Text), true);
    const WORDS Before(File.Data.begin(), File.Data.end());
    std::vector<TEXTFILE> Files;
    Files.push_back(std::move(File));
    // Growing the vector may move the file once more, after the move into the vector and before
    // the one out of it.
    Files.emplace_back();
    const TEXTFILE Moved = std::move(Files.front());
    EXPECT_EQ(WORDS(Moved.Data.begin(), Moved.Data.end()), Before) << Text;
  }
}

TEST(TextFile, RefusesAMissingFileAndAFolder) {
  const SCRATCH Scratch;
  for (const std::string Name : {"absent", "."})
    EXPECT_EQ(ErrorOf([&] { LoadTextFile(Name, false); }),
              "Could not open file " + Name + " for reading\n");
}

TEST(OutFile, ReportsWhatCannotBeOpenedOrWritten) {
  EXPECT_EQ(ErrorOf([] { OpenWrite("absent/f"); }), "Could not open file absent/f for writting\n");
  // On Linux, /dev/full opens like any file but refuses every write for want of space.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
  OUTFILE Full = OpenWrite("/dev/full");
  Full.Print("%d", 1);
  // Print must get by without an error of its own, and Close is where the lost output has to be
  // reported.
  EXPECT_EQ(ErrorOf([&] { Full.Close(); }), "Could not write to file /dev/full\n");
}

TEST(Words, TheLastWordAllowedKeepsTheRest) {
  EXPECT_EQ(MakeArgv("  a \t b\r\n"), WORDS({"a", "b"}));
  // With a limit of 2 the second word takes all that is left, its inner blanks included.
  EXPECT_EQ(MakeArgv("a b  c d", 2), WORDS({"a", "b  c d"}));
  // Separators at the ends or in a row make no empty words.
  EXPECT_EQ(MakeArgvChar(";;a;;b;", ';'), WORDS({"a", "b"}));
  EXPECT_EQ(MakeArgvChar("a;b;c", ';', 2), WORDS({"a", "b;c"}));
}

TEST(Words, PlainDecimalsHaveNoSignPlusAndNoExponent) {
  // An empty text, a lone sign and a lone point all pass, so a text that passes need not hold a
  // number.
  for (const char* Text : {"  12.5", "-0.3", "7", "", "-", "."})
    EXPECT_TRUE(IsValidDouble(Text)) << Text;
  for (const char* Text : {"+1", "1e5", "1.2.3", "1 ", "12a"})
    EXPECT_FALSE(IsValidDouble(Text)) << Text;
  for (const char* Text : {"42", "-7", "", "-"}) EXPECT_TRUE(IsValidInt(Text)) << Text;
  for (const char* Text : {" 42", "4.0", "+3"}) EXPECT_FALSE(IsValidInt(Text)) << Text;
}

TEST(Words, ANumberIsParsedWholeOrNotAtAll) {
  EXPECT_EQ(ParseInt("-7"), -7);
  // The last one is 2^31, one more than the largest 32-bit int.
  for (const char* Text : {"1e6", "", "-", "+3", "2147483648"})
    EXPECT_FALSE(ParseInt(Text)) << Text;
  EXPECT_EQ(ParseDouble("-2e-1"), -0.2);
  // strtod would take nan, inf and the hexadecimal forms; ParseDouble refuses them, along with
  // values too large for a double.
  for (const char* Text : {"1,5", "1abc", "nan", "inf", "1e999", "", "0x10", "0x1p3"})
    EXPECT_FALSE(ParseDouble(Text)) << Text;
}

// strtod is the reference: whatever the word, the same value to the bit, or no value for both.
TEST(Words, ADecimalHasTheValueThatStrtodGives) {
  std::mt19937 Draw(5);
  // Gives from 0 to Most digits, so either side of the point may be empty and words such as "-" or
  // "." can turn up, which both parsers must refuse.
  const auto Digits = [&](int Most) {
    std::string Text(std::uniform_int_distribution(0, Most)(Draw), '0');
    for (char& Digit : Text) Digit = static_cast<char>('0' + Draw() % 10);
    return Text;
  };
  // Signs, a value below the range of doubles, the least and largest doubles and just past them.
  WORDS Words = MakeArgv(
      "+1.5 -+1 1e-400 4.9e-324 2.4703282292062328e-324 1.7976931348623157e308 "
      "1.7976931348623159e308 -0 .5 5. . 1e e5 0.1e+2 1E-5 00012");
  for (int Word = 0; Word < 20000; Word++) {
    std::string Text = Draw() % 4 == 0 ? "-" : "";
    Text += Digits(20);
    if (Draw() % 2 == 0) {
      Text += '.';
      Text += Digits(20);
    }
    if (Draw() % 3 == 0) {
      Text += Draw() % 2 == 0 ? "e" : "e-";
      // Exponents go up to 399, past the range of doubles in both directions.
      Text += std::to_string(Draw() % 400);
    }
    Words.push_back(Text);
  }
  for (const std::string& Word : Words) {
    char* Stop = nullptr;
    const double Value = std::strtod(Word.c_str(), &Stop);
    // strtod has to use up the whole word and give a finite value. It stops at the end of an empty
    // word too, hence the first condition. 1.7976931348623159e308 becomes infinite and so counts
    // as no number, while 1e-400 becomes 0 and counts as one.
    const bool Whole = !Word.empty() && Stop == Word.c_str() + Word.size() && std::isfinite(Value);
    const std::optional<double> Parsed = ParseDouble(Word);
    // Ends the test on a mismatch, so that Parsed is never read below without a value.
    ASSERT_EQ(Parsed.has_value(), Whole) << Word;
    if (Whole) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*Parsed), std::bit_cast<std::uint64_t>(Value)) << Word;
    }
  }
}

TEST(Format, HasNoLengthLimit) {
  const std::string Long(1000, 'x');
  EXPECT_EQ(Format("%s%d", Long.c_str(), 7), Long + "7");
}

TEST(LineFit, MatchesAWorkedExample) {
  // The means are 1 and 8/3, and the sums of squares and products about them are 2 for X, 26/3 for
  // Y and 4 for both. The slope is 4 / 2 = 2, the intercept 8/3 - 2 = 2/3, and R squared 16 / (2 *
  // 26/3) = 12/13.
  const LINEFIT Fit = CalcRSqr(std::array{0.0, 1.0, 2.0}, std::array{1.0, 2.0, 5.0});
  EXPECT_DOUBLE_EQ(Fit.Slope, 2);
  EXPECT_NEAR(Fit.Intercept, 2.0 / 3, 1e-15);
  EXPECT_DOUBLE_EQ(Fit.RSqr, 12.0 / 13);
}

}  // namespace
}  // namespace cladovex
