// A tab-separated table whose columns each bring their name and the way to their value, so that the
// header and the lines cannot drift apart.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace cladovex {

using CELLS = std::vector<std::string>;

class TABLE {
 public:
  void Add(std::string Name, std::function<std::string()> Cell);

  // Columns whose values are computed together. No cells at all mean that a line has no values for
  // them.
  void Add(CELLS Names, std::function<CELLS()> Cells);

  // Every column, the last too, is followed by a tab; then comes a line break.
  std::string Header() const;
  std::string Line() const;

 private:
  struct COLUMNS {
    CELLS Names;
    std::function<CELLS()> Cells;
  };
  std::vector<COLUMNS> Columns;
};

std::string IntCell(std::int64_t Value);

// A value that is not finite, such as the correlation with a constant, shows as "--".
std::string RealCell(double Value, int Decimals = 6);
CELLS RealCells(std::span<const double> Values, int Decimals = 6);

// A mean or a share, which shows as "nan" when it is taken over too few values.
std::string RatioCell(double Value);

}  // namespace cladovex
