// The fewest CALL HCHAR / CALL VCHAR calls that paint a 32 x 24 grid: every
// cell to paint is covered by exactly one run of equal codes, a run going
// either across (row by row, as HCHAR continues on the next row) or down
// (column by column, as VCHAR continues in the next column).
#pragma once

#include <vector>

#include "screens/screen.h"

namespace screens {

struct CharRun {
  bool down = false;  // VCHAR instead of HCHAR
  int row = 1;        // from 1, as the calls count
  int col = 1;
  int code = kBlank;
  int count = 1;
  bool operator==(const CharRun&) const = default;
};

// Runs that paint every cell whose code differs from `base`, each cell once,
// with as few runs as such a cover allows. Choosing across or down for each
// cell is a minimum cut: a run is a chain of joined neighbours, so the fewest
// runs are the cells minus the most neighbour joins the choice keeps.
std::vector<CharRun> fewestRuns(const TiGrid& grid, int base);

// Runs across only, in reading order (what the DATA form stores).
std::vector<CharRun> acrossRuns(const TiGrid& grid, int base);

// The code most cells hold (the lowest such code on a tie, a blank preferred).
int mostCommonCode(const TiGrid& grid);

}  // namespace screens
