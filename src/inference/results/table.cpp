/*
 * Holds groups of columns, each a list of names with one function for its cells, and turns them
 * into tab-separated text. Header uses only the names; Line runs the functions in the order in
 * which the groups were added.
 */
#include "inference/results/table.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "foundation/format.h"

namespace cladovex {
namespace {

constexpr const char* NoValue = "--";

// A tab follows every cell, the last one too, so header and lines end alike.
void Append(std::string& Line, const CELLS& Cells) {
  for (const std::string& Cell : Cells) Line.append(Cell).push_back('\t');
}

}  // namespace

void TABLE::Add(std::string Name, std::function<std::string()> Cell) {
  Add(CELLS{std::move(Name)}, [Cell = std::move(Cell)] { return CELLS{Cell()}; });
}

void TABLE::Add(CELLS Names, std::function<CELLS()> Cells) {
  // A group without names is dropped and its function never runs, so callers can pass a list that
  // may be empty.
  if (!Names.empty()) Columns.push_back({std::move(Names), std::move(Cells)});
}

std::string TABLE::Header() const {
  std::string Text;
  for (const COLUMNS& Group : Columns) Append(Text, Group.Names);
  return Text + '\n';
}

std::string TABLE::Line() const {
  std::string Text;
  for (const COLUMNS& Group : Columns) {
    CELLS Cells = Group.Cells();
    // An empty result stands for a group without values on this line. One "--" per name keeps the
    // groups after it under their headers.
    if (Cells.empty()) Cells.assign(Group.Names.size(), NoValue);
    if (Cells.size() != Group.Names.size())
      throw std::logic_error("wrong number of values at column " + Group.Names.front());
    Append(Text, Cells);
  }
  return Text + '\n';
}

std::string IntCell(std::int64_t Value) { return std::to_string(Value); }

std::string RealCell(double Value, int Decimals) {
  return std::isfinite(Value) ? Format("%.*f", Decimals, Value) : NoValue;
}

CELLS RealCells(std::span<const double> Values, int Decimals) {
  CELLS Cells;
  for (const double Value : Values) Cells.push_back(RealCell(Value, Decimals));
  return Cells;
}

// Unlike RealCell, shows a value that is not finite, infinity included, as "nan".
std::string RatioCell(double Value) { return std::isfinite(Value) ? RealCell(Value) : "nan"; }

}  // namespace cladovex
