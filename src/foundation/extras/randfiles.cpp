/*
 * Saves a random-number stream to a binary file, restores it, and writes streams out as text or as
 * raw test words. SaveStates and LoadStates must agree on the order of the leading words, which
 * FIELD names for the reader. Loading checks the size and position before it builds the state, and
 * throws rather than return a partial one.
 */
#include "foundation/extras/randfiles.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/errors.h"
#include "foundation/littleendian.h"
#include "foundation/textfile.h"

namespace cladovex {
namespace {

// Follows the order of the writes in SaveStates, so a change to one needs the same change in the
// other. NoOfFields, here 4, is also the index of the first state word.
enum FIELD { SizeField, SeedField, PIDField, PosField, NoOfFields };

std::vector<std::uint32_t> WholeWords(std::string_view Bytes) {
  // The division drops an incomplete last word: 10 bytes give 2 words. The loop passes the same
  // view each time and relies on TakeValue to move it forward.
  std::vector<std::uint32_t> Words(Bytes.size() / sizeof(std::uint32_t));
  for (std::uint32_t& Word : Words) Word = TakeValue<std::uint32_t>(Bytes);
  return Words;
}

}  // namespace

void SaveStates(const RANDSTATES& RS, const std::string& FileName) {
  std::optional<OUTFILE> File = OUTFILE::TryOpen(FileName);
  if (!File)
    throw Fatal("Could not open file %s to write to. %s::%d\n", FileName.c_str(), "RandLib",
                __LINE__);
  WriteValue<std::uint32_t>(*File, RS.Size());
  WriteValue<std::uint32_t>(*File, RS.Seed);
  WriteValue<std::uint32_t>(*File, RS.PID);
  WriteValue<std::uint32_t>(*File, RS.Pos);
  for (const std::uint32_t Word : RS.State) WriteValue<std::uint32_t>(*File, Word);
  File->Close();
}

RANDSTATES LoadStates(const std::string& FileName) {
  const char* Name = FileName.c_str();
  const std::optional<std::string> Bytes = ReadFile(FileName);
  if (!Bytes) throw Fatal("Could not open file %s for reading\n", Name);

  const std::vector<std::uint32_t> Words = WholeWords(*Bytes);
  if (Words.size() < NoOfFields) throw Fatal("State file %s is cut short\n", Name);
  // Read as signed numbers, words of 2^31 and above turn negative and fail the range test below.
  const auto Size = static_cast<std::int32_t>(Words[SizeField]);
  const auto Pos = static_cast<std::int32_t>(Words[PosField]);
  // Pos may equal Size, but Size must be greater than RandStateLag.
  if (Size <= RandStateLag || Pos < 0 || Pos > Size)
    throw Fatal("State file %s has an impossible size (%d) or position (%d)\n", Name, Size, Pos);

  const auto State = Words.begin() + NoOfFields;
  // Words beyond the stated size are ignored; only a shortage is an error.
  if (Words.end() - State < Size) throw Fatal("State file %s is cut short\n", Name);
  return {
      .State = {State, State + Size}, .Seed = Words[SeedField], .PID = Words[PIDField], .Pos = Pos};
}

void DumpStates(OUTFILE& Out, const RANDSTATES& RS) {
  Out.Print("Size:\t%d\nSeed:\t%u\nPID:\t%u\nTempseed:\t%u\nPos\t%d\n", RS.Size(), RS.Seed, RS.PID,
            RS.Tempseed, RS.Pos);
  for (int I = 0; I < RS.Size(); I++) Out.Print("\t%d\t%u\n", I, RS.State[I]);
}

void SaveDieHardTest(RANDSTATES& RS, const std::string& FileName, int Count) {
  std::optional<OUTFILE> File = OUTFILE::TryOpen(FileName);
  if (!File) throw Fatal("Could not open file %s for writting.\n", FileName.c_str());
  // This moves the caller's stream on by Count words. A Count of 0 or less leaves the file empty.
  for (int I = 0; I < Count; I++) WriteValue<std::uint32_t>(*File, RandUSLong(RS));
  File->Close();
}

}  // namespace cladovex
