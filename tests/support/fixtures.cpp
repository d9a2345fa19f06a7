/*
 * Builds tree and data texts for tests and turns them into loaded TREES. LoadFixture wraps the
 * tree strings with TreeFileText, writes them to a scratch folder and loads the trees first, since
 * loading the data needs them. NodeOfInterest finds its taxa through TaxaOf before SetRecNodes
 * looks the node up.
 */
#include "support/fixtures.h"

#include "foundation/format.h"
#include "input/data.h"
#include "input/trees.h"
#include "support/harness.h"

namespace cladovex {

std::string TaxonName(int No) { return No <= 26 ? Format("%c", 'A' + No - 1) : Format("T%d", No); }

std::string TreeFileText(int NoOfTaxa, const std::vector<std::string>& TreeStrings) {
  std::string Text = "#NEXUS\nbegin trees;\ntranslate\n";
  for (int No = 1; No <= NoOfTaxa; No++)
    Text += Format("%d %s%c\n", No, TaxonName(No).c_str(), No < NoOfTaxa ? ',' : ';');
  for (const std::string& Tree : TreeStrings) Text += Format("tree t = %s;\n", Tree.c_str());
  return Text + "end;\n";
}

std::string CombTree(int NoOfTaxa, double Length) {
  // All opening brackets come first, then each further taxon closes one: 3 taxa of length 1 give
  // ((1:1,2:1):1,3:1). NoOfTaxa must be at least 1.
  std::string Text = std::string(NoOfTaxa - 1, '(') + "1";
  for (int No = 2; No <= NoOfTaxa; No++) Text += Format(":%g,%d:%g)", Length, No, Length);
  return Text;
}

TREES LoadFixture(int NoOfTaxa, const std::vector<std::string>& TreeStrings,
                  const std::string& Data) {
  // Must stand before the writes: the files land in its folder and are gone on return.
  const SCRATCH Scratch;
  TREES Trees = LoadTrees(WriteText("trees", TreeFileText(NoOfTaxa, TreeStrings)));
  if (!Data.empty()) LoadData(WriteText("data", Data), Trees);
  return Trees;
}

std::vector<const TAXA*> TaxaOf(const TREES& Trees, const std::vector<int>& Numbers) {
  std::vector<const TAXA*> Taxa;
  for (const int No : Numbers) Taxa.push_back(GetTaxaFromID(Trees, No));
  return Taxa;
}

RECNODE NodeOfInterest(const TREES& Trees, RECNODE_TYPE Type, const std::vector<int>& Numbers) {
  RECNODE RecNode;
  RecNode.NodeType = Type;
  RecNode.Name = "Node";
  RecNode.Taxa = TaxaOf(Trees, Numbers);
  SetRecNodes(RecNode, Trees);
  return RecNode;
}

}  // namespace cladovex
