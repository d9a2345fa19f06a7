// Sequence files in the FASTA format, and the letters of sequences.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/outfile.h"

namespace cladovex {

struct FASTA {
  std::vector<std::string> Seq;
  std::vector<std::string> Tags;  // what follows the ">" of each tag line, blanks included

  int NoOfSeq() const { return static_cast<int>(Seq.size()); }
};

// Lines before the first tag line are ignored, so a file without one holds no sequences.
FASTA LoadFasta(const std::string& FileName);
void SaveFasta(const std::string& FileName, const FASTA& Fasta);

// A Width of 0 keeps the sequence on one line.
void WriteFasta(OUTFILE& Out, const std::string& Tag, std::string_view Seq, size_t Width);

bool IsValidFastaStart(std::string_view Line);
std::string RemoveFastaTag(std::string_view Line);

// True when the characters differ.
bool IsChar(char A, char B);

std::string revstr(std::string Text);

// The reverse complement of a nucleotide sequence, in upper case.
std::string MakeComplement(std::string Seq);

}  // namespace cladovex
