#include "foundation/textfile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include "foundation/errors.h"

namespace cladovex {
namespace {

bool IsBracket(char Char) { return Char == '[' || Char == ']'; }

// Removes the comments from one line. InComment carries over from the line before and to the next.
// The text between brackets is taken whole: a tree file's one line can run to megabytes.
std::string RemoveComment(std::string_view Line, bool& InComment, const std::string& FileName) {
  std::string Kept;
  Kept.reserve(Line.size());
  for (;;) {
    const auto Bracket = std::ranges::find_if(Line, IsBracket);
    if (!InComment) Kept.append(Line.begin(), Bracket);
    if (Bracket == Line.end()) return Kept;
    if (*Bracket == '[') {
      if (InComment) throw Fatal("File %s has nested comments\n", FileName.c_str());
      InComment = true;
    } else {
      if (!InComment) throw Fatal("Found close comment with out opening in %s\n", FileName.c_str());
      InComment = false;
    }
    Line.remove_prefix(Bracket - Line.begin() + 1);
  }
}

bool IsBreak(char Char) { return Char == '\r' || Char == '\n'; }

// Each line in turn, without its break. A text without a CR breaks its lines at LF alone, which
// the library's search finds many bytes at a time: the tree string of 50,000 taxa is a line of
// 2 MB.
void ForEachLine(std::string_view Text, const auto& Take) {
  const bool HasCR = Text.find('\r') != std::string_view::npos;
  while (true) {
    const size_t Break = HasCR ? std::ranges::find_if(Text, IsBreak) - Text.begin()
                               : std::min(Text.find('\n'), Text.size());
    Take(Text.substr(0, Break));
    if (Break == Text.size()) return;
    Text.remove_prefix(Break);
    Text.remove_prefix(Text.starts_with("\r\n") ? 2 : 1);
  }
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& FileName) {
  std::ifstream File(FileName, std::ios::binary);
  std::string Bytes;
  std::array<char, 1 << 16> Block;
  while (File) {
    File.read(Block.data(), Block.size());
    Bytes.append(Block.data(), File.gcount());
  }
  // A folder opens like a file, and fails only here.
  if (!File.eof() || File.bad()) return std::nullopt;
  return Bytes;
}

TEXTFILE LoadTextFile(const std::string& FileName, bool RemoveComments) {
  std::optional<std::string> Text = ReadFile(FileName);
  if (!Text) throw Fatal(STREAM::Both, "Could not open file %s for reading\n", FileName.c_str());

  // Spreadsheets begin a UTF-8 file with a byte-order mark, which is no part of the text: left in,
  // it would hide the first name.
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (Text->starts_with(ByteOrderMark)) Text->erase(0, ByteOrderMark.size());

  // A NUL inside a name would cut it short wherever it is printed.
  if (Text->find('\0') != std::string::npos) std::ranges::replace(*Text, '\0', ' ');
  TEXTFILE File;
  File.FileName = FileName;
  File.Bytes = std::make_unique<const std::string>(std::move(*Text));
  const std::string_view Bytes = *File.Bytes;
  // At most a line per break and one more: a data file of 50,000 taxa is as many lines.
  const size_t MostLines = std::ranges::count_if(Bytes, IsBreak) + 1;
  File.Data.reserve(MostLines);
  File.LineNos.reserve(MostLines);
  // Only a line with a bracket, or inside a comment, is made anew without its comments.
  RemoveComments = RemoveComments &&
                   (Bytes.find('[') != std::string::npos || Bytes.find(']') != std::string::npos);
  bool InComment = false;
  int LineNo = 0;
  ForEachLine(Bytes, [&](std::string_view Line) {
    LineNo++;
    // A line break inside a comment goes with the comment, and joins the lines around it.
    const bool Continues = InComment;
    if (RemoveComments && (InComment || std::ranges::any_of(Line, IsBracket)))
      Line = File.Edited.emplace_back(RemoveComment(Line, InComment, FileName));
    if (Continues) {
      File.Data.back() = File.Edited.emplace_back(std::string(File.Data.back()).append(Line));
    } else {
      File.Data.push_back(Line);
      File.LineNos.push_back(LineNo);
    }
  });
  return File;
}

}  // namespace cladovex
