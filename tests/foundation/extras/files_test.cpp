/*
 * Checks small readers, writers and printers by the values or text they give. WriteText returns
 * the name of the file it wrote, which goes straight to a loader, and OutputOf and ErrorOf turn
 * what a call prints or reports into a string.
 */
#include <gmock/gmock.h>

#include <bit>

#include "foundation/extras/fasta.h"
#include "foundation/extras/hexdump.h"
#include "foundation/extras/matrixprint.h"
#include "foundation/extras/numfile.h"
#include "foundation/extras/streams.h"
#include "foundation/genlib.h"
#include "support/harness.h"
#include "support/matrices.h"

namespace cladovex {
namespace {

using testing::ElementsAre;

TEST(Fasta, JoinsTheLinesAfterEachTag) {
  const SCRATCH Scratch;
  // Text before the first tag is dropped. Lines are joined without a break, a blank one adding
  // nothing, and only the first > of a tag line is taken off.
  const FASTA Fasta = LoadFasta(WriteText("f", "notes\n> a [1]\nAC\n\n GT\n\t>b>c\n>d\nTT"));
  EXPECT_EQ(Fasta.Tags, WORDS({" a [1]", "b>c", "d"}));
  EXPECT_EQ(Fasta.Seq, WORDS({"AC GT", "", "TT"}));
  EXPECT_EQ(LoadFasta(WriteText("f", "ACGT\n")).NoOfSeq(), 0);
}

TEST(Fasta, WritesWhatItCanReadBack) {
  const SCRATCH Scratch;
  const FASTA Saved{{std::string(160, 'A'), "", std::string(81, 'C')}, {"x", "y", "z"}};
  SaveFasta("f", Saved);
  EXPECT_EQ(LoadFasta("f").Seq, Saved.Seq);
  EXPECT_EQ(OutputOf([] { WriteFasta(StdOut(), "t", "ACGTA", 2); }), "> t\nAC\nGT\nA\n");
  // A last line that is exactly full is followed by an empty one.
  EXPECT_EQ(OutputOf([] { WriteFasta(StdOut(), "t", "ACGT", 2); }), "> t\nAC\nGT\n\n");
}

TEST(Fasta, ComplementsTheReversedSequence) { EXPECT_EQ(MakeComplement("aacgTn"), "NACGTT"); }

TEST(NumberFiles, TableSkipsBlankLinesAndNamesABadWord) {
  const SCRATCH Scratch;
  EXPECT_THAT(LoadNumFile(WriteText("f", "1 -2.5\t3\n \n.5\n")).Data,
              ElementsAre(ElementsAre(1, -2.5, 3), ElementsAre(0.5)));
  // Lines and tokens are counted from zero, blank lines included, and a number with an exponent is
  // refused.
  EXPECT_THAT(
      ErrorOf([] { LoadNumFile(WriteText("f", "\n1 2 1e5")); }),
      testing::EndsWith(" Error: Token 1e5 is not a valid number, Line 1, Token number 2\n"));
}

TEST(NumberFiles, ListKeepsTheLinesThatAreOneNumber) {
  const SCRATCH Scratch;
  EXPECT_THAT(LoadDouble(WriteText("f", "size\n 1.5[cm]\n2 3\n\n-4")), ElementsAre(1.5, 0, -4));
}

TEST(Streams, OpenOnlyWhatCanBeRead) {
  const SCRATCH Scratch;
  std::ifstream File = OpenRead(WriteText("f", "a\nb\n"));
  EXPECT_EQ(File.get(), 'a');
  GotoFileEnd(File);
  EXPECT_TRUE(File.eof());
  EXPECT_NO_THROW(OpenRead(WriteText("empty", "")));
  EXPECT_EQ(ErrorOf([] { OpenRead("absent"); }), "Could not open file absent for reading\n");
  // On Linux a folder can be opened as a stream but not read, so a successful open alone does not
  // settle it.
  EXPECT_EQ(ErrorOf([] { OpenRead("."); }), "Could not open file . for reading\n");
}

TEST(Streams, PrintTheDayFirst) {
  std::tm Local{};
  strptime("2009-02-12 07:05:03", "%Y-%m-%d %H:%M:%S", &Local);
  // The -1 lets mktime work out whether daylight saving applies, instead of taking the zero set
  // above as a no.
  Local.tm_isdst = -1;
  EXPECT_EQ(OutputOf([&] { PrintTime(StdOut(), std::mktime(&Local)); }), "12/02/2009 7:05:03");
}

TEST(Printers, WriteListsInBraces) {
  const MATRIX M = MatrixOf({{0, 1}, {3, 0}});
  EXPECT_EQ(OutputOf([&] { PrintMathematicaVect(M[1], "v=", StdOut()); }),
            "v={3.0000000000,0.0000000000};\n");
  // Each entry x is printed as log(x + 1): 0.693 for 1 and 1.386 for 3.
  EXPECT_EQ(OutputOf([&] { PrintMathematicaTFMatrix(M, "m=", StdOut()); }),
            "m={{0.0000000000,0.6931471806},\n{1.3862943611,0.0000000000}\n};\n");
}

TEST(Printers, WriteTheBytesOfDoubles) {
  if (std::endian::native != std::endian::little) GTEST_SKIP();
  // Zero bytes print as one digit, and f0 is widened as a negative char to fffffff0, so the eight
  // bytes make 6 + 8 + 2 characters.
  EXPECT_EQ(OutputOf([] { double2HexString(1); }), "000000fffffff03f");

  const SCRATCH Scratch;
  OUTFILE Out = OpenWrite("f");
  PrintMatrixBinary(MatrixOf({{1, -2}}), "m", Out);
  // Closing first makes sure that buffered text has reached the file before it is read.
  Out.Close();
  EXPECT_EQ(ReadText("f"), "Matrix: m\n1\t2\n0000000000000FF3\t000000000000000C\t\n");
}

}  // namespace
}  // namespace cladovex
