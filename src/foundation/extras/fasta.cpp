/*
 * Reads and writes tagged sequences, and turns a nucleotide sequence into its reverse complement.
 * Loading opens a new entry at each tag line and appends the lines that follow to the newest one,
 * so Tags and Seq grow together and share their index. Saving relies on that pairing.
 */
#include "foundation/extras/fasta.h"

#include <algorithm>
#include <utility>

#include "foundation/genlib.h"
#include "foundation/textfile.h"

namespace cladovex {

FASTA LoadFasta(const std::string& FileName) {
  FASTA Fasta;
  for (const std::string_view Line : LoadTextFile(FileName, false).Data) {
    if (IsValidFastaStart(Line)) {
      Fasta.Tags.push_back(RemoveFastaTag(Line));
      Fasta.Seq.emplace_back();
    } else if (!Fasta.Seq.empty()) {
      Fasta.Seq.back() += Line;
    }
  }
  return Fasta;
}

void SaveFasta(const std::string& FileName, const FASTA& Fasta) {
  constexpr size_t Width = 80;
  OUTFILE Out = OpenWrite(FileName);
  for (int I = 0; I < Fasta.NoOfSeq(); I++) WriteFasta(Out, Fasta.Tags[I], Fasta.Seq[I], Width);
  Out.Close();
}

void WriteFasta(OUTFILE& Out, const std::string& Tag, std::string_view Seq, size_t Width) {
  Out.Print("> %s\n", Tag.c_str());
  // At a Width of 80, 200 letters give lines of 80, 80 and 40. A Width of 0 must not enter the
  // loop, since removing nothing would never end it.
  for (; Width > 0 && Seq.size() >= Width; Seq.remove_prefix(Width)) {
    Out.Write(Seq.substr(0, Width));
    Out.Write("\n");
  }
  Out.Write(Seq);
  Out.Write("\n");
}

bool IsValidFastaStart(std::string_view Line) {
  const size_t First = Line.find_first_not_of(" \t");
  return First != std::string_view::npos && Line[First] == '>';
}

std::string RemoveFastaTag(std::string_view Line) {
  // In a line without ">", find gives npos, and npos + 1 wraps to 0, so the whole line comes back.
  return std::string(Line.substr(Line.find('>') + 1));
}

bool IsChar(char A, char B) { return A != B; }

std::string revstr(std::string Text) {
  std::reverse(Text.begin(), Text.end());
  return Text;
}

std::string MakeComplement(std::string Seq) {
  constexpr std::string_view Bases = "ACGT";
  constexpr std::string_view Partners = "TGCA";
  Seq = MakeUpper(revstr(std::move(Seq)));
  // Letters outside ACGT, such as N, stay as they are. AACG is reversed to GCAA and becomes CGTT.
  for (char& Letter : Seq)
    if (const size_t Base = Bases.find(Letter); Base != std::string_view::npos)
      Letter = Partners[Base];
  return Seq;
}

}  // namespace cladovex
