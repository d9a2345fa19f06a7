#include "input/newick.h"

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/errors.h"
#include "foundation/genlib.h"

namespace cladovex {
namespace {

// How much of a faulty string its message shows.
constexpr size_t MaxQuoted = 30;

class SCANNER {
 public:
  SCANNER(std::string_view String, int No) : Text(String), TreeNo(No) {}

  bool AtEnd() const { return Pos == Text.size(); }

  // Steps over Char if it comes next.
  bool Accept(char Char) {
    if (AtEnd() || Text[Pos] != Char) return false;
    Pos++;
    return true;
  }

  TAXA* GetTip(const TAXABYNO& Taxa) {
    const std::string_view Label = NextWord();
    const std::optional<int> No = ParseInt(Label);
    TAXA* Found = No ? Taxa.Find(*No) : nullptr;
    if (Found == nullptr) Refuse("a number of the translate table");
    Pos += Label.size();
    return Found;
  }

  double GetLength() {
    if (!Accept(':')) return NoLength;
    const std::string_view Word = NextWord();
    const std::optional<double> Length = ParseDouble(Word);
    if (!Length) Refuse("a branch length");
    Pos += Word.size();
    return *Length;
  }

  [[noreturn]] void Refuse(const char* Expected) const {
    const size_t Shown = std::clamp<size_t>(NextWord().size(), 1, MaxQuoted);
    const std::string Found =
        AtEnd() ? "the end of the tree" : '"' + std::string(Text.substr(Pos, Shown)) + '"';
    throw Fatal("Err: Tree %d, character %zu: expected %s but found %s.\n", TreeNo + 1, Pos + 1,
                Expected, Found.c_str());
  }

 private:
  std::string_view NextWord() const {
    const auto EndsWord = [](char C) { return C == ')' || C == ',' || C == ':' || C == ';'; };
    return {Text.begin() + Pos, std::find_if(Text.begin() + Pos, Text.end(), EndsWord)};
  }

  std::string_view Text;
  int TreeNo;
  size_t Pos = 0;
};

}  // namespace

TAXABYNO::TAXABYNO(std::span<const std::unique_ptr<TAXA>> Taxa) : Taxa(Taxa), ByNo(Taxa.size()) {}

// The hash is the number itself, so that an equal hash is an equal number, and no taxon is read.
TAXA* TAXABYNO::Add(const TAXA& Taxon) { return At(ByNo.FindOrAdd(HashOf(Taxon.No), Taxon.Index)); }

TAXA* TAXABYNO::Find(int No) const { return At(ByNo.Find(HashOf(No))); }

TREE PassTree(std::string_view Text, const TAXABYNO& Taxa, int TreeNo) {
  SCANNER Scanner(Text, TreeNo);
  if (!Scanner.Accept('(')) Scanner.Refuse("\"(\"");

  // Each clade opens with "(", and each child after a clade's first follows a ",".
  TREE Tree;
  Tree.Nodes = NODESTORE(
      static_cast<size_t>(std::ranges::count(Text, '(') + std::ranges::count(Text, ',')) + 1);
  NODE* Open = &AddNode(Tree, nullptr);  // the innermost clade that still lacks its ")"
  while (Open != nullptr) {
    // Most clades have two children, so their lists are made large enough for two at once.
    while (Scanner.Accept('(')) {
      Open = &AddNode(Tree, Open);
      Open->NodeList.reserve(2);
    }
    NODE& Tip = AddNode(Tree, Open);
    Tip.Taxa = Scanner.GetTip(Taxa);
    Tip.Length() = Scanner.GetLength();

    for (; Open != nullptr && !Scanner.Accept(','); Open = Open->Ans) {
      if (!Scanner.Accept(')')) Scanner.Refuse("\",\" or \")\"");
      Open->Length() = Scanner.GetLength();
    }
  }
  Scanner.Accept(';');
  if (!Scanner.AtEnd()) Scanner.Refuse("the end of the tree");

  SetNodeList(Tree);
  return Tree;
}

}  // namespace cladovex
